#include "model/DNDStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "model/DNDFile.h"
#include "model/DNDClasses.h"
#include "model/DNDSpells.h"
#include "model/DNDWeapons.h"

EDNDReadError::EDNDReadError(const std::string& fileName, const std::string& what,
                             std::size_t offset)
    : DNDException(fileName + ": " + what + " at byte " + std::to_string(offset)),
      FileName(fileName),
      What(what),
      Offset(offset) {}

bool IsNotAFileReason(const std::string& reason) {
  static const std::string suffix = ", not a file";
  return reason.size() > suffix.size() &&
         reason.compare(reason.size() - suffix.size(), suffix.size(), suffix) == 0;
}

EDNDFileError::EDNDFileError(const std::string& path, const std::string& reason)
    : DNDException(IsNotAFileReason(reason) ? path + " " + reason : "Cannot open file " + path),
      Reason(reason) {}

TDNDStream::TDNDStream() : FLookup(&DefaultNameLookup()) {}

TDNDStream::TDNDStream(std::string bytes, std::string fileName)
    : FData(std::move(bytes)),
      FSize(FData.size()),
      FFileName(std::move(fileName)),
      FReleaseStep(FSize >= ReleaseFrom ? ReleaseStep : NeverRelease),
      FLookup(&DefaultNameLookup()) {}

TDNDStream TDNDStream::OpenRead(const std::string& path) {
  std::string why;
  TMappedFile mapped;
  if (MapWholeFile(path, mapped, &why)) {
    TDNDStream s;
    s.FSize = mapped.Size();
    s.FMapped = std::move(mapped);
    s.FFileName = path;
    s.FReleaseStep = MappedReleaseStep;
    return s;
  }
  if (!why.empty()) throw EDNDFileError(path, why);
  // Regular, but not to be mapped (empty, or on a file system without it).
  std::string data;
  if (!ReadWholeFile(path, data, &why)) throw EDNDFileError(path, why);
  return TDNDStream(std::move(data), path);
}

void TDNDStream::Unmap() const {
  // Copied over in full: pages already given back come again from the file.
  FData.assign(FMapped.Bytes(), FSize);
  FMapped.Unmap();
  FReleaseStep = FSize >= ReleaseFrom ? ReleaseStep : NeverRelease;
  FReleased = FPosition;
}

void TDNDStream::ReleaseBeforePosition() {
  if (FMapped.Bytes()) {
    FMapped.Release(FReleased, FPosition);
    FReleased = FPosition;
    return;
  }
  // Whole pages inside the data only: the allocator's own bytes around it
  // stay untouched, and a page given back reads as zeros from then on.
  static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(FData.data());
  const std::uintptr_t from = (base + FReleased + page - 1) / page * page;
  const std::uintptr_t to = (base + FPosition) / page * page;
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
  FReleased = FPosition;
}

void TDNDStream::Fail(const std::string& what) const { FailAt(what, FPosition); }

void TDNDStream::FailAt(const std::string& what, std::size_t offset) const {
  throw EDNDReadError(FFileName, what, offset);
}

void TDNDStream::Need(std::size_t bytes, const char* what) {
  if (bytes > Remaining())
    Fail(std::string("unexpected end of file reading ") + what);
}

void TDNDStream::Grow(std::size_t count) {
  if (FMapped.Bytes()) Unmap();
  if (count > FData.max_size() - FSize) throw EIntOverflow();
  if (FShown) {
    FData.resize(FSize + count);
    return;
  }
  const std::size_t need = FSize + count;
  if (need > FData.capacity()) {
    // Double what is there (at least 256 bytes); only the bytes written
    // are copied over.
    const std::size_t room = std::max<std::size_t>({need, 2 * FData.capacity(), 256});
    FData.resize(FSize);
    FData.reserve(room);
  }
  // The room is opened a megabyte at a time, so that memory is touched as
  // it is written rather than all at once.
  const std::size_t step = std::max<std::size_t>(count, std::size_t{1} << 20);
  FData.resize(std::min(FData.capacity(), FSize + step));
}

void TDNDStream::WriteString(const std::string& value) {
  if (value.size() > 0x7FFFFFFFu) throw EIntOverflow();
  char* p = Room(4 + value.size());
  const std::uint32_t length = static_cast<std::uint32_t>(value.size());
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  if (!value.empty()) std::memcpy(p + 4, value.data(), value.size());
}

std::string TDNDStream::ReadString() {
  std::size_t start = FPosition;
  std::int32_t length = ReadInteger();
  if (length < 0) FailAt("negative string length " + std::to_string(length), start);
  if (static_cast<std::size_t>(length) > Remaining())
    FailAt("string length " + std::to_string(length) + " beyond the end of the file", start);
  std::string value(Bytes() + FPosition, static_cast<std::size_t>(length));
  FPosition += static_cast<std::size_t>(length);
  return value;
}

void TDNDStream::WriteStringList(const std::vector<std::string>& strings) {
  if (strings.size() > 0x7FFFFFFFu) throw EIntOverflow();
  WriteInteger(static_cast<std::int32_t>(strings.size()));
  for (const std::string& s : strings) WriteString(s);
}

void TDNDStream::ReadStringList(std::vector<std::string>& strings) {
  std::int32_t count = ReadCount("string list count", 4);
  strings.clear();
  strings.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) strings.push_back(ReadString());
}

