/*
 * Holds the world's master lists and finds their entries by name through one hash index per list.
 * A lookup first compares the list revision and the global name revision with those the index was
 * built for, and rebuilds the index when either has moved on. The find-or-create path appends a
 * missing entry and carries the index forward with it, so a run of new names costs no rebuilds.
 * Swapping two worlds moves each index along with the members it describes.
 */
#include "world/DNDWorld.h"

#include <utility>

TWorld::TWorld() = default;
TWorld::~TWorld() = default;

// Built on the first call, so code that runs during start-up may call it in any order.
TWorld& World() {
  static TWorld world;
  return world;
}

void TWorld::TNameIndex::Reset(std::size_t expected) {
  // A power of two lets a hash be masked to a slot. At least twice the expected names leaves free
  // slots, which end every probe: 8 names get 16 slots, 9 names get 32.
  std::size_t size = 16;
  while (size < 2 * expected) size *= 2;
  // Cleared first so that the resize makes every slot anew; a resize alone would keep old entries.
  Slots.clear();
  Slots.resize(size);
  Count = 0;
}

bool TWorld::TNameIndex::Holds(const TSlot& slot, std::size_t hash, const std::string& name) {
  // The hash goes first, so names are compared only where the hashes agree.
  return slot.Hash == hash && (slot.OtherName ? std::string_view(*slot.OtherName) : slot.Object->Name.View()) == name;
}

void TWorld::TNameIndex::Add(const std::string& name, TPrimalDNDObject* object, std::size_t hash) {
  // Grows before the table would be more than half full: with 16 slots the ninth name gives 18 >
  // 16 and the table becomes 32 long. A table without slots takes this path too and gets its first
  // 16.
  if (2 * (Count + 1) > Slots.size()) {
    std::vector<TSlot> old;
    // The old slots are moved out because Reset clears the table.
    old.swap(Slots);
    Reset(Count + 1);
    for (TSlot& slot : old) {
      if (!slot.Object) continue;
      // The stored hash places the entry again. No names are compared, since the old table held
      // each name once.
      std::size_t i = slot.Hash & (Slots.size() - 1);
      while (Slots[i].Object) i = (i + 1) & (Slots.size() - 1);
      Slots[i] = std::move(slot);
      ++Count;
    }
  }
  std::size_t i = hash & (Slots.size() - 1);
  // Steps to the next slot, wrapping at the end, until a free one is met. A name already held
  // keeps its earlier object, which is what makes the first entry in list order win.
  for (; Slots[i].Object; i = (i + 1) & (Slots.size() - 1))
    if (Holds(Slots[i], hash, name)) return;
  Slots[i].Hash = hash;
  Slots[i].Object = object;
  // The name is copied only when it differs from the stored one; otherwise Holds reads it from the
  // object.
  if (object->Name != name) Slots[i].OtherName = std::make_unique<std::string>(name);
  ++Count;
}

TPrimalDNDObject* TWorld::TNameIndex::Lookup(const std::string& name, std::size_t hash) const {
  // Without slots the mask would wrap round to the largest size and the probe would read outside
  // the table.
  if (Slots.empty()) return nullptr;
  for (std::size_t i = hash & (Slots.size() - 1); Slots[i].Object; i = (i + 1) & (Slots.size() - 1))
    if (Holds(Slots[i], hash, name)) return Slots[i].Object;
  return nullptr;
}

bool TWorld::IndexCurrent(const TPrimalDNDList& list, const TNameIndex& index) {
  // A change to this list or a rename of any object makes the index stale.
  return index.Built && index.ListRevision == list.Revision() &&
         index.NameRevision == NameRevision();
}

TPrimalDNDObject* TWorld::Find(TPrimalDNDList& list, TNameIndex& index, const std::string& name,
                               std::size_t hash) {
  if (!IndexCurrent(list, index)) {
    // Rebuild: the first entry of each name wins, as in a linear scan.
    index.Reset(static_cast<std::size_t>(list.Count()));
    for (TPrimalDNDObject* o : list.Raw()) {
      o->FInNameIndex = true;
      // Indexed under the name the object answers, which a subclass may make different from the
      // stored one.
      const std::string named = o->GetName();
      index.Add(named, o, TNameIndex::HashOf(named));
    }
    index.ListRevision = list.Revision();
    index.NameRevision = NameRevision();
    index.Built = true;
  }
  TPrimalDNDObject* found = index.Lookup(name, hash);
  // The index is current here, so a miss is final and needs no scan of the list.
  if (!found) return nullptr;
  // The hit must still answer the wanted name; otherwise the scan below decides.
  if (found->GetName() == name) return found;
  // A subclass answers a name other than the stored one: scan.
  for (TPrimalDNDObject* o : list.Raw())
    if (o->GetName() == name) return o;
  return nullptr;
}

