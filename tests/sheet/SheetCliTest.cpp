// The sheet export of the command-line tool, run as a separate program on a
// character file and the campaign world it names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "character/CharacterJson.h"
#include "model/DNDRandom.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/SheetFixture.h"
#include "support/RecordingUserInterface.h"

namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, so the \r\n line ends of a sheet survive. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Single quotes keep the shell from splitting or expanding the path; the path itself must hold no
// single quote.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Gives each test a fresh folder with the world saved in it. The tool is another process and
// cannot see the World() built in memory here, so whatever it needs has to be written to that
// folder first.
class SheetCli : public ::testing::Test {
protected:
  void SetUp() override {
    cli = fs::path(TEST_BIN_DIR) / "tamsholt3e-cli";
    ASSERT_TRUE(fs::exists(cli)) << "build tamsholt3e-cli first: " << cli;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Process id and test name together keep tests that run at the same time out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("sheet-cli-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(dir);
    fs::create_directories(dir / "campaigns");
    SeedRandom(5);
    sheettest::BuildTestWorld();
    ASSERT_TRUE(World().SaveToFile((dir / "campaigns" / "sheettest.tw3").string()));
  }
  void TearDown() override { fs::remove_all(dir); }

  // Saves the character as a file of the test world.
  fs::path Save(TCharacter& c, const std::string& name) {
    c.CampaignFile = "sheettest.tw3";
    const fs::path path = dir / name;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(c.SaveToFile(path.string()));
    return path;
  }

  // Returns the raw status of std::system, so tests only compare it with 0. The arguments may
  // carry a redirection: the shell takes it out wherever it stands, and --campaigns still reaches
  // the tool. Each run overwrites stderr.txt, so Errors() tells of the latest run only.
  int Run(const std::string& arguments) {
    const std::string command = Quoted(cli) + " sheet " + arguments + " --campaigns " +
                                Quoted(dir / "campaigns") + " 2>" + Quoted(dir / "stderr.txt");
    return std::system(command.c_str());
  }

  std::string Errors() { return ReadFile(dir / "stderr.txt"); }

  RecordingUserInterface ui;
  fs::path cli, dir;
};

}  // namespace

TEST_F(SheetCli, WritesTheSheetOfACharacterFile) {
  TCharacter c;
  sheettest::MakeFighter(c);
  const fs::path file = Save(c, "fighter.tc3");
  // The file keeps no purse, so the tool's sheet is that of the character read back.
  TCharacter loaded;
  // The same folder that Run passes as --campaigns, set before loading because the character holds
  // only the bare name of its campaign file.
  loaded.CampaignsFolder = (dir / "campaigns").string();
  ASSERT_TRUE(loaded.LoadFromFile(file.string()));
  std::string expected;
  ASSERT_TRUE(CharacterSheetText(loaded, expected));
  // Guards the comparisons below: a missing output file reads as empty and would match an empty
  // expected text.
  ASSERT_NE(expected.find("Brunhild Ironfist"), std::string::npos);

  EXPECT_EQ(Run(Quoted(file) + " -o " + Quoted(dir / "fighter.txt")), 0) << Errors();
  EXPECT_EQ(ReadFile(dir / "fighter.txt"), expected);
  // Without -o the sheet goes to standard output.
  EXPECT_EQ(Run(Quoted(file) + " >" + Quoted(dir / "stdout.txt")), 0) << Errors();
  EXPECT_EQ(ReadFile(dir / "stdout.txt"), expected);
}

TEST_F(SheetCli, WritesTheSheetOfAJsonCharacter) {
  TCharacter c;
  sheettest::MakeFighter(c);
  c.CampaignFile = "sheettest.tw3";
  c.Recalculate();
  { std::ofstream(dir / "fighter.json", std::ios::binary) << CharacterToJsonText(c, &c); }
  TCharacter loaded;
  loaded.CampaignsFolder = (dir / "campaigns").string();
  std::string error;
  ASSERT_TRUE(LoadCharacterInput((dir / "fighter.json").string(), loaded, error)) << error;
  std::string expected;
  ASSERT_TRUE(CharacterSheetText(loaded, expected));

  EXPECT_EQ(Run(Quoted(dir / "fighter.json") + " -o " + Quoted(dir / "fighter.txt")), 0) << Errors();
  EXPECT_EQ(ReadFile(dir / "fighter.txt"), expected);
  // The +3 on the damage fits the Strength of 16 from MakeFighter: (16 - 10) / 2 = 3.
  EXPECT_NE(expected.find("*Longsword                3              1d8+3"), std::string::npos);
}

TEST_F(SheetCli, RefusalLeavesNoFileBehind) {
  TCharacter c;
  // The character gets a race but no class.
  c.SetRace(sheettest::Race("Human"));
  const fs::path file = Save(c, "peasant.tc3");
  EXPECT_NE(Run(Quoted(file) + " -o " + Quoted(dir / "peasant.txt")), 0);
  EXPECT_NE(Errors().find("I refuse to generate a peasant!"), std::string::npos) << Errors();
  EXPECT_FALSE(fs::exists(dir / "peasant.txt"));
}

TEST_F(SheetCli, OverflowKeepsTheOldSheet) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  sheettest::GiveClass(c, "Fighter", 1, 10);
  // The parameters "0" to "45" keep the 46 entries of one feat distinct, and together they need
  // more rows than the sheet offers.
  for (int i = 0; i < 46; ++i) c.LearnFeat(sheettest::Feat("Skill Focus"), std::to_string(i));
  const fs::path file = Save(c, "feats.tc3");
  { std::ofstream(dir / "feats.txt") << "old sheet"; }
  EXPECT_NE(Run(Quoted(file) + " -o " + Quoted(dir / "feats.txt")), 0);
  EXPECT_NE(Errors().find("Out of range row "), std::string::npos) << Errors();
  // The old text survives only if the tool leaves the output file alone until the whole sheet has
  // been laid out.
  EXPECT_EQ(ReadFile(dir / "feats.txt"), "old sheet");
}

TEST_F(SheetCli, BadArgumentsAndFilesFail) {
  EXPECT_NE(Run(""), 0);
  EXPECT_NE(Run(Quoted(dir / "missing.tc3")), 0);
  { std::ofstream(dir / "junk.tc3") << "not a character"; }
  EXPECT_NE(Run(Quoted(dir / "junk.tc3") + " -o " + Quoted(dir / "junk.txt")), 0);
  // The message has to name the file that could not be read.
  EXPECT_NE(Errors().find("junk.tc3"), std::string::npos) << Errors();
  EXPECT_FALSE(fs::exists(dir / "junk.txt"));
  EXPECT_NE(Run(Quoted(dir / "junk.tc3") + " --bogus"), 0);
}
