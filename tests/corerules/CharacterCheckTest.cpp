// Characters typed as JSON on the core rules world: every name checked
// against the world, items taken from the catalogue, the values the rules
// cannot work with refused, and the list of what is still to do. The
// character of docs/character-format.md is the fixture, so the
// documentation is built and checked here as well.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "character/DNDCharacterCheck.h"
#include "model/DNDRandom.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

namespace fs = std::filesystem;

namespace {

// TEST_BIN_DIR has to expand to a string literal, since the two parts are joined at compile time.
// The world must be built before these tests run, because SetUp asserts that it loads.
const char* const kWorld = TEST_BIN_DIR "/campaigns/corerules.tw3";

// Climbs three folders up from TEST_DATA_DIR, so /r/a/b/c gives /r. If the macro ended in a slash,
// the first step would only drop the slash and the result would be one folder too deep.
fs::path RepoRoot() { return fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path(); }

// Binary mode hands the bytes over unchanged. A file that cannot be opened gives an empty string,
// the same as an empty file, so callers have to assert on the content.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The fenced block that follows the marker "<!-- worked example: NAME -->".
std::string DocBlock(const std::string& name) {
  const std::string doc = ReadText(RepoRoot() / "docs/character-format.md");
  const std::size_t marker = doc.find("<!-- worked example: " + name + " -->");
  // An empty result means that the marker is gone. SetUp asserts on this for the character, and
  // the tool test does so through Lines for the other two blocks.
  if (marker == std::string::npos) return std::string();
  const std::size_t open = doc.find("```", marker);
  // The rest of the fence line, such as a language tag, is skipped, so the block starts on the
  // line below it.
  const std::size_t start = doc.find('\n', open) + 1;
  const std::size_t end = doc.find("```", start);
  return doc.substr(start, end - start);
}

// Blank lines stay as empty strings and leading spaces are kept. Only spaces and carriage returns
// at the end of a line go, so padding does not matter when output is compared with the
// documentation. A final newline adds no extra line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Changes only the first occurrence, in a copy, so the fixture's aerin stays as it was. If `from`
// is not found the test is marked as failed but goes on with the unchanged text. This catches a
// documentation edit that would otherwise turn a case into a check of the untouched character.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The world is one global object that the characters point into, so each test loads it anew. A
// test may then add entries to it without changing what the next one sees.
class CharacterCheck : public ::testing::Test {
protected:
  void SetUp() override {
    // A fixed seed makes anything drawn at random come out the same on every run.
    SeedRandom(5);
    World().Clear();
    ASSERT_TRUE(World().LoadFromFile(kWorld)) << kWorld;
    aerin = DocBlock("aerin.json");
    ASSERT_FALSE(aerin.empty()) << "docs/character-format.md has lost its worked example";
  }
  void TearDown() override { World().Clear(); }

  // The JSON error, or "" when the character builds.
  std::string BuildError(const std::string& json, TCharacter& c, TCharacterJsonOptions options = {}) {
    // Lets a test build into the same character several times without remains of the build before.
    c.Reset();
    try {
      // The name given here becomes the prefix of the error text, which is why expected messages
      // start with "aerin.json: " although no such file is read.
      JsonToCharacter(TJson::parse(json), c, "aerin.json", options);
    } catch (const EWorldJsonError& e) {
      // Only EWorldJsonError turns into text. An exception of another type leaves the helper and
      // fails the test.
      return e.what();
    }
    return std::string();
  }
  // `before` runs between the refresh and the check.
  std::vector<std::string> Findings(const std::string& json, void (*before)() = nullptr) {
    TCharacter c;
    const std::string error = BuildError(json, c);
    // ASSERT_EQ cannot be used here, because a fatal assertion returns without a value and this
    // function has to return one. After a failed build the check still runs, on whatever was
    // built.
    EXPECT_EQ(error, "");
    c.Recalculate();
    // A plain function pointer, so a lambda passed here cannot capture anything. TheCheckIsSilent
    // therefore goes through static variables.
    if (before) before();
    return CheckCharacter(c);
  }
  // The worked example with more classes after the ranger.
  std::string WithClasses(const std::string& classes) {
    // The pattern is the end of the last class object and of the Classes array, matched with its
    // exact indentation. Reindenting the example in the documentation breaks the match, which
    // Replaced reports. `classes` may hold several objects separated by commas.
    return Replaced(aerin, "      ]\n    }\n  ],", "      ]\n    },\n    " + classes + "\n  ],");
  }

  RecordingUserInterface ui;
  std::string aerin;
};

}  // namespace

