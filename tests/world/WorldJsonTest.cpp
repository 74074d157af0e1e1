// The world as JSON: round trips, defaults, errors and merging.
#include <gtest/gtest.h>

#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"
#include "world/WorldJson.h"
#include "WorldTestSupport.h"

namespace {

TEST(WorldJson, EveryFieldRoundTripsBothWays) {
  RecordingUserInterface ui;
  TempDir dir;
  const std::string fixture = ReadBytes(FixturePath("everyfield.json"));
  TWorld built;
  BuildWorld(fixture, built);
  const std::string json = WorldToJsonText(built);
  // The dump says what the fixture says (the fixture writes every value
  // that is not a default, so nothing may be lost or added).
  EXPECT_EQ(nlohmann::json::parse(json), nlohmann::json::parse(fixture));

  // JSON -> world file -> JSON.
  const std::string file = dir.File("every.tw3");
  ASSERT_TRUE(built.SaveToFile(file));
  TWorld read;
  ReadWorldFileRecords(file, read);
  EXPECT_EQ(WorldToJsonText(read), json);

  // world file -> JSON -> world file.
  TWorld rebuilt;
  BuildWorld(WorldToJsonText(read), rebuilt);
  EXPECT_EQ(WorldBytes(rebuilt), ReadBytes(file));
}

TEST(WorldJson, FileOrderAndDuplicatesSurviveTheRoundTrip) {
  RecordingUserInterface ui;
  TempDir dir;
  // A loaded world that the program saves: forward references move an entry
  // up the master list, and a second entry of one name stays distinct.
  TWorld built;
  BuildWorld(R"({"Skills": [{"Name": "A", "Synergies": ["C"]}, {"Name": "B"},
                            {"Name": "C", "Synergies": ["D"]}, {"Name": "D"},
                            {"Name": "B", "KeyAbility": "CHA"}]})",
             built);
  const std::string file = dir.File("w.tw3");
  ASSERT_TRUE(built.SaveToFile(file));
  TWorld records;
  ReadWorldFileRecords(file, records);
  ASSERT_EQ(records.Skills.Count(), 5);
  const char* order[] = {"A", "B", "C", "D", "B"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(records.Skills.Items(i)->GetName(), order[i]);
  EXPECT_EQ(records.Skills.Items(4)->KeyAbility, 5);
  TWorld again;
  BuildWorld(WorldToJsonText(records), again);
  EXPECT_EQ(WorldBytes(again), ReadBytes(file));
}

TEST(WorldJson, LeftOutKeysTakeTheConstructorDefaults) {
  TWorld w;
  BuildWorld(R"({"Classes": [{"Name": "K", "Levels": [{"Points": {"ToHit": [1]}}]},
                             {"Name": "Bare"}],
                 "Items": [{"Name": "Rope"}],
                 "Skills": [],
                 "Feats": [{"Name": "F", "Skills": [{"Skill": "Climb"}]}]})",
             w);
  const TBaseClass& k = *w.Classes.Items(0);
  EXPECT_EQ(k.Levels[0].Points.GetToHit(0), 1);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(k.Levels[0].Points.GetToHit(i), -1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(k.Levels[0].Points.GetArcane(i), -1);
  EXPECT_EQ(k.Levels[1].Points.GetToHit(0), 0);
  EXPECT_EQ(w.Items.Items(0)->MaxDexBonus, -1);
  const TTrainedSkill& t = *w.Feats.Items(0)->Skills.Items(0);
  EXPECT_EQ(t.Ranks, 1.0);
  EXPECT_EQ(t.Skill->GetName(), "Climb");

  // Entries at their defaults dump as their names alone; level 1's -1
  // entries are defaults, not values.
  const TJson dumped = WorldToJson(w);
  EXPECT_EQ(dumped["Classes"][1].dump(), R"({"Name":"Bare"})");
  EXPECT_EQ(dumped["Items"][0].dump(), R"({"Name":"Rope"})");
  EXPECT_EQ(dumped["Classes"][0]["Levels"][0].dump(), R"({"Points":{"ToHit":[1,-1,-1,-1,-1]}})");
  EXPECT_FALSE(dumped.contains("Skills"));
  EXPECT_EQ(WorldToJsonText(TWorld()), "{}\n");
}

