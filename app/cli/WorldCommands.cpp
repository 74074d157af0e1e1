// tamsholt3e-cli world dump|build|check|info
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include <malloc.h>

#include "app/cli/CliCommands.h"
#include "model/DNDFile.h"
#include "model/DNDText.h"
#include "world/DNDWorld.h"
#include "world/WorldCheck.h"
#include "world/WorldJson.h"

namespace {

// Status 1 for work that failed, against the 2 of UsageFail for wrong arguments. RunWorldCommand
// also sends exceptions from the verbs through here.
int Fail(const std::string& verb, const std::string& reason) {
  std::fprintf(stderr, "tamsholt3e-cli: world %s: %s\n", verb.c_str(), reason.c_str());
  return 1;
}

// Used both for the usage text and for recognising a verb before "--help". A new verb also needs
// its call in RunWorldCommand and its place in the suggestion list there.
const std::vector<TVerbUsage>& WorldVerbs() {
  static const std::vector<TVerbUsage> verbs = {
      {"dump", "tamsholt3e-cli world dump FILE.tw3 [-o OUT.json]"},
      {"build", "tamsholt3e-cli world build IN [-o OUT.tw3] [--strict]   (IN: a .json file or a folder)"},
      {"check", "tamsholt3e-cli world check FILE.tw3|IN"},
      {"info", "tamsholt3e-cli world info FILE.tw3|IN"},
  };
  return verbs;
}

// With no verb given, PrintVerbUsage prints the lines of all of them.
void WorldUsage(std::FILE* out = stderr, const std::string& verb = std::string()) {
  PrintVerbUsage(out, WorldVerbs(), verb);
}

// A wrong option or a missing input: what is wrong, then the verb's usage.
int UsageFail(const std::string& verb, const std::string& reason) {
  std::fprintf(stderr, "tamsholt3e-cli: world %s: %s\n", verb.c_str(), reason.c_str());
  WorldUsage(stderr, verb);
  return UsageStatus;
}

// A folder of JSON files, or one file that can be read.
bool CheckWorldInput(const std::string& path, std::string& error) {
  // The overload with an error code returns false for a missing path instead of throwing, which
  // leaves it to CheckInputFile to say why.
  std::error_code ec;
  return std::filesystem::is_directory(path, ec) || CheckInputFile(path, error);
}

// Names the result after the input and puts it beside it: "data/rules.json" gives
// "data/rules.tw3", and the folder "data/corerules/" gives "data/corerules.tw3".
std::string DefaultWorldOutput(const std::string& input) {
  std::filesystem::path p(input);
  // A trailing slash leaves the file name part empty; parent_path drops just the slash, so the
  // suffix does not end up inside the folder.
  if (!p.has_filename()) p = p.parent_path();  // "data/corerules/"
  std::error_code ec;
  // For a folder the suffix is appended, not exchanged, since a dot there belongs to the name:
  // "rules.v2" becomes "rules.v2.tw3".
  if (std::filesystem::is_directory(p, ec)) return p.string() + ".tw3";
  return p.replace_extension(".tw3").string();
}

// Takes a single file and no folder, hence CheckInputFile where the other verbs use
// CheckWorldInput. The whole text is made before anything is written.
int Dump(const CliArgs& args) {
  CliOptions o;
  std::string error;
  if (!ParseCliOptions(args, 1, true, false, o, error)) return UsageFail("dump", error);
  if (!CheckInputFile(o.Input, error)) return Fail("dump", error);
  TWorld world;
  ReadWorldFileRecords(o.Input, world);
  const std::string text = WorldToJsonText(world);
  if (!o.Output) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : Fail("dump", "cannot write to standard output");
  }
  if (!WriteFileSafely(*o.Output, text, error)) return Fail("dump", "cannot write " + *o.Output + ": " + error);
  return 0;
}

// Checks between reading and saving, so that the strict case can still stop before a file is
// touched.
int Build(const CliArgs& args) {
  // "--strict" anywhere after the verb; the other options as every verb reads them.
  CliArgs rest;
  bool strict = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Index 0 is the verb. A "--strict" right after "-o" is kept as that option's value, so a file
    // of that name can still be written; elsewhere it is taken out, because ParseCliOptions would
    // refuse it as unknown.
    if (i > 0 && args[i] == "--strict" && args[i - 1] != "-o")
      strict = true;
    else
      rest.push_back(args[i]);
  }
  CliOptions o;
  std::string error;
  if (!ParseCliOptions(rest, 1, true, false, o, error)) return UsageFail("build", error);
  if (!CheckWorldInput(o.Input, error)) return Fail("build", error);
  TWorld world;
  // The JSON is handed over as a temporary and is destroyed at the end of this statement. Held in
  // a named variable it would live until the function returns, and the trim below would have
  // little to give back.
  JsonToWorld(ReadWorldJsonSources(o.Input), world);
  // The parsed JSON is gone; its many small pieces go back to the system
  // before the save makes the file's bytes, rather than staying with the
  // process.
  ::malloc_trim(0);
  // What `world check` would find does not stop the build, but is said;
  // with --strict it is an error and nothing is written.
  const std::vector<std::string> findings = CheckWorld(world);
  const char* label = strict ? "error" : "warning";
  for (const std::string& line : findings)
    std::fprintf(stderr, "tamsholt3e-cli: world build: %s: %s\n", label, Cp1252ToUtf8(line).c_str());
  // Must stay ahead of SaveToFile, or "nothing written" would no longer hold. The findings
  // themselves have been listed above, labelled as errors.
  if (strict && !findings.empty())
    return Fail("build", std::to_string(findings.size()) + (findings.size() == 1 ? " thing" : " things") +
                             " to fix in " + o.Input + " (--strict); nothing written");
  const std::string out = o.Output ? *o.Output : DefaultWorldOutput(o.Input);
  // SaveToFile has already told why on standard error.
  return world.SaveToFile(out) ? 0 : 1;
}

