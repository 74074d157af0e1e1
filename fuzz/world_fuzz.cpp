// Fuzz target: the world file. Each input goes through the program's loader
// (TWorld::LoadFromFile on the global world, from a temporary file) and
// through the record reader of the world tools (ReadWorldRecords, from
// memory). A refused file must leave the global world exactly as it was; a
// loaded one must save and load again to the same bytes, and its records
// must turn into JSON that builds again to the same JSON.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "world/WorldCheck.h"

namespace {

// The global world every input starts from: one language, one campaign name.
TLanguage* SentinelLanguage = nullptr;

void ResetGlobalWorld() {
  TWorld& w = World();
  w.Clear();
  w.OnLoaded = nullptr;
  w.CurrentGroup = 0;
  w.CampaignName = "Sentinel";
  if (!SentinelLanguage) {
    SentinelLanguage = NewCatalogueObject<TLanguage>();
    SentinelLanguage->SetName("Sentinel tongue");
  }
  w.Languages.Add(SentinelLanguage);
}

std::string SaveBytes(TWorld& world) {
  TDNDStream s;
  s.SetLookup(world);
  s.WriteString(TWorld::Magic);
  s.WriteVersion(1);
  world.SaveToStream(s);
  return s.Data();
}

// Reads bytes the way LoadFromFile does, into a fresh world.
bool LoadBytes(const std::string& bytes, TWorld& world) {
  try {
    TDNDStream s(bytes, "roundtrip.tw3");
    if (s.ReadString() != TWorld::Magic) return false;
    s.ReadVersion();
    world.LoadFromStream(s);
    if (!s.AtEnd()) return false;
  } catch (const DNDException&) {
    return false;
  }
  return true;
}

void CheckLoadedWorld() {
  if (!fuzz::Strict()) {
    (void)WorldToJsonText(World());
    return;
  }
  const std::string first = SaveBytes(World());
  TWorld again;
  if (!LoadBytes(first, again)) fuzz::Violation("a saved world does not load again");
  const std::string second = SaveBytes(again);
  if (second != first) fuzz::Violation("a saved world changes when loaded and saved again");
  (void)WorldToJsonText(World());
}

void CheckRecords(const std::string& bytes) {
  TWorld records;
  try {
    TDNDStream s(bytes, "fuzz.tw3");
    if (s.ReadString() != TWorld::Magic) return;
    s.ReadVersion();
    ReadWorldRecords(s, records);
  } catch (const DNDException&) {
    return;
  } catch (const EWorldJsonError&) {
    return;
  }
  // `world check` reads the same records.
  (void)CheckWorld(records);
  // What `world dump` writes must be what `world build` takes.
  const std::string text = WorldToJsonText(records);
  if (!fuzz::Strict()) return;
  try {
    std::vector<TWorldJsonSource> dump;
    dump.push_back(ParseWorldJson(text, "dump.json"));
    TWorld rebuilt;
    JsonToWorld(dump, rebuilt);
    if (WorldToJsonText(rebuilt) != text) fuzz::Violation("a world dump changes when built and dumped again");
  } catch (const EWorldJsonError& e) {
    fuzz::Violation(std::string("the dump of a world file does not build: ") + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartInput();
  ResetGlobalWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartInput();
  ResetGlobalWorld();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::string path = fuzz::TempFolder() + "/input.tw3";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fuzz::Violation("cannot write the input file");
  }

  const fuzz::TWorldSnapshot before(World());
  if (World().LoadFromFile(path)) {
    if (World().FileName != path) fuzz::Violation("a loaded world does not name its file");
    CheckLoadedWorld();
  } else if (fuzz::Strict() && !before.Unchanged()) {
    fuzz::Violation("a refused world file changed the global world");
  }

  CheckRecords(bytes);
  ResetGlobalWorld();
  return 0;
}
