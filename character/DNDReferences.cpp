#include "character/DNDReferences.h"

#include "character/DNDCharacter.h"
#include "world/DNDWorld.h"

namespace {
bool ListHolds(const TPrimalDNDList& list, const TPrimalDNDObject* target) {
  return list.Contains(target);
}

bool SetRefersTo(const TAffected& set, const TPrimalDNDObject* target) {
  if (ListHolds(set.FreeFeats, target) || ListHolds(set.SelectableFeats, target) ||
      ListHolds(set.BonusFeats, target) || ListHolds(set.FreeLanguages, target) ||
      ListHolds(set.BonusLanguages, target) || ListHolds(set.SelectableWeapons, target) ||
      ListHolds(set.FreeWeapons, target))
    return true;
  for (const TTrainedSkill* skill : set.Skills)
    if (skill->Skill == target) return true;
  return false;
}

class TCollector {
public:
  TCollector(const TPrimalDNDObject* target, int maxNames, TReferenceReport& report)
      : Target(target), MaxNames(maxNames), Report(report) {}

  void Note(const TPrimalDNDObject* holder, bool refers) {
    if (!refers || holder == Target) return;
    NoteName(holder->GetName());
  }
  void NoteName(const std::string& name) {
    ++Report.Count;
    if (static_cast<int>(Report.Names.size()) < MaxNames) Report.Names.push_back(name);
  }

  const TPrimalDNDObject* Target;

private:
  int MaxNames;
  TReferenceReport& Report;
};
}  // namespace

bool EffectsReferTo(const TAffected& set, const TPrimalDNDObject* target) {
  if (SetRefersTo(set, target)) return true;
  // A set not made yet is empty and names nothing.
  return set.Prerequisites && set.Prerequisites.Made() && SetRefersTo(*set.Prerequisites, target);
}

TReferenceReport FindReferences(const TWorld& world, const TCharacter* character,
                                const TPrimalDNDObject* target, int maxNames) {
  TReferenceReport report;
  if (!target) return report;
  TCollector c(target, maxNames, report);

  // Sections in the world file's order, so that names read as the file does.
  for (const TBaseSkill* skill : world.Skills)
    c.Note(skill, EffectsReferTo(*skill, target) || skill->Synergies.Contains(target));
  for (const TBaseFeat* feat : world.Feats) c.Note(feat, EffectsReferTo(*feat, target));
  for (const TBaseRace* race : world.Races) c.Note(race, EffectsReferTo(*race, target));
  for (const TBaseClass* cls : world.Classes) {
    bool refers = EffectsReferTo(*cls, target) || cls->CrossClassSkills.Contains(target) ||
                  cls->MainSkills.Contains(target);
    for (const TLevel& level : cls->Levels) refers = refers || EffectsReferTo(level, target);
    c.Note(cls, refers);
  }
  for (const TBaseSpell* spell : world.Spells) {
    bool refers = EffectsReferTo(*spell, target);
    for (const auto& level : spell->Levels) refers = refers || level->Class == target;
    c.Note(spell, refers);
  }
  for (const TDNDItem* item : world.Items) c.Note(item, EffectsReferTo(*item, target));

  if (character) {
    bool refers = character->Race == target || EffectsReferTo(character->BaseEffects, target) ||
                  EffectsReferTo(*character, target);
    for (const TTrainedFeat* feat : character->LearnedFeats) refers = refers || feat->Feat == target;
    for (const TTrainedClass* cls : character->Classes) {
      refers = refers || cls->BaseClass == target;
      for (const TTrainedSkill* skill : cls->BoughtSkills) refers = refers || skill->Skill == target;
      for (const TTrainedSpell* spell : cls->KnownSpells) refers = refers || spell->Spell == target;
      for (const TTrainedFeat* feat : cls->LearnedBonusFeats) refers = refers || feat->Feat == target;
    }
    for (const TDNDItem* item : character->Inventory) refers = refers || EffectsReferTo(*item, target);
    for (const TItemList& kit : character->CombatKits)
      for (const TDNDItem* item : kit) refers = refers || EffectsReferTo(*item, target);
    if (refers) c.NoteName("the current character");
  }
  return report;
}

std::string ReferenceQuestion(const std::string& entryName, const TReferenceReport& report) {
  std::string text = "\"" + entryName + "\" is still used by " + std::to_string(report.Count) +
                     (report.Count == 1 ? " entry" : " entries");
  if (!report.Names.empty()) {
    text += " (";
    for (std::size_t i = 0; i < report.Names.size(); ++i) {
      if (i > 0) text += ", ";
      text += report.Names[i].empty() ? std::string("(no name)") : report.Names[i];
    }
    if (static_cast<int>(report.Names.size()) < report.Count) text += ", ...";
    text += ")";
  }
  text += ". They keep it after it leaves the list. Delete it anyway?";
  return text;
}

bool DeleteClassAbility(TLevel& level, TClassAbility* ability, TCharacter* character) {
  if (!ability || !level.ClassAbilities.Contains(ability)) return false;
  if (character)
    for (TTrainedClass* cls : character->Classes)
      for (TClassAbilityList* list : {&cls->FreeAbilities, &cls->SelectableAbilities})
        while (list->Extract(ability)) {
        }
  level.ClassAbilities.Extract(ability);
  delete ability;
  return true;
}
