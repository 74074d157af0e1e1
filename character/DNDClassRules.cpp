#include "character/DNDClassRules.h"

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
  if (const TTrainedClass* held = character.FindClass(cls)) {
    if (held->Level != cls->MaxLevels) return false;
    Refuse(MaxLevelNotice(*cls));
    return true;
  }
  if (TPrestigeScript(character).CheckClass(cls)) return true;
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

  const std::int32_t points = character.AbilityBonusPoints();
  if (TTrainedClass* held = character.FindClass(cls)) {
    held->SetLevel(held->Level + 1);
    character.MarkNewLevelUpPoints(points);
    character.NotifyChanged();
    return TAddClassResult::Raised;
  }

  std::string casterClass;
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
  TCollectingInterface collect;
  if (!ClassLevelRefused(character, &cls)) return std::string();
  if (!collect.Message.empty()) return collect.Message;
  return NoticeLine(collect.Notice);
}

int ClassAbilityPointsLeft(const TTrainedClass* cls) {
  if (!cls) return 0;
  return cls->Points.ClassAbilities - cls->ChosenAbilities.Count();
}

bool ChooseClassAbility(TTrainedClass* cls, const TClassAbility* offered) {
  if (!cls || !offered || ClassAbilityPointsLeft(cls) < 1) return false;
  return cls->ChooseAbility(offered) != nullptr;
}
