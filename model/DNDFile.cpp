#include "model/DNDFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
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

// A short name beside the target: a long target name must still leave room.
std::string TemporaryName(const std::string& folder) {
  static std::random_device rd;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "/.ts%08x.tmp", static_cast<unsigned>(rd()));
  return folder + buffer;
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
  TFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.Fd < 0 || !WriteAll(fd.Fd, bytes) || fd.Close() != 0) {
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

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  // Looked at before it is opened: opening a device can do things of its own.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    reason = KindOf(info.st_mode);
    return false;
  }
  // Not blocking, in case a pipe took the file's place in between.
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (::fstat(fd.Fd, &info) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = KindOf(info.st_mode);
    return false;
  }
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
