// The recovery copy: where it goes, and which copies count as left behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "character/DNDRecovery.h"
#include "model/DNDFile.h"

namespace {

// Checks the recovery copies on a real folder: where the default folder lies, that a copy can be
// read back and removed, and which copies FindOrphans reports. A copy carries the pid of its
// program in its file name, and it is an orphan once no process has that pid. Each test works in
// its own temporary folder, which SetUp only clears, so WriteCopy has to create it.
class Recovery : public ::testing::Test {
protected:
  void SetUp() override {
    // The pid in the name keeps test programs that run at the same time out of each other's
    // folder.
    Folder = std::filesystem::temp_directory_path() / ("tamsholt-recovery-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  std::filesystem::path Folder;
};

TEST_F(Recovery, FolderFollowsTheStateHome) {
  const char* oldState = std::getenv("XDG_STATE_HOME");
  // Copied, because setenv may invalidate the text getenv returned. Below, oldState is only tested
  // for null, to tell an unset variable from an empty one.
  const std::string saved = oldState ? oldState : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_STATE_HOME", "/some/state", 1);
  EXPECT_EQ(recovery::DefaultFolder(), "/some/state/tamsholt3e");
  ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
  ::setenv("HOME", "/home/aerin", 1);
  // A relative state home does not count, so the path is built from HOME instead.
  EXPECT_EQ(recovery::DefaultFolder(), "/home/aerin/.local/state/tamsholt3e");
  if (oldState) ::setenv("XDG_STATE_HOME", saved.c_str(), 1); else ::unsetenv("XDG_STATE_HOME");
  ::setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(Recovery, ACopyOfALiveProgramIsNoOrphanAndRemovalLeavesNothing) {
  std::string error;
  ASSERT_TRUE(recovery::WriteCopy(Folder.string(), ::getpid(), "bytes", error)) << error;
  std::string back;
  ASSERT_TRUE(ReadWholeFile(recovery::CopyPath(Folder.string(), ::getpid()), back));
  EXPECT_EQ(back, "bytes");
  EXPECT_TRUE(recovery::FindOrphans(Folder.string()).empty()) << "this program still runs";
  recovery::RemoveCopy(Folder.string(), ::getpid());
  // The folder itself stays, but no temporary file of the write may remain in it.
  EXPECT_TRUE(std::filesystem::is_empty(Folder));
}

TEST_F(Recovery, CopiesOfEndedProgramsAreFoundNewestFirstAndOtherFilesIgnored) {
  std::filesystem::create_directories(Folder);
  // A child that has ended and been reaped: its pid names no process now.
  const pid_t child = ::fork();
  // _exit skips the exit handlers and buffers the child inherited from the test program.
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::string error;
  ASSERT_TRUE(recovery::WriteCopy(Folder.string(), child, "old", error)) << error;
  ASSERT_TRUE(recovery::WriteCopy(Folder.string(), 999999999, "older", error)) << error;
  // Set back an hour, so that the order by time does not hang on two writes made moments apart.
  std::filesystem::last_write_time(recovery::CopyPath(Folder.string(), 999999999),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // Near misses of the name pattern: no pid, a pid with a letter in it, another name, and a
  // further suffix.
  for (const char* other : {"recovery-.tc3", "recovery-12x.tc3", "notes.txt", "recovery-5.tc3.tmp"})
    std::ofstream(Folder / other) << "x";
  std::filesystem::create_directories(Folder / "recovery-7.tc3");  // a folder, not a copy

  const auto orphans = recovery::FindOrphans(Folder.string());
  ASSERT_EQ(orphans.size(), 2u);
  EXPECT_EQ(orphans[0].Path, recovery::CopyPath(Folder.string(), child));
  EXPECT_EQ(orphans[1].Path, recovery::CopyPath(Folder.string(), 999999999));
  EXPECT_GT(orphans[0].ModifiedTime, orphans[1].ModifiedTime);
}

TEST_F(Recovery, AMissingFolderHasNoOrphans) {
  EXPECT_TRUE(recovery::FindOrphans((Folder / "missing").string()).empty());
}

}  // namespace