std::int32_t TDNDStream::ReadCountChecked(const char* what, std::size_t minBytesEach) {
  std::size_t start = FPosition;
  std::int32_t count = ReadInteger();
  if (count < 0) FailAt(std::string("negative ") + what + " " + std::to_string(count), start);
  if (minBytesEach == 0) minBytesEach = 1;
  if (static_cast<std::size_t>(count) > Remaining() / minBytesEach)
    FailAt(std::string(what) + " " + std::to_string(count) + " beyond the end of the file",
           start);
  return count;
}

void TDNDStream::WriteReference(const TPrimalDNDObject* object) {
  WriteString(object ? object->GetName() : std::string());
}

std::size_t TDNDStream::MadeSoFar() const { return FLookup->MadeBytes(); }

void TDNDStream::ChargeMade(std::size_t before) {
  const std::size_t made = FLookup->MadeBytes() - before;
  if (made == 0) return;
  FMade += made;
  if (FMade > MadeLimit())
    Fail("more entries named only by reference than " + std::to_string(FSize) +
         " bytes can hold");
}

TBaseClass* TDNDStream::ReadClassReference() {
  std::string name = ReadString();
  if (name.empty()) return nullptr;
  const std::size_t before = MadeSoFar();
  TBaseClass* found = LookUp<TBaseClass>(*FLookup, name);
  ChargeMade(before);
  return found;
}

TBaseSkill* TDNDStream::ReadSkillReference() { return SkillReference(ReadString()); }

TBaseSkill* TDNDStream::SkillReference(const std::string& name) {
  const std::size_t before = MadeSoFar();
  TBaseSkill* found = LookUp<TBaseSkill>(*FLookup, name);
  ChargeMade(before);
  return found;
}
TBaseFeat* TDNDStream::ReadFeatReference() {
  std::string name = ReadString();
  const std::size_t before = MadeSoFar();
  TBaseFeat* found = LookUp<TBaseFeat>(*FLookup, name);
  ChargeMade(before);
  return found;
}
TBaseSpell* TDNDStream::ReadSpellReference() {
  std::string name = ReadString();
  const std::size_t before = MadeSoFar();
  TBaseSpell* found = LookUp<TBaseSpell>(*FLookup, name);
  ChargeMade(before);
  return found;
}
TBaseRace* TDNDStream::ReadRaceReference() {
  std::string name = ReadString();
  const std::size_t before = MadeSoFar();
  TBaseRace* found = LookUp<TBaseRace>(*FLookup, name);
  ChargeMade(before);
  return found;
}
TLanguage* TDNDStream::ReadLanguageReference() {
  std::string name = ReadString();
  const std::size_t before = MadeSoFar();
  TLanguage* found = LookUp<TLanguage>(*FLookup, name);
  ChargeMade(before);
  return found;
}
TDomain* TDNDStream::ReadDomainReference() {
  std::string name = ReadString();
  const std::size_t before = MadeSoFar();
  TDomain* found = LookUp<TDomain>(*FLookup, name);
  ChargeMade(before);
  return found;
}
TWeapon* TDNDStream::ReadWeaponReference() {
  std::string name = ReadString();
  const std::size_t before = MadeSoFar();
  TWeapon* found = LookUp<TWeapon>(*FLookup, name);
  ChargeMade(before);
  return found;
}

// ---- the object record and name lists ----------------------------------------------

void TDNDObject::SaveToStream(TDNDStream& stream) const {
  stream.WriteInteger(Tag);
  stream.WriteInteger(Group);
  stream.WriteDouble(GetStoredValue());
  stream.WriteString(Name);
  stream.WriteString(Description);
}

void TDNDObject::LoadFromStream(TDNDStream& stream) {
  Tag = stream.ReadInteger();
  Group = stream.ReadInteger();
  SetStoredValue(stream.ReadDouble());
  SetName(stream.ReadString());
  Description = stream.ReadString();
}

template <class T>
void TCatalogueListOf<T>::SaveToStream(TDNDStream& stream, bool withRecords) const {
  stream.WriteInteger(this->Count());
  for (T* member : *this) {
    stream.WriteString(member->GetName());
    if (withRecords) member->SaveToStream(stream);
  }
}

template <class T>
void TCatalogueListOf<T>::LoadFromStream(TDNDStream& stream, bool withRecords) {
  std::int32_t count = stream.ReadCount("name list count", 4);
  if (count == 0) {  // most lists of an effect set
    this->Clear();
    return;
  }
  TNameLookup& lookup = stream.Lookup();
  const bool isMaster = lookup.IsMasterList(*this);
  this->Clear();
  if (!isMaster) this->ReserveMore(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name = stream.ReadString();
    const std::size_t before = stream.MadeSoFar();
    T* object = LookUp<T>(lookup, name);
    if (!withRecords) stream.ChargeMade(before);
    if (withRecords) object->LoadFromStream(stream);
    if (!isMaster) this->Add(object);
  }
}

template class TCatalogueListOf<TBaseSkill>;
template class TCatalogueListOf<TBaseFeat>;
template class TCatalogueListOf<TLanguage>;
template class TCatalogueListOf<TDomain>;
template class TCatalogueListOf<TBaseRace>;
template class TCatalogueListOf<TBaseClass>;
template class TCatalogueListOf<TBaseSpell>;
template class TCatalogueListOf<TWeapon>;
