#pragma once
// The file encoding: little-endian integers and doubles, bytes, strings with
// a 4-byte length, string lists and references by name. Reading works on
// bytes held in memory, the whole of them or, for a file, a window that the
// next part of the file refills; writing fills a memory buffer that the owner
// puts into a file.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/DNDFile.h"
#include "model/DNDLookup.h"
#include "model/DNDObjects.h"

// A read that would go past the end, a negative or impossible count or
// length, or a value out of range: "<file>: <what> at byte <offset>".
class EDNDReadError : public DNDException {
public:
  EDNDReadError(const std::string& fileName, const std::string& what, std::size_t offset);
  const std::string FileName;
  const std::string What;
  const std::size_t Offset;
};

// A file that cannot be opened or read: "<path> is a folder, not a file"
// (and the like) for something other than a regular file, else "Cannot open
// file <path>".
class EDNDFileError : public DNDException {
public:
  explicit EDNDFileError(const std::string& path, const std::string& reason = std::string());
  // "is a folder, not a file" and the like, the system's reason, or empty.
  const std::string Reason;
};

// "is a folder, not a file" and its siblings, as against a system's reason.
bool IsNotAFileReason(const std::string& reason);

class TBaseClass;
class TBaseSkill;
class TBaseFeat;
class TBaseSpell;
class TBaseRace;
class TLanguage;
class TDomain;
class TWeapon;

class TDNDStream {
public:
  // A stream for writing into an empty buffer.
  TDNDStream();
  // A stream for reading the given bytes; `fileName` names them in errors.
  explicit TDNDStream(std::string bytes, std::string fileName = "<memory>");
  // Reads the file; EDNDFileError when it cannot be opened. A regular file
  // is read a part at a time into a small window that is filled again as
  // reading goes on, so that a file is never held whole; positions stay
  // offsets in the file. A file that turns out shorter than it was when
  // opened (cut by another program) fails with an end-of-file error where
  // its bytes end.
  static TDNDStream OpenRead(const std::string& path);

  TDNDStream(TDNDStream&&) = default;
  TDNDStream& operator=(TDNDStream&&) = default;
  TDNDStream(const TDNDStream&) = delete;
  TDNDStream& operator=(const TDNDStream&) = delete;

  std::int32_t Version = 0;

  // What every reference and name list is resolved against (the program's
  // world unless set).
  TNameLookup& Lookup() const { return *FLookup; }
  void SetLookup(TNameLookup& lookup) { FLookup = &lookup; }

  const std::string& FileName() const { return FFileName; }
  // Written bytes (writing) or the whole data (reading; a file read in
  // parts is read whole first).
  const std::string& Data() const {
    if (FFile.IsOpen())
      HoldWhole();
    else if (FData.size() != FSize)
      FData.resize(FSize);  // drop the spare room
    FShown = true;
    return FData;
  }
  std::size_t Position() const { return FPosition; }
  // Bytes held: written so far, or the whole data read.
  std::size_t Size() const { return FSize; }
  std::size_t Remaining() const { return FSize - FPosition; }
  bool AtEnd() const { return FPosition >= FSize; }
  // Reading: the bytes before the read position are not read again, and
  // their memory goes back to the system as reading goes on, so that a file
  // is not held twice over, as bytes and as what was made of them. A file
  // read in parts has nothing to give back (its window is reused). Of bytes
  // held in memory only data of several megabytes does, a quarter megabyte
  // at a time, and Data() no longer shows them (a small buffer is kept: its
  // pages would only be faulted in again by the next buffer that takes its
  // place).
  void ReleaseReadBytes() {
    if (FPosition - FReleased >= FReleaseStep) ReleaseBeforePosition();
  }

