#include "model/DNDFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  bytes.assign(static_cast<std::size_t>(size), '\0');
  if (size > 0 && !in.read(bytes.data(), size)) return false;
  return true;
}

namespace {

std::string UniqueSuffix() {
  std::random_device rd;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, ".%08x.tmp", static_cast<unsigned>(rd()));
  return buffer;
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error,
                     bool flushToDisk) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path temp = fs::path(path + UniqueSuffix());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (ok && flushToDisk && ::fsync(fd) != 0) ok = false;  // on disk before it replaces the old file
  if (!ok) error = std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok) {
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
      ok = false;
      error = ec.message();
    }
  }
  if (!ok) {
    std::error_code ignored;
    fs::remove(temp, ignored);
  }
  return ok;
}