TEST(WorldJson, TextsAreUtf8InJsonAndWindows1252InTheWorld) {
  TWorld w;
  BuildWorld(R"({"CampaignName": "Caf\u00e9 \u20ac", "Languages": [{"Name": "\u0152l"}]})", w);
  EXPECT_EQ(w.CampaignName, "Caf\xE9 \x80");
  EXPECT_EQ(w.Languages.Items(0)->GetName(), "\x8Cl");
  EXPECT_EQ(WorldToJson(w)["CampaignName"].get<std::string>(), "Caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(WorldJson, ADuplicateKeyIsFoundInAnObjectOfAnyWidth) {
  for (int width : {3, 15, 16, 40}) {
    std::string text = "{\"Feats\": [{";
    for (int i = 0; i < width; ++i) text += "\"k" + std::to_string(i) + "\": 1, ";
    text += "\"k1\": 2}]}";
    try {
      ParseWorldJson(text, "wide.json");
      ADD_FAILURE() << width;
    } catch (const EWorldJsonError& e) {
      EXPECT_EQ(e.Place, "/Feats/0/k1") << width;
      EXPECT_EQ(e.What, "duplicate key \"k1\"") << width;
    }
    // Without the repeat the same object parses, its keys in their order.
    text.replace(text.rfind("\"k1\": 2"), 7, "\"z\": 2");
    const TWorldJsonSource source = ParseWorldJson(text, "wide.json");
    const TJson& feat = source.Document["Feats"][0];
    ASSERT_EQ(feat.size(), static_cast<std::size_t>(width) + 1);
    EXPECT_EQ(feat.begin().key(), "k0");
    EXPECT_EQ(feat["z"], 2);
  }
}

TEST(WorldJson, BadInputNamesTheFileAndThePlace) {
  struct Case {
    const char* label;
    const char* json;
    const char* place;
    const char* what;
  };
  const Case cases[] = {
      {"unknown top-level key", R"({"Campaign": "x"})", "/Campaign", "unknown key"},
      {"typo in a nested key", R"({"Feats": [{"Name": "F", "Prerequisites": {"Abilites": {}}}]})",
       "/Feats/0/Prerequisites/Abilites", "unknown key"},
      {"wrong type", R"({"Classes": [{"Name": "K", "HitDie": "10"}]})", "/Classes/0/HitDie",
       "expected a whole number"},
      {"decimal for an integer", R"({"Races": [{"Name": "R", "LevelCost": 1.5}]})",
       "/Races/0/LevelCost", "expected a whole number"},
      {"integer out of range", R"({"Races": [{"Name": "R", "LevelCost": 2147483648}]})",
       "/Races/0/LevelCost", "32-bit"},
      {"unknown enumeration name", R"({"Weapons": [{"Name": "W", "Category": "martial"}]})",
       "/Weapons/0/Category", "unknown name"},
      {"unknown flag", R"({"Spells": [{"Name": "S", "Components": ["V", "Q"]}]})",
       "/Spells/0/Components/1", "unknown flag"},
      {"too many attacks", R"({"Feats": [{"Name": "F", "Points": {"ToHit": [1,2,3,4,5,6]}}]})",
       "/Feats/0/Points/ToHit", "more than 5"},
      {"too many levels",
       R"({"Classes": [{"Name": "K", "Levels": [{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}]}]})",
       "/Classes/0/Levels", "more than 20"},
      {"missing name", R"({"Languages": [{"Description": "no name"}]})", "/Languages/0",
       "missing \"Name\""},
      {"skill with a description", R"({"Skills": [{"Name": "S", "Description": "x"}]})",
       "/Skills/0/Description", "unknown key"},
      {"trained skill without its skill", R"({"Feats": [{"Name": "F", "Skills": [{"Ranks": 2}]}]})",
       "/Feats/0/Skills/0", "missing \"Skill\""},
      {"entry that is not an object", R"({"Domains": ["Fire"]})", "/Domains/0", "expected an object"},
      {"catalogue that is not an array", R"({"Domains": {"Name": "Fire"}})", "/Domains",
       "expected an array"},
      {"text outside Windows-1252", R"({"Author": "\u4e2d"})", "/Author", "Windows-1252"},
      {"gold dice count that would stall the roll",
       R"({"Classes": [{"Name": "K", "GoldDice": 2000000000}]})", "/Classes/0/GoldDice",
       "gold dice count above 1000"},
      {"reserved byte out of range", R"({"Classes": [{"Name": "K", "Reserved": 256}]})",
       "/Classes/0/Reserved", "0 to 255"},
      {"duplicate key", R"({"Feats": [{"Name": "A"}, {"Name": "B", "Tag": 1, "Tag": 2}]})",
       "/Feats/1/Tag", "duplicate key"},
  };
  for (const Case& c : cases) {
    TWorld w;
    try {
      BuildWorld(c.json, w);
      ADD_FAILURE() << c.label << ": accepted";
    } catch (const EWorldJsonError& e) {
      EXPECT_EQ(e.File, "test.json") << c.label;
      EXPECT_EQ(e.Place, c.place) << c.label << ": " << e.what();
      EXPECT_NE(e.What.find(c.what), std::string::npos) << c.label << ": " << e.what();
    }
  }
  // Not JSON at all: the parser's place (line and column) is in the text.
  try {
    ParseWorldJson("{\"Feats\": [,]}", "broken.json");
    ADD_FAILURE() << "accepted";
  } catch (const EWorldJsonError& e) {
    EXPECT_EQ(e.File, "broken.json");
    EXPECT_NE(e.What.find("line 1"), std::string::npos) << e.what();
  }
  // A number too large for the parser is a refusal too, not a stray library exception.
  try {
    ParseWorldJson("{\"Feats\": [{\"Name\": \"F\", \"Tag\": 1e999}]}", "huge.json");
    ADD_FAILURE() << "accepted";
  } catch (const EWorldJsonError& e) {
    EXPECT_EQ(e.File, "huge.json");
  }
}

TEST(WorldJson, NumbersOutsideTheNamesStayNumbers) {
  TWorld w;
  BuildWorld(R"({"Weapons": [{"Name": "W", "Category": 7, "Kind": "Ranged"}],
                 "Items": [{"Name": "I", "Flags": ["Shield", 4096]}]})",
             w);
  EXPECT_EQ(w.Weapons.Items(0)->Category, 7);
  EXPECT_EQ(w.Items.Items(0)->Flags, 32 | 4096);
  const TJson j = WorldToJson(w);
  EXPECT_EQ(j["Weapons"][0]["Category"], 7);
  EXPECT_EQ(j["Weapons"][0]["Kind"], "Ranged");
  EXPECT_EQ(j["Items"][0]["Flags"].dump(), R"(["Shield",4096])");
}

