/*
 * Converts a character to and from JSON, and loads one from a JSON or binary character file.
 * Writing leaves out values at their defaults and reading puts them back, so writers and readers
 * must agree on keys and defaults. Names are resolved against World(), which must hold the
 * character's world before JsonToCharacter runs; LoadCharacterInput sees to that through
 * ReadWithWorld. Totals found in the JSON are only collected while the fields are read, and are
 * laid over the recalculated ones at the end.
 */
#include "character/CharacterJson.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "character/CharacterFileIO.h"
#include "character/DNDAbilityScores.h"
#include "model/DNDText.h"
#include "model/DNDUserInterface.h"

namespace {

// ---- names of enumerations -------------------------------------------------------------

const std::vector<std::string> kAbilityNames = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
// A name's position is the stored number, so the order must not change: gender 2 is written as
// "Neuter".
const std::vector<std::string> kGenderNames = {"Male", "Female", "Neuter"};
const std::vector<std::string> kRollMethodNames(RollMethodNames.begin(), RollMethodNames.end());
const std::vector<std::string> kItemTypeNames = {
    "Weapon", "Armor", "Adventuring gear", "Class tools", "Clothing", "Food/Drink and lodging",
    "Mounts and related gear", "Ammunition"};
const std::vector<std::string> kSizeNames(SizeNames.begin(), SizeNames.end());
// Here the position is a bit number: "Shield" stands at position 5 and so means the flag value 32.
const std::vector<std::string> kItemFlagNames = {
    "DoubleWeapon", "ReachWeapon",       "SpecialRules",      "SubdualDamage",     "RangeWeapon",
    "Shield",       "ThrownWeapon",      "NoStrengthEffects", "UnarmedAttackBonus"};

// One list drives both the writing and the reading of effect sets. A key added here needs a branch
// in EffectKeyJson, where an unknown key falls through to the prerequisites, and one in
// ReadEffectKey. ItemKeyDefault takes it for an array unless its table says otherwise.
const char* const kEffectKeys[] = {"Points",         "Abilities",   "Saves",         "FreeLanguages",
                                   "FreeFeats",      "SelectableFeats", "BonusFeats", "Skills",
                                   "BonusLanguages", "FreeWeapons", "SelectableWeapons", "Prerequisites"};

// The model's text is in code page 1252 and JSON text has to be UTF-8, so names and texts pass
// through here on their way into the document.
std::string Utf8(const std::string& text) { return Cp1252ToUtf8(text); }

// A value outside the table goes out as the bare number, so it is not lost: with the gender names,
// 1 gives "Female" and 7 gives 7.
TJson EnumJson(std::int32_t value, const std::vector<std::string>& names) {
  if (value >= 0 && static_cast<std::size_t>(value) < names.size()) return names[static_cast<std::size_t>(value)];
  return value;
}

// Set bits become names, and bits without a name stay together as one number at the end. With the
// item flags, 33 gives "DoubleWeapon" and "Shield", while 513 gives "DoubleWeapon" and 512, since
// nine names cover only bits 0 to 8.
TJson FlagsJson(std::int32_t flags, const std::vector<std::string>& names) {
  TJson out = TJson::array();
  // Unsigned, so that testing and clearing bits does not depend on the sign bit; the remainder is
  // turned back into a signed number below.
  std::uint32_t rest = static_cast<std::uint32_t>(flags);
  for (std::size_t bit = 0; bit < names.size(); ++bit) {
    if (rest & (1u << bit)) {
      out.push_back(names[bit]);
      rest &= ~(1u << bit);
    }
  }
  if (rest) out.push_back(static_cast<std::int32_t>(rest));
  return out;
}

// ---- the named-object part, reached through its record ---------------------------------

struct TObjectPart {
  // The fields stand in the order ObjectPart reads them from the record. Their initial values are
  // the defaults that WriteObjectPart leaves out and ReadObjectPart puts back.
  std::int32_t Tag = 0;
  std::int32_t Group = 0;
  double Value = 0.0;
  std::string Name;
  std::string Description;
};

// Gets the fields by saving the object into a memory stream and reading them back. The call names
// TDNDObject so that a derived class's own SaveToStream does not run and add its data. The reads
// must follow the order in which the base record is written.
TObjectPart ObjectPart(const TDNDObject& object) {
  TDNDStream out;
  object.TDNDObject::SaveToStream(out);
  TDNDStream in(out.Data());
  TObjectPart part;
  part.Tag = in.ReadInteger();
  part.Group = in.ReadInteger();
  part.Value = in.ReadDouble();
  part.Name = in.ReadString();
  part.Description = in.ReadString();
  return part;
}

// The reverse of ObjectPart, again through the base class's own record. It replaces all five
// fields at once, so a caller that wants to keep some must first fetch them with ObjectPart, as
// ReadItem does.
void SetObjectPart(TDNDObject& object, const TObjectPart& part) {
  TDNDStream out;
  out.WriteInteger(part.Tag);
  out.WriteInteger(part.Group);
  out.WriteDouble(part.Value);
  out.WriteString(part.Name);
  out.WriteString(part.Description);
  TDNDStream in(out.Data());
  object.TDNDObject::LoadFromStream(in);
}

// `nameAlways` is set for items, because ReadItem requires their name; for other objects an empty
// name is left out.
void WriteObjectPart(TJson& j, const TDNDObject& object, bool nameAlways) {
  const TObjectPart p = ObjectPart(object);
  if (nameAlways || !p.Name.empty()) j["Name"] = Utf8(p.Name);
  if (!p.Description.empty()) j["Description"] = Utf8(p.Description);
  if (p.Group != 0) j["Group"] = p.Group;
  if (p.Tag != 0) j["Tag"] = p.Tag;
  // Negative zero compares equal to 0.0, so the sign bit is tested too: only plain 0.0 is left
  // out, and -0.0 is written.
  if (!(p.Value == 0.0 && !std::signbit(p.Value))) j["Value"] = JsonNumber(p.Value);
}

// ---- effect sets -----------------------------------------------------------------------

TJson TrainedSkillJson(const TTrainedSkill& entry);

// Walks the same two tables of members as ReadPoints, so a field added to a table is both written
// and read without a change here.
TJson PointsJson(const TOtherPoints& p) {
  TJson j = TJson::object();
  for (const TOtherPointsField& f : OtherPointsFields)
    if (p.*f.Value != 0) j[f.Name] = p.*f.Value;
  // A table is written whole or not at all, because an entry's position is its index: 0, 3, 0
  // gives [0, 3, 0], and all zeros give no key.
  for (const TOtherPointsTable& t : OtherPointsTables) {
    TJson a = TJson::array();
    bool any = false;
    for (int i = 0; i < t.Count; ++i) {
      a.push_back((p.*t.Get)(i));
      any = any || (p.*t.Get)(i) != 0;
    }
    if (any) j[t.Name] = a;
  }
  return j;
}

// `def` is the score that a left-out key stands for: 10 for the base effects and 0 elsewhere. A
// Strength of 10 is therefore left out of the base effects but written in an item. ReadAbilities
// must be given the same number, or left-out scores come back changed.
TJson AbilitiesJson(const TAbilities& a, std::int32_t def) {
  TJson j = TJson::object();
  const std::pair<const char*, std::int32_t> scores[] = {
      {"Strength", a.Strength}, {"Dexterity", a.Dexterity}, {"Constitution", a.Constitution},
      {"Intelligence", a.Intelligence}, {"Wisdom", a.Wisdom}, {"Charisma", a.Charisma}};
  for (const auto& [key, value] : scores)
    if (value != def) j[key] = value;
  return j;
}

TJson SavesJson(const TSavingThrows& s) {
  TJson j = TJson::object();
  if (s.Fortitude) j["Fortitude"] = s.Fortitude;
  if (s.Reflex) j["Reflex"] = s.Reflex;
  if (s.Willpower) j["Willpower"] = s.Willpower;
  return j;
}

// Entries go out by name alone, in list order; ReadNames looks them up again in the world. Every
// member is dereferenced, so the list must hold no null.
template <class List>
TJson NamesJson(const List& list) {
  TJson a = TJson::array();
  for (auto* member : list) a.push_back(Utf8(member->GetName()));
  return a;
}

// Declared ahead because it and EffectKeyJson call each other: prerequisites are themselves an
// effect set.
TJson EffectSetJson(const TAffected& a, std::int32_t abilityDefault);

// The full value of one effect key (inner defaults left out).
TJson EffectKeyJson(const TAffected& a, const std::string& key, std::int32_t abilityDefault) {
  // When everything under the key is at its default the result is an empty object or array, which
  // is what EffectSetJson tests for.
  if (key == "Points") return PointsJson(a.Points);
  if (key == "Abilities") return AbilitiesJson(a.Abilities, abilityDefault);
  if (key == "Saves") return SavesJson(a.Saves);
  if (key == "FreeLanguages") return NamesJson(a.FreeLanguages);
  if (key == "FreeFeats") return NamesJson(a.FreeFeats);
  if (key == "SelectableFeats") return NamesJson(a.SelectableFeats);
  if (key == "BonusFeats") return NamesJson(a.BonusFeats);
  if (key == "BonusLanguages") return NamesJson(a.BonusLanguages);
  if (key == "FreeWeapons") return NamesJson(a.FreeWeapons);
  if (key == "SelectableWeapons") return NamesJson(a.SelectableWeapons);
  if (key == "Skills") {
    TJson s = TJson::array();
    for (TTrainedSkill* entry : a.Skills) s.push_back(TrainedSkillJson(*entry));
    return s;
  }
  // Prerequisites
  if (!a.Prerequisites) return TJson::object();
  // Written flat, with the object's own fields and its effect keys side by side in one object.
  // Abilities count from 0 here whatever `abilityDefault` the caller passed, and ReadEffectKey
  // reads them the same way. The recursion ends at a set that has no prerequisites of its own.
  TJson p = TJson::object();
  WriteObjectPart(p, *a.Prerequisites, false);
  const TJson effects = EffectSetJson(*a.Prerequisites, 0);
  for (auto it = effects.begin(); it != effects.end(); ++it) p[it.key()] = it.value();
  return p;
}

// Every effect key that is not at its default.
TJson EffectSetJson(const TAffected& a, std::int32_t abilityDefault) {
  TJson j = TJson::object();
  for (const char* key : kEffectKeys) {
    if (std::string(key) == "Prerequisites" && !a.Prerequisites) continue;
    TJson v = EffectKeyJson(a, key, abilityDefault);
    // An empty object or array holds nothing beyond the defaults, so its key is left out.
    if (!v.empty()) j[key] = std::move(v);
  }
  return j;
}

// Puts the effect keys directly beside the keys already in `j`. An effect key that had the same
// name as another field of the object would overwrite it.
void AppendEffects(TJson& j, const TAffected& a, std::int32_t abilityDefault = 0) {
  const TJson effects = EffectSetJson(a, abilityDefault);
  for (auto it = effects.begin(); it != effects.end(); ++it) j[it.key()] = it.value();
}

// The totals keys where the stored set differs from the refreshed one.
void AppendChangedTotals(TJson& j, const TAffected& stored, const TAffected* refreshed) {
  for (const char* key : kEffectKeys) {
    // Totals are written with abilities counted from 0, the same default JsonToCharacter passes
    // when it lays them over the refreshed ones.
    TJson mine = EffectKeyJson(stored, key, 0);
    if (std::string(key) == "Prerequisites") {
      // A refresh keeps them as they are: a plain field, left out when empty.
      if (!mine.empty()) j[key] = std::move(mine);
    } else if (refreshed) {
      // A key that differs is written in full, even when it is empty: if the stored set has no
      // skills but the refresh gives two, an empty "Skills" array goes out and makes the reader
      // clear them.
      if (mine != EffectKeyJson(*refreshed, key, 0)) j[key] = std::move(mine);
    } else {
      // Nothing to compare with: every key, so that a build gives the same totals.
      j[key] = std::move(mine);
    }
  }
}

// ---- value objects ------------------------------------------------------------------------

TJson TrainedSkillJson(const TTrainedSkill& entry) {
  TJson j = TJson::object();
  WriteObjectPart(j, entry, false);
  // The key is present even without a skill, then with empty text, because ReadTrainedSkill asks
  // for it as required.
  j["Skill"] = Utf8(entry.Skill ? entry.Skill->GetName() : std::string());
  // The default is 1 and not 0, matching ReadTrainedSkill, so an entry with zero ranks is written
  // and one with a single rank is not.
  if (entry.Ranks != 1.0) j["Ranks"] = JsonNumber(entry.Ranks);
  if (entry.CrossClass) j["CrossClass"] = true;
  if (!entry.Parameter.empty()) j["Parameter"] = Utf8(entry.Parameter);
  return j;
}

TJson TrainedFeatJson(const TTrainedFeat& entry) {
  TJson j = TJson::object();
  WriteObjectPart(j, entry, false);
  j["Feat"] = Utf8(entry.Feat ? entry.Feat->GetName() : std::string());
  if (!entry.Parameter.empty()) j["Parameter"] = Utf8(entry.Parameter);
  return j;
}

TJson TrainedSpellJson(const TTrainedSpell& entry) {
  TJson j = TJson::object();
  WriteObjectPart(j, entry, false);
  j["Spell"] = Utf8(entry.Spell ? entry.Spell->GetName() : std::string());
  if (entry.SpellLevel != 0.0) j["SpellLevel"] = JsonNumber(entry.SpellLevel);
  return j;
}

// An ability is written out by its own fields and not as a reference: the reader makes a new
// TClassAbility from them and looks nothing up in the world.
TJson ClassAbilityJson(const TClassAbility& ability) {
  TJson j = TJson::object();
  WriteObjectPart(j, ability, false);
  if (ability.AbilityGroup) j["AbilityGroup"] = ability.AbilityGroup;
  if (ability.Optional) j["Optional"] = true;
  return j;
}

// Writes what differs from an empty item and takes no notice of the catalogue. CharacterItemJson
// adds the keys that are needed because an item is read back on top of its catalogue copy.
TJson ItemJson(const TDNDItem& item) {
  TJson j = TJson::object();
  WriteObjectPart(j, item, true);
  AppendEffects(j, item);
  TJson cost = TJson::object();
  if (item.Cost.Platinum) cost["Platinum"] = item.Cost.Platinum;
  if (item.Cost.Gold) cost["Gold"] = item.Cost.Gold;
  if (item.Cost.Silver) cost["Silver"] = item.Cost.Silver;
  if (item.Cost.Copper) cost["Copper"] = item.Cost.Copper;
  if (!cost.empty()) j["Cost"] = cost;
  if (item.ItemType) j["ItemType"] = EnumJson(item.ItemType, kItemTypeNames);
  if (item.WearLocation) j["WearLocation"] = item.WearLocation;
  if (item.Weight) j["Weight"] = item.Weight;
  if (item.Size) j["Size"] = EnumJson(item.Size, kSizeNames);
  if (!item.Proficiency.empty()) j["Proficiency"] = Utf8(item.Proficiency);
  if (item.Flags) j["Flags"] = FlagsJson(item.Flags, kItemFlagNames);
  const std::pair<const char*, std::int32_t> numbers[] = {
      {"DamageDice", item.DamageDice},         {"DamageDie", item.DamageDie},
      {"CritMultiplier", item.CritMultiplier}, {"SecondDamageDice", item.SecondDamageDice},
      {"SecondDamageDie", item.SecondDamageDie}, {"SecondCritMultiplier", item.SecondCritMultiplier},
      {"CritRange", item.CritRange},           {"RangeIncrement", item.RangeIncrement}};
  for (const auto& [key, value] : numbers)
    if (value) j[key] = value;
  if (!item.ArmorFeat.empty()) j["ArmorFeat"] = Utf8(item.ArmorFeat);
  const std::pair<const char*, std::int32_t> armour[] = {
      {"ArmorBonus", item.ArmorBonus},         {"CheckPenalty", item.CheckPenalty},
      {"SpellFailure", item.SpellFailure},     {"SpeedPenalty30", item.SpeedPenalty30},
      {"SpeedPenalty20", item.SpeedPenalty20}, {"MaxCompositeBonus", item.MaxCompositeBonus},
      {"Enhancement", item.Enhancement}};
  // MaxDexBonus stands outside the table because its default is -1: a value of 0 must be written,
  // and the loop would drop it. ArmorBonus is written just ahead of it, so the loop passes over
  // that key.
  if (item.ArmorBonus) j["ArmorBonus"] = item.ArmorBonus;
  if (item.MaxDexBonus != -1) j["MaxDexBonus"] = item.MaxDexBonus;
  for (const auto& [key, value] : armour)
    if (value && std::string(key) != "ArmorBonus") j[key] = value;
  return j;
}

// The value a left-out item key stands for.
TJson ItemKeyDefault(const std::string& key) {
  // Parsed once, at the first call. Keys in the table come first, then the remaining effect keys,
  // which are arrays, and what is left is a number: "Saves" gives {}, "Skills" gives [],
  // "CritRange" gives 0. "Name" is not needed, since ItemJson writes it for every item.
  static const TJson defaults = TJson::parse(R"({
    "Description": "", "Group": 0, "Tag": 0, "Value": 0.0, "Points": {}, "Abilities": {}, "Saves": {},
    "Prerequisites": {}, "Cost": {}, "ItemType": "Weapon", "Size": "Diminutive", "Proficiency": "",
    "ArmorFeat": "", "Flags": [], "MaxDexBonus": -1})");
  auto it = defaults.find(key);
  if (it != defaults.end()) return *it;
  for (const char* list : kEffectKeys)
    if (key == list) return TJson::array();
  return 0;
}

