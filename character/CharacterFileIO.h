#pragma once
// Small file helpers of the character code.
#include <string>

namespace charfile {

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes `bytes` to a temporary file beside `path`, then renames it over
// `path`. On failure the old file is untouched, the temporary file removed,
// and `error` says why.
bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error);

// The last component of a name, with folder parts (either slash) removed;
// "." and ".." become empty, since they name no file.
std::string PlainFileName(const std::string& name);

}  // namespace charfile
