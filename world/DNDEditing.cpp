/*
 * Provides the changes an editor makes to a world: filling lists without doubles, adding and
 * dropping effect skills, reading numbers, presetting new entries, offering feats, and undoing or
 * copying an entry. Undo and copy both rest on EntrySnapshot, which writes an entry as a stream
 * record; RestoreEntry and DuplicateEntry read that record back in the same order. OfferFeatToAll
 * notes which lists it changed, and WithdrawFeatOffer takes that note to reverse it.
 */
#include "world/DNDEditing.h"

#include <cctype>
#include <limits>
#include <unordered_set>

#include "model/DNDClasses.h"
#include "model/DNDItems.h"
#include "model/DNDWeapons.h"
#include "model/DNDStream.h"
#include "world/DNDWorld.h"

// Refuses null, an object already listed, and a different object of the same name. The result
// tells whether the list grew, which the counting functions here add up.
bool AppendUnlessListed(TPrimalDNDList& list, TPrimalDNDObject* object) {
  if (!object || list.Contains(object)) return false;
  const std::string name = object->GetName();
  for (const TPrimalDNDObject* member : list.Raw())
    if (member && member->GetName() == name) return false;
  list.Add(object);
  return true;
}

// A negative category takes the weapons of every category. The result counts only those actually
// added.
int AppendWorldWeapons(const TWorld& world, TWeaponList& target, std::int32_t category) {
  int added = 0;
  for (TWeapon* weapon : world.Weapons)
    if ((category < 0 || weapon->Category == category) && AppendUnlessListed(target, weapon))
      ++added;
  return added;
}

int AppendWorldFeats(const TWorld& world, TBaseFeatList& target) {
  int added = 0;
  for (TBaseFeat* feat : world.Feats)
    if (AppendUnlessListed(target, feat)) ++added;
  return added;
}

// Returns null when there is no skill or the list already has it with the same parameter; the same
// skill with another parameter is a separate entry.
TTrainedSkill* AddEffectSkill(TAffected& target, TBaseSkill* skill, const std::string& parameter) {
  if (!skill) return nullptr;
  for (TTrainedSkill* entry : target.Skills)
    if (entry->Skill == skill && entry->Parameter == parameter) return nullptr;
  // The constructor is given the list, so no Add follows.
  auto* entry = new TTrainedSkill(skill, &target.Skills);
  entry->Ranks = 1;
  entry->Parameter = parameter;
  // Called last, so that listeners find the entry with its rank and parameter in place.
  if (target.Skills.OnChange) target.Skills.OnChange();
  return entry;
}

// Keeps an entry whose value is above zero. After true the entry is deleted and the caller's
// pointer must not be used again.
bool DropSpentEffectSkill(TTrainedSkill* entry) {
  if (!entry || entry->GetValue() > 0) return false;
  // Read before the delete, since the entry cannot be asked for its list afterwards.
  TSkillList* owner = entry->Owner;
  delete entry;  // leaves its list
  if (owner && owner->OnChange) owner->OnChange();
  return true;
}

// Accepts spaces around the number and one sign, nothing else: " +12 " runs through -1 and -12 to
// 12, while "1 2", "1.5" and a lone "-" give no value.
std::optional<std::int32_t> ParseWholeNumber(const std::string& text) {
  std::size_t i = 0, end = text.size();
  while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (i == end) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == end) return std::nullopt;
  // Accumulated as a negative number so that the lowest value fits.
  std::int64_t value = 0;
  for (; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isdigit(c)) return std::nullopt;
    value = value * 10 - (c - '0');
    // Tested at each digit, so a long row of digits stops here well before the 64-bit value could
    // overflow.
    if (value < std::numeric_limits<std::int32_t>::min()) return std::nullopt;
  }
  if (!negative) {
    // "2147483648" passes the loop, because its negative fits, and is refused here.
    if (-value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    value = -value;
  }
  return static_cast<std::int32_t>(value);
}

// Gives 0 for unreadable text as well; a caller that must tell the two apart needs
// ParseWholeNumber.
std::int32_t WholeNumberOrZero(const std::string& text) { return ParseWholeNumber(text).value_or(0); }

std::string InvalidNumberMessage(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}

bool DeleteResourceGroup(TWorld& world, int index) {
  if (index < 0 || index >= static_cast<int>(world.ResourceGroups.size())) return false;
  // Later groups move down by one, so indexes held for them no longer fit.
  world.ResourceGroups.erase(world.ResourceGroups.begin() + index);
  return true;
}

std::string EntrySnapshot(const TDNDObject& entry) {
  TDNDStream s;
  // The TAffected part is written first, by a qualified call to that class's own version, then the
  // entry's record. Both readers below depend on this order.
  if (const auto* affected = dynamic_cast<const TAffected*>(&entry)) affected->TAffected::SaveToStream(s);
  entry.SaveToStream(s);
  return s.Data();
}

// Returns false and leaves the entry untouched when it already matches the snapshot.
bool RestoreEntry(TWorld& world, TDNDObject& entry, const std::string& snapshot) {
  if (EntrySnapshot(entry) == snapshot) return false;
  // Lists a record appends to rather than refills.
  if (auto* race = dynamic_cast<TBaseRace*>(&entry)) race->RaceAbilities.FreeAll();
  if (auto* cls = dynamic_cast<TBaseClass*>(&entry))
    for (std::size_t i = 0; i < TClassLevels::Count; ++i)
      if (cls->Levels.Made(i)) cls->Levels[i].ClassAbilities.FreeAll();
  TDNDStream s(snapshot);
  s.SetLookup(world);
  if (auto* affected = dynamic_cast<TAffected*>(&entry)) affected->TAffected::LoadFromStream(s);
  entry.LoadFromStream(s);
  return true;
}

