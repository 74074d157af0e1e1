/*
 * Decides whether a race change, a class level or a class ability choice is allowed, and carries
 * out the level and ability changes. AddClassLevel and ClassUnavailable run the same checks in
 * ClassLevelRefused, one to act and one only to collect the reason. Choices among named options
 * have no structure of their own: they are entries of ChosenAbilities recognised by group and name
 * prefix, so the allowed, made and open ones are worked out afresh from the class on each call.
 */
#include "character/DNDClassRules.h"

#include <algorithm>

#include "character/DNDCharacter.h"
#include "character/UniPrestigeScript.h"
#include "model/DNDClasses.h"
#include "model/DNDUserInterface.h"

const char* const LevelLimitNotice = "Your total levels cannot exceed 20.";

std::string MaxLevelNotice(const TBaseClass& cls) {
  return "This class cannot raise above level " + std::to_string(cls.MaxLevels);
}

std::string RaceChangeRefusal(const TCharacter& character, const TBaseRace* race) {
  if (!race || !character.Race || race == character.Race) return std::string();
  // 64 bits: level costs come from world files and may be anything.
  const long long d = static_cast<long long>(race->LevelCost) + character.CharacterLevel() -
                      character.Race->LevelCost;
  // The old race's cost is swapped for the new one: at level 19 with costs 0 and 3, d is 22 and
  // the message asks for 2 levels to go.
  if (d <= MaxCharacterLevel) return std::string();
  return "This race costs several levels to have, which would take you over the 20 maximum. "
         "Please remove " +
         std::to_string(d - MaxCharacterLevel) + " character level(s) before selecting this race.";
}

std::string LevelIncreaseRefusal(const TCharacter& character, const TTrainedClass& cls) {
  if (cls.BaseClass && cls.Level == cls.BaseClass->MaxLevels) return MaxLevelNotice(*cls.BaseClass);
  if (character.CharacterLevel() >= MaxCharacterLevel) return LevelLimitNotice;
  return std::string();
}

namespace {
void Refuse(const std::string& notice) {
  PostNotice();
  PostNotice(notice);
}
}  // namespace

namespace {
// The checks of a click on a catalogue class before anything changes: true
// when refused, a notice or message saying why. A "special" question the
// player cancels refuses silently.
bool ClassLevelRefused(TCharacter& character, const TBaseClass* cls) {
  if (character.CharacterLevel() >= MaxCharacterLevel) {
    Refuse(LevelLimitNotice);
    return true;
  }
  if (!cls->CheckRequirements(character)) return true;
  // A held class needs only to be below its maximum; the script and the caster class check further
  // down are for a class being added.
  if (const TTrainedClass* held = character.FindClass(cls)) {
    if (held->Level != cls->MaxLevels) return false;
    Refuse(MaxLevelNotice(*cls));
    return true;
  }
  if (TPrestigeScript(character).CheckClass(cls)) return true;
  // Refusing here is what keeps the choice list given to `choose` from being empty.
  if (NeedsBaseCasterClass(cls) && FillCasterClasses(character).empty()) {
    UserInterface().ShowMessage(NoCasterClassMessage);
    return true;
  }
  return false;
}
}  // namespace

const char* const NoCasterClassMessage =
    "There are no spellcasting classes available. You need at least one spellcasting class "
    "to select this class.";

TAddClassResult AddClassLevel(TCharacter& character, TBaseClass* cls, const TChooseBaseClass& choose) {
  if (!cls || ClassLevelRefused(character, cls)) return TAddClassResult::Refused;

  // Read before the level is raised or the class added; afterwards the earlier total could not be
  // passed to MarkNewLevelUpPoints.
  const std::int32_t points = character.AbilityBonusPoints();
  if (TTrainedClass* held = character.FindClass(cls)) {
    held->SetLevel(held->Level + 1);
    character.MarkNewLevelUpPoints(points);
    character.NotifyChanged();
    return TAddClassResult::Raised;
  }

  std::string casterClass;
  // The question comes before AddClass, so cancelling it leaves no half-added class.
  if (NeedsBaseCasterClass(cls)) {
    if (!choose || !choose(FillCasterClasses(character), casterClass)) return TAddClassResult::Cancelled;
  }
  TTrainedClass* added = character.AddClass(cls);
  added->CasterClassName = casterClass;
  character.MarkNewLevelUpPoints(points);
  // The caster link changes the other class's spells per day.
  if (!casterClass.empty()) character.NotifyChanged();
  return TAddClassResult::Added;
}

std::string ClassUnavailable(TCharacter& character, const TBaseClass& cls) {
  // Must exist before the checks run, since its message and notice are read once they have
  // refused.
  TCollectingInterface collect;
  if (!ClassLevelRefused(character, &cls)) return std::string();
  if (!collect.Message.empty()) return collect.Message;
  return NoticeLine(collect.Notice);
}

int ClassAbilityPointsLeft(const TTrainedClass* cls) {
  if (!cls) return 0;
  return cls->Points.ClassAbilities - cls->OptionalAbilitiesChosen();
}

bool ChooseClassAbility(TTrainedClass* cls, const TClassAbility* offered) {
  if (!cls || !offered || ClassAbilityPointsLeft(cls) < 1) return false;
  return cls->ChooseAbility(offered) != nullptr;
}