// The 40 hit points are the rolls 10 + 7 + 4 + 8 + 6 = 35 plus 1 for each of 5 levels, as
// Constitution 14 less 2 for an elf is 12. Armor class 17 is 10, plus 3 for studded leather, plus
// 4 for Dexterity 15 + 2 (elf) + 1 (level 4) = 18.
TEST_F(CharacterCheck, TheWorkedExampleIsFinished) {
  TCharacter c;
  ASSERT_EQ(BuildError(aerin, c), "");
  c.Recalculate();
  EXPECT_EQ(CheckCharacter(c), std::vector<std::string>());
  EXPECT_EQ(c.HitPointsTotal(), 40);
  EXPECT_EQ(c.TotalArmorClass(), 17);
}

// Each case spoils one name and expects the path to it in the JSON, with array positions counted
// from 0. /CombatKits/0/1/Proficiency is thus the second item of the first kit. The kind of entry,
// the name as typed and the world's name follow.
TEST_F(CharacterCheck, EveryUnknownNameIsRefusedWithItsPlaceAndTheClosestNames) {
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  };
  const Case cases[] = {
      {R"("Race": "Elf")", R"("Race": "Elff")", R"(/Race: no race "Elff" in Core Rules; did you mean "Elf"?)"},
      {R"("BaseClass": "Ranger")", R"("BaseClass": "Rangr")",
       R"(/Classes/0/BaseClass: no class "Rangr" in Core Rules; did you mean "Ranger"?)"},
      {R"({"Skill": "Hide", )", R"({"Skill": "Hyde", )",
       R"(/Classes/0/BoughtSkills/0/Skill: no skill "Hyde" in Core Rules; did you mean "Hide"?)"},
      {R"({"Feat": "Rapid Shot"})", R"({"Feat": "Weapon Focuss", "Parameter": "Longbow"})",
       R"(/LearnedFeats/1/Feat: no feat "Weapon Focuss" in Core Rules; did you mean "Weapon Focus"?)"},
      {R"("Level": 5,)", R"("Level": 5, "KnownSpells": [{"Spell": "Entangel", "SpellLevel": 1}],)",
       R"(/Classes/0/KnownSpells/0/Spell: no spell "Entangel" in Core Rules; did you mean "Entangle"?)"},
      {R"("FreeLanguages": ["Sylvan"])", R"("FreeLanguages": ["Sylvn"])",
       R"(/BaseEffects/FreeLanguages/0: no language "Sylvn" in Core Rules; did you mean "Sylvan"?)"},
      {R"({"Name": "Longsword"})", R"({"Name": "Longsword", "Proficiency": "Longswrod"})",
       R"(/CombatKits/0/1/Proficiency: no weapon "Longswrod" in Core Rules; did you mean "Longsword"?)"},
      {R"("Gender": "Female",)", R"("Gender": "Female", "Domain1": "Sunn",)",
       R"(/Domain1: no domain "Sunn" in Core Rules; did you mean "Sun"?)"},
      {R"({"Name": "Longbow"})", R"({"Name": "Longbw"})",
       R"(/CombatKits/0/0/Name: no item "Longbw" in Core Rules; did you mean "Longbow"?)"},
      // Nothing close: no guess.
      {R"("Race": "Elf")", R"("Race": "Minotaur")", R"(/Race: no race "Minotaur" in Core Rules)"},
  };
  // Taken once the world is loaded and before the first bad name, so that the count after the loop
  // shows whether a refused race was added.
  const int races = World().Races.Count();
  for (const Case& c : cases) {
    TCharacter hero;
    EXPECT_EQ(BuildError(Replaced(aerin, c.from, c.to), hero), std::string("aerin.json: ") + c.error) << c.to;
  }
  EXPECT_EQ(World().Races.Count(), races);  // a refused name makes no entry
}

// {true} sets the first member of the options, which lets unknown names through. The build then
// creates the race in the shared world, and the character points to that very entry rather than to
// one of its own. The fixture clears it away afterwards.
TEST_F(CharacterCheck, AllowMissingKeepsTheCharacterFilesWay) {
  TCharacter c;
  ASSERT_EQ(BuildError(Replaced(aerin, R"("Race": "Elf")", R"("Race": "Elff")"), c, {true}), "");
  ASSERT_NE(c.Race, nullptr);
  EXPECT_EQ(c.Race->GetName(), "Elff");
  EXPECT_EQ(World().FindRace("Elff"), c.Race);
}