// Find leaves the index current even when it finds nothing. Adding the one new entry to both list
// and index, then copying the list's revision, therefore keeps it current.
template <class T>
T* TWorld::FindOrCreate(TPrimalDNDList& list, TNameIndex& index, const std::string& name) {
  const std::size_t hash = TNameIndex::HashOf(name);  // once, for the lookup and the entry
  if (TPrimalDNDObject* found = Find(list, index, name, hash)) return static_cast<T*>(found);
  T* created = NewCatalogueObject<T>();
  // Counts the bare object and its name, not what its record adds later.
  FMadeBytes += sizeof(T) + name.size();
  // Named before it is in any list, so no index can be stale from it.
  static_cast<TPrimalDNDObject*>(created)->Name = name;
  static_cast<TPrimalDNDObject*>(created)->FInNameIndex = true;
  created->Group = CurrentGroup;
  list.Add(created);
  index.Add(name, created, hash);
  // Taken after the append, or the next lookup would rebuild the whole index.
  index.ListRevision = list.Revision();
  return created;
}

// Also used by the world file reader.
template TBaseRace* TWorld::FindOrCreate<TBaseRace>(TPrimalDNDList&, TNameIndex&, const std::string&);
// The template's body is visible in this file only, so a type used with it elsewhere needs a line
// here.
template TBaseClass* TWorld::FindOrCreate<TBaseClass>(TPrimalDNDList&, TNameIndex&, const std::string&);
template TBaseSkill* TWorld::FindOrCreate<TBaseSkill>(TPrimalDNDList&, TNameIndex&, const std::string&);
template TBaseFeat* TWorld::FindOrCreate<TBaseFeat>(TPrimalDNDList&, TNameIndex&, const std::string&);
template TLanguage* TWorld::FindOrCreate<TLanguage>(TPrimalDNDList&, TNameIndex&, const std::string&);
template TBaseSpell* TWorld::FindOrCreate<TBaseSpell>(TPrimalDNDList&, TNameIndex&, const std::string&);
template TDomain* TWorld::FindOrCreate<TDomain>(TPrimalDNDList&, TNameIndex&, const std::string&);
template TWeapon* TWorld::FindOrCreate<TWeapon>(TPrimalDNDList&, TNameIndex&, const std::string&);

TBaseRace* TWorld::FindOrCreateRace(const std::string& n) { return FindOrCreate<TBaseRace>(Races, RaceIndex, n); }
TBaseClass* TWorld::FindOrCreateClass(const std::string& n) { return FindOrCreate<TBaseClass>(Classes, ClassIndex, n); }
TBaseSkill* TWorld::FindOrCreateSkill(const std::string& n) { return FindOrCreate<TBaseSkill>(Skills, SkillIndex, n); }
TBaseFeat* TWorld::FindOrCreateFeat(const std::string& n) { return FindOrCreate<TBaseFeat>(Feats, FeatIndex, n); }
TLanguage* TWorld::FindOrCreateLanguage(const std::string& n) { return FindOrCreate<TLanguage>(Languages, LanguageIndex, n); }
TBaseSpell* TWorld::FindOrCreateSpell(const std::string& n) { return FindOrCreate<TBaseSpell>(Spells, SpellIndex, n); }
TDomain* TWorld::FindOrCreateDomain(const std::string& n) { return FindOrCreate<TDomain>(Domains, DomainIndex, n); }
TWeapon* TWorld::FindOrCreateWeapon(const std::string& n) { return FindOrCreate<TWeapon>(Weapons, WeaponIndex, n); }
TDNDItem* TWorld::FindOrCreateItem(const std::string& n) { return FindOrCreate<TDNDItem>(Items, ItemIndex, n); }

TPrimalDNDObject* TWorld::FindOrCreate(TCatalogueKind kind, const std::string& name) {
  switch (kind) {
    case TCatalogueKind::Race: return FindOrCreateRace(name);
    case TCatalogueKind::Class: return FindOrCreateClass(name);
    case TCatalogueKind::Skill: return FindOrCreateSkill(name);
    case TCatalogueKind::Feat: return FindOrCreateFeat(name);
    case TCatalogueKind::Language: return FindOrCreateLanguage(name);
    case TCatalogueKind::Spell: return FindOrCreateSpell(name);
    case TCatalogueKind::Domain: return FindOrCreateDomain(name);
    case TCatalogueKind::Weapon: return FindOrCreateWeapon(name);
    case TCatalogueKind::Item: return FindOrCreateItem(name);
  }
  // Reached only by a value that is none of the kinds above.
  return nullptr;
}

