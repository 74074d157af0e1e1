/*
 * Carries out the slower half of the stream: opening files, refilling the read window, growing the
 * write buffer, and reading strings, references and catalogue lists. The inline readers in the
 * header use bytes already held and come here when those run out. FPosition, FHeldFrom, FHeldTo
 * and FSize are offsets in the whole data, while FData[0] is the byte at FHeldFrom; code that
 * moves the window must keep them in step. Read failures are thrown as EDNDReadError with the
 * offset concerned. References resolve through FLookup, and entries it makes for bare names are
 * charged against a limit.
 */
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
  // The size test keeps the subtraction from wrapping below zero, and being strict it also rejects
  // the suffix standing alone.
  return reason.size() > suffix.size() &&
         reason.compare(reason.size() - suffix.size(), suffix.size(), suffix) == 0;
}

EDNDFileError::EDNDFileError(const std::string& path, const std::string& reason)
    : DNDException(IsNotAFileReason(reason) ? path + " " + reason : "Cannot open file " + path),
      Reason(reason) {}

TDNDStream::TDNDStream() : FLookup(&DefaultNameLookup()) {}

// Members are initialized in their order of declaration: FData takes the bytes before its size is
// read, and FSize is set before FReleaseStep uses it. Reordering them in the class would break
// this.
TDNDStream::TDNDStream(std::string bytes, std::string fileName)
    : FData(std::move(bytes)),
      FHeldTo(FData.size()),
      FSize(FData.size()),
      FFileName(std::move(fileName)),
      FReleaseStep(FSize >= ReleaseFrom ? ReleaseStep : NeverRelease),
      FLookup(&DefaultNameLookup()) {}

TDNDStream TDNDStream::OpenRead(const std::string& path) {
  std::string why;
  TFileReader file;
  if (OpenFileForReading(path, file, &why)) {
    TDNDStream s;
    // No byte is read yet. The held range is empty, so the first read goes through Fill.
    s.FSize = file.Size();
    s.FFile = std::move(file);
    s.FFileName = path;
    return s;
  }
  if (!why.empty()) throw EDNDFileError(path, why);
  // Regular, but without a size to go by (empty, or made up as it is read).
  std::string data;
  if (!ReadWholeFile(path, data, &why)) throw EDNDFileError(path, why);
  return TDNDStream(std::move(data), path);
}

void TDNDStream::HoldWhole() const {
  // Reads into a local string and swaps it in only once complete, so a failed read leaves the
  // window and its offsets as they were.
  std::string whole(FSize, '\0');
  const long long got = FSize ? FFile.ReadAt(whole.data(), FSize, 0) : 0;
  if (got < 0) FailToRead(0);
  if (static_cast<std::size_t>(got) < FSize) FailAt("unexpected end of file", static_cast<std::size_t>(got));
  FData.swap(whole);
  FFile.Close();
  FHeldFrom = 0;
  FHeldTo = FSize;
  FReleaseStep = FSize >= ReleaseFrom ? ReleaseStep : NeverRelease;
  // The read position stays where it was; releasing now counts from there.
  FReleased = FPosition;
}

void TDNDStream::FailToRead(std::size_t offset) const {
  // Takes the reason from errno, so it must be called right after the failed read, before another
  // call can change it.
  FailAt(std::string("cannot read the file (") + std::strerror(errno) + ")", offset);
}

bool TDNDStream::Fill(std::size_t bytes) {
  if (!FFile.IsOpen()) {
    // Writes advance FSize but not FHeldTo; catching up here lets a stream read back what was
    // written into it.
    FHeldTo = FSize;  // bytes written since
    return Held() >= bytes;
  }
  // The bytes not read yet go to the front; the rest of the window is read
  // from the file, never past the size it had when opened.
  const std::size_t window = std::min(std::max(ReadWindow, bytes), FSize - FPosition);
  const std::size_t kept = Held();
  if (FData.size() < window) {
    // A larger buffer is filled and swapped in; otherwise the kept bytes slide to the front, with
    // memmove because source and target can overlap. Either way, views from ReadStringView are no
    // longer valid.
    std::string larger(window, '\0');
    std::memcpy(larger.data(), Here(), kept);
    FData.swap(larger);
  } else if (kept) {
    std::memmove(FData.data(), Here(), kept);
  }
  FHeldFrom = FPosition;
  FHeldTo = FPosition + kept;
  // One ReadAt can bring fewer bytes than asked for, so the loop goes on until the window is full
  // or the file ends.
  while (FHeldTo - FHeldFrom < window) {
    const long long got = FFile.ReadAt(FData.data() + (FHeldTo - FHeldFrom),
                                       window - (FHeldTo - FHeldFrom), FHeldTo);
    if (got < 0) FailToRead(FHeldTo);
    if (got == 0) {
      // Shorter now than when it was opened: it ends here.
      FSize = FHeldTo;
      break;
    }
    FHeldTo += static_cast<std::size_t>(got);
  }
  return Held() >= bytes;
}