// An item the catalogue sells under its name is read back as a copy of
// that, so a key left out here because it is at its default is written
// where the copy would hold something else; any other item says so.
TJson CharacterItemJson(const TDNDItem& item) {
  TJson j = ItemJson(item);
  const TDNDItem* catalogue = World().FindItem(item.GetName());
  if (!catalogue) {
    // Makes ReadItem start from an empty item, where it would otherwise refuse a name the
    // catalogue does not have.
    j["FromCatalogue"] = false;
    return j;
  }
  // The comparison uses a copy made with CopyFrom because ReadItem starts from the same kind of
  // copy, so what is missing here is what would be wrong after reading.
  TDNDItem copy;
  copy.CopyFrom(*catalogue);
  const TJson base = ItemJson(copy);
  // A key the copy has and `j` lacks is at its default on this item only. If the catalogue's item
  // has Weight 4 and this one 0, then "Weight": 0 is added, or the reader would bring back 4.
  for (auto it = base.begin(); it != base.end(); ++it)
    if (!j.contains(it.key())) j[it.key()] = ItemKeyDefault(it.key());
  return j;
}

TJson ItemsJson(const TItemList& items) {
  TJson a = TJson::array();
  for (TDNDItem* item : items) a.push_back(CharacterItemJson(*item));
  return a;
}

