#pragma once
// What one change did to a character, in words for the Edit menu ("Add
// level: Fighter", "Buy: Longsword"). The window does not say what it is
// about to change, so the name is found by comparing what the character
// held before and after.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TCharacter;

struct TCharacterSummary {
  std::string Name, Campaign, Race, Specialisation, Domains, Personality, History, Goals;
  std::int32_t Alignment = 0, Gender = 0, DualWield = 0, TwoHandedWield = 0;
  std::vector<std::pair<std::string, std::int32_t>> Classes;  // in order, with levels
  std::array<std::int32_t, 6> Abilities{};
  std::array<std::int32_t, 5> AbilityIncreases{};
  std::int64_t Copper = 0;
  // Names counted: a second longsword is a change too.
  std::map<std::string, int> Feats, Skills, Languages, Spells, ClassAbilities, Inventory, Kit;
  std::map<std::string, double> SkillRanks;
};

TCharacterSummary Summarize(const TCharacter& character);

// "Add level: Fighter", "Learn feat: Dodge", "Buy: Longsword", "Roll abilities",
// ...; "Change" when nothing named differs.
std::string DescribeChange(const TCharacterSummary& before, const TCharacterSummary& after);
