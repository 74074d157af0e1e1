// Load and save of a large world file, against merely reading the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "ScaledWorld.h"
#include "model/DNDFile.h"
#include "model/DNDUserInterface.h"
#include "world/DNDWorld.h"
#include "world/WorldJson.h"

namespace {

// A campaign of about 3,000 entries whose records refer to each other the
// way a real one does (prerequisites, class skills, spell levels).
TJson LargeWorldJson() {
  // References between records are plain names, and some point forward: feats name weapons that
  // are added further down. Each index is taken modulo the size of the section it points into, or
  // stays below it, so every numbered name has its record. Changing a section's count means
  // changing the matching modulus elsewhere.
  TJson w = TJson::object();
  w["CampaignName"] = "Benchmark";
  w["ResourceGroups"] = {"Core", "Extra"};
  // The reference into `w` is filled completely before the next section key is added, so it never
  // has to survive a later insertion. Keep this order when adding sections.
  auto& languages = w["Languages"] = TJson::array();
  for (int i = 0; i < 60; ++i)
    languages.push_back({{"Name", "Language " + std::to_string(i)}, {"Description", "Spoken."}});
  // The synergies form a ring: skill 119 names skill (119 + 1) % 120 = 0.
  auto& skills = w["Skills"] = TJson::array();
  for (int i = 0; i < 120; ++i)
    skills.push_back({{"Name", "Skill " + std::to_string(i)},
                      {"KeyAbility", i % 6},
                      {"Synergies", {"Skill " + std::to_string((i + 1) % 120)}}});
  // Feat 699, for example, gives 3 hit points, names weapon 99 and skill 99, and requires feat
  // (699 + 7) % 700 = 6. The feat prerequisites therefore run in circles, and some name feats that
  // come later in the list.
  auto& feats = w["Feats"] = TJson::array();
  for (int i = 0; i < 700; ++i)
    feats.push_back({{"Name", "Feat " + std::to_string(i)},
                     {"Description", "A feat with a description of ordinary length."},
                     {"Points", {{"HitPoints", i % 4}}},
                     {"FreeWeapons", {"Weapon " + std::to_string(i % 200)}},
                     {"Prerequisites",
                      {{"Abilities", {{"Dexterity", 13}}},
                       {"FreeFeats", {"Feat " + std::to_string((i + 7) % 700)}},
                       {"Skills", {{{"Skill", "Skill " + std::to_string(i % 120)}, {"Ranks", 4}}}}}}});
  // Race 0 lists "Language 0" twice; the other races name two different languages.
  auto& races = w["Races"] = TJson::array();
  for (int i = 0; i < 30; ++i)
    races.push_back({{"Name", "Race " + std::to_string(i)},
                     {"Size", "Medium-size"},
                     {"FreeLanguages", {"Language 0", "Language " + std::to_string(i)}},
                     {"RaceAbilities", {{{"Name", "Darkvision"}, {"Description", "60 ft."}}}}});
  // Class i takes twelve consecutive skills starting at its own number: class 39 has skills 39 to
  // 50. All classes share the same twenty ability names, one for each level.
  auto& classes = w["Classes"] = TJson::array();
  for (int i = 0; i < 40; ++i) {
    TJson levels = TJson::array();
    for (int l = 0; l < 20; ++l)
      levels.push_back({{"Points", {{"SkillPoints", 4}, {"ToHit", {1}}, {"Arcane", {1, 1}}}},
                        {"ClassAbilities", {{{"Name", "Ability " + std::to_string(l)}}}}});
    TJson main = TJson::array();
    for (int s = 0; s < 12; ++s) main.push_back("Skill " + std::to_string((i + s) % 120));
    classes.push_back({{"Name", "Class " + std::to_string(i)},
                       {"HitDie", 8},
                       {"MaxLevels", 20},
                       {"MainSkills", main},
                       {"BonusFeats", {"Feat 1", "Feat 2", "Feat 3"}},
                       {"Levels", levels}});
  }
  // Spell 777 belongs to class 17 and domain 17, both at level 7. Since 10 divides 40, all 30
  // spells of a class fall on one spell level; the same holds for the 60 spells of a domain.
  auto& spells = w["Spells"] = TJson::array();
  for (int i = 0; i < 1200; ++i)
    spells.push_back({{"Name", "Spell " + std::to_string(i)},
                      {"Description", "A spell of the benchmark campaign."},
                      {"School", "Evocation"},
                      {"Levels",
                       {{{"Class", "Class " + std::to_string(i % 40)}, {"Level", i % 10}},
                        {{"Domain", "Domain " + std::to_string(i % 20)}, {"Level", i % 10}}}},
                      {"Components", {"V", "S"}},
                      {"Range", "Close"},
                      {"Duration", "1 round/level"}});
  auto& domains = w["Domains"] = TJson::array();
  for (int i = 0; i < 20; ++i) domains.push_back({{"Name", "Domain " + std::to_string(i)}});
  auto& weapons = w["Weapons"] = TJson::array();
  for (int i = 0; i < 200; ++i)
    weapons.push_back({{"Name", "Weapon " + std::to_string(i)}, {"Category", i % 3}});
  // Item 499 costs 499 gold and names weapon 99 as its proficiency.
  auto& items = w["Items"] = TJson::array();
  for (int i = 0; i < 500; ++i)
    items.push_back({{"Name", "Item " + std::to_string(i)},
                     {"Cost", {{"Gold", i}}},
                     {"Weight", 3},
                     {"Proficiency", "Weapon " + std::to_string(i % 200)},
                     {"DamageDice", 1},
                     {"DamageDie", 8}});
  return w;
}

// Quiet stand-in: a benchmark run must not print messages.
class QuietUserInterface : public TUserInterface {
public:
  void NoticeChanged(const TNoticeState&) override {}
  // Standard error keeps these messages apart from the results, which the benchmark library prints
  // to standard output by default.
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  // Answers at once, so a question can't hold up an unattended run.
  TAnswer Ask(const std::string&, TQuestionKind) override { return TAnswer::Cancel; }
};

// The shared fixture: it builds the large world from JSON, saves it once and keeps both the world
// and the file's path for the benchmarks. `Ui` is declared before `World` and so is destroyed
// after it.
struct LargeWorldFile {
  LargeWorldFile() {
    // Installed before the world is built and saved, so that messages from those steps already go
    // to `Ui`. Benchmarks that need only this effect call Large() and ignore its result.
    SetUserInterface(&Ui);
    Folder = std::filesystem::temp_directory_path() / "tamsholt-world-bench";
    std::filesystem::create_directories(Folder);
    Path = (Folder / "large.tw3").string();
    JsonToWorld({TWorldJsonSource{"bench", LargeWorldJson()}}, World);
    // Without this file the benchmarks that read it have nothing to measure, and no benchmark
    // state is at hand here to report the failure to.
    if (!World.SaveToFile(Path)) std::abort();
    // Counts top-level records only. The loops above make 2,870 of them; the 800 class levels are
    // not included.
    Entries = World.Languages.Count() + World.Skills.Count() + World.Feats.Count() +
              World.Races.Count() + World.Classes.Count() + World.Spells.Count() +
              World.Domains.Count() + World.Weapons.Count() + World.Items.Count();
    Bytes = std::filesystem::file_size(Path);
  }
  QuietUserInterface Ui;
  std::filesystem::path Folder;
  std::string Path;
  TWorld World;
  int Entries = 0;
  std::uintmax_t Bytes = 0;
};

// Built on the first call, so a filtered run that needs no large world doesn't pay for it. Call it
// before the timed loop, or the building is measured too.
LargeWorldFile& Large() {
  static LargeWorldFile file;
  return file;
}

void BM_ReadFileIntoMemory(benchmark::State& state) {
  LargeWorldFile& f = Large();
  // Stream, buffer and string are new each time, so their allocation and the copy out of the
  // buffer count as part of the read.
  for (auto _ : state) {
    std::ifstream in(f.Path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string data = buffer.str();
    benchmark::DoNotOptimize(data.data());
  }
  state.counters["bytes"] = static_cast<double>(f.Bytes);
}

void BM_LoadWorld(benchmark::State& state) {
  LargeWorldFile& f = Large();
  // One world takes all the loads, so from the second iteration on it is loaded over what the
  // previous one left.
  TWorld w;
  for (auto _ : state) {
    if (!w.LoadFromFile(f.Path)) state.SkipWithError("load failed");
  }
  state.counters["entries"] = f.Entries;
}

void BM_SaveWorld(benchmark::State& state) {
  LargeWorldFile& f = Large();
  // A separate target leaves large.tw3 untouched for the benchmarks that load it.
  const std::string out = (f.Folder / "saved.tw3").string();
  for (auto _ : state) {
    if (!f.World.SaveToFile(out)) state.SkipWithError("save failed");
  }
  state.counters["entries"] = f.Entries;
}

// Sections written into memory only: the save without the file system.
void BM_SaveWorldToMemory(benchmark::State& state) {
  LargeWorldFile& f = Large();
  for (auto _ : state) {
    // A fresh stream for each save keeps the bytes of earlier iterations from piling up.
    TDNDStream s;
    s.SetLookup(f.World);
    f.World.SaveToStream(s);
    benchmark::DoNotOptimize(s.Data().data());
  }
}

// The file part of a save alone: the same bytes written to a temporary
// file, flushed to disk and renamed over the target, as a save does.
void BM_SaveFilePartOnly(benchmark::State& state) {
  LargeWorldFile& f = Large();
  TDNDStream s;
  s.SetLookup(f.World);
  // The magic string and version go ahead of the sections. All of this is done once, outside the
  // loop, so that only file work is timed.
  s.WriteString(TWorld::Magic);
  s.WriteVersion(1);
  f.World.SaveToStream(s);
  // A reference into `s`, not a copy: the stream must stay alive and unchanged while the loop
  // writes.
  const std::string& bytes = s.Data();
  const std::string out = (f.Folder / "saved-bytes.tw3").string();
  // The temporary sits in the target's folder because a rename can't cross file systems.
  const std::string temp = out + ".tmp";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      state.SkipWithError("cannot open");
      break;
    }
    std::size_t done = 0;
    // write() may accept fewer bytes than asked, so the loop goes on from `done`. An error or a
    // zero result ends it early, and the size check below then reports the failure.
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // The flush comes before the rename, so the target's name never passes to data that has not
    // reached the disk. A short write skips the flush.
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), out.c_str()) != 0) {
      state.SkipWithError("write failed");
      break;
    }
  }
}

