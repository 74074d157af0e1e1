// The world file: magic, version and the sixteen sections, read into a fresh
// world that replaces the loaded one only when the whole file was read.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/DNDFile.h"
#include "model/DNDUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// Hands the stream a world for the duration of one read and puts the old lookup back.
class TStreamWorldScope {
public:
  TStreamWorldScope(TDNDStream& stream, TWorld& world) : FStream(stream), FOld(stream.Lookup()) {
    FStream.SetLookup(world);
  }
  ~TStreamWorldScope() { FStream.SetLookup(FOld); }
  TStreamWorldScope(const TStreamWorldScope&) = delete;
  TStreamWorldScope& operator=(const TStreamWorldScope&) = delete;

private:
  TDNDStream& FStream;
  TNameLookup& FOld;
};

// The whole file; only a regular file is read.
TDNDStream ReadWorldFile(const std::string& path) { return TDNDStream::OpenRead(path); }

}  // namespace

namespace {
// Bytes of the sections last read or written: what a save most likely
// writes, so that its buffer is sized once.
std::size_t lastSectionBytes = 0;
}  // namespace

// One master catalogue: emptied, then each name found or made by the
// world's lookup and its record read into it. A reference to an entry
// further down makes that entry early; afterwards the section's entries are
// put back in the order the file lists them, followed by the entries that
// only references made, so that loading and saving keeps the file's order.
template <class T>
void TWorld::ReadMasterSection(TDNDStream& s, TPrimalDNDList& master, TNameIndex& index) {
  const std::int32_t count = s.ReadCount("name list count", 4);
  master.Clear();
  std::vector<TPrimalDNDObject*> order;
  order.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    T* object = FindOrCreate<T>(master, index, s.ReadString());
    object->LoadFromStream(s);
    order.push_back(object);
    s.ReleaseReadBytes();
  }
  // Usually nothing was made early and no name repeats: the order stands.
  if (order.size() == master.Raw().size() &&
      std::equal(order.begin(), order.end(), master.Raw().begin()))
    return;
  std::vector<TPrimalDNDObject*> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    // A repeated name: its first place counts.
    std::unordered_set<TPrimalDNDObject*> seen;
    std::vector<TPrimalDNDObject*> first;
    for (TPrimalDNDObject* o : order)
      if (seen.insert(o).second) first.push_back(o);
    order.swap(first);
    sorted = order;
    std::sort(sorted.begin(), sorted.end());
  }
  for (TPrimalDNDObject* o : master.Raw())
    if (!std::binary_search(sorted.begin(), sorted.end(), o)) order.push_back(o);
  // With every name distinct, the order does not change what a name finds.
  const bool keepIndex = IndexCurrent(master, index) && index.Count == master.Raw().size();
  master.Clear();
  for (TPrimalDNDObject* o : order) master.Add(o);
  if (keepIndex) index.ListRevision = master.Revision();
}

// Sections 3 to 16, so every reference resolves against the catalogues
// being rebuilt.
void TWorld::ReadSections(TDNDStream& s) {
  const std::size_t start = s.Position();
  ReadMasterSection<TLanguage>(s, Languages, LanguageIndex);
  ReadMasterSection<TBaseSkill>(s, Skills, SkillIndex);
  ReadMasterSection<TBaseFeat>(s, Feats, FeatIndex);
  ReadMasterSection<TBaseRace>(s, Races, RaceIndex);
  ReadMasterSection<TBaseClass>(s, Classes, ClassIndex);
  ReadMasterSection<TBaseSpell>(s, Spells, SpellIndex);
  ReadMasterSection<TDomain>(s, Domains, DomainIndex);
  // Weapon references read above stay with the objects their lookups made;
  // the weapon list itself is rebuilt from its own section.
  ReadMasterSection<TWeapon>(s, Weapons, WeaponIndex);
  Author = s.ReadString();
  Email = s.ReadString();
  Url = s.ReadString();
  CampaignName = s.ReadString();
  Items.LoadFromStream(s);
  s.ReadStringList(ResourceGroups);
  lastSectionBytes = s.Position() - start;
}

void TWorld::SaveToStream(TDNDStream& s) {
  const std::size_t start = s.Size();
  s.Reserve(start + lastSectionBytes + lastSectionBytes / 16);
  Languages.SaveToStream(s, true);
  Skills.SaveToStream(s, true);
  Feats.SaveToStream(s, true);
  Races.SaveToStream(s, true);
  Classes.SaveToStream(s, true);
  Spells.SaveToStream(s, true);
  Domains.SaveToStream(s, true);
  Weapons.SaveToStream(s, true);
  s.WriteString(Author);
  s.WriteString(Email);
  s.WriteString(Url);
  s.WriteString(CampaignName);
  Items.SaveToStream(s);
  s.WriteStringList(ResourceGroups);
  lastSectionBytes = s.Size() - start;
}

void TWorld::LoadFromStream(TDNDStream& s) {
  // A fresh world takes the sections; this one changes only when they were
  // all read (a read error propagates and leaves it as it was, and gives
  // back what the read made).
  TCatalogueRollback made;
  TWorld fresh;
  fresh.CurrentGroup = CurrentGroup;  // skills carry no group of their own
  {
    TStreamWorldScope scope(s, fresh);
    fresh.ReadSections(s);
  }
  fresh.FileName = FileName;
  SwapContents(fresh);
  made.Keep();
}

bool TWorld::SaveToFile(const std::string& path) {
  TDNDStream s;
  s.SetLookup(*this);
  s.WriteString(Magic);
  s.WriteVersion(1);
  SaveToStream(s);
  std::string error;
  if (!WriteFileSafely(path, s.Data(), error)) {
    UserInterface().ShowError("Cannot save the World file " + path + ": " + error +
                                ". The previous file is unchanged.");
    return false;
  }
  return true;
}

bool TWorld::LoadFromFile(const std::string& path) {
  // FileName changes only with a successful load: a character saved after a
  // refused file must not name a world it was not made with.
  TCatalogueRollback made;  // a refused file leaves none of its objects behind
  try {
    TDNDStream s = ReadWorldFile(path);
    bool magicOk = false;
    try {
      magicOk = s.ReadString() == Magic;
    } catch (const EDNDReadError&) {
      magicOk = false;
    }
    if (!magicOk) {
      UserInterface().ShowError("Not a valid World file.");
      return false;
    }
    s.ReadVersion();
    TWorld fresh;
    fresh.CurrentGroup = CurrentGroup;
    {
      TStreamWorldScope scope(s, fresh);
      fresh.ReadSections(s);
    }
    if (!s.AtEnd()) s.Fail("unexpected data after the last section");
    fresh.FileName = path;
    SwapContents(fresh);
    made.Keep();
  } catch (const EDNDReadError& e) {
    UserInterface().ShowError("The World file " + path + " is damaged or truncated (" +
                                e.What + " at byte " + std::to_string(e.Offset) +
                                "). Nothing was loaded.");
    return false;
  } catch (const EDNDFileError& e) {
    UserInterface().ShowError(IsNotAFileReason(e.Reason)
                                    ? "The World file " + path + " " + e.Reason + "."
                                    : "Cannot open the World file " + path + ".");
    return false;
  } catch (const DNDException& e) {
    UserInterface().ShowError("Cannot load the World file " + path + ": " + e.Message() +
                                ". Nothing was loaded.");
    return false;
  }
  if (OnLoaded) OnLoaded();
  return true;
}