// 0 and 1 go out as false and true, and another number as itself: 2 is written as 2.
TJson SwitchJson(std::int32_t value) {
  if (value == 0 || value == 1) return value == 1;
  return value;
}

// ---- reading ------------------------------------------------------------------------------

// The shared reader, with the switches that read true, false or a number.
class TReader : public TJsonReader {
public:
  TReader(const TJson& j, std::string place, const std::string& file, const TCharacterJsonOptions& options)
      : TJsonReader(j, file, std::move(place)), Options(options) {}
  // A nested object, read with the options of the whole document.
  TReader(const TJson& j, std::string place, const TReader& parent)
      : TJsonReader(j, parent.FileName(), std::move(place)), Options(parent.Options) {}

  // A reference shared by the readers of nested objects, so the options given to the first reader
  // must outlive all of them.
  const TCharacterJsonOptions& Options;

  // A key left out counts as 0. True and false become 1 and 0, and a number is taken only if it is
  // one of those two.
  std::int32_t Switch(const std::string& key) {
    const TJson* v = Find(key);
    if (!v) return 0;
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    const std::int32_t n = IntOf(*v, At(key));
    // The window's check box knows only these two.
    if (n != 0 && n != 1) Fail(key, "expected true or false (or 0 or 1), found " + std::to_string(n));
    return n;
  }
};

// Upper ends for CheckRange, themselves still allowed: 1000 ranks pass and 1000.5 are refused.
constexpr double kMostRanks = 1000;
constexpr std::int32_t kMostHitPointRoll = 1000;


// The cast to unsigned char is needed where char is signed: letters above 127 would reach tolower
// as negative numbers, for which its behaviour is undefined.
std::string Lowered(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// Names the world in error texts: the campaign name if there is one, else the file name without
// its folders, else a fixed phrase.
std::string WorldTitle() {
  const TWorld& w = World();
  if (!w.CampaignName.empty()) return w.CampaignName;
  if (!w.FileName.empty()) return std::filesystem::path(w.FileName).filename().string();
  return "the world";
}

template <class List>
std::vector<std::string> NamesOf(const List& list) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(list.Count()));
  for (auto* member : list) names.push_back(member->GetName());
  return names;
}

// `no race "Elff" in Core Rules; did you mean "Elf"?`
std::string MissingName(const std::string& kind, const std::string& name, const std::vector<std::string>& names) {
  std::string text = "no " + kind + " \"" + name + "\" in " + WorldTitle();
  // One close name gives `did you mean "A"?` and three give `"A", "B" or "C"?`. Without a close
  // name the sentence ends after the world's title, with no question mark.
  const std::vector<std::string> close = ClosestNames(name, names);
  for (std::size_t i = 0; i < close.size(); ++i) {
    text += i == 0 ? "; did you mean " : (i + 1 == close.size() ? " or " : ", ");
    text += "\"" + close[i] + "\"";
  }
  return close.empty() ? text : text + "?";
}

// The world's entry of that name; a name it lacks is an error at `place`,
// or a new empty entry when missing names are allowed.
template <class T, class List>
T* Resolve(const TReader& r, const std::string& place, const char* kind, const std::string& name,
           List& list, T* (TWorld::*find)(const std::string&), T* (TWorld::*create)(const std::string&)) {
  TWorld& w = World();
  if (T* found = (w.*find)(name)) return found;
  // The new entry goes into the world's master list. If the character is refused later on,
  // ReadWithWorld takes it out again or drops the world it was made in.
  if (r.Options.AllowMissing) return (w.*create)(name);
  // FailAt has to leave by an exception, as no pointer is returned after it. The list of names is
  // built only here, on failure.
  r.FailAt(place, MissingName(kind, name, NamesOf(list)));
}

