/*
 * Searches the world's skills, feats, races, classes, spells and items, plus one character, for
 * entries that point to a given target, and takes such references out again. The search and the
 * removal share one shape: a helper handles a single set of effects, a second adds the set's
 * requirements, and a walk over the world's sections applies them. FindReferences fills a report
 * through TCollector, which ReferenceQuestion turns into the text to show. Matching goes by
 * address; the removal also compares names, because some fields store an entry's name instead of a
 * pointer. The last two functions drop class abilities from a character's lists.
 */
#include "character/DNDReferences.h"

#include <initializer_list>

#include "character/DNDCharacter.h"
#include "world/DNDWorld.h"

namespace {
bool ListHolds(const TPrimalDNDList& list, const TPrimalDNDObject* target) {
  return list.Contains(target);
}

// Reads the same seven lists and the effect skills that RemoveFromSet empties. A list added to one
// function must be added to the other, or the search would report references that the removal
// leaves behind.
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

// Extract is repeated until it finds nothing, so a target listed twice goes completely and counts
// as 2.
int RemoveFromList(TPrimalDNDList& list, const TPrimalDNDObject* target) {
  int removed = 0;
  while (list.Extract(target)) ++removed;
  return removed;
}

int RemoveFromSet(TAffected& set, const TPrimalDNDObject* target) {
  int removed = 0;
  // The lists are gone through by pointer to their common base type, so that one loop serves
  // feats, languages and weapons.
  for (TPrimalDNDList* list :
       std::initializer_list<TPrimalDNDList*>{&set.FreeFeats, &set.SelectableFeats, &set.BonusFeats,
                                              &set.FreeLanguages, &set.BonusLanguages,
                                              &set.SelectableWeapons, &set.FreeWeapons})
    removed += RemoveFromList(*list, target);
  // An effect skill is owned by its list: destroying it takes it out.
  std::vector<TTrainedSkill*> spent;
  // The doomed skills are gathered first and destroyed afterwards: each delete changes set.Skills,
  // which must not happen while this loop is walking it.
  for (TTrainedSkill* skill : set.Skills)
    if (skill->Skill == target) spent.push_back(skill);
  for (TTrainedSkill* skill : spent) delete skill;
  // The handler may be unset, hence the test. It is called here once, after the last delete and
  // only if a skill went.
  if (!spent.empty() && set.Skills.OnChange) set.Skills.OnChange();
  return removed + static_cast<int>(spent.size());
}

// Covers the effects and their requirements, one step deep like EffectsReferTo: requirements of
// the requirements are not followed. The two counts are added up.
int RemoveFromEffects(TAffected& set, const TPrimalDNDObject* target) {
  int removed = RemoveFromSet(set, target);
  if (set.Prerequisites && set.Prerequisites.Made()) removed += RemoveFromSet(*set.Prerequisites, target);
  return removed;
}

// A RaceLimit without `race`; each name in it is followed by ",".
int RemoveFromNameList(TText& names, const std::string& name) {
  // With names "elf,dwarf,elf," and name "elf", the pieces read are "elf", "dwarf" and "elf"; kept
  // becomes "dwarf," and the answer is 2. The comparison respects upper and lower case.
  std::string kept;
  int removed = 0;
  std::size_t start = 0;
  while (start < names.size()) {
    std::size_t comma = names.find(',', start);
    // A last name without a closing comma is still read, as the end of the text stands in for the
    // comma.
    if (comma == std::string::npos) comma = names.size();
    const std::string one = names.substr(start, comma - start);
    if (one == name)
      ++removed;
    else if (!one.empty())
      kept += one + ",";
    start = comma + 1;
  }
  // The text is replaced only when a name went, so a list that never held the name keeps its exact
  // spelling, empty pieces included.
  if (removed) names = kept;
  return removed;
}

int ClearName(TText& field, const std::string& name) {
  // An empty field means that nothing is named. Without this test a target with an empty name
  // would match each unset field and inflate the count.
  if (field.empty() || field != name) return 0;
  field.clear();
  return 1;
}

// Gathers the holders for FindReferences. It keeps a reference to the caller's report, so the
// report has to outlive it.
class TCollector {
public:
  TCollector(const TPrimalDNDObject* target, int maxNames, TReferenceReport& report)
      : Target(target), MaxNames(maxNames), Report(report) {}

