#include "world/WorldCheck.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// Where references are made: "Class "Wizard" level 1 (prerequisites)".
// Written out only when the first reference comes, as most entries and
// nearly every requirement set refer to nothing; then kept once, by number.
class TPlace {
public:
  TPlace(const char* kind, const TPrimalDNDObject& entry) : FKind(kind), FEntry(&entry) {}
  // `within` followed by `suffix` and, when not 0, `number`.
  TPlace(const TPlace& within, const char* suffix, int number = 0)
      : FKind(suffix), FWithin(&within), FNumber(number) {}
  TPlace(const TPlace&) = delete;
  TPlace& operator=(const TPlace&) = delete;

  // The place's number among `texts`, where it is added on first use.
  std::size_t Id(std::vector<std::string>& texts) const {
    if (FId == None) {
      texts.push_back(Text(texts));
      FId = texts.size() - 1;
    }
    return FId;
  }

private:
  std::string Text(std::vector<std::string>& texts) const {
    if (!FWithin) return std::string(FKind) + " " + Quoted(FEntry->GetName());
    std::string text = texts[FWithin->Id(texts)] + FKind;
    if (FNumber) text += std::to_string(FNumber);
    return text;
  }
  static constexpr std::size_t None = ~std::size_t{0};
  const char* FKind;
  const TPrimalDNDObject* FEntry = nullptr;
  const TPlace* FWithin = nullptr;
  int FNumber = 0;
  mutable std::size_t FId = None;
};

// Every reference by object, with every place that makes it: a finding
// that names only the first place leaves the game master hunting the rest.
class TReferences {
public:
  enum TKind : std::uintptr_t { Skill, Feat, Language, Weapon };  // fits in an object's alignment
  static constexpr const char* KindNames[] = {"Skill", "Feat", "Language", "Weapon"};

  struct TReferred {
    const char* Kind;
    std::string Name;
    std::vector<std::size_t> Places;  // numbers in PlaceTexts
  };

  // A reference to `object` of `kind`. Its name is looked at only the first
  // time the object comes (a few entries are referred to from thousands of
  // places); an object without a name is passed over unless `unnamedToo`.
  void Add(TKind kind, const TPrimalDNDObject* object, const TPlace& place, bool unnamedToo = true) {
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(object) | kind;
    auto [referred, made] = FByObject.Find(key);
    if (made) {
      const std::string name = object->GetName();
      if (unnamedToo || !name.empty()) *referred = IndexOf(KindNames[kind], name);
    }
    if (*referred != None) AddPlace(*referred, place);
  }
  // "Race "Elf", Class "Wizard" level 1".
  std::string Where(const TReferred& referred) const {
    std::string out;
    for (std::size_t place : referred.Places) out += (out.empty() ? "" : ", ") + PlaceTexts[place];
    return out;
  }
  template <class L>
  void AddList(TKind kind, const L& list, const TPlace& where) {
    for (const auto* member : list) Add(kind, member, where);
  }
  void AddEffects(const TAffected& a, const TPlace& where) {
    AddList(Language, a.FreeLanguages, where);
    AddList(Feat, a.FreeFeats, where);
    AddList(Feat, a.SelectableFeats, where);
    AddList(Feat, a.BonusFeats, where);
    // An entry without a skill stands for the skill a feat's parameter names.
    for (const TTrainedSkill* t : a.Skills)
      if (t->Skill) Add(Skill, t->Skill, where, false);
    AddList(Language, a.BonusLanguages, where);
    AddList(Weapon, a.FreeWeapons, where);
    AddList(Weapon, a.SelectableWeapons, where);
    // A requirement set not made yet is a new, empty one: it refers to nothing.
    if (a.Prerequisites && a.Prerequisites.Made()) {
      const TPlace within(where, " (prerequisites)");
      AddEffects(*a.Prerequisites, within);
    }
  }

  // In the order of their first reference.
  std::vector<TReferred> Referred;
  std::vector<std::string> PlaceTexts;

private:
  static constexpr std::size_t None = ~std::size_t{0};
  std::size_t IndexOf(const char* kind, const std::string& name) {
    FKey.assign(kind);
    FKey += '\0';
    FKey += name;
    auto [at, made] = FIndex.try_emplace(FKey, Referred.size());
    if (made) Referred.push_back({kind, name, {}});
    return at->second;
  }
  void AddPlace(std::size_t referred, const TPlace& place) {
    std::vector<std::size_t>& places = Referred[referred].Places;
    const std::size_t id = place.Id(PlaceTexts);
    // The same place twice running is named once.
    if (places.empty() || (places.back() != id && PlaceTexts[places.back()] != PlaceTexts[id]))
      places.push_back(id);
  }
  // Object and kind (in the low bits of the address) to a number in
  // Referred. Asked once for every reference a world makes, which runs to
  // hundreds of thousands in a large one: open addressing, no node per key.
  class TByObject {
  public:
    // The slot of `key` and whether it was just made (then holding None).
    std::pair<std::size_t*, bool> Find(std::uintptr_t key) {
      if (2 * (FUsed + 1) > FSlots.size()) Grow();
      std::size_t at = Home(key);
      while (FSlots[at].Key != Empty) {
        if (FSlots[at].Key == key) return {&FSlots[at].Value, false};
        at = (at + 1) & (FSlots.size() - 1);
      }
      FSlots[at] = {key, None};
      ++FUsed;
      return {&FSlots[at].Value, true};
    }

