#pragma once
// Small file helpers of the character code.
#include <array>
#include <string>

#include "model/DNDFile.h"
#include "world/DNDWorld.h"

namespace charfile {

// The last component of a name, with folder parts (either slash) removed;
// "." and ".." become empty, since they name no file.
std::string PlainFileName(const std::string& name);

// The master lists a character's names can add entries to, so that a refused
// file can take back what its lookups created.
struct TListMarks {
  explicit TListMarks(TWorld& world)
      : Lists{&world.Races, &world.Classes, &world.Skills, &world.Feats,
              &world.Languages, &world.Spells, &world.Domains, &world.Weapons} {
    for (std::size_t i = 0; i < Lists.size(); ++i) Counts[i] = Lists[i]->Count();
  }
  void Rollback() {
    for (std::size_t i = 0; i < Lists.size(); ++i)
      while (Lists[i]->Count() > Counts[i]) Lists[i]->Delete(Lists[i]->Count() - 1);
  }
  std::array<TPrimalDNDList*, 8> Lists;
  std::array<int, 8> Counts{};
};

}  // namespace charfile
