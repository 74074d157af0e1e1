#pragma once
// Each verb group of tamsholt3e-cli lives in its own file.
// Arguments exclude the program name and the group word. The result is the exit status.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

using CliArgs = std::vector<std::string>;

int RunWorldCommand(const CliArgs& args);
int RunCharacterCommand(const CliArgs& args);
int RunSheetCommand(const CliArgs& args);

// The arguments every verb takes: one input, "-o OUT" and "--campaigns DIR"
// where the verb allows them.
struct CliOptions {
  std::string Input;
  std::optional<std::string> Output;
  std::string Campaigns;  // the campaigns folder beside the tool unless given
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

// Folder of the running executable (campaigns/ and friends sit beside it).
std::string ExecutableDir();
