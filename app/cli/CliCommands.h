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
};

// Reads args[first..]; false with `error` set on anything else.
bool ParseCliOptions(const CliArgs& args, std::size_t first, bool allowOutput, bool allowCampaigns,
                     CliOptions& options, std::string& error);

// Folder of the running executable (campaigns/ and friends sit beside it).
std::string ExecutableDir();
