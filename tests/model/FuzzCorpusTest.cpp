// Replays the fuzz seeds (fuzz/corpus) and every input the fuzzers found
// (fuzz/crashes) through the same readers the fuzz targets drive. Each input
// must load, or be refused the documented way: a message and an untouched
// global world for the file readers, EWorldJsonError or DNDException for
// the JSON builders. Seeds are valid files and must load.
#include <gtest/gtest.h>

#include <algorithm>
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

  RecordingUserInterface ui;
  fs::path folder;
  std::string homeWorld;
};

}  // namespace

TEST_F(FuzzCorpusTest, WorldFilesLoadOrAreRefusedWithoutChangingTheWorld) {
  for (const std::string area : {"corpus", "crashes"}) {
    for (const fs::path& file : Inputs(area, "world")) {
      SCOPED_TRACE(file.string());
      SentinelWorld();
      const TWorldState before(World());
      ui.messages.clear();
      bool loaded = false;
      try {
        loaded = World().LoadFromFile(file.string());
      } catch (const std::exception& e) {
        ADD_FAILURE() << "exception escaped the world loader: " << e.what();
        continue;
      }
      if (loaded) {
        EXPECT_EQ(World().FileName, file.string());
      } else {
        EXPECT_EQ(ui.messages.size(), 1u) << "a refusal says why, once";
        EXPECT_TRUE(TWorldState(World()) == before) << "a refused file changed the world";
      }
      if (area == "corpus") {
        EXPECT_TRUE(loaded) << "a seed is a valid world file";
      }

      // The world tools' record reader refuses with its own exceptions only.
      TWorld records;
      try {
        ReadWorldFileRecords(file.string(), records);
        if (area == "corpus") {
          EXPECT_FALSE(records.Items.Empty());
        }
      } catch (const DNDException&) {
      } catch (const EWorldJsonError&) {
      } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected exception from the record reader: " << e.what();
      }
    }
  }
}

TEST_F(FuzzCorpusTest, CharacterFilesLoadOrAreRefusedWithoutChangingTheWorld) {
  for (const std::string area : {"corpus", "crashes"}) {
    for (const fs::path& file : Inputs(area, "character")) {
      SCOPED_TRACE(file.string());
      World().Clear();
      ASSERT_TRUE(World().LoadFromFile(homeWorld));
      const TWorldState before(World());
      ui.messages.clear();
      TCharacter hero;
      hero.CampaignsFolder = (folder / "campaigns").string();
      bool loaded = false;
      try {
        loaded = hero.LoadFromFile(file.string());
      } catch (const std::exception& e) {
        ADD_FAILURE() << "exception escaped the character loader: " << e.what();
        continue;
      }
      if (loaded) {
        EXPECT_EQ(hero.CampaignFile, "fuzz.tw3") << "only the seed world is there to load";
        try {
          hero.Recalculate();
        } catch (const DNDException&) {
          // A refresh may refuse a character with a message.
        } catch (const std::exception& e) {
          ADD_FAILURE() << "unexpected exception from the refresh: " << e.what();
        }
      } else {
        EXPECT_EQ(ui.messages.size(), 1u) << "a refusal says why, once";
        EXPECT_TRUE(TWorldState(World()) == before) << "a refused file changed the world";
      }
      if (area == "corpus") {
        EXPECT_TRUE(loaded) << "a seed is a valid character file";
      }
    }
  }
}

TEST_F(FuzzCorpusTest, JsonInputsBuildOrAreRefusedWithTheirOwnErrors) {
  int worlds = 0;
  int characters = 0;
  for (const std::string area : {"corpus", "crashes"}) {
    for (const fs::path& file : Inputs(area, "json")) {
      SCOPED_TRACE(file.string());
      World().Clear();
      ASSERT_TRUE(World().LoadFromFile(homeWorld));

      // As a world: what `world build` does with one file.
      try {
        // Held in a list once: a list made in place would copy the document.
        std::vector<TWorldJsonSource> sources;
        sources.push_back(ParseWorldJson(ReadFile(file), file.string()));
        TWorld built;
        JsonToWorld(sources, built);
        ++worlds;
        // What a dump writes must build again, to the same dump.
        std::vector<TWorldJsonSource> dump;
        dump.push_back(ParseWorldJson(WorldToJsonText(built), "dump.json"));
        TWorld again;
        JsonToWorld(dump, again);
        EXPECT_EQ(WorldToJsonText(again), WorldToJsonText(built));
      } catch (const EWorldJsonError&) {
      } catch (const DNDException&) {
      } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected exception from the world builder: " << e.what();
      }

      // As a character: what `character build` and the sheet command do.
      const TWorldState before(World());
      TCharacter hero;
      hero.CampaignsFolder = (folder / "campaigns").string();
      std::string error;
      bool loaded = false;
      try {
        loaded = LoadCharacterInput(file.string(), hero, error);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "exception escaped the character reader: " << e.what();
        continue;
      }
      if (loaded) {
        ++characters;
        EXPECT_NE(CharacterToJsonText(hero, nullptr), "");
      } else {
        EXPECT_NE(error, "") << "a refusal says why";
        EXPECT_TRUE(TWorldState(World()) == before) << "a refused character changed the world";
      }
    }
  }
  // The seeds hold at least one world and one character that build.
  EXPECT_GE(worlds, 1);
  EXPECT_GE(characters, 1);
}
