#pragma once
// The core rules world made N times as large for the benchmarks: N copies
// of every entry, each copy after the first with its own names (" #2" and
// so on), and every text that names an entry renamed with it, so that the
// copies refer to each other the way the core rules do. Written once per
// run into a temporary folder.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "world/DNDWorld.h"
#include "world/WorldJson.h"

namespace scaled_world {

inline const char* const Catalogues[] = {"Languages", "Skills", "Feats",   "Races", "Classes",
                                         "Spells",    "Domains", "Weapons", "Items"};

inline std::string Renamed(const std::string& text, const std::set<std::string>& names,
                           const std::string& suffix) {
  if (names.count(text)) return text + suffix;
  // A race limit: names each followed by ",".
  if (!text.empty() && text.back() == ',') {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t comma = text.find(',', start);
      const std::string part = text.substr(start, comma - start);
      if (!names.count(part)) return text;
      out += part + suffix + ",";
      start = comma + 1;
    }
    return out;
  }
  return text;
}

// Every text but those of enumerations and flags, whose words may equal a name.
inline void RenameAll(TJson& j, const std::set<std::string>& names, const std::string& suffix) {
  static const std::set<std::string> fixed = {"Flags", "ParameterSources", "Components", "School",
                                              "Size", "KeyAbility", "Category", "Alignment"};
  if (j.is_string()) {
    j = Renamed(j.get<std::string>(), names, suffix);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!fixed.count(it.key())) RenameAll(it.value(), names, suffix);
  } else if (j.is_array()) {
    for (auto& child : j) RenameAll(child, names, suffix);
  }
}

inline std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() /
             ("tamsholt-scaled-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

inline std::string CoreRulesPath() { return std::string(TEST_BIN_DIR) + "/campaigns/corerules.tw3"; }

// The file of `factor` times the core rules (0: a world with no entries).
inline std::string File(int factor) {
  static std::map<int, std::string> made;
  if (auto it = made.find(factor); it != made.end()) return it->second;
  const std::string path = (Folder() / ("core-x" + std::to_string(factor) + ".tw3")).string();
  TWorld core;
  ReadWorldFileRecords(CoreRulesPath(), core);
  const TJson one = WorldToJson(core);
  TJson out = TJson::object();
  for (auto it = one.begin(); it != one.end(); ++it) {
    bool catalogue = false;
    for (const char* c : Catalogues) catalogue = catalogue || it.key() == c;
    if (!catalogue) out[it.key()] = it.value();
  }
  std::set<std::string> names;
  for (const char* c : Catalogues)
    if (one.contains(c))
      for (const TJson& entry : one[c]) names.insert(entry["Name"].get<std::string>());
  for (const char* c : Catalogues) {
    if (!one.contains(c)) continue;
    TJson all = TJson::array();
    for (int copy = 0; copy < factor; ++copy) {
      TJson part = one[c];
      if (copy) RenameAll(part, names, " #" + std::to_string(copy + 1));
      for (TJson& entry : part) all.push_back(std::move(entry));
    }
    out[c] = std::move(all);
  }
  TWorld world;
  JsonToWorld({TWorldJsonSource{"scaled", out}}, world);
  if (!world.SaveToFile(path)) std::abort();
  made[factor] = path;
  return path;
}

inline void RemoveAll() {
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
}

}  // namespace scaled_world