// This and the functions below fix the kind, the list and the matching find and create pair for
// Resolve. They share one parameter list so that ReadNames can take them as its lookup.
TBaseRace* ResolveRace(const TReader& r, const std::string& place, const std::string& name) {
  return Resolve(r, place, "race", name, World().Races, &TWorld::FindRace, &TWorld::FindOrCreateRace);
}
TBaseClass* ResolveClass(const TReader& r, const std::string& place, const std::string& name) {
  return Resolve(r, place, "class", name, World().Classes, &TWorld::FindClass, &TWorld::FindOrCreateClass);
}
TBaseSkill* ResolveSkill(const TReader& r, const std::string& place, const std::string& name) {
  return Resolve(r, place, "skill", name, World().Skills, &TWorld::FindSkill, &TWorld::FindOrCreateSkill);
}
TBaseFeat* ResolveFeat(const TReader& r, const std::string& place, const std::string& name) {
  return Resolve(r, place, "feat", name, World().Feats, &TWorld::FindFeat, &TWorld::FindOrCreateFeat);
}
TLanguage* ResolveLanguage(const TReader& r, const std::string& place, const std::string& name) {
  return Resolve(r, place, "language", name, World().Languages, &TWorld::FindLanguage,
                 &TWorld::FindOrCreateLanguage);
}
TBaseSpell* ResolveSpell(const TReader& r, const std::string& place, const std::string& name) {
  return Resolve(r, place, "spell", name, World().Spells, &TWorld::FindSpell, &TWorld::FindOrCreateSpell);
}
TWeapon* ResolveWeapon(const TReader& r, const std::string& place, const std::string& name) {
  return Resolve(r, place, "weapon", name, World().Weapons, &TWorld::FindWeapon, &TWorld::FindOrCreateWeapon);
}

// Names kept as text on the character (domains, the advanced caster class):
// only checked, nothing is created for them.
void CheckDomainName(const TReader& r, const std::string& place, const std::string& name) {
  // An empty name means no domain and passes.
  if (name.empty() || r.Options.AllowMissing || World().FindDomain(name)) return;
  r.FailAt(place, MissingName("domain", name, NamesOf(World().Domains)));
}
void CheckCasterClassName(const TReader& r, const std::string& place, const std::string& name) {
  if (name.empty() || r.Options.AllowMissing) return;
  // The spell progression finds the class with letter case ignored.
  const std::string lower = Lowered(name);
  // One class that matches with case ignored is enough: "wizard" passes where the world has
  // "Wizard". The name stays on the character as the document spells it.
  for (TBaseClass* cls : World().Classes)
    if (Lowered(cls->GetName()) == lower) return;
  r.FailAt(place, MissingName("class", name, NamesOf(World().Classes)));
}

// A number from the JSON that the rules only work with inside a range: the
// tools refuse it here rather than overflow later.
void CheckRange(const std::string& file, const std::string& place, double value, double low, double high,
                const std::string& what) {
  // Both ends are allowed: for 1 to 100, 100 passes and 101 is refused. Infinity and NaN are
  // refused as well. A 32-bit integer fits in a double exactly, so whole numbers can be checked
  // here without rounding.
  if (std::isfinite(value) && value >= low && value <= high) return;
  throw EWorldJsonError(file, place, "expected " + what + " from " + FloatToStr(low) + " to " + FloatToStr(high));
}

// `defaults`: what a key left out keeps (the object's defaults when none).
void ReadObjectPart(TReader& r, TDNDObject& object, bool nameRequired, const TObjectPart* defaults = nullptr) {
  // The part is put together completely before it is stored, since SetObjectPart replaces every
  // field. ReadItem passes `defaults` so that fields copied from the catalogue stay when their
  // keys are left out.
  const TObjectPart d = defaults ? *defaults : TObjectPart{};
  TObjectPart p;
  p.Name = nameRequired ? r.RequiredText("Name") : r.Text("Name", d.Name);
  p.Description = r.Text("Description", d.Description);
  p.Group = r.Int("Group", d.Group);
  p.Tag = r.Int("Tag", d.Tag);
  p.Value = r.Real("Value", d.Value);
  SetObjectPart(object, p);
}

void ReadPoints(const TJson& v, TOtherPoints& p, const std::string& place, const TReader& parent) {
  TReader r(v, place, parent);
  // Cleared first, because the array given for a table may be shorter than the table: entries past
  // its end must be 0 and not what the target held before.
  p.Clear();
  for (const TOtherPointsField& f : OtherPointsFields) p.*f.Value = r.Int(f.Name, 0);
  for (const TOtherPointsTable& t : OtherPointsTables) {
    const TJson& a = r.Table(t.Name, static_cast<std::size_t>(t.Count));
    for (std::size_t i = 0; i < a.size(); ++i)
      (p.*t.Set)(static_cast<int>(i), r.IntOf(a[i], r.At(t.Name) + "/" + std::to_string(i)));
  }
  r.Done();
}

// All six scores are set, so a key left out becomes `def` and does not keep the old score:
// {"Strength": 15} with a default of 10 gives one 15 and five tens.
void ReadAbilities(const TJson& v, TAbilities& a, std::int32_t def, const std::string& place,
                   const TReader& parent) {
  TReader r(v, place, parent);
  a.Strength = r.Int("Strength", def);
  a.Dexterity = r.Int("Dexterity", def);
  a.Constitution = r.Int("Constitution", def);
  a.Intelligence = r.Int("Intelligence", def);
  a.Wisdom = r.Int("Wisdom", def);
  a.Charisma = r.Int("Charisma", def);
  r.Done();
}

void ReadSaves(const TJson& v, TSavingThrows& s, const std::string& place, const TReader& parent) {
  TReader r(v, place, parent);
  s.Fortitude = r.Int("Fortitude", 0);
  s.Reflex = r.Int("Reflex", 0);
  s.Willpower = r.Int("Willpower", 0);
  r.Done();
}

// The names given replace the list, so an empty array clears what the catalogue or a refresh put
// there. Each place ends in the index, so that an unknown third name is reported under /2.
template <class List, class Lookup>
void ReadNames(TReader& r, const std::string& key, const TJson& v, List& list, Lookup lookup) {
  if (!v.is_array()) r.Fail(key, std::string("expected an array, found ") + JsonTypeName(v));
  list.Clear();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string place = r.At(key) + "/" + std::to_string(i);
    list.Add(lookup(r, place, r.TextOf(v[i], place)));
  }
}

void ReadTrainedSkill(const TJson& v, TSkillList& list, const std::string& place, const TReader& parent) {
  TReader r(v, place, parent);
  // The constructor gets the list and the entry joins it, so nothing is added or freed here. The
  // skill is resolved before the entry is constructed, so an unknown name leaves the list as it
  // was.
  auto* entry = new TTrainedSkill(ResolveSkill(r, r.At("Skill"), r.RequiredText("Skill")), &list);
  ReadObjectPart(r, *entry, false);
  entry->Ranks = r.Real("Ranks", 1.0);
  entry->CrossClass = r.Bool("CrossClass", false);
  entry->Parameter = r.Text("Parameter");
  r.Done();
}

// Declared ahead because ReadEffectKey needs it for prerequisites, while it calls ReadEffectKey
// for every key it finds.
void ReadEffects(TReader& r, TAffected& a, std::int32_t abilityDefault);

// Sets one part of an effect set, replacing what was there. ReadEffects uses it for stored
// effects, and JsonToCharacter uses it a second time for totals laid over a refresh.
void ReadEffectKey(TReader& r, TAffected& a, const std::string& key, const TJson& v, std::int32_t abilityDefault) {
  const std::string place = r.At(key);
  if (key == "Points") {
    ReadPoints(v, a.Points, place, r);
  } else if (key == "Abilities") {
    ReadAbilities(v, a.Abilities, abilityDefault, place, r);
  } else if (key == "Saves") {
    ReadSaves(v, a.Saves, place, r);
  } else if (key == "FreeLanguages") {
    ReadNames(r, key, v, a.FreeLanguages, ResolveLanguage);
  } else if (key == "BonusLanguages") {
    ReadNames(r, key, v, a.BonusLanguages, ResolveLanguage);
  } else if (key == "FreeFeats") {
    ReadNames(r, key, v, a.FreeFeats, ResolveFeat);
  } else if (key == "SelectableFeats") {
    ReadNames(r, key, v, a.SelectableFeats, ResolveFeat);
  } else if (key == "BonusFeats") {
    ReadNames(r, key, v, a.BonusFeats, ResolveFeat);
  } else if (key == "FreeWeapons") {
    ReadNames(r, key, v, a.FreeWeapons, ResolveWeapon);
  } else if (key == "SelectableWeapons") {
    ReadNames(r, key, v, a.SelectableWeapons, ResolveWeapon);
  } else if (key == "Skills") {
    if (!v.is_array()) r.Fail(key, std::string("expected an array, found ") + JsonTypeName(v));
    // FreeAll and not the Clear of ReadNames: these entries were made for this list, while the
    // lists of names point at entries of the world.
    a.Skills.FreeAll();
    for (std::size_t i = 0; i < v.size(); ++i)
      ReadTrainedSkill(v[i], a.Skills, place + "/" + std::to_string(i), r);
  } else if (key == "Prerequisites" && a.Prerequisites) {
    TReader pr(v, place, r);
    // Needed because ReadEffects touches only the keys it finds: otherwise an item copied from the
    // catalogue would keep the old prerequisites beside those given.
    a.Prerequisites->ClearEffects();
    ReadObjectPart(pr, *a.Prerequisites, false);
    ReadEffects(pr, *a.Prerequisites, 0);
    pr.Done();
  }
}

