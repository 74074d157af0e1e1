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

using TNames = std::vector<const char*>;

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
const TNames kAlignments = {"Lawful Good", "Neutral Good", "Chaotic Good",
                            "Lawful Neutral", "Neutral", "Chaotic Neutral",
                            "Lawful Evil", "Neutral Evil", "Chaotic Evil"};
const TNames kRaceFlags = {"BonusSkillPoint"};
const TNames kSaveFlags = {"Object", "Harmless"};
const TNames kComponents = {"V", "S", "M", "F", "DF", "XP"};
const TNames kItemFlags = {"DoubleWeapon", "ReachWeapon", "SpecialRules", "SubdualDamage",
                           "RangeWeapon", "Shield", "ThrownWeapon", "NoStrengthEffects",
                           "UnarmedAttackBonus"};

const char* const kCatalogues[] = {"Languages", "Skills", "Feats", "Races", "Classes",
                                   "Spells", "Domains", "Weapons", "Items"};
const char* const kCampaignStrings[] = {"CampaignName", "Author", "Email", "Url"};

// Raw name and description: the record's own fields, not what a subclass
// shows (a trained skill answers its skill's name).
std::string RawName(const TPrimalDNDObject& o) { return o.TPrimalDNDObject::GetName(); }
std::string RawDescription(const TPrimalDNDObject& o) {
  return o.TPrimalDNDObject::GetDescription();
}

// ---- writing -------------------------------------------------------------------------

TJson Text(const std::string& cp1252) { return TJson(Cp1252ToUtf8(cp1252)); }

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TJson Number(double v) {
  if (std::isnan(v)) return TJson("NaN");
  if (std::isinf(v)) return TJson(v > 0 ? "Infinity" : "-Infinity");
  return TJson(v);
}

class TWriter {
public:
  TJson Object = TJson::object();