// Findings go to standard output and the closing count to standard error, so redirected output
// holds one finding per line. A world without findings prints nothing and gives 0; one or more
// give 1, as a failure does.
int Check(const CliArgs& args) {
  CliOptions o;
  std::string error;
  if (!ParseCliOptions(args, 1, false, false, o, error)) return UsageFail("check", error);
  if (!CheckWorldInput(o.Input, error)) return Fail("check", error);
  TWorld world;
  // Reads a finished world file as well as JSON sources, so a world can be checked before or after
  // it is built.
  ReadWorldInput(o.Input, world);
  const std::vector<std::string> findings = CheckWorld(world);
  for (const std::string& line : findings) std::printf("%s\n", Cp1252ToUtf8(line).c_str());
  if (findings.empty()) return 0;
  std::fprintf(stderr, "tamsholt3e-cli: world check: %zu thing%s to fix in %s\n",
               findings.size(), findings.size() == 1 ? "" : "s", o.Input.c_str());
  return 1;
}

// Prints a summary from the loaded world without running CheckWorld, so findings do not affect its
// status.
int Info(const CliArgs& args) {
  CliOptions o;
  std::string error;
  if (!ParseCliOptions(args, 1, false, false, o, error)) return UsageFail("info", error);
  if (!CheckWorldInput(o.Input, error)) return Fail("info", error);
  TWorld world;
  ReadWorldInput(o.Input, world);
  std::string groups;
  // Each name is converted before joining; an empty list leaves `groups` empty and is shown as
  // "(none)".
  for (const std::string& g : world.ResourceGroups) {
    if (!groups.empty()) groups += ", ";
    groups += Cp1252ToUtf8(g);
  }
  std::printf("Campaign: %s\n", Cp1252ToUtf8(world.CampaignName).c_str());
  std::printf("Author: %s\n", Cp1252ToUtf8(world.Author).c_str());
  std::printf("Resource groups: %s\n", groups.empty() ? "(none)" : groups.c_str());
  // The order of the entries is the order of the printed lines.
  const std::pair<const char*, int> counts[] = {
      {"Languages", world.Languages.Count()}, {"Skills", world.Skills.Count()},
      {"Feats", world.Feats.Count()},         {"Races", world.Races.Count()},
      {"Classes", world.Classes.Count()},     {"Spells", world.Spells.Count()},
      {"Domains", world.Domains.Count()},     {"Weapons", world.Weapons.Count()},
      {"Items", world.Items.Count()}};
  for (const auto& [name, count] : counts) std::printf("%s: %d\n", name, count);
  return 0;
}

}  // namespace

int RunWorldCommand(const CliArgs& args) {
  if (args.empty()) {
    WorldUsage();
    return UsageStatus;
  }
  // args[0] exists from here on because of the test for empty above; the verbs rely on it too and
  // start parsing at index 1.
  const std::string& verb = args[0];
  // Help is given for a known verb or when it stands in the verb's place, where "--help" matches
  // no verb and so prints all of them. "world shwo --help" goes on to the unknown verb error
  // instead.
  if (AsksForHelp(args, 0) && (verb == "--help" || verb == "-h" || IsVerb(WorldVerbs(), verb))) {
    WorldUsage(stdout, verb);
    return 0;
  }
  // Exceptions are caught here so that the message names the verb; a word matching none of the
  // four leaves the block and is reported below.
  try {
    if (verb == "dump") return Dump(args);
    if (verb == "build") return Build(args);
    if (verb == "check") return Check(args);
    if (verb == "info") return Info(args);
  } catch (const std::exception& e) {
    return Fail(verb, e.what());
  }
  std::fprintf(stderr, "tamsholt3e-cli: world: %s\n",
               UnknownWord("verb", verb, {"dump", "build", "check", "info"}).c_str());
  WorldUsage();
  return UsageStatus;
}
