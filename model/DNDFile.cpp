#include "model/DNDFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISCHR(mode)) return "is a character device, not a file";
  if (S_ISBLK(mode)) return "is a block device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

class TFd {
public:
  explicit TFd(int fd = -1) : Fd(fd) {}
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Close() {
    const int result = Fd >= 0 ? ::close(Fd) : 0;
    Fd = -1;
    return result;
  }
  int Fd;
};

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Folder(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

// Where a save really goes: the last target of a chain of symbolic links,
// so that the links stay links.
bool FollowLinks(std::string& path, std::string& error) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
      error = std::strerror(n < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    target.resize(static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : Folder(path) + "/" + target;
  }
  error = std::strerror(ELOOP);
  return false;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A short name beside the target: a long target name must still leave room.
std::string TemporaryName(const std::string& folder) {
  static std::random_device rd;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "/.ts%08x.tmp", static_cast<unsigned>(rd()));
  return folder + buffer;
}

// Whether `name` is one TemporaryName makes: ".ts", eight lower-case hex
// digits, ".tmp".
bool IsTemporaryName(const char* name) {
  if (std::strlen(name) != 15 || std::strncmp(name, ".ts", 3) != 0 || std::strcmp(name + 11, ".tmp") != 0)
    return false;
  for (int i = 3; i < 11; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i])) && (name[i] < 'a' || name[i] > 'f')) return false;
  return true;
}

// Older than this, a temporary file of ours belongs to no save still
// running: a save writes its file, then only flushes, names and renames it.
constexpr std::time_t StaleTemporaryAge = 60;  // seconds

// A save killed between naming its temporary file and the rename leaves a
// whole copy behind; the next save into the folder removes such leftovers.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || now - info.st_mtime < StaleTemporaryAge) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// How long a save waits for a program to read a named pipe: to open it, and
// then for each part it takes. A pipe nobody reads must not hang the save.
constexpr int PipeWaitMs = 2000;
constexpr int PipeRetryMs = 20;

// Keeps SIGPIPE from ending the program while it writes to a pipe whose
// reader went away; the write then fails with EPIPE instead.
class TPipeSignalBlock {
public:
  TPipeSignalBlock() {
    sigemptyset(&FPipe);
    sigaddset(&FPipe, SIGPIPE);
    sigset_t pending;
    FWasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &FPipe, &FOld);
  }
  ~TPipeSignalBlock() {
    if (FRaised && !FWasPending) {
      // Taken back, so that it does not strike once it is unblocked.
      const timespec none{};
      while (sigtimedwait(&FPipe, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &FOld, nullptr);
  }
  TPipeSignalBlock(const TPipeSignalBlock&) = delete;
  TPipeSignalBlock& operator=(const TPipeSignalBlock&) = delete;
  void Raised() { FRaised = true; }

private:
  sigset_t FPipe;
  sigset_t FOld;
  bool FWasPending = false;
  bool FRaised = false;
};

// Writes into a named pipe opened without blocking: waits for room while its
// reader takes the data, but no longer than PipeWaitMs without progress.
bool WriteToPipe(int fd, const std::string& bytes, const std::string& noReader, std::string& error) {
  TPipeSignalBlock block;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EPIPE) {
      block.Raised();
      error = noReader;
      return false;
    }
    if (errno != EAGAIN) {
      error = std::strerror(errno);
      return false;
    }
    pollfd room{fd, POLLOUT, 0};
    const int ready = ::poll(&room, 1, PipeWaitMs);
    if (ready < 0 && errno != EINTR) {
      error = std::strerror(errno);
      return false;
    }
    if (ready == 0) {
      error = noReader;
      return false;
    }
  }
  return true;
}

// Writes into an existing device, pipe or standard output as it stands.
bool IsStandardOutput(const struct stat& info) {
  struct stat out {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == info.st_dev && out.st_ino == info.st_ino;
}

bool WriteDirectly(const std::string& path, const struct stat& info, const std::string& bytes,
                   std::string& error) {
  if (IsStandardOutput(info)) {
    // Where standard output stands, even a plain file it was sent to.
    if (WriteAll(STDOUT_FILENO, bytes)) return true;
    error = std::strerror(errno);
    return false;
  }
  const std::string noReader = "no program is reading " + FileNameOf(path);
  // Without blocking: opening a pipe for writing waits for a reader, for
  // ever when none comes, and then fails at once instead (ENXIO).
  TFd fd;
  for (int waited = 0;; waited += PipeRetryMs) {
    fd.Fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    const bool noneYet = errno == ENXIO && S_ISFIFO(info.st_mode);
    if (fd.Fd >= 0 || (!noneYet && errno != EINTR)) break;
    if (waited >= PipeWaitMs) {
      error = noReader;
      return false;
    }
    ::usleep(PipeRetryMs * 1000);
  }
  struct stat opened {};
  if (fd.Fd < 0 || ::fstat(fd.Fd, &opened) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if ((opened.st_mode & S_IFMT) != (info.st_mode & S_IFMT)) {
    // Something else took its place; a file is never written in place.
    error = "changed while it was being saved";
    return false;
  }
  if (S_ISFIFO(opened.st_mode)) {
    if (!WriteToPipe(fd.Fd, bytes, noReader, error)) return false;
  } else {
    // A device waits as it always does.
    const int flags = ::fcntl(fd.Fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd.Fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !WriteAll(fd.Fd, bytes)) {
      error = std::strerror(errno);
      return false;
    }
  }
  if (fd.Close() != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

// Gives the unnamed file `fd` a name in `folder`.
bool LinkIn(int fd, const std::string& folder, std::string& name) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(folder);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) continue;
    // Without /proc the direct form, which needs more privilege.
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) break;
  }
  name.clear();  // the name tried last may be another file's
  return false;
}

}  // namespace

