// tamsholt3e-cli character generate: finished characters from race, classes
// and levels, for a game master's table.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/cli/CliCommands.h"
#include "character/DNDAbilityScores.h"
#include "character/DNDCharacter.h"
#include "character/DNDCharacterBuilder.h"
#include "model/DNDFile.h"
#include "model/DNDText.h"
#include "model/DNDUserFolders.h"
#include "world/DNDWorld.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: tamsholt3e-cli character generate --race RACE --class CLASS[:LEVELS] ... -o OUT\n"
    "options: [--class ...] [--alignment \"Lawful Good\"] [--gender male|female|neuter] [--method N] [--name NAME]\n"
    "         [--hit-points rolled|average] [--seed N] [--count N] [--campaign FILE.tw3]\n"
    "Builds finished characters: every point spent, feats, spells and gear chosen.\n"
    "--class: in the order taken, LEVELS 1 to 20 (1 when left out).\n"
    "--method: an ability method of the abilities page, 0 to 10 (0: 4d6 drop lowest).\n"
    "--count N: N characters, written into the folder OUT; one character: the file OUT.\n"
    "--seed: the same seed gives the same characters; without it the seed used is printed.\n"
    "--campaign: the world; without it the core rules world of the user's campaigns,\n"
    "else the bundled one.\n";

// For errors in the arguments: the reason, then the whole usage, and status 2. Values were
// converted to Cp1252 while parsing, so the text is turned back to UTF-8 for the terminal.
int Usage(const std::string& error) {
  std::fprintf(stderr, "tamsholt3e-cli: character generate: %s\n%s", Cp1252ToUtf8(error).c_str(), kUsage);
  return UsageStatus;
}

// For failures while reading the world, building or writing, where the usage text would not help;
// status 1 sets them apart from Usage.
int Fail(const std::string& reason) {
  std::fprintf(stderr, "tamsholt3e-cli: character generate: %s\n", Cp1252ToUtf8(reason).c_str());
  return 1;
}

// Takes plain decimal digits up to `most`. The digit test comes first because stoull would accept
// a sign or leading blanks, and would wrap "-1" to a huge number. `value` may already be changed
// when the result is false because the number exceeds `most`.
bool ParseNumber(const std::string& text, unsigned long long most, unsigned long long& value) {
  // Twenty digits is the length of the largest 64-bit number; one of that length can still
  // overflow, such as twenty nines, and the catch below turns that into false.
  if (text.empty() || text.size() > 20) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  try {
    value = std::stoull(text);
  } catch (const std::exception&) {
    return false;
  }
  return value <= most;
}

// A file name from a character name: letters and digits, the rest as "_".
std::string FileStem(const std::string& name) {
  // Works byte by byte on the Cp1252 name, so an accented letter becomes one "_": "Jo Ann" gives
  // "Jo_Ann". Path separators and dots are replaced as well, which keeps the name inside the
  // output folder.
  std::string stem;
  for (char c : name)
    stem += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ? c : '_';
  return stem.empty() ? std::string("character") : stem;
}

}  // namespace

