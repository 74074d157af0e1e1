#pragma once
// Whole-file reads and writes of the program's files.
#include <cstddef>
#include <string>

// Reads a whole regular file; false when it cannot be opened or read, or is
// not a regular file. `why`, when given, says what stood in the way: "is a
// folder, not a file", "is a named pipe, not a file", or the system's reason.
// Nothing but a regular file is opened for reading, so a pipe never blocks.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* why = nullptr);

class TMappedFile;

// Maps a whole regular file for reading, with the checks of ReadWholeFile
// (false and `why` as there). False with `why` left empty when the file is
// regular but cannot be mapped, an empty one for instance: read it instead.
bool MapWholeFile(const std::string& path, TMappedFile& file, std::string* why = nullptr);

// A whole file mapped read-only; unmapped when it goes.
class TMappedFile {
public:
  TMappedFile() = default;
  TMappedFile(TMappedFile&& other) noexcept : FBytes(other.FBytes), FSize(other.FSize) {
    other.FBytes = nullptr;
    other.FSize = 0;
  }
  TMappedFile& operator=(TMappedFile&& other) noexcept;
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  ~TMappedFile() { Unmap(); }

  const char* Bytes() const { return FBytes; }
  std::size_t Size() const { return FSize; }
  // Gives the memory of the whole pages in [from, to) back to the system;
  // read again, they come back from the file.
  void Release(std::size_t from, std::size_t to) const;
  void Unmap();

private:
  friend bool MapWholeFile(const std::string&, TMappedFile&, std::string*);
  const char* FBytes = nullptr;
  std::size_t FSize = 0;
};

// Writes `bytes` so that a failed or killed save never destroys the previous
// file and leaves nothing behind: the data goes into an unnamed file in the
// target's folder that is named only at the end and then renamed over the
// target (a short named temporary file where the file system has no unnamed
// ones). A symbolic link is written through to its target, the old file's
// permissions are kept, and a device, a pipe or standard output is written
// directly. A named pipe gets a few seconds for a program to come and read
// it, and as long again whenever its reader stops taking the data; then the
// save fails with "no program is reading " and the file's name. Each save
// into a folder first removes the temporary files an earlier, killed save
// there left behind. With `flushToDisk` the data and then the folder entry
// are on disk before the call returns. On failure `error` says why.
bool WriteFileSafely(const std::string& path, const std::string& bytes, std::string& error,
                     bool flushToDisk = true);
