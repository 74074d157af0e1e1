/*
 * Turns a world into JSON and back, and also loads one from a binary world file. Writing goes
 * catalogue by catalogue through one function per record type, leaving out values that equal their
 * default, and each has a reading twin that must use the same keys and defaults. Reading JSON
 * gathers the entries of all sources, creates each under its name, indexes the names in a shared
 * resolver and only then fills the records, so a reference may point forward or into another file.
 * ReadWorldInput picks the path: a folder or other file goes through JSON, a world file through
 * the record stream.
 */
#include "world/WorldJson.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/DNDFile.h"
#include "model/DNDText.h"

namespace {

// ---- names of enumerations and flag bits ---------------------------------------

using TNames = TJsonNames;

// In this and the other enumeration lists the position is the stored number: KeyAbility 1 is
// written as "DEX". Moving or inserting a name changes what existing numbers mean, so a new name
// can go only at the end.
const TNames kAbilities = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
const TNames kSizes = {"Diminutive", "Fine", "Tiny", "Small", "Medium-size",
                       "Large", "Huge", "Gargantuan", "Colossal"};
const TNames kParentCaster = {"No", "Arcane", "Divine", "Any"};
const TNames kSaveEffects = {"None", "Partial", "Half", "Negates", "Disbelief", "See Text"};
const TNames kSaveTypes = {"None", "Fortitude", "Reflex", "Willpower"};
const TNames kSpellResistance = {"No", "Yes", "See Text"};
const TNames kCategories = {"Simple", "Martial", "Exotic"};
const TNames kKinds = {"Melee", "Ranged"};
const TNames kSizeClasses = {"Unarmed", "Tiny", "Small", "Medium-size", "Large"};
const TNames kItemTypes = {"Weapon", "Armor", "Adventuring gear", "Class tools", "Clothing",
                           "Food/Drink and lodging", "Mounts and related gear", "Ammunition"};

// Flag names by bit, lowest bit first.
const TNames kParameterSources = {"DoNotForceUniques", "WorldSkills", "ClassSimpleWeapons",
                                  "ClassMartialWeapons", "ClassExoticWeapons"};
// Nine names for bits 0 to 8, so a mask of 257 (256 + 1) is written as "Lawful Good" and "Chaotic
// Evil".
const TNames kAlignments = {"Lawful Good", "Neutral Good", "Chaotic Good",
                            "Lawful Neutral", "Neutral", "Chaotic Neutral",
                            "Lawful Evil", "Neutral Evil", "Chaotic Evil"};
const TNames kRaceFlags = {"BonusSkillPoint"};
const TNames kSaveFlags = {"Object", "Harmless"};
const TNames kComponents = {"V", "S", "M", "F", "DF", "XP"};
const TNames kItemFlags = {"DoubleWeapon", "ReachWeapon", "SpecialRules", "SubdualDamage",
                           "RangeWeapon", "Shield", "ThrownWeapon", "NoStrengthEffects",
                           "UnarmedAttackBonus"};

// Top-level keys that must hold an array of records. JsonToWorld rejects a key it does not know,
// so a new catalogue needs its name here as well as a PutCatalogue, a create and a fill call.
const char* const kCatalogues[] = {"Languages", "Skills", "Feats", "Races", "Classes",
                                   "Spells", "Domains", "Weapons", "Items"};
// Top-level keys for the campaign's own strings. Unlike catalogues they are not merged: several
// files may repeat one as long as the values agree.
const char* const kCampaignStrings[] = {"CampaignName", "Author", "Email", "Url"};

// Raw name and description: the record's own fields, not what a subclass
// shows (a trained skill answers its skill's name).
std::string RawName(const TPrimalDNDObject& o) { return o.TPrimalDNDObject::GetName(); }
std::string RawDescription(const TPrimalDNDObject& o) {
  return o.TPrimalDNDObject::GetDescription();
}

// ---- writing -------------------------------------------------------------------------

TJson Text(const std::string& cp1252) { return TJson(Cp1252ToUtf8(cp1252)); }

// Compares bits, not values: -0.0 differs from 0.0 and is therefore written out, and a NaN equals
// a NaN with the same bits, which == would deny.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Collects the keys of one JSON object. Apart from StrAlways, a value equal to its default adds no
// key, so the default given here must be the one the reading side assumes for an absent key;
// otherwise a value changes on a round trip.
class TWriter {
public:
  TJson Object = TJson::object();

  void Int(const char* key, std::int32_t v, std::int32_t def = 0) {
    if (v != def) Object[key] = v;
  }
  void Num(const char* key, double v, double def = 0.0) {
    if (!SameDouble(v, def)) Object[key] = JsonNumber(v);
  }
  void Bool(const char* key, bool v) {
    if (v) Object[key] = true;
  }
  void Str(const char* key, const std::string& v) {
    if (!v.empty()) Object[key] = Text(v);
  }
  // Writes the key even for an empty text. It serves keys such as Name and Skill, which the
  // reading side fetches with Required.
  void StrAlways(const char* key, const std::string& v) { Object[key] = Text(v); }
  void Strs(const char* key, const std::vector<std::string>& v) {
    if (v.empty()) return;
    TJson a = TJson::array();
    for (const std::string& s : v) a.push_back(Text(s));
    Object[key] = std::move(a);
  }
  // A number without a name is kept as a number instead of being lost: Category 7, with three
  // names known, is written as 7. The default is tested first, so it adds no key even when it has
  // a name.
  void Enum(const char* key, std::int32_t v, const TNames& names, std::int32_t def = 0) {
    if (v == def) return;
    if (v >= 0 && static_cast<std::size_t>(v) < names.size())
      Object[key] = names[static_cast<std::size_t>(v)];
    else
      Object[key] = v;
  }
  // Names the known bits, lowest first, and puts whatever is left into one number at the end.
  // SaveFlags 7 with two names becomes ["Object", "Harmless", 4].
  void Flags(const char* key, std::int32_t v, const TNames& names) {
    if (v == 0) return;
    TJson a = TJson::array();
    // Unsigned, so that testing and clearing the top bit is well defined. Each named bit is
    // cleared, which leaves exactly the unnamed ones for the number after the loop.
    std::uint32_t bits = static_cast<std::uint32_t>(v);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (bits & (1u << i)) {
        a.push_back(names[i]);
        bits &= ~(1u << i);
      }
    }
    if (bits) a.push_back(static_cast<std::int32_t>(bits));
    Object[key] = std::move(a);
  }
  // An empty object is dropped, so a group whose members are all at their defaults leaves no trace
  // in the output.
  void Sub(const char* key, TJson sub) {
    if (!sub.empty()) Object[key] = std::move(sub);
  }
  // Writes the members of a list by name alone. Reading resolves a name to the first catalogue
  // entry that bears it, so a reference to a second entry of the same name comes back as one to
  // the first.
  template <class L>
  void Refs(const char* key, const L& list) {
    if (list.Empty()) return;
    TJson a = TJson::array();
    for (auto* member : list) a.push_back(Text(member->GetName()));
    Object[key] = std::move(a);
  }
};

