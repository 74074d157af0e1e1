/*
 * Fills the global World() with a fixed set of rules data, builds characters from it through the
 * ordinary character calls, and cuts rendered sheet text back into pages for checking.
 * BuildTestWorld has to run before the Make functions, which look up races, classes, feats, items
 * and spells by name in that world. The class tables are written as totals, but the world keeps
 * increments per level, so SetProgression and SetSpellTable convert them. The Make functions
 * expect a new TCharacter and set race, base scores and classes before the skills, feats and gear
 * that build on them. MakeArchmage also adds spells to the shared world.
 */
#pragma once
// A small campaign world built in code, the characters whose sheets the tests
// compare, and a reader of rendered sheets by page, row and column.
// Header-only, so that the benchmark builds the same characters.
#include <initializer_list>
#include <string>
#include <vector>

#include "character/DNDCharacter.h"
#include "world/DNDWorld.h"

namespace sheettest {

// ---- reading a rendered sheet ----------------------------------------------

class TSheetPages {
public:
  // Cuts the text at each \r\n and starts a new page after 60 lines. A final \r\n adds no empty
  // line, since the loop stops once start reaches the end of the text; a last line without one is
  // still taken.
  explicit TSheetPages(const std::string& text) {
    std::vector<std::string> page;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // A form feed in front of a line would shift its text by one column, so it is dropped before
      // columns are counted.
      if (!line.empty() && line[0] == '\f') line.erase(0, 1);
      page.push_back(line);
      if (page.size() == 60) {
        Pages.push_back(page);
        page.clear();
      }
      start = end + 2;
    }
    // Keeps a last page of fewer than 60 lines, so a page is not certain to have 60 rows.
    if (!page.empty()) Pages.push_back(page);
  }
  int Count() const { return static_cast<int>(Pages.size()); }
  // 1-based page, row and column, as on the grid (for plain 8-bit lines).
  const std::string& Line(int page, int row) const { return Pages.at(page - 1).at(row - 1); }
  // The result is shorter than length when the line ends early. A column more than one past the
  // end of the line throws std::out_of_range, as does a missing page or row in Line.
  std::string At(int page, int row, int column, int length) const {
    return Line(page, row).substr(column - 1, length);
  }
  // Drops trailing spaces only, so leading spaces still show the column where the text begins.
  std::string Trimmed(int page, int row) const {
    std::string line = Line(page, row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  // First row of `page` whose text starts with `prefix` at `column`; 0 when none.
  int FindRow(int page, int column, const std::string& prefix) const {
    // Looks at rows 1 to 60 through Line, so on a shorter page a search without a match throws
    // instead of giving 0. The same happens at a row that ends before column - 1.
    for (int row = 1; row <= 60; ++row)
      if (Line(page, row).compare(column - 1, prefix.size(), prefix) == 0) return row;
    return 0;
  }
  std::vector<std::vector<std::string>> Pages;
};

// ---- the test world -----------------------------------------------------------

inline TBaseSkill* Skill(const std::string& name) { return World().FindOrCreateSkill(name); }
// These lookups add the name when the world does not have it. A misspelt name therefore gives a
// new blank entry and no error.
inline TBaseClass* Class(const std::string& name) { return World().FindOrCreateClass(name); }
inline TBaseRace* Race(const std::string& name) { return World().FindOrCreateRace(name); }
inline TBaseFeat* Feat(const std::string& name) { return World().FindOrCreateFeat(name); }

// The values are indexes into the ability scores: SetAbilities fills scores in this order, and
// KeyAbility, CastingAbility and AbilityIncreases hold the same numbers. Reordering them would
// change all of these.
enum { STR = 0, DEX, CON, INT, WIS, CHA };

struct TSkillDef {
  const char* name;
  int key;
  bool trainedOnly;
};

// Skills in world order.
inline const std::vector<TSkillDef>& SkillDefs() {
  // Built once and shared. BuildTestWorld creates the skills in this order, and the rogue's class
  // lists are derived from the same table.
  static const std::vector<TSkillDef> defs = {
      {"Appraise", INT, false},         {"Balance", DEX, false},
      {"Bluff", CHA, false},            {"Climb", STR, false},
      {"Concentration", CON, false},    {"Craft", INT, false},
      {"Decipher Script", INT, true},   {"Diplomacy", CHA, false},
      {"Disable Device", INT, true},    {"Disguise", CHA, false},
      {"Escape Artist", DEX, false},    {"Forgery", INT, false},
      {"Gather Information", CHA, false}, {"Handle Animal", CHA, true},
      {"Heal", WIS, false},             {"Hide", DEX, false},
      {"Intimidate", CHA, false},       {"Jump", STR, false},
      {"Knowledge", INT, true},         {"Listen", WIS, false},
      {"Move Silently", DEX, false},    {"Open Lock", DEX, true},
      {"Perform", CHA, false},          {"Profession", WIS, true},
      {"Ride", DEX, false},             {"Search", INT, false},
      {"Sense Motive", WIS, false},     {"Sleight of Hand", DEX, true},
      {"Spellcraft", INT, true},        {"Spot", WIS, false},
      {"Survival", WIS, false},         {"Swim", STR, false},
      {"Tumble", DEX, true},            {"Use Magic Device", CHA, true},
      {"Use Rope", DEX, false},
  };
  return defs;
}

// Integer division gives the steps: level 3 has a good save of 2 + 1 = 3 and a poor save of 1.
// Level 0 would still give 2 here, so SetProgression handles it apart.
inline int GoodSave(int level) { return 2 + level / 2; }
inline int PoorSave(int level) { return level / 3; }

// Total base attack of attack i (0..4) at a base attack bonus; -1 for none.
inline int AttackTotal(int bab, int i, int level) {
  // The first attack exists even at a bonus of 0, as for a wizard of level 1, so 0 must stay
  // distinct from the -1 for no attack.
  if (i == 0) return level == 0 ? -1 : bab;
  // Each further attack is 5 lower and exists only while it is at least 1: a bonus of 6 gives a
  // second attack at 1, a bonus of 5 gives none.
  return bab - 5 * i >= 1 ? bab - 5 * i : -1;
}

// Stores per-level increments so that the totals at level n are the rules
// values: base attack (rate 4 full, 3 three quarters, 2 half), good or poor
// saves, skill points per level. Level 1 holds its totals directly.
inline void SetProgression(TBaseClass* cls, int attackRate, bool goodFort, bool goodRef,
                           bool goodWill, int skillPoints) {
  for (int n = 1; n <= 20; ++n) {
    TLevel& level = cls->LevelAt(n);
    // Going from no attack to an attack counts from -1. For the fighter's second attack level 1
    // stores -1, levels 2 to 5 store 0 and level 6 stores 1 - (-1) = 2, so the sum at level 6 is
    // 1.
    for (int i = 0; i < 5; ++i)
      level.Points.SetToHit(i, AttackTotal(n * attackRate / 4, i, n) -
                                   (n == 1 ? 0 : AttackTotal((n - 1) * attackRate / 4, i, n - 1)));
    // Level 0 counts as 0, so level 1 stores the whole good save of 2. With GoodSave(0) = 2
    // subtracted it would store 0, and each later total would be 2 too low.
    auto save = [](bool good, int k) { return k == 0 ? 0 : good ? GoodSave(k) : PoorSave(k); };
    level.Saves.SetFortitude(save(goodFort, n) - save(goodFort, n - 1));
    level.Saves.SetReflex(save(goodRef, n) - save(goodRef, n - 1));
    level.Saves.SetWillpower(save(goodWill, n) - save(goodWill, n - 1));
    // Not a difference like the values above: each level carries the same number of points to
    // spend.
    level.Points.SetSkillPoints(skillPoints);
  }
}

// Spells per day (and known spells when given) as totals by class level
// 1..20 and spell level 0..9, -1 for none; stored as per-level increments.
inline void SetSpellTable(TBaseClass* cls, const int (*perDay)[10], const int (*known)[10]) {
  // Both tables need 20 rows, one for each class level. With known null the known-spell counts of
  // the class are left untouched.
  for (int n = 1; n <= 20; ++n) {
    TLevel& level = cls->LevelAt(n);
    for (int s = 0; s < 10; ++s) {
      // A spell level that opens up counts from -1: the wizard's spell level 2 stores -1 at class
      // level 1, 0 at 2 and 1 - (-1) = 2 at 3, which sums to 1. Level 1 has no row before it, so
      // its totals are stored as they are.
      level.Points.SetArcane(s, perDay[n - 1][s] - (n == 1 ? 0 : perDay[n - 2][s]));
      if (known) level.Points.SetKnownArcane(s, known[n - 1][s] - (n == 1 ? 0 : known[n - 2][s]));
    }
  }
}

// The wizard's spells per day by class level (spell levels 0..9).
inline const int (*WizardSpells())[10] {
  // Static, so the pointer returned stays valid after the call. Row n - 1 belongs to class level
  // n: row 4 is level 5, with 4, 3, 2 and 1 spells of levels 0 to 3.
  static const int table[20][10] = {
      {3, 1, -1, -1, -1, -1, -1, -1, -1, -1}, {4, 2, -1, -1, -1, -1, -1, -1, -1, -1},
      {4, 2, 1, -1, -1, -1, -1, -1, -1, -1},  {4, 3, 2, -1, -1, -1, -1, -1, -1, -1},
      {4, 3, 2, 1, -1, -1, -1, -1, -1, -1},   {4, 3, 3, 2, -1, -1, -1, -1, -1, -1},
      {4, 4, 3, 2, 1, -1, -1, -1, -1, -1},    {4, 4, 3, 3, 2, -1, -1, -1, -1, -1},
      {4, 4, 4, 3, 2, 1, -1, -1, -1, -1},     {4, 4, 4, 3, 3, 2, -1, -1, -1, -1},
      {4, 4, 4, 4, 3, 2, 1, -1, -1, -1},      {4, 4, 4, 4, 3, 3, 2, -1, -1, -1},
      {4, 4, 4, 4, 4, 3, 2, 1, -1, -1},       {4, 4, 4, 4, 4, 3, 3, 2, -1, -1},
      {4, 4, 4, 4, 4, 4, 3, 2, 1, -1},        {4, 4, 4, 4, 4, 4, 3, 3, 2, -1},
      {4, 4, 4, 4, 4, 4, 4, 3, 2, 1},         {4, 4, 4, 4, 4, 4, 4, 3, 3, 2},
      {4, 4, 4, 4, 4, 4, 4, 4, 3, 3},         {4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
  };
  return table;
}

// Same layout as the wizard's table and the same numbers up to class level 3; from level 4 the
// cleric has more level 0 spells, 5 against 4. The domain slot is not counted in here but switched
// on by DomainBonusSpell.
inline const int (*ClericSpells())[10] {
  static const int table[20][10] = {
      {3, 1, -1, -1, -1, -1, -1, -1, -1, -1}, {4, 2, -1, -1, -1, -1, -1, -1, -1, -1},
      {4, 2, 1, -1, -1, -1, -1, -1, -1, -1},  {5, 3, 2, -1, -1, -1, -1, -1, -1, -1},
      {5, 3, 2, 1, -1, -1, -1, -1, -1, -1},   {5, 3, 3, 2, -1, -1, -1, -1, -1, -1},
      {6, 4, 3, 2, 1, -1, -1, -1, -1, -1},    {6, 4, 3, 3, 2, -1, -1, -1, -1, -1},
      {6, 4, 4, 3, 2, 1, -1, -1, -1, -1},     {6, 4, 4, 3, 3, 2, -1, -1, -1, -1},
      {6, 5, 4, 4, 3, 2, 1, -1, -1, -1},      {6, 5, 4, 4, 3, 3, 2, -1, -1, -1},
      {6, 5, 5, 4, 4, 3, 2, 1, -1, -1},       {6, 5, 5, 4, 4, 3, 3, 2, -1, -1},
      {6, 5, 5, 5, 4, 4, 3, 2, 1, -1},        {6, 5, 5, 5, 4, 4, 3, 3, 2, -1},
      {6, 5, 5, 5, 5, 4, 4, 3, 2, 1},         {6, 5, 5, 5, 5, 4, 4, 3, 3, 2},
      {6, 5, 5, 5, 5, 5, 4, 4, 3, 3},         {6, 5, 5, 5, 5, 5, 4, 4, 4, 4},
  };
  return table;
}

// Counts of spells known, not of spells per day. BuildTestWorld also reads the -1 entries to tell
// which spell levels are closed to the sorcerer.
inline const int (*SorcererKnown())[10] {
  static const int table[20][10] = {
      {4, 2, -1, -1, -1, -1, -1, -1, -1, -1}, {5, 2, -1, -1, -1, -1, -1, -1, -1, -1},
      {5, 3, -1, -1, -1, -1, -1, -1, -1, -1}, {6, 3, 1, -1, -1, -1, -1, -1, -1, -1},
      {6, 4, 2, -1, -1, -1, -1, -1, -1, -1},  {7, 4, 2, 1, -1, -1, -1, -1, -1, -1},
      {7, 5, 3, 2, -1, -1, -1, -1, -1, -1},   {8, 5, 3, 2, 1, -1, -1, -1, -1, -1},
      {8, 5, 4, 3, 2, -1, -1, -1, -1, -1},    {9, 5, 4, 3, 2, 1, -1, -1, -1, -1},
      {9, 5, 5, 4, 3, 2, -1, -1, -1, -1},     {9, 5, 5, 4, 3, 2, 1, -1, -1, -1},
      {9, 5, 5, 4, 4, 3, 2, -1, -1, -1},      {9, 5, 5, 4, 4, 3, 2, 1, -1, -1},
      {9, 5, 5, 4, 4, 4, 3, 2, -1, -1},       {9, 5, 5, 4, 4, 4, 3, 2, 1, -1},
      {9, 5, 5, 4, 4, 4, 3, 3, 2, -1},        {9, 5, 5, 4, 4, 4, 3, 3, 2, 1},
      {9, 5, 5, 4, 4, 4, 3, 3, 3, 2},         {9, 5, 5, 4, 4, 4, 3, 3, 3, 3},
  };
  return table;
}

// One row of spell data. The class is given by name and looked up when DefineSpell runs;
// components is a set of bits joined with |.
struct TSpellDef {
  const char* name;
  const char* school;
  int saveType, saveEffect, resistance, components;
  const char* cls;
  int level;
};

inline TBaseSpell* DefineSpell(const TSpellDef& d) {
  TBaseSpell* spell = World().FindOrCreateSpell(d.name);
  spell->School = d.school;
  spell->SaveType = d.saveType;
  spell->SaveEffect = d.saveEffect;
  spell->SpellResistance = d.resistance;
  spell->Components = d.components;
  // Ties the spell to one class at one spell level. MakeArchmage reads these entries back to find
  // the wizard's spells. The class should be set up before this, or the lookup adds a blank one.
  spell->Levels.Add(Class(d.cls), std::string(), d.level);
  return spell;
}

// The type is 0 for weapons and 1 for the chain shirt and the shield. Fields not set here keep the
// defaults of a new item, so armour values are filled in by the caller.
inline TDNDItem* DefineItem(const std::string& name, int type, int weight, int size) {
  TDNDItem* item = World().FindOrCreateItem(name);
  item->ItemType = type;
  item->Weight = weight;
  item->Size = size;
  return item;
}

// A longsword given as 1, 8, 19, 2 deals 1d8, has a critical range value of 19 and a multiplier of
// 2. A range of 0 marks a weapon without a range increment.
inline TDNDItem* DefineWeapon(const std::string& name, int dice, int die, int critRange,
                              int multiplier, int range, int weight, int size, int flags = 0) {
  TDNDItem* item = DefineItem(name, 0, weight, size);
  // The proficiency is found by the weapon's own name, so a new weapon also needs an entry of that
  // name in the proficiency list of BuildTestWorld.
  item->Proficiency = name;
  item->DamageDice = dice;
  item->DamageDie = die;
  item->CritRange = critRange;
  item->CritMultiplier = multiplier;
  item->RangeIncrement = range;
  item->Flags = flags;
  item->Cost.Gold = 10;
  return item;
}

// Abilities with the same group number other than 0 are steps of one ability, as with the rogue's
// three Sneak Attack entries. The level is 1-based, as in LevelAt.
inline void AddAbility(TBaseClass* cls, int level, const std::string& name, int group = 0,
                       bool optional = false) {
  // Handed over to the level's ability list; no pointer to it is kept here.
  auto* ability = new TClassAbility;
  ability->SetName(name);
  ability->AbilityGroup = group;
  ability->Optional = optional;
  cls->LevelAt(level).ClassAbilities.Add(ability);
}

// The order matters: skills, languages, feats and weapon proficiencies come first because the
// races and classes put them in their lists, and the spells come after the classes they name.
inline void BuildTestWorld() {
  TWorld& w = World();
  // Starts from an empty world, so that nothing a former test added, such as the spells of
  // MakeArchmage, carries over.
  w.Clear();
  w.CampaignName = "Sheet test world";
  for (const TSkillDef& d : SkillDefs()) {
    TBaseSkill* s = w.FindOrCreateSkill(d.name);
    s->KeyAbility = d.key;
    s->TrainedOnly = d.trainedOnly;
  }
  // MakeSpellcaster names two of these domains, Good and Healing, as plain text, so the spelling
  // has to agree.
  for (const char* name : {"(none)", "Good", "Healing", "Sun", "War"}) w.FindOrCreateDomain(name);
  for (const char* name : {"Common", "Dwarven", "Elven", "Gnome", "Goblin", "Halfling", "Orc",
                           "Draconic", "Sylvan"})
    w.FindOrCreateLanguage(name);

  // Races: the armour class base of 10 comes from the race.
  TBaseRace* human = w.FindOrCreateRace("Human");
  human->Size = 4;
  human->Points.SetArmorClass(10);
  human->Points.SetSpeed(30);
  human->FreeLanguages.Add(w.FindOrCreateLanguage("Common"));
  human->RaceFlags = 1;  // one more skill point per level
  human->Points.SetFeats(1);
  TBaseRace* dwarf = w.FindOrCreateRace("Dwarf");
  dwarf->Size = 4;
  dwarf->Points.SetArmorClass(10);
  dwarf->Points.SetSpeed(20);
  // Race changes are kept apart from the base scores a character is given: the fighter's base
  // Constitution of 14 becomes 16 and her Charisma of 10 becomes 8.
  dwarf->Abilities.SetConstitution(2);
  dwarf->Abilities.SetCharisma(-2);
  dwarf->FreeLanguages.Add(w.FindOrCreateLanguage("Common"));
  dwarf->FreeLanguages.Add(w.FindOrCreateLanguage("Dwarven"));
  // Race abilities: one without a description, one too long for a line.
  for (const auto& [name, description] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Darkvision", "60 ft."},
           {"Stonecunning", "+2 on Search checks to notice unusual stonework; a check for it whenever "
                            "passing within 10 ft."},
           {"Poison resistance", "+2 on saves against poison"},
           {"Orc and goblin foes", ""}}) {
    auto* ability = new TRaceAbility;
    ability->SetName(name);
    ability->SetDescription(description);
    dwarf->RaceAbilities.Add(ability);
  }
  TBaseRace* halfling = w.FindOrCreateRace("Halfling");
  // One size step below the human and the dwarf, which are both 4.
  halfling->Size = 3;
  halfling->Points.SetArmorClass(10);
  halfling->Points.SetSpeed(20);
  halfling->Abilities.SetDexterity(2);
  halfling->Abilities.SetStrength(-2);
  // One point on each of the three saves, on top of what the class gives.
  halfling->Saves.SetFortitude(1);
  halfling->Saves.SetReflex(1);
  halfling->Saves.SetWillpower(1);
  halfling->FreeLanguages.Add(w.FindOrCreateLanguage("Common"));
  halfling->FreeLanguages.Add(w.FindOrCreateLanguage("Halfling"));

  // Feats.
  for (const char* name : {"Alertness", "Cleave", "Combat Casting", "Dodge", "Improved Initiative",
                           "Power Attack", "Scribe Scroll", "Toughness", "Two-Weapon Fighting",
                           "Weapon Focus", "Weapon Finesse", "Spell Focus", "Skill Focus",
                           "Armor Proficiency (light)", "Shield Proficiency",
                           "Simple Weapon Proficiency", "Lightning Reflexes", "Iron Will",
                           "Extend Spell", "Quicken Spell", "Empower Spell", "Maximize Spell",
                           "Spell Penetration", "Great Fortitude", "Silent Spell", "Still Spell"})
    w.FindOrCreateFeat(name);

  // Weapon proficiencies.
  for (const char* name : {"Longsword", "Handaxe", "Shortbow", "Dagger", "Quarterstaff",
                           "Short sword", "Strike, unarmed", "Crossbow, light"})
    w.FindOrCreateWeapon(name)->Category = 1;

  // Fighter: full attack, good Fortitude, 2 skill points, bonus feats.
  TBaseClass* fighter = w.FindOrCreateClass("Fighter");
  fighter->HitDie = 10;
  // Rate 4 gives n * 4 / 4 = n, so the base attack equals the level.
  SetProgression(fighter, 4, true, false, false, 2);
  for (const char* s : {"Climb", "Craft", "Handle Animal", "Jump", "Ride", "Swim"})
    fighter->MainSkills.Add(Skill(s));
  // Cross-class skills have a list of their own; MakeFighter buys Listen from it.
  for (const char* s : {"Listen", "Spot", "Intimidate"}) fighter->CrossClassSkills.Add(Skill(s));
  // The count belongs to the single level and is not a running total: a fighter of level 3 has two
  // bonus feats, from levels 1 and 2.
  for (int n : {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}) fighter->LevelAt(n).Points.SetBonusFeatCount(1);
  for (const char* name : {"Longsword", "Handaxe", "Shortbow", "Dagger", "Strike, unarmed"})
    fighter->FreeWeapons.Add(w.FindOrCreateWeapon(name));
  fighter->FreeFeats.Add(Feat("Armor Proficiency (light)"));
  fighter->FreeFeats.Add(Feat("Shield Proficiency"));
  // Starting gold of 6d4 times 10, from 60 to 240.
  fighter->GoldDice = 6;
  fighter->GoldDie = 4;
  fighter->GoldMultiplier = 10;

  // Wizard: half attack, good Will, casts with Intelligence, spellbook (no known limit).
  TBaseClass* wizard = w.FindOrCreateClass("Wizard");
  wizard->HitDie = 4;
  wizard->CastingAbility = INT;
  wizard->CanSpecialise = true;
  // Rate 2 rounds down: level 1 has a base attack of 2 / 4 = 0, level 3 has 6 / 4 = 1.
  SetProgression(wizard, 2, false, false, true, 2);
  SetSpellTable(wizard, WizardSpells(), nullptr);
  for (const char* s : {"Concentration", "Craft", "Decipher Script", "Knowledge", "Spellcraft"})
    wizard->MainSkills.Add(Skill(s));
  for (const char* s : {"Listen", "Spot", "Hide"}) wizard->CrossClassSkills.Add(Skill(s));
  wizard->FreeFeats.Add(Feat("Scribe Scroll"));
  wizard->FreeWeapons.Add(w.FindOrCreateWeapon("Quarterstaff"));
  wizard->FreeWeapons.Add(w.FindOrCreateWeapon("Dagger"));
  AddAbility(wizard, 1, "Summon Familiar");
  // Wizard bonus feats come at these four levels, so MakeArchmage at level 20 has them all.
  for (int n : {5, 10, 15, 20}) wizard->LevelAt(n).Points.SetBonusFeatCount(1);

  // Cleric: three-quarter attack, good Fortitude and Will, Wisdom, domain slot,
  // every cleric spell known.
  TBaseClass* cleric = w.FindOrCreateClass("Cleric");
  cleric->HitDie = 8;
  cleric->CastingAbility = WIS;
  cleric->DomainBonusSpell = true;
  cleric->CanSelectDomains = true;
  // With this set, MakeSpellcaster adds spells for the wizard only and none for the cleric.
  cleric->AllClassSpells = 1;
  cleric->DivineSpells = true;
  // Rate 3 gives 2 * 3 / 4 = 1 at level 2, the level MakeSpellcaster uses.
  SetProgression(cleric, 3, true, false, true, 2);
  SetSpellTable(cleric, ClericSpells(), nullptr);
  for (const char* s : {"Concentration", "Craft", "Diplomacy", "Heal", "Knowledge", "Spellcraft"})
    cleric->MainSkills.Add(Skill(s));
  for (const char* s : {"Listen", "Spot"}) cleric->CrossClassSkills.Add(Skill(s));
  AddAbility(cleric, 1, "Turn Undead");
  AddAbility(cleric, 1, "Spontaneous Casting");

  // Sorcerer: Charisma, known spells limited.
  TBaseClass* sorcerer = w.FindOrCreateClass("Sorcerer");
  sorcerer->HitDie = 4;
  sorcerer->CastingAbility = CHA;
  SetProgression(sorcerer, 2, false, false, true, 2);
  {
    // Spells per day follow from the spells known: 6 wherever at least one spell is known, -1
    // elsewhere. At level 4 that gives 6, 6, 6 and then -1, so a spell level opens in both tables
    // at the same class level.
    static int perDay[20][10];
    for (int n = 0; n < 20; ++n)
      for (int s = 0; s < 10; ++s) perDay[n][s] = SorcererKnown()[n][s] < 0 ? -1 : 6;
    SetSpellTable(sorcerer, perDay, SorcererKnown());
  }
  for (const char* s : {"Bluff", "Concentration", "Craft", "Spellcraft"})
    sorcerer->MainSkills.Add(Skill(s));

  // Rogue: every skill a class skill except two it only knows cross-class.
  TBaseClass* rogue = w.FindOrCreateClass("Rogue");
  rogue->HitDie = 6;
  SetProgression(rogue, 3, false, true, false, 8);
  // Two skills go into the cross-class list. Handle Animal, Heal, Ride and Survival go into
  // neither list, and the remaining 29 of the 35 become class skills.
  for (const TSkillDef& d : SkillDefs()) {
    const std::string name = d.name;
    if (name == "Concentration" || name == "Spellcraft")
      rogue->CrossClassSkills.Add(Skill(name));
    else if (name != "Handle Animal" && name != "Heal" && name != "Ride" && name != "Survival")
      rogue->MainSkills.Add(Skill(name));
  }
  // The three steps share group 1, and a rogue of level 5, as in MakeSkillful, has reached each of
  // them, so the sheet has to deal with a whole group.
  AddAbility(rogue, 1, "Sneak Attack +1d6", 1);
  AddAbility(rogue, 3, "Sneak Attack +2d6", 1);
  AddAbility(rogue, 5, "Sneak Attack +3d6", 1);
  AddAbility(rogue, 2, "Evasion");
  AddAbility(rogue, 3, "Uncanny Dodge");
  // The 0 is the default group, written out only to reach the last argument, which makes this
  // ability optional.
  AddAbility(rogue, 4, "Trap Sense +1", 0, true);

  // Seven small classes for the class column.
  for (const char* name : {"Bard", "Barbarian", "Druid", "Monk", "Paladin", "Ranger", "Warlock"}) {
    // These classes get only a hit die and a progression: no skills, weapons, feats or spells.
    TBaseClass* cls = w.FindOrCreateClass(name);
    cls->HitDie = 8;
    SetProgression(cls, 3, true, true, true, 4);
  }

  // Spells.
  const TSpellDef spells[] = {
      {"Detect Magic", "Divination", 0, 0, 0, 1 | 2, "Wizard", 0},
      {"Light", "Evocation", 0, 0, 0, 1 | 4, "Wizard", 0},
      {"Read Magic", "Divination", 0, 0, 0, 1 | 2 | 8, "Wizard", 0},
      {"Magic Missile", "Evocation", 0, 0, 1, 1 | 2, "Wizard", 1},
      {"Sleep", "Enchantment", 3, 3, 1, 1 | 2 | 4, "Wizard", 1},
      {"Shield", "Abjuration", 0, 0, 0, 1 | 2, "Wizard", 1},
      {"Web", "Conjuration", 2, 3, 0, 1 | 2 | 4, "Wizard", 2},
      {"Fireball", "Evocation", 2, 2, 1, 1 | 2 | 4, "Wizard", 3},
      {"Guidance", "Divination", 3, 3, 1, 1 | 2, "Cleric", 0},
      {"Bless", "Enchantment", 0, 0, 1, 1 | 2 | 16, "Cleric", 1},
      {"Cure Light Wounds", "Conjuration", 3, 2, 1, 1 | 2, "Cleric", 1},
      {"Hold Person", "Enchantment", 3, 3, 1, 1 | 2 | 8 | 16, "Cleric", 2},
      {"Commune", "Divination", 0, 0, 0, 1 | 2 | 4 | 16 | 32, "Cleric", 5},
  };
  // Runs after the classes are set up, since each definition looks up its class by name.
  for (const TSpellDef& d : spells) DefineSpell(d);

  // Equipment of the shop.
  DefineWeapon("Longsword", 1, 8, 19, 2, 0, 4, 4);
  DefineWeapon("Handaxe", 1, 6, 20, 3, 0, 3, 3);
  DefineWeapon("Shortbow", 1, 6, 20, 3, 60, 2, 4, 16);
  DefineWeapon("Dagger", 1, 4, 19, 2, 10, 1, 2, 64);
  DefineWeapon("Quarterstaff", 1, 6, 20, 2, 0, 4, 5, 1);
  TDNDItem* shirt = DefineItem("Chain shirt", 1, 25, 4);
  shirt->ArmorBonus = 4;
  // Caps the Dexterity bonus to armour class. The fighter's Dexterity of 12 gives 1 and stays
  // below it, so she has 10 + 4 for the shirt + 1 for the shield + 1 = 16.
  shirt->MaxDexBonus = 4;
  TDNDItem* shield = DefineItem("Shield, small wooden", 1, 5, 3);
  // Has the same item type as the chain shirt; the flag below is what sets the shield apart.
  shield->ArmorBonus = 1;
  shield->Flags = 32;
  DefineItem("Backpack", 2, 2, 4);
  DefineItem("Bedroll", 2, 5, 4);
  DefineItem("Rope, hempen (50 ft.)", 2, 10, 4);
  DefineItem("Rations, trail (per day)", 5, 1, 4);
  DefineItem("Spellbook", 3, 3, 4);
  DefineItem("Spell component pouch", 3, 2, 4);
  DefineItem("Holy symbol, silver", 3, 1, 4);
  DefineItem("Thieves' tools", 3, 1, 4);
  DefineItem("Ink (1 oz. vial)", 2, 0, 4);
}

// ---- building characters -------------------------------------------------------

inline void SetAbilities(TCharacter& c, std::initializer_list<int> scores) {
  int i = 0;
  for (int score : scores) c.BaseEffects.Abilities.Set(i++, score);
}

// The level is set first and then each level from 1 up gets the same roll: three fighter levels at
// 7 give 21 hit points before Constitution. The entry is returned because LearnBonusFeat needs the
// class that grants the feat.
inline TTrainedClass* GiveClass(TCharacter& c, const std::string& name, int level, int roll) {
  TTrainedClass* cls = c.AddClass(Class(name));
  cls->SetLevel(level);
  for (int n = 1; n <= level; ++n) cls->SetHitPointRoll(n, roll);
  return cls;
}

// The item has to be in the world already: FindItem is used here, and its result goes straight to
// Buy.
inline void GiveItem(TCharacter& c, const std::string& name, bool equip) {
  c.Buy(World().FindItem(name), true);
  // Relies on Buy putting the new item at the end of the inventory.
  if (equip) c.Equip(c.Inventory.Last(), 0);
}

// The class is the one that pays for the ranks. The parameter separates entries of one skill, so
// Knowledge (arcana) and Knowledge (religion) are two rows.
inline TTrainedSkill* GiveRanks(TCharacter& c, const std::string& cls, const std::string& skill,
                                double ranks, const std::string& parameter = std::string()) {
  TTrainedSkill* entry = c.AddSkillRank(Class(cls), Skill(skill), parameter);
  // Set and not added, so the entry ends up with exactly the given ranks whatever AddSkillRank put
  // there.
  entry->Ranks = ranks;
  return entry;
}

inline void GiveSpell(TCharacter& c, const std::string& cls, const std::string& spell, int level) {
  c.AddSpell(Class(cls), World().FindSpell(spell), level);
}

inline void SetMoney(TCharacter& c, int pp, int gp, int sp, int cp) {
  c.Money.Platinum = pp;
  c.Money.Gold = gp;
  c.Money.Silver = sp;
  c.Money.Copper = cp;
}

// Dwarf fighter 3 with armour, shield, three weapons in both hands and three languages.
inline void MakeFighter(TCharacter& c) {
  c.SetName("Brunhild Ironfist");
  c.SetRace(Race("Dwarf"));
  c.Alignment = 2;  // Lawful Good
  // Base scores; the dwarf's changes to Constitution and Charisma come on top.
  SetAbilities(c, {16, 12, 14, 10, 11, 10});
  TTrainedClass* fighter = GiveClass(c, "Fighter", 3, 7);
  // Coins are kept in memory only: a character read back from a saved file does not have them, so
  // expected sheets must come from the same source as the sheet under test.
  SetMoney(c, 2, 15, 7, 3);
  GiveRanks(c, "Fighter", "Climb", 4);
  GiveRanks(c, "Fighter", "Swim", 3);
  // Listen is a cross-class skill for the fighter, while Climb and Swim are class skills, so both
  // kinds appear on the sheet.
  GiveRanks(c, "Fighter", "Listen", 2);
  c.LearnFeat(Feat("Power Attack"), "");
  c.LearnFeat(Feat("Weapon Focus"), "Longsword");
  // Charged to the fighter's bonus feats, unlike the two feats before it.
  c.LearnBonusFeat(Feat("Cleave"), "", fighter);
  // Goblin is the third language; Common and Dwarven come free with the race.
  c.AddLanguage(World().FindLanguage("Goblin"));
  // The armour and the three weapons are equipped in this order, longsword before handaxe, each
  // with the same second argument of 0.
  for (const char* item : {"Chain shirt", "Shield, small wooden", "Longsword", "Handaxe", "Shortbow"})
    GiveItem(c, item, true);
  for (const char* item : {"Backpack", "Bedroll", "Rope, hempen (50 ft.)"}) GiveItem(c, item, false);
  c.DualWield = 1;
  c.Personality = "Broad, scarred and loud.";
  // The \r\n is a hard line break inside the text, which the sheet has to keep apart from its own
  // wrapping.
  c.History = "Third daughter of a smith.\r\nLeft the hold after the flood.";
  c.Goals = "Win back the family anvil.";
}

// Human wizard 3 / cleric 2: spells of several levels, a domain slot, bonus spells.
inline void MakeSpellcaster(TCharacter& c) {
  c.SetName("Aldous Quill");
  c.SetRace(Race("Human"));
  c.Alignment = 32;  // Neutral
  SetAbilities(c, {8, 14, 12, 16, 15, 10});
  // The order of the calls puts the wizard first. Base attack adds up over the classes: 1 from
  // wizard 3 and 1 from cleric 2 give 2.
  GiveClass(c, "Wizard", 3, 3);
  GiveClass(c, "Cleric", 2, 5);
  c.Domain1 = "Good";
  c.Domain2 = "Healing";
  SetMoney(c, 0, 42, 0, 0);
  for (const char* spell : {"Magic Missile", "Detect Magic", "Web", "Sleep", "Light", "Shield"}) {
    // The levels have to agree with the spell table of BuildTestWorld: Web is 2, Detect Magic and
    // Light are 0, the other three are 1. Wrapping the name in std::string compares the text,
    // where comparing two char pointers would compare addresses.
    const int level = std::string(spell) == "Web" ? 2
                      : (std::string(spell) == "Detect Magic" || std::string(spell) == "Light") ? 0
                                                                                             : 1;
    GiveSpell(c, "Wizard", spell, level);
  }
  GiveRanks(c, "Wizard", "Spellcraft", 6);
  GiveRanks(c, "Wizard", "Concentration", 5);
  GiveRanks(c, "Wizard", "Knowledge", 4, "arcana");
  GiveRanks(c, "Cleric", "Heal", 3);
  // Knowledge is bought a second time, now by the cleric and with another parameter, so the sheet
  // shows rows for one skill from two classes.
  GiveRanks(c, "Cleric", "Knowledge", 2, "religion");
  c.LearnFeat(Feat("Combat Casting"), "");
  c.LearnFeat(Feat("Spell Focus"), "Evocation");
  c.AddLanguage(World().FindLanguage("Draconic"));
  c.AddLanguage(World().FindLanguage("Elven"));
  GiveItem(c, "Quarterstaff", true);
  GiveItem(c, "Dagger", true);
  for (const char* item : {"Spellbook", "Spell component pouch", "Holy symbol, silver", "Ink (1 oz. vial)"})
    GiveItem(c, item, false);
}

// Halfling rogue 5 who holds more skill rows than the main page.
inline void MakeSkillful(TCharacter& c) {
  c.SetName("Pip Underbough");
  c.SetRace(Race("Halfling"));
  c.Alignment = 64;  // Chaotic Neutral
  SetAbilities(c, {10, 17, 12, 14, 10, 13});
  GiveClass(c, "Rogue", 5, 4);
  // The coins are deliberately not changed up: 12 silver and 30 copper are worth 1.5 gold, so the
  // purse is worth 8.5 gold in all.
  SetMoney(c, 0, 7, 12, 30);
  GiveRanks(c, "Rogue", "Hide", 8);
  GiveRanks(c, "Rogue", "Move Silently", 8);
  GiveRanks(c, "Rogue", "Open Lock", 6);
  // Each parameter makes a row of its own. Knowledge comes to six rows, and Craft, Profession and
  // Perform to two each, which is what fills the sheet beyond its main page.
  GiveRanks(c, "Rogue", "Knowledge", 2, "arcana");
  GiveRanks(c, "Rogue", "Knowledge", 3, "architecture");
  GiveRanks(c, "Rogue", "Knowledge", 1, "local");
  GiveRanks(c, "Rogue", "Sleight of Hand", 5);
  // The one cross-class skill here; the other ranks are in class skills of the rogue.
  GiveRanks(c, "Rogue", "Spellcraft", 2);
  GiveRanks(c, "Rogue", "Tumble", 8);
  GiveRanks(c, "Rogue", "Use Magic Device", 4);
  GiveRanks(c, "Rogue", "Profession", 2, "cook");
  GiveRanks(c, "Rogue", "Profession", 1, "sailor");
  GiveRanks(c, "Rogue", "Knowledge", 1, "nature");
  GiveRanks(c, "Rogue", "Knowledge", 1, "history");
  GiveRanks(c, "Rogue", "Knowledge", 2, "dungeoneering");
  GiveRanks(c, "Rogue", "Craft", 2, "traps");
  GiveRanks(c, "Rogue", "Craft", 1, "locks");
  GiveRanks(c, "Rogue", "Perform", 1, "flute");
  GiveRanks(c, "Rogue", "Perform", 1, "drums");
  c.LearnFeat(Feat("Weapon Finesse"), "Dagger");
  c.LearnFeat(Feat("Dodge"), "");
  GiveItem(c, "Dagger", true);
  GiveItem(c, "Thieves' tools", false);
}

// Human fighter 1 whose three texts run over several pages.
inline void MakeStoryteller(TCharacter& c) {
  c.SetName("Wenna of the Long Road");
  c.SetRace(Race("Human"));
  c.Alignment = 8;  // Chaotic Good
  SetAbilities(c, {13, 13, 13, 13, 13, 13});
  GiveClass(c, "Fighter", 1, 10);
  SetMoney(c, 0, 0, 0, 0);
  std::string looks;
  const char* const traits[] = {
      "She wears a travelling cloak the colour of wet slate, patched at both elbows.",
      "Her hair is cropped short and streaked with early grey.",
      "A thin white scar runs from her left ear down to the collar of her tunic, and she "
      "touches it without noticing whenever she is asked about the war.",
      "Her boots are older than her sword."};
  // Repeats the four sentences 15 times. A break follows each eighth sentence, so there are seven
  // paragraphs of eight and a last one of four that ends in a space, not in a break.
  for (int i = 0; i < 60; ++i) {
    looks += traits[i % 4];
    looks += (i % 8 == 7) ? "\r\n" : " ";
  }
  c.Personality = looks;
  std::string history;
  // Fourteen paragraphs, each longer than a line and each closed by \r\n, the last one included.
  for (int i = 1; i <= 14; ++i) {
    history += "Year " + std::to_string(i) +
               ": the caravan crossed the salt flats again, lost a wagon to the wind, found "
               "work in a river town and moved on before the winter closed the passes.";
    history += "\r\n";
  }
  c.History = history;
  // Two cases for the line wrapping: an empty line between paragraphs, and a word of 90 + 4 = 94
  // characters with no space to break at.
  c.Goals = "To reach the sea.\r\n\r\nTo " + std::string(90, 'r') + "est.";
}

// A 20th-level single-class wizard with a full spellbook.
inline void MakeArchmage(TCharacter& c) {
  static const char* const kSchools[] = {"Abjuration", "Conjuration", "Divination",
                                         "Enchantment", "Evocation", "Illusion",
                                         "Necromancy", "Transmutation"};
  // Adds 60 wizard spells, six for each spell level from 0 to 9. They stay in the shared world
  // after this call, until it is cleared.
  for (int s = 0; s <= 9; ++s)
    for (int k = 1; k <= 6; ++k) {
      const std::string name = "Arcane study " + std::to_string(s) + "." + std::to_string(k);
      // The remainders spread the values over the spells: for s = 9 and k = 6 the school index is
      // 15 % 8 = 7, the save type 2, the save effect 0, the resistance 0 and the components 30.
      DefineSpell({name.c_str(), kSchools[(s + k) % 8], k % 4, k % 6, k % 3, k * 5 % 64, "Wizard", s});
    }
  c.SetName("Ysolde the Grey");
  c.SetRace(Race("Human"));
  c.Alignment = 16;
  SetAbilities(c, {10, 14, 14, 18, 12, 10});
  // Five increases, all on Intelligence, raise the base 18 to 23.
  c.AbilityIncreases = {INT, INT, INT, INT, INT};
  GiveClass(c, "Wizard", 20, 4);
  // Runs after the loop above, so the spellbook takes in the 60 new spells and the eight wizard
  // spells of BuildTestWorld, 68 in all. The level comes from the spell's own entry for the
  // wizard.
  for (TBaseSpell* spell : World().Spells)
    for (const auto& level : spell->Levels)
      if (level->Class == Class("Wizard")) c.AddSpell(Class("Wizard"), spell, level->Level);
  // 23 is the most ranks a class skill can have at level 20, which is level + 3.
  GiveRanks(c, "Wizard", "Spellcraft", 23);
  GiveRanks(c, "Wizard", "Concentration", 23);
  GiveRanks(c, "Wizard", "Knowledge", 23, "arcana");
  GiveRanks(c, "Wizard", "Knowledge", 20, "the planes");
  for (const char* feat : {"Extend Spell", "Quicken Spell", "Empower Spell", "Maximize Spell",
                           "Spell Penetration", "Silent Spell", "Still Spell", "Iron Will"})
    c.LearnFeat(Feat(feat), "");
  GiveItem(c, "Quarterstaff", true);
  GiveItem(c, "Spellbook", false);
  c.Personality = "Tall, patient, and always a little cold.";
}

}  // namespace sheettest