void TDNDStream::ReleaseBeforePosition() {
  // Whole pages inside the data only: the allocator's own bytes around it
  // stay untouched, and a page given back reads as zeros from then on.
  static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(FData.data());
  // The start is rounded up and the end down to page borders. With 4096-byte pages, data at
  // address 40976, nothing released and position 300000, the range is 45056 to 339968, or 72
  // pages.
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
  // The first test refuses a request beyond the known size without touching the window; Fill can
  // still fail if the file has become shorter. FPosition has not moved, so the error names where
  // the value begins.
  if (bytes > Remaining() || !Fill(bytes))
    Fail(std::string("unexpected end of file reading ") + what);
}

void TDNDStream::Grow(std::size_t count) {
  // New bytes are appended after the existing data, which a window cannot hold, so the file is
  // read whole first.
  if (FFile.IsOpen()) HoldWhole();
  // Checked by subtraction, so that FSize + count below cannot overflow.
  if (count > FData.max_size() - FSize) throw EIntOverflow();
  if (FShown) {
    // A reference from Data() may be in use, so the size is kept exact, with no spare bytes
    // showing.
    FData.resize(FSize + count);
    return;
  }
  const std::size_t need = FSize + count;
  if (need > FData.capacity()) {
    // Double what is there (at least 256 bytes); only the bytes written
    // are copied over.
    const std::size_t room = std::max<std::size_t>({need, 2 * FData.capacity(), 256});
    // Spare bytes are cut off first, since reserve copies the string's full current size when it
    // moves it.
    FData.resize(FSize);
    FData.reserve(room);
  }
  // The room is opened a megabyte at a time, so that memory is touched as
  // it is written rather than all at once.
  const std::size_t step = std::max<std::size_t>(count, std::size_t{1} << 20);
  // Stays within the capacity, so this resize does not reallocate, and the step is never below
  // count, so the caller's bytes fit. With 3000000 bytes written, a capacity of 8000000 and a
  // count of 4, the size becomes 4048576.
  FData.resize(std::min(FData.capacity(), FSize + step));
}

void TDNDStream::WriteString(const std::string& value) {
  // The length is read back as a signed 32-bit integer, so a larger one would come back negative.
  if (value.size() > 0x7FFFFFFFu) throw EIntOverflow();
  char* p = Room(4 + value.size());
  const std::uint32_t length = static_cast<std::uint32_t>(value.size());
  // Lowest byte first, whatever the machine's own order: a length of 300 is stored as 44, 1, 0, 0.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  if (!value.empty()) std::memcpy(p + 4, value.data(), value.size());
}

std::string TDNDStream::ReadString() {
  // Remembered before the length is read, so that a bad length is reported at its own offset and
  // not after it.
  const std::size_t start = FPosition;
  const std::int32_t length = ReadInteger();
  // A negative length, as a size, is past anything held too.
  if (static_cast<std::size_t>(length) > Held()) return ReadHeldLater(length, start);
  const char* from = Here();
  FPosition += static_cast<std::size_t>(length);
  return std::string(from, static_cast<std::size_t>(length));  // made in place, not moved
}

std::string_view TDNDStream::ReadStringView() {
  const std::size_t start = FPosition;
  const std::int32_t length = ReadInteger();
  if (static_cast<std::size_t>(length) > Held()) HoldString(length, start, true);
  // Taken only after HoldString, because filling the window can move the bytes.
  const char* from = Here();
  FPosition += static_cast<std::size_t>(length);
  return {from, static_cast<std::size_t>(length)};
}

// Checks a string's length and fills the window to hold it, the window
// growing only when `anyLength` asks for it; false for a string longer
// than the window that is to be read straight from the file.
bool TDNDStream::HoldString(std::int32_t claimed, std::size_t start, bool anyLength) {
  if (claimed < 0) FailAt("negative string length " + std::to_string(claimed), start);
  const std::size_t length = static_cast<std::size_t>(claimed);
  if (length <= Remaining()) {
    // For a file string of more than 64 KB the caller copies straight from the file, unless it
    // needs the bytes in the window, as a view does.
    if (FFile.IsOpen() && length > ReadWindow && !anyLength) return false;
    if (Fill(length)) return true;
  }
  // Reached when the length exceeds what remains, or when Fill finds the file shorter than
  // expected. FailAt does not return, so no return value is needed.
  FailAt("string length " + std::to_string(length) + " beyond the end of the file", start);
}

