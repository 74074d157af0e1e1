#include "world/DNDEditing.h"

#include <cctype>
#include <limits>

#include "model/DNDClasses.h"
#include "model/DNDStream.h"
#include "world/DNDWorld.h"

bool AppendUnlessListed(TPrimalDNDList& list, TPrimalDNDObject* object) {
  if (!object || list.Contains(object)) return false;
  const std::string name = object->GetName();
  for (const TPrimalDNDObject* member : list.Raw())
    if (member && member->GetName() == name) return false;
  list.Add(object);
  return true;
}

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

TTrainedSkill* AddEffectSkill(TAffected& target, TBaseSkill* skill, const std::string& parameter) {
  if (!skill) return nullptr;
  for (TTrainedSkill* entry : target.Skills)
    if (entry->Skill == skill && entry->Parameter == parameter) return nullptr;
  auto* entry = new TTrainedSkill(skill, &target.Skills);
  entry->Ranks = 1;
  entry->Parameter = parameter;
  if (target.Skills.OnChange) target.Skills.OnChange();
  return entry;
}

bool DropSpentEffectSkill(TTrainedSkill* entry) {
  if (!entry || entry->GetValue() > 0) return false;
  TSkillList* owner = entry->Owner;
  delete entry;  // leaves its list
  if (owner && owner->OnChange) owner->OnChange();
  return true;
}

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
    if (value < std::numeric_limits<std::int32_t>::min()) return std::nullopt;
  }
  if (!negative) {
    if (-value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    value = -value;
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t WholeNumberOrZero(const std::string& text) { return ParseWholeNumber(text).value_or(0); }

std::string InvalidNumberMessage(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}

bool DeleteResourceGroup(TWorld& world, int index) {
  if (index < 0 || index >= static_cast<int>(world.ResourceGroups.size())) return false;
  world.ResourceGroups.erase(world.ResourceGroups.begin() + index);
  return true;
}

std::string EntrySnapshot(const TAffected& entry) {
  TDNDStream s;
  entry.TAffected::SaveToStream(s);
  entry.SaveToStream(s);
  return s.Data();
}

bool RestoreEntry(TWorld& world, TAffected& entry, const std::string& snapshot) {
  if (EntrySnapshot(entry) == snapshot) return false;
  // Lists a record appends to rather than refills.
  if (auto* race = dynamic_cast<TBaseRace*>(&entry)) race->RaceAbilities.FreeAll();
  TDNDStream s(snapshot);
  s.SetLookup(world);
  entry.TAffected::LoadFromStream(s);
  entry.LoadFromStream(s);
  return true;
}
