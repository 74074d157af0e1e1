#pragma once
// The character file as JSON and back. Keys are the field names of the
// character and of the records it holds; references are names; keys at their
// defaults are left out. The gathered totals (the character's own effect
// parts and those of each trained class) appear only where they differ from
// what a refresh computes; a JSON character without them is built as the
// program saves it after a refresh. Texts are UTF-8 in JSON. The format is
// docs/character-format.md.
#include <string>
#include <vector>

#include "character/DNDCharacter.h"
#include "world/WorldJson.h"

// The character as JSON. `refreshed` is the same character after
// Recalculate (or nullptr when that failed): totals equal to its totals are
// left out.
TJson CharacterToJson(const TCharacter& character, const TCharacter* refreshed);
// Two-space indentation and a final newline.
std::string CharacterToJsonText(const TCharacter& character, const TCharacter* refreshed);

// The "CampaignFile" of a JSON character ("" when absent); EWorldJsonError
// when it is not a text.
std::string CampaignFileOfJson(const TJson& document, const std::string& fileName);

struct TCharacterJsonOptions {
  // A name the world lacks becomes an empty entry of that name, as the
  // character file's reader makes it, instead of an error.
  bool AllowMissing = false;
};

// Fills a freshly reset character from JSON, resolving names against the
// global world (load the character's world first), then refreshes its
// totals and puts any totals the JSON gives over them. Raises
// EWorldJsonError naming the file and the place for bad keys or values
// (a name the world lacks among them, with the closest names it holds),
// and DNDException when the refresh fails and the JSON has no totals.
// An item starts as a copy of the catalogue item of its name (as the shop
// sells it) unless it says "FromCatalogue": false; the keys given override.
void JsonToCharacter(const TJson& document, TCharacter& character, const std::string& fileName,
                     const TCharacterJsonOptions& options = {});

// True when the file starts with the character file's magic string.
bool IsCharacterFile(const std::string& path);

// Loads a character file, or a JSON character (a ".json" name or text that
// starts with "{"; after loading the world it names from
// character.CampaignsFolder). Anything else is read as a character file. Messages of the file reader go
// through the user interface; JSON problems come back in `error`.
bool LoadCharacterInput(const std::string& path, TCharacter& character, std::string& error,
                        const TCharacterJsonOptions& options = {});
