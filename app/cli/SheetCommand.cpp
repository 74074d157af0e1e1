// tamsholt3e-cli sheet FILE.tc3|IN.json [-o OUT.txt] [--campaigns DIR]
// Loads a character (and the campaign world it names), lays out its sheet
// and writes it to OUT or to standard output.
#include <cstdio>
#include <string>

#include "app/cli/CliCommands.h"
#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "model/DNDText.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"

namespace {

void SheetUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: tamsholt3e-cli sheet FILE.tc3|IN.json [-o OUT.txt] [--campaigns DIR] [--allow-missing]\n");
}

int Usage() {
  SheetUsage(stderr);
  return UsageStatus;
}

// A character file, or a JSON character (its world read from the campaigns
// folder first). The file reader shows its own messages; JSON problems come back.
bool LoadCharacter(TCharacter& character, const std::string& path, bool allowMissing) {
  std::string error;
  if (!CheckInputFile(path, error)) {
    std::fprintf(stderr, "tamsholt3e-cli sheet: %s\n", error.c_str());
    return false;
  }
  if (LoadCharacterInput(path, character, error, {allowMissing})) return true;
  if (!error.empty()) std::fprintf(stderr, "tamsholt3e-cli sheet: %s\n", Cp1252ToUtf8(error).c_str());
  return false;
}

}  // namespace

int RunSheetCommand(const CliArgs& args) {
  if (AsksForHelp(args, 0)) {
    SheetUsage(stdout);
    return 0;
  }
  CliOptions options;
  std::string error;
  if (!ParseCliOptions(args, 0, true, true, options, error, true)) {
    std::fprintf(stderr, "tamsholt3e-cli sheet: %s\n", error.c_str());
    return Usage();
  }
  const std::string& input = options.Input;
  const std::string output = options.Output.value_or(std::string());
  const std::string& campaigns = options.Campaigns;

  TCharacter character;
  character.CampaignsFolder = campaigns;
  character.FallbackCampaignsFolders = options.FallbackCampaigns;
  // The loader and the layout report their refusals through the console.
  if (!LoadCharacter(character, input, options.AllowMissing)) return 1;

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
