/*
 * Keeps one recovery copy per process in a folder and finds the copies whose process has ended.
 * The process id in the file name is the only link between a copy and its owner, so writing,
 * removing and searching must agree on the name's form. File errors are reported only when
 * writing; removal and search pass over them.
 */
#include "character/DNDRecovery.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "model/DNDFile.h"

namespace recovery {
namespace {

constexpr const char* Prefix = "recovery-";
constexpr const char* Suffix = ".tc3";

bool ProcessRuns(std::int64_t pid) {
  // kill treats 0 and negative ids as process groups, not as one process.
  if (pid <= 0) return false;
  // Signal 0 only tests for existence; EPERM means the process exists but belongs to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The pid a copy's file name carries, or -1 for any other file.
std::int64_t PidOf(const std::string& name) {
  const std::string prefix = Prefix, suffix = Suffix;
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Up to 18 digits fit in 64 bits, so stoll cannot throw.
  if (digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoll(digits);
}

}  // namespace

std::string DefaultFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative path is ignored in favour of HOME.
  if (state && *state == '/') return std::string(state) + "/tamsholt3e";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/state/tamsholt3e";
}

std::string CopyPath(const std::string& folder, std::int64_t pid) {
  return folder + "/" + Prefix + std::to_string(pid) + Suffix;
}

bool WriteCopy(const std::string& folder, std::int64_t pid, const std::string& bytes,
               std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = folder + ": " + ec.message();
    return false;
  }
  // A recovery copy is worth little once the disk is the problem: no sync.
  return WriteFileSafely(CopyPath(folder, pid), bytes, error, false);
}

void RemoveCopy(const std::string& folder, std::int64_t pid) {
  std::error_code ec;
  std::filesystem::remove(CopyPath(folder, pid), ec);
}

std::vector<TOrphan> FindOrphans(const std::string& folder) {
  std::vector<TOrphan> found;
  std::error_code ec;
  // An error ends the search, keeping what was found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::int64_t pid = PidOf(it->path().filename().string());
    if (pid < 0 || ProcessRuns(pid)) continue;
    struct stat st {};
    // lstat does not follow symbolic links, so a link is skipped like a folder.
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found.push_back({it->path().string(), static_cast<std::int64_t>(st.st_mtime)});
  }
  // Newest copy first.
  std::sort(found.begin(), found.end(),
            [](const TOrphan& a, const TOrphan& b) { return a.ModifiedTime > b.ModifiedTime; });
  return found;
}

}  // namespace recovery