  void Int(const char* key, std::int32_t v, std::int32_t def = 0) {
    if (v != def) Object[key] = v;
  }
  void Num(const char* key, double v, double def = 0.0) {
    if (!SameDouble(v, def)) Object[key] = Number(v);
  }
  void Bool(const char* key, bool v) {
    if (v) Object[key] = true;
  }
  void Str(const char* key, const std::string& v) {
    if (!v.empty()) Object[key] = Text(v);
  }
  void StrAlways(const char* key, const std::string& v) { Object[key] = Text(v); }
  void Strs(const char* key, const std::vector<std::string>& v) {
    if (v.empty()) return;
    TJson a = TJson::array();
    for (const std::string& s : v) a.push_back(Text(s));
    Object[key] = std::move(a);
  }
  void Enum(const char* key, std::int32_t v, const TNames& names, std::int32_t def = 0) {
    if (v == def) return;
    if (v >= 0 && static_cast<std::size_t>(v) < names.size())
      Object[key] = names[static_cast<std::size_t>(v)];
    else
      Object[key] = v;
  }
  void Flags(const char* key, std::int32_t v, const TNames& names) {
    if (v == 0) return;
    TJson a = TJson::array();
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
  void Sub(const char* key, TJson sub) {
    if (!sub.empty()) Object[key] = std::move(sub);
  }
  template <class L>
  void Refs(const char* key, const L& list) {
    if (list.Empty()) return;
    TJson a = TJson::array();
    for (auto* member : list) a.push_back(Text(member->GetName()));
    Object[key] = std::move(a);
  }
};

void PutCommon(TWriter& w, const TDNDObject& o, bool nameRequired) {
  if (nameRequired)
    w.StrAlways("Name", RawName(o));
  else
    w.Str("Name", RawName(o));
  w.Str("Description", RawDescription(o));
  w.Int("Group", o.Group);
  w.Int("Tag", o.Tag);
  w.Num("Value", o.Value);
}

TJson PointsJson(const TOtherPoints& p, bool firstLevel) {
  TWriter w;
  w.Int("SkillPoints", p.SkillPoints);
  w.Int("Feats", p.Feats);
  w.Int("BonusFeatCount", p.BonusFeatCount);
  w.Int("HitPoints", p.HitPoints);
  w.Int("ArmorClass", p.ArmorClass);
  w.Int("Level", p.Level);
  w.Int("Speed", p.Speed);
  w.Int("ClassAbilities", p.ClassAbilities);
  w.Int("Initiative", p.Initiative);
  w.Int("ExtraCasterLevel", p.ExtraCasterLevel);
  const std::int32_t none = firstLevel ? -1 : 0;
  auto table = [&](const char* key, int n, std::int32_t def, auto get) {
    bool differs = false;
    for (int i = 0; i < n; ++i) differs = differs || get(i) != def;
    if (!differs) return;
    TJson a = TJson::array();
    for (int i = 0; i < n; ++i) a.push_back(get(i));
    w.Object[key] = std::move(a);
  };
  table("ToHit", TOtherPoints::AttackCount, none, [&](int i) { return p.GetToHit(i); });
  table("Damage", TOtherPoints::AttackCount, 0, [&](int i) { return p.GetDamage(i); });
  table("BareHandToHit", TOtherPoints::AttackCount, none,
        [&](int i) { return p.GetBareHandToHit(i); });
  table("Arcane", TOtherPoints::SpellLevelCount, none, [&](int i) { return p.GetArcane(i); });
  table("KnownArcane", TOtherPoints::SpellLevelCount, none,
        [&](int i) { return p.GetKnownArcane(i); });
  return std::move(w.Object);
}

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

TJson SkillJson(const TBaseSkill& s) {
  TWriter w;
  w.StrAlways("Name", s.GetName());
  w.Enum("KeyAbility", s.KeyAbility, kAbilities);
  w.Bool("ArmorCheckPenalty", s.ArmorCheckPenalty);
  w.Bool("TrainedOnly", s.TrainedOnly);
  w.Strs("Parameters", s.Parameters);
  w.Refs("Synergies", s.Synergies);
  return std::move(w.Object);
}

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
    TJson levels = TJson::array();
    bool any = false;
    for (int i = 0; i < TBaseClass::LevelCount; ++i) {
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
      if (level->Class && !level->Class->GetName().empty())
        lw.StrAlways("Class", level->Class->GetName());
      lw.Str("Domain", level->Domain);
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
  w.Int("MaxDexBonus", it.MaxDexBonus, -1);
  w.Int("CheckPenalty", it.CheckPenalty);
  w.Int("SpellFailure", it.SpellFailure);
  w.Int("SpeedPenalty30", it.SpeedPenalty30);
  w.Int("SpeedPenalty20", it.SpeedPenalty20);
  w.Int("MaxCompositeBonus", it.MaxCompositeBonus);
  w.Int("Enhancement", it.Enhancement);
  return std::move(w.Object);
}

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
  explicit TResolver(TWorld& world) : W(world) {}