// Creating the large world's objects with their defaults and nothing read:
// the part of a load that is object construction alone.
void BM_CreateObjectsOnly(benchmark::State& state) {
  // The counts are read from the built world, so changes to the sizes in LargeWorldJson carry
  // over. A class gets one call here, with none for its twenty levels.
  LargeWorldFile& f = Large();
  for (auto _ : state) {
    for (int i = 0; i < f.World.Languages.Count(); ++i) NewCatalogueObject<TLanguage>();
    for (int i = 0; i < f.World.Skills.Count(); ++i) NewCatalogueObject<TBaseSkill>();
    for (int i = 0; i < f.World.Feats.Count(); ++i) NewCatalogueObject<TBaseFeat>();
    for (int i = 0; i < f.World.Races.Count(); ++i) NewCatalogueObject<TBaseRace>();
    for (int i = 0; i < f.World.Classes.Count(); ++i) NewCatalogueObject<TBaseClass>();
    for (int i = 0; i < f.World.Spells.Count(); ++i) NewCatalogueObject<TBaseSpell>();
    for (int i = 0; i < f.World.Domains.Count(); ++i) NewCatalogueObject<TDomain>();
    for (int i = 0; i < f.World.Weapons.Count(); ++i) NewCatalogueObject<TWeapon>();
    for (int i = 0; i < f.World.Items.Count(); ++i) NewCatalogueObject<TDNDItem>();
  }
}

