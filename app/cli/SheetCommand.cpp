// tamsholt3e-cli sheet FILE.tc3|IN.json [-o OUT.txt] [--campaigns DIR]
//                      [--pdf OUT.pdf [--paper a4|letter]]
// Loads a character (and the campaign world it names), lays out its sheet
// and writes it to OUT or to standard output, or typeset as a PDF file.
#include <cstdio>
#include <string>

#include "app/cli/CliCommands.h"
#include "character/CharacterJson.h"
#include "character/DNDCharacter.h"
#include "model/DNDText.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"
#include "sheet/DNDSheetValues.h"

#ifdef TAMSHOLT_PDF
#include "print/TypesetSheet.h"
#endif

namespace {

void SheetUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: tamsholt3e-cli sheet FILE.tc3|IN.json [-o OUT.txt] [--campaigns DIR] [--allow-missing]\n"
               "                            [--pdf OUT.pdf [--paper a4|letter]]\n");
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

// The typeset sheet's own options, taken out of `args`: "--pdf OUT" and
// "--paper a4|letter". False with `error` set on a missing or wrong value.
struct TPdfOptions {
  std::string Output;
  std::string Paper;
};

bool TakePdfOptions(CliArgs& args, TPdfOptions& pdf, std::string& error) {
  CliArgs rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--pdf" && args[i] != "--paper") {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = args[i] + " needs a value";
      return false;
    }
    (args[i] == "--pdf" ? pdf.Output : pdf.Paper) = args[i + 1];
    ++i;
  }
  if (!pdf.Paper.empty() && pdf.Output.empty()) {
    error = "--paper needs --pdf";
    return false;
  }
  if (!pdf.Paper.empty() && pdf.Paper != "a4" && pdf.Paper != "letter" && pdf.Paper != "A4" &&
      pdf.Paper != "Letter") {
    error = "unknown paper \"" + pdf.Paper + "\" (a4 or letter)";
    return false;
  }
  args = std::move(rest);
  return true;
}

int WritePdf(TCharacter& character, const TPdfOptions& pdf) {
#ifdef TAMSHOLT_PDF
  if (!PrepareCharacterSheet(character)) return 1;
  const TSheetValues values = GatherSheetValues(character);
  TGuiForPrinting gui;
  TSheetPaper paper = DefaultSheetPaper();
  if (!pdf.Paper.empty()) ParseSheetPaper(QString::fromStdString(pdf.Paper), paper);
  QString error;
  if (!WriteCharacterSheetPdf(values, QString::fromStdString(pdf.Output), paper, error)) {
    std::fprintf(stderr, "Unable to save %s (%s)\n", pdf.Output.c_str(), error.toUtf8().constData());
    return 1;
  }
  return 0;
#else
  (void)character;
  (void)pdf;
  std::fprintf(stderr, "tamsholt3e-cli sheet: this build writes no PDF sheets\n");
  return 1;
#endif
}

}  // namespace

int RunSheetCommand(const CliArgs& arguments) {
  if (AsksForHelp(arguments, 0)) {
    SheetUsage(stdout);
    return 0;
  }
  CliOptions options;
  std::string error;
  CliArgs args = arguments;
  TPdfOptions pdf;
  if (!TakePdfOptions(args, pdf, error)) {
    std::fprintf(stderr, "tamsholt3e-cli sheet: %s\n", error.c_str());
    return Usage();
  }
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
  if (!pdf.Output.empty()) {
    // With -o as well, the text sheet is written too.
    const int status = WritePdf(character, pdf);
    if (status != 0 || !options.Output) return status;
  }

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