  TBaseSkill* Skill(const std::string& n) { return Get(W.Skills, Skills, n); }
  TBaseFeat* Feat(const std::string& n) { return Get(W.Feats, Feats, n); }
  TLanguage* Language(const std::string& n) { return Get(W.Languages, Languages, n); }
  TWeapon* Weapon(const std::string& n) { return Get(W.Weapons, Weapons, n); }
  TBaseClass* Class(const std::string& n) { return Get(W.Classes, Classes, n); }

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
  template <class T>
  static void Fill(const TDNDListOf<T>& list, TMap<T>& map) {
    for (T* o : list) map.emplace(o->GetName(), o);
  }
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

const char* TypeName(const TJson& j) {
  switch (j.type()) {
    case TJson::value_t::null: return "null";
    case TJson::value_t::object: return "an object";
    case TJson::value_t::array: return "an array";
    case TJson::value_t::string: return "a string";
    case TJson::value_t::boolean: return "a boolean";
    case TJson::value_t::number_integer:
    case TJson::value_t::number_unsigned: return "an integer";
    case TJson::value_t::number_float: return "a decimal number";
    default: return "something else";
  }
}

std::string EscapePointer(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// One JSON object being read: every key taken is remembered, and Done()
// refuses the rest.
class TReader {
public:
  TReader(const TJson& j, const std::string& file, std::string place, TResolver& r)
      : J(j), File(file), Place(std::move(place)), R(r) {
    if (!J.is_object()) Fail(Place, std::string("expected an object, found ") + TypeName(J));
  }

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw EWorldJsonError(File, place, what);
  }
  std::string At(const std::string& key) const { return Place + "/" + EscapePointer(key); }

  const TJson* Find(const char* key) {
    Used.insert(key);
    auto it = J.find(key);
    return it == J.end() ? nullptr : &*it;
  }

  std::int32_t IntValue(const TJson& v, const std::string& place) const {
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      const std::int64_t x = v.get<std::int64_t>();
      if (x >= std::numeric_limits<std::int32_t>::min() &&
          x <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(x);
    } else if (v.is_number_unsigned()) {
      const std::uint64_t x = v.get<std::uint64_t>();
      if (x <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return static_cast<std::int32_t>(x);
    } else {
      Fail(place, std::string("expected a whole number, found ") + TypeName(v));
    }
    Fail(place, "number outside the 32-bit range");
  }
  std::string TextValue(const TJson& v, const std::string& place) const {
    if (!v.is_string()) Fail(place, std::string("expected a string, found ") + TypeName(v));
    bool lossy = false;
    std::string out = Utf8ToCp1252(v.get_ref<const std::string&>(), &lossy);
    if (lossy) Fail(place, "text has characters that Windows-1252 cannot hold");
    return out;
  }

  std::int32_t Int(const char* key, std::int32_t def = 0) {
    const TJson* v = Find(key);
    return v ? IntValue(*v, At(key)) : def;
  }
  double Num(const char* key, double def = 0.0) {
    const TJson* v = Find(key);
    if (!v) return def;
    if (v->is_number()) return v->get<double>();
    if (v->is_string()) {
      const std::string& s = v->get_ref<const std::string&>();
      if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
      if (s == "Infinity") return std::numeric_limits<double>::infinity();
      if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    Fail(At(key), std::string("expected a number, found ") + TypeName(*v));
  }
  bool Bool(const char* key, bool def = false) {
    const TJson* v = Find(key);
    if (!v) return def;
    if (!v->is_boolean()) Fail(At(key), std::string("expected true or false, found ") + TypeName(*v));
    return v->get<bool>();
  }
  std::string Str(const char* key, const std::string& def = std::string()) {
    const TJson* v = Find(key);
    return v ? TextValue(*v, At(key)) : def;
  }
  std::string Required(const char* key) {
    const TJson* v = Find(key);
    if (!v) Fail(Place, std::string("missing \"") + key + "\"");
    return TextValue(*v, At(key));
  }
  const TJson* Array(const char* key) {
    const TJson* v = Find(key);
    if (v && !v->is_array()) Fail(At(key), std::string("expected an array, found ") + TypeName(*v));
    return v;
  }
  std::vector<std::string> Strs(const char* key) {
    std::vector<std::string> out;
    if (const TJson* a = Array(key))
      for (std::size_t i = 0; i < a->size(); ++i)
        out.push_back(TextValue((*a)[i], At(key) + "/" + std::to_string(i)));
    return out;
  }
  std::int32_t Enum(const char* key, const TNames& names, std::int32_t def = 0) {
    const TJson* v = Find(key);
    if (!v) return def;
    if (v->is_string()) {
      const std::string& s = v->get_ref<const std::string&>();
      for (std::size_t i = 0; i < names.size(); ++i)
        if (s == names[i]) return static_cast<std::int32_t>(i);
      Fail(At(key), "unknown name \"" + s + "\" (expected " + List(names) + ")");
    }
    if (v->is_number_integer()) return IntValue(*v, At(key));
    Fail(At(key), std::string("expected a name, found ") + TypeName(*v));
  }
  std::int32_t Flags(const char* key, const TNames& names) {
    const TJson* a = Array(key);
    if (!a) return 0;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < a->size(); ++i) {
      const TJson& v = (*a)[i];
      const std::string place = At(key) + "/" + std::to_string(i);
      if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        bool found = false;
        for (std::size_t b = 0; b < names.size() && !found; ++b) {
          if (s == names[b]) {
            bits |= 1u << b;
            found = true;
          }
        }
        if (!found) Fail(place, "unknown flag \"" + s + "\" (expected " + List(names) + ")");
      } else if (v.is_number_integer()) {
        bits |= static_cast<std::uint32_t>(IntValue(v, place));
      } else {
        Fail(place, std::string("expected a flag name, found ") + TypeName(v));
      }
    }
    return static_cast<std::int32_t>(bits);
  }
  // A nested object, or nullptr when the key is absent.
  std::unique_ptr<TReader> Sub(const char* key) {
    const TJson* v = Find(key);
    if (!v) return nullptr;
    return std::make_unique<TReader>(*v, File, At(key), R);
  }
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
        TReader sub((*a)[i], File, At(key) + "/" + std::to_string(i), R);
        f(sub);
        sub.Done();
      }
    }
  }

  void Done() const {
    for (auto it = J.begin(); it != J.end(); ++it)
      if (!Used.count(it.key())) Fail(At(it.key()), "unknown key \"" + it.key() + "\"");
  }

  static std::string List(const TNames& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i) out += ", ";
      out += '"';
      out += names[i];
      out += '"';
    }
    return out;
  }

  const TJson& J;
  const std::string& File;
  const std::string Place;
  TResolver& R;