void BM_LookupByName(benchmark::State& state) {
  LargeWorldFile& f = Large();
  TWorld w;
  if (!w.LoadFromFile(f.Path)) std::abort();
  // Must be a name the world holds, spell 0 to 1199, so that this measures finding and not
  // creating. The string is made outside the loop to keep its construction out of the time.
  const std::string name = "Spell 777";
  for (auto _ : state) benchmark::DoNotOptimize(w.FindOrCreateSpell(name));
}

void BM_LoadCoreRules(benchmark::State& state) {
  const std::string path = std::string(TEST_BIN_DIR) + "/campaigns/corerules.tw3";
  // Checked before Large(), so a build without the core rules skips at once and doesn't first
  // build the large world.
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("no corerules.tw3 built");
    return;
  }
  Large();  // installs the quiet user interface
  TWorld w;
  for (auto _ : state) {
    if (!w.LoadFromFile(path)) state.SkipWithError("load failed");
  }
}

void BM_SaveCoreRules(benchmark::State& state) {
  const std::string path = std::string(TEST_BIN_DIR) + "/campaigns/corerules.tw3";
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("no corerules.tw3 built");
    return;
  }
  LargeWorldFile& f = Large();
  TWorld w;
  if (!w.LoadFromFile(path)) std::abort();
  // Saved into the benchmark's folder, so the built corerules.tw3 that other benchmarks load stays
  // as it was.
  const std::string out = (f.Folder / "corerules-saved.tw3").string();
  for (auto _ : state) {
    if (!w.SaveToFile(out)) state.SkipWithError("save failed");
  }
}

