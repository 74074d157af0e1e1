/*
 * Reduces names to their last path part, tells whether a path is the loaded world's file, and runs
 * a character read against the right world. A failed read rethrows once the earlier world is back.
 * List marks are taken after the swap, so they count the world the read adds to.
 */
#include "character/CharacterFileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <unistd.h>

namespace charfile {

std::string PlainFileName(const std::string& name) {
  std::size_t cut = name.find_last_of("/\\");
  std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  if (base == "." || base == "..") return std::string();
  return base;
}

bool IsLoadedWorld(const std::string& path) {
  if (path.empty() || World().FileName == path) return true;
  std::error_code ec;
  // Errors go into ec, so a file that does not exist compares as different instead of throwing.
  return !World().FileName.empty() && std::filesystem::equivalent(World().FileName, path, ec);
}

bool ReadWithWorld(const std::string& worldPath, const std::function<void()>& read) {
  // Made first, so that it ends last: a refused read gives back every object
  // the other world and the character's names made.
  TCatalogueRollback made;
  std::unique_ptr<TWorld> aside;
  if (!IsLoadedWorld(worldPath)) {
    aside = std::make_unique<TWorld>();
    aside->CurrentGroup = World().CurrentGroup;
    if (!aside->LoadFromFile(worldPath)) return false;
    World().SwapContents(*aside);
  }
  TListMarks marks(World());
  try {
    read();
  } catch (...) {
    if (aside)
      World().SwapContents(*aside);
    else
      marks.Rollback();
    throw;
  }
  made.Keep();
  if (aside && World().OnLoaded) World().OnLoaded();
  return true;
}

}  // namespace charfile