private:
  std::set<std::string> Used;
};

void GetCommon(TReader& r, TDNDObject& o, bool nameRequired) {
  o.SetName(nameRequired ? r.Required("Name") : r.Str("Name"));
  o.SetDescription(r.Str("Description"));
  o.Group = r.Int("Group");
  o.Tag = r.Int("Tag");
  o.Value = r.Num("Value");
}

void GetPoints(TReader& r, TOtherPoints& p) {
  p.SkillPoints = r.Int("SkillPoints");
  p.Feats = r.Int("Feats");
  p.BonusFeatCount = r.Int("BonusFeatCount");
  p.HitPoints = r.Int("HitPoints");
  p.ArmorClass = r.Int("ArmorClass");
  p.Level = r.Int("Level");
  p.Speed = r.Int("Speed");
  p.ClassAbilities = r.Int("ClassAbilities");
  p.Initiative = r.Int("Initiative");
  p.ExtraCasterLevel = r.Int("ExtraCasterLevel");
  auto table = [&](const char* key, int n, auto set) {
    const TJson* a = r.Array(key);
    if (!a) return;
    if (a->size() > static_cast<std::size_t>(n))
      r.Fail(r.At(key), "more than " + std::to_string(n) + " entries");
    for (std::size_t i = 0; i < a->size(); ++i)
      set(static_cast<int>(i), r.IntValue((*a)[i], r.At(key) + "/" + std::to_string(i)));
  };
  table("ToHit", TOtherPoints::AttackCount, [&](int i, std::int32_t v) { p.SetToHit(i, v); });
  table("Damage", TOtherPoints::AttackCount, [&](int i, std::int32_t v) { p.SetDamage(i, v); });
  table("BareHandToHit", TOtherPoints::AttackCount,
        [&](int i, std::int32_t v) { p.SetBareHandToHit(i, v); });
  table("Arcane", TOtherPoints::SpellLevelCount, [&](int i, std::int32_t v) { p.SetArcane(i, v); });
  table("KnownArcane", TOtherPoints::SpellLevelCount,
        [&](int i, std::int32_t v) { p.SetKnownArcane(i, v); });
}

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
    auto* entry = new TTrainedSkill(nullptr, &a.Skills);
    GetCommon(t, *entry, false);
    entry->Skill = t.R.Skill(t.Required("Skill"));
    entry->Ranks = t.Num("Ranks", 1.0);
    entry->CrossClass = t.Bool("CrossClass");
    entry->Parameter = t.Str("Parameter");
  });
  r.Refs("BonusLanguages", a.BonusLanguages, &TResolver::Language);
  r.Refs("FreeWeapons", a.FreeWeapons, &TResolver::Weapon);
  r.Refs("SelectableWeapons", a.SelectableWeapons, &TResolver::Weapon);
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
  r.Refs("Synergies", s.Synergies, &TResolver::Skill);
}

void GetFeat(TReader& r, TBaseFeat& f) {
  GetCommon(r, f, true);
  GetEffects(r, f);
  f.Parameters = r.Strs("Parameters");
  f.ParameterSources = r.Flags("ParameterSources", kParameterSources);
  f.DrawFromFeat = r.Str("DrawFromFeat");
}