// The floor of a load and the load itself, alternately on the same file of
// N times the core rules: reading its bytes into a buffer used again each
// time and touching every byte, then loading it into a world.
void BM_LoadOverRead(benchmark::State& state) {
  Large();  // installs the quiet user interface
  const std::string path = scaled_world::File(static_cast<int>(state.range(0)));
  std::string buffer;
  TWorld w;
  double read = 0, load = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      const std::size_t size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
      ::lseek(fd, 0, SEEK_SET);
      // The buffer only grows, so just the first iteration pays for allocating and clearing it.
      if (buffer.size() < size) buffer.resize(size);
      std::size_t done = 0;
      while (done < size) {
        const ssize_t n = ::read(fd, buffer.data() + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
      unsigned sum = 0;
      // Adds up only the bytes really read. The sum may wrap around, which is well defined for an
      // unsigned type; its value is not used otherwise.
      for (std::size_t i = 0; i < done; ++i) sum += static_cast<unsigned char>(buffer[i]);
      benchmark::DoNotOptimize(sum);
    }
    // Ends the read and starts the load. With the read first, the load usually finds the file in
    // the system's cache, so the comparison leaves the disk out.
    auto middle = std::chrono::steady_clock::now();
    if (!w.LoadFromFile(path)) state.SkipWithError("load failed");
    auto end = std::chrono::steady_clock::now();
    read += std::chrono::duration<double>(middle - start).count();
    load += std::chrono::duration<double>(end - middle).count();
    // Only the load becomes the reported time, which is why the registrations need
    // UseManualTime(); the read shows up in the counters alone.
    state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
  }
  state.counters["read_ms"] = 1000 * read / static_cast<double>(state.iterations());
  // A ratio of totals over the same iterations: 400 ms of loading against 100 ms of reading gives
  // 4.
  state.counters["load_over_read"] = load / read;
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

}  // namespace

// Every load keeps its objects until the program ends: few runs of the large ones.
BENCHMARK(BM_LoadOverRead)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// The fixed counts bound the memory: 10 loads of 16 times the core rules make 160 times their
// size, and 4 loads of 64 times make 256.
BENCHMARK(BM_LoadOverRead)->Arg(16)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOverRead)->Arg(64)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorldToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFilePartOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateObjectsOnly)->Unit(benchmark::kMillisecond);
// Without a unit the library reports nanoseconds, which suits a single lookup.
BENCHMARK(BM_LookupByName);
BENCHMARK(BM_LoadCoreRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCoreRules)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Only after the last benchmark, since BM_LoadOverRead reads the scaled files while it runs.
  scaled_world::RemoveAll();
  return 0;
}