TEST_F(CharacterCheck, AnItemByNameIsTheShopsItemWithTheKeysGivenOverIt) {
  TCharacter c;
  ASSERT_EQ(BuildError(Replaced(aerin, R"({"Name": "Longsword"})", R"({"Name": "Longsword", "Weight": 9})"), c),
            "");
  // Item 0 of the first kit is the longbow, whose entry gives nothing but a name, so its values
  // can only come from the catalogue.
  const TDNDItem* bow = c.CombatKits[0].Items(0);
  const TDNDItem* shop = World().FindItem("Longbow");
  ASSERT_NE(shop, nullptr);
  EXPECT_NE(bow, shop);  // a copy the character owns
  EXPECT_EQ(bow->DamageDice, 1);
  EXPECT_EQ(bow->DamageDie, 8);
  // Compared with the catalogue's entry instead of fixed numbers, so a change to the world's data
  // does not break the test.
  EXPECT_EQ(bow->Size, shop->Size);
  EXPECT_EQ(bow->RangeIncrement, shop->RangeIncrement);
  EXPECT_EQ(bow->Cost.TotalCopper(), shop->Cost.TotalCopper());
  const TDNDItem* sword = c.CombatKits[0].Items(1);
  // The key given in the JSON wins over the catalogue, while a key that was not given, such as the
  // critical range, keeps the catalogue's value.
  EXPECT_EQ(sword->Weight, 9);
  EXPECT_EQ(sword->CritRange, World().FindItem("Longsword")->CritRange);
  // Dumped and built again, the same character file.
  c.Recalculate();
  TCharacter again;
  again.Reset();
  JsonToCharacter(CharacterToJson(c, &c), again, "again.json");
  // Comparing the saved bytes covers everything the character file holds, not just the fields
  // looked at above.
  EXPECT_EQ(again.SaveToBytes(), c.SaveToBytes());
  // An item the catalogue does not sell says so and starts empty.
  ASSERT_EQ(BuildError(Replaced(aerin, R"({"Name": "Bedroll"})",
                                R"({"Name": "Lucky stone", "FromCatalogue": false, "Weight": 1})"),
                       c),
            "");
  // The bedroll was the second entry of the inventory, so its replacement sits at index 1.
  EXPECT_EQ(c.Inventory.Items(1)->GetName(), "Lucky stone");
  EXPECT_EQ(c.Inventory.Items(1)->Weight, 1);
  // No key sets this, so -1, not 0, is what an item starts with when no catalogue entry fills it.
  EXPECT_EQ(c.Inventory.Items(1)->MaxDexBonus, -1);
}

// Values that the sums and tables of the rules cannot take are refused
// when the character is built, not later by show or sheet.
TEST_F(CharacterCheck, ValuesTheRulesCannotWorkWithAreRefusedWithTheirPlace) {
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  };
  // The cases lie outside the accepted ranges, several of them just one step beyond. A roll of
  // 2147483647 added to the 10 before it would overflow a 32-bit int. NaN is false in every
  // ordered comparison, so a test for "below 0 or above 1000" alone would let it pass. The last
  // case takes the key away altogether and expects the path of the class, as there is no value to
  // point at.
  const Case cases[] = {
      {"[10, 7, 4, 8, 6]", "[10, 2147483647]", "/Classes/0/HitPointRolls/1: expected a roll from 0 to 1000"},
      {"[10, 7, 4, 8, 6]", "[10, -1]", "/Classes/0/HitPointRolls/1: expected a roll from 0 to 1000"},
      {R"("Level": 5)", R"("Level": -2147483648)", "/Classes/0/Level: expected a level from 1 to 20"},
      {R"("Level": 5)", R"("Level": 21)", "/Classes/0/Level: expected a level from 1 to 20"},
      {R"("Level": 5)", R"("Level": 0)", "/Classes/0/Level: expected a level from 1 to 20"},
      {R"({"Skill": "Hide", "Ranks": 8})", R"({"Skill": "Hide", "Ranks": "NaN"})",
       "/Classes/0/BoughtSkills/0/Ranks: expected ranks from 0 to 1000"},
      {R"({"Skill": "Hide", "Ranks": 8})", R"({"Skill": "Hide", "Ranks": "Infinity"})",
       "/Classes/0/BoughtSkills/0/Ranks: expected ranks from 0 to 1000"},
      {R"({"Skill": "Hide", "Ranks": 8})", R"({"Skill": "Hide", "Ranks": -2})",
       "/Classes/0/BoughtSkills/0/Ranks: expected ranks from 0 to 1000"},
      {R"("Strength": 13)", R"("Strength": 1000000)", "/BaseEffects/Abilities/Strength: expected a score from 1 to 100"},
      {R"("Charisma": 8)", R"("Charisma": 0)", "/BaseEffects/Abilities/Charisma: expected a score from 1 to 100"},
      {R"("Level": 5,)", R"("Level": 5, "KnownSpells": [{"Spell": "Entangle", "SpellLevel": 12}],)",
       "/Classes/0/KnownSpells/0/SpellLevel: expected a spell level from 0 to 9"},
      {R"("BaseClass": "Ranger",)", "", "/Classes/0: missing \"BaseClass\""},
  };
  for (const Case& c : cases) {
    TCharacter hero;
    EXPECT_EQ(BuildError(Replaced(aerin, c.from, c.to), hero), std::string("aerin.json: ") + c.error) << c.to;
  }
  // The edges themselves are fine.
  TCharacter hero;
  // Both ends of the range belong to it, so a score of 100 and one of 1 build without an error in
  // the same character.
  EXPECT_EQ(BuildError(Replaced(Replaced(aerin, R"("Strength": 13)", R"("Strength": 100)"), R"("Charisma": 8)",
                                R"("Charisma": 1)"),
                       hero),
            "");
}

