/*
 * Reads typed text as 32-bit numbers or explains why it is refused, and builds or extends feat and
 * ability lists from the class and world passed in. Both number helpers go through one parser, so
 * a text is judged alike wherever it is read. No state is kept between calls: results go into the
 * returned value, the caller's vector or the class itself.
 */
#include "character/DNDEditorRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "model/DNDClasses.h"
#include "world/DNDWorld.h"

namespace {
bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string LowerCase(std::string text) {
  // tolower is undefined for negative values other than EOF, and a plain char can be negative for
  // bytes above 127, hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

bool ParseWholeNumber(const std::string& text, std::int32_t& value) {
  std::size_t i = 0, end = text.size();
  while (i < end && Blank(text[i])) ++i;
  while (end > i && Blank(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Stops an empty text or a lone sign, which would otherwise pass as 0.
  if (i == end) return false;
  // Accumulated as a negative number so that the lowest value fits.
  std::int64_t result = 0;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    result = result * 10 - (c - '0');
    // Tested after each digit, so a text of any length is refused before the 64-bit result can
    // overflow.
    if (result < -2147483648LL) return false;
  }
  if (!negative) {
    // "2147483648" gets through the loop because its negative fits; without a minus sign it is one
    // too high.
    if (-result > 2147483647LL) return false;
    result = -result;
  }
  value = static_cast<std::int32_t>(result);
  return true;
}

std::int32_t TextToInt(const std::string& text, std::int32_t fallback) {
  std::int32_t value = 0;
  return ParseWholeNumber(text, value) ? value : fallback;
}

std::string NumberProblem(const std::string& text, std::int32_t min, std::int32_t max, bool emptyAllowed) {
  if (text.find_first_not_of(" \t") == std::string::npos)
    return emptyAllowed ? std::string() : std::string("a number is needed");
  std::int32_t value = 0;
  if (!ParseWholeNumber(text, value)) {
    // Digits alone that do not fit are a number out of reach, not a wrong text.
    const bool digits = text.find_first_not_of(" \t+-0123456789") == std::string::npos &&
                        text.find_first_of("0123456789") != std::string::npos;
    return "\"" + text + "\"" + (digits ? " is too large a number" : " is not a whole number");
  }
  if (value < min) return "\"" + text + "\" is less than " + std::to_string(min);
  if (value > max) return "\"" + text + "\" is more than " + std::to_string(max);
  return std::string();
}

bool ValidAbilityGroup(std::int32_t group) { return group >= 0 && group <= MaxAbilityGroup; }

void LowerGroupLines(const TBaseClass& cls, int level, std::vector<std::string>& lines) {
  std::array<bool, MaxAbilityGroup + 1> listed{};
  // Going downwards makes the first ability met in a group the highest one. Level 5 starts at 4, a
  // level past the last starts at the last, and level 1 or lower adds nothing.
  for (int n = std::min(level, TBaseClass::LevelCount + 1) - 1; n >= 1; --n) {
    for (const TClassAbility* ability : cls.LevelAt(n).ClassAbilities) {
      if (ability->Optional) continue;
      const std::int32_t group = ability->AbilityGroup;
      // Must come before listed[group], which has room for 0 to 255 only.
      if (!ValidAbilityGroup(group)) throw DNDException("Ability group out of Range");
      // Group 0 is not marked, so its abilities are all listed.
      if (group > 0) {
        if (listed[group]) continue;
        listed[group] = true;
      }
      lines.push_back("[" + std::to_string(group) + "] " + ability->GetName());
    }
  }
}

std::vector<std::string> ArmorFeatChoices(const TWorld& world) {
  std::vector<std::string> names;
  for (const TBaseFeat* feat : world.Feats) {
    const std::string name = feat->GetName();
    const std::string lower = LowerCase(name);
    if (lower.find("armor proficiency") != std::string::npos) names.push_back(name);
    if (lower.find("shield proficiency") != std::string::npos) names.push_back(name);
  }
  return names;
}

void AddSpellcasterFeats(TBaseClass& cls, TWorld& world) {
  static const std::array<std::pair<const char*, int>, 8> feats{{
      {"Brew Potion", 3},
      {"Craft Magic Arms and Armor", 5},
      {"Craft Rod", 9},
      {"Craft Staff", 12},
      {"Craft Wand", 5},
      {"Craft Wondrous", 3},
      {"Forge Ring", 12},
      {"Scribe Scroll", 1},
  }};
  for (const auto& [name, level] : feats)
    cls.LevelAt(level).SelectableFeats.Add(world.FindOrCreateFeat(name));
}