// The fields shared by all records. Catalogue entries pass nameRequired and carry a Name even when
// it is empty; nested records such as levels or abilities omit an empty one. GetCommon is the
// counterpart.
void PutCommon(TWriter& w, const TDNDObject& o, bool nameRequired) {
  if (nameRequired)
    w.StrAlways("Name", RawName(o));
  else
    w.Str("Name", RawName(o));
  w.Str("Description", RawDescription(o));
  w.Int("Group", o.Group);
  w.Int("Tag", o.Tag);
  w.Num("Value", o.GetStoredValue());
}

// Walks the shared field and table descriptions, as GetPoints does, so a member added to those
// tables is written and read without a change here.
TJson PointsJson(const TOtherPoints& p, bool firstLevel) {
  TWriter w;
  for (const TOtherPointsField& f : OtherPointsFields) w.Int(f.Name, p.*f.Value);
  for (const TOtherPointsTable& t : OtherPointsTables) {
    // A first class level leaves its attack and spell tables at -1, its damage at 0.
    const std::int32_t def = firstLevel && t.Get != &TOtherPoints::GetDamage ? -1 : 0;
    // A table is written whole or not at all, because its values are told apart by position. With
    // default 0, a table 0, 0, 2 is written as [0, 0, 2], while 0, 0, 0 is left out.
    bool differs = false;
    for (int i = 0; i < t.Count; ++i) differs = differs || (p.*t.Get)(i) != def;
    if (!differs) continue;
    TJson a = TJson::array();
    for (int i = 0; i < t.Count; ++i) a.push_back((p.*t.Get)(i));
    w.Object[t.Name] = std::move(a);
  }
  // The move is spelled out because a member of a local variable is not moved implicitly on
  // return; without it the whole JSON tree would be copied. The other record functions do the
  // same.
  return std::move(w.Object);
}

// The raw Name and the Skill are separate keys: Name holds the entry's own text, if it has one,
// and Skill the name of the skill referred to, empty when the pointer is null. Ranks are left out
// at 1, not at 0, in step with GetEffects.
TJson TrainedSkillJson(const TTrainedSkill& t) {
  TWriter w;
  PutCommon(w, t, false);
  w.StrAlways("Skill", t.Skill ? t.Skill->GetName() : std::string());
  w.Num("Ranks", t.Ranks, 1.0);
  w.Bool("CrossClass", t.CrossClass);
  w.Str("Parameter", t.Parameter);
  return std::move(w.Object);
}

// Effect-set keys after the common ones.
void PutEffects(TWriter& w, const TAffected& a, bool firstLevel) {
  // The first-level flag matters to this call alone; it decides whether an untouched table is
  // recognised by -1 or by 0.
  w.Sub("Points", PointsJson(a.Points, firstLevel));
  {
    TWriter ab;
    ab.Int("Strength", a.Abilities.Strength);
    ab.Int("Dexterity", a.Abilities.Dexterity);
    ab.Int("Constitution", a.Abilities.Constitution);
    ab.Int("Intelligence", a.Abilities.Intelligence);
    ab.Int("Wisdom", a.Abilities.Wisdom);
    ab.Int("Charisma", a.Abilities.Charisma);
    w.Sub("Abilities", std::move(ab.Object));
  }
  {
    TWriter sv;
    sv.Int("Fortitude", a.Saves.Fortitude);
    sv.Int("Reflex", a.Saves.Reflex);
    sv.Int("Willpower", a.Saves.Willpower);
    w.Sub("Saves", std::move(sv.Object));
  }
  w.Refs("FreeLanguages", a.FreeLanguages);
  w.Refs("FreeFeats", a.FreeFeats);
  w.Refs("SelectableFeats", a.SelectableFeats);
  w.Refs("BonusFeats", a.BonusFeats);
  if (!a.Skills.Empty()) {
    TJson s = TJson::array();
    for (const TTrainedSkill* t : a.Skills) s.push_back(TrainedSkillJson(*t));
    w.Object["Skills"] = std::move(s);
  }
  w.Refs("BonusLanguages", a.BonusLanguages);
  w.Refs("FreeWeapons", a.FreeWeapons);
  w.Refs("SelectableWeapons", a.SelectableWeapons);
  // Prerequisites are an effect set themselves, so this recurses until a set has none. They pass
  // false even below a first class level, so their tables are compared with 0. A set that holds
  // nothing but defaults is dropped by Sub.
  if (a.Prerequisites) {
    TWriter p;
    PutCommon(p, *a.Prerequisites, false);
    PutEffects(p, *a.Prerequisites, false);
    w.Sub("Prerequisites", std::move(p.Object));
  }
}

TJson PlainJson(const TDNDObject& o) {
  TWriter w;
  PutCommon(w, o, true);
  return std::move(w.Object);
}

// Of the common fields a skill writes its name alone, and GetSkill reads no more than that. A
// synergy is written as one text made by SynergyName, which SplitSynergyName takes apart again
// into a skill and a field.
TJson SkillJson(const TBaseSkill& s) {
  TWriter w;
  w.StrAlways("Name", s.GetName());
  w.Enum("KeyAbility", s.KeyAbility, kAbilities);
  w.Bool("ArmorCheckPenalty", s.ArmorCheckPenalty);
  w.Bool("TrainedOnly", s.TrainedOnly);
  w.Strs("Parameters", s.Parameters);
  std::vector<std::string> synergies;
  for (int i = 0; i < s.Synergies.Count(); ++i) synergies.push_back(s.SynergyName(i));
  w.Strs("Synergies", synergies);
  return std::move(w.Object);
}

// HoldsOnlyName counts the keys of this result, so a key written here unconditionally, besides
// Name, would make that test answer false for every feat.
TJson FeatJson(const TBaseFeat& f) {
  TWriter w;
  PutCommon(w, f, true);
  PutEffects(w, f, false);
  w.Strs("Parameters", f.Parameters);
  w.Flags("ParameterSources", f.ParameterSources, kParameterSources);
  w.Str("DrawFromFeat", f.DrawFromFeat);
  return std::move(w.Object);
}

TJson RaceJson(const TBaseRace& r) {
  TWriter w;
  PutCommon(w, r, true);
  PutEffects(w, r, false);
  w.Str("FavoredClass", r.FavoredClass);
  w.Enum("Size", r.Size, kSizes);
  if (!r.RaceAbilities.Empty()) {
    TJson a = TJson::array();
    for (const TRaceAbility* ab : r.RaceAbilities) {
      TWriter aw;
      PutCommon(aw, *ab, false);
      // An ability without any content is still added, as {}, so the number and order of the
      // abilities survive.
      a.push_back(std::move(aw.Object));
    }
    w.Object["RaceAbilities"] = std::move(a);
  }
  w.Flags("RaceFlags", r.RaceFlags, kRaceFlags);
  w.Int("LevelCost", r.LevelCost);
  return std::move(w.Object);
}

