#pragma once
// A whole character made in one go for a game master: from a race and
// classes with their levels, every point spent, every choice made and the
// gear bought, by the same rules routines the wizard's pages use. The
// choices follow what the classes need; the dice come from the one random
// generator, seeded from the request, so a seed always gives the same
// character.
#include <cstdint>
#include <string>
#include <vector>

class TCharacter;

struct TClassRequest {
  std::string ClassName;
  int Levels = 1;
};

struct TBuildRequest {
  std::string RaceName;
  // In the order taken; the same class twice adds its levels.
  std::vector<TClassRequest> Classes;
  // Alignment index 0 Lawful Good ... 8 Chaotic Evil; -1 any the classes allow.
  int Alignment = -1;
  // 0 male, 1 female, 2 neuter; -1 a random one.
  int Gender = -1;
  // Index into RollMethodNames.
  int RollMethod = 0;
  // Empty: a random name.
  std::string Name;
  // The hit dice after the first: rolled, or the die's average (rounded
  // down and up in turn).
  bool AverageHitPoints = false;
  std::uint64_t Seed = 0;
};

struct TBuildResult {
  // Empty when the character was built; else why not (the character is then
  // left reset).
  std::string Error;
  // What could not be spent (a world without enough choices); the
  // character is still saved.
  std::vector<std::string> Warnings;
  bool Ok() const { return Error.empty(); }
};

// Resets `character` and builds it on the loaded world. Messages and
// questions of the rules are kept from the user while it runs.
TBuildResult BuildCharacter(TCharacter& character, const TBuildRequest& request);

// "Fighter:7" or "Fighter" (one level); false for a level that is not a
// whole number from 1 to 20.
bool ParseClassRequest(const std::string& text, TClassRequest& request);