void GetRace(TReader& r, TBaseRace& x) {
  GetCommon(r, x, true);
  GetEffects(r, x);
  x.FavoredClass = r.Str("FavoredClass");
  x.Size = r.Enum("Size", kSizes);
  r.Each("RaceAbilities", [&](TReader& a) {
    auto* ability = new TRaceAbility;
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
    if (levels->size() > static_cast<std::size_t>(TBaseClass::LevelCount))
      r.Fail(r.At("Levels"), "more than 20 levels");
    std::size_t i = 0;
    r.Each("Levels", [&](TReader& lr) {
      TLevel& level = c.Levels[i++];
      GetCommon(lr, level, false);
      GetEffects(lr, level);
      lr.Each("ClassAbilities", [&](TReader& ar) {
        auto* ability = new TClassAbility;
        level.ClassAbilities.Add(ability);
        GetCommon(ar, *ability, false);
        ability->AbilityGroup = ar.Int("AbilityGroup");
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
  if (c.GoldDice > TBaseClass::MaxGoldDice) r.Fail(r.At("GoldDice"), "gold dice count above 1000");
  c.GoldDie = r.Int("GoldDie");
  c.GoldMultiplier = r.Int("GoldMultiplier");
  c.MonkSpeed = r.Int("MonkSpeed");
  c.MonkAttacks = r.Int("MonkAttacks");
  c.AllClassSpells = r.Int("AllClassSpells");
  c.MaxLevels = r.Int("MaxLevels");
  c.DivineSpells = r.Bool("DivineSpells");
  c.ParentCaster = r.Enum("ParentCaster", kParentCaster);
  const std::int32_t reserved = r.Int("Reserved");
  if (reserved < 0 || reserved > 255) r.Fail(r.At("Reserved"), "expected 0 to 255");
  c.Reserved = static_cast<std::uint8_t>(reserved);
  c.RaceLimit = r.Str("RaceLimit");
  c.PrestigeScript = r.Strs("PrestigeScript");
}

void GetSpell(TReader& r, TBaseSpell& s) {
  GetCommon(r, s, true);
  GetEffects(r, s);
  r.Each("Levels", [&](TReader& lr) {
    const std::string cls = lr.Str("Class");
    TBaseClass* c = cls.empty() ? nullptr : lr.R.Class(cls);
    const std::string domain = lr.Str("Domain");
    s.Levels.Add(c, domain, lr.Int("Level"));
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
  const TJson* Json;
  const std::string* File;
  std::string Place;
};

// Builds the document from the parser's events, refusing duplicate keys
// (the library would keep only one of them silently) and depths no world or
// character needs. Each value is put in place once, so the work grows in
// step with the text.
class TCheckedJsonBuilder {
public:
  explicit TCheckedJsonBuilder(const std::string& file, TJson& root) : File(file), Root(root) {}

  bool null() { return Put(TJson(nullptr)); }
  bool boolean(bool v) { return Put(TJson(v)); }
  bool number_integer(TJson::number_integer_t v) { return Put(TJson(v)); }
  bool number_unsigned(TJson::number_unsigned_t v) { return Put(TJson(v)); }
  bool number_float(TJson::number_float_t v, const TJson::string_t& text) {
    if (!std::isfinite(v)) throw EWorldJsonError(File, Here(), "number overflow parsing '" + text + "'");
    return Put(TJson(v));
  }
  bool string(TJson::string_t& v) { return Put(TJson(std::move(v))); }
  bool binary(TJson::binary_t& v) { return Put(TJson::binary(v)); }
  bool start_object(std::size_t) { return Open(TJson::object(), false); }
  bool key(TJson::string_t& key) {
    TFrame& top = Frames.back();
    if (HasKey(top, key))
      throw EWorldJsonError(File, PathOfTop() + "/" + EscapePointer(key),
                            "duplicate key \"" + key + "\"");
    top.Key = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(TJson::array(), true); }
  bool end_array() { return Close(); }
  template <class E>
  bool parse_error(std::size_t, const std::string&, const E& error) {
    throw error;
  }

private:
  static constexpr std::size_t kMaxDepth = 100;
  struct TFrame {
    bool IsArray;
    TJson* Value;
    std::string Key;
    // The keys of a wide object, for a lookup that stays cheap.
    std::unique_ptr<std::unordered_set<std::string>> Keys;
  };
  using TMembers = std::vector<std::pair<const std::string, TJson>>;
  static TMembers& Members(TJson& object) {
    return static_cast<TMembers&>(object.get_ref<TJson::object_t&>());
  }
  static bool HasKey(TFrame& frame, const std::string& key) {
    const TMembers& members = Members(*frame.Value);
    if (!frame.Keys && members.size() < 16) {
      for (const auto& member : members)
        if (member.first == key) return true;
      return false;
    }
    if (!frame.Keys) {
      frame.Keys = std::make_unique<std::unordered_set<std::string>>();
      for (const auto& member : members) frame.Keys->insert(member.first);
    }
    return frame.Keys->count(key) != 0;
  }
  // The new value's place in its container, and the value in its place.
  TJson* Place(TJson&& value) {
    if (Frames.empty()) {
      Root = std::move(value);
      return &Root;
    }
    TFrame& top = Frames.back();
    if (top.IsArray) {
      top.Value->push_back(std::move(value));
      return &top.Value->back();
    }
    // Appended as it stands: the key was checked, and the ordered map's own
    // insert would search every key again.
    if (top.Keys) top.Keys->insert(top.Key);
    TMembers& members = Members(*top.Value);
    members.emplace_back(top.Key, std::move(value));
    return &members.back().second;
  }
  bool Put(TJson&& value) {
    Place(std::move(value));
    return true;
  }
  bool Open(TJson&& value, bool isArray) {
    // Copying and comparing JSON values recurses: refuse depths no world or character needs.
    if (Frames.size() >= kMaxDepth)
      throw EWorldJsonError(File, PathOfTop(), "nested more than " + std::to_string(kMaxDepth) +
                                                   " levels deep");
    TJson* placed = Place(std::move(value));
    Frames.push_back({isArray, placed, {}, nullptr});
    return true;
  }
  bool Close() {
    Frames.pop_back();
    return true;
  }
  // Where the value being read goes.
  std::string Here() const {
    std::string path = PathOfTop();
    if (!Frames.empty())
      path += "/" + (Frames.back().IsArray ? std::to_string(Frames.back().Value->size())
                                           : EscapePointer(Frames.back().Key));
    return path;
  }
  // The place of the innermost open container.
  std::string PathOfTop() const {
    std::string path;
    for (std::size_t i = 0; i + 1 < Frames.size(); ++i)
      path += "/" + (Frames[i].IsArray ? std::to_string(Frames[i].Value->size() - 1)
                                       : EscapePointer(Frames[i].Key));
    return path;
  }
  const std::string& File;
  TJson& Root;
  std::vector<TFrame> Frames;
};

std::string JsonFileText(const std::string& path) {
  std::string text;
  std::string why;
  if (!ReadWholeFile(path, text, &why))
    throw EWorldJsonError(path, "", IsNotAFileReason(why) ? why : "cannot read the file");
  return text;
}

template <class T, class L>
void ReadRecordSection(TDNDStream& s, L& list) {
  const std::int32_t count = s.ReadCount("name list count", 4);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string name = s.ReadString();
    T* object = NewCatalogueObject<T>();
    object->SetName(name);
    list.Add(object);
    object->LoadFromStream(s);
  }
}

}  // namespace

EWorldJsonError::EWorldJsonError(const std::string& file, const std::string& place,
                                 const std::string& what)
    : std::runtime_error(file + (place.empty() ? std::string() : ": " + place) + ": " + what),
      File(file),
      Place(place),
      What(what) {}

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

namespace {
// Two-space indentation; an array of plain values stays on one line.
void PrettyPrint(const TJson& j, int indent, std::string& out) {
  const std::string pad(static_cast<std::size_t>(indent), ' ');
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      out += pad + "  " + TJson(it.key()).dump() + ": ";
      PrettyPrint(*it, indent + 2, out);
    }
    out += "\n" + pad + "}";
  } else if (j.is_array()) {
    bool flat = true;
    for (const TJson& e : j) flat = flat && !e.is_structured();
    if (flat) {
      out += "[";
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (i) out += ", ";
        out += j[i].dump();
      }
      out += "]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ",\n";
      out += pad + "  ";
      PrettyPrint(j[i], indent + 2, out);
    }
    out += "\n" + pad + "]";
  } else {
    out += j.dump();
  }
}
}  // namespace

std::string WorldToJsonText(const TWorld& world) {
  std::string out;
  PrettyPrint(WorldToJson(world), 0, out);
  out += "\n";
  return out;
}

TWorldJsonSource ParseWorldJson(const std::string& text, const std::string& fileName) {
  TWorldJsonSource source;
  source.FileName = fileName;
  TCheckedJsonBuilder builder(source.FileName, source.Document);
  try {
    TJson::sax_parse(text, &builder);
  } catch (const TJson::exception& e) {
    // Syntax errors and numbers too large for the parser alike.
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix.
    const std::size_t cut = what.find("] ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    throw EWorldJsonError(fileName, "", what);
  }
  if (!source.Document.is_object())
    throw EWorldJsonError(fileName, "", "expected one JSON object at the top");
  return source;
}

std::vector<TWorldJsonSource> ReadWorldJsonSources(const std::string& path) {
  namespace fs = std::filesystem;
  std::vector<TWorldJsonSource> sources;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(path, ec)) {
      if (e.path().extension() == ".json" && e.is_regular_file()) files.push_back(e.path());
    }
    if (ec) throw EWorldJsonError(path, "", "cannot read the folder");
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

void JsonToWorld(const std::vector<TWorldJsonSource>& sources, TWorld& world) {
  static const std::string kNoFile = "<json>";
  TResolver resolver(world);
  std::map<std::string, std::vector<TEntry>> catalogues;
  std::map<std::string, std::pair<const TJson*, const std::string*>> strings;

  for (const TWorldJsonSource& src : sources) {
    const TJson& doc = src.Document;
    if (!doc.is_object()) throw EWorldJsonError(src.FileName, "", "expected one JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& key = it.key();
      const std::string place = "/" + EscapePointer(key);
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
                                std::string("expected an array, found ") + TypeName(*it));
        std::vector<TEntry>& list = catalogues[key];
        for (std::size_t i = 0; i < it->size(); ++i)
          list.push_back({&(*it)[i], &src.FileName, place + "/" + std::to_string(i)});
      } else if (isString) {
        auto found = strings.find(key);
        if (found != strings.end()) {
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
    static const std::vector<TEntry> none;
    auto it = catalogues.find(key);
    return it == catalogues.end() ? none : it->second;
  };
  auto nameOf = [&](const TEntry& e) {
    TReader r(*e.Json, *e.File, e.Place, resolver);
    return r.Required("Name");
  };
  auto create = [&](const char* key, auto& list, auto* typeTag) {
    using T = std::remove_pointer_t<decltype(typeTag)>;
    for (const TEntry& e : entries(key)) {
      T* object = NewCatalogueObject<T>();
      object->SetName(nameOf(e));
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
  resolver.Index();

  auto fill = [&](const char* key, auto& list, auto get) {
    const std::vector<TEntry>& es = entries(key);
    for (std::size_t i = 0; i < es.size(); ++i) {
      TReader r(*es[i].Json, *es[i].File, es[i].Place, resolver);
      get(r, *list.Items(static_cast<int>(i)));
      r.Done();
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
  TWorld scratch;
  TWorld& old = s.GetWorld();
  s.SetWorld(scratch);
  try {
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
    }
    s.ReadStringList(world.ResourceGroups);
    if (!s.AtEnd()) s.Fail("unexpected data after the last section");
  } catch (...) {
    s.SetWorld(old);
    throw;
  }
  s.SetWorld(old);
}

bool IsWorldFile(const std::string& path) {
  // Opened without blocking and only when regular: a pipe must not stall the check.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  const std::string magic = TWorld::Magic;
  std::string head(4 + magic.size(), '\0');
  std::size_t done = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    while (done < head.size()) {
      const ssize_t n = ::read(fd, head.data() + done, head.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  if (done != head.size()) return false;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(head.data());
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
  s.ReadString();
  s.ReadVersion();
  ReadWorldRecords(s, world);
}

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