TJson LevelJson(const TLevel& l, bool firstLevel) {
  TWriter w;
  PutCommon(w, l, false);
  PutEffects(w, l, firstLevel);
  if (!l.ClassAbilities.Empty()) {
    TJson a = TJson::array();
    for (const TClassAbility* ab : l.ClassAbilities) {
      TWriter aw;
      PutCommon(aw, *ab, false);
      aw.Int("AbilityGroup", ab->AbilityGroup);
      aw.Bool("Optional", ab->Optional);
      a.push_back(std::move(aw.Object));
    }
    w.Object["ClassAbilities"] = std::move(a);
  }
  return std::move(w.Object);
}

TJson ClassJson(const TBaseClass& c) {
  TWriter w;
  PutCommon(w, c, true);
  PutEffects(w, c, false);
  w.Refs("CrossClassSkills", c.CrossClassSkills);
  w.Refs("MainSkills", c.MainSkills);
  {
    // The position in the array is the level: index 2 is the third level. Empty levels therefore
    // stay as {} to keep the later ones in place, and the key is dropped only when all of them are
    // empty.
    TJson levels = TJson::array();
    bool any = false;
    for (int i = 0; i < TBaseClass::LevelCount; ++i) {
      // Only index 0 counts as the first level, whose untouched tables are compared with -1 where
      // PointsJson says so.
      TJson l = LevelJson(c.Levels[static_cast<std::size_t>(i)], i == 0);
      any = any || !l.empty();
      levels.push_back(std::move(l));
    }
    if (any) w.Object["Levels"] = std::move(levels);
  }
  w.Enum("CastingAbility", c.CastingAbility, kAbilities);
  w.Flags("ForbiddenAlignments", c.ForbiddenAlignments, kAlignments);
  w.Bool("CanSpecialise", c.CanSpecialise);
  w.Bool("CanSelectDomains", c.CanSelectDomains);
  w.Bool("CharismaToSaves", c.CharismaToSaves);
  w.Bool("WisdomToArmorClass", c.WisdomToArmorClass);
  w.Bool("DomainBonusSpell", c.DomainBonusSpell);
  w.Int("HitDie", c.HitDie);
  w.Int("GoldDice", c.GoldDice);
  w.Int("GoldDie", c.GoldDie);
  w.Int("GoldMultiplier", c.GoldMultiplier);
  w.Int("MonkSpeed", c.MonkSpeed);
  w.Int("MonkAttacks", c.MonkAttacks);
  w.Int("AllClassSpells", c.AllClassSpells);
  w.Int("MaxLevels", c.MaxLevels);
  w.Bool("DivineSpells", c.DivineSpells);
  w.Enum("ParentCaster", c.ParentCaster, kParentCaster);
  w.Int("Reserved", c.Reserved);
  w.Str("RaceLimit", c.RaceLimit);
  w.Strs("PrestigeScript", c.PrestigeScript);
  return std::move(w.Object);
}

TJson SpellJson(const TBaseSpell& s) {
  TWriter w;
  PutCommon(w, s, true);
  PutEffects(w, s, false);
  if (!s.Levels.Empty()) {
    TJson a = TJson::array();
    for (const auto& level : s.Levels) {
      TWriter lw;
      // A missing class and a class without a name are both left out, so either is read back as no
      // class. An entry may then still have a domain.
      if (level->Class && !level->Class->GetName().empty())
        lw.StrAlways("Class", level->Class->GetName());
      lw.Str("Domain", level->Domain);
      // Level 0 equals the default and gets no key: a class spell of level 0 is written with its
      // Class alone.
      lw.Int("Level", level->Level);
      a.push_back(std::move(lw.Object));
    }
    w.Object["Levels"] = std::move(a);
  }
  w.Str("School", s.School);
  w.Enum("SaveEffect", s.SaveEffect, kSaveEffects);
  w.Enum("SaveType", s.SaveType, kSaveTypes);
  w.Flags("SaveFlags", s.SaveFlags, kSaveFlags);
  w.Enum("SpellResistance", s.SpellResistance, kSpellResistance);
  w.Int("Reserved", s.Reserved);
  w.Flags("SpellResistanceFlags", s.SpellResistanceFlags, kSaveFlags);
  w.Flags("Components", s.Components, kComponents);
  w.Str("Range", s.Range);
  w.Str("CastingTime", s.CastingTime);
  w.Str("Area", s.Area);
  w.Str("Duration", s.Duration);
  w.Str("Target", s.Target);
  w.Str("Effect", s.Effect);
  return std::move(w.Object);
}

TJson WeaponJson(const TWeapon& x) {
  TWriter w;
  PutCommon(w, x, true);
  w.Enum("Category", x.Category, kCategories);
  w.Enum("Kind", x.Kind, kKinds);
  w.Enum("SizeClass", x.SizeClass, kSizeClasses);
  return std::move(w.Object);
}

TJson ItemJson(const TDNDItem& it) {
  TWriter w;
  PutCommon(w, it, true);
  PutEffects(w, it, false);
  {
    // The four coins form one nested object, and an item that costs nothing has no Cost key.
    TWriter c;
    c.Int("Platinum", it.Cost.Platinum);
    c.Int("Gold", it.Cost.Gold);
    c.Int("Silver", it.Cost.Silver);
    c.Int("Copper", it.Cost.Copper);
    w.Sub("Cost", std::move(c.Object));
  }
  w.Enum("ItemType", it.ItemType, kItemTypes);
  w.Int("WearLocation", it.WearLocation);
  w.Int("Weight", it.Weight);
  w.Enum("Size", it.Size, kSizes);
  w.Str("Proficiency", it.Proficiency);
  w.Flags("Flags", it.Flags, kItemFlags);
  w.Int("DamageDice", it.DamageDice);
  w.Int("DamageDie", it.DamageDie);
  w.Int("CritMultiplier", it.CritMultiplier);
  w.Int("SecondDamageDice", it.SecondDamageDice);
  w.Int("SecondDamageDie", it.SecondDamageDie);
  w.Int("SecondCritMultiplier", it.SecondCritMultiplier);
  w.Int("CritRange", it.CritRange);
  w.Int("RangeIncrement", it.RangeIncrement);
  w.Str("ArmorFeat", it.ArmorFeat);
  w.Int("ArmorBonus", it.ArmorBonus);
  // Here the default is -1, so a bonus of 0 is written and stays distinct from an item without the
  // key. GetItem names the same default.
  w.Int("MaxDexBonus", it.MaxDexBonus, -1);
  w.Int("CheckPenalty", it.CheckPenalty);
  w.Int("SpellFailure", it.SpellFailure);
  w.Int("SpeedPenalty30", it.SpeedPenalty30);
  w.Int("SpeedPenalty20", it.SpeedPenalty20);
  w.Int("MaxCompositeBonus", it.MaxCompositeBonus);
  w.Int("Enhancement", it.Enhancement);
  return std::move(w.Object);
}

