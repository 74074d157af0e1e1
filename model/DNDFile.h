#pragma once
// Whole-file reads and writes of the program's files.
#include <string>

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes `bytes` to a new temporary file beside `path`, then renames it over
// `path`, so a failed save never destroys the previous file. With
// `flushToDisk` the data is on disk before the rename (a crash cannot leave an
// empty file in place of the old one). On failure the temporary file is
// removed and `error` says why.
bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error,
                     bool flushToDisk = true);
