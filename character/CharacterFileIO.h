#pragma once
// Small file helpers of the character code.
#include <array>
#include <functional>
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

// True when `path` names the loaded world's file, under any spelling of its
// path; an empty path stands for the loaded world.
bool IsLoadedWorld(const std::string& path);

// How both character readers (the file and JSON) meet their world. Unless
// `worldPath` is the loaded world, that world is loaded aside and put in
// place of the loaded one; then `read` runs, resolving its names against
// World(). When `read` throws, the program's world is as it was before:
// another world goes back out, entries the character's names made in the
// loaded world are taken back and the objects they were are freed; the
// exception goes on to the caller. On success, another world fires its
// OnLoaded. False, with nothing changed, when the other world cannot be
// loaded (it has told the user interface why).
bool ReadWithWorld(const std::string& worldPath, const std::function<void()>& read);

}  // namespace charfile
