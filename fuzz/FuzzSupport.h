#pragma once
// Shared pieces of the fuzz targets: a user interface that shows nothing, a
// private temporary folder, the small campaign world the character inputs
// refer to, and a snapshot of the global world's master lists so that each
// input starts from the same world.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/DNDRandom.h"
#include "model/DNDUserInterface.h"
#include "world/DNDWorld.h"
#include "world/WorldJson.h"

#ifndef TAMSHOLT_FUZZ_DIR
#error "TAMSHOLT_FUZZ_DIR must name the fuzz source folder"
#endif

namespace fuzz {

// Swallows every message (TAMSHOLT_FUZZ_VERBOSE prints them, for triage);
// questions get the cautious answer.
class TSilentUserInterface : public TUserInterface {
public:
  void NoticeChanged(const TNoticeState&) override {}
  void ShowMessage(const std::string& text) override {
    ++Messages;
    static const bool verbose = std::getenv("TAMSHOLT_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "message: %s\n", text.c_str());
  }
  TAnswer Ask(const std::string&, TQuestionKind kind) override {
    return kind == TQuestionKind::ConfirmYesNo ? TAnswer::No : TAnswer::Cancel;
  }
  long Messages = 0;
};

inline TSilentUserInterface& SilentUserInterface() {
  static TSilentUserInterface ui;
  return ui;
}

// A fault the readers must not have; aborts so that libFuzzer keeps the input.
[[noreturn]] inline void Violation(const std::string& what) {
  std::fprintf(stderr, "FUZZ INVARIANT VIOLATED: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// One temporary folder per process, removed at exit.
inline const std::string& TempFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tamsholt-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) Violation("cannot make a temporary folder");
    std::string path = made;
    static const std::string removeAtExit = path;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return path;
  }();
  return folder;
}

inline std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(TAMSHOLT_FUZZ_DIR) + "/" + relative, std::ios::binary);
  if (!in) Violation("cannot read " + relative);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Builds the seed world from its JSON and saves it as <temp>/<name>.
inline std::string WriteSeedWorld(const std::string& name) {
  TWorld world;
  const std::vector<TWorldJsonSource> sources{
      ParseWorldJson(ReadSourceFile("seeds/fuzzworld.json"), "fuzzworld.json")};
  JsonToWorld(sources, world);
  const std::string path = TempFolder() + "/" + name;
  if (!world.SaveToFile(path)) Violation("cannot save the seed world");
  return path;
}

// Counts and members of the global world, to check a refusal changed
// nothing and to take back what a successful read added.
class TWorldSnapshot {
public:
  explicit TWorldSnapshot(TWorld& world) : FWorld(world) {
    for (std::size_t i = 0; i < kLists; ++i) Members[i] = Lists(world)[i]->Raw();
    Texts = {world.Author, world.Email, world.Url, world.CampaignName, world.FileName};
    Groups = world.ResourceGroups;
  }
  bool Unchanged() const {
    for (std::size_t i = 0; i < kLists; ++i)
      if (Lists(FWorld)[i]->Raw() != Members[i]) return false;
    const std::array<std::string, 5> now{FWorld.Author, FWorld.Email, FWorld.Url,
                                         FWorld.CampaignName, FWorld.FileName};
    return now == Texts && FWorld.ResourceGroups == Groups;
  }
  // Drops entries appended since the snapshot (the objects stay in the
  // catalogue store, so nothing dangles).
  void Rollback() {
    for (std::size_t i = 0; i < kLists; ++i) {
      TPrimalDNDList* list = Lists(FWorld)[i];
      while (list->Count() > static_cast<int>(Members[i].size())) list->Delete(list->Count() - 1);
    }
  }

private:
  static constexpr std::size_t kLists = 9;
  static std::array<TPrimalDNDList*, kLists> Lists(TWorld& w) {
    return {&w.Races, &w.Classes, &w.Skills, &w.Feats, &w.Languages,
            &w.Spells, &w.Domains, &w.Weapons, &w.Items};
  }
  TWorld& FWorld;
  std::array<std::vector<TPrimalDNDObject*>, kLists> Members;
  std::array<std::string, 5> Texts;
  std::vector<std::string> Groups;
};

// Same silent interface, a fixed seed and an empty notice panel per input.
inline void StartInput() {
  SetUserInterface(&SilentUserInterface());
  PostNotice();
  SeedRandom(1);
}

// Invariant checks are on unless TAMSHOLT_FUZZ_LENIENT is set (then only
// crashes and sanitizer reports count).
inline bool Strict() {
  static const bool strict = std::getenv("TAMSHOLT_FUZZ_LENIENT") == nullptr;
  return strict;
}

}  // namespace fuzz
