#pragma once
// Whole-file reads and writes of the program's files.
#include <cstddef>
#include <string>

// Reads a whole regular file; false when it cannot be opened or read, or is
// not a regular file. `why`, when given, says what stood in the way: "is a
// folder, not a file", "is a named pipe, not a file", or the system's reason.
// Nothing but a regular file is opened for reading, so a pipe never blocks.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* why = nullptr);

class TFileReader;

// Opens a regular file for reading in parts, with the checks of ReadWholeFile
// (false and `why` as there). False with `why` left empty when the file is
// regular but shows no size (an empty one, or one the system makes up as it
// is read): read it whole instead.
bool OpenFileForReading(const std::string& path, TFileReader& file, std::string* why = nullptr);

// A regular file open for reading at any offset; closed when it goes.
class TFileReader {
public:
  TFileReader() = default;
  TFileReader(TFileReader&& other) noexcept : FFd(other.FFd), FSize(other.FSize) {
    other.FFd = -1;
    other.FSize = 0;
  }
  TFileReader& operator=(TFileReader&& other) noexcept;
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;
  ~TFileReader() { Close(); }

  bool IsOpen() const { return FFd >= 0; }
  // The size when it was opened.
  std::size_t Size() const { return FSize; }
  // Up to `count` bytes from `offset` on, fewer only where the file ends now
  // (0 there); -1 with errno when the system cannot read them.
  long long ReadAt(char* into, std::size_t count, std::size_t offset) const;
  void Close();

private:
  friend bool OpenFileForReading(const std::string&, TFileReader&, std::string*);
  int FFd = -1;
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
