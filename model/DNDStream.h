#pragma once
// The file encoding: little-endian integers and doubles, bytes, strings with
// a 4-byte length, string lists and references by name. Reading works on the
// whole file held in memory; writing fills a memory buffer that the owner
// puts into a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// A file that cannot be opened or read: "Cannot open file <path>".
class EDNDFileError : public DNDException {
public:
  explicit EDNDFileError(const std::string& path);
};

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
  // Reads the whole file; EDNDFileError when it cannot be read.
  static TDNDStream OpenRead(const std::string& path);

  TDNDStream(TDNDStream&&) = default;
  TDNDStream& operator=(TDNDStream&&) = default;
  TDNDStream(const TDNDStream&) = delete;
  TDNDStream& operator=(const TDNDStream&) = delete;

  std::int32_t Version = 0;

  // The world every reference and name list is resolved against (the
  // global world unless set).
  TWorld& GetWorld() const { return *FWorld; }
  void SetWorld(TWorld& world) { FWorld = &world; }

  const std::string& FileName() const { return FFileName; }
  // Written bytes (writing) or the whole data (reading).
  const std::string& Data() const { return FData; }
  std::size_t Position() const { return FPosition; }
  std::size_t Remaining() const { return FData.size() - FPosition; }
  bool AtEnd() const { return FPosition >= FData.size(); }

  void WriteInteger(std::int32_t value);
  std::int32_t ReadInteger() {
    if (Remaining() < 4) Need(4, "an integer");
    const unsigned char* p = reinterpret_cast<const unsigned char*>(FData.data() + FPosition);
    FPosition += 4;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                     (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
  }
  void WriteDouble(double value);
  double ReadDouble();
  void WriteByte(std::uint8_t value);
  std::uint8_t ReadByte();
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  bool ReadBool() { return ReadByte() != 0; }
  void WriteString(const std::string& value);
  std::string ReadString();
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
  TBaseFeat* ReadFeatReference();
  TBaseSpell* ReadSpellReference();
  TBaseRace* ReadRaceReference();
  TLanguage* ReadLanguageReference();
  TDomain* ReadDomainReference();
  TWeapon* ReadWeaponReference();

  // A count of elements each taking at least `minBytesEach` bytes; a
  // negative count or one that cannot fit in what is left is a read error.
  std::int32_t ReadCount(const char* what, std::size_t minBytesEach = 1);

  // Raises EDNDReadError for the current position.
  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void FailAt(const std::string& what, std::size_t offset) const;

private:
  void Need(std::size_t bytes, const char* what);
  std::string FData;
  std::string FFileName;
  std::size_t FPosition = 0;
  TWorld* FWorld;
};