// Writes one catalogue in list order, which has to be kept: among entries of equal name the first
// is the one that references find. An empty list gives no key.
template <class L, class F>
void PutCatalogue(TJson& out, const char* key, const L& list, F toJson) {
  if (list.Empty()) return;
  TJson a = TJson::array();
  for (const auto* member : list) a.push_back(toJson(*member));
  out[key] = std::move(a);
}

// ---- reading -------------------------------------------------------------------------

// Resolves references by name: the first master-list entry, else one object
// of that name outside the lists.
class TResolver {
public:
  // The maps start out empty. Until Index has run, a lookup would not find the catalogue entries
  // and would make an outside object instead.
  explicit TResolver(TWorld& world) : W(world) {}

  TBaseSkill* Skill(const std::string& n) { return Get(W.Skills, Skills, n); }
  TBaseFeat* Feat(const std::string& n) { return Get(W.Feats, Feats, n); }
  TLanguage* Language(const std::string& n) { return Get(W.Languages, Languages, n); }
  TWeapon* Weapon(const std::string& n) { return Get(W.Weapons, Weapons, n); }
  TBaseClass* Class(const std::string& n) { return Get(W.Classes, Classes, n); }

  // To be called once the lists hold all their named entries and before the first lookup. Later
  // additions to a list are not seen, and a name already in a map keeps its object.
  void Index() {
    Fill(W.Skills, Skills);
    Fill(W.Feats, Feats);
    Fill(W.Languages, Languages);
    Fill(W.Weapons, Weapons);
    Fill(W.Classes, Classes);
  }

private:
  template <class T>
  using TMap = std::unordered_map<std::string, T*>;
  // emplace leaves an existing key alone, so with two feats of the same name the first in the list
  // is the one indexed.
  template <class T>
  static void Fill(const TDNDListOf<T>& list, TMap<T>& map) {
    for (T* o : list) map.emplace(o->GetName(), o);
  }
  // An unknown name yields a fresh object that is remembered in the map but not added to the list.
  // Further references to that name share it, and it does not turn up as a catalogue entry when
  // the world is written.
  template <class T>
  static T* Get(const TDNDListOf<T>&, TMap<T>& map, const std::string& n) {
    auto it = map.find(n);
    if (it != map.end()) return it->second;
    T* orphan = NewCatalogueObject<T>();
    orphan->SetName(n);
    map.emplace(n, orphan);
    return orphan;
  }
  TWorld& W;
  TMap<TBaseSkill> Skills;
  TMap<TBaseFeat> Feats;
  TMap<TLanguage> Languages;
  TMap<TWeapon> Weapons;
  TMap<TBaseClass> Classes;
};

// One JSON object of a world being read: the shared reader, with the
// references of the world's records and the nested objects read alike.
class TReader : public TJsonReader {
public:
  // The resolver is held by reference and passed on to each nested reader, so references at any
  // depth use the same maps and share the same outside objects.
  TReader(const TJson& j, const std::string& file, std::string place, TResolver& r)
      : TJsonReader(j, file, std::move(place)), R(r) {}

  std::string Str(const char* key) { return Text(key); }
  std::string Required(const char* key) { return RequiredText(key); }
  std::vector<std::string> Strs(const char* key) { return Texts(key); }
  // A nested object, or nullptr when the key is absent.
  std::unique_ptr<TReader> Sub(const char* key) {
    const TJson* v = Find(key);
    if (!v) return nullptr;
    return std::make_unique<TReader>(*v, FileName(), At(key), R);
  }
  // The member pointer chooses the catalogue, for example &TResolver::Feat. Names are added in the
  // order of the file, and an unknown one is accepted, since the resolver makes an object for it.
  template <class T, class F>
  void Refs(const char* key, TDNDListOf<T>& list, F resolve) {
    std::vector<std::string> names = Strs(key);
    for (const std::string& n : names) list.Add((R.*resolve)(n));
  }
  // Calls f(reader) for each object of an array.
  template <class F>
  void Each(const char* key, F f) {
    if (const TJson* a = Array(key)) {
      for (std::size_t i = 0; i < a->size(); ++i) {
        TReader sub((*a)[i], FileName(), At(key) + "/" + std::to_string(i), R);
        f(sub);
        sub.Done();
      }
    }
  }

  TResolver& R;
};

// Counterpart of PutCommon. The fields are assigned whether or not their keys are present, so what
// the object held before is replaced.
void GetCommon(TReader& r, TDNDObject& o, bool nameRequired) {
  o.SetName(nameRequired ? r.Required("Name") : r.Str("Name"));
  o.SetDescription(r.Str("Description"));
  o.Group = r.Int("Group");
  o.Tag = r.Int("Tag");
  o.SetStoredValue(r.Real("Value"));
}

void GetPoints(TReader& r, TOtherPoints& p) {
  for (const TOtherPointsField& f : OtherPointsFields) p.*f.Value = r.Int(f.Name);
  for (const TOtherPointsTable& t : OtherPointsTables) {
    const TJson& a = r.Table(t.Name, static_cast<std::size_t>(t.Count));
    // Sets as many values as the array supplies and leaves the rest of the table as it was. The
    // index is put into the place, so a bad number is reported at its own position.
    for (std::size_t i = 0; i < a.size(); ++i)
      (p.*t.Set)(static_cast<int>(i), r.IntOf(a[i], r.At(t.Name) + "/" + std::to_string(i)));
  }
}

// A nested object that is absent leaves its fields as they were built, which is what lets a first
// class level keep its -1 tables when it has no Points key. Once Abilities or Saves is present,
// all its fields are assigned.
void GetEffects(TReader& r, TAffected& a) {
  if (auto p = r.Sub("Points")) {
    GetPoints(*p, a.Points);
    p->Done();
  }
  if (auto ab = r.Sub("Abilities")) {
    a.Abilities.Strength = ab->Int("Strength");
    a.Abilities.Dexterity = ab->Int("Dexterity");
    a.Abilities.Constitution = ab->Int("Constitution");
    a.Abilities.Intelligence = ab->Int("Intelligence");
    a.Abilities.Wisdom = ab->Int("Wisdom");
    a.Abilities.Charisma = ab->Int("Charisma");
    ab->Done();
  }
  if (auto sv = r.Sub("Saves")) {
    a.Saves.Fortitude = sv->Int("Fortitude");
    a.Saves.Reflex = sv->Int("Reflex");
    a.Saves.Willpower = sv->Int("Willpower");
    sv->Done();
  }
  r.Refs("FreeLanguages", a.FreeLanguages, &TResolver::Language);
  r.Refs("FreeFeats", a.FreeFeats, &TResolver::Feat);
  r.Refs("SelectableFeats", a.SelectableFeats, &TResolver::Feat);
  r.Refs("BonusFeats", a.BonusFeats, &TResolver::Feat);
  r.Each("Skills", [&](TReader& t) {
    // The list is handed to the constructor, so no Add follows here, unlike for race and class
    // abilities.
    auto* entry = new TTrainedSkill(nullptr, &a.Skills);
    GetCommon(t, *entry, false);
    // A skill that the world lacks does not stop the reading; the entry then points to an object
    // outside the catalogue.
    entry->Skill = t.R.Skill(t.Required("Skill"));
    entry->Ranks = t.Real("Ranks", 1.0);
    entry->CrossClass = t.Bool("CrossClass");
    entry->Parameter = t.Str("Parameter");
  });
  r.Refs("BonusLanguages", a.BonusLanguages, &TResolver::Language);
  r.Refs("FreeWeapons", a.FreeWeapons, &TResolver::Weapon);
  r.Refs("SelectableWeapons", a.SelectableWeapons, &TResolver::Weapon);
  // The set is filled in place and not created here, so the key is asked for only on objects that
  // were built with one. The call below recurses in the same way as PutEffects.
  if (a.Prerequisites) {
    if (auto p = r.Sub("Prerequisites")) {
      GetCommon(*p, *a.Prerequisites, false);
      GetEffects(*p, *a.Prerequisites);
      p->Done();
    }
  }
}

