// Replays the fuzz seeds (fuzz/corpus) and every input the fuzzers found
// (fuzz/crashes) through the same readers the fuzz targets drive. Each input
// must load, or be refused the documented way: a message and an untouched
// global world for the file readers, EWorldJsonError or DNDException for
// the JSON builders. Seeds are valid files and must load; a found input is
// replayed in a child process, so one that still crashes fails alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/RecordingUserInterface.h"

#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "world/DNDWorld.h"
#include "world/WorldJson.h"

namespace fs = std::filesystem;

namespace {

fs::path RepoRoot() { return fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path(); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The files of fuzz/<area>/<kind>, sorted; none when the folder is missing.
std::vector<fs::path> Inputs(const std::string& area, const std::string& kind) {
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path folder = RepoRoot() / "fuzz" / area / kind;
  if (!fs::is_directory(folder, ec)) return files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().filename().string().front() != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// What a refusal must leave alone: every master list's members and the texts.
struct TWorldState {
  explicit TWorldState(const TWorld& w)
      : Members{w.Races.Raw(), w.Classes.Raw(), w.Skills.Raw(), w.Feats.Raw(), w.Languages.Raw(),
                w.Spells.Raw(), w.Domains.Raw(), w.Weapons.Raw(), w.Items.Raw()},
        Texts{w.Author, w.Email, w.Url, w.CampaignName, w.FileName},
        Groups(w.ResourceGroups) {}
  bool operator==(const TWorldState&) const = default;
  std::array<std::vector<TPrimalDNDObject*>, 9> Members;
  std::array<std::string, 5> Texts;
  std::vector<std::string> Groups;
};

class FuzzCorpusTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("tamsholt-fuzzcorpus-" + std::to_string(::getpid()));
    fs::create_directories(folder / "campaigns");
    // The world the fuzz character inputs name, built as the fuzz targets build it.
    TWorld seed;
    JsonToWorld(ReadWorldJsonSources((RepoRoot() / "fuzz/seeds/fuzzworld.json").string()), seed);
    homeWorld = (folder / "campaigns" / "fuzz.tw3").string();
    ASSERT_TRUE(seed.SaveToFile(homeWorld));
    fs::copy_file(homeWorld, folder / "campaigns" / "other.tw3");
  }
  void TearDown() override {
    World().Clear();
    World().OnLoaded = nullptr;
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // A global world with something in it, so that "unchanged" means something.
  void SentinelWorld() {
    World().Clear();
    World().CampaignName = "Sentinel";
    World().FindOrCreateLanguage("Sentinel tongue");
    World().FileName = "sentinel.tw3";
  }

  // Each returns what went wrong with one input ("" when nothing did) and
  // whether it loaded.
  std::string CheckWorldFile(const fs::path& file, bool& loaded);
  std::string CheckCharacterFile(const fs::path& file, bool& loaded);
  std::string CheckJsonFile(const fs::path& file, bool& world, bool& character);

  // Seeds are checked here; inputs the fuzzers found are checked in a child
  // process, so that one that still crashes fails its own check only.
  template <class Check>
  void Replay(const std::string& kind, Check check) {
    for (const fs::path& file : Inputs("corpus", kind)) EXPECT_EQ(check(file), "") << file;
    for (const fs::path& file : Inputs("crashes", kind)) {
      EXPECT_EXIT(
          {
            const std::string problems = check(file);
            std::fputs(problems.c_str(), stderr);
            std::_Exit(problems.empty() ? 0 : 1);
          },
          ::testing::ExitedWithCode(0), "")
          << file;
    }
  }

  RecordingUserInterface ui;
  fs::path folder;
  std::string homeWorld;
};

std::string FuzzCorpusTest::CheckWorldFile(const fs::path& file, bool& loaded) {
  std::string problems;
  SentinelWorld();
  const TWorldState before(World());
  ui.messages.clear();
  loaded = false;
  try {
    loaded = World().LoadFromFile(file.string());
  } catch (const std::exception& e) {
    return std::string("exception escaped the world loader: ") + e.what() + "\n";
  }
  if (loaded && World().FileName != file.string()) problems += "the loaded world does not name its file\n";
  if (!loaded && ui.messages.size() != 1) problems += "a refusal says why, once\n";
  if (!loaded && !(TWorldState(World()) == before)) problems += "a refused file changed the world\n";

  // The world tools' record reader refuses with its own exceptions only.
  TWorld records;
  try {
    ReadWorldFileRecords(file.string(), records);
    if (loaded && records.Items.Count() != World().Items.Count())
      problems += "the record reader and the loader disagree on the items\n";
  } catch (const DNDException&) {
  } catch (const EWorldJsonError&) {
  } catch (const std::exception& e) {
    problems += std::string("unexpected exception from the record reader: ") + e.what() + "\n";
  }
  return problems;
}

std::string FuzzCorpusTest::CheckCharacterFile(const fs::path& file, bool& loaded) {
  std::string problems;
  World().Clear();
  if (!World().LoadFromFile(homeWorld)) return "the seed world does not load\n";
  const TWorldState before(World());
  ui.messages.clear();
  TCharacter hero;
  hero.CampaignsFolder = (folder / "campaigns").string();
  loaded = false;
  try {
    loaded = hero.LoadFromFile(file.string());
  } catch (const std::exception& e) {
    return std::string("exception escaped the character loader: ") + e.what() + "\n";
  }
  if (loaded) {
    if (hero.CampaignFile != "fuzz.tw3" && hero.CampaignFile != "other.tw3")
      problems += "loaded against a world that is not there\n";
    try {
      hero.Recalculate();
    } catch (const DNDException&) {
      // A refresh may refuse a character with a message.
    } catch (const std::exception& e) {
      problems += std::string("unexpected exception from the refresh: ") + e.what() + "\n";
    }
  } else {
    if (ui.messages.size() != 1) problems += "a refusal says why, once\n";
    if (!(TWorldState(World()) == before)) problems += "a refused file changed the world\n";
  }
  return problems;
}

std::string FuzzCorpusTest::CheckJsonFile(const fs::path& file, bool& world, bool& character) {
  std::string problems;
  World().Clear();
  if (!World().LoadFromFile(homeWorld)) return "the seed world does not load\n";
  world = character = false;

  // As a world: what `world build` does with one file.
  try {
    // Held in a list once: a list made in place would copy the document.
    std::vector<TWorldJsonSource> sources;
    sources.push_back(ParseWorldJson(ReadFile(file), file.string()));
    TWorld built;
    JsonToWorld(sources, built);
    world = true;
    // What a dump writes must build again, to the same dump.
    std::vector<TWorldJsonSource> dump;
    dump.push_back(ParseWorldJson(WorldToJsonText(built), "dump.json"));
    TWorld again;
    JsonToWorld(dump, again);
    if (WorldToJsonText(again) != WorldToJsonText(built)) problems += "the dump changes when built again\n";
  } catch (const EWorldJsonError&) {
  } catch (const DNDException&) {
  } catch (const std::exception& e) {
    problems += std::string("unexpected exception from the world builder: ") + e.what() + "\n";
  }

  // As a character: what `character build` and the sheet command do.
  const TWorldState before(World());
  TCharacter hero;
  hero.CampaignsFolder = (folder / "campaigns").string();
  std::string error;
  try {
    character = LoadCharacterInput(file.string(), hero, error);
  } catch (const std::exception& e) {
    return problems + "exception escaped the character reader: " + e.what() + "\n";
  }
  if (character && CharacterToJsonText(hero, nullptr).empty()) problems += "no JSON for the character\n";
  if (!character && error.empty()) problems += "a refusal says why\n";
  if (!character && !(TWorldState(World()) == before)) problems += "a refused character changed the world\n";
  return problems;
}

}  // namespace

TEST_F(FuzzCorpusTest, WorldFilesLoadOrAreRefusedWithoutChangingTheWorld) {
  int loadedSeeds = 0;
  for (const fs::path& file : Inputs("corpus", "world")) {
    bool loaded = false;
    EXPECT_EQ(CheckWorldFile(file, loaded), "") << file;
    EXPECT_TRUE(loaded) << file << " is a seed, a valid world file";
    loadedSeeds += loaded;
  }
  EXPECT_GE(loadedSeeds, 1);
  Replay("world", [this](const fs::path& f) { bool loaded; return CheckWorldFile(f, loaded); });
}

TEST_F(FuzzCorpusTest, CharacterFilesLoadOrAreRefusedWithoutChangingTheWorld) {
  int loadedSeeds = 0;
  for (const fs::path& file : Inputs("corpus", "character")) {
    bool loaded = false;
    EXPECT_EQ(CheckCharacterFile(file, loaded), "") << file;
    EXPECT_TRUE(loaded) << file << " is a seed, a valid character file";
    loadedSeeds += loaded;
  }
  EXPECT_GE(loadedSeeds, 1);
  Replay("character", [this](const fs::path& f) { bool loaded; return CheckCharacterFile(f, loaded); });
}

TEST_F(FuzzCorpusTest, JsonInputsBuildOrAreRefusedWithTheirOwnErrors) {
  // The seeds hold at least one world and one character that build.
  int worlds = 0;
  int characters = 0;
  for (const fs::path& file : Inputs("corpus", "json")) {
    bool world = false;
    bool character = false;
    EXPECT_EQ(CheckJsonFile(file, world, character), "") << file;
    worlds += world;
    characters += character;
  }
  EXPECT_GE(worlds, 1);
  EXPECT_GE(characters, 1);
  Replay("json", [this](const fs::path& f) {
    bool world;
    bool character;
    return CheckJsonFile(f, world, character);
  });
}

