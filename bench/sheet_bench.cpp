// Building and writing the character sheet of a 20th-level spellcaster.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "model/DNDRandom.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"
#include "sheet/SheetFixture.h"
#include "support/RecordingUserInterface.h"

namespace {

struct TArchmage {
  TArchmage() {
    SeedRandom(3);
    sheettest::BuildTestWorld();
    sheettest::MakeArchmage(character);
  }
  RecordingUserInterface ui;
  TCharacter character;
};

TArchmage& Archmage() {
  static TArchmage archmage;
  return archmage;
}

// Layout alone: recalculation, automatic spells and every page's entries.
void BM_LayOutSheet(benchmark::State& state) {
  TCharacter& c = Archmage().character;
  for (auto _ : state) {
    TDNDOutput output;
    benchmark::DoNotOptimize(LayOutCharacterSheet(c, output));
  }
}
BENCHMARK(BM_LayOutSheet)->Unit(benchmark::kMicrosecond);

// Rendering the laid-out pages into the text of the file.
void BM_RenderSheet(benchmark::State& state) {
  TDNDOutput output;
  LayOutCharacterSheet(Archmage().character, output);
  for (auto _ : state) benchmark::DoNotOptimize(output.Render());
}
BENCHMARK(BM_RenderSheet)->Unit(benchmark::kMicrosecond);

// The whole export: layout, rendering and writing the file through its temporary.
void BM_BuildAndWriteSheet(benchmark::State& state) {
  TCharacter& c = Archmage().character;
  const std::string path =
      (std::filesystem::temp_directory_path() / "tamsholt-sheet-bench.txt").string();
  for (auto _ : state) {
    TDNDOutput output;
    LayOutCharacterSheet(c, output);
    output.WriteToFile(path);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_BuildAndWriteSheet)->Unit(benchmark::kMicrosecond);

// The same export to a file that does not exist yet, the usual case: replacing
// an existing file makes the file system flush the new one first.
void BM_BuildAndWriteNewSheet(benchmark::State& state) {
  TCharacter& c = Archmage().character;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "tamsholt-sheet-bench-new.txt";
  std::filesystem::remove(path);
  for (auto _ : state) {
    TDNDOutput output;
    LayOutCharacterSheet(c, output);
    output.WriteToFile(path.string());
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndWriteNewSheet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