// Parses its own options instead of using ParseCliOptions, then checks the names against the
// loaded world, and only then builds and writes. A wrong race or class is therefore reported
// before any folder or file is made.
int GenerateCharacters(const CliArgs& args) {
  TBuildRequest request;
  // The core rules world of the user's campaigns, else the bundled one.
  std::string campaign;
  // The first folder holding the file wins; once `campaign` is set the later folders are no longer
  // looked at.
  for (const std::string& folder : FindUserFolders(ExecutableDir()).CampaignFolders())
    if (campaign.empty() && fs::is_regular_file(folder + "/corerules.tw3")) campaign = folder + "/corerules.tw3";
  if (campaign.empty()) campaign = ExecutableDir() + "/campaigns/corerules.tw3";
  std::string output;
  std::string alignment;
  bool seeded = false;
  unsigned long long count = 1;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help is recognised where an option may stand, not as the value of one: in this loop "--name
    // --help" sets the name. An error in an earlier argument is reported first.
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Every option apart from help takes a value, so this one list serves the test for known
    // options, the missing value check and the suggestion. A new option needs an entry here and a
    // branch below; without the branch its value would end up in `output`.
    static const std::vector<std::string> valued{"--race", "--class", "--alignment", "--gender", "--method",
                                                 "--name", "--hit-points", "--seed", "--count", "--campaign", "-o"};
    if (std::find(valued.begin(), valued.end(), a) == valued.end())
      return Usage(a.empty() || a[0] != '-' ? "unexpected argument \"" + a + "\"" : UnknownWord("option", a, valued));
    if (i + 1 >= args.size()) return Usage(a + " needs a value");
    // After the increment args[i] is the value as typed and `value` its Cp1252 form. World and
    // character texts use `value`; the paths below use args[i], since a converted path could name
    // another file.
    const std::string value = Utf8ToCp1252(args[++i]);
    unsigned long long number = 0;
    if (a == "--race") {
      request.RaceName = value;
    } else if (a == "--class") {
      TClassRequest cls;
      if (!ParseClassRequest(value, cls))
        return Usage("--class takes CLASS or CLASS:LEVELS with LEVELS 1 to 20, not \"" + value + "\"");
      // Repeated "--class" options add up in the order given, whereas repeating another option
      // replaces its earlier value.
      request.Classes.push_back(cls);
    } else if (a == "--alignment") {
      alignment = value;
    } else if (a == "--gender") {
      if (value == "male") request.Gender = 0;
      else if (value == "female") request.Gender = 1;
      else if (value == "neuter") request.Gender = 2;
      else return Usage("--gender takes male, female or neuter");
    } else if (a == "--method") {
      // The bound follows RollMethodCount, but the "0 to 10" in the message and in kUsage is fixed
      // text and must be changed with it.
      if (!ParseNumber(value, RollMethodCount - 1, number)) return Usage("--method takes a number from 0 to 10");
      request.RollMethod = static_cast<int>(number);
    } else if (a == "--name") {
      request.Name = value;
    } else if (a == "--hit-points") {
      if (value != "rolled" && value != "average") return Usage("--hit-points takes rolled or average");
      request.AverageHitPoints = value == "average";
    } else if (a == "--seed") {
      if (!ParseNumber(value, ~0ULL, number)) return Usage("--seed takes a whole number");
      request.Seed = number;
      seeded = true;
    } else if (a == "--count") {
      // The limit of 1000 also bounds the file number below; zero passes ParseNumber and is
      // refused here.
      if (!ParseNumber(value, 1000, number) || number == 0) return Usage("--count takes a number from 1 to 1000");
      count = number;
    } else if (a == "--campaign") {
      campaign = args[i];
    } else {
      output = args[i];
    }
  }
  if (request.RaceName.empty()) return Usage("--race is missing");
  if (request.Classes.empty()) return Usage("--class is missing");
  if (output.empty()) return Usage("-o is missing");
  if (!alignment.empty()) {
    // The name must match exactly, upper and lower case included. An Alignment still below 0 after
    // the loop means that none of the nine names matched.
    for (int n = 0; n < 9; ++n)
      if (AlignmentName(AlignmentCode(n)) == alignment) request.Alignment = n;
    if (request.Alignment < 0) {
      std::vector<std::string> names;
      for (int n = 0; n < 9; ++n) names.push_back(AlignmentName(AlignmentCode(n)));
      return Usage(UnknownWord("alignment", alignment, names));
    }
  }
  if (!seeded) {
    std::random_device device;
    // One draw fills the upper 32 bits and the other the lower, giving a full 64-bit seed.
    request.Seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    std::printf("seed %llu\n", static_cast<unsigned long long>(request.Seed));
    // Flushed at once so that the seed is already out if a later step fails or takes long.
    std::fflush(stdout);
  }

  std::string error;
  // The path is tested first because this check words a missing or unreadable file; LoadFromFile
  // reports problems with the contents.
  if (!CheckInputFile(campaign, error)) return Fail(error);
  if (!World().LoadFromFile(campaign)) return 1;  // the world's reader has said why
  if (!World().FindRace(request.RaceName)) {
    std::vector<std::string> names;
    for (TBaseRace* race : World().Races) names.push_back(race->GetName());
    return Usage(UnknownWord("race", request.RaceName, names));
  }
  for (const TClassRequest& cls : request.Classes)
    if (!World().FindClass(cls.ClassName)) {
      std::vector<std::string> names;
      for (TBaseClass* c : World().Classes) names.push_back(c->GetName());
      return Usage(UnknownWord("class", cls.ClassName, names));
    }

  if (count > 1) {
    std::error_code ec;
    // The error code is not looked at, because the next line tests what counts: that the folder is
    // there, whether new or from an earlier run.
    fs::create_directories(output, ec);
    if (!fs::is_directory(output)) return Fail("cannot make the folder " + output);
  }
  // Kept apart because request.Seed is overwritten in each round: "--seed 7 --count 3" builds with
  // 7, 8 and 9.
  const std::uint64_t first = request.Seed;
  for (unsigned long long n = 0; n < count; ++n) {
    // Character n of a run is the one a single run with seed + n makes.
    request.Seed = first + n;
    // A new character in each round, so nothing of the previous one carries over.
    TCharacter character;
    const TBuildResult result = BuildCharacter(character, request);
    // A failure ends the run here; characters written in earlier rounds stay in the folder.
    if (!result.Ok()) return Fail(result.Error);
    for (const std::string& warning : result.Warnings)
      std::fprintf(stderr, "tamsholt3e-cli: character generate: warning: %s\n", Cp1252ToUtf8(warning).c_str());
    std::string path = output;
    if (count > 1) {
      char number[16];
      // The number keeps characters of the same name from overwriting each other: the first two
      // called Mira become "01-Mira.tc3" and "02-Mira.tc3". Two digits are the least width, so 100
      // to 1000 simply grow longer.
      std::snprintf(number, sizeof number, "%02llu", n + 1);
      path = (fs::path(output) / (std::string(number) + "-" + FileStem(character.GetName()) + ".tc3")).string();
    }
    if (!WriteFileSafely(path, character.SaveToBytes(), error)) return Fail("cannot write " + path + ": " + error);
  }
  return 0;
}
