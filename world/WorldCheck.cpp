#include "world/WorldCheck.h"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "model/DNDText.h"
#include "world/WorldJson.h"

namespace {

// Control bytes are shown as \xNN: a zero byte would end the printed line
// early and others would garble the terminal.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      static const char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Every reference by object, with every place that makes it: a finding
// that names only the first place leaves the game master hunting the rest.
class TReferences {
public:
  // kind: "Skill", "Feat", "Language", "Weapon".
  void Add(const char* kind, const std::string& name, const std::string& where) {
    auto key = std::make_pair(std::string(kind), name);
    auto [at, made] = Places.try_emplace(key);
    if (made) Order.push_back(key);
    std::vector<std::string>& places = at->second;
    if (places.empty() || places.back() != where) places.push_back(where);
  }
  // "Race "Elf", Class "Wizard" level 1".
  std::string Where(const std::pair<std::string, std::string>& key) const {
    std::string out;
    for (const std::string& place : Places.at(key)) out += (out.empty() ? "" : ", ") + place;
    return out;
  }
  template <class L>
  void AddList(const char* kind, const L& list, const std::string& where) {
    for (const auto* member : list) Add(kind, member->GetName(), where);
  }
  void AddEffects(const TAffected& a, const std::string& where) {
    AddList("Language", a.FreeLanguages, where);
    AddList("Feat", a.FreeFeats, where);
    AddList("Feat", a.SelectableFeats, where);
    AddList("Feat", a.BonusFeats, where);
    // An entry without a skill stands for the skill a feat's parameter names.
    for (const TTrainedSkill* t : a.Skills)
      if (t->Skill && !t->Skill->GetName().empty()) Add("Skill", t->Skill->GetName(), where);
    AddList("Language", a.BonusLanguages, where);
    AddList("Weapon", a.FreeWeapons, where);
    AddList("Weapon", a.SelectableWeapons, where);
    if (a.Prerequisites) AddEffects(*a.Prerequisites, where + " (prerequisites)");
  }

  std::vector<std::pair<std::string, std::string>> Order;
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> Places;
};

template <class L>
std::unordered_set<std::string> Names(const L& list) {
  std::unordered_set<std::string> names;
  for (const auto* member : list) names.insert(member->GetName());
  return names;
}

template <class L>
void Duplicates(const char* kind, const L& list, std::vector<std::string>& out) {
  std::unordered_map<std::string, int> count;
  std::vector<std::string> order;
  for (const auto* member : list)
    if (count[member->GetName()]++ == 0) order.push_back(member->GetName());
  for (const std::string& n : order)
    if (count[n] > 1)
      out.push_back(std::string(kind) + " " + Quoted(n) + " is defined " +
                    std::to_string(count[n]) + " times");
}

// Names of entries that hold nothing but their name.
template <class L>
std::unordered_set<std::string> NameOnly(const L& list) {
  std::unordered_set<std::string> names;
  for (const auto* member : list)
    if (HoldsOnlyName(*member)) names.insert(member->GetName());
  return names;
}

}  // namespace

