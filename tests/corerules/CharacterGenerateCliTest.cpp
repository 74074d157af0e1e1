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

namespace fs = std::filesystem;

namespace {

const std::string kCli = TEST_BIN_DIR "/tamsholt3e-cli";
const std::string kCampaigns = TEST_BIN_DIR "/campaigns";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class CharacterGenerateCli : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tamsholt-generate-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Exit status; standard output in `out`.
  int Run(const std::string& arguments) {
    const std::string command = kCli + " " + arguments + " >" + (dir / "out.txt").string() + " 2>" +
                                (dir / "err.txt").string();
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
  const std::string seed = out.substr(5, out.find('\n') - 5);
  ASSERT_EQ(Run("character generate --race Elf --class Wizard:5 --seed " + seed + " -o " + Path("again.tc3")), 0);
  EXPECT_TRUE(ReadAll(Path("first.tc3")) == ReadAll(Path("again.tc3")));
}

TEST_F(CharacterGenerateCli, SeveralCharactersGoIntoAFolderEachOneAsItsOwnSeedMakesIt) {
  ASSERT_EQ(Run("character generate --race Half-Orc --class Barbarian:3 --count 4 --seed 10 -o " + Path("band")), 0)
      << err;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir / "band")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 4u);
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files)
    EXPECT_EQ(Run("character check \"" + file.string() + "\" --campaigns " + kCampaigns), 0) << file << out;
  // The third of the band is the character of seed 12.
  ASSERT_EQ(Run("character generate --race Half-Orc --class Barbarian:3 --seed 12 -o " + Path("third.tc3")), 0);
  EXPECT_EQ(files[2].filename().string().rfind("03-", 0), 0u) << files[2];
  EXPECT_TRUE(ReadAll(files[2]) == ReadAll(Path("third.tc3")));
}

TEST_F(CharacterGenerateCli, HelpAnswersUsageAndWrongOptionsExitTwo) {
  EXPECT_EQ(Run("character generate --help"), 0);
  EXPECT_NE(out.find("usage: tamsholt3e-cli character generate"), std::string::npos);
  struct Case {
    const char* arguments;
    const char* error;
  };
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
    EXPECT_FALSE(fs::exists("x.tc3"));
  }
  // What the rules refuse is no usage error.
  EXPECT_EQ(Run("character generate --race Human --class \"Dwarven Defender\" -o " + Path("x.tc3")), 1);
  EXPECT_NE(err.find("Cannot take Dwarven Defender"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Path("x.tc3")));
}

}  // namespace