void ReadEffects(TReader& r, TAffected& a, std::int32_t abilityDefault) {
  for (const char* key : kEffectKeys) {
    if (std::string(key) == "Prerequisites" && !a.Prerequisites) continue;
    // A key left out leaves its part of the target alone, so an item copied from the catalogue
    // keeps the catalogue's effects there.
    if (const TJson* v = r.Find(key)) ReadEffectKey(r, a, key, *v, abilityDefault);
  }
}

// Totals a JSON record gives, put over the refreshed ones afterwards.
struct TTotals {
  // Target points at the character or one of its classes, and Keys points at values in the
  // document. Both must stay in place until the end of JsonToCharacter, where the totals are
  // applied.
  TAffected* Target;
  std::string Place;
  std::vector<std::pair<std::string, const TJson*>> Keys;
};

// Only notes which keys are there. Reading them now would be wasted, because the refresh that
// follows computes these totals anew.
TTotals CollectTotals(TReader& r, TAffected& target) {
  TTotals t{&target, r.At(""), {}};
  for (const char* key : kEffectKeys)
    if (const TJson* v = r.Find(key)) t.Keys.emplace_back(key, v);
  return t;
}

// What the magic page can show: one of its schools with one of that
// school's prohibited choices, or neither. Anything else would be shown as
// another school or choice.
void CheckSpecialisation(TReader& r, const TCharacter& c) {
  static const TJsonNames schools = {"Abjuration", "Conjuration", "Enchantment", "Divination",
                                     "Evocation",  "Illusion",    "Necromancy",  "Transmutation"};
  // Without a school the prohibited schools must be empty too, and there is nothing further to
  // check.
  if (c.Specialisation.empty()) {
    if (!c.ProhibitedSchools.empty()) r.Fail("ProhibitedSchools", "prohibited schools without a \"Specialisation\"");
    return;
  }
  if (std::find(schools.begin(), schools.end(), c.Specialisation) == schools.end())
    r.Fail("Specialisation", "unknown school \"" + c.Specialisation + "\" (expected " + JsonNameList(schools) + ")");
  std::vector<std::string> choices;
  ProhibitedChoices(c.Specialisation, choices);
  // The whole text must equal one of the choices for this school. Empty text is refused as well,
  // unless it is itself a choice, and the message then says "none given".
  if (std::find(choices.begin(), choices.end(), c.ProhibitedSchools) == choices.end())
    r.Fail("ProhibitedSchools", (c.ProhibitedSchools.empty() ? std::string("none given")
                                                              : "unknown choice \"" + c.ProhibitedSchools + "\"") +
                                    " for a specialist in " + c.Specialisation + " (expected " +
                                    JsonNameList(choices) + ")");
}

// Adds to the list without emptying it, so the caller must pass an empty one, such as that of a
// class just made or of a character just reset.
void ReadFeatList(TReader& r, const std::string& key, TFeatList& list) {
  const TJson& a = r.ArrayOrEmpty(key);
  for (std::size_t i = 0; i < a.size(); ++i) {
    TReader fr(a[i], r.At(key) + "/" + std::to_string(i), r);
    // As with skills, the constructor is given the list that takes the entry in, and the feat is
    // resolved first.
    auto* entry = new TTrainedFeat(ResolveFeat(fr, fr.At("Feat"), fr.RequiredText("Feat")), &list);
    ReadObjectPart(fr, *entry, false);
    entry->Parameter = fr.Text("Parameter");
    fr.Done();
  }
}

void ReadItem(const TJson& v, TItemList& list, const std::string& place, const TReader& parent) {
  TReader r(v, place, parent);
  auto* item = new TDNDItem;
  // Put into the list before anything can fail, so that the item has an owner when a later key is
  // refused, and resetting the character disposes of it.
  list.Add(item);
  const std::string name = r.RequiredText("Name");
  // What the shop would sell under that name; the keys given override it.
  const TDNDItem* catalogue = nullptr;
  // With the flag left out or true, the item starts as a copy of the catalogue's. It starts empty
  // when the flag is false, even if the world sells that name, and also when the name is missing
  // but missing names are allowed.
  if (r.Bool("FromCatalogue", true)) {
    catalogue = World().FindItem(name);
    if (!catalogue && !r.Options.AllowMissing)
      throw EWorldJsonError(r.FileName(), r.At("Name"), MissingName("item", name, NamesOf(World().Items)));
    if (catalogue) item->CopyFrom(*catalogue);
  }
  // What the item holds now becomes the default for keys left out, so a copy keeps the catalogue's
  // description unless the JSON gives another. The name is the one asked for in the document.
  TObjectPart part = ObjectPart(*item);
  part.Name = name;
  ReadObjectPart(r, *item, false, &part);
  ReadEffects(r, *item, 0);
  if (const TJson* cost = r.Find("Cost")) {
    TReader cr(*cost, r.At("Cost"), r);
    // The default is 0 and not the catalogue's coin, because a given Cost replaces the whole
    // price: where the catalogue asks 5 gold, {"Silver": 3} makes the item cost 3 silver.
    item->Cost.Platinum = cr.Int("Platinum", 0);
    item->Cost.Gold = cr.Int("Gold", 0);
    item->Cost.Silver = cr.Int("Silver", 0);
    item->Cost.Copper = cr.Int("Copper", 0);
    cr.Done();
  }
  // From here on the item's present value serves as the default, so a key left out keeps what the
  // catalogue copy or the empty item holds.
  item->ItemType = r.Enum("ItemType", kItemTypeNames, item->ItemType);
  item->WearLocation = r.Int("WearLocation", item->WearLocation);
  item->Weight = r.Int("Weight", item->Weight);
  item->Size = r.Enum("Size", kSizeNames, item->Size);
  item->Proficiency = r.Text("Proficiency", item->Proficiency);
  // Flags that are given replace the whole set and are not added to it; without the key the
  // present flags stay.
  if (r.Find("Flags")) item->Flags = r.Flags("Flags", kItemFlagNames);
  // This array and `numberKeys` are matched by position, so they need the same order and length,
  // or a number lands in the wrong field. The two armour arrays below are paired in the same way.
  std::int32_t* const numbers[] = {&item->DamageDice, &item->DamageDie, &item->CritMultiplier,
                                   &item->SecondDamageDice, &item->SecondDamageDie, &item->SecondCritMultiplier,
                                   &item->CritRange, &item->RangeIncrement};
  const char* const numberKeys[] = {"DamageDice", "DamageDie", "CritMultiplier", "SecondDamageDice",
                                    "SecondDamageDie", "SecondCritMultiplier", "CritRange", "RangeIncrement"};
  for (std::size_t i = 0; i < std::size(numbers); ++i) *numbers[i] = r.Int(numberKeys[i], *numbers[i]);
  item->ArmorFeat = r.Text("ArmorFeat", item->ArmorFeat);
  std::int32_t* const armour[] = {&item->ArmorBonus,    &item->MaxDexBonus,    &item->CheckPenalty,
                                  &item->SpellFailure,  &item->SpeedPenalty30, &item->SpeedPenalty20,
                                  &item->MaxCompositeBonus, &item->Enhancement};
  const char* const armourKeys[] = {"ArmorBonus",     "MaxDexBonus",    "CheckPenalty",      "SpellFailure",
                                    "SpeedPenalty30", "SpeedPenalty20", "MaxCompositeBonus", "Enhancement"};
  for (std::size_t i = 0; i < std::size(armour); ++i) *armour[i] = r.Int(armourKeys[i], *armour[i]);
  r.Done();
  // Names the JSON itself changes are checked; the catalogue's own are the
  // world check's business.
  if (!r.Options.AllowMissing) {
    if (!item->Proficiency.empty() && (!catalogue || catalogue->Proficiency != item->Proficiency) &&
        !World().FindWeapon(item->Proficiency))
      throw EWorldJsonError(r.FileName(), r.At("Proficiency"),
                            MissingName("weapon", item->Proficiency, NamesOf(World().Weapons)));
    if (!item->ArmorFeat.empty() && (!catalogue || catalogue->ArmorFeat != item->ArmorFeat) &&
        !World().FindFeat(item->ArmorFeat))
      throw EWorldJsonError(r.FileName(), r.At("ArmorFeat"), MissingName("feat", item->ArmorFeat, NamesOf(World().Feats)));
  }
}

