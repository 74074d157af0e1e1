// Reading only regular files, and saves that keep links, permissions and
// special targets and leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/DNDFile.h"
#include "model/DNDStream.h"

namespace fs = std::filesystem;

namespace {

// Checks ReadWholeFile, TDNDStream::OpenRead and WriteFileSafely against real file system objects:
// plain files, folders, links, pipes and devices. Each test works in a fresh folder of its own,
// sets up its targets there, makes the call, then compares contents through Read and the folder's
// names through Entries, where a leftover temporary file shows up as an extra name. Pipe tests
// with a reader put it on a second thread. Some tests run the save in a forked child, so that a
// hang, a fatal signal or a redirected descriptor stays out of the test process, which judges by
// the child's exit status.
class FileSafety : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name plus process id keeps tests and parallel runs apart; the removal below clears what
    // an earlier run with the same id may have left.
    dir = fs::temp_directory_path() / ("tamsholt-file-" + std::string(info->name()) + "-" +
                                       std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // On a pipe this blocks until a writer opens it and returns at end of file, once the last writer
  // has closed. The reader threads below rely on that.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::string& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Directory order is unspecified, so the names are sorted to compare with a fixed list. Dot
  // files are included, folders are not descended into.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(FileSafety, OnlyARegularFileIsRead) {
  // The length is given because a string built from the bare literal would stop at the zero byte
  // and hold 3 bytes, not 7.
  Write(Path("plain.tw3"), std::string("abc\0def", 7));
  std::string bytes, why;
  ASSERT_TRUE(ReadWholeFile(Path("plain.tw3"), bytes, &why)) << why;
  EXPECT_EQ(bytes, std::string("abc\0def", 7));

  fs::create_directories(Path("folder.tw3"));
  ASSERT_EQ(::mkfifo(Path("pipe.tw3").c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* why;
  };
  // The pipe has no writer: opening it for reading the usual way never returns.
  const Case cases[] = {{Path("folder.tw3"), "is a folder, not a file"},
                        {Path("pipe.tw3"), "is a named pipe, not a file"},
                        {"/dev/null", "is a character device, not a file"}};
  for (const Case& c : cases) {
    // Filled before each refusal, to show that a failed read leaves the caller's buffer alone.
    bytes = "kept";
    EXPECT_FALSE(ReadWholeFile(c.path, bytes, &why)) << c.path;
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(bytes, "kept");
    try {
      TDNDStream::OpenRead(c.path);
      ADD_FAILURE() << c.path;
    } catch (const EDNDFileError& e) {
      // The message is the path, a space and the reason, as in "/dev/null is a character device,
      // not a file"; Reason holds the last part alone.
      EXPECT_EQ(std::string(e.what()), c.path + " " + c.why);
      EXPECT_EQ(e.Reason, c.why);
    }
  }
  EXPECT_FALSE(ReadWholeFile(Path("missing.tw3"), bytes, &why));
  EXPECT_EQ(why, "No such file or directory");
}

TEST_F(FileSafety, ASaveWritesThroughALinkAndKeepsThePermissions) {
  const std::string real = Path("real.tc3");
  Write(real, "old");
  ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
  fs::create_directories(Path("links"));
  // A relative link target counts from the link's own folder, so "../real.tc3" inside links leads
  // to real.tc3 in the test folder. The next link is absolute, which makes a chain of two hops of
  // both kinds.
  fs::create_symlink("../real.tc3", Path("links/hop.tc3"));
  fs::create_symlink(Path("links/hop.tc3"), Path("link.tc3"));
  std::string error;
  ASSERT_TRUE(WriteFileSafely(Path("link.tc3"), "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(Path("link.tc3")));
  EXPECT_TRUE(fs::is_symlink(Path("links/hop.tc3")));
  EXPECT_EQ(Read(real), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  // A second, different mode: a save that gave every file one fixed mode could not pass both
  // checks.
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileSafely(real, "newer", error, false)) << error;
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.tc3", "links", "real.tc3"}));

  // A link to a file not there yet makes the file, not a new plain entry.
  fs::create_symlink("later.tc3", Path("dangling.tc3"));
  ASSERT_TRUE(WriteFileSafely(Path("dangling.tc3"), "made", error)) << error;
  EXPECT_TRUE(fs::is_symlink(Path("dangling.tc3")));
  EXPECT_EQ(Read(Path("later.tc3")), "made");
}

TEST_F(FileSafety, DevicesAndPipesAreWrittenDirectly) {
  std::string error;
  ASSERT_TRUE(WriteFileSafely("/dev/null", "gone", error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const std::string pipe = Path("sheet.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe blocks until the other end is opened too, so reader and save need separate
  // threads. The join must come before `received` is looked at.
  std::thread reader([&] { received = Read(pipe); });
  const bool ok = WriteFileSafely(pipe, "through the pipe", error);
  reader.join();
  EXPECT_TRUE(ok) << error;
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(pipe));

  fs::create_directories(Path("folder.tc3"));
  EXPECT_FALSE(WriteFileSafely(Path("folder.tc3"), "x", error));
  EXPECT_EQ(error, "is a folder, not a file");
  EXPECT_TRUE(fs::is_directory(Path("folder.tc3")));
}

// Runs `save` in a child process that an alarm ends should it hang, and
// answers whether it returned true with the error `expected`.
testing::AssertionResult SavesInTime(const std::function<bool(std::string&)>& save, const std::string& expected) {
  const pid_t child = ::fork();
  if (child < 0) return testing::AssertionFailure() << "no fork";
  if (child == 0) {
    ::alarm(30);
    std::string error;
    // The child exits with 0 only if the save returned false and set exactly the expected text.
    // The comparison is made here because `error` lives in the child's memory and only the exit
    // status reaches the parent.
    const bool ok = save(error);
    ::_exit(!ok && error == expected ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return testing::AssertionFailure() << "no child";
  // Tested before the exit code, which means something only after a normal exit. A hung save ends
  // here, through SIGALRM.
  if (WIFSIGNALED(status)) return testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) != 0) return testing::AssertionFailure() << "did not fail with \"" << expected << "\"";
  return testing::AssertionSuccess();
}

TEST_F(FileSafety, APipeNobodyReadsFailsInsteadOfWaitingForEver) {
  const std::string pipe = Path("p.tc3");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_TRUE(SavesInTime([&](std::string& error) { return WriteFileSafely(pipe, "hero", error); },
                          "no program is reading p.tc3"));
  // Through a link, the pipe's own name.
  fs::create_symlink("p.tc3", Path("link.tc3"));
  // The message carries the name the caller passed, link.tc3, not p.tc3 where the link leads.
  EXPECT_TRUE(SavesInTime([&](std::string& error) { return WriteFileSafely(Path("link.tc3"), "hero", error); },
                          "no program is reading link.tc3"));
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link.tc3", "p.tc3"}));
}

TEST_F(FileSafety, APipeIsWrittenWhenItsReaderComesALittleLater) {
  const std::string pipe = Path("late.tc3");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    received = Read(pipe);
  });
  std::string error;
  const std::string big(1 << 20, 'h');  // many times what the pipe holds
  const bool ok = WriteFileSafely(pipe, big, error);
  reader.join();
  EXPECT_TRUE(ok) << error;
  EXPECT_EQ(received.size(), big.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 1,048,576 bytes.
  EXPECT_TRUE(received == big);
}

TEST_F(FileSafety, AReaderThatStopsReadingEndsTheSaveNotTheProgram) {
  struct Case {
    const char* name;
    bool closes;  // else it keeps the pipe open without reading on
  };
  for (const Case c : {Case{"closes.tc3", true}, Case{"stalls.tc3", false}}) {
    SCOPED_TRACE(c.name);
    const std::string pipe = Path(c.name);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Declared outside the thread so that the stalled case can close it after the join; until then
    // the open descriptor keeps the pipe's reader present.
    int fd = -1;
    std::thread reader([&] {
      fd = ::open(pipe.c_str(), O_RDONLY);
      char head[16];
      // Takes 16 of the 1,048,576 bytes and stops. The rest is more than the pipe holds, so the
      // save cannot finish by leaving it in the buffer.
      EXPECT_EQ(::read(fd, head, sizeof head), 16);
      if (c.closes) ::close(fd);
    });
    std::string error;
    // A reader that went away raises SIGPIPE, which would end this test.
    EXPECT_FALSE(WriteFileSafely(pipe, std::string(1 << 20, 'x'), error));
    EXPECT_EQ(error, std::string("no program is reading ") + c.name);
    reader.join();
    if (!c.closes) ::close(fd);
    sigset_t pending;
    ASSERT_EQ(::sigpending(&pending), 0);
    // A signal raised while blocked stays pending and would strike once unblocked, so the save
    // must not leave a SIGPIPE behind.
    EXPECT_EQ(::sigismember(&pending, SIGPIPE), 0);
  }
}

TEST_F(FileSafety, ASaveRemovesWhatAKilledSaveLeftInItsFolder) {
  // What a save killed between naming its temporary file and the rename leaves.
  const std::vector<std::string> stale = {".ts0123abcd.tmp", ".tsffffffff.tmp"};
  // Not ours or not stale: another program's names, a save still running.
  const std::vector<std::string> kept = {".ts0123ABCD.tmp", ".ts0123abc.tmp", ".ts0123abcde.tmp", "ts0123abcd.tmp",
                                         ".ts0123abcd.tmp~", "notes.tmp", ".ts89abcdef.tmp"};
  for (const std::string& name : stale) Write(Path(name), "a whole copy");
  // Compared with the stale names, these have capital digits, seven digits, nine digits, no
  // leading dot, a trailing tilde, or another name altogether. The last one has the right form and
  // is spared only for its age.
  for (const std::string& name : kept) Write(Path(name), "someone else's");
  fs::create_directories(Path(".ts11111111.tmp"));  // a folder is never ours
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string& name : stale) fs::last_write_time(Path(name), hourAgo);
  for (const std::string& name : kept)
    if (name != ".ts89abcdef.tmp") fs::last_write_time(Path(name), hourAgo);
  // Set after the folder is made, so name and age both match and only its being a folder spares
  // it.
  fs::last_write_time(Path(".ts11111111.tmp"), hourAgo);

  std::string error;
  ASSERT_TRUE(WriteFileSafely(Path("hero.tc3"), "hero", error)) << error;
  std::vector<std::string> expected = kept;
  expected.push_back(".ts11111111.tmp");
  expected.push_back("hero.tc3");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Read(Path("hero.tc3")), "hero");
}

TEST_F(FileSafety, StandardOutputIsWrittenWhereItStands) {
  const std::string out = Path("out.txt");
  Write(out, "");
  // Keeps the inode number: a save that renamed a new file into place would change it.
  struct stat before {};
  ASSERT_EQ(::stat(out.c_str(), &before), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Once this descriptor is copied over standard output, /dev/stdout leads to out.txt. Doing it
    // in the child leaves the test's own output alone.
    const int fd = ::open(out.c_str(), O_WRONLY | O_APPEND);
    ::dup2(fd, STDOUT_FILENO);
    std::string error;
    const bool ok = WriteFileSafely("/dev/stdout", "the sheet\n", error);
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read(out), "the sheet\n");
  struct stat after {};
  ASSERT_EQ(::stat(out.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a new one in its place
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(FileSafety, NamesUpToTheFileSystemLimitSave) {
  // 255 bytes is the usual limit for one name, so a temporary name made by lengthening the
  // target's would not fit there. The first save creates the file, the second replaces it.
  for (std::size_t length : {243u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".tc3";
    std::string error;
    ASSERT_TRUE(WriteFileSafely(Path(name), "first", error)) << length << ": " << error;
    ASSERT_TRUE(WriteFileSafely(Path(name), "second", error)) << length << ": " << error;
    EXPECT_EQ(Read(Path(name)), "second");
    fs::remove(Path(name));
  }
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FileSafety, AKilledSaveLeavesNothingBehind) {
  const std::string target = Path("hero.tc3");
  Write(target, "previous");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file size limit kills the save part-way through its data.
    struct rlimit size {4096, 4096};
    // SIGXFSZ dumps core by default; a zero limit prevents that file.
    struct rlimit core {0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    ::setrlimit(RLIMIT_FSIZE, &size);
    std::string error;
    // The data is 256 times the 4096-byte limit, so the signal should end the child inside this
    // call. Reaching the exit below would count as a normal end and fail the parent's check.
    WriteFileSafely(target, std::string(1 << 20, 'x'), error);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  // The child had no chance to clean up after the signal, yet no temporary name may remain and the
  // old contents must be intact.
  EXPECT_EQ(Entries(), std::vector<std::string>{"hero.tc3"});
  EXPECT_EQ(Read(target), "previous");
}

}  // namespace
