#pragma once
// Each verb group of tamsholt3e-cli lives in its own file.
// Arguments exclude the program name and the group word. The result is the exit status.
#include <string>
#include <vector>

using CliArgs = std::vector<std::string>;

int RunWorldCommand(const CliArgs& args);
int RunCharacterCommand(const CliArgs& args);
int RunSheetCommand(const CliArgs& args);

// Folder of the running executable (campaigns/ and friends sit beside it).
std::string ExecutableDir();