void GetSkill(TReader& r, TBaseSkill& s) {
  // The name was set when the entry was made.
  r.Required("Name");
  s.KeyAbility = r.Enum("KeyAbility", kAbilities);
  s.ArmorCheckPenalty = r.Bool("ArmorCheckPenalty");
  s.TrainedOnly = r.Bool("TrainedOnly");
  s.Parameters = r.Strs("Parameters");
  // After the parameters, which tell a field in a name from a name.
  for (const std::string& n : r.Strs("Synergies")) {
    std::string field;
    // The text is split into the target skill's name, which is returned, and the field, which
    // stays empty unless the split sets it. The target may stand later in the catalogue, because
    // all skills are indexed by then.
    const std::string target = s.SplitSynergyName(n, field);
    s.AddSynergy(r.R.Skill(target), field);
  }
}

void GetFeat(TReader& r, TBaseFeat& f) {
  GetCommon(r, f, true);
  GetEffects(r, f);
  f.Parameters = r.Strs("Parameters");
  f.ParameterSources = r.Flags("ParameterSources", kParameterSources);
  // Kept as plain text and not resolved, so a name that matches no feat passes here; CheckWorld is
  // what reports it. FavoredClass, RaceLimit, Proficiency and ArmorFeat are treated alike.
  f.DrawFromFeat = r.Str("DrawFromFeat");
}

void GetRace(TReader& r, TBaseRace& x) {
  GetCommon(r, x, true);
  GetEffects(r, x);
  x.FavoredClass = r.Str("FavoredClass");
  x.Size = r.Enum("Size", kSizes);
  r.Each("RaceAbilities", [&](TReader& a) {
    auto* ability = new TRaceAbility;
    // Added before it is read, so that an error thrown while reading leaves the ability in the
    // race's list instead of held by a local pointer alone.
    x.RaceAbilities.Add(ability);
    GetCommon(a, *ability, false);
  });
  x.RaceFlags = r.Flags("RaceFlags", kRaceFlags);
  x.LevelCost = r.Int("LevelCost");
}

void GetClass(TReader& r, TBaseClass& c) {
  GetCommon(r, c, true);
  GetEffects(r, c);
  r.Refs("CrossClassSkills", c.CrossClassSkills, &TResolver::Skill);
  r.Refs("MainSkills", c.MainSkills, &TResolver::Skill);
  if (const TJson* levels = r.Array("Levels")) {
    // Must come before the loop, which indexes Levels without a check of its own: a 21st entry
    // would reach index 20, one past the last level.
    if (levels->size() > static_cast<std::size_t>(TBaseClass::LevelCount))
      r.Fail("Levels", "more than 20 levels");
    std::size_t i = 0;
    r.Each("Levels", [&](TReader& lr) {
      // The counter lives outside the callback because Each passes only the reader. Levels beyond
      // the end of a shorter array stay as they were built.
      TLevel& level = c.Levels[i++];
      GetCommon(lr, level, false);
      GetEffects(lr, level);
      lr.Each("ClassAbilities", [&](TReader& ar) {
        auto* ability = new TClassAbility;
        level.ClassAbilities.Add(ability);
        GetCommon(ar, *ability, false);
        ability->AbilityGroup = ar.Int("AbilityGroup");
        // A group above 255 stops every refresh of a character of the class.
        if (ability->AbilityGroup < 0 || ability->AbilityGroup > 255) ar.Fail("AbilityGroup", "expected 0 to 255");
        ability->Optional = ar.Bool("Optional");
      });
    });
  }
  c.CastingAbility = r.Enum("CastingAbility", kAbilities);
  c.ForbiddenAlignments = r.Flags("ForbiddenAlignments", kAlignments);
  c.CanSpecialise = r.Bool("CanSpecialise");
  c.CanSelectDomains = r.Bool("CanSelectDomains");
  c.CharismaToSaves = r.Bool("CharismaToSaves");
  c.WisdomToArmorClass = r.Bool("WisdomToArmorClass");
  c.DomainBonusSpell = r.Bool("DomainBonusSpell");
  c.HitDie = r.Int("HitDie");
  c.GoldDice = r.Int("GoldDice");
  if (c.GoldDice > TBaseClass::MaxGoldDice) r.Fail("GoldDice", "gold dice count above 1000");
  c.GoldDie = r.Int("GoldDie");
  c.GoldMultiplier = r.Int("GoldMultiplier");
  // Switches the class editor shows as check boxes.
  for (auto [key, value] : {std::pair{"MonkSpeed", &c.MonkSpeed}, std::pair{"MonkAttacks", &c.MonkAttacks},
                            std::pair{"AllClassSpells", &c.AllClassSpells}}) {
    *value = r.Int(key);
    if (*value != 0 && *value != 1) r.Fail(key, "expected 0 or 1");
  }
  c.MaxLevels = r.Int("MaxLevels");
  c.DivineSpells = r.Bool("DivineSpells");
  c.ParentCaster = r.Enum("ParentCaster", kParentCaster);
  // Checked as a 32-bit number before it is narrowed to a byte; without the check 256 would
  // silently become 0.
  const std::int32_t reserved = r.Int("Reserved");
  if (reserved < 0 || reserved > 255) r.Fail("Reserved", "expected 0 to 255");
  c.Reserved = static_cast<std::uint8_t>(reserved);
  c.RaceLimit = r.Str("RaceLimit");
  c.PrestigeScript = r.Strs("PrestigeScript");
}