  private:
    static constexpr std::uintptr_t Empty = 0;  // no object lives at address 0
    struct TSlot {
      std::uintptr_t Key = Empty;
      std::size_t Value = None;
    };
    std::size_t Home(std::uintptr_t key) const {
      return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> FShift);
    }
    void Grow() {
      std::vector<TSlot> old(std::max<std::size_t>(1024, 2 * FSlots.size()));
      old.swap(FSlots);
      FShift = 64 - std::countr_zero(FSlots.size());
      for (const TSlot& slot : old) {
        if (slot.Key == Empty) continue;
        std::size_t at = Home(slot.Key);
        while (FSlots[at].Key != Empty) at = (at + 1) & (FSlots.size() - 1);
        FSlots[at] = slot;
      }
    }
    std::vector<TSlot> FSlots;
    std::size_t FUsed = 0;
    int FShift = 64;
  };

  std::string FKey;  // kind, a zero byte, name
  std::unordered_map<std::string, std::size_t> FIndex;
  TByObject FByObject;
};

// The names of a catalogue, viewed in its entries: the world is not changed
// while it is checked.
using TNameSet = std::unordered_set<std::string_view>;

template <class L>
TNameSet Names(const L& list) {
  TNameSet names;
  names.reserve(static_cast<std::size_t>(list.Count()));
  for (const auto* member : list) names.insert(member->NameView());
  return names;
}

// `names`: those of the list, each once.
template <class L>
void Duplicates(const char* kind, const L& list, const TNameSet& names, std::vector<std::string>& out) {
  if (names.size() == static_cast<std::size_t>(list.Count())) return;  // every name once
  std::unordered_map<std::string_view, int> count;
  std::vector<std::string_view> order;
  for (const auto* member : list)
    if (count[member->NameView()]++ == 0) order.push_back(member->NameView());
  for (const std::string_view n : order)
    if (count[n] > 1)
      out.push_back(std::string(kind) + " " + Quoted(std::string(n)) + " is defined " +
                    std::to_string(count[n]) + " times");
}

// `; did you mean "Evil Eye"?` after a name without an entry, when the
// catalogue holds names close to it. Each catalogue's names are gathered
// once, on the first name it lacks.
class TSuggestions {
public:
  template <class L>
  std::string For(const std::string& name, const L& list) {
    auto [at, made] = FNames.try_emplace(static_cast<const void*>(&list));
    if (made) {
      at->second.reserve(static_cast<std::size_t>(list.Count()));
      for (const auto* member : list) at->second.push_back(member->GetName());
    }
    const std::vector<std::string> close = ClosestNames(name, at->second);
    std::string text;
    for (std::size_t i = 0; i < close.size(); ++i)
      text += (i == 0 ? "; did you mean " : (i + 1 == close.size() ? " or " : ", ")) + Quoted(close[i]);
    return close.empty() ? text : text + "?";
  }

private:
  std::unordered_map<const void*, std::vector<std::string>> FNames;
};

// Names of entries that hold nothing but their name.
template <class L>
TNameSet NameOnly(const L& list) {
  TNameSet names;
  for (const auto* member : list)
    if (HoldsOnlyName(*member)) names.insert(member->NameView());
  return names;
}

}  // namespace