// The cases start from the finished example, except for the last one, so every line found comes
// from the one change made. The JSON still builds in each case: these are things left to do, not
// values that are refused.
TEST_F(CharacterCheck, EachMistakeGivesItsLine) {
  struct Case {
    const char* what;
    std::string json;
    // The complete list in the order expected. An empty list means that the change leaves nothing
    // to do.
    std::vector<std::string> lines;
  };
  // Search raised from 2 to 10 ranks costs 8 points more than there are, and also passes the limit
  // of level 5 + 3 = 8, hence two lines. Dexterity 8 becomes 8 + 2 (elf) + 1 (level 4) = 11, below
  // the 13 that Rapid Shot needs. Four rolls for five levels leave level 5 without one. Charisma
  // 10 costs 2 points where 8 costs none, so 28 becomes 30. Wisdom 18 gives no line, because
  // without a RollMethod there is no budget to overspend.
  const std::vector<Case> cases = {
      {"overspent points", Replaced(aerin, R"({"Skill": "Search", "Ranks": 2})", R"({"Skill": "Search", "Ranks": 10})"),
       {"Skill points: 8 points overspent in Ranger", "Ranks: Search has 10, at most 8"}},
      {"points left", Replaced(aerin, R"({"Skill": "Search", "Ranks": 2})", R"({"Skill": "Search", "Ranks": 1})"),
       {"Skill points: 1 point left in Ranger"}},
      {"unmet prerequisite", Replaced(aerin, R"("Dexterity": 15)", R"("Dexterity": 8)"),
       {"Requirements: feat Rapid Shot needs Dex 13+"}},
      {"missing feat of a prerequisite",
       Replaced(aerin, R"([{"Feat": "Point Blank Shot"}, {"Feat": "Rapid Shot"}])",
                R"([{"Feat": "Rapid Shot"}, {"Feat": "Alertness"}])"),
       {"Requirements: feat Rapid Shot needs Point Blank Shot"}},
      {"a feat too many",
       Replaced(aerin, R"({"Feat": "Rapid Shot"}])", R"({"Feat": "Rapid Shot"}, {"Feat": "Alertness"}])"),
       {"Feats: 1 more than allowed"}},
      {"a feat left", Replaced(aerin, R"(, {"Feat": "Rapid Shot"}])", "]"), {"Feats: 1 left to choose"}},
      {"a language too many", Replaced(aerin, R"(["Sylvan"])", R"(["Sylvan", "Gnome"])"),
       {"Languages: 1 more than allowed"}},
      {"hit points", Replaced(aerin, "[10, 7, 4, 8, 6]", "[10, 7, 11, 8]"),
       {"Hit points: Ranger level 3 rolled 11, above the hit die of 10", "Hit points: Ranger level 5 not rolled"}},
      {"no gold, nothing bought",
       Replaced(Replaced(Replaced(aerin, R"("Money": {"Gold": 12},)", ""),
                         R"j([{"Name": "Backpack (empty)"}, {"Name": "Bedroll"},
                {"Name": "Rations, trail (per day)"}])j",
                         "[]"),
                R"j([[{"Name": "Longbow"}, {"Name": "Longsword"},
                  {"Name": "Studded leather"}, {"Name": "Arrows (20)"}]])j",
                "[]"),
       {"Starting gold: not yet rolled"}},
      // 13 15 14 12 13 8 cost 5 + 8 + 6 + 4 + 5 + 0 = 28 points.
      {"point buy spent to the last point", Replaced(aerin, R"("Race": "Elf",)",
                                                      R"j("Race": "Elf", "RollMethod": "Point Buy: 28 points (Tougher)",)j"),
       {}},
      {"point buy overspent",
       Replaced(Replaced(aerin, R"("Race": "Elf",)", R"j("Race": "Elf", "RollMethod": "Point Buy: 28 points (Tougher)",)j"),
                R"("Charisma": 8)", R"("Charisma": 10)"),
       {"Ability points: 30 spent, 28 to spend (2 points overspent)"}},
      {"a level-up point not chosen", Replaced(aerin, R"("AbilityIncreases": ["DEX"])", R"("AbilityIncreases": [null])"),
       {"Level-up points: the level 4 point is not chosen"}},
      {"overspent is no fault of a roll", Replaced(aerin, R"("Wisdom": 13)", R"("Wisdom": 18)"), {}},
      {"nothing chosen", R"({"CampaignFile": "corerules.tw3"})",
       {"Race: none chosen", "Class: none chosen", "Alignment: none chosen", "Feats: 1 left to choose"}},
  };
  // Whole lists are compared, so an extra line or another order fails as well as a missing line.
  for (const Case& c : cases) EXPECT_EQ(Findings(c.json), c.lines) << c.what;
}

