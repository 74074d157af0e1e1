// Fuzz target: the character file. The global world is the seed campaign
// world, loaded from a temporary campaigns folder that also holds a second
// copy under another name, so a character can switch worlds. A refused file
// must leave the world as it was; a loaded character must survive a refresh
// and the JSON writer, and save to bytes that load again unchanged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string Campaigns;
std::string HomeWorld;

void LoadHomeWorld() {
  World().OnLoaded = nullptr;
  if (World().FileName == HomeWorld) return;
  World().Clear();
  if (!World().LoadFromFile(HomeWorld)) fuzz::Violation("cannot load the seed world");
}

void CheckLoaded(TCharacter& c) {
  try {
    c.Recalculate();
  } catch (const DNDException&) {
    // A refresh may refuse a character; the window shows why.
  }
  (void)CharacterToJsonText(c, nullptr);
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
      CheckLoaded(c);
    } else if (fuzz::Strict() && !before.Unchanged()) {
      fuzz::Violation("a refused character file changed the global world");
    }
  }
  if (World().FileName == HomeWorld) before.Rollback();
  else LoadHomeWorld();
  return 0;
}