std::vector<std::string> CheckWorld(const TWorld& w) {
  std::vector<std::string> out;

  TReferences refs;
  for (const TBaseSkill* s : w.Skills)
    refs.AddList("Skill", s->Synergies, "Skill " + Quoted(s->GetName()));
  for (const TBaseFeat* f : w.Feats) refs.AddEffects(*f, "Feat " + Quoted(f->GetName()));
  for (const TBaseRace* r : w.Races) refs.AddEffects(*r, "Race " + Quoted(r->GetName()));
  for (const TBaseClass* c : w.Classes) {
    const std::string where = "Class " + Quoted(c->GetName());
    refs.AddEffects(*c, where);
    refs.AddList("Skill", c->CrossClassSkills, where);
    refs.AddList("Skill", c->MainSkills, where);
    for (int i = 0; i < TBaseClass::LevelCount; ++i)
      refs.AddEffects(c->Levels[static_cast<std::size_t>(i)],
                      where + " level " + std::to_string(i + 1));
  }
  for (const TBaseSpell* s : w.Spells) {
    const std::string where = "Spell " + Quoted(s->GetName());
    refs.AddEffects(*s, where);
  }
  for (const TDNDItem* it : w.Items) refs.AddEffects(*it, "Item " + Quoted(it->GetName()));

  const std::map<std::string, std::unordered_set<std::string>> defined = {
      {"Skill", Names(w.Skills)},       {"Feat", Names(w.Feats)},
      {"Language", Names(w.Languages)}, {"Weapon", Names(w.Weapons)}};
  const std::map<std::string, std::unordered_set<std::string>> nameOnly = {
      {"Skill", NameOnly(w.Skills)},
      {"Feat", NameOnly(w.Feats)}};
  for (const auto& key : refs.Order) {
    const std::string& kind = key.first;
    const std::string& name = key.second;
    const std::string where = refs.Where(key);
    if (!defined.at(kind).count(name)) {
      out.push_back(kind + " " + Quoted(name) + " is referred to by " + where +
                    " but has no entry of its own");
    } else {
      auto only = nameOnly.find(kind);
      if (only != nameOnly.end() && only->second.count(name))
        out.push_back(kind + " " + Quoted(name) + " is referred to by " + where +
                      " but its entry holds nothing but its name");
    }
  }

  Duplicates("Language", w.Languages, out);
  Duplicates("Skill", w.Skills, out);
  Duplicates("Feat", w.Feats, out);
  Duplicates("Race", w.Races, out);
  Duplicates("Class", w.Classes, out);
  Duplicates("Spell", w.Spells, out);
  Duplicates("Domain", w.Domains, out);
  Duplicates("Weapon", w.Weapons, out);
  Duplicates("Item", w.Items, out);

  const auto feats = Names(w.Feats);
  const auto races = Names(w.Races);
  const auto classes = Names(w.Classes);
  const auto weapons = Names(w.Weapons);
  const auto domains = Names(w.Domains);

  for (const TBaseFeat* f : w.Feats)
    if (!f->DrawFromFeat.empty() && !feats.count(f->DrawFromFeat))
      out.push_back("Feat " + Quoted(f->GetName()) + ": DrawFromFeat names no feat (" +
                    Quoted(f->DrawFromFeat) + ")");
  for (const TBaseRace* r : w.Races)
    if (!r->FavoredClass.empty() && !classes.count(r->FavoredClass))
      out.push_back("Race " + Quoted(r->GetName()) + ": FavoredClass names no class (" +
                    Quoted(r->FavoredClass) + ")");
  for (const TBaseClass* c : w.Classes) {
    // Each race name is followed by ",".
    std::string rest = c->RaceLimit;
    std::size_t start = 0;
    while (start < rest.size()) {
      std::size_t comma = rest.find(',', start);
      if (comma == std::string::npos) comma = rest.size();
      const std::string race = rest.substr(start, comma - start);
      if (!race.empty() && !races.count(race))
        out.push_back("Class " + Quoted(c->GetName()) + ": RaceLimit names no race (" +
                      Quoted(race) + ")");
      start = comma + 1;
    }
  }
  for (const TBaseSpell* s : w.Spells) {
    for (const auto& level : s->Levels) {
      if (level->Class && !level->Class->GetName().empty() &&
          !classes.count(level->Class->GetName()))
        out.push_back("Spell " + Quoted(s->GetName()) + ": level " +
                      std::to_string(level->Level) + " names no class of the world (" +
                      Quoted(level->Class->GetName()) + ")");
      if (!level->Domain.empty() && !domains.count(level->Domain))
        out.push_back("Spell " + Quoted(s->GetName()) + ": level " +
                      std::to_string(level->Level) + " names no domain of the world (" +
                      Quoted(level->Domain) + ")");
    }
  }
  for (const TDNDItem* it : w.Items) {
    if (!it->Proficiency.empty() && !weapons.count(it->Proficiency))
      out.push_back("Item " + Quoted(it->GetName()) + ": Proficiency names no weapon (" +
                    Quoted(it->Proficiency) + ")");
    if (!it->ArmorFeat.empty() && !feats.count(it->ArmorFeat))
      out.push_back("Item " + Quoted(it->GetName()) + ": ArmorFeat names no feat (" +
                    Quoted(it->ArmorFeat) + ")");
  }
  return out;
}