TEST_F(CharacterCheck, ClassRulesAreChecked) {
  // A paladin must be lawful good; a sorcerer knows 2 first-level spells at 1st level.
  const std::string paladin = R"({"CampaignFile": "corerules.tw3", "Race": "Human", "Alignment": "Chaotic Evil",
      "Classes": [{"BaseClass": "Paladin"}]})";
  const std::string sorcerer = R"({"CampaignFile": "corerules.tw3", "Race": "Human", "Alignment": "Neutral",
      "Classes": [{"BaseClass": "Sorcerer", "KnownSpells": [
        {"Spell": "Sleep", "SpellLevel": 1}, {"Spell": "Shield", "SpellLevel": 1},
        {"Spell": "Magic Missile", "SpellLevel": 1}]}]})";
  // An elf ranger without arcane spells or the archery feats taking a level of Arcane Archer.
  const std::string archer = WithClasses(R"({"BaseClass": "Arcane Archer", "HitPointRolls": [8]})");
  // Three classes of 8 levels each are 24 levels.
  const std::string many = R"({"CampaignFile": "corerules.tw3", "Race": "Human", "Alignment": "Neutral",
      "Classes": [{"BaseClass": "Fighter", "Level": 8}, {"BaseClass": "Rogue", "Level": 8},
                  {"BaseClass": "Wizard", "Level": 8}]})";
  // Only the lines in `contains` have to be found. These characters are mostly bare, without feats
  // or hit point rolls, so the check has other things to say about them too.
  struct Case {
    const char* what;
    std::string json;
    std::vector<std::string> contains;
  };
  // Each class of level 8 passes the limit of 1 to 20 when it is built, and only the sum, 24, is
  // too high, so this has to come from the check. The two rogues stand on either side of level 10,
  // where the first special ability is chosen: at 10 one is missing, at 9 the one chosen is too
  // many.
  const std::vector<Case> cases = {
      {"forbidden alignment", paladin, {"Alignment: Chaotic Evil is forbidden by Paladin"}},
      {"known spells", sorcerer, {"Known spells: Sorcerer level 1 has 3, at most 2"}},
      {"bonus feats", R"({"CampaignFile": "corerules.tw3", "Classes": [{"BaseClass": "Fighter"}]})",
       {"Bonus feats: 1 left to choose in Fighter"}},
      {"prestige class",
       archer,
       {"Requirements: class Arcane Archer needs Weapon Focus, Precise Shot",
        "Requirements: class Arcane Archer: You must be able to cast level 1 arcane spells."}},
      {"levels", many, {"Levels: 24, at most 20"}},
      {"class abilities", R"({"CampaignFile": "corerules.tw3", "Classes": [{"BaseClass": "Rogue", "Level": 10}]})",
       {"Class abilities: 1 left to choose in Rogue"}},
      {"class abilities", R"({"CampaignFile": "corerules.tw3", "Classes": [{"BaseClass": "Rogue", "Level": 9,
           "ChosenAbilities": [{"Name": "Crippling strike", "Optional": true}]}]})",
       {"Class abilities: 1 more than allowed in Rogue"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> found = Findings(c.json);
    std::string all;
    // Gathers all that was found for the failure message, as a missing line alone would not show
    // what came instead.
    for (const std::string& line : found) all += line + "\n";
    for (const std::string& line : c.contains)
      EXPECT_NE(std::find(found.begin(), found.end(), line), found.end()) << c.what << ": " << line << "\n" << all;
  }
}

