/*
 * Reads the embedded JSON text into a map from class name to preferences and answers lookups from
 * it. The first lookup runs Parse, which collects the lists through Texts; later ones only search
 * the map. Parts of the wrong type are skipped, leaving the other preferences usable.
 */
#include "character/DNDBuilderPreferences.h"

#include <map>
#include <nlohmann/json.hpp>

extern const char* const BuilderPreferencesJson;

namespace {

// The match is exact and case-sensitive; Parse drops names that give -1.
int AbilityIndex(const std::string& name) {
  static const char* const names[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
  for (int i = 0; i < 6; ++i)
    if (name == names[i]) return i;
  return -1;
}

std::vector<std::string> Texts(const nlohmann::json& object, const char* key) {
  std::vector<std::string> texts;
  if (auto it = object.find(key); it != object.end() && it->is_array())
    for (const auto& text : *it)
      if (text.is_string()) texts.push_back(text.get<std::string>());
  return texts;
}

std::map<std::string, TClassPreferences> Parse() {
  std::map<std::string, TClassPreferences> all;
  // The text is part of the program and tested; a fault in it gives no preferences.
  const nlohmann::json doc = nlohmann::json::parse(BuilderPreferencesJson, nullptr, false);
  // With exceptions switched off, malformed text parses to a discarded value, which is not an
  // object and so ends here with an empty map.
  if (!doc.is_object() || !doc.contains("Classes") || !doc["Classes"].is_object()) return all;
  for (const auto& [name, value] : doc["Classes"].items()) {
    if (!value.is_object()) continue;
    TClassPreferences prefs;
    for (const std::string& ability : Texts(value, "Abilities"))
      if (int index = AbilityIndex(ability); index >= 0) prefs.Abilities.push_back(index);
    prefs.Skills = Texts(value, "Skills");
    prefs.Feats = Texts(value, "Feats");
    prefs.Domains = Texts(value, "Domains");
    prefs.Gear = Texts(value, "Gear");
    if (auto it = value.find("Weapon"); it != value.end() && it->is_string()) prefs.Weapon = it->get<std::string>();
    // The JSON library keeps object keys sorted, so the pairs arrive in order of skill name, not
    // as written.
    if (auto it = value.find("SkillFields"); it != value.end() && it->is_object())
      for (const auto& [skill, field] : it->items())
        if (field.is_string()) prefs.SkillFields.emplace_back(skill, field.get<std::string>());
    all.emplace(name, std::move(prefs));
  }
  return all;
}

}  // namespace

const TClassPreferences* FindClassPreferences(const std::string& className) {
  // Built once and not changed afterwards, so the returned pointers stay valid between calls.
  static const std::map<std::string, TClassPreferences> all = Parse();
  auto it = all.find(className);
  return it == all.end() ? nullptr : &it->second;
}
