// tamsholt3e-cli sheet FILE.tc3|IN.json [-o OUT.txt] [--campaigns DIR]
// Loads a character (and the campaign world it names), lays out its sheet
// and writes it to OUT or to standard output.
#include <cstdio>
#include <string>

#include "app/cli/CliCommands.h"
#include "character/DNDCharacter.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: tamsholt3e-cli sheet FILE.tc3|IN.json [-o OUT.txt] [--campaigns DIR]\n");
  return 2;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool LoadCharacter(TCharacter& character, const std::string& path) {
  if (EndsWith(path, ".json")) {
    std::fprintf(stderr, "tamsholt3e-cli sheet: reading characters from JSON is not available\n");
    return false;
  }
  return character.LoadFromFile(path);
}

}  // namespace

int RunSheetCommand(const CliArgs& args) {
  std::string input;
  std::string output;
  std::string campaigns = ExecutableDir() + "/campaigns";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o" || arg == "--campaigns") {
      if (i + 1 >= args.size()) return Usage();
      (arg == "-o" ? output : campaigns) = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "tamsholt3e-cli sheet: unknown option %s\n", arg.c_str());
      return Usage();
    } else if (input.empty()) {
      input = arg;
    } else {
      return Usage();
    }
  }
  if (input.empty()) return Usage();

  TCharacter character;
  character.CampaignsFolder = campaigns;
  // The loader and the layout report their refusals through the console.
  if (!LoadCharacter(character, input)) return 1;

  TDNDOutput sheet;
  if (!LayOutCharacterSheet(character, sheet)) return 1;
  try {
    if (output.empty()) {
      const std::string text = sheet.Render();
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
          std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tamsholt3e-cli sheet: cannot write to standard output\n");
        return 1;
      }
    } else {
      sheet.WriteToFile(output);
    }
  } catch (const TOutputError& e) {
    std::fprintf(stderr, "Unable to save %s (%s)\n",
                 output.empty() ? "the character sheet" : output.c_str(), e.what());
    return 1;
  }
  return 0;
}
