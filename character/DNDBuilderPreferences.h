#pragma once
// Hand-tuned choices of the character builder for classes known by name
// (the core classes), kept as data beside the core rules world
// (data/corerules/builder/preferences.json) and embedded in the program.
// A class without preferences is built from its own data alone.
#include <string>
#include <utility>
#include <vector>

struct TClassPreferences {
  std::vector<int> Abilities;  // ability indexes, most needed first
  std::vector<std::string> Skills;
  std::vector<std::pair<std::string, std::string>> SkillFields;  // skill, parameter
  std::vector<std::string> Feats;
  std::vector<std::string> Domains;
  std::string Weapon;  // a shop item
  std::vector<std::string> Gear;  // shop items
};

// The preferences of a class name, or nullptr.
const TClassPreferences* FindClassPreferences(const std::string& className);