TEST(WorldJson, AFolderIsMergedInFileNameOrder) {
  TempDir dir;
  WriteBytes(dir.File("20-feats.json"), R"({"Feats": [{"Name": "Second"}], "Author": "Me"})");
  WriteBytes(dir.File("10-feats.json"), R"({"Feats": [{"Name": "First"}], "CampaignName": "C"})");
  WriteBytes(dir.File("30-more.json"), R"({"Feats": [{"Name": "Third"}], "Author": "Me"})");
  WriteBytes(dir.File("notes.txt"), "not read");
  TWorld w;
  JsonToWorld(ReadWorldJsonSources(dir.Path.string()), w);
  ASSERT_EQ(w.Feats.Count(), 3);
  EXPECT_EQ(w.Feats.Items(0)->GetName(), "First");
  EXPECT_EQ(w.Feats.Items(1)->GetName(), "Second");
  EXPECT_EQ(w.Feats.Items(2)->GetName(), "Third");
  EXPECT_EQ(w.CampaignName, "C");
  EXPECT_EQ(w.Author, "Me");

  // References reach across files.
  WriteBytes(dir.File("40-class.json"), R"({"Classes": [{"Name": "K", "FreeFeats": ["First"]}]})");
  TWorld w2;
  JsonToWorld(ReadWorldJsonSources(dir.Path.string()), w2);
  EXPECT_EQ(w2.Classes.Items(0)->FreeFeats.Items(0), w2.Feats.Items(0));

  // The same campaign string with another value is an error naming both files.
  WriteBytes(dir.File("50-other.json"), R"({"Author": "Someone else"})");
  TWorld w3;
  try {
    JsonToWorld(ReadWorldJsonSources(dir.Path.string()), w3);
    ADD_FAILURE() << "accepted";
  } catch (const EWorldJsonError& e) {
    EXPECT_NE(e.File.find("50-other.json"), std::string::npos);
    EXPECT_NE(e.What.find("20-feats.json"), std::string::npos) << e.what();
  }
}

TEST(WorldJson, ReferencesWithoutAnEntryStayOutOfTheCatalogue) {
  TWorld w;
  BuildWorld(R"({"Feats": [{"Name": "F", "FreeFeats": ["Ghost"], "FreeWeapons": ["Spear"]},
                           {"Name": "G", "FreeFeats": ["Ghost", "F"]}]})",
             w);
  ASSERT_EQ(w.Feats.Count(), 2);
  EXPECT_TRUE(w.Weapons.Empty());
  const TBaseFeat* ghost = w.Feats.Items(0)->FreeFeats.Items(0);
  EXPECT_EQ(ghost->GetName(), "Ghost");
  // One object per missing name; existing names find their entry.
  EXPECT_EQ(w.Feats.Items(1)->FreeFeats.Items(0), ghost);
  EXPECT_EQ(w.Feats.Items(1)->FreeFeats.Items(1), w.Feats.Items(0));
}

}  // namespace

namespace {

// The bundled world, when it has been built: its dump builds back to the
// very same bytes.
TEST(WorldJson, CoreRulesRoundTripExactly) {
  const std::string path = std::string(TEST_BIN_DIR) + "/campaigns/corerules.tw3";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "corerules.tw3 not built";
  TWorld records;
  ReadWorldFileRecords(path, records);
  const std::string json = WorldToJsonText(records);
  TWorld rebuilt;
  BuildWorld(json, rebuilt);
  EXPECT_EQ(WorldBytes(rebuilt), ReadBytes(path));
  EXPECT_EQ(WorldToJsonText(rebuilt), json);
}

}  // namespace