void GetSpell(TReader& r, TBaseSpell& s) {
  GetCommon(r, s, true);
  GetEffects(r, s);
  r.Each("Levels", [&](TReader& lr) {
    const std::string cls = lr.Str("Class");
    // An empty name must not reach the resolver, which would answer with a nameless class object
    // instead of none.
    TBaseClass* c = cls.empty() ? nullptr : lr.R.Class(cls);
    const std::string domain = lr.Str("Domain");
    const std::int32_t level = lr.Int("Level");
    // Spells per day and the spell pages know the levels 0 to 9 only.
    if (level < 0 || level > 9) lr.Fail("Level", "expected a spell level from 0 to 9");
    // Reached only with a valid level, so an entry that fails the check is not added to the spell.
    // Class and domain are passed on as they are, either or both possibly empty.
    s.Levels.Add(c, domain, level);
  });
  s.School = r.Str("School");
  s.SaveEffect = r.Enum("SaveEffect", kSaveEffects);
  s.SaveType = r.Enum("SaveType", kSaveTypes);
  s.SaveFlags = r.Flags("SaveFlags", kSaveFlags);
  s.SpellResistance = r.Enum("SpellResistance", kSpellResistance);
  s.Reserved = r.Int("Reserved");
  s.SpellResistanceFlags = r.Flags("SpellResistanceFlags", kSaveFlags);
  s.Components = r.Flags("Components", kComponents);
  s.Range = r.Str("Range");
  s.CastingTime = r.Str("CastingTime");
  s.Area = r.Str("Area");
  s.Duration = r.Str("Duration");
  s.Target = r.Str("Target");
  s.Effect = r.Str("Effect");
}

void GetWeapon(TReader& r, TWeapon& x) {
  GetCommon(r, x, true);
  x.Category = r.Enum("Category", kCategories);
  x.Kind = r.Enum("Kind", kKinds);
  x.SizeClass = r.Enum("SizeClass", kSizeClasses);
}

void GetItem(TReader& r, TDNDItem& it) {
  GetCommon(r, it, true);
  GetEffects(r, it);
  // Without a Cost key the coins stay as built; with one, all four are assigned.
  if (auto c = r.Sub("Cost")) {
    it.Cost.Platinum = c->Int("Platinum");
    it.Cost.Gold = c->Int("Gold");
    it.Cost.Silver = c->Int("Silver");
    it.Cost.Copper = c->Int("Copper");
    c->Done();
  }
  it.ItemType = r.Enum("ItemType", kItemTypes);
  it.WearLocation = r.Int("WearLocation");
  it.Weight = r.Int("Weight");
  it.Size = r.Enum("Size", kSizes);
  it.Proficiency = r.Str("Proficiency");
  it.Flags = r.Flags("Flags", kItemFlags);
  it.DamageDice = r.Int("DamageDice");
  it.DamageDie = r.Int("DamageDie");
  it.CritMultiplier = r.Int("CritMultiplier");
  it.SecondDamageDice = r.Int("SecondDamageDice");
  it.SecondDamageDie = r.Int("SecondDamageDie");
  it.SecondCritMultiplier = r.Int("SecondCritMultiplier");
  it.CritRange = r.Int("CritRange");
  it.RangeIncrement = r.Int("RangeIncrement");
  it.ArmorFeat = r.Str("ArmorFeat");
  it.ArmorBonus = r.Int("ArmorBonus");
  // The -1 must match the one in ItemJson, since an absent key there means -1 and not 0.
  it.MaxDexBonus = r.Int("MaxDexBonus", -1);
  it.CheckPenalty = r.Int("CheckPenalty");
  it.SpellFailure = r.Int("SpellFailure");
  it.SpeedPenalty30 = r.Int("SpeedPenalty30");
  it.SpeedPenalty20 = r.Int("SpeedPenalty20");
  it.MaxCompositeBonus = r.Int("MaxCompositeBonus");
  it.Enhancement = r.Int("Enhancement");
}

// One catalogue entry of the merged input, with where it came from.
struct TEntry {
  // Json and File point into the sources given to JsonToWorld, which must stay unchanged as long
  // as the entries are in use.
  const TJson* Json;
  const std::string* File;
  // The index in here counts within the entry's own file, not within the merged catalogue, so that
  // it leads to the right spot in that file.
  std::string Place;
};

std::string JsonFileText(const std::string& path) {
  std::string text;
  std::string why;
  // The reason is passed on only when it says that the path is not a file; other failures get one
  // general message.
  if (!ReadWholeFile(path, text, &why))
    throw EWorldJsonError(path, "", IsNotAFileReason(why) ? why : "cannot read the file");
  return text;
}

// Reads one section of a binary world: a count, then for each entry its name followed by its
// record. The object is named and listed before its record is loaded, so a failure halfway leaves
// it in the list.
template <class T, class L>
void ReadRecordSection(TDNDStream& s, L& list) {
  const std::int32_t count = s.ReadCount("name list count", 4);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name = s.ReadString();
    T* object = NewCatalogueObject<T>();
    object->SetName(name);
    list.Add(object);
    object->LoadFromStream(s);
    s.ReleaseReadBytes();
  }
}

}  // namespace

// True when SkillJson would write nothing but the name. The fields are listed by hand, so a key
// added there has to be tested here too.
bool HoldsOnlyName(const TBaseSkill& s) {
  return s.KeyAbility == 0 && !s.ArmorCheckPenalty && !s.TrainedOnly && s.Parameters.empty() &&
         s.Synergies.Empty();
}

bool HoldsOnlyName(const TBaseFeat& f) {
  // What surely gives a key of its own is looked at first; only a feat
  // without any of it is written out to see.
  if (!RawDescription(f).empty() || f.Group != 0 || f.Tag != 0 || !SameDouble(f.GetStoredValue(), 0.0) ||
      !f.Skills.Empty() || !f.FreeFeats.Empty() || !f.SelectableFeats.Empty() ||
      !f.BonusFeats.Empty() || !f.FreeLanguages.Empty() || !f.BonusLanguages.Empty() ||
      !f.FreeWeapons.Empty() || !f.SelectableWeapons.Empty() || !f.Parameters.empty() ||
      f.ParameterSources != 0 || !f.DrawFromFeat.empty())
    return false;
  // Name is always written, so a size of 1 means there is nothing else. This catches what the
  // quick tests above leave out, such as points or prerequisites: a feat that gives Strength 2 has
  // the keys Name and Abilities, size 2, and the answer is false.
  return FeatJson(f).size() == 1;
}

// Empty strings and catalogues get no key, so an empty world becomes {}. The function given for
// each catalogue has to agree with the one that JsonToWorld fills it with.
TJson WorldToJson(const TWorld& w) {
  TJson out = TJson::object();
  if (!w.CampaignName.empty()) out["CampaignName"] = Text(w.CampaignName);
  if (!w.Author.empty()) out["Author"] = Text(w.Author);
  if (!w.Email.empty()) out["Email"] = Text(w.Email);
  if (!w.Url.empty()) out["Url"] = Text(w.Url);
  if (!w.ResourceGroups.empty()) {
    TJson a = TJson::array();
    for (const std::string& g : w.ResourceGroups) a.push_back(Text(g));
    out["ResourceGroups"] = std::move(a);
  }
  PutCatalogue(out, "Languages", w.Languages, PlainJson);
  PutCatalogue(out, "Skills", w.Skills, SkillJson);
  PutCatalogue(out, "Feats", w.Feats, FeatJson);
  PutCatalogue(out, "Races", w.Races, RaceJson);
  PutCatalogue(out, "Classes", w.Classes, ClassJson);
  PutCatalogue(out, "Spells", w.Spells, SpellJson);
  PutCatalogue(out, "Domains", w.Domains, PlainJson);
  PutCatalogue(out, "Weapons", w.Weapons, WeaponJson);
  PutCatalogue(out, "Items", w.Items, ItemJson);
  return out;
}

