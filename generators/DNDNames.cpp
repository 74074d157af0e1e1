/*
 * Builds random character names and makes a few other small random picks. DrawName takes an entry
 * from one of two built-in lists, or falls through to BuildRandomName, which strings syllables
 * together and then mends the result letter by letter. Each list is split on first use and shared
 * from then on.
 */
#include "generators/DNDNames.h"

#include <cctype>
#include <cstring>

#include "model/DNDRandom.h"

// The list texts are compiled in from data/names by the build.
extern const char* const FemaleNameText;
extern const char* const MaleNameText;

namespace {
// Index 0 stands for one of three openings; 38 .. 40 for a random letter.
const char* const Syllables[38] = {
    "",    "ly", "bor", "es",  "ick", "mot", "da",  "an", "ge", "sin", "rd", "pa", "tri",
    "deh", "de", "fer", "in",  "ru",  "be",  "en",  "ni", "ie", "ls",  "an", "dre", "che",
    "lt",  "ba", "ker", "bu",  "re",  "np",  "au",  "il", "ian", "kim", "ko", "os",
};
const char* const Openings[3] = {"rave", "cyn", "deir"};

// strchr also finds the terminating zero, so '\0' has to be ruled out first. The letter y counts
// as a vowel.
bool IsVowel(char c) { return c != '\0' && std::strchr("AEIOUYaeiouy", c) != nullptr; }
char RandomLetter() { return static_cast<char>('a' + Random(26)); }
char RandomVowel() { return "aeouiy"[Random(6)]; }

// One entry per line, the tab kept; a stray carriage return is dropped so a
// list saved with Windows line ends reads the same.
std::vector<std::string> SplitList(const char* text) {
  std::vector<std::string> names;
  std::string line;
  for (const char* p = text;; ++p) {
    if (*p == '\n' || *p == '\0') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) names.push_back(line);
      line.clear();
      // The end of the text closes a line just as a newline does, so a last name without a line
      // end is kept.
      if (*p == '\0') break;
    } else {
      line += *p;
    }
  }
  return names;
}

// Drops the tab that list entries carry. The casts matter because isspace is undefined for
// negative char values.
std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
}  // namespace

std::string BuildRandomName() {
  std::string name(1, static_cast<char>('A' + Random(26)));
  const int count = Random(3) + 2;
  int previous = -1;
  for (int s = 0; s < count; ++s) {
    int i;
    // Draws again until the index differs from the last one. The shortest name is the capital plus
    // two single letters, 3 in all; the longest alternates a four-letter opening with three-letter
    // syllables, 1 + 4 + 3 + 4 + 3 = 15.
    do i = Random(41);
    while (i == previous);
    if (i == 0)
      name += Openings[Random(3)];
    else if (i <= 37)
      name += Syllables[i];
    else
      name += RandomLetter();
    previous = i;
  }
  // No letter may repeat its neighbour.
  for (std::size_t p = 1; p < name.size(); ++p)
    while (name[p] == name[p - 1]) name[p] = RandomLetter();
  // Keep it pronounceable: a vowel early on, and a long run of consonants
  // broken up by turning each letter before a third one into a vowel.
  if (!IsVowel(name[0]) && !IsVowel(name[1])) name[1] = RandomVowel();
  // The count runs on until a vowel is met in the text, so in a run of four consonants the third
  // turns the second into a vowel and the fourth turns the third. The first change can come at
  // index 2, so the capital is never touched.
  int consonants = 0;
  for (std::size_t p = 0; p < name.size(); ++p) {
    if (IsVowel(name[p]))
      consonants = 0;
    else if (++consonants > 2)
      name[p - 1] = RandomVowel();
  }
  return name;
}

const std::vector<std::string>& FemaleNames() {
  static const std::vector<std::string> names = SplitList(FemaleNameText);
  return names;
}

const std::vector<std::string>& MaleNames() {
  static const std::vector<std::string> names = SplitList(MaleNameText);
  return names;
}

TNameChoice NameChoiceFromIndex(int index) {
  if (index == 0) return TNameChoice::Male;
  if (index == 1) return TNameChoice::Female;
  return TNameChoice::Neuter;
}

std::string DrawName(TNameChoice choice) {
  if (Random(3) != 0 && choice != TNameChoice::Neuter) {
    const auto& list = choice == TNameChoice::Male ? MaleNames() : FemaleNames();
    if (!list.empty()) {
      // Trimmed before the reversal, or the tab would end up in front. "MARY" then becomes "Mary",
      // or "Yram" when reversed.
      std::string name = Trimmed(list[Random(static_cast<int>(list.size()))]);
      if (Random(10) == 1) name.assign(name.rbegin(), name.rend());
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      return name;
    }
  }
  return BuildRandomName();
}

// Keep exactly TraitCount entries: a shorter list would compile but leave null pointers, which
// RandomTrait could not turn into a string.
const char* const Traits[TraitCount] = {
    "Big Spender",        "Bigot",
    "Clumsy",             "Code of Behavior",
    "has debt",           "Family Duties",
    "Phobia: crowds",     "Phobia: darkness",
    "Phobia: enclosed spaces", "Phobia: fear",
    "Patriot",            "Phobia: heights",
    "Phobia: insects",    "Phobia: magic",
    "Phobia: psychic contact", "Phobia: snakes",
    "Phobia: spiders",    "Phobia: undead",
    "Phobia: water",      "Self-Sacrificing",
    "Slave",              "Terminal Character",
    "Tongue-tied",        "Unlucky",
    "Albino",             "Allergic for Flowers",
    "Bruises Easily",     "Colorblind",
    "Deep Sleeper",       "Blind",
};

std::string RandomTrait() { return Traits[Random(TraitCount)]; }

std::string AppendLine(const std::string& text, const std::string& line) {
  if (text.empty()) return line;
  if (text.back() == '\n') return text + line;
  return text + "\n" + line;
}

int RandomGenderIndex(int entryCount) {
  // With three entries this gives 0 or 1, and the rare second draw replaces it with 2. entryCount
  // must be at least 2 to leave something to pick from.
  int index = Random(entryCount - 1);
  // Neuter is deliberately rare: once in 500 presses.
  if (Random(500) == 1) index = entryCount - 1;
  return index;
}

int RandomEntryIndex(int count) { return count > 0 ? Random(count) : -1; }
