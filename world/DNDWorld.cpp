#include "world/DNDWorld.h"

#include <utility>

TWorld::TWorld() = default;
TWorld::~TWorld() = default;

TWorld& World() {
  static TWorld world;
  return world;
}

TPrimalDNDObject* TWorld::Find(TPrimalDNDList& list, TNameIndex& index, const std::string& name) {
  if (!index.Built || index.ListRevision != list.Revision() ||
      index.NameRevision != NameRevision()) {
    // Rebuild: the first entry of each name wins, as in a linear scan.
    index.Map.clear();
    index.Map.reserve(static_cast<std::size_t>(list.Count()));
    for (TPrimalDNDObject* o : list.Raw()) {
      o->FInNameIndex = true;
      index.Map.emplace(o->GetName(), o);
    }
    index.ListRevision = list.Revision();
    index.NameRevision = NameRevision();
    index.Built = true;
  }
  auto it = index.Map.find(name);
  if (it == index.Map.end()) return nullptr;
  if (it->second->GetName() == name) return it->second;
  // A subclass answers a name other than the stored one: scan.
  for (TPrimalDNDObject* o : list.Raw())
    if (o->GetName() == name) return o;
  return nullptr;
}

template <class T>
T* TWorld::FindOrCreate(TPrimalDNDList& list, TNameIndex& index, const std::string& name) {
  if (TPrimalDNDObject* found = Find(list, index, name)) return static_cast<T*>(found);
  T* created = NewCatalogueObject<T>();
  // Named before it is in any list, so no index can be stale from it.
  static_cast<TPrimalDNDObject*>(created)->Name = name;
  static_cast<TPrimalDNDObject*>(created)->FInNameIndex = true;
  created->Group = CurrentGroup;
  list.Add(created);
  index.Map.emplace(name, created);
  index.ListRevision = list.Revision();
  return created;
}

TBaseRace* TWorld::FindOrCreateRace(const std::string& n) { return FindOrCreate<TBaseRace>(Races, RaceIndex, n); }
TBaseClass* TWorld::FindOrCreateClass(const std::string& n) { return FindOrCreate<TBaseClass>(Classes, ClassIndex, n); }
TBaseSkill* TWorld::FindOrCreateSkill(const std::string& n) { return FindOrCreate<TBaseSkill>(Skills, SkillIndex, n); }
TBaseFeat* TWorld::FindOrCreateFeat(const std::string& n) { return FindOrCreate<TBaseFeat>(Feats, FeatIndex, n); }
TLanguage* TWorld::FindOrCreateLanguage(const std::string& n) { return FindOrCreate<TLanguage>(Languages, LanguageIndex, n); }
TBaseSpell* TWorld::FindOrCreateSpell(const std::string& n) { return FindOrCreate<TBaseSpell>(Spells, SpellIndex, n); }
TDomain* TWorld::FindOrCreateDomain(const std::string& n) { return FindOrCreate<TDomain>(Domains, DomainIndex, n); }
TWeapon* TWorld::FindOrCreateWeapon(const std::string& n) { return FindOrCreate<TWeapon>(Weapons, WeaponIndex, n); }
TDNDItem* TWorld::FindOrCreateItem(const std::string& n) { return FindOrCreate<TDNDItem>(Items, ItemIndex, n); }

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

void TWorld::SwapContents(TWorld& other) {
  if (&other == this) return;
  Races.SwapMembers(other.Races);
  Classes.SwapMembers(other.Classes);
  Skills.SwapMembers(other.Skills);
  Feats.SwapMembers(other.Feats);
  Languages.SwapMembers(other.Languages);
  Spells.SwapMembers(other.Spells);
  Domains.SwapMembers(other.Domains);
  Weapons.SwapMembers(other.Weapons);
  Items.SwapMembers(other.Items);
  Author.swap(other.Author);
  Email.swap(other.Email);
  Url.swap(other.Url);
  CampaignName.swap(other.CampaignName);
  FileName.swap(other.FileName);
  ResourceGroups.swap(other.ResourceGroups);
}
