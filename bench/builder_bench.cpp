// Building a finished character in one go on the core rules world: a
// 20th-level character must take well under 50 ms. Each run takes another
// seed, so the figure covers many different characters.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterBuilder.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// The static local loads the world at the first call only. Later calls return that first result, a
// failure included, so no benchmark times the reading of the file.
bool LoadCoreRules() {
  static const bool loaded = World().LoadFromFile(TEST_BIN_DIR "/campaigns/corerules.tw3");
  return loaded;
}

// Shared body of the benchmarks below. The level counts in `classes` add up to the level of the
// finished character.
void Build(benchmark::State& state, const char* race, std::vector<TClassRequest> classes) {
  RecordingUserInterface ui;
  if (!LoadCoreRules()) {
    state.SkipWithError("the core rules world is not built");
    return;
  }
  TBuildRequest request;
  request.RaceName = race;
  request.Classes = std::move(classes);
  // Starts at 1 again on each call, so two calls with the same number of iterations build from the
  // same seeds: 1, 2, 3 and so on.
  std::uint64_t seed = 1;
  TCharacter character;
  for (auto _ : state) {
    request.Seed = seed++;
    const TBuildResult result = BuildCharacter(character, request);
    // Leaving the loop early is allowed only because SkipWithError has been called first.
    if (!result.Ok()) {
      state.SkipWithError(result.Error.c_str());
      return;
    }
    benchmark::DoNotOptimize(character.HitPointsTotal());
  }
}

void BM_Fighter20(benchmark::State& state) { Build(state, "Dwarf", {{"Fighter", 20}}); }
BENCHMARK(BM_Fighter20)->Unit(benchmark::kMillisecond);

void BM_Wizard20(benchmark::State& state) { Build(state, "Elf", {{"Wizard", 20}}); }
BENCHMARK(BM_Wizard20)->Unit(benchmark::kMillisecond);

void BM_Cleric20(benchmark::State& state) { Build(state, "Human", {{"Cleric", 20}}); }
BENCHMARK(BM_Cleric20)->Unit(benchmark::kMillisecond);

void BM_RogueShadowdancer20(benchmark::State& state) {
  // 12 + 8 gives 20 levels, which keeps this case comparable with the single-class ones.
  Build(state, "Halfling", {{"Rogue", 12}, {"Shadowdancer", 8}});
}
BENCHMARK(BM_RogueShadowdancer20)->Unit(benchmark::kMillisecond);

void BM_Fighter1(benchmark::State& state) { Build(state, "Human", {{"Fighter", 1}}); }
BENCHMARK(BM_Fighter1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