  void WriteInteger(std::int32_t value) { PutLittleEndian(static_cast<std::uint32_t>(value)); }
  std::int32_t ReadInteger() {
    if (Held() < 4) Need(4, "an integer");
    std::uint32_t u = GetLittleEndian<std::uint32_t>();
    return static_cast<std::int32_t>(u);
  }
  void WriteDouble(double value) { PutLittleEndian(std::bit_cast<std::uint64_t>(value)); }
  double ReadDouble() {
    if (Held() < 8) Need(8, "a double");
    return std::bit_cast<double>(GetLittleEndian<std::uint64_t>());
  }
  void WriteByte(std::uint8_t value) { *Room(1) = static_cast<char>(value); }
  std::uint8_t ReadByte() {
    if (Held() < 1) Need(1, "a byte");
    return static_cast<std::uint8_t>(FData[FPosition++ - FHeldFrom]);
  }
  // Integers one after another, each as WriteInteger writes it.
  void WriteIntegers(const std::int32_t* values, std::size_t count) {
    char* p = Room(4 * count);
    if constexpr (std::endian::native == std::endian::little) {
      if (count) std::memcpy(p, values, 4 * count);
    } else {
      for (std::size_t i = 0; i < count; ++i)
        for (std::size_t b = 0; b < 4; ++b)
          p[4 * i + b] = static_cast<char>((static_cast<std::uint32_t>(values[i]) >> (8 * b)) & 0xFF);
    }
  }
  // Integers one after another, as WriteIntegers writes them. Where fewer
  // remain they are read one by one, so that a short file fails where it ends.
  void ReadIntegers(std::int32_t* values, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
      if (Remaining() / 4 >= count && (Held() >= 4 * count || Fill(4 * count))) {
        if (count) std::memcpy(values, Here(), 4 * count);
        FPosition += 4 * count;
        return;
      }
    }
    for (std::size_t i = 0; i < count; ++i) values[i] = ReadInteger();
  }
  // Room for at least `bytes` written bytes in all, so that a writer who
  // knows the size about grows the buffer once.
  void Reserve(std::size_t bytes) { FData.reserve(bytes); }
  // Raw bytes, as they stand.
  void WriteBytes(const char* bytes, std::size_t count) {
    if (count) std::memcpy(Room(count), bytes, count);
  }
  // True, and the bytes skipped, when the data at the read position is
  // exactly `bytes`; otherwise nothing is read.
  bool SkipIfNext(const std::string& bytes) {
    if (Remaining() < bytes.size() || (Held() < bytes.size() && !Fill(bytes.size())) ||
        std::memcmp(Here(), bytes.data(), bytes.size()) != 0)
      return false;
    FPosition += bytes.size();
    return true;
  }
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  bool ReadBool() { return ReadByte() != 0; }
  void WriteString(const std::string& value);
  std::string ReadString();
  // The same string's bytes, held by the stream until its next read (the
  // window grows for a longer one): for copying them where they go.
  std::string_view ReadStringView();
  void WriteStringList(const std::vector<std::string>& strings);
  // Empties `strings` first.
  void ReadStringList(std::vector<std::string>& strings);
  void WriteVersion(std::int32_t version) { WriteInteger(version); }
  void ReadVersion() { Version = ReadInteger(); }

  // The object's GetName; the empty string for none.
  void WriteReference(const TPrimalDNDObject* object);
  // Empty name: none, nothing created.
  TBaseClass* ReadClassReference();
  // Always looked up, the empty name included.
  TBaseSkill* ReadSkillReference();
  // The same for a name already read (and taken apart).
  TBaseSkill* SkillReference(const std::string& name);
  TBaseFeat* ReadFeatReference();
  TBaseSpell* ReadSpellReference();
  TBaseRace* ReadRaceReference();
  TLanguage* ReadLanguageReference();
  TDomain* ReadDomainReference();
  TWeapon* ReadWeaponReference();

  // A count of elements each taking at least `minBytesEach` bytes; a
  // negative count or one that cannot fit in what is left is a read error.
  std::int32_t ReadCount(const char* what, std::size_t minBytesEach = 1) {
    if (Held() >= 4) {
      std::int32_t count;
      std::memcpy(&count, Here(), 4);
      if constexpr (std::endian::native == std::endian::little) {
        // Counts are checked against the bytes left; only a bad one takes the long way.
        if (count >= 0 && static_cast<std::uint64_t>(count) * std::max<std::size_t>(minBytesEach, 1) <=
                              Remaining() - 4) {
          FPosition += 4;
          return count;
        }
      }
    }
    return ReadCountChecked(what, minBytesEach);
  }

  // What lookups for names without an entry made while reading is charged
  // to the data: more than a small multiple of its size is a read error, so
  // that a small file cannot make the program take unbounded memory.
  std::size_t MadeLimit() const { return 8 * FSize + 64 * 1024; }
  std::size_t MadeSoFar() const;
  // Charges what the lookup made since `before` (a MadeSoFar value).
  void ChargeMade(std::size_t before);

  // Raises EDNDReadError for the current position.
  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void FailAt(const std::string& what, std::size_t offset) const;