bool TWorld::IsMasterList(const TPrimalDNDList& list) const {
  // Compares addresses, not contents: a copy of a master list is not one.
  for (const TPrimalDNDList* master : std::initializer_list<const TPrimalDNDList*>{
           &Races, &Classes, &Skills, &Feats, &Languages, &Spells, &Domains, &Weapons, &Items})
    if (&list == master) return true;
  return false;
}

TNameLookup& DefaultNameLookup() { return World(); }

TPrimalDNDObject* TWorld::FindNone(const std::string&) const { return nullptr; }

TBaseRace* TWorld::FindRace(const std::string& n) { return static_cast<TBaseRace*>(Find(Races, RaceIndex, n)); }
TBaseClass* TWorld::FindClass(const std::string& n) { return static_cast<TBaseClass*>(Find(Classes, ClassIndex, n)); }
TBaseSkill* TWorld::FindSkill(const std::string& n) { return static_cast<TBaseSkill*>(Find(Skills, SkillIndex, n)); }
TBaseFeat* TWorld::FindFeat(const std::string& n) { return static_cast<TBaseFeat*>(Find(Feats, FeatIndex, n)); }
TLanguage* TWorld::FindLanguage(const std::string& n) { return static_cast<TLanguage*>(Find(Languages, LanguageIndex, n)); }
TBaseSpell* TWorld::FindSpell(const std::string& n) { return static_cast<TBaseSpell*>(Find(Spells, SpellIndex, n)); }
TDomain* TWorld::FindDomain(const std::string& n) { return static_cast<TDomain*>(Find(Domains, DomainIndex, n)); }
TWeapon* TWorld::FindWeapon(const std::string& n) { return static_cast<TWeapon*>(Find(Weapons, WeaponIndex, n)); }
TDNDItem* TWorld::FindItem(const std::string& n) { return static_cast<TDNDItem*>(Find(Items, ItemIndex, n)); }

// The indexes are left as they are; the next lookup judges them by the list's revision.
void TWorld::Clear() {
  Races.Clear();
  Classes.Clear();
  Skills.Clear();
  Feats.Clear();
  Languages.Clear();
  Spells.Clear();
  Domains.Clear();
  Weapons.Clear();
  Items.Clear();
  Author.clear();
  Email.clear();
  Url.clear();
  CampaignName.clear();
  FileName.clear();
  ResourceGroups.clear();
}

void TWorld::SwapList(TPrimalDNDList& mine, TNameIndex& myIndex, TPrimalDNDList& theirs,
                      TNameIndex& theirIndex) {
  // Both are judged before the swap, while each index still stands beside the list it was built
  // for.
  const bool mineCurrent = IndexCurrent(mine, myIndex);
  const bool theirsCurrent = IndexCurrent(theirs, theirIndex);
  mine.SwapMembers(theirs);
  std::swap(myIndex, theirIndex);
  // Saves rebuilding the index of a freshly loaded world on its first lookup.
  myIndex.Built = theirsCurrent;
  // The members are the ones the index knows, so only the revision is brought up to date. An index
  // that was stale is marked as not built and is made again on its next lookup.
  myIndex.ListRevision = mine.Revision();
  theirIndex.Built = mineCurrent;
  theirIndex.ListRevision = theirs.Revision();
}

void TWorld::SwapContents(TWorld& other) {
  // With the same world on both sides, each list and index would be swapped with itself.
  if (&other == this) return;
  SwapList(Races, RaceIndex, other.Races, other.RaceIndex);
  SwapList(Classes, ClassIndex, other.Classes, other.ClassIndex);
  SwapList(Skills, SkillIndex, other.Skills, other.SkillIndex);
  SwapList(Feats, FeatIndex, other.Feats, other.FeatIndex);
  SwapList(Languages, LanguageIndex, other.Languages, other.LanguageIndex);
  SwapList(Spells, SpellIndex, other.Spells, other.SpellIndex);
  SwapList(Domains, DomainIndex, other.Domains, other.DomainIndex);
  SwapList(Weapons, WeaponIndex, other.Weapons, other.WeaponIndex);
  SwapList(Items, ItemIndex, other.Items, other.ItemIndex);
  Author.swap(other.Author);
  Email.swap(other.Email);
  Url.swap(other.Url);
  CampaignName.swap(other.CampaignName);
  FileName.swap(other.FileName);
  ResourceGroups.swap(other.ResourceGroups);
}
