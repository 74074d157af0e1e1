#include <cstdio>

#include "app/cli/CliCommands.h"

int RunSheetCommand(const CliArgs&) {
  std::fprintf(stderr, "tamsholt3e-cli: not available yet\n");
  return 2;
}