// Items are added after those already in the list. Places are built from the caller's: the first
// item of the second kit is /CombatKits/1/0.
void ReadItems(TReader& r, const std::string& place, const TJson& a, TItemList& list) {
  if (!a.is_array()) r.FailAt(place, std::string("expected an array, found ") + JsonTypeName(a));
  for (std::size_t i = 0; i < a.size(); ++i) ReadItem(a[i], list, place + "/" + std::to_string(i), r);
}

}  // namespace

// ---- the character -----------------------------------------------------------------------------

TJson CharacterToJson(const TCharacter& c, const TCharacter* refreshed) {
  // `refreshed` is the character to compare totals with, or null. Given one, only totals that
  // differ are written; without one, every totals key is, apart from empty prerequisites.
  TJson j = TJson::object();
  if (!c.CampaignFile.empty()) j["CampaignFile"] = Utf8(c.CampaignFile);
  WriteObjectPart(j, c, false);
  AppendChangedTotals(j, c, refreshed);
  if (c.Race) j["Race"] = Utf8(c.Race->GetName());

  if (!c.Classes.Empty()) {
    TJson classes = TJson::array();
    for (int i = 0; i < c.Classes.Count(); ++i) {
      const TTrainedClass& cls = *c.Classes.Items(i);
      // Classes are compared by position, which means something only when both characters have as
      // many. Otherwise there is no counterpart, and each class writes out its totals in full.
      const TTrainedClass* fresh =
          refreshed && refreshed->Classes.Count() == c.Classes.Count() ? refreshed->Classes.Items(i) : nullptr;
      TJson k = TJson::object();
      WriteObjectPart(k, cls, false);
      AppendChangedTotals(k, cls, fresh);
      if (cls.BaseClass) k["BaseClass"] = Utf8(cls.BaseClass->GetName());
      if (cls.Level != 1) k["Level"] = cls.Level;
      // Writes a list under its key when it has entries and leaves the key out when it has none;
      // `write` turns one entry into JSON.
      auto list = [&k](const char* key, const auto& entries, auto write) {
        TJson a = TJson::array();
        for (auto* e : entries) a.push_back(write(*e));
        if (!a.empty()) k[key] = a;
      };
      list("BoughtSkills", cls.BoughtSkills, TrainedSkillJson);
      list("LearnedBonusFeats", cls.LearnedBonusFeats, TrainedFeatJson);
      list("KnownSpells", cls.KnownSpells, TrainedSpellJson);
      list("ChosenAbilities", cls.ChosenAbilities, ClassAbilityJson);
      // Up to the last level rolled; the levels after it read back as not rolled.
      std::size_t rolled = cls.HitPointRolls.size();
      while (rolled > 0 && cls.HitPointRolls[rolled - 1] == 0) --rolled;
      // Rolls of 8, 0, 5, 0, 0 go out as [8, 0, 5]: a zero in the middle must stay, because the
      // position says which level a roll belongs to.
      if (rolled > 0)
        k["HitPointRolls"] = std::vector<std::int32_t>(cls.HitPointRolls.begin(), cls.HitPointRolls.begin() + static_cast<std::ptrdiff_t>(rolled));
      if (!cls.CasterClassName.empty()) k["CasterClassName"] = Utf8(cls.CasterClassName);
      classes.push_back(std::move(k));
    }
    j["Classes"] = std::move(classes);
  }

  TJson base = TJson::object();
  WriteObjectPart(base, c.BaseEffects, false);
  // Base scores count from 10, as they do in JsonToCharacter, so a score of 10 is left out. If
  // nothing else is set either, the whole key is missing and the reader leaves the base effects as
  // the reset made them.
  AppendEffects(base, c.BaseEffects, 10);
  if (!base.empty()) j["BaseEffects"] = std::move(base);
  if (c.Alignment) {
    // Starts as the number and turns into the name when one of the nine codes matches, so a code
    // without a name is still written.
    TJson alignment = c.Alignment;
    for (int n = 0; n < 9; ++n)
      if (c.Alignment == AlignmentCode(n)) alignment = AlignmentNames[static_cast<std::size_t>(n)];
    j["Alignment"] = alignment;
  }
  // The array is left out when all entries are 0. Once one is not, all of it is written, because
  // the position says which increase is meant: 0, 1, 0 gives "STR", "DEX", "STR".
  bool increases = false;
  for (std::int32_t index : c.AbilityIncreases) increases = increases || index != 0;
  if (increases) {
    TJson a = TJson::array();
    // A point not chosen yet is null.
    for (std::int32_t index : c.AbilityIncreases)
      a.push_back(index == TCharacter::LevelUpPointNotChosen ? TJson() : EnumJson(index, kAbilityNames));
    j["AbilityIncreases"] = a;
  }
  if (!c.LearnedFeats.Empty()) {
    TJson a = TJson::array();
    for (TTrainedFeat* f : c.LearnedFeats) a.push_back(TrainedFeatJson(*f));
    j["LearnedFeats"] = a;
  }
  TJson money = TJson::object();
  if (c.Money.Platinum) money["Platinum"] = c.Money.Platinum;
  if (c.Money.Gold) money["Gold"] = c.Money.Gold;
  if (c.Money.Silver) money["Silver"] = c.Money.Silver;
  if (c.Money.Copper) money["Copper"] = c.Money.Copper;
  if (!money.empty()) j["Money"] = money;
  const std::pair<const char*, const std::string*> texts[] = {
      {"Specialisation", &c.Specialisation}, {"ProhibitedSchools", &c.ProhibitedSchools},
      {"Domain1", &c.Domain1},               {"Domain2", &c.Domain2},
      {"ReservedText", &c.ReservedText},     {"ExcludedDomains", &c.ExcludedDomains},
      {"Personality", &c.Personality},       {"History", &c.History},
      {"Goals", &c.Goals}};
  for (const auto& [key, text] : texts)
    if (!text->empty()) j[key] = Utf8(*text);
  if (c.Gender) j["Gender"] = EnumJson(c.Gender, kGenderNames);
  if (c.RollMethod) j["RollMethod"] = c.RollMethod;
  if (!c.Inventory.Empty()) j["Inventory"] = ItemsJson(c.Inventory);
  // As soon as one kit holds an item all kits are written, empty ones included, because the reader
  // puts the array at position i into kit i.
  bool kits = false;
  for (const TItemList& kit : c.CombatKits) kits = kits || !kit.Empty();
  if (kits) {
    TJson a = TJson::array();
    for (const TItemList& kit : c.CombatKits) a.push_back(ItemsJson(kit));
    j["CombatKits"] = a;
  }
  if (c.DualWield) j["DualWield"] = SwitchJson(c.DualWield);
  if (c.TwoHandedWield) j["TwoHandedWield"] = SwitchJson(c.TwoHandedWield);
  return j;
}