  void Note(const TPrimalDNDObject* holder, bool refers) {
    if (!refers || holder == Target) return;
    NoteName(holder->GetName());
  }
  // Count goes up even when the name no longer fits: five holders with room for three names give
  // Count 5 and three names, and that difference tells ReferenceQuestion to add the dots.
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

int RemoveReferences(TWorld& world, TCatalogueKind kind, const TPrimalDNDObject* target) {
  if (!target) return 0;
  // The entry has usually left its list already: its kind says which names stand for it.
  const std::string& name = target->GetName();
  // Fields that hold plain names are cleared only for the matching kind. A race and a class may
  // share a name, and deleting the race must not empty a FavoredClass that means the class.
  const bool isFeat = kind == TCatalogueKind::Feat;
  const bool isClass = kind == TCatalogueKind::Class;
  const bool isRace = kind == TCatalogueKind::Race;
  const bool isWeapon = kind == TCatalogueKind::Weapon;
  const bool isDomain = kind == TCatalogueKind::Domain;
  // Counts places, not entries: a feat taken from a class's own effects and from two of its levels
  // adds 3 here, where FindReferences counts that class once.
  int removed = 0;
  for (TBaseSkill* skill : world.Skills) {
    if (skill == target) continue;
    removed += RemoveFromEffects(*skill, target);
    // One at a time, so that each entry's field leaves with it.
    for (int i = skill->Synergies.Count() - 1; i >= 0; --i)
      if (skill->Synergies.Items(i) == target) {
        // Running from the last index down, a removal shifts only positions already tested, so two
        // neighbouring matches both go.
        skill->RemoveSynergy(i);
        ++removed;
      }
  }
  for (TBaseFeat* feat : world.Feats) {
    if (feat == target) continue;
    removed += RemoveFromEffects(*feat, target);
    if (isFeat) removed += ClearName(feat->DrawFromFeat, name);
  }
  for (TBaseRace* race : world.Races) {
    if (race == target) continue;
    removed += RemoveFromEffects(*race, target);
    if (isClass) removed += ClearName(race->FavoredClass, name);
  }
  for (TBaseClass* cls : world.Classes) {
    if (cls == target) continue;
    removed += RemoveFromEffects(*cls, target) + RemoveFromList(cls->CrossClassSkills, target) +
               RemoveFromList(cls->MainSkills, target);
    for (std::size_t i = 0; i < TClassLevels::Count; ++i)
      if (cls->Levels.Made(i)) removed += RemoveFromEffects(cls->Levels[i], target);
    if (isRace) removed += RemoveFromNameList(cls->RaceLimit, name);
  }
  for (TBaseSpell* spell : world.Spells) {
    if (spell == target) continue;
    removed += RemoveFromEffects(*spell, target);
    for (int i = spell->Levels.Count() - 1; i >= 0; --i) {
      const TSpellLevel* level = spell->Levels.Items(i);
      // A spell level belongs to a class by pointer or, when that pointer is null, to a domain by
      // name. The whole level entry is deleted, since it says nothing without its owner.
      if ((isClass && level->Class == target) || (isDomain && !level->Class && level->Domain == name)) {
        spell->Levels.Delete(i);
        ++removed;
      }
    }
  }
  for (TDNDItem* item : world.Items) {
    if (item == target) continue;
    removed += RemoveFromEffects(*item, target);
    if (isWeapon) removed += ClearName(item->Proficiency, name);
    if (isFeat) removed += ClearName(item->ArmorFeat, name);
  }
  return removed;
}

TReferenceReport FindReferences(const TWorld& world, const TCharacter* character,
                                const TPrimalDNDObject* target, int maxNames) {
  TReferenceReport report;
  // A null target has to stop here: a spell level of a domain has a null Class, and the pointer
  // comparison below would take it for a match.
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
    // The flag is gathered over all levels before the one call of Note, which is what keeps a
    // class from being counted per level.
    for (const TLevel& level : cls->Levels) refers = refers || EffectsReferTo(level, target);
    c.Note(cls, refers);
  }
  for (const TBaseSpell* spell : world.Spells) {
    bool refers = EffectsReferTo(*spell, target);
    for (const auto& level : spell->Levels) refers = refers || level->Class == target;
    c.Note(spell, refers);
  }
  for (const TDNDItem* item : world.Items) c.Note(item, EffectsReferTo(*item, target));

  // All the character's holdings feed one flag: race, effects, feats, trained classes with their
  // skills and spells, inventory and combat kits. However many of them match, the character adds 1
  // to Count.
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

// For "Dodge" with Count 5 and the names A, B and C the text starts: "Dodge" is still used by 5
// entries (A, B, C, ...). With no names gathered the brackets are left out.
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

void ForgetClassAbilities(TCharacter* character, const TBaseClass& cls) {
  if (!character) return;
  // The loop does not stop at the first match, so each trained class built on cls, compared by
  // address, loses both lists.
  for (TTrainedClass* trained : character->Classes)
    if (trained->BaseClass == &cls) {
      trained->FreeAbilities.Clear();
      trained->SelectableAbilities.Clear();
    }
}

bool DeleteClassAbility(TLevel& level, TClassAbility* ability, TCharacter* character) {
  // Tested before anything is touched, so a false answer leaves the character's lists as they
  // were.
  if (!ability || !level.ClassAbilities.Contains(ability)) return false;
  // The ability may stand in both lists, and more than once in either; Extract is repeated until
  // each list is rid of it.
  if (character)
    for (TTrainedClass* cls : character->Classes)
      for (TClassAbilityList* list : {&cls->FreeAbilities, &cls->SelectableAbilities})
        while (list->Extract(ability)) {
        }
  // Taken out of the level before the delete, so that the level's list never holds a pointer to a
  // destroyed ability.
  level.ClassAbilities.Extract(ability);
  delete ability;
  return true;
}
