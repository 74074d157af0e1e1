#pragma once
// The recovery copy of a modified character: written a few seconds after a
// change, removed after a save or a clean exit, so a copy that is still there
// at the next start belongs to a run that crashed or was killed.
#include <cstdint>
#include <string>
#include <vector>

namespace recovery {

// $XDG_STATE_HOME/tamsholt3e, or ~/.local/state/tamsholt3e without it.
std::string DefaultFolder();

// The copy of the running program `pid` in `folder`.
std::string CopyPath(const std::string& folder, std::int64_t pid);

// Writes the copy atomically (the folder is made when missing); on failure
// `error` says why.
bool WriteCopy(const std::string& folder, std::int64_t pid, const std::string& bytes,
               std::string& error);
void RemoveCopy(const std::string& folder, std::int64_t pid);

struct TOrphan {
  std::string Path;
  std::int64_t ModifiedTime = 0;  // seconds since the epoch
};
// Copies left by programs that no longer run, newest first.
std::vector<TOrphan> FindOrphans(const std::string& folder);

}  // namespace recovery