std::string CharacterToJsonText(const TCharacter& character, const TCharacter* refreshed) {
  return JsonToText(CharacterToJson(character, refreshed));
}

// Reads this one key ahead of the rest, because the world has to be chosen before names in the
// document can be resolved. LoadCharacterInput takes an empty result to mean the loaded world.
std::string CampaignFileOfJson(const TJson& document, const std::string& fileName) {
  TJsonReader r(document, fileName, "");
  return r.Text("CampaignFile");
}

// Fills `c` in place and expects it to be freshly reset, since lists are added to and some keys
// left out do not touch their fields. The order matters: first the fields, then Recalculate, then
// the given totals. The first bad value throws and leaves `c` half filled, which is why
// LoadCharacterInput resets it again.
void JsonToCharacter(const TJson& document, TCharacter& c, const std::string& fileName,
                     const TCharacterJsonOptions& options) {
  // The options go down with the readers of the nested objects.
  TReader r(document, "", fileName, options);
  c.CampaignFile = r.Text("CampaignFile");
  ReadObjectPart(r, c, false);
  std::vector<TTotals> totals;
  // The character's own totals come first, followed by one record for each class; they are applied
  // in this order after the refresh.
  totals.push_back(CollectTotals(r, c));

  const std::string race = r.Text("Race");
  c.Race = race.empty() ? nullptr : ResolveRace(r, "/Race", race);

  const TJson& classes = r.ArrayOrEmpty("Classes");
  for (std::size_t i = 0; i < classes.size(); ++i) {
    TReader k(classes[i], "/Classes/" + std::to_string(i), r);
    // Made without a class so that no hit points are rolled: the rolls come from here.
    auto* cls = new TTrainedClass(nullptr, &c.Classes);
    ReadObjectPart(k, *cls, false);
    totals.push_back(CollectTotals(k, *cls));
    const std::string name = k.Text("BaseClass");
    cls->BaseClass = name.empty() ? nullptr : ResolveClass(k, k.At("BaseClass"), name);
    cls->Level = k.Int("Level", 1);
    // Level 0 and levels above LevelCount are refused before the refresh at the end sees them.
    CheckRange(fileName, k.At("Level"), cls->Level, 1, TBaseClass::LevelCount, "a level");
    const TJson& bought = k.ArrayOrEmpty("BoughtSkills");
    for (std::size_t s = 0; s < bought.size(); ++s)
    {
      const std::string place = k.At("BoughtSkills") + "/" + std::to_string(s);
      // The new entry goes to the end of the list, which is why the check below finds it with
      // Last().
      ReadTrainedSkill(bought[s], cls->BoughtSkills, place, k);
      // Bought ranks are summed and rounded into skill points.
      CheckRange(fileName, place + "/Ranks", cls->BoughtSkills.Last()->Ranks, 0, kMostRanks, "ranks");
    }
    ReadFeatList(k, "LearnedBonusFeats", cls->LearnedBonusFeats);
    const TJson& spells = k.ArrayOrEmpty("KnownSpells");
    for (std::size_t s = 0; s < spells.size(); ++s) {
      // The parent passes on only the file name and the options, so `r` serves here as well as `k`
      // would; the place is given in full.
      TReader sr(spells[s], k.At("KnownSpells") + "/" + std::to_string(s), r);
      auto* spell =
          new TTrainedSpell(ResolveSpell(sr, sr.At("Spell"), sr.RequiredText("Spell")), &cls->KnownSpells);
      ReadObjectPart(sr, *spell, false);
      spell->SpellLevel = sr.Real("SpellLevel", 0.0);
      // Both 0 and 9 are allowed. The level is a real number, so 0.5 passes too.
      CheckRange(fileName, sr.At("SpellLevel"), spell->SpellLevel, 0, 9, "a spell level");
      sr.Done();
    }
    const TJson& chosen = k.ArrayOrEmpty("ChosenAbilities");
    for (std::size_t s = 0; s < chosen.size(); ++s) {
      TReader ar(chosen[s], k.At("ChosenAbilities") + "/" + std::to_string(s), r);
      auto* ability = new TClassAbility;
      // Added before its fields are read, so that the list holds the ability if one of them is
      // refused.
      cls->ChosenAbilities.Add(ability);
      ReadObjectPart(ar, *ability, false);
      ability->AbilityGroup = ar.Int("AbilityGroup", 0);
      CheckRange(fileName, ar.At("AbilityGroup"), ability->AbilityGroup, 0, 255, "an ability group");
      ability->Optional = ar.Bool("Optional", false);
      ar.Done();
    }
    // Set to zero first because the document's array may stop early: [8, 5] fills two levels and
    // the rest must count as not rolled.
    cls->HitPointRolls.fill(0);
    const TJson& rolls = k.Table("HitPointRolls", cls->HitPointRolls.size());
    for (std::size_t s = 0; s < rolls.size(); ++s) {
      const std::string place = k.At("HitPointRolls") + "/" + std::to_string(s);
      cls->HitPointRolls[s] = k.IntOf(rolls[s], place);
      CheckRange(fileName, place, cls->HitPointRolls[s], 0, kMostHitPointRoll, "a roll");
    }
    cls->CasterClassName = k.Text("CasterClassName");
    CheckCasterClassName(k, k.At("CasterClassName"), cls->CasterClassName);
    k.Done();
    // A class entry without its class only comes from a damaged file.
    if (name.empty() && !k.Options.AllowMissing) k.Fail("", "missing \"BaseClass\"");
  }

  if (const TJson* base = r.Find("BaseEffects")) {
    TReader br(*base, "/BaseEffects", r);
    ReadObjectPart(br, c.BaseEffects, false);
    ReadEffects(br, c.BaseEffects, 10);
    br.Done();
    // The window's adjusters keep base scores within 1 to 100.
    const TAbilities& a = c.BaseEffects.Abilities;
    const std::pair<const char*, std::int32_t> scores[] = {
        {"Strength", a.Strength}, {"Dexterity", a.Dexterity}, {"Constitution", a.Constitution},
        {"Intelligence", a.Intelligence}, {"Wisdom", a.Wisdom}, {"Charisma", a.Charisma}};
    // Looks at the scores as stored, so one left out of "Abilities" is checked as 10 and passes.
    for (const auto& [key, value] : scores)
      CheckRange(fileName, std::string("/BaseEffects/Abilities/") + key, value, 1, 100, "a score");
  }
  if (const TJson* alignment = r.Find("Alignment")) {
    if (alignment->is_string()) {
      const std::string name = alignment->get<std::string>();
      // -1 stands for no match until the loop finds the name, which works only as long as no
      // alignment code is negative. The name must match in letter case too.
      c.Alignment = -1;
      for (int n = 0; n < 9; ++n)
        if (name == AlignmentNames[static_cast<std::size_t>(n)]) c.Alignment = AlignmentCode(n);
      if (c.Alignment < 0)
        r.Fail("Alignment", "unknown alignment \"" + name + "\" (expected " +
                                JsonNameList(TJsonNames(AlignmentNames.begin(), AlignmentNames.end())) + ")");
    } else {
      c.Alignment = r.IntOf(*alignment, "/Alignment");
      bool known = c.Alignment == 0;  // none chosen
      for (int n = 0; n < 9; ++n) known = known || c.Alignment == AlignmentCode(n);
      if (!known)
        r.Fail("Alignment", "unknown alignment value " + std::to_string(c.Alignment) + " (expected " +
                                JsonNameList(TJsonNames(AlignmentNames.begin(), AlignmentNames.end())) + ")");
    }
  }
  const TJson& increases = r.Table("AbilityIncreases", c.AbilityIncreases.size());
  // Null comes back as the mark for a point not chosen, just as CharacterToJson writes it. Entries
  // past the end of a shorter array are left as they were.
  for (std::size_t i = 0; i < increases.size(); ++i)
    c.AbilityIncreases[i] = increases[i].is_null()
                                ? TCharacter::LevelUpPointNotChosen
                                : r.EnumOf(increases[i], "/AbilityIncreases/" + std::to_string(i), kAbilityNames);
  ReadFeatList(r, "LearnedFeats", c.LearnedFeats);
  if (const TJson* money = r.Find("Money")) {
    TReader mr(*money, "/Money", r);
    const std::pair<const char*, std::int32_t*> coins[] = {{"Platinum", &c.Money.Platinum},
                                                           {"Gold", &c.Money.Gold},
                                                           {"Silver", &c.Money.Silver},
                                                           {"Copper", &c.Money.Copper}};
    for (const auto& [key, coin] : coins) {
      *coin = mr.Int(key, 0);
      // The character file's reader refuses a purse that owes coins.
      if (*coin < 0) mr.Fail(key, "a negative number of coins");
    }
    mr.Done();
  }
  c.Specialisation = r.Text("Specialisation");
  c.ProhibitedSchools = r.Text("ProhibitedSchools");
  // Compares the school with the prohibited choice, so both texts must have been read before.
  CheckSpecialisation(r, c);
  // The default is the field's present value, so a domain left out stays as the character has it,
  // unlike the texts around it, which become empty.
  c.Domain1 = r.Text("Domain1", c.Domain1);
  c.Domain2 = r.Text("Domain2", c.Domain2);
  // Only a domain that the document itself gives is checked; one kept from before is not held
  // against it.
  if (document.contains("Domain1")) CheckDomainName(r, "/Domain1", c.Domain1);
  if (document.contains("Domain2")) CheckDomainName(r, "/Domain2", c.Domain2);
  c.ReservedText = r.Text("ReservedText");
  c.ExcludedDomains = r.Text("ExcludedDomains");
  c.Personality = r.Text("Personality");
  c.History = r.Text("History");
  c.Goals = r.Text("Goals");
  c.Gender = r.Enum("Gender", kGenderNames);
  c.RollMethod = r.Enum("RollMethod", kRollMethodNames);
  if (const TJson* inventory = r.Find("Inventory")) ReadItems(r, "/Inventory", *inventory, c.Inventory);
  const TJson& kits = r.Table("CombatKits", c.CombatKits.size());
  for (std::size_t i = 0; i < kits.size(); ++i) ReadItems(r, "/CombatKits/" + std::to_string(i), kits[i], c.CombatKits[i]);
  c.DualWield = r.Switch("DualWield");
  c.TwoHandedWield = r.Switch("TwoHandedWield");
  r.Done();

  // The totals as a refresh computes them, then whatever the JSON says instead.
  bool given = false;
  // True when at least one total was given, for the character or for any class.
  for (const TTotals& t : totals) given = given || !t.Keys.empty();
  try {
    c.Recalculate();
  } catch (const DNDException&) {
    // Without given totals nothing could stand in for those the refresh did not compute, so its
    // failure goes on to the caller. With some given, reading continues and puts them in place.
    if (!given) throw;
  }
  for (const TTotals& t : totals) {
    for (const auto& [key, value] : t.Keys) {
      // ReadEffectKey wants a reader along with the value, so a small object with just this key is
      // built for it. The original place goes with it, so that an error still points to where the
      // value stands in the document.
      TJson holder = TJson::object();
      holder[key] = *value;
      TReader one(holder, t.Place, r);
      // Abilities default to 0, as in AppendChangedTotals. The key replaces the refreshed part as
      // a whole and is not added to it.
      ReadEffectKey(one, *t.Target, key, *value, 0);
    }
  }
}