std::string WorldToJsonText(const TWorld& world) { return JsonToText(WorldToJson(world)); }

// The file name is stored with the document because later errors, found while the world is built,
// still have to say which file they come from.
TWorldJsonSource ParseWorldJson(const std::string& text, const std::string& fileName) {
  TWorldJsonSource source;
  source.FileName = fileName;
  source.Document = ParseJsonText(text, fileName);
  if (!source.Document.is_object())
    throw EWorldJsonError(fileName, "", "expected one JSON object at the top");
  return source;
}

// A folder contributes the .json files directly inside it, without descending into subfolders; the
// extension is compared exactly, so ".JSON" is passed over. One bad file makes the whole call
// throw.
std::vector<TWorldJsonSource> ReadWorldJsonSources(const std::string& path) {
  namespace fs = std::filesystem;
  std::vector<TWorldJsonSource> sources;
  std::error_code ec;
  // With an error code instead of an exception, a path that does not exist simply counts as no
  // folder and fails below, when it is read as a file.
  if (fs::is_directory(path, ec)) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(path, ec)) {
      if (e.path().extension() == ".json" && e.is_regular_file()) files.push_back(e.path());
    }
    // A folder that cannot be opened gives an empty loop and sets the code, so this has to be
    // tested before the complaint about finding no .json file.
    if (ec) throw EWorldJsonError(path, "", "cannot read the folder");
    // Folder listings come in no particular order, yet the order decides how catalogues are joined
    // and which of two equal names is found first. Names compare as text, so "10.json" comes
    // before "2.json".
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) {
                return a.filename().string() < b.filename().string();
              });
    if (files.empty()) throw EWorldJsonError(path, "", "the folder holds no .json file");
    for (const fs::path& f : files)
      sources.push_back(ParseWorldJson(JsonFileText(f.string()), f.string()));
  } else {
    sources.push_back(ParseWorldJson(JsonFileText(path), path));
  }
  return sources;
}

namespace {
// An error inside a catalogue entry names the entry after its index, as the
// game master knows it: `/Classes/17 ("Witch")/HitDie`.
EWorldJsonError NamedEntryError(const EWorldJsonError& e, const TEntry& entry) {
  const std::string& at = entry.Place;
  // A common beginning is not enough: /Classes/1 also begins /Classes/17/HitDie. The place must
  // end there or go on with a slash for the error to lie inside the entry.
  const bool inside = e.Place.compare(0, at.size(), at) == 0 &&
                      (e.Place.size() == at.size() || e.Place[at.size()] == '/');
  const TJson* name = nullptr;
  if (inside && entry.Json->is_object()) {
    auto found = entry.Json->find("Name");
    if (found != entry.Json->end() && found->is_string()) name = &*found;
  }
  // An entry without a readable name, or an error that lies elsewhere, is passed on unchanged.
  if (!name) return e;
  return EWorldJsonError(e, at + " (\"" + name->get<std::string>() + "\")" + e.Place.substr(at.size()));
}
}  // namespace

// Works in a fixed order: sort the top-level keys of all sources, set the campaign strings, create
// the named entries, index them, fill them. The catalogues of the world must be empty at the
// start, because filling matches entries to list positions from 0. An error can leave the world
// partly built.
void JsonToWorld(const std::vector<TWorldJsonSource>& sources, TWorld& world) {
  static const std::string kNoFile = "<json>";
  TResolver resolver(world);
  // Entries by catalogue, in the order of the sources and within each as written.
  std::map<std::string, std::vector<TEntry>> catalogues;
  // The first value seen for each campaign key, with the file it came from, so that a conflict can
  // name both files.
  std::map<std::string, std::pair<const TJson*, const std::string*>> strings;

  for (const TWorldJsonSource& src : sources) {
    const TJson& doc = src.Document;
    if (!doc.is_object()) throw EWorldJsonError(src.FileName, "", "expected one JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& key = it.key();
      const std::string place = "/" + JsonPointerKey(key);
      const bool isCatalogue =
          std::find_if(std::begin(kCatalogues), std::end(kCatalogues),
                       [&](const char* c) { return key == c; }) != std::end(kCatalogues);
      const bool isString =
          key == "ResourceGroups" ||
          std::find_if(std::begin(kCampaignStrings), std::end(kCampaignStrings),
                       [&](const char* c) { return key == c; }) != std::end(kCampaignStrings);
      if (isCatalogue) {
        if (!it->is_array())
          throw EWorldJsonError(src.FileName, place,
                                std::string("expected an array, found ") + JsonTypeName(*it));
        // Arrays of the same key are joined. Three feats in the first file and two in the second
        // give positions 0 to 4, while the fourth keeps the place /Feats/0 of its own file.
        std::vector<TEntry>& list = catalogues[key];
        for (std::size_t i = 0; i < it->size(); ++i)
          list.push_back({&(*it)[i], &src.FileName, place + "/" + std::to_string(i)});
      } else if (isString) {
        auto found = strings.find(key);
        if (found != strings.end()) {
          // Compares whole JSON values, so two ResourceGroups arrays agree only with the same
          // texts in the same order.
          if (*found->second.first != *it)
            throw EWorldJsonError(src.FileName, place,
                                  "\"" + key + "\" differs from the one in " +
                                      *found->second.second);
        } else {
          strings[key] = {&*it, &src.FileName};
        }
      } else {
        throw EWorldJsonError(src.FileName, place, "unknown key \"" + key + "\"");
      }
    }
  }

  // Campaign strings and groups.
  for (auto& [key, value] : strings) {
    // The value is wrapped in an object with just this key, so that the ordinary reader can check
    // and convert it and report errors under the usual place.
    TJson holder = TJson::object();
    holder[key] = *value.first;
    TReader r(holder, *value.second, "", resolver);
    if (key == "ResourceGroups") world.ResourceGroups = r.Strs("ResourceGroups");
    else if (key == "CampaignName") world.CampaignName = r.Str("CampaignName");
    else if (key == "Author") world.Author = r.Str("Author");
    else if (key == "Email") world.Email = r.Str("Email");
    else if (key == "Url") world.Url = r.Str("Url");
  }

  // First every entry, so that references by name find them whatever the
  // order; then the records.
  auto entries = [&](const char* key) -> const std::vector<TEntry>& {
    // A lasting empty list, because the lambda returns a reference and must have something to
    // refer to when a catalogue is absent.
    static const std::vector<TEntry> none;
    auto it = catalogues.find(key);
    return it == catalogues.end() ? none : it->second;
  };
  // A missing name is thus reported before any record is filled, and by index alone, as there is
  // no name to show.
  auto nameOf = [&](const TEntry& e) {
    TReader r(*e.Json, *e.File, e.Place, resolver);
    return r.Required("Name");
  };
  // typeTag is a null pointer that only carries the record type into the lambda; it is not
  // dereferenced.
  auto create = [&](const char* key, auto& list, auto* typeTag) {
    using T = std::remove_pointer_t<decltype(typeTag)>;
    for (const TEntry& e : entries(key)) {
      T* object = NewCatalogueObject<T>();
      object->SetName(nameOf(e));
      // One object is added per entry, equal names included, which keeps list position i in step
      // with entry i for the fill step.
      list.Add(object);
    }
  };
  create("Languages", world.Languages, static_cast<TLanguage*>(nullptr));
  create("Skills", world.Skills, static_cast<TBaseSkill*>(nullptr));
  create("Feats", world.Feats, static_cast<TBaseFeat*>(nullptr));
  create("Races", world.Races, static_cast<TBaseRace*>(nullptr));
  create("Classes", world.Classes, static_cast<TBaseClass*>(nullptr));
  create("Spells", world.Spells, static_cast<TBaseSpell*>(nullptr));
  create("Domains", world.Domains, static_cast<TDomain*>(nullptr));
  create("Weapons", world.Weapons, static_cast<TWeapon*>(nullptr));
  create("Items", world.Items, static_cast<TDNDItem*>(nullptr));
  // Has to stand between the two steps: earlier the lists would be incomplete, later the first
  // references would already have created objects outside them.
  resolver.Index();

  // Reads each entry into the object created for it, found by position since names may repeat.
  // Errors are thrown again with the entry's name added to the place.
  auto fill = [&](const char* key, auto& list, auto get) {
    const std::vector<TEntry>& es = entries(key);
    for (std::size_t i = 0; i < es.size(); ++i) {
      try {
        TReader r(*es[i].Json, *es[i].File, es[i].Place, resolver);
        get(r, *list.Items(static_cast<int>(i)));
        r.Done();
      } catch (const EWorldJsonError& e) {
        throw NamedEntryError(e, es[i]);
      }
    }
  };
  fill("Languages", world.Languages, [](TReader& r, TLanguage& o) { GetCommon(r, o, true); });
  fill("Skills", world.Skills, GetSkill);
  fill("Feats", world.Feats, GetFeat);
  fill("Races", world.Races, GetRace);
  fill("Classes", world.Classes, GetClass);
  fill("Spells", world.Spells, GetSpell);
  fill("Domains", world.Domains, [](TReader& r, TDomain& o) { GetCommon(r, o, true); });
  fill("Weapons", world.Weapons, GetWeapon);
  fill("Items", world.Items, GetItem);
  (void)kNoFile;
}

