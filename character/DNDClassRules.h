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
