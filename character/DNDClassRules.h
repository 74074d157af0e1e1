#pragma once
// The rules of taking, raising and dropping class levels and of choosing
// class abilities, as the base and class pages (and the class dice) apply
// them. Refusals reach the player through the notice panel and messages.
#include <functional>
#include <string>
#include <vector>

class TBaseClass;
class TBaseRace;
class TCharacter;
class TClassAbility;
class TTrainedClass;

constexpr int MaxCharacterLevel = 20;

extern const char* const LevelLimitNotice;  // "Your total levels cannot exceed 20."
// "This class cannot raise above level " + MaxLevels.
std::string MaxLevelNotice(const TBaseClass& cls);

// The message that refuses a change of race because its level cost would
// take the character above level 20; empty when the change is allowed.
std::string RaceChangeRefusal(const TCharacter& character, const TBaseRace* race);

// The notice that refuses one more level of a class the character has (its
// maximum, then the 20-level limit); empty when the level may be added.
std::string LevelIncreaseRefusal(const TCharacter& character, const TTrainedClass& cls);

enum class TAddClassResult {
  Added,    // a new trained class at level 1
  Raised,   // a class the character had went up one level
  Refused,  // a notice or message says why; nothing changed
  Cancelled,  // the player cancelled a question or the base class choice
};

// Asks the player which of `choices` (never empty) the new class improves;
// false when cancelled.
using TChooseBaseClass =
    std::function<bool(const std::vector<std::string>& choices, std::string& chosen)>;

// One click on a catalogue class: the 20-level limit, the prerequisites, one
// more level of a class already held (up to its maximum), or else the race
// limit and requirement script and, for a class that advances another's
// spellcasting, the base class choice; then the class is added. A
// level-up point the level brings is left for the player to choose.
TAddClassResult AddClassLevel(TCharacter& character, TBaseClass* cls, const TChooseBaseClass& choose);
// What would stop that click adding a level now, from the same checks, as
// the player would be told it (a "special" question counts as answered
// yes); empty when nothing would.
std::string ClassUnavailable(TCharacter& character, const TBaseClass& cls);
extern const char* const NoCasterClassMessage;

// Allowance of optional class abilities (the class's own ClassAbilities
// total) less the ones chosen; 0 without a class.
int ClassAbilityPointsLeft(const TTrainedClass* cls);
// Chooses an offered ability while points are left and it is not chosen yet.
bool ChooseClassAbility(TTrainedClass* cls, const TClassAbility* offered);

// ---- free class abilities that are a choice among named options ----------
// (a ranger's favoured enemies). Each choice is kept among the class's
// ChosenAbilities, not marked Optional, named after the ability's
// ChoiceTitle, ": " and the option, in the ability's AbilityGroup.

// Whether `chosen`, an entry of ChosenAbilities, is a choice made for `feature`.
bool IsChoiceFor(const TClassAbility& chosen, const TClassAbility& feature);
// How many options `feature`, a free ability of `cls`, lets the player
// choose: one for each choice ability of its group on the levels the class
// has (one for each free entry of its title when it has no group).
int ChoicesAllowed(const TTrainedClass& cls, const TClassAbility& feature);
// The choices made for `feature`, in the order they were made.
std::vector<TClassAbility*> ChoicesMade(const TTrainedClass& cls, const TClassAbility& feature);
// Allowed less made; below 0 after levels were taken away.
int ChoicesLeft(const TTrainedClass& cls, const TClassAbility& feature);
// The options of `feature` not chosen yet, in the ability's order.
std::vector<std::string> OpenOptions(const TTrainedClass& cls, const TClassAbility& feature);
// Makes a choice for a free choice ability of the class; false when none is
// left or `option` is not one of those still open.
bool ChooseOption(TTrainedClass* cls, const TClassAbility* feature, const std::string& option);
// A feature whose group gives choices at several levels raises each earlier
// choice by one with every later one (3.0: each favoured enemy's +1 rises by
// one at 5th, 10th, 15th and 20th level).
bool ChoiceBonusGrows(const TTrainedClass& cls, const TClassAbility& feature);
// The text of an entry of ChosenAbilities on the sheet: its name, and for a
// choice whose bonus grows the bonus it has now ("Favored enemy: Undead (+2)").
std::string ChosenAbilityText(const TTrainedClass& cls, const TClassAbility& chosen);
// The free choice abilities of the class, each title once (the entry that
// stands for its group or title).
std::vector<TClassAbility*> ChoiceFeatures(const TTrainedClass& cls);