void ReadWorldRecords(TDNDStream& s, TWorld& world) {
  // While the records are read, the stream looks names up in this empty world instead of its
  // former lookup. It dies with this function, so the former lookup has to be put back on both
  // ways out.
  TWorld scratch;
  TNameLookup& old = s.Lookup();
  s.SetLookup(scratch);
  try {
    // The stream has no keys to tell the sections apart, so this order is the format itself: eight
    // catalogues, four strings, the items, the resource groups. Swapping two calls would misread
    // everything after them.
    ReadRecordSection<TLanguage>(s, world.Languages);
    ReadRecordSection<TBaseSkill>(s, world.Skills);
    ReadRecordSection<TBaseFeat>(s, world.Feats);
    ReadRecordSection<TBaseRace>(s, world.Races);
    ReadRecordSection<TBaseClass>(s, world.Classes);
    ReadRecordSection<TBaseSpell>(s, world.Spells);
    ReadRecordSection<TDomain>(s, world.Domains);
    ReadRecordSection<TWeapon>(s, world.Weapons);
    world.Author = s.ReadString();
    world.Email = s.ReadString();
    world.Url = s.ReadString();
    world.CampaignName = s.ReadString();
    const std::int32_t items = s.ReadCount("item count", 100);
    for (std::int32_t i = 0; i < items; ++i) {
      TDNDItem* item = NewCatalogueObject<TDNDItem>();
      world.Items.Add(item);
      item->SetName(s.ReadString());
      item->LoadFromStream(s);
      s.ReleaseReadBytes();
    }
    s.ReadStringList(world.ResourceGroups);
    // Bytes left over mean that the sections were not read as they were written, so they count as
    // an error.
    if (!s.AtEnd()) s.Fail("unexpected data after the last section");
  } catch (...) {
    s.SetLookup(old);
    throw;
  }
  s.SetLookup(old);
}

bool IsWorldFile(const std::string& path) {
  // Opened without blocking and only when regular: a pipe must not stall the check.
  struct stat info {};
  // Tested by path first, so that a pipe or device is not even opened.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // The path may come to mean something else between the two calls; opening without blocking
  // covers that case, and the descriptor is tested again below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  const std::string magic = TWorld::Magic;
  // Room for a length of four bytes followed by the magic text, which is how the file begins.
  std::string head(4 + magic.size(), '\0');
  std::size_t done = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // read may deliver fewer bytes than asked for, so it is repeated until the head is full. An
    // interrupted call is retried; the end of the file or another error stops the loop.
    while (done < head.size()) {
      const ssize_t n = ::read(fd, head.data() + done, head.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  // A file shorter than the head ends up here and is not a world file.
  if (done != head.size()) return false;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(head.data());
  // Lowest byte first: 05 00 00 00 is 5. The last byte is widened to unsigned before the shift, as
  // 128 or more moved up by 24 bits would not fit a signed int.
  const std::uint32_t length = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return length == magic.size() && head.compare(4, magic.size(), magic) == 0;
}

void ReadWorldFileRecords(const std::string& path, TWorld& world) {
  if (!IsWorldFile(path)) {
    // Tell a missing file from a wrong one.
    TDNDStream::OpenRead(path);
    throw EWorldJsonError(path, "", "Not a valid World file.");
  }
  TDNDStream s = TDNDStream::OpenRead(path);
  // The magic text was compared above, so it is read here just to move past it; the version
  // follows, and then the records begin.
  s.ReadString();
  s.ReadVersion();
  ReadWorldRecords(s, world);
}

// Chooses the format. A .tw3 file without the right beginning still goes to the record reader, so
// the user is told that it is not a valid world file instead of getting a JSON syntax error. A
// path that does not exist and has another extension ends as an error of the JSON reader.
void ReadWorldInput(const std::string& path, TWorld& world) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    // A world file by its magic; a damaged one by its extension.
    if (IsWorldFile(path) || std::filesystem::path(path).extension() == ".tw3") {
      ReadWorldFileRecords(path, world);
      return;
    }
  }
  JsonToWorld(ReadWorldJsonSources(path), world);
}