// ---- new entries ----------------------------------------------------------------------

namespace {
constexpr std::int32_t MediumSize = 4;        // in SizeNames
constexpr std::int32_t MediumWeaponSize = 3;  // "Unarmed Attacks", "Tiny", "Small", "Medium-size"

void AddGeneralFeats(const TWorld& world, TBaseFeatList& target) {
  for (TBaseFeat* feat : GeneralFeats(world)) AppendUnlessListed(target, feat);
}

TPrimalDNDObject* FindEntry(TWorld& world, TCatalogueKind kind, const std::string& name) {
  switch (kind) {
    case TCatalogueKind::Race: return world.FindRace(name);
    case TCatalogueKind::Class: return world.FindClass(name);
    case TCatalogueKind::Skill: return world.FindSkill(name);
    case TCatalogueKind::Feat: return world.FindFeat(name);
    case TCatalogueKind::Language: return world.FindLanguage(name);
    case TCatalogueKind::Spell: return world.FindSpell(name);
    case TCatalogueKind::Domain: return world.FindDomain(name);
    case TCatalogueKind::Weapon: return world.FindWeapon(name);
    // Items leave the switch for the final return, which also covers a value outside the cases.
    case TCatalogueKind::Item: break;
  }
  return world.FindItem(name);
}

}  // namespace

// Collects the feats that at least one race offers, or all feats while no race offers any. If the
// world has A, B and C and the races offer C and A, the result is A, C: the second loop keeps the
// world's order, which the set does not.
std::vector<TBaseFeat*> GeneralFeats(const TWorld& world) {
  std::unordered_set<const TBaseFeat*> offered;
  for (const TBaseRace* race : world.Races)
    for (const TBaseFeat* feat : race->SelectableFeats) offered.insert(feat);
  std::vector<TBaseFeat*> feats;
  for (TBaseFeat* feat : world.Feats)
    if (offered.empty() || offered.count(feat)) feats.push_back(feat);
  return feats;
}

void SetNewRaceDefaults(const TWorld& world, TBaseRace& race) {
  race.Size = MediumSize;
  race.Points.SetArmorClass(10);
  race.Points.SetSpeed(30);
  // Used for the two lookups below only; a weapon or language the world lacks is simply left out.
  TWorld& w = const_cast<TWorld&>(world);
  if (TWeapon* unarmed = w.FindWeapon("Strike, unarmed")) AppendUnlessListed(race.FreeWeapons, unarmed);
  if (TLanguage* common = w.FindLanguage("Common")) AppendUnlessListed(race.FreeLanguages, common);
  AddGeneralFeats(world, race.SelectableFeats);
}

void SetNewClassDefaults(const TWorld& world, TBaseClass& cls) {
  cls.CastingAbility = -1;
  AddGeneralFeats(world, cls.SelectableFeats);
}

void SetNewItemDefaults(TDNDItem& item) { item.Size = MediumSize; }

void SetNewWeaponDefaults(TWeapon& weapon) { weapon.SizeClass = MediumWeaponSize; }

// Counts the races and classes that gained the feat. Only these are noted, so a list that had it
// before keeps it when the offer is withdrawn. The names are appended to what reached already
// holds.
int OfferFeatToAll(TWorld& world, TBaseFeat* feat, TFeatOffer* reached) {
  int offered = 0;
  for (TBaseRace* race : world.Races)
    if (AppendUnlessListed(race->SelectableFeats, feat)) {
      ++offered;
      if (reached) reached->Races.push_back(race->GetName());
    }
  for (TBaseClass* cls : world.Classes)
    if (AppendUnlessListed(cls->SelectableFeats, feat)) {
      ++offered;
      if (reached) reached->Classes.push_back(cls->GetName());
    }
  return offered;
}

void WithdrawFeatOffer(TWorld& world, TBaseFeat* feat, const TFeatOffer& reached) {
  // The offer appended the feat, so the last entry is the one it added.
  auto withdraw = [feat](TPrimalDNDList& list) {
    // Searches back from the end, past entries added since the offer, and removes one entry at
    // most.
    for (int i = list.Count() - 1; i >= 0; --i)
      if (list.Items(i) == feat) {
        list.Delete(i);
        return;
      }
  };
  // Races and classes are looked up again by name, so one that is gone by now is skipped.
  for (const std::string& name : reached.Races)
    if (TBaseRace* race = world.FindRace(name)) withdraw(race->SelectableFeats);
  for (const std::string& name : reached.Classes)
    if (TBaseClass* cls = world.FindClass(name)) withdraw(cls->SelectableFeats);
}

TPrimalDNDObject* DuplicateEntry(TWorld& world, TCatalogueKind kind, const TDNDObject& entry) {
  const std::string base = entry.GetName() + " (copy";
  std::string name = base + ")";
  // Counts up until the name is free within its kind: "Elf" gives "Elf (copy)", then "Elf (copy
  // 2)".
  for (int n = 2; FindEntry(world, kind, name); ++n) name = base + " " + std::to_string(n) + ")";
  const std::string record = EntrySnapshot(entry);
  // The name is known to be free, so this makes a new entry and does not return an existing one.
  auto* copy = static_cast<TDNDObject*>(world.FindOrCreate(kind, name));
  TDNDStream s(record);
  s.SetLookup(world);
  if (auto* affected = dynamic_cast<TAffected*>(copy)) affected->TAffected::LoadFromStream(s);
  copy->LoadFromStream(s);
  // Set after loading, so that a name read from the original's record does not stay on the copy.
  copy->SetName(name);
  return copy;
}
