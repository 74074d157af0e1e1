/*
 * Picks the command group from the first argument and hands the rest to that group's function,
 * whose result becomes the exit status. Help and version are answered before any group runs.
 * Exceptions that a group lets through end in Run as a message and status 1. main seeds the random
 * numbers first and, in ordinary builds, leaves without destroying global objects.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "TamsholtVersion.h"
#include "app/cli/CliCommands.h"
#include "model/DNDRandom.h"

std::string ExecutableDir() {
  std::error_code ec;
  // On Linux this link names the running program itself, so the folder does not depend on the
  // working directory or on how the program was called. If it cannot be read, the current folder
  // stands in.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return self.parent_path().string();
}

namespace {
void Usage(std::FILE* out = stderr) {
  std::fprintf(out,
      "usage: tamsholt3e-cli world dump|build|check|info ...\n"
      "       tamsholt3e-cli character dump|build|show|check|generate ...\n"
      "       tamsholt3e-cli sheet FILE.tc3|IN.json [-o OUT.txt] [--campaigns DIR]\n"
      "                            [--pdf OUT.pdf [--paper a4|letter]]\n"
      "       tamsholt3e-cli --help | --version\n"
      "Each command and verb takes --help. Without --campaigns the worlds are looked\n"
      "for in the user's campaigns folder, then among the bundled ones.\n");
}

int Run(int argc, char** argv) {
  if (argc < 2) { Usage(); return UsageStatus; }
  const std::string group = argv[1];
  if (group == "--help" || group == "-h") {
    Usage(stdout);
    return 0;
  }
  if (group == "--version") {
    std::printf("Tamsholt 3e %s\n", TAMSHOLT_VERSION);
    return 0;
  }
  // Skips the program name and the group word; with the group alone the range is empty.
  CliArgs args(argv + 2, argv + argc);
  try {
    if (group == "world") return RunWorldCommand(args);
    if (group == "character") return RunCharacterCommand(args);
    if (group == "sheet") return RunSheetCommand(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamsholt3e-cli: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "tamsholt3e-cli: %s\n", UnknownWord("command", group, {"world", "character", "sheet"}).c_str());
  Usage();
  return UsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  RandomizeFromClock();
  const int status = Run(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's leak check runs at a normal exit.
  return status;
#else
  // The system takes the memory back at once: destroying every object of
  // the worlds read first would only make the tool slower to finish.
  std::fflush(nullptr);
  // _Exit runs no destructors of global objects and need not write out buffered output, which is
  // why the flush comes first.
  std::_Exit(status);
#endif
}