// ---- files -------------------------------------------------------------------------------------

bool IsCharacterFile(const std::string& path) {
  // Goes by content and not by name: the first string in the file must be TCharacter::Magic. A
  // file that cannot be read, or whose start is no valid string, gives false and no exception.
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  try {
    TDNDStream s(bytes, path);
    return s.ReadString() == TCharacter::Magic;
  } catch (const DNDException&) {
    return false;
  }
}

namespace {
// JSON by its name or its first character; anything else is read as a character file.
bool LooksLikeJson(const std::string& path, const std::string& text) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (extension == ".json") return true;
  // White space ahead of the first character is skipped. Empty or blank text gives npos, which
  // must be ruled out before indexing, and then does not count as JSON.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '{';
}
}  // namespace

// Returns false with `error` set when the input is refused. The binary mark is tested before the
// name, so a character file called x.json is still read as one. JSON is parsed first, then its
// campaign world is found, and then ReadWithWorld runs JsonToCharacter with that world in place.
bool LoadCharacterInput(const std::string& path, TCharacter& character, std::string& error,
                        const TCharacterJsonOptions& options) {
  std::string text;
  std::string why;
  if (!ReadWholeFile(path, text, &why)) {
    error = IsNotAFileReason(why) ? path + " " + why : "cannot read " + path;
    return false;
  }
  if (IsCharacterFile(path) || !LooksLikeJson(path, text)) {
    if (character.LoadFromBytes(text, path)) return true;
    error = "cannot load " + path;
    return false;
  }
  // A refused character leaves the loaded world as it was, and the character reset.
  auto refuse = [&](const std::string& why) {
    error = why;
    character.Reset();
    return false;
  };
  try {
    const TWorldJsonSource source = ParseWorldJson(text, path);
    const std::string campaign = CampaignFileOfJson(source.Document, path);
    std::string worldPath;
    if (!campaign.empty()) {
      // A second character works out the path, so that `character` stays untouched until the world
      // is known to exist. It gets the same folders, because the path is to be found as it would
      // be for the real one.
      TCharacter probe;
      probe.CampaignsFolder = character.CampaignsFolder;
      probe.FallbackCampaignsFolders = character.FallbackCampaignsFolders;
      probe.CampaignFile = campaign;
      worldPath = probe.CampaignPath();
      std::error_code ec;
      // A name such as ".." or one ending in a slash has no file part and is refused like a
      // missing file. Errors from the file system go into `ec` and count as not found, without an
      // exception.
      if (charfile::PlainFileName(campaign).empty() || !std::filesystem::is_regular_file(worldPath, ec)) {
        error = "Cannot find " + worldPath + ", the campaign world " + path + " names";
        return false;
      }
    }
    // An empty path means the loaded world, so a character that names no campaign resolves its
    // names there.
    const bool read = charfile::ReadWithWorld(worldPath, [&] {
      try {
        character.Reset();
        JsonToCharacter(source.Document, character, path, options);
        // Comes last, so that filling in the character does not itself count as an unsaved change.
        character.MarkSaved();
      } catch (...) {
        // Before the entries its names made are taken back.
        character.Reset();
        // Goes on to ReadWithWorld, which restores the world, and from there to the handlers
        // below, which put the reason into `error`.
        throw;
      }
    });
    // The callback has not run in this case, so the character is still what the caller passed in.
    if (!read) {
      error = "cannot load the campaign world " + worldPath;
      return false;
    }
  } catch (const EWorldJsonError& e) {
    // This error is made with the file and the place, so its text is used as it stands, while the
    // two handlers below put the path in front.
    return refuse(e.what());
  } catch (const DNDException& e) {
    return refuse(path + ": " + e.Message());
  } catch (const TJson::exception& e) {
    // A number too large for the parser, for one.
    return refuse(path + ": " + e.what());
  }
  return true;
}
