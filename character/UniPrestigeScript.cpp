/*
 * Decides whether a character may take a prestige class, and answers two questions about
 * spellcasting classes. CheckClass tests the race list first and then goes through the script line
 * by line; the first condition that fails ends the check, usually with a message, so later lines
 * are not looked at. Most conditions ask whether one trained class meets them by itself, through
 * the two small lambdas inside CheckClass. Numbers in script lines and in ability names go through
 * ReadNumber, which turns unreadable text into 0 instead of failing.
 */
#include "character/UniPrestigeScript.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "character/DNDCharacter.h"
#include "model/DNDUserInterface.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Cuts blanks and control characters at both ends. The cast to unsigned char matters: where char
// is signed, bytes above 127 would be negative and be cut as blanks.
std::string Trim(const std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  std::size_t last = text.size();
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

// A whole decimal integer (leading blanks and a sign allowed); anything else,
// trailing blanks included, counts as 0.
int ReadNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  const char* start = text.c_str() + i;
  // strtol would skip tabs and line breaks by itself; this test refuses them, so that only the
  // spaces skipped above may lead.
  if (*start != '+' && *start != '-' && (*start < '0' || *start > '9')) return 0;
  char* end = nullptr;
  // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would spoil a
  // good number.
  errno = 0;
  long value = std::strtol(start, &end, 10);
  // The int limits are tested separately because long is wider than int on many platforms, and
  // such a value raises no ERANGE.
  if (end == start || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

const char* kReject = "Unable to select this class: ";

void Reject(const std::string& why) { UserInterface().ShowMessage(kReject + why); }

}  // namespace

int SneakAttackDice(const std::string& abilityName) {
  const std::string name = Lower(abilityName);
  const std::size_t plus = name.find('+');
  // "Sneak Attack +3d6" leaves "3d6" after the plus, which is cut at the "d" to "3". Without a
  // plus the first ten characters are read: "2d6" gives 2, while "sneak attack" is no number and
  // gives 0.
  std::string text = plus == std::string::npos ? name.substr(0, 10) : name.substr(plus + 1, 10);
  const std::size_t d = text.find('d');
  if (d != std::string::npos) text.resize(d);
  return ReadNumber(text);
}

bool NeedsBaseCasterClass(const TBaseClass* cls) {
  if (!cls) return false;
  // Levels are numbered from 1 here, up to and including LevelCount.
  for (int level = 1; level <= TBaseClass::LevelCount; ++level)
    if (cls->LevelAt(level).Points.ExtraCasterLevel != 0) return true;
  return false;
}

std::vector<std::string> FillCasterClasses(const TCharacter& character) {
  std::vector<std::string> names;
  for (TTrainedClass* cls : character.Classes)
    if (cls->Points.GetArcane(0) >= 0) names.push_back(cls->GetName());
  return names;
}

bool TPrestigeScript::CheckClass(const TBaseClass* cls) {
  if (!cls) return false;
  // A class without a race list and a character without a race both skip this test.
  if (!cls->RaceLimit.empty() && Character.Race) {
    // The comma is part of the search, so the last race in the list needs one too;
    // RemoveFromNameList in character/DNDReferences.cpp writes lists in that form.
    if (Lower(cls->RaceLimit).find(Lower(Character.Race->GetName()) + ",") == std::string::npos) {
      Reject("Your race must be one of the following: (" + cls->RaceLimit + ")");
      return true;
    }
  }

  // One trained class has to pass the test alone; nothing is added up across classes.
  auto anyClass = [this](auto&& test) {
    for (TTrainedClass* trained : Character.Classes)
      if (test(*trained)) return true;
    return false;
  };
  // `part` must be given in lower case, as it is compared with lowered names. A negative minDice
  // switches the dice test off; otherwise each ability is judged by its own dice.
  auto anyAbility = [&anyClass](const std::string& part, int minDice) {
    return anyClass([&](const TTrainedClass& trained) {
      for (TClassAbility* ability : trained.FreeAbilities) {
        const std::string name = Lower(ability->GetName());
        if (name.find(part) != std::string::npos && (minDice < 0 || SneakAttackDice(name) >= minDice))
          return true;
      }
      return false;
    });
  };

  for (const std::string& line : cls->PrestigeScript) {
    // The line is split at its first space: "arcane 3" gives the keyword "arcane" and the argument
    // "3", and a bare "rage" has an empty argument. A keyword that matches no branch sets no
    // condition.
    const std::size_t space = line.find(' ');
    const std::string keyword = Lower(space == std::string::npos ? line : line.substr(0, space));
    const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);

    if (keyword == "special") {
      // The player answers this one: the argument is the question, in its original spelling, and
      // anything but Ok rejects the class without a further message.
      if (UserInterface().Ask(argument, TQuestionKind::ConfirmOkCancel) != TAnswer::Ok) return true;
    } else if (keyword == "arcane" || keyword == "divine" || keyword == "druid") {
      const int n = ReadNumber(argument);
      // Arcane and divine are told apart by the class's DivineSpells flag, druid by the class name
      // alone. A trained class without a BaseClass cannot pass.
      const bool passed = anyClass([&](const TTrainedClass& trained) {
        if (!trained.BaseClass) return false;
        if (keyword == "arcane" && trained.BaseClass->DivineSpells) return false;
        if (keyword == "divine" && !trained.BaseClass->DivineSpells) return false;
        if (keyword == "druid" && Lower(trained.BaseClass->GetName()) != "druid") return false;
        return HighestCastableLevel(trained) >= n;
      });
      if (!passed) {
        if (keyword == "druid")
          Reject("You must be druid, and able to cast level " + std::to_string(n) + " druid spells.");
        else
          Reject("You must be able to cast level " + std::to_string(n) + " " + keyword + " spells.");
        return true;
      }
    } else if (keyword == "spell") {
      const std::string wanted = Lower(Trim(argument));
      const bool passed = anyClass([&](const TTrainedClass& trained) {
        for (TTrainedSpell* spell : trained.KnownSpells)
          if (Lower(Trim(spell->GetName())) == wanted) return true;
        return false;
      });
      if (!passed) {
        Reject("You must be able to cast the spell '" + wanted + "' ");
        return true;
      }
    } else if (keyword == "sneak") {
      // A line without a readable number asks for 0 dice, which an ability with "sneak" in its
      // name meets even when it states no dice.
      const int n = ReadNumber(argument);
      if (!anyAbility("sneak", n)) {
        Reject("You need to be able to do a sneak attack of at least +" + std::to_string(n) + "d6.");
        return true;
      }
    } else if (keyword == "rage") {
      if (!anyAbility("rage", -1)) {
        Reject("You need the barbarian 'rage' ability.");
        return true;
      }
    } else if (keyword == "favored") {
      if (!anyAbility("favored enemy", -1)) {
        Reject("You need a favored enemy, like the ranger.");
        return true;
      }
    }
  }
  return false;
}
