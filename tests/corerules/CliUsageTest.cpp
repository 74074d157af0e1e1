// The command-line tool's usage: every command and verb answers --help on
// standard output with status 0, a wrong option or word gives status 2, and
// both programs print the one version.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TamsholtVersion.h"

namespace fs = std::filesystem;

namespace {

// Runs the command-line tool, and in one test the windowed program, through a shell and checks the
// exit status and both output streams. Run hands each outcome back as a value of its own, so
// results of several runs can be compared. The fixture works in a folder with one small JSON file,
// and the Verbs list drives the help and wrong-option tests. Status 0 means answered, 2 a usage
// mistake and 1 an input that could not be read.
struct TResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CliUsage : public ::testing::Test {
protected:
  void SetUp() override {
    tool = fs::path(TEST_BIN_DIR) / "tamsholt3e-cli";
    // Skipping in SetUp also keeps the test body from running, so no test fails for want of the
    // tool.
    if (!fs::exists(tool)) GTEST_SKIP() << "the command-line tool is not built";
    folder = fs::temp_directory_path() / ("tamsholt-cliusage-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // An input that exists, so a refused option cannot be mistaken for a missing file.
    std::ofstream(folder / "any.json") << "{}";
  }
  void TearDown() override {
    // TearDown also runs after a skip, when folder is still empty; errors go into ec instead of
    // being thrown.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  TResult Run(const fs::path& program, const std::string& arguments) {
    // Changing into the folder first makes relative outputs land there, the redirected streams
    // included. The offscreen platform lets the Qt program start without a display, and /dev/null
    // keeps a program from waiting for input.
    const std::string command = "cd '" + folder.string() + "' && QT_QPA_PLATFORM=offscreen '" + program.string() +
                                "' " + arguments + " >out.txt 2>err.txt </dev/null";
    TResult result;
    const int status = std::system(command.c_str());
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadAll(folder / "out.txt");
    result.Err = ReadAll(folder / "err.txt");
    return result;
  }
  TResult Tool(const std::string& arguments) { return Run(tool, arguments); }
  fs::path tool;
  fs::path folder;
};

// Each entry must take exactly one input file, since the tests append any.json to it and expect
// none or two to be refused.
const std::vector<std::string> Verbs = {
    "world dump", "world build", "world check", "world info",
    "character dump", "character build", "character show", "character check", "sheet"};

}  // namespace

TEST_F(CliUsage, EveryCommandAndVerbAnswersHelp) {
  for (const std::string& words : std::vector<std::string>{"", "world", "character"}) {
    for (const char* help : {"--help", "-h"}) {
      const TResult r = Tool(words + " " + help);
      SCOPED_TRACE(words + " " + help);
      EXPECT_EQ(r.Status, 0) << r.Err;
      EXPECT_EQ(r.Out.rfind("usage: tamsholt3e-cli " + words, 0), 0u) << r.Out;
      EXPECT_EQ(r.Err, "");
    }
  }
  for (const std::string& verb : Verbs) {
    SCOPED_TRACE(verb);
    // Help wins over everything else given, a missing or wrong input included.
    for (const std::string& rest : {std::string("--help"), std::string("missing.tc3 -o x --help")}) {
      const TResult r = Tool(verb + " " + rest);
      EXPECT_EQ(r.Status, 0) << r.Err;
      // The verb's own usage, one line.
      EXPECT_EQ(r.Out.rfind("usage: tamsholt3e-cli " + verb + " ", 0), 0u) << r.Out;
      // A further usage line would be indented by seven spaces, the width of "usage: ".
      EXPECT_EQ(r.Out.find("\n       tamsholt3e-cli"), std::string::npos) << r.Out;
      // The -o x on the same command line must not have been acted on.
      EXPECT_FALSE(fs::exists(folder / "x"));
    }
  }
}

TEST_F(CliUsage, WrongOptionsAndWordsExitWithTwo) {
  for (const std::string& verb : Verbs) {
    SCOPED_TRACE(verb);
    const TResult bogus = Tool(verb + " any.json --bogus");
    EXPECT_EQ(bogus.Status, 2);
    EXPECT_NE(bogus.Err.find("unknown option \"--bogus\""), std::string::npos) << bogus.Err;
    EXPECT_NE(bogus.Err.find("usage: tamsholt3e-cli " + verb + " "), std::string::npos) << bogus.Err;
    EXPECT_EQ(Tool(verb).Status, 2);                         // no input
    EXPECT_EQ(Tool(verb + " any.json other.json").Status, 2);  // two inputs
    EXPECT_EQ(Tool(verb + " any.json -o").Status, 2);     // -o without its value, or not the verb's
  }
  // Help does not rescue an unknown verb: "character bogus --help" is still a usage mistake.
  for (const std::string& words : {std::string("bogus"), std::string("world bogus"),
                                   std::string("character bogus --help"), std::string(""),
                                   std::string("--bogus")}) {
    const TResult r = Tool(words);
    EXPECT_EQ(r.Status, 2) << words;
    EXPECT_NE(r.Err.find("usage: "), std::string::npos) << words << ": " << r.Err;
  }
  // A file that cannot be read is a refusal, not a usage mistake.
  EXPECT_EQ(Tool("character show missing.json").Status, 1);
}

TEST_F(CliUsage, BothProgramsPrintTheOneVersion) {
  const TResult cli = Tool("--version");
  EXPECT_EQ(cli.Status, 0);
  EXPECT_EQ(cli.Out, std::string("Tamsholt 3e ") + TAMSHOLT_VERSION + "\n");
  const fs::path program = fs::path(TEST_BIN_DIR) / "tamsholt3e";
  // This skip comes after the checks of the command-line tool, so those still count when the
  // windowed program is not built.
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  const TResult window = Run(program, "--version");
  EXPECT_EQ(window.Status, 0);
  EXPECT_EQ(window.Out, cli.Out);
  const TResult wrong = Run(program, "--bogus");
  EXPECT_EQ(wrong.Status, 2);
  EXPECT_NE(wrong.Err.find("usage: tamsholt3e"), std::string::npos) << wrong.Err;
}
