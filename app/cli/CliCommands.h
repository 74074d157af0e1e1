#pragma once
// Each verb group of tamsholt3e-cli lives in its own file.
// Arguments exclude the program name and the group word. The result is the exit status.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using CliArgs = std::vector<std::string>;

int RunWorldCommand(const CliArgs& args);
int RunCharacterCommand(const CliArgs& args);
int RunSheetCommand(const CliArgs& args);
// "character generate"; args[0] is the verb.
int GenerateCharacters(const CliArgs& args);

// The arguments every verb takes: one input, "-o OUT" and "--campaigns DIR"
// where the verb allows them.
struct CliOptions {
  std::string Input;
  std::optional<std::string> Output;
  // "--campaigns DIR", else the program's own (model/DNDUserFolders.h) with
  // the bundled worlds as the fallback.
  std::string Campaigns;
  std::vector<std::string> FallbackCampaigns;
  bool AllowMissing = false;  // "--allow-missing": names the world lacks become empty entries
};

// Reads args[first..]; false with `error` set on anything else.
bool ParseCliOptions(const CliArgs& args, std::size_t first, bool allowOutput, bool allowCampaigns,
                     CliOptions& options, std::string& error, bool allowMissing = false);

// False with `error` = "cannot read PATH: why" (no such file, a folder, a
// pipe, no permission) when PATH is not a regular file that can be opened.
bool CheckInputFile(const std::string& path, std::string& error);

// `unknown verb "shwo"; did you mean "show"?`
std::string UnknownWord(const char* what, const std::string& word, const std::vector<std::string>& known);

// Exit status of a wrong command, verb or option.
inline constexpr int UsageStatus = 2;

// One verb's usage lines, as `--help` prints them.
struct TVerbUsage {
  std::string Verb;
  std::string Line;  // "tamsholt3e-cli world dump FILE.tw3 [-o OUT.json]"
};

// True when "--help" or "-h" stands among args[first..]: the verb prints its
// usage to standard output and succeeds, whatever else is given.
bool AsksForHelp(const CliArgs& args, std::size_t first);

bool IsVerb(const std::vector<TVerbUsage>& verbs, const std::string& word);

// The usage of `verb`, or of every verb when it is empty or unknown, then
// `footer` (may be empty).
void PrintVerbUsage(std::FILE* out, const std::vector<TVerbUsage>& verbs, const std::string& verb,
                    const char* footer = "");

// Folder of the running executable (campaigns/ and friends sit beside it).
std::string ExecutableDir();
