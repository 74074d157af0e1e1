#pragma once
// Characters of the core rules world whose typeset sheets the tests read back
// and the benchmark times: JSON files in tests/print/data, the worked example
// of docs/character-format.md, and a 20th-level wizard who knows every wizard
// spell of the world. Header-only, shared by the tests and the benchmark.
#include <fstream>
#include <sstream>
#include <string>

#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "world/DNDWorld.h"

namespace printtest {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::string DataFile(const std::string& name) { return TAMSHOLT_SOURCE_DIR "/tests/print/data/" + name; }

// The JSON of the worked example (the block after its marker in the guide).
inline std::string WorkedExampleJson() {
  const std::string doc = ReadText(TAMSHOLT_SOURCE_DIR "/docs/character-format.md");
  const std::size_t marker = doc.find("<!-- worked example: aerin.json -->");
  if (marker == std::string::npos) return std::string();
  const std::size_t start = doc.find('\n', doc.find("```", marker)) + 1;
  return doc.substr(start, doc.find("```", start) - start);
}

// Loads a JSON character (and the core rules world it names) from the build's
// campaigns folder; false with `error` set when it is refused.
inline bool LoadJsonCharacter(const std::string& path, TCharacter& character, std::string& error) {
  character.CampaignsFolder = TEST_BIN_DIR "/campaigns";
  return LoadCharacterInput(path, character, error);
}

// Every spell of the world with a level for one of the character's wizard
// classes goes into that class's spellbook.
inline int LearnEverySpell(TCharacter& character, const std::string& className) {
  int learned = 0;
  for (TTrainedClass* cls : character.Classes) {
    if (!cls->BaseClass || cls->BaseClass->GetName() != className) continue;
    for (TBaseSpell* spell : World().Spells)
      for (const auto& level : spell->Levels)
        if (level->Class == cls->BaseClass) {
          character.AddSpell(cls->BaseClass, spell, level->Level);
          ++learned;
          break;
        }
  }
  return learned;
}

}  // namespace printtest