// The Finished page runs the check on every refresh: it must leave the
// notice panel as it was and never ask or tell the player anything.
TEST_F(CharacterCheck, TheCheckIsSilent) {
  // The assassin's script asks a question; the archer's requirements are unmet.
  const std::string json = WithClasses(
      R"({"BaseClass": "Assassin", "HitPointRolls": [6]}, {"BaseClass": "Arcane Archer", "HitPointRolls": [8]})");
  // Static because the lambda below must convert to a plain function pointer and so cannot
  // capture. Both are set again on each run, since `ui` lives only as long as this test's fixture.
  static RecordingUserInterface* recorder;
  static std::size_t notices;
  recorder = &ui;
  const std::vector<std::string> found = Findings(json, [] {
    // Posted after the refresh and before the check, so whatever the refresh put on the panel is
    // replaced by a known text.
    PostNotice("Str 30+");
    // Counted after the post, so that only notices coming from the check itself would raise the
    // number.
    notices = recorder->notices.size();
  });
  const TNoticeState before{"Unmet Requirements", "Str 30+", true};
  // Shows that the check did have something to report. Silence would prove nothing about a
  // character without faults.
  EXPECT_FALSE(found.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.questions.empty());
  // The count catches a notice that was posted and then put back, which comparing the panel's
  // final state would miss.
  EXPECT_EQ(ui.notices.size(), notices);
  EXPECT_EQ(ui.Notice().Title, before.Title);
  EXPECT_EQ(ui.Notice().Text, before.Text);
  EXPECT_EQ(ui.Notice().Visible, before.Visible);
}

// ---- the tools, and the worked example from JSON to sheet -------------------------------------

