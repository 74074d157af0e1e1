#pragma once
// Random names and traits: the syllable name builder, the candidates of the
// random name window, the personality traits, and the small random picks
// of the base page's dice buttons.
#include <string>
#include <vector>

// A new syllable name: a capital and two to four syllables, made
// pronounceable. 3 to 15 letters.
std::string BuildRandomName();

// The two first-name lists, most frequent first; each entry is one name in
// capitals followed by a tab, as the name window's lists hold them.
const std::vector<std::string>& FemaleNames();
const std::vector<std::string>& MaleNames();

// The name window's drop-down, in its order.
enum class TNameChoice { Male = 0, Female = 1, Neuter = 2 };
// The choice for a drop-down index; anything but 0 or 1 is neuter.
TNameChoice NameChoiceFromIndex(int index);

// One candidate of the name window: two times in three a list name (one in
// ten of them reversed), else, and always for neuter, a syllable name.
std::string DrawName(TNameChoice choice);

constexpr int TraitCount = 30;
extern const char* const Traits[TraitCount];
std::string RandomTrait();

// `line` as a new last line of a free text, the way a memo adds a line:
// no blank line before it, and nothing before it in an empty text.
std::string AppendLine(const std::string& text, const std::string& line);

// The gender dice: male or female equally likely (a pick among all entries
// but the last), then neuter once in 500. Answers an entry index.
int RandomGenderIndex(int entryCount);
// A uniform pick among all `count` entries; -1 when there are none.
int RandomEntryIndex(int count);
