// `tamsholt3e-cli character generate` as a game master runs it: finished
// files that `character check` passes, the same bytes for the same seed,
// the seed told when none is given, a folder for several, usage errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/DNDItems.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

namespace fs = std::filesystem;

namespace {

// Runs the built command-line tool as a child process and judges it by its exit status, its
// captured output and the files it writes. The fixture gives each test an empty folder; Run sends
// both output streams there and reads them back into out and err, so each call replaces what the
// last one left. Generated files are compared byte for byte or handed back to the tool's check and
// show commands. One test first builds a small world in this process, saves it and lets the tool
// generate from that file.
const std::string kCli = TEST_BIN_DIR "/tamsholt3e-cli";
const std::string kCampaigns = TEST_BIN_DIR "/campaigns";

// Binary mode leaves line ends alone, so comparing two results compares the bytes. A path that
// cannot be opened yields an empty string, which is why the callers assert the status of the
// generating run before they compare.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class CharacterGenerateCli : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart. Tests within one process
    // share the path, so leftovers are removed before the folder is made.
    dir = fs::temp_directory_path() / ("tamsholt-generate-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Exit status; standard output in `out`.
  int Run(const std::string& arguments) {
    // The arguments reach the shell as written, so a value with a space must bring its own quotes,
    // as in --alignment "Lawful Good".
    const std::string command = kCli + " " + arguments + " >" + (dir / "out.txt").string() + " 2>" +
                                (dir / "err.txt").string();
    // system returns a wait status, not an exit code; the code has to be extracted from it.
    // Anything but a normal exit becomes -1, which no test expects.
    const int status = std::system(command.c_str());
    out = ReadAll(dir / "out.txt");
    err = ReadAll(dir / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Path(const char* name) const { return (dir / name).string(); }

  fs::path dir;
  std::string out;
  std::string err;
};

TEST_F(CharacterGenerateCli, TheSameSeedGivesTheSameFinishedFile) {
  ASSERT_EQ(Run("character generate --race Dwarf --class Fighter:7 --class Cleric:2 --alignment \"Lawful Good\" "
                "--seed 42 -o " + Path("a.tc3")), 0) << err;
  ASSERT_EQ(Run("character generate --race Dwarf --class Fighter:7 --class Cleric:2 --alignment \"Lawful Good\" "
                "--seed 42 -o " + Path("b.tc3")), 0) << err;
  EXPECT_EQ(out, "");  // a seed given is not repeated
  // Comparing inside EXPECT_TRUE keeps a failure from printing both whole files.
  EXPECT_TRUE(ReadAll(Path("a.tc3")) == ReadAll(Path("b.tc3")));
  ASSERT_EQ(Run("character generate --race Dwarf --class Fighter:7 --class Cleric:2 --seed 43 -o " + Path("c.tc3")), 0);
  EXPECT_FALSE(ReadAll(Path("a.tc3")) == ReadAll(Path("c.tc3")));
  EXPECT_EQ(Run("character check " + Path("a.tc3") + " --campaigns " + kCampaigns), 0) << out << err;
  ASSERT_EQ(Run("character show " + Path("a.tc3") + " --campaigns " + kCampaigns), 0) << err;
  EXPECT_NE(out.find("Classes: 7 Fighter, 2 Cleric"), std::string::npos) << out;
  EXPECT_NE(out.find("Alignment: Lawful Good"), std::string::npos) << out;
  EXPECT_NE(out.find("Skill points left: 0"), std::string::npos) << out;
}

TEST_F(CharacterGenerateCli, WithoutASeedTheSeedUsedIsPrintedAndRepeatsTheCharacter) {
  ASSERT_EQ(Run("character generate --race Elf --class Wizard:5 -o " + Path("first.tc3")), 0) << err;
  ASSERT_EQ(out.rfind("seed ", 0), 0u) << out;
  // Takes what lies between the five characters of "seed " and the line end: in "seed 123\n" the
  // newline is at 8, so 8 - 5 = 3 characters are taken.
  const std::string seed = out.substr(5, out.find('\n') - 5);
  ASSERT_EQ(Run("character generate --race Elf --class Wizard:5 --seed " + seed + " -o " + Path("again.tc3")), 0);
  EXPECT_TRUE(ReadAll(Path("first.tc3")) == ReadAll(Path("again.tc3")));
}

TEST_F(CharacterGenerateCli, SeveralCharactersGoIntoAFolderEachOneAsItsOwnSeedMakesIt) {
  // With --count 4 the -o value names a folder, not a file.
  ASSERT_EQ(Run("character generate --race Half-Orc --class Barbarian:3 --count 4 --seed 10 -o " + Path("band")), 0)
      << err;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir / "band")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 4u);
  // A directory iterator promises no order. Sorting by name puts the numbered files in sequence,
  // so that index 2 is the third character.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files)
    EXPECT_EQ(Run("character check \"" + file.string() + "\" --campaigns " + kCampaigns), 0) << file << out;
  // The third of the band is the character of seed 12.
  ASSERT_EQ(Run("character generate --race Half-Orc --class Barbarian:3 --seed 12 -o " + Path("third.tc3")), 0);
  // File numbers start at 1 while seeds count up from --seed, so index 2 carries the prefix 03-
  // and the seed 10 + 2 = 12.
  EXPECT_EQ(files[2].filename().string().rfind("03-", 0), 0u) << files[2];
  EXPECT_TRUE(ReadAll(files[2]) == ReadAll(Path("third.tc3")));
}

TEST_F(CharacterGenerateCli, AWorldOfItsOwnGivesFinishedCharactersOfItsClass) {
  // A world that shares nothing with the core rules: one race, one class
  // with class skills, a bonus feat list and spells known, a weapon.
  RecordingUserInterface ui;
  TWorld& w = World();
  w.Clear();
  w.CampaignName = "Runeland";
  w.ResourceGroups = {"Runes"};
  for (const char* name : {"Common", "Runic", "Deep"}) w.FindOrCreateLanguage(name);
  TBaseRace* race = w.FindOrCreateRace("Stonefolk");
  race->Size = 4;
  race->Points.ArmorClass = 10;
  race->Points.Speed = 20;
  race->FreeLanguages.Add(w.FindLanguage("Common"));
  for (const char* name : {"Runic", "Deep"}) race->BonusLanguages.Add(w.FindLanguage(name));
  for (int i = 0; i < 6; ++i) {
    TBaseSkill* skill = w.FindOrCreateSkill("Lore " + std::to_string(i));
    skill->KeyAbility = i;
  }
  // Stone Blood may be taken again and again, so no feat is ever left over.
  for (const char* name : {"Stoneskin", "Rune Sight", "Deep Breath", "Iron Grip", "Stone Blood"}) {
    TBaseFeat* feat = w.FindOrCreateFeat(name);
    race->SelectableFeats.Add(feat);
  }
  w.FindFeat("Stone Blood")->ParameterSources = psDoNotForceUniques;
  w.FindFeat("Stone Blood")->Points.HitPoints = 2;
  w.FindFeat("Stoneskin")->Points.ArmorClass = 1;
  // Iron Grip is the one feat here with a prerequisite, so the generator has to leave it out for a
  // character with Strength below 13.
  w.FindFeat("Iron Grip")->Prerequisites->Abilities.Strength = 13;
  // The weapon and the shop item are two records under one name. The item points to the weapon
  // through its Proficiency text, and the class grants the weapon record through FreeWeapons.
  TWeapon* hammer = w.FindOrCreateWeapon("Rune hammer");
  TDNDItem* item = w.FindOrCreateItem("Rune hammer");
  item->ItemType = itWeapon;
  item->Size = 4;
  item->Proficiency = "Rune hammer";
  item->DamageDice = 1;
  item->DamageDie = 8;
  item->CritMultiplier = 2;
  item->CritRange = 20;
  item->Cost.Gold = 10;
  item->Weight = 5;
  TBaseClass* cls = w.FindOrCreateClass("Runecaster");
  cls->HitDie = 8;
  cls->GoldDice = 3;
  cls->GoldDie = 4;
  cls->GoldMultiplier = 10;
  cls->MaxLevels = 20;
  cls->CastingAbility = 3;
  cls->FreeWeapons.Add(hammer);
  for (int i = 0; i < 4; ++i) cls->MainSkills.Add(w.Skills.Items(i));
  for (int i = 4; i < 6; ++i) cls->CrossClassSkills.Add(w.Skills.Items(i));
  // Each level holds what it adds to the levels before it: level 1 sets the starting values, and a
  // later 0 leaves them as they are.
  for (int k = 1; k <= 20; ++k) {
    TLevel& level = cls->LevelAt(k);
    // Every fourth level adds nothing, which makes 15 over 20 levels.
    level.Points.SetToHit(0, k % 4 == 0 ? 0 : 1);
    for (int a = 1; a < 5; ++a) level.Points.SetToHit(a, k == 1 ? -1 : 0);
    level.Points.SetSkillPoints(k == 1 ? 2 : 0);
    // Levels 1, 4, 7, 10, 13, 16 and 19 give a bonus feat. These seven exceed the five names on
    // the list, so a 20th-level character must take Stone Blood more than once.
    if (k % 3 == 1) {
      level.Points.SetBonusFeatCount(1);
      for (const char* name : {"Stoneskin", "Rune Sight", "Deep Breath", "Iron Grip", "Stone Blood"})
        level.BonusFeats.Add(w.FindFeat(name));
    }
    // Only spell level 0 is open, with two spells per day and two known; the others start at -1
    // and stay there.
    for (int sl = 0; sl < 10; ++sl) {
      level.Points.SetArcane(sl, k == 1 ? (sl == 0 ? 2 : -1) : 0);
      level.Points.SetKnownArcane(sl, k == 1 ? (sl == 0 ? 2 : -1) : 0);
    }
  }
  // Four spells for two known leave the generator a real choice.
  for (const char* name : {"Glow Rune", "Ward Rune", "Mend Rune", "Call Rune"}) {
    TBaseSpell* spell = w.FindOrCreateSpell(name);
    spell->School = "Abjuration";
    spell->Levels.Add(cls, "", 0);
  }
  const std::string world = Path("runes.tw3");
  // The tool is another process and sees this world only through the saved file, so saving must
  // come before the Clear below.
  ASSERT_TRUE(w.SaveToFile(world));
  w.Clear();

  // The lowest, a middle and the highest level the class allows.
  for (int levels : {1, 6, 20}) {
    const std::string file = Path(("rune" + std::to_string(levels) + ".tc3").c_str());
    // Generating takes the world file itself through --campaign, while check and show take the
    // folder that holds it through --campaigns.
    ASSERT_EQ(Run("character generate --race Stonefolk --class Runecaster:" + std::to_string(levels) +
                  " --seed 5 --campaign " + world + " -o " + file), 0) << err;
    EXPECT_EQ(Run("character check " + file + " --campaigns " + dir.string()), 0) << levels << ": " << out;
    ASSERT_EQ(Run("character show " + file + " --campaigns " + dir.string()), 0) << err;
    EXPECT_NE(out.find("Skill points left: 0"), std::string::npos) << out;
    EXPECT_NE(out.find("Feats left: 0"), std::string::npos) << out;
    EXPECT_NE(out.find("Bonus feats left: 0"), std::string::npos) << out;
    EXPECT_NE(out.find("Weapon 1: Rune hammer"), std::string::npos) << out;
    EXPECT_NE(out.find("Runecaster spells level 0: 2 per day"), std::string::npos) << out;
    EXPECT_NE(out.find("known 2 of 2"), std::string::npos) << out;
  }
}

TEST_F(CharacterGenerateCli, HelpAnswersUsageAndWrongOptionsExitTwo) {
  EXPECT_EQ(Run("character generate --help"), 0);
  EXPECT_NE(out.find("usage: tamsholt3e-cli character generate"), std::string::npos);
  struct Case {
    const char* arguments;
    const char* error;
  };
  // Each row names the message its mistake must bring. The last row also lacks -o, yet the missing
  // seed value is what must be reported. Levels 0 and 21 lie just outside the 1 and 20 accepted in
  // the test above.
  const Case cases[] = {
      {"--class Fighter:3 -o x.tc3", "--race is missing"},
      {"--race Dwarf -o x.tc3", "--class is missing"},
      {"--race Dwarf --class Fighter", "-o is missing"},
      {"--race Dwarf --class Fighter:0 -o x.tc3", "--class takes CLASS or CLASS:LEVELS"},
      {"--race Dwarf --class Fighter:21 -o x.tc3", "--class takes CLASS or CLASS:LEVELS"},
      {"--race Dwarf --class Fighter --seed -3 -o x.tc3", "--seed takes a whole number"},
      {"--race Dwarf --class Fighter --count 0 -o x.tc3", "--count takes a number from 1 to 1000"},
      {"--race Dwarf --class Fighter --alignment Good -o x.tc3", "unknown alignment \"Good\""},
      {"--race Dwarf --class Fighter --colour red -o x.tc3", "unknown option \"--colour\""},
      {"--race Dwarrf --class Fighter -o x.tc3", "unknown race \"Dwarrf\"; did you mean \"Dwarf\"?"},
      {"--race Dwarf --class Fightr -o x.tc3", "unknown class \"Fightr\"; did you mean \"Fighter\"?"},
      {"--race Dwarf --class Fighter --seed", "--seed needs a value"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Run(std::string("character generate ") + k.arguments), 2) << k.arguments;
    EXPECT_NE(err.find(k.error), std::string::npos) << k.arguments << ": " << err;
    // Run does not change directory, so a relative x.tc3 would land in the working directory this
    // process shares with the tool.
    EXPECT_FALSE(fs::exists("x.tc3"));
  }
  // What the rules refuse is no usage error.
  EXPECT_EQ(Run("character generate --race Human --class \"Dwarven Defender\" -o " + Path("x.tc3")), 1);
  // The command line was well formed, so the status is 1 instead of 2, and the refused character
  // must leave no file behind.
  EXPECT_NE(err.find("Cannot take Dwarven Defender"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Path("x.tc3")));
}

}  // namespace
