// Recalculate, save and load of a large character: 20 levels in four
// classes, 20 feats, 30 skill entries, 40 known spells and 30 items.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterHistory.h"
#include "model/DNDRandom.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// Fills the shared World() first, because the hero is then put together from pointers to its
// entries. The world is also saved to a temporary folder, which lives as long as this object.
struct TLargeCharacter {
  TLargeCharacter() {
    // A fixed seed before anything else, so that random draws do not differ from run to run.
    SeedRandom(7);
    TWorld& w = World();
    w.Clear();
    for (const char* d : {"(none)", "Fire", "Sun", "War"}) w.FindOrCreateDomain(d);
    TBaseRace* race = w.FindOrCreateRace("Human");
    race->Size = 4;
    race->Points.ArmorClass = 10;
    race->Points.Speed = 30;
    for (int i = 0; i < 40; ++i) {
      TBaseSkill* skill = w.FindOrCreateSkill("Skill " + std::to_string(i));
      skill->KeyAbility = i % 6;
    }
    for (int i = 0; i < 60; ++i) {
      TBaseFeat* feat = w.FindOrCreateFeat("Feat " + std::to_string(i));
      feat->Points.Initiative = i % 2;
      // The 60 feats share ten weapons: feats 3, 13 and 23 all name "Weapon 3".
      feat->FreeWeapons.Add(w.FindOrCreateWeapon("Weapon " + std::to_string(i % 10)));
    }
    const char* names[] = {"Fighter", "Wizard", "Cleric", "Rogue"};
    for (int c = 0; c < 4; ++c) {
      TBaseClass* cls = w.FindOrCreateClass(names[c]);
      cls->HitDie = 6 + 2 * c;
      cls->CastingAbility = 3 + c % 3;
      // Each class gets 10 main skills and 30 cross-class ones: for c = 1 the main skills are
      // those at 1, 5, 9 up to 37.
      for (int s = 0; s < 40; ++s)
        (s % 4 == c ? cls->MainSkills : cls->CrossClassSkills).Add(w.Skills.Items(s));
      for (int level = 1; level <= 20; ++level) {
        TLevel& l = cls->LevelAt(level);
        l.Points.SetToHit(0, 1);
        l.Points.SkillPoints = 2 + c;
        l.Saves.Fortitude = level % 2;
        // Level 1 sets 3 at index 0 and -1 at the others. Later levels set 1 below level / 2:
        // level 7 at indexes 0 to 2, level 20 at all ten.
        for (int s = 0; s < 10; ++s) l.Points.SetArcane(s, level == 1 ? (s == 0 ? 3 : -1) : (s < level / 2 ? 1 : 0));
        // Levels 3, 6 and so on to 18 give six abilities per class. The odd ones (3, 9, 15) share
        // the group 1 + c, the even ones have group 0.
        if (level % 3 == 0) {
          auto* ability = new TClassAbility;
          ability->SetName(std::string(names[c]) + " ability " + std::to_string(level));
          ability->AbilityGroup = level % 2 ? 1 + c : 0;
          l.ClassAbilities.Add(ability);
        }
      }
    }
    for (int i = 0; i < 60; ++i) {
      TBaseSpell* spell = w.FindOrCreateSpell("Spell " + std::to_string(i));
      // The hero's spells are added below with the same two formulas, class 1 + i % 2 and level i
      // % 6, so keep both places in step.
      spell->Levels.Add(w.Classes.Items(1 + i % 2), "", i % 6);
    }
    for (int i = 0; i < 30; ++i) {
      TDNDItem* item = w.FindOrCreateItem("Item " + std::to_string(i));
      item->ItemType = i % 3 == 0 ? itWeapon : (i % 3 == 1 ? itArmor : itAdventuringGear);
      item->DamageDice = 1;
      item->DamageDie = 8;
      item->Proficiency = "Weapon " + std::to_string(i % 10);
      item->Abilities.Strength = i % 2;
    }

    // The process id keeps benchmarks running at the same time out of each other's folder.
    Folder = std::filesystem::temp_directory_path() / ("tamsholt-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    w.SaveToFile((Folder / "bench.tw3").string());
    w.FileName = (Folder / "bench.tw3").string();

    // Folder and file name together lead to the world saved above. The load benchmarks set the
    // same folder on their own characters.
    Hero.CampaignsFolder = Folder.string();
    Hero.CampaignFile = "bench.tw3";
    Hero.SetName("Benchmark hero");
    Hero.SetRace(race);
    // Four classes at level 5 make the 20 levels.
    for (int c = 0; c < 4; ++c) Hero.AddClass(w.Classes.Items(c))->SetLevel(5);
    // The 30 entries go round the four classes, so class 0 gets some too. The history benchmarks
    // rely on this when they take its first bought skill.
    for (int s = 0; s < 30; ++s) Hero.AddSkillRank(w.Classes.Items(s % 4), w.Skills.Items(s), "")->Ranks = 3;
    for (int f = 0; f < 20; ++f) Hero.LearnFeat(w.Feats.Items(f), "");
    for (int s = 0; s < 40; ++s) Hero.AddSpell(w.Classes.Items(1 + s % 2), w.Spells.Items(s), s % 6);
    for (int i = 0; i < 30; ++i) {
      Hero.Buy(w.Items.Items(i), true);
      // Last() is the item just bought, so Equip has to follow Buy directly. Only the first ten
      // are equipped.
      if (i < 10) Hero.Equip(Hero.Inventory.Last(), 0);
    }
    Hero.Recalculate();
    // A snapshot for the load benchmark and the size counters; later changes to Hero do not reach
    // it.
    Bytes = Hero.SaveToBytes();
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~TLargeCharacter() {
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }

  // Declared before Hero, so it is constructed earlier and destroyed later than the character.
  RecordingUserInterface Ui;
  TCharacter Hero;
  std::filesystem::path Folder;
  std::string Bytes;
};

// Built on first use and shared by all benchmarks here, so what one changes in Hero stays changed
// for the next.
TLargeCharacter& Large() {
  static TLargeCharacter large;
  return large;
}

void BM_Recalculate(benchmark::State& state) {
  TCharacter& hero = Large().Hero;
  for (auto _ : state) {
    hero.Recalculate();
    benchmark::DoNotOptimize(hero.Points.Level);
  }
}
BENCHMARK(BM_Recalculate);

void BM_SaveToBytes(benchmark::State& state) {
  TCharacter& hero = Large().Hero;
  for (auto _ : state) benchmark::DoNotOptimize(hero.SaveToBytes());
  state.counters["bytes"] = static_cast<double>(Large().Bytes.size());
}
BENCHMARK(BM_SaveToBytes);

// Every iteration writes the same path, so all but the first find a file already there.
void BM_SaveToFile(benchmark::State& state) {
  TCharacter& hero = Large().Hero;
  const std::string path = (Large().Folder / "hero.tc3").string();
  for (auto _ : state) benchmark::DoNotOptimize(hero.SaveToFile(path));
}
BENCHMARK(BM_SaveToFile);

void BM_LoadFromBytes(benchmark::State& state) {
  const std::string& bytes = Large().Bytes;
  TCharacter loaded;
  loaded.CampaignsFolder = Large().Folder.string();
  for (auto _ : state) {
    // The character is reused, so the time includes clearing what the previous iteration loaded.
    loaded.Reset();
    benchmark::DoNotOptimize(loaded.LoadFromBytes(bytes, "hero.tc3"));
  }
}
BENCHMARK(BM_LoadFromBytes);

void BM_LoadFromFile(benchmark::State& state) {
  const std::string path = (Large().Folder / "hero-load.tc3").string();
  // Written before the loop, untimed and under its own name, so this benchmark does not need
  // BM_SaveToFile to have run.
  Large().Hero.SaveToFile(path);
  TCharacter loaded;
  loaded.CampaignsFolder = Large().Folder.string();
  for (auto _ : state) {
    loaded.Reset();
    benchmark::DoNotOptimize(loaded.LoadFromFile(path));
  }
}
BENCHMARK(BM_LoadFromFile);

// One undo step as the window takes it: the character's bytes after a
// change (a skill rank up or down), recorded against the state before.
void BM_HistoryStep(benchmark::State& state) {
  TCharacter& hero = Large().Hero;
  TCharacterHistory history;
  history.Reset(hero.SaveToBytes(), true);
  TTrainedSkill* skill = hero.Classes.Items(0)->BoughtSkills.Items(0);
  int flip = 0;
  for (auto _ : state) {
    // Goes up on even counts and down on odd ones, so the rank moves between two values and each
    // recorded state differs from the one before.
    skill->Ranks += (flip++ % 2) ? -1 : 1;
    history.Record(hero.SaveToBytes(), "Skill rank");
  }
  // The divisor is at least 1, so a history without steps gives no division by zero.
  state.counters["bytes_per_step"] =
      static_cast<double>(history.StepBytes()) / static_cast<double>(std::max<std::size_t>(1, history.StepCount()));
  state.counters["character_bytes"] = static_cast<double>(Large().Bytes.size());
}
BENCHMARK(BM_HistoryStep);

// Undo as the window takes it: the bytes of the state before, read back.
void BM_HistoryUndo(benchmark::State& state) {
  TCharacter& hero = Large().Hero;
  TCharacterHistory history;
  history.Reset(hero.SaveToBytes(), true);
  TTrainedSkill* skill = hero.Classes.Items(0)->BoughtSkills.Items(0);
  skill->Ranks += 1;
  history.Record(hero.SaveToBytes(), "Skill rank");
  // The raised rank is already recorded, so the shared hero gets its old value back.
  skill->Ranks -= 1;
  TCharacter loaded;
  loaded.CampaignsFolder = Large().Folder.string();
  for (auto _ : state) {
    // With one step recorded, the iterations alternate: the first undoes it, the second finds
    // nothing to undo and redoes it. Both directions thus enter the average.
    const std::string& bytes = history.CanUndo() ? history.Undo() : history.Redo();
    loaded.Reset();
    benchmark::DoNotOptimize(loaded.LoadFromBytes(bytes, "undo"));
  }
}
BENCHMARK(BM_HistoryUndo);

}  // namespace

BENCHMARK_MAIN();