// A string that goes past the bytes held: read on into the window, or one
// longer than the window straight from the file into the string; or none.
std::string TDNDStream::ReadHeldLater(std::int32_t claimed, std::size_t start) {
  if (HoldString(claimed, start, false)) {
    const char* from = Here();
    FPosition += static_cast<std::size_t>(claimed);
    return std::string(from, static_cast<std::size_t>(claimed));
  }
  const std::size_t length = static_cast<std::size_t>(claimed);
  auto beyond = [&] {
    FailAt("string length " + std::to_string(length) + " beyond the end of the file", start);
  };
  std::string value(length, '\0');
  // Bytes already held come first, the rest from the file. For a length of 100000 with 20000 held,
  // 80000 are read directly.
  std::size_t have = Held();
  std::memcpy(value.data(), Here(), have);
  std::size_t at = FPosition + have;
  while (have < length) {
    const long long got = FFile.ReadAt(value.data() + have, length - have, at);
    if (got < 0) FailToRead(at);
    if (got == 0) {
      FSize = at;  // shorter now than when it was opened
      beyond();
    }
    have += static_cast<std::size_t>(got);
    at += static_cast<std::size_t>(got);
  }
  // Empties the window at the end of the string, so that the next read refills it from there.
  FHeldFrom = FHeldTo = FPosition = at;
  return value;
}

void TDNDStream::WriteStringList(const std::vector<std::string>& strings) {
  if (strings.size() > 0x7FFFFFFFu) throw EIntOverflow();
  WriteInteger(static_cast<std::int32_t>(strings.size()));
  for (const std::string& s : strings) WriteString(s);
}

void TDNDStream::ReadStringList(std::vector<std::string>& strings) {
  // An empty string still takes four bytes for its length. A bad count throws before strings is
  // emptied.
  std::int32_t count = ReadCount("string list count", 4);
  strings.clear();
  strings.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) strings.push_back(ReadString());
}

std::int32_t TDNDStream::ReadCountChecked(const char* what, std::size_t minBytesEach) {
  std::size_t start = FPosition;
  // ReadCount has not moved the position, so the count is read again from its start. A good count
  // lands here too when its four bytes are not all held, and ReadInteger then refills the window.
  std::int32_t count = ReadInteger();
  if (count < 0) FailAt(std::string("negative ") + what + " " + std::to_string(count), start);
  if (minBytesEach == 0) minBytesEach = 1;
  // Dividing avoids overflow in a product. With 40 bytes left and 12 for an element, a count of 3
  // passes and 4 is refused.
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
  // Adds up over the whole read, not per reference. Data of 1000 bytes may cause at most 8 * 1000
  // + 65536 = 73536 bytes of such entries.
  FMade += made;
  if (FMade > MadeLimit())
    Fail("more entries named only by reference than " + std::to_string(FSize) +
         " bytes can hold");
}

TBaseClass* TDNDStream::ReadClassReference() {
  std::string name = ReadString();
  // Returns before the lookup, so that an empty name makes no entry; spell levels of a domain
  // depend on getting null here.
  if (name.empty()) return nullptr;
  // Taken before the lookup, as the charge is the growth between the two readings.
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
// This reader and those below follow the same steps as SkillReference: note the total, look up,
// charge the difference. None of them treats an empty name specially.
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
  // Taken from the stream's bytes: no string made on the way. (SetName with
  // the name the object has changes nothing.)
  if (const std::string_view name = stream.ReadStringView(); Name != name) SetName(std::string(name));
  // This read may refill the window, which ends the life of the name's view; the name has been
  // dealt with by then.
  Description = stream.ReadStringView();
}

template <class T>
void TCatalogueListOf<T>::SaveToStream(TDNDStream& stream, bool withRecords) const {
  // withRecords is not stored in the stream, so the reader must pass the same value as the writer.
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
  // A master list is not added to in this loop; it depends on the lookup to put entries in.
  // Another list gets the objects found, in the order of the stream.
  if (!isMaster) this->ReserveMore(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name = stream.ReadString();
    const std::size_t before = stream.MadeSoFar();
    T* object = LookUp<T>(lookup, name);
    // An entry that brings its own record is paid for by bytes in the data, so only names without
    // records are charged.
    if (!withRecords) stream.ChargeMade(before);
    // The record is read into the object the lookup returned, not into a new one, so references to
    // that object see the loaded values.
    if (withRecords) object->LoadFromStream(stream);
    if (!isMaster) this->Add(object);
  }
}

// The template bodies are visible only here, so an element type whose lists are saved or loaded
// elsewhere needs a line in this group, or linking fails.
template class TCatalogueListOf<TBaseSkill>;
template class TCatalogueListOf<TBaseFeat>;
template class TCatalogueListOf<TLanguage>;
template class TCatalogueListOf<TDomain>;
template class TCatalogueListOf<TBaseRace>;
template class TCatalogueListOf<TBaseClass>;
template class TCatalogueListOf<TBaseSpell>;
template class TCatalogueListOf<TWeapon>;