namespace {

// Opens a regular file for reading; -1 and `reason` for anything else.
int OpenRegularFile(const std::string& path, struct stat& info, std::string& reason) {
  // Looked at before it is opened: opening a device can do things of its own.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    reason = KindOf(info.st_mode);
    return -1;
  }
  // Not blocking, in case a pipe took the file's place in between.
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd.Fd, &info) != 0) {
    reason = std::strerror(errno);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = KindOf(info.st_mode);
    return -1;
  }
  const int result = fd.Fd;
  fd.Fd = -1;
  return result;
}

}  // namespace

TFileReader& TFileReader::operator=(TFileReader&& other) noexcept {
  if (this != &other) {
    Close();
    FFd = other.FFd;
    FSize = other.FSize;
    other.FFd = -1;
    other.FSize = 0;
  }
  return *this;
}

void TFileReader::Close() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  FSize = 0;
}

long long TFileReader::ReadAt(char* into, std::size_t count, std::size_t offset) const {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(FFd, into + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(done);
}

bool OpenFileForReading(const std::string& path, TFileReader& file, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  struct stat info {};
  TFd fd(OpenRegularFile(path, info, reason));
  if (fd.Fd < 0) return false;
  if (info.st_size <= 0 || static_cast<std::uintmax_t>(info.st_size) > SIZE_MAX) return false;
  file.Close();
  file.FFd = fd.Fd;
  file.FSize = static_cast<std::size_t>(info.st_size);
  fd.Fd = -1;
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  struct stat info {};
  TFd fd(OpenRegularFile(path, info, reason));
  if (fd.Fd < 0) return false;
  std::string data(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  char extra[4096];
  while (true) {
    // Into the buffer while it has room, else a probe for a file that grew.
    const bool full = done == data.size();
    const ssize_t n = full ? ::read(fd.Fd, extra, sizeof extra)
                           : ::read(fd.Fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    if (full) data.append(extra, static_cast<std::size_t>(n));
    done += static_cast<std::size_t>(n);
  }
  data.resize(done);
  bytes.swap(data);
  return true;
}

bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error,
                     bool flushToDisk) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || IsStandardOutput(info))) {
    if (S_ISDIR(info.st_mode)) {
      error = KindOf(info.st_mode);
      return false;
    }
    return WriteDirectly(path, info, bytes, error);
  }
  std::string target = path;
  if (!FollowLinks(target, error)) return false;
  const bool exists = ::stat(target.c_str(), &info) == 0;
  const std::string folder = Folder(target);

  RemoveStaleTemporaries(folder);
  std::string temp;
  TFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  const bool unnamed = fd.Fd >= 0;
  if (!unnamed) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      error = std::strerror(errno);
      return false;
    }
    // A file system without unnamed files: a short-lived named one.
    for (int attempt = 0; attempt < 100 && fd.Fd < 0; ++attempt) {
      temp = TemporaryName(folder);
      fd.Fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd.Fd < 0 && errno != EEXIST) break;
    }
    if (fd.Fd < 0) {
      error = std::strerror(errno);
      return false;
    }
  }
  bool ok = true;
  if (exists) {
    // The new file takes the old one's place with its permissions (and, for
    // the super-user, its owner).
    if (::fchmod(fd.Fd, info.st_mode & 07777) != 0) ok = false;
    if (ok && ::geteuid() == 0 && ::fchown(fd.Fd, info.st_uid, info.st_gid) != 0) ok = false;
  }
  if (ok && !WriteAll(fd.Fd, bytes)) ok = false;
  if (ok && flushToDisk && ::fsync(fd.Fd) != 0) ok = false;  // on disk before it replaces the old file
  if (ok && unnamed && !LinkIn(fd.Fd, folder, temp)) ok = false;
  if (!ok) error = std::strerror(errno);
  if (fd.Close() != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = std::strerror(errno);
  }
  if (!ok) {
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
  }
  if (flushToDisk) {
    // The rename itself is on disk only once the folder is.
    TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Fd >= 0) ::fsync(dir.Fd);
  }
  return true;
}
