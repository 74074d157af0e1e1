#pragma once
// Every value the character sheet shows, read once from the character. The
// text pages and the typeset (printed) sheet both lay out these values, so
// the two can never disagree on a number.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TCharacter;

struct TSheetClassLevel {
  std::int32_t Level = 0;
  std::string Name;
};

// One row of the skills table. Names in the core's 8-bit text.
struct TSheetSkill {
  std::string Name;       // "Skill (Parameter)" when trained, else the skill's name
  std::string SkillName;  // the catalogue skill's own name
  std::string Parameter;
  std::string Key;        // "str" ... "cha"
  double Total = 0;
  std::int32_t KeyModifier = 0;
  double Ranks = 0;
  std::int32_t Misc = 0;
  bool CrossClass = false;
  bool Trained = false;
};

// The rows of one catalogue skill: one per trained entry, or one untrained row.
struct TSheetSkillGroup {
  std::vector<TSheetSkill> Rows;
};

struct TSheetWeapon {
  int Slot = -1;  // -1 the unarmed strike, 0.. the weapons of combat kit 1
  std::string Name, Attack, Damage, Critical, Range, Weight, Size;
  bool DualWieldMark = false;  // weapons 0 and 1 while fighting with two weapons
  bool TwoHandedMark = false;  // weapons 0 and 1 while wielded two-handed
  std::string Notes;           // reach, double, thrown, ...; empty when none
};

// Worn armour or shield; Name empty when none is worn.
struct TSheetArmor {
  std::string Name;
  std::int32_t Bonus = 0;
  std::int32_t MaxDex = -1;  // -1: no limit
  std::int32_t CheckPenalty = 0;
  std::int32_t SpellFailure = 0;
};

// One row of carried items: identical items stack, and the weight is the
// whole row's (each item's weight times the count).
struct TSheetItem {
  std::string Name;
  std::int32_t Weight = 0;
  std::int32_t Count = 1;
};

struct TSheetAbilityList {
  std::string Title;  // "Fighter abilities"
  std::vector<std::string> Abilities;
};

struct TSheetSpell {
  bool Known = false;  // false: the entry names no spell of the world
  std::string Name, School, Save, Components;
};

// What a class casts at one spell level.
struct TSheetSpellSlots {
  std::int64_t Level = 0;
  std::int32_t DC = 0;
  std::string PerDay;             // "2+1", with the extra domain or specialist slot; may be empty
  std::int32_t KnownLimit = -1;   // -1: the class learns no fixed number
};

// A run of known spells of one (rounded) level, in the sheet's order.
struct TSheetSpellGroup {
  TSheetSpellSlots Slots;
  std::vector<TSheetSpell> Spells;
};

struct TSheetSpellClass {
  std::string Name;
  std::vector<TSheetSpellSlots> Table;   // levels 0 to 9 the class has slots for
  std::vector<TSheetSpellGroup> Groups;  // known spells sorted by level
};

struct TSheetValues {
  // ---- who
  std::string Name, Race, Alignment, Gender, Size, Campaign;
  std::int32_t Speed = 0;
  std::vector<TSheetClassLevel> Classes;
  std::array<std::int32_t, 6> Scores{};
  std::array<std::int32_t, 6> Modifiers{};

  // ---- defence: each total with the parts the sheet adds up
  struct {
    std::int32_t Total = 0, Base = 0, Dex = 0, Misc = 0, Size = 0, Armor = 0, Shield = 0;
  } ArmorClass;
  struct {
    std::int32_t Total = 0, Base = 0, Con = 0, Misc = 0;
  } HitPoints;
  struct TSave {
    std::int32_t Total = 0, Base = 0, Ability = 0, Misc = 0;
  };
  std::array<TSave, 3> Saves{};  // Fortitude, Reflex, Will
  struct {
    std::int32_t Total = 0, Dex = 0, Misc = 0;
  } Initiative;

  // ---- attacks
  std::string BaseAttackText;  // "16/11/6/1"; empty without any attack
  std::int32_t BaseAttack = 0, Melee = 0, Ranged = 0, SizeModifier = 0;
  std::int32_t Grapple = 0, GrappleSize = 0;
  std::vector<TSheetWeapon> Weapons;
  TSheetArmor Armor, Shield;

  // ---- skills, feats, languages
  std::int32_t SkillPointsLeft = 0;
  std::vector<TSheetSkillGroup> Skills;  // world order, only those the sheet lists
  std::int64_t FeatsLeft = 0, BonusFeatsLeft = 0;
  std::vector<std::string> Feats;  // learned, class bonus, then granted
  std::vector<std::string> Languages;

  // ---- abilities, gear, money
  TSheetAbilityList RaceAbilities;
  std::vector<TSheetAbilityList> ClassAbilities;
  std::vector<TSheetItem> Inventory;
  std::vector<TSheetItem> Equipped;  // combat kit 1
  std::int64_t LightLoad = 0, MediumLoad = 0, HeavyLoad = 0;
  std::string Carried;  // the weight carried and what its load does
  std::int32_t Platinum = 0, Gold = 0, Silver = 0, Copper = 0;

  // ---- magic and the free texts
  std::vector<TSheetSpellClass> Spellcasting;  // one per class, in class order
  std::string Personality, History, Goals;
};

// The refusals of the sheet ("Please select a race first", the peasant
// message) through the user interface; false when refused. Otherwise
// recalculates the character and fills its automatic spells.
bool PrepareCharacterSheet(TCharacter& character);

// Reads every value of a prepared character.
TSheetValues GatherSheetValues(TCharacter& character);

// The grapple modifier of a size index (0 Diminutive ... 8 Colossal).
std::int32_t GrappleSizeModifier(std::int32_t size);