std::vector<std::string> CheckWorld(const TWorld& w) {
  std::vector<std::string> out;

  TReferences refs;
  for (const TBaseSkill* s : w.Skills)
    refs.AddList(TReferences::Skill, s->Synergies, TPlace("Skill", *s));
  for (const TBaseFeat* f : w.Feats) refs.AddEffects(*f, TPlace("Feat", *f));
  for (const TBaseRace* r : w.Races) refs.AddEffects(*r, TPlace("Race", *r));
  for (const TBaseClass* c : w.Classes) {
    const TPlace where("Class", *c);
    refs.AddEffects(*c, where);
    refs.AddList(TReferences::Skill, c->CrossClassSkills, where);
    refs.AddList(TReferences::Skill, c->MainSkills, where);
    for (int i = 0; i < TBaseClass::LevelCount; ++i)
      refs.AddEffects(c->Levels[static_cast<std::size_t>(i)], TPlace(where, " level ", i + 1));
  }
  for (const TBaseSpell* s : w.Spells) refs.AddEffects(*s, TPlace("Spell", *s));
  for (const TDNDItem* it : w.Items) refs.AddEffects(*it, TPlace("Item", *it));

  const std::map<std::string, TNameSet> defined = {
      {"Skill", Names(w.Skills)},       {"Feat", Names(w.Feats)},
      {"Language", Names(w.Languages)}, {"Weapon", Names(w.Weapons)}};
  const std::map<std::string, TNameSet> nameOnly = {
      {"Skill", NameOnly(w.Skills)},
      {"Feat", NameOnly(w.Feats)}};
  TSuggestions suggest;
  auto suggestIn = [&](const std::string& kind, const std::string& name) {
    if (kind == "Skill") return suggest.For(name, w.Skills);
    if (kind == "Feat") return suggest.For(name, w.Feats);
    if (kind == "Language") return suggest.For(name, w.Languages);
    return suggest.For(name, w.Weapons);
  };
  for (const TReferences::TReferred& referred : refs.Referred) {
    const std::string kind = referred.Kind;
    const std::string& name = referred.Name;
    if (!defined.at(kind).count(name)) {
      out.push_back(kind + " " + Quoted(name) + " is referred to by " + refs.Where(referred) +
                    " but has no entry of its own" + suggestIn(kind, name));
    } else {
      auto only = nameOnly.find(kind);
      if (only != nameOnly.end() && only->second.count(name))
        out.push_back(kind + " " + Quoted(name) + " is referred to by " + refs.Where(referred) +
                      " but its entry holds nothing but its name");
    }
  }

  const auto& feats = defined.at("Feat");
  const auto races = Names(w.Races);
  const auto classes = Names(w.Classes);
  const auto& weapons = defined.at("Weapon");
  const auto domains = Names(w.Domains);

  Duplicates("Language", w.Languages, defined.at("Language"), out);
  Duplicates("Skill", w.Skills, defined.at("Skill"), out);
  Duplicates("Feat", w.Feats, feats, out);
  Duplicates("Race", w.Races, races, out);
  Duplicates("Class", w.Classes, classes, out);
  Duplicates("Spell", w.Spells, Names(w.Spells), out);
  Duplicates("Domain", w.Domains, domains, out);
  Duplicates("Weapon", w.Weapons, weapons, out);
  Duplicates("Item", w.Items, Names(w.Items), out);

  for (const TBaseFeat* f : w.Feats)
    if (!f->DrawFromFeat.empty() && !feats.count(f->DrawFromFeat.View()))
      out.push_back("Feat " + Quoted(f->GetName()) + ": DrawFromFeat names no feat (" +
                    Quoted(f->DrawFromFeat) + ")" + suggest.For(f->DrawFromFeat, w.Feats));
  for (const TBaseRace* r : w.Races)
    if (!r->FavoredClass.empty() && !classes.count(r->FavoredClass.View()))
      out.push_back("Race " + Quoted(r->GetName()) + ": FavoredClass names no class (" +
                    Quoted(r->FavoredClass) + ")" + suggest.For(r->FavoredClass, w.Classes));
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
                      Quoted(race) + ")" + suggest.For(race, w.Races));
      start = comma + 1;
    }
  }
  for (const TBaseSpell* s : w.Spells) {
    for (const auto& level : s->Levels) {
      if (level->Class && !level->Class->NameView().empty() &&
          !classes.count(level->Class->NameView()))
        out.push_back("Spell " + Quoted(s->GetName()) + ": level " +
                      std::to_string(level->Level) + " names no class of the world (" +
                      Quoted(level->Class->GetName()) + ")" + suggest.For(level->Class->GetName(), w.Classes));
      if (!level->Domain.empty() && !domains.count(level->Domain.View()))
        out.push_back("Spell " + Quoted(s->GetName()) + ": level " +
                      std::to_string(level->Level) + " names no domain of the world (" +
                      Quoted(level->Domain) + ")" + suggest.For(level->Domain, w.Domains));
    }
  }
  for (const TDNDItem* it : w.Items) {
    if (!it->Proficiency.empty() && !weapons.count(it->Proficiency.View()))
      out.push_back("Item " + Quoted(it->GetName()) + ": Proficiency names no weapon (" +
                    Quoted(it->Proficiency) + ")" + suggest.For(it->Proficiency, w.Weapons));
    if (!it->ArmorFeat.empty() && !feats.count(it->ArmorFeat.View()))
      out.push_back("Item " + Quoted(it->GetName()) + ": ArmorFeat names no feat (" +
                    Quoted(it->ArmorFeat) + ")" + suggest.For(it->ArmorFeat, w.Feats));
  }
  return out;
}