bool IsChoiceFor(const TClassAbility& chosen, const TClassAbility& feature) {
  if (chosen.Optional || chosen.AbilityGroup != feature.AbilityGroup) return false;
  const std::string prefix = feature.ChoiceTitle() + ": ";
  // The name must be longer than the prefix, so "Favored enemy: " with no option after it is no
  // choice.
  return chosen.GetName().size() > prefix.size() && chosen.GetName().compare(0, prefix.size(), prefix) == 0;
}

int ChoicesAllowed(const TTrainedClass& cls, const TClassAbility& feature) {
  if (!feature.IsChoice()) return 0;
  int n = 0;
  // In a group, entries are counted over the levels reached, whatever their titles: with choices
  // at levels 1, 5 and 10, a level 7 class gets 2. Without a group, the title tells the choices
  // apart.
  if (feature.AbilityGroup > 0 && cls.BaseClass) {
    const TBaseClass& base = *cls.BaseClass;  // const: reading makes no level
    const int top = std::min<int>(cls.Level, TBaseClass::LevelCount);
    for (int level = 1; level <= top; ++level)
      for (const TClassAbility* a : base.LevelAt(level).ClassAbilities)
        if (!a->Optional && a->AbilityGroup == feature.AbilityGroup && a->IsChoice()) ++n;
    return n;
  }
  for (const TClassAbility* a : cls.FreeAbilities)
    if (a->AbilityGroup == feature.AbilityGroup && a->ChoiceTitle() == feature.ChoiceTitle() && a->IsChoice()) ++n;
  return n;
}

std::vector<TClassAbility*> ChoicesMade(const TTrainedClass& cls, const TClassAbility& feature) {
  std::vector<TClassAbility*> made;
  for (TClassAbility* chosen : cls.ChosenAbilities)
    if (IsChoiceFor(*chosen, feature)) made.push_back(chosen);
  return made;
}

int ChoicesLeft(const TTrainedClass& cls, const TClassAbility& feature) {
  // The cast keeps the subtraction signed, so 1 allowed with 2 made gives -1 rather than a huge
  // number.
  return ChoicesAllowed(cls, feature) - static_cast<int>(ChoicesMade(cls, feature).size());
}

std::vector<std::string> OpenOptions(const TTrainedClass& cls, const TClassAbility& feature) {
  const std::string prefix = feature.ChoiceTitle() + ": ";
  std::vector<std::string> open;
  for (const std::string& option : feature.Options()) {
    bool taken = false;
    for (const TClassAbility* chosen : ChoicesMade(cls, feature))
      if (chosen->GetName() == prefix + option) taken = true;
    if (!taken) open.push_back(option);
  }
  return open;
}

bool ChooseOption(TTrainedClass* cls, const TClassAbility* feature, const std::string& option) {
  if (!cls || !feature || ChoicesLeft(*cls, *feature) < 1) return false;
  const std::vector<std::string> open = OpenOptions(*cls, *feature);
  if (std::find(open.begin(), open.end(), option) == open.end()) return false;
  auto* choice = new TClassAbility;
  // Title, separator, group and the Optional flag must stay as IsChoiceFor tests them, or the
  // choice would not be counted and its option would stay open.
  choice->SetName(feature->ChoiceTitle() + ": " + option);
  choice->SetDescription(feature->Hint());
  choice->Group = feature->Group;
  choice->AbilityGroup = feature->AbilityGroup;
  choice->Optional = false;
  cls->ChosenAbilities.Add(choice);
  return true;
}

bool ChoiceBonusGrows(const TTrainedClass& cls, const TClassAbility& feature) {
  if (feature.AbilityGroup <= 0 || !cls.BaseClass || !feature.IsChoice()) return false;
  const TBaseClass& base = *cls.BaseClass;
  int levels = 0;
  // Looks at all levels of the class, not just those reached, so a first choice already shows its
  // +1.
  for (int level = 1; level <= TBaseClass::LevelCount; ++level)
    for (const TClassAbility* a : base.LevelAt(level).ClassAbilities)
      if (!a->Optional && a->AbilityGroup == feature.AbilityGroup && a->IsChoice()) ++levels;
  return levels > 1;
}

std::string ChosenAbilityText(const TTrainedClass& cls, const TClassAbility& chosen) {
  for (const TClassAbility* feature : ChoiceFeatures(cls)) {
    if (!IsChoiceFor(chosen, *feature)) continue;
    if (!ChoiceBonusGrows(cls, *feature)) break;
    const std::vector<TClassAbility*> made = ChoicesMade(cls, *feature);
    // Found by address, so `chosen` has to be the entry in ChosenAbilities and not a copy. With 3
    // allowed, the first choice made shows +3, the second +2 and the third +1; once lost levels
    // bring the figure to 0 or less, the bare name is returned.
    const auto at = std::find(made.begin(), made.end(), &chosen) - made.begin();
    const int bonus = ChoicesAllowed(cls, *feature) - static_cast<int>(at);
    if (bonus > 0) return chosen.GetName() + " (+" + std::to_string(bonus) + ")";
    break;
  }
  return chosen.GetName();
}

std::vector<TClassAbility*> ChoiceFeatures(const TTrainedClass& cls) {
  std::vector<TClassAbility*> features;
  for (TClassAbility* a : cls.FreeAbilities) {
    if (!a->IsChoice()) continue;
    bool seen = false;
    // Repeats at later levels share group and title, and the first entry in FreeAbilities order
    // stands for them.
    for (const TClassAbility* f : features)
      if (f->AbilityGroup == a->AbilityGroup && f->ChoiceTitle() == a->ChoiceTitle()) seen = true;
    if (!seen) features.push_back(a);
  }
  return features;
}
