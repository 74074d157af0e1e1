#include "model/DNDStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "world/DNDWorld.h"

EDNDReadError::EDNDReadError(const std::string& fileName, const std::string& what,
                             std::size_t offset)
    : DNDException(fileName + ": " + what + " at byte " + std::to_string(offset)),
      FileName(fileName),
      What(what),
      Offset(offset) {}

EDNDFileError::EDNDFileError(const std::string& path)
    : DNDException("Cannot open file " + path) {}

TDNDStream::TDNDStream() : FWorld(&World()) {}

TDNDStream::TDNDStream(std::string bytes, std::string fileName)
    : FData(std::move(bytes)), FSize(FData.size()), FFileName(std::move(fileName)), FWorld(&World()) {}

TDNDStream TDNDStream::OpenRead(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw EDNDFileError(path);
  std::string data;
  // One read of the known size; the loop below picks up anything beyond it.
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long size = std::ftell(f);
    if (size > 0) data.resize(static_cast<std::size_t>(size));
    std::rewind(f);
    data.resize(std::fread(data.data(), 1, data.size(), f));
  }
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw EDNDFileError(path);
  return TDNDStream(std::move(data), path);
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
  if (count > FData.max_size() - FSize) throw EIntOverflow();
  if (FShown) {
    FData.resize(FSize + count);
    return;
  }
  // Double what is there (at least 256 bytes), or take all the reserved
  // room at once.
  std::size_t size = std::max<std::size_t>(FSize + count, 2 * FData.size());
  size = std::max<std::size_t>(size, 256);
  FData.resize(std::max(size, FData.capacity()));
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
  std::string value(FData.data() + FPosition, static_cast<std::size_t>(length));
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

TBaseClass* TDNDStream::ReadClassReference() {
  std::string name = ReadString();
  if (name.empty()) return nullptr;
  return FWorld->FindOrCreateClass(name);
}

TBaseSkill* TDNDStream::ReadSkillReference() { return FWorld->FindOrCreateSkill(ReadString()); }
TBaseFeat* TDNDStream::ReadFeatReference() { return FWorld->FindOrCreateFeat(ReadString()); }
TBaseSpell* TDNDStream::ReadSpellReference() { return FWorld->FindOrCreateSpell(ReadString()); }
TBaseRace* TDNDStream::ReadRaceReference() { return FWorld->FindOrCreateRace(ReadString()); }
TLanguage* TDNDStream::ReadLanguageReference() {
  return FWorld->FindOrCreateLanguage(ReadString());
}
TDomain* TDNDStream::ReadDomainReference() { return FWorld->FindOrCreateDomain(ReadString()); }
TWeapon* TDNDStream::ReadWeaponReference() { return FWorld->FindOrCreateWeapon(ReadString()); }

// ---- the object record and name lists ----------------------------------------------

void TDNDObject::SaveToStream(TDNDStream& stream) const {
  stream.WriteInteger(Tag);
  stream.WriteInteger(Group);
  stream.WriteDouble(Value);
  stream.WriteString(Name);
  stream.WriteString(Description);
}

void TDNDObject::LoadFromStream(TDNDStream& stream) {
  Tag = stream.ReadInteger();
  Group = stream.ReadInteger();
  Value = stream.ReadDouble();
  SetName(stream.ReadString());
  Description = stream.ReadString();
}

namespace {
TBaseSkill* LookUp(TWorld& w, const std::string& n, TBaseSkill*) { return w.FindOrCreateSkill(n); }
TBaseFeat* LookUp(TWorld& w, const std::string& n, TBaseFeat*) { return w.FindOrCreateFeat(n); }
TLanguage* LookUp(TWorld& w, const std::string& n, TLanguage*) { return w.FindOrCreateLanguage(n); }
TDomain* LookUp(TWorld& w, const std::string& n, TDomain*) { return w.FindOrCreateDomain(n); }
TBaseRace* LookUp(TWorld& w, const std::string& n, TBaseRace*) { return w.FindOrCreateRace(n); }
TBaseClass* LookUp(TWorld& w, const std::string& n, TBaseClass*) { return w.FindOrCreateClass(n); }
TBaseSpell* LookUp(TWorld& w, const std::string& n, TBaseSpell*) { return w.FindOrCreateSpell(n); }
TWeapon* LookUp(TWorld& w, const std::string& n, TWeapon*) { return w.FindOrCreateWeapon(n); }

const TPrimalDNDList& Master(TWorld& w, TBaseSkill*) { return w.Skills; }
const TPrimalDNDList& Master(TWorld& w, TBaseFeat*) { return w.Feats; }
const TPrimalDNDList& Master(TWorld& w, TLanguage*) { return w.Languages; }
const TPrimalDNDList& Master(TWorld& w, TDomain*) { return w.Domains; }
const TPrimalDNDList& Master(TWorld& w, TBaseRace*) { return w.Races; }
const TPrimalDNDList& Master(TWorld& w, TBaseClass*) { return w.Classes; }
const TPrimalDNDList& Master(TWorld& w, TBaseSpell*) { return w.Spells; }
const TPrimalDNDList& Master(TWorld& w, TWeapon*) { return w.Weapons; }
}  // namespace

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
  TWorld& world = stream.GetWorld();
  const bool isMaster = this == &Master(world, static_cast<T*>(nullptr));
  this->Clear();
  if (!isMaster) this->FItems.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name = stream.ReadString();
    T* object = LookUp(world, name, static_cast<T*>(nullptr));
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
