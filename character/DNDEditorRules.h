#pragma once
// The rules behind the campaign editors that need no window: number texts,
// the "Lower groups:" reference list, the armour feat choices and the
// spellcaster feats of a class.
#include <cstdint>
#include <string>
#include <vector>

class TBaseClass;
class TWorld;

// A whole number in 32 bits, optionally signed and surrounded by blanks.
bool ParseWholeNumber(const std::string& text, std::int32_t& value);
// The number of `text`, or `fallback` when it is not a whole number.
std::int32_t TextToInt(const std::string& text, std::int32_t fallback);
// What is wrong with `text` in a number field that takes min..max, or an
// empty text when nothing is: "\"x\" is not a whole number", "\"300\" is more
// than 255". An empty field is wrong only when `emptyAllowed` is false.
std::string NumberProblem(const std::string& text, std::int32_t min, std::int32_t max, bool emptyAllowed);

// Ability groups are kept as one mark per group.
constexpr std::int32_t MaxAbilityGroup = 255;
bool ValidAbilityGroup(std::int32_t group);

// "[group] name" for the non-optional class abilities of levels level-1
// down to 1, each group above 0 only at its highest such level. A group
// outside 0 to 255 raises DNDException "Ability group out of Range"; the
// lines made before it stay in `lines`.
void LowerGroupLines(const TBaseClass& cls, int level, std::vector<std::string>& lines);

// Feat by feat in world order: the name once when its lower-cased form holds
// "armor proficiency" and once more when it holds "shield proficiency".
std::vector<std::string> ArmorFeatChoices(const TWorld& world);

// Appends the item-creation feats to the selectable feats of the levels
// that open them, creating missing feats in the world. Entries already
// present are added again.
void AddSpellcasterFeats(TBaseClass& cls, TWorld& world);
