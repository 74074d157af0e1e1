// Work that must grow in step with its input: each case runs two sizes four
// times apart, so the ratio of their times shows how it grows (about 4 when
// linear, 16 when it grows with the square).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "sheet/DNDSheetFormat.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"
#include "world/WorldCheck.h"
#include "world/WorldJson.h"

namespace {

// Gathering effects: a character whose own languages are all distinct.
void BM_GatherDistinctLanguages(benchmark::State& state) {
  RecordingUserInterface ui;
  SeedRandom(3);
  World().Clear();
  TCharacter hero;
  hero.Reset();
  for (int i = 0; i < state.range(0); ++i)
    hero.BaseEffects.FreeLanguages.Add(World().FindOrCreateLanguage("Tongue " + std::to_string(i)));
  for (auto _ : state) {
    hero.Recalculate();
    benchmark::DoNotOptimize(hero.FreeLanguages.Count());
  }
  hero.Reset();
  World().Clear();
}
BENCHMARK(BM_GatherDistinctLanguages)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Destroying a character's learned feats, as every reset or reload does.
void BM_DestroyManyFeats(benchmark::State& state) {
  RecordingUserInterface ui;
  World().Clear();
  TBaseFeat* feat = World().FindOrCreateFeat("Weapon Focus");
  TCharacter hero;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) new TTrainedFeat(feat, &hero.LearnedFeats);
    hero.Reset();
    benchmark::DoNotOptimize(hero.LearnedFeats.Count());
  }
  World().Clear();
}
BENCHMARK(BM_DestroyManyFeats)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Gathering a character of many classes, one of which casts for the others,
// and its skill points.
void BM_GatherManyClasses(benchmark::State& state) {
  RecordingUserInterface ui;
  SeedRandom(3);
  World().Clear();
  TBaseClass* fighter = World().FindOrCreateClass("Fighter");
  fighter->LevelAt(1).Points.SkillPoints = 2;
  fighter->LevelAt(1).Points.ExtraCasterLevel = 1;
  TBaseClass* wizard = World().FindOrCreateClass("Wizard");
  TCharacter hero;
  hero.Reset();
  new TTrainedClass(wizard, &hero.Classes);
  for (int i = 1; i < state.range(0); ++i) {
    auto* cls = new TTrainedClass(fighter, &hero.Classes);
    cls->CasterClassName = "wizard";
  }
  for (auto _ : state) {
    hero.Recalculate();
    benchmark::DoNotOptimize(hero.TotalSkillPoints());
  }
  hero.Reset();
  World().Clear();
}
BENCHMARK(BM_GatherManyClasses)->Arg(3000)->Arg(12000)->Unit(benchmark::kMillisecond);

// Showing a character: one who learned many languages, read from JSON,
// refreshed, and the languages still to learn counted.
void BM_ShowCharacterOfManyLanguages(benchmark::State& state) {
  RecordingUserInterface ui;
  World().Clear();
  TJson names = TJson::array();
  for (int i = 0; i < state.range(0); ++i) {
    const std::string name = "Tongue " + std::to_string(i);
    World().FindOrCreateLanguage(name);
    names.push_back(name);
  }
  const TJson document = {{"Name", "Polyglot"}, {"BaseEffects", {{"FreeLanguages", names}}}};
  for (auto _ : state) {
    TCharacter hero;
    hero.Reset();
    JsonToCharacter(document, hero, "polyglot.json");
    hero.Recalculate();
    benchmark::DoNotOptimize(hero.LanguageAllowance() - hero.FreeLanguages.Count());
    hero.Reset();
  }
  World().Clear();
}
BENCHMARK(BM_ShowCharacterOfManyLanguages)->Arg(30000)->Arg(120000)->Unit(benchmark::kMillisecond);

// Resident bytes of the process ("VmRSS") or its peak since the last reset ("VmHWM").
std::size_t StatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::stoull(line.substr(prefix.size())) * 1024;
  return 0;
}

// Building a world file from JSON, as `world build` does: a world of many
// spells, parsed, built and saved; the peak memory it takes per byte of
// its JSON text (the build's own check of the world included).
void BM_BuildWorldOfSpells(benchmark::State& state) {
  RecordingUserInterface ui;
  std::string text = "{\"Classes\": [{\"Name\": \"Wizard\"}], \"Spells\": [";
  for (int i = 0; i < state.range(0); ++i) {
    if (i) text += ",";
    text += "{\"Name\": \"Spell " + std::to_string(i) +
            "\", \"Description\": \"A spell of the growth benchmark.\", \"School\": \"Evocation\", "
            "\"Levels\": [{\"Class\": \"Wizard\", \"Level\": " + std::to_string(i % 10) +
            "}], \"Components\": [\"V\", \"S\"], \"Range\": \"Close\", \"Duration\": \"1 round/level\"}";
  }
  text += "]}";
  const std::string path = "/tmp/tamsholt-growth-spells-" + std::to_string(state.range(0)) + ".tw3";
  double worst = 0;
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::size_t before = StatusBytes("VmRSS");
    {
      TWorld w;
      // Handed over as the tool does, without a copy of the document.
      std::vector<TWorldJsonSource> sources;
      sources.push_back(ParseWorldJson(text, "spells.json"));
      JsonToWorld(sources, w);
      sources.clear();
      if (!w.SaveToFile(path)) state.SkipWithError("save failed");
      benchmark::DoNotOptimize(CheckWorld(w).size());
    }
    const std::size_t peak = StatusBytes("VmHWM");
    worst = std::max(worst, static_cast<double>(peak > before ? peak - before : 0) / text.size());
  }
  std::remove(path.c_str());
  state.counters["json_bytes"] = static_cast<double>(text.size());
  state.counters["peak_bytes_per_json_byte"] = worst;
}
BENCHMARK(BM_BuildWorldOfSpells)->Arg(100000)->Arg(400000)->Iterations(2)->Unit(benchmark::kMillisecond);

// Reading JSON: a world of many skills, parsed and built.
void BM_BuildWorldOfSkills(benchmark::State& state) {
  std::string text = "{\"Skills\": [";
  for (int i = 0; i < state.range(0); ++i) {
    if (i) text += ",";
    text += "{\"Name\": \"Skill " + std::to_string(i) + "\", \"KeyAbility\": \"INT\"}";
  }
  text += "]}";
  for (auto _ : state) {
    TWorld w;
    JsonToWorld({ParseWorldJson(text, "skills.json")}, w);
    benchmark::DoNotOptimize(w.Skills.Count());
  }
}
BENCHMARK(BM_BuildWorldOfSkills)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Reading JSON: a class with far too many levels, refused after the parse.
void BM_RefuseClassOfManyLevels(benchmark::State& state) {
  std::string text = "{\"Classes\": [{\"Name\": \"K\", \"Levels\": [";
  for (int i = 0; i < state.range(0); ++i) text += i ? ",{}" : "{}";
  text += "]}]}";
  for (auto _ : state) {
    TWorld w;
    try {
      JsonToWorld({ParseWorldJson(text, "levels.json")}, w);
    } catch (const EWorldJsonError&) {
    }
  }
}
BENCHMARK(BM_RefuseClassOfManyLevels)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Wrapping a long text of one paragraph on the sheet's width.
void BM_WrapLongText(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "a quiet watchful owner ";
  for (auto _ : state) benchmark::DoNotOptimize(WrapText(text, 79).size());
}
BENCHMARK(BM_WrapLongText)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