private:
  // Bytes held in memory from the read position on; the fast paths read
  // these, the slow ones fill the window first.
  std::size_t Held() const { return FHeldTo - FPosition; }
  const char* Here() const { return FData.data() + (FPosition - FHeldFrom); }
  // Reads on until `bytes` are held (the window grows for more than it
  // holds); false when the data ends first.
  bool Fill(std::size_t bytes);
  // The bytes needed, or the end-of-file error naming `what`.
  void Need(std::size_t bytes, const char* what);
  bool HoldString(std::int32_t claimed, std::size_t start, bool anyLength);
  std::string ReadHeldLater(std::int32_t length, std::size_t start);
  std::size_t FMade = 0;
  std::int32_t ReadCountChecked(const char* what, std::size_t minBytesEach);
  // `count` writable bytes at the end of the data, growing the buffer
  // geometrically; written primitives go straight into it.
  char* Room(std::size_t count) {
    if (FData.size() < FSize || FData.size() - FSize < count) Grow(count);
    char* p = FData.data() + FSize;
    FSize += count;
    return p;
  }
  void Grow(std::size_t count);
  template <class U>
  void PutLittleEndian(U u) {
    char* p = Room(sizeof u);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &u, sizeof u);
    } else {
      for (std::size_t i = 0; i < sizeof u; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
  }
  // The caller has checked that sizeof(U) bytes remain.
  template <class U>
  U GetLittleEndian() {
    const char* p = Here();
    FPosition += sizeof(U);
    U u;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&u, p, sizeof u);
    } else {
      u = 0;
      for (std::size_t i = 0; i < sizeof u; ++i)
        u |= static_cast<U>(static_cast<unsigned char>(p[i])) << (8 * i);
    }
    return u;
  }
  // While writing, FData may be longer than the FSize bytes written so far;
  // Data() trims it. Once Data() has been handed out, writes keep FData
  // exact, so that a reference to it always shows the written bytes. A file
  // read in parts holds its window here: the bytes from FHeldFrom to FHeldTo.
  mutable std::string FData;
  // Open while a file is read in parts, until Data() or a write reads it whole.
  mutable TFileReader FFile;
  mutable std::size_t FHeldFrom = 0;
  mutable std::size_t FHeldTo = 0;
  static constexpr std::size_t ReadWindow = std::size_t{64} << 10;
  void HoldWhole() const;
  [[noreturn]] void FailToRead(std::size_t offset) const;
  std::size_t FSize = 0;
  mutable bool FShown = false;
  std::string FFileName;
  std::size_t FPosition = 0;
  static constexpr std::size_t ReleaseFrom = std::size_t{8} << 20;
  static constexpr std::size_t ReleaseStep = std::size_t{256} << 10;
  static constexpr std::size_t NeverRelease = ~std::size_t{0};
  mutable std::size_t FReleaseStep = NeverRelease;  // read bytes between two releases
  mutable std::size_t FReleased = 0;  // read bytes before this offset have gone back
  void ReleaseBeforePosition();
  TNameLookup* FLookup;
};
