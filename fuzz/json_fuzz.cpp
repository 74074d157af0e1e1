// Fuzz target: the JSON builders. Each input is parsed as the world tools
// parse a JSON file, then built as a world (into a fresh world) and as a
// character (against the seed world, which is put back afterwards). Only
// EWorldJsonError and DNDException may refuse an input. A built world must
// dump to JSON that builds again to the same JSON, and save to a file that
// loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "fuzz/FuzzSupport.h"
#include "world/WorldCheck.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"

namespace {

std::string HomeWorld;

void LoadHomeWorld() {
  World().OnLoaded = nullptr;
  if (World().FileName == HomeWorld) return;
  World().Clear();
  if (!World().LoadFromFile(HomeWorld)) fuzz::Violation("cannot load the seed world");
}

// `sources` holds the one parsed input (a list made in place would copy it).
void BuildWorld(const std::vector<TWorldJsonSource>& sources) {
  TWorld world;
  try {
    JsonToWorld(sources, world);
  } catch (const EWorldJsonError&) {
    return;
  } catch (const DNDException&) {
    return;
  }
  (void)CheckWorld(world);
  const std::string text = WorldToJsonText(world);
  if (!fuzz::Strict()) return;
  try {
    std::vector<TWorldJsonSource> dump;
    dump.push_back(ParseWorldJson(text, "dump.json"));
    TWorld again;
    JsonToWorld(dump, again);
    if (WorldToJsonText(again) != text) fuzz::Violation("a world dump changes when built and dumped again");
  } catch (const EWorldJsonError& e) {
    fuzz::Violation(std::string("the dump of a built world does not build: ") + e.what());
  }
  TDNDStream out;
  out.SetLookup(world);
  out.WriteString(TWorld::Magic);
  out.WriteVersion(1);
  world.SaveToStream(out);
  try {
    TDNDStream in(out.Data(), "built.tw3");
    in.ReadString();
    in.ReadVersion();
    TWorld loaded;
    loaded.LoadFromStream(in);
    if (!in.AtEnd()) fuzz::Violation("a built world saves trailing bytes");
  } catch (const DNDException& e) {
    fuzz::Violation("a built world does not load: " + e.Message());
  }
}

void BuildCharacter(const TWorldJsonSource& source) {
  fuzz::TWorldSnapshot before(World());
  {
    TCharacter c;
    c.CampaignsFolder = fuzz::TempFolder() + "/campaigns";
    c.Reset();
    bool built = true;
    try {
      JsonToCharacter(source.Document, c, "fuzz.json");
    } catch (const EWorldJsonError&) {
      built = false;
    } catch (const DNDException&) {
      built = false;
    }
    if (built) {
      (void)CharacterToJsonText(c, nullptr);
      try {
        (void)c.SaveToBytes();
        TDNDOutput sheet;
        if (LayOutCharacterSheet(c, sheet)) (void)sheet.Render();
      } catch (const TOutputError&) {
      } catch (const DNDException&) {
      }
    }
  }
  before.Rollback();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartInput();
  std::filesystem::create_directories(fuzz::TempFolder() + "/campaigns");
  HomeWorld = fuzz::WriteSeedWorld("campaigns/fuzz.tw3");
  LoadHomeWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartInput();
  LoadHomeWorld();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<TWorldJsonSource> sources;
  try {
    sources.push_back(ParseWorldJson(text, "fuzz.json"));
  } catch (const EWorldJsonError&) {
    return 0;
  } catch (const TJson::out_of_range&) {
    // A number too large for a double escapes the parser's own error
    // (fuzz/crashes/json/number-overflow.json); TAMSHOLT_FUZZ_SKIP_OVERFLOW
    // passes over it to reach the builders.
    static const bool skip = std::getenv("TAMSHOLT_FUZZ_SKIP_OVERFLOW") != nullptr;
    if (!skip) throw;
    return 0;
  }
  BuildWorld(sources);
  BuildCharacter(sources.front());
  return 0;
}
