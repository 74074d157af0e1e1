#pragma once
// The extra conditions of a prestige class: the races allowed to take it and
// its requirement script of one test per line.
#include <string>
#include <vector>

class TBaseClass;
class TCharacter;

class TPrestigeScript {
public:
  explicit TPrestigeScript(TCharacter& character) : Character(character) {}

  // True means rejected: a message was shown (or the player cancelled a
  // "special" question) and the class must not be added. Reads the totals of
  // the last Recalculate.
  bool CheckClass(const TBaseClass* cls);

private:
  TCharacter& Character;
};

// Names of the character's trained classes that cast spells (level-0 spells
// per day of 0 or more), in class order: the choices of the base casting
// class dialog.
std::vector<std::string> FillCasterClasses(const TCharacter& character);

// True when any level of the class adds caster levels to an existing class.
bool NeedsBaseCasterClass(const TBaseClass* cls);

// Dice count of a sneak attack ability name ("sneak attack +3d6" gives 3).
int SneakAttackDice(const std::string& abilityName);