namespace {

struct TRun {
  // Stays -1 unless the program ended by itself, so a crash by signal cannot be taken for one of
  // its exit codes.
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs the built command-line tool as a process of its own in a scratch folder, and judges it by
// exit status, output and the files it leaves. The base fixture is still needed for the text of
// the example.
class CharacterTools : public CharacterCheck {
protected:
  void SetUp() override {
    CharacterCheck::SetUp();
    tool = fs::path(TEST_BIN_DIR) / "tamsholt3e-cli";
    // Skipping returns from SetUp at once, before `folder` is set. TearDown runs all the same and
    // then finds an empty path.
    if (!fs::exists(tool)) GTEST_SKIP() << "the command-line tool is not built";
    // The process id keeps test programs that run at the same time apart. Tests within one process
    // share the name, so each has to remove the folder when it ends.
    folder = fs::temp_directory_path() / ("tamsholt-charcheck-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ec;
    // With the error code, a file system error is not thrown, so the base TearDown below still
    // clears the world.
    fs::remove_all(folder, ec);
    CharacterCheck::TearDown();
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // tool is started on it.
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  TRun Run(const std::string& arguments) {
    // Running inside the folder lets tests use bare file names, which also appear that way in the
    // expected messages. The quotes protect spaces in the two paths, while the arguments are left
    // bare for the shell to split. Output and errors go to separate files that each run
    // overwrites.
    const std::string command = "cd '" + folder.string() + "' && '" + tool.string() + "' " + arguments +
                                " >out.txt 2>err.txt";
    TRun run;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be taken out with
    // the macros.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadText(folder / "out.txt");
    run.Err = ReadText(folder / "err.txt");
    return run;
  }
  fs::path tool;
  fs::path folder;
};

}  // namespace

TEST_F(CharacterTools, TheWorkedExampleFromJsonToSheet) {
  Write("aerin.json", aerin);
  const TRun check = Run("character check aerin.json");
  EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
  EXPECT_EQ(check.Out, "");

  const TRun build = Run("character build aerin.json -o aerin.tc3");
  EXPECT_EQ(build.Status, 0) << build.Err;
  EXPECT_EQ(build.Err, "");
  EXPECT_TRUE(fs::exists(folder / "aerin.tc3"));
  // Saved and read back, nothing to do either.
  EXPECT_EQ(Run("character check aerin.tc3").Status, 0);

  const TRun show = Run("character show aerin.json");
  ASSERT_EQ(show.Status, 0) << show.Err;
  const std::vector<std::string> shown = Lines(show.Out);
  const std::vector<std::string> documented = Lines(DocBlock("show"));
  // An empty block would let the loop below pass without comparing anything.
  ASSERT_FALSE(documented.empty());
  // Here a documented line may stand anywhere in the output, so the documentation can show an
  // excerpt and the tool can print more.
  for (const std::string& line : documented)
    EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << line << "\n" << show.Out;

  const TRun sheet = Run("sheet aerin.tc3 -o aerin.txt");
  ASSERT_EQ(sheet.Status, 0) << sheet.Err;
  const std::vector<std::string> page = Lines(ReadText(folder / "aerin.txt"));
  const std::vector<std::string> top = Lines(DocBlock("sheet"));
  ASSERT_FALSE(top.empty());
  // Has to be fatal, because the loop below indexes `page` up to the size of `top`.
  ASSERT_GE(page.size(), top.size());
  // Unlike the output of show, the sheet is compared by position, as the documentation holds the
  // top of the page. What follows below it is not looked at.
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(page[i], top[i]) << "sheet line " << i + 1;
}

TEST_F(CharacterTools, MistakesGiveAMessageAndAFailingStatus) {
  Write("elff.json", Replaced(aerin, R"("Race": "Elf")", R"("Race": "Elff")"));
  const std::string elff = "elff.json: /Race: no race \"Elff\" in Core Rules; did you mean \"Elf\"?\n";
  for (const char* verb : {"character build elff.json -o elff.tc3", "character show elff.json",
                           "character check elff.json", "sheet elff.json -o elff.txt"}) {
    const TRun run = Run(verb);
    EXPECT_EQ(run.Status, 1) << verb;
    // Searched for within the error output, as this test does not fix what a verb prints around
    // the message.
    EXPECT_NE(run.Err.find(elff), std::string::npos) << verb << ": " << run.Err;
  }
  // A refused character must not leave a file behind that could be taken for a result.
  EXPECT_FALSE(fs::exists(folder / "elff.tc3"));
  EXPECT_FALSE(fs::exists(folder / "elff.txt"));
  // --allow-missing builds it as today.
  EXPECT_EQ(Run("character build elff.json -o elff.tc3 --allow-missing").Status, 0);
  EXPECT_TRUE(fs::exists(folder / "elff.tc3"));

  // The same overspent skill as in EachMistakeGivesItsLine, now seen through the tool. For check,
  // findings mean status 1, with the findings on standard output and the count on standard error.
  // For build, they are warnings on standard error and the status stays 0.
  Write("search.json", Replaced(aerin, R"({"Skill": "Search", "Ranks": 2})", R"({"Skill": "Search", "Ranks": 10})"));
  const TRun check = Run("character check search.json");
  EXPECT_EQ(check.Status, 1);
  EXPECT_EQ(check.Out, "Skill points: 8 points overspent in Ranger\nRanks: Search has 10, at most 8\n");
  EXPECT_EQ(check.Err, "tamsholt3e-cli: character check: 2 things to do in search.json\n");
  // Built all the same, as the window saves an unfinished character, but not quietly.
  const TRun build = Run("character build search.json -o search.tc3");
  EXPECT_EQ(build.Status, 0);
  EXPECT_TRUE(fs::exists(folder / "search.tc3"));
  EXPECT_EQ(build.Err,
            "tamsholt3e-cli: character build: warning: Skill points: 8 points overspent in Ranger\n"
            "tamsholt3e-cli: character build: warning: Ranks: Search has 10, at most 8\n");
}

TEST_F(CharacterTools, ShowPrintsSpellsAndSkills) {
  Write("sorcerer.json", R"({"CampaignFile": "corerules.tw3", "Race": "Human", "Alignment": "Neutral",
      "BaseEffects": {"Abilities": {"Charisma": 16}},
      "Classes": [{"BaseClass": "Sorcerer", "KnownSpells": [{"Spell": "Sleep", "SpellLevel": 1}]}]})");
  const TRun show = Run("character show sorcerer.json");
  ASSERT_EQ(show.Status, 0) << show.Err;
  const std::vector<std::string> shown = Lines(show.Out);
  // Charisma 16 gives +3, so the save DC is 10 + 3 = 13 at spell level 0 and 14 at level 1. The
  // "+1" is the bonus spell for high Charisma, which level 0 does not get. No level is given in
  // the JSON, so the class counts as level 1 and a class skill may have 1 + 3 = 4 ranks.
  for (const std::string& line : {std::string("Sorcerer spells level 0: 5 per day, DC 13, known 0 of 4"),
                                  std::string("Sorcerer spells level 1: 3+1 per day, DC 14, known 1 of 2"),
                                  std::string("Sorcerer known spells: Sleep (1)"),
                                  std::string("Skill Concentration: total 0, ranks 0, at most 4")})
    EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << line << "\n" << show.Out;
}

TEST_F(CharacterTools, BadWordsAndInputsAreNamed) {
  fs::create_directories(folder / "adir");
  // Opening a pipe for reading waits until something writes to it. The tool has to look at the
  // kind of file before it opens it, or this test would hang.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  Write("locked.json", "{}");
  fs::permissions(folder / "locked.json", fs::perms::none);
  struct Case {
    const char* arguments;
    int status;
    const char* error;
  };
  const bool root = ::geteuid() == 0;  // root reads a file without permissions
  // Status 2 stands for a wrong word on the command line and 1 for an input that cannot be read.
  // The files named beside the wrong words do not exist, so these cases also show that the words
  // are checked before any file is.
  const Case cases[] = {
      {"character shwo a.json", 2, "tamsholt3e-cli: character: unknown verb \"shwo\"; did you mean \"show\"?\n"},
      {"character show a.json --campaign x", 2,
       "tamsholt3e-cli: character show: unknown option \"--campaign\"; did you mean \"--campaigns\"?\n"},
      {"wrold info x", 2, "tamsholt3e-cli: unknown command \"wrold\"; did you mean \"world\"?\n"},
      {"world chek x", 2, "tamsholt3e-cli: world: unknown verb \"chek\"; did you mean \"check\"?\n"},
      {"character show none.json", 1, "tamsholt3e-cli: character show: cannot read none.json: no such file\n"},
      {"character check adir", 1, "tamsholt3e-cli: character check: cannot read adir: is a folder, not a file\n"},
      {"character show pipe", 1, "tamsholt3e-cli: character show: cannot read pipe: is a named pipe, not a file\n"},
      {"sheet adir", 1, "tamsholt3e-cli sheet: cannot read adir: is a folder, not a file\n"},
      {"world info pipe", 1, "tamsholt3e-cli: world info: cannot read pipe: is a named pipe, not a file\n"},
      {"world check none.tw3", 1, "tamsholt3e-cli: world check: cannot read none.tw3: no such file\n"},
      {"character build locked.json", 1,
       root ? "" : "tamsholt3e-cli: character build: cannot read locked.json: permission denied\n"},
  };
  for (const Case& c : cases) {
    // An empty error marks a case that does not apply, here the locked file when the tests run as
    // root.
    if (std::string(c.error).empty()) continue;
    const TRun run = Run(c.arguments);
    EXPECT_EQ(run.Status, c.status) << c.arguments;
    // Only the first line is compared, so more text may follow it. Without any newline, npos + 1
    // wraps to 0 and the empty string left over fails the comparison.
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n') + 1), c.error) << c.arguments;
  }
}

// The prerequisite is misspelled on purpose. In a world this gives a warning and the file is still
// written, while a character with an unknown name is refused. Comparing all of the error output
// also shows that there is exactly one warning.
TEST_F(CharacterTools, WorldBuildWarnsOfWhatCheckFinds) {
  Write("small.json", R"({"Feats": [{"Name": "Cleave", "Prerequisites": {"FreeFeats": ["Power Atack"]}}]})");
  const TRun run = Run("world build small.json -o small.tw3");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(fs::exists(folder / "small.tw3"));
  EXPECT_EQ(run.Err,
            "tamsholt3e-cli: world build: warning: Feat \"Power Atack\" is referred to by Feat \"Cleave\" "
            "(prerequisites) but has no entry of its own\n");
}

TEST_F(CharacterTools, TheProgramAnswersHelpAndVersionAndRefusesUnknownOptions) {
  const fs::path program = fs::path(TEST_BIN_DIR) / "tamsholt3e";
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  // Does what Run does, but for the window program. The offscreen platform lets Qt start on a
  // machine without a display, and the variable is set for this one command only.
  auto run = [&](const std::string& arguments) {
    const std::string command = "cd '" + folder.string() + "' && QT_QPA_PLATFORM=offscreen '" + program.string() +
                                "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    TRun r;
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = ReadText(folder / "out.txt");
    r.Err = ReadText(folder / "err.txt");
    return r;
  };
  const TRun help = run("--help");
  EXPECT_EQ(help.Status, 0);
  // rfind with position 0 can only match at the very start, so this tests for a prefix and leaves
  // the rest of the help free to change.
  EXPECT_EQ(help.Out.rfind("usage: tamsholt3e [nosplash] [FILE.tc3 | FILE.tw3]\n"
                           "       tamsholt3e [nosplash] --screenshots DIR [FILE.tc3]\n", 0), 0u) << help.Out;
  const TRun version = run("nosplash --version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.rfind("Tamsholt 3e ", 0), 0u) << version.Out;
  // Words that are no option are files to open (the window tests open them).
  for (const char* bad : {"nosplash --bogus", "-x nosplash", "nosplash aerin.tc3 --bogus=1"}) {
    const TRun refused = run(bad);
    EXPECT_EQ(refused.Status, 2) << bad;
    EXPECT_NE(refused.Err.find("tamsholt3e: unknown option \""), std::string::npos) << bad << ": " << refused.Err;
  }
  const TRun cliHelp = Run("--help");
  EXPECT_EQ(cliHelp.Status, 0);
  EXPECT_EQ(cliHelp.Out.rfind("usage: tamsholt3e-cli world", 0), 0u) << cliHelp.Out;
}
