// Fuzz target: the character file. The global world is the seed campaign
// world, loaded from a temporary campaigns folder that also holds a second
// copy under another name, so a character can switch worlds. A refused file
// must leave the world as it was; a loaded character must survive a refresh,
// the JSON writer and the sheet layout, save to bytes that load again
// unchanged, and come back unchanged from its JSON dump.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "fuzz/FuzzSupport.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"

namespace {

std::string Campaigns;
std::string HomeWorld;

void LoadHomeWorld() {
  World().OnLoaded = nullptr;
  if (World().FileName == HomeWorld) return;
  World().Clear();
  if (!World().LoadFromFile(HomeWorld)) fuzz::Violation("cannot load the seed world");
}

// `character dump` then `character build` must give the character back:
// the JSON of the loaded character (totals left out where a refresh gives
// them) builds into a character that saves to the same bytes.
void CheckJsonPair(TCharacter& stored, const std::string& bytes, const std::string& storedBytes) {
  TCharacter refreshed;
  refreshed.CampaignsFolder = Campaigns;
  bool ok = refreshed.LoadFromBytes(bytes, "fuzz.tc3");
  if (ok) {
    try {
      refreshed.Recalculate();
    } catch (const DNDException&) {
      ok = false;
    }
  }
  const TJson document = CharacterToJson(stored, ok ? &refreshed : nullptr);
  TCharacter back;
  back.CampaignsFolder = Campaigns;
  back.Reset();
  try {
    // Names the file's world lacks are made as the file reader makes them.
    JsonToCharacter(document, back, "dump.json", {true});
  } catch (const EWorldJsonError& e) {
    // A value the rules cannot work with is refused by the builder on purpose.
    if (e.What.rfind("expected ", 0) == 0 && e.What.find(" from ") != std::string::npos) return;
    fuzz::Violation(std::string("the dump of a character does not build: ") + e.what());
  } catch (const DNDException& e) {
    fuzz::Violation("the dump of a character does not build: " + e.Message());
  }
  std::string backBytes;
  try {
    backBytes = back.SaveToBytes();
  } catch (const DNDException&) {
    fuzz::Violation("a character built from a dump cannot be saved");
  }
  // JSON has one NaN: a stored NaN with another bit pattern comes back as
  // the plain one. Same size and same JSON is the same character.
  if (backBytes != storedBytes &&
      (backBytes.size() != storedBytes.size() ||
       CharacterToJsonText(back, nullptr) != CharacterToJsonText(stored, nullptr))) {
    // For triage: TAMSHOLT_FUZZ_DEBUG_DIR receives both saves and the JSON.
    if (const char* dir = std::getenv("TAMSHOLT_FUZZ_DEBUG_DIR")) {
      std::ofstream(std::string(dir) + "/stored.tc3", std::ios::binary) << storedBytes;
      std::ofstream(std::string(dir) + "/rebuilt.tc3", std::ios::binary) << backBytes;
      std::ofstream(std::string(dir) + "/dump.json", std::ios::binary) << document.dump(2) << "\n";
    }
    fuzz::Violation("dump and build change the character");
  }
}

void CheckLoaded(TCharacter& c, const std::string& bytes) {
  std::string stored;
  bool storable = true;
  try {
    stored = c.SaveToBytes();
  } catch (const DNDException&) {
    storable = false;
  }
  if (fuzz::Strict() && storable) CheckJsonPair(c, bytes, stored);
  try {
    c.Recalculate();
  } catch (const DNDException&) {
    // A refresh may refuse a character; the window shows why.
  }
  (void)CharacterToJsonText(c, nullptr);
  // The sheet command lays out whatever the loader accepted.
  try {
    TDNDOutput sheet;
    if (LayOutCharacterSheet(c, sheet)) (void)sheet.Render();
  } catch (const TOutputError&) {
  } catch (const DNDException&) {
  }
  if (!fuzz::Strict()) return;
  std::string saved;
  try {
    saved = c.SaveToBytes();
  } catch (const DNDException&) {
    return;
  }
  TCharacter again;
  again.CampaignsFolder = Campaigns;
  if (!again.LoadFromBytes(saved, "saved.tc3")) fuzz::Violation("a saved character does not load again");
  if (again.SaveToBytes() != saved) fuzz::Violation("a saved character changes when loaded and saved again");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartInput();
  Campaigns = fuzz::TempFolder() + "/campaigns";
  std::filesystem::create_directories(Campaigns);
  const std::string built = fuzz::WriteSeedWorld("campaigns/fuzz.tw3");
  std::filesystem::copy_file(built, Campaigns + "/other.tw3");
  HomeWorld = Campaigns + "/fuzz.tw3";
  LoadHomeWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartInput();
  LoadHomeWorld();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::TWorldSnapshot before(World());
  {
    TCharacter c;
    c.CampaignsFolder = Campaigns;
    if (c.LoadFromBytes(bytes, "fuzz.tc3")) {
      CheckLoaded(c, bytes);
    } else if (fuzz::Strict() && !before.Unchanged()) {
      fuzz::Violation("a refused character file changed the global world");
    }
  }
  if (World().FileName == HomeWorld) before.Rollback();
  else LoadHomeWorld();
  return 0;
}
