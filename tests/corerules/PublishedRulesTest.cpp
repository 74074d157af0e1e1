// Characters worked out by hand from the published 3.0 tables, one table of
// small characters per rule; each row's value is the table's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterCheck.h"
#include "character/DNDCharacterChoices.h"
#include "model/DNDRandom.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDSheetValues.h"
#include "CoreRulesCharacter.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

namespace {

class PublishedRules : public CoreRulesCharacterTest {
protected:
  PublishedRules() : CoreRulesCharacterTest(18) {}

  // Buys a shop item for nothing and puts it into combat kit 1.
  void Wear(const std::string& name) {
    TDNDItem* item = World().FindItem(name);
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(hero.Buy(item, true));
    ASSERT_TRUE(hero.Equip(hero.Inventory.Last(), 0)) << name;
    hero.Recalculate();
  }

  // Puts `pounds` of gear into the backpack (the inventory).
  void Carry(int pounds) {
    ASSERT_TRUE(hero.Buy(World().FindItem("Chest (empty)"), true));
    hero.Inventory.Last()->Weight = pounds;
    hero.Recalculate();
  }

  void Learn(const std::string& feat, const std::string& parameter = std::string()) {
    TBaseFeat* f = World().FindFeat(feat);
    ASSERT_NE(f, nullptr) << feat;
    ASSERT_NE(hero.LearnFeat(f, parameter), nullptr) << feat;
    hero.Recalculate();
  }

  void Ranks(const std::string& cls, const std::string& skill, double ranks,
             const std::string& field = std::string()) {
    TBaseSkill* s = World().FindSkill(skill);
    ASSERT_NE(s, nullptr) << skill;
    TTrainedSkill* entry = hero.AddSkillRank(World().FindClass(cls), s, field);
    ASSERT_NE(entry, nullptr) << skill;
    entry->Ranks = ranks;
    hero.Recalculate();
  }

  TBaseSkill* Skill(const std::string& name) {
    TBaseSkill* s = World().FindSkill(name);
    EXPECT_NE(s, nullptr) << name;
    return s;
  }
};

// Table: Armor (speed columns 30 ft. / 20 ft.); monk fast movement is for an
// unarmoured monk only; barbarian fast movement adds before armour slows.
TEST_F(PublishedRules, ArmourSlowsMovement) {
  struct Row {
    const char* race;
    ClassLevels cls;
    const char* armour;  // nullptr: none
    int speed;
  } rows[] = {
      {"Human", {"Fighter", 1}, nullptr, 30},
      {"Human", {"Fighter", 1}, "Breastplate", 20},
      {"Human", {"Fighter", 1}, "Chain shirt", 30},
      {"Human", {"Fighter", 1}, "Full plate", 20},
      {"Dwarf", {"Fighter", 1}, "Breastplate", 15},
      {"Halfling", {"Rogue", 1}, "Leather (Small)", 20},
      {"Halfling", {"Fighter", 1}, "Chainmail (Small)", 15},
      {"Human", {"Fighter", 1}, "Shield, large, steel", 30},
      {"Human", {"Monk", 3}, nullptr, 40},
      {"Human", {"Monk", 3}, "Leather", 30},
      {"Human", {"Barbarian", 1}, "Hide", 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.race) + " " + row.cls.name + " in " + (row.armour ? row.armour : "nothing"));
    Build(row.race, {row.cls});
    if (row.armour) Wear(row.armour);
    EXPECT_EQ(hero.MovementSpeed(), row.speed);
  }
}

// Table: Armor (check penalty) with the skill texts: Swim takes it twice
// (3.5 Swim; 3.0 counted pounds of gear), Table: Skill Synergies (+2 from 5
// ranks), Hide's size modifier (Small +4, Large -4).
TEST_F(PublishedRules, SkillTotalsCarryTheirMiscPart) {
  Build("Human", {{"Fighter", 4}});
  Wear("Full plate");            // check penalty -6
  Wear("Shield, large, wooden");  // -2
  EXPECT_EQ(hero.ArmorCheckPenalty(), -8);
  struct Row {
    const char* skill;
    int misc;
  } armoured[] = {{"Climb", -8}, {"Jump", -8}, {"Swim", -16}, {"Listen", 0}, {"Hide", -8}};
  for (const Row& row : armoured) {
    SCOPED_TRACE(row.skill);
    EXPECT_EQ(hero.SkillMisc(Skill(row.skill)), row.misc);
  }
  Ranks("Fighter", "Climb", 4);
  EXPECT_DOUBLE_EQ(hero.TrainedSkillTotal(hero.Skills.FindBySkill(Skill("Climb"))), 4 - 8);
  EXPECT_DOUBLE_EQ(hero.UntrainedSkillTotal(Skill("Swim")), -16);

  // Tumble 5 ranks helps Balance and Jump; 4 ranks help nothing.
  Build("Human", {{"Rogue", 2}}, {10, 14, 10, 10, 10, 10});
  Ranks("Rogue", "Tumble", 4);
  EXPECT_EQ(hero.SkillMisc(Skill("Balance")), 0);
  Ranks("Rogue", "Tumble", 5);
  EXPECT_EQ(hero.SkillMisc(Skill("Balance")), 2);
  EXPECT_EQ(hero.SkillMisc(Skill("Jump")), 2);
  EXPECT_EQ(hero.SkillMisc(Skill("Tumble")), 0);
  EXPECT_DOUBLE_EQ(hero.UntrainedSkillTotal(Skill("Balance")), 2 + 2);
  // Two helping skills add up: Jump 5 gives Tumble +2 as well.
  Ranks("Rogue", "Jump", 5);
  EXPECT_EQ(hero.SkillMisc(Skill("Tumble")), 2);

  // Move Silently: the halfling's racial +2 (Races, Halfling).
  struct SizeRow {
    const char* race;
    int hide;
    int moveSilently;
  } sizes[] = {{"Halfling", 4, 2}, {"Gnome", 4, 0}, {"Human", 0, 0}, {"Dwarf", 0, 0}};
  for (const SizeRow& row : sizes) {
    SCOPED_TRACE(row.race);
    Build(row.race, {{"Rogue", 1}});
    EXPECT_EQ(hero.SkillMisc(Skill("Hide")), row.hide);
    EXPECT_EQ(hero.SkillMisc(Skill("Move Silently")), row.moveSilently);
  }
}

// Knowledge synergies by field (3.5 Knowledge, with the 3.0 skill names):
// arcana helps Spellcraft, architecture and engineering Search, local Gather
// Information, nobility and royalty Diplomacy, geography, nature and the
// planes Wilderness Lore; history and religion help no skill. Each field is
// a skill of its own, so two fields that help the same skill add up.
TEST_F(PublishedRules, KnowledgeHelpsOnlyWhatItsFieldHelps) {
  const char* const helped[] = {"Spellcraft", "Search", "Gather Information", "Diplomacy", "Wilderness Lore"};
  struct Row {
    std::vector<std::pair<const char*, double>> fields;  // Knowledge (field) and its ranks
    std::array<int, 5> misc;                              // of `helped`, in order
  } rows[] = {
      {{{"arcana", 8}}, {2, 0, 0, 0, 0}},
      {{{"arcana", 5}}, {2, 0, 0, 0, 0}},
      {{{"arcana", 4}}, {0, 0, 0, 0, 0}},
      {{{"architecture and engineering", 5}}, {0, 2, 0, 0, 0}},
      {{{"local", 6}}, {0, 0, 2, 0, 0}},
      {{{"nobility and royalty", 5}}, {0, 0, 0, 2, 0}},
      {{{"nature", 5}}, {0, 0, 0, 0, 2}},
      {{{"history", 8}}, {0, 0, 0, 0, 0}},
      {{{"religion", 8}}, {0, 0, 0, 0, 0}},
      {{{"local", 4}, {"arcana", 4}}, {0, 0, 0, 0, 0}},
      {{{"arcana", 5}, {"local", 5}}, {2, 0, 2, 0, 0}},
      {{{"geography", 5}, {"nature", 5}}, {0, 0, 0, 0, 4}},
  };
  for (const Row& row : rows) {
    std::string what;
    for (const auto& [field, ranks] : row.fields) what += std::string(field) + " " + std::to_string(ranks) + " ";
    SCOPED_TRACE(what);
    Build("Human", {{"Bard", 5}}, {10, 10, 10, 10, 10, 10});
    for (const auto& [field, ranks] : row.fields) Ranks("Bard", "Knowledge", ranks, field);
    for (std::size_t i = 0; i < row.misc.size(); ++i)
      EXPECT_EQ(hero.SkillMisc(Skill(helped[i])), row.misc[i]) << helped[i];
  }
  // The sheet prints the same: Spellcraft's misc +2 for a wizard's arcana 8.
  Build("Human", {{"Wizard", 5}}, {10, 10, 10, 10, 10, 10});
  Ranks("Wizard", "Knowledge", 8, "arcana");
  Ranks("Wizard", "Spellcraft", 1);
  EXPECT_DOUBLE_EQ(hero.TrainedSkillTotal(hero.Skills.FindBySkill(Skill("Spellcraft"))), 1 + 2);
  EXPECT_DOUBLE_EQ(hero.UntrainedSkillTotal(Skill("Diplomacy")), 0);
}

// Races (3.0): elf "+2 racial bonus on Listen, Search, and Spot checks",
// half-elf +1 on the same, gnome +2 Listen and +2 Alchemy, halfling +2 Climb,
// Jump, Move Silently and Listen; feats Alertness (+2 Listen and Spot) and
// Skill Focus (+2 on the chosen skill). Every row: no ranks bought.
TEST_F(PublishedRules, SkillBonusesOfRacesAndFeats) {
  struct Row {
    const char* race;
    const char* feat;       // nullptr: none
    const char* parameter;  // the feat's
    const char* skill;
    int misc;
  } rows[] = {
      {"Elf", nullptr, "", "Listen", 2},         {"Elf", nullptr, "", "Search", 2},
      {"Elf", nullptr, "", "Spot", 2},           {"Elf", nullptr, "", "Hide", 0},
      {"Half-Elf", nullptr, "", "Listen", 1},    {"Half-Elf", nullptr, "", "Search", 1},
      {"Half-Elf", nullptr, "", "Spot", 1},      {"Gnome", nullptr, "", "Listen", 2},
      {"Gnome", nullptr, "", "Alchemy", 2},      {"Gnome", nullptr, "", "Spot", 0},
      {"Halfling", nullptr, "", "Climb", 2},     {"Halfling", nullptr, "", "Jump", 2},
      {"Halfling", nullptr, "", "Listen", 2},    {"Halfling", nullptr, "", "Move Silently", 2},
      {"Halfling", nullptr, "", "Spot", 0},      {"Dwarf", nullptr, "", "Listen", 0},
      {"Half-Orc", nullptr, "", "Listen", 0},    {"Human", nullptr, "", "Listen", 0},
      {"Human", "Alertness", "", "Listen", 2},   {"Human", "Alertness", "", "Spot", 2},
      {"Elf", "Alertness", "", "Spot", 4},       {"Human", "Skill Focus", "Hide", "Hide", 2},
      {"Human", "Skill Focus", "Hide", "Spot", 0}, {"Halfling", "Skill Focus", "Climb", "Climb", 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.race) + " " + (row.feat ? row.feat : "") + " " + row.skill);
    Build(row.race, {{"Rogue", 1}});
    if (row.feat) Learn(row.feat, row.parameter);
    EXPECT_EQ(hero.SkillBonus(Skill(row.skill)), row.misc);
    EXPECT_DOUBLE_EQ(hero.RanksHeld(Skill(row.skill)), 0.0);
    EXPECT_EQ(hero.Skills.FindBySkill(Skill(row.skill)), nullptr);
  }

  // The elf ranger with 8 ranks in Listen and Spot and Alertness: 8 + 2 + 2.
  Build("Elf", {{"Ranger", 5}});
  Learn("Alertness");
  Ranks("Ranger", "Listen", 8);
  Ranks("Ranger", "Spot", 8);
  for (const char* skill : {"Listen", "Spot"}) {
    SCOPED_TRACE(skill);
    EXPECT_DOUBLE_EQ(hero.TrainedSkillTotal(hero.Skills.FindBySkill(Skill(skill))), 12.0);
    EXPECT_DOUBLE_EQ(hero.RanksHeld(Skill(skill)), 8.0);
    EXPECT_DOUBLE_EQ(hero.MaxRanks(Skill(skill)), 8.0);
  }
  for (const std::string& finding : CheckCharacter(hero)) EXPECT_NE(finding.rfind("Ranks:", 0), 0u) << finding;
  // Two Skill Focus feats give each its own skill.
  Build("Human", {{"Rogue", 1}});
  Learn("Skill Focus", "Hide");
  Learn("Skill Focus", "Listen");
  EXPECT_EQ(hero.SkillBonus(Skill("Hide")), 2);
  EXPECT_EQ(hero.SkillBonus(Skill("Listen")), 2);
  EXPECT_EQ(hero.SkillBonus(Skill("Spot")), 0);
}

// A game master's racial +4 Move Silently is a bonus: it buys no ranks and
// counts against no maximum; a bonus to one field of a skill helps that field.
TEST_F(PublishedRules, SkillBonusOfAWorldRaceIsNoRank) {
  TBaseRace* human = World().FindRace("Human");
  ASSERT_NE(human, nullptr);
  (new TTrainedSkill(Skill("Move Silently"), &human->Skills))->Ranks = 4;
  auto* arcana = new TTrainedSkill(Skill("Knowledge"), &human->Skills);
  arcana->Parameter = "arcana";
  arcana->Ranks = 3;
  Build("Human", {{"Wizard", 1}});
  EXPECT_EQ(hero.SkillMisc(Skill("Move Silently")), 4);
  EXPECT_DOUBLE_EQ(hero.UntrainedSkillTotal(Skill("Move Silently")), 4.0);
  EXPECT_DOUBLE_EQ(hero.RanksHeld(Skill("Move Silently")), 0.0);
  EXPECT_EQ(hero.RanksSpent(), 0);
  for (const std::string& finding : CheckCharacter(hero)) EXPECT_NE(finding.rfind("Ranks:", 0), 0u) << finding;
  TTrainedSkill* bought = hero.AddSkillRank(World().FindClass("Wizard"), Skill("Knowledge"), "religion");
  bought->Ranks = 2;
  hero.Recalculate();
  EXPECT_EQ(hero.SkillMisc(Skill("Knowledge"), "religion"), 0);
  EXPECT_EQ(hero.SkillMisc(Skill("Knowledge"), "arcana"), 3);
  EXPECT_DOUBLE_EQ(hero.TrainedSkillTotal(hero.Skills.FindBySkill(Skill("Knowledge"))), 2.0);
}

// Class tables, "Skill Points at 1st Level: (n + Int modifier) x4" and "at Each
// Additional Level"; multiclass characters get the x4 at their first level
// only, and an Intelligence increase gives no points back to earlier levels.
TEST_F(PublishedRules, SkillPointsPerLevel) {
  struct Row {
    const char* what;
    const char* race;
    std::vector<ClassLevels> classes;
    int intelligence;
    int increaseToInt;  // 0: none; else the level (4, 8) whose increase goes to Int
    std::vector<int> points;  // per class, in order
  } rows[] = {
      // fighter 2x4 + human 1 + 4; rogue 8 at its 1st level, not 32
      {"human fighter 1 / rogue 1", "Human", {{"Fighter", 1}, {"Rogue", 1}}, 10, 0, {13, 8}},
      {"elf rogue 1 / wizard 2", "Elf", {{"Rogue", 1}, {"Wizard", 2}}, 12, 0, {36, 3 + 3}},
      // levels 1-3 at Int 11 (+0), level 4 at Int 12 (+1): 8 + 2 + 2 + 3, human 3 + 4
      {"human fighter 4, Int 11 raised at 4th", "Human", {{"Fighter", 4}}, 11, 4, {22}},
      // the increase at 4th comes after the three wizard levels and the first rogue level
      {"elf wizard 3 / rogue 2, Int 13 raised at 4th", "Elf", {{"Wizard", 3}, {"Rogue", 2}}, 13, 4,
       {12 + 3 + 3, 10 + 10}},
      {"increase to another ability changes nothing", "Elf", {{"Rogue", 4}}, 12, 0, {36 + 27}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Build(row.race, row.classes, {10, 10, 10, row.intelligence, 10, 10});
    if (row.increaseToInt) {
      hero.AbilityIncreases[static_cast<size_t>(row.increaseToInt / 4 - 1)] = 3;
      hero.Recalculate();
    }
    ASSERT_EQ(hero.Classes.Count(), static_cast<int>(row.points.size()));
    for (size_t i = 0; i < row.points.size(); ++i)
      EXPECT_EQ(hero.ClassSkillPoints(hero.Classes.Items(static_cast<int>(i))), row.points[i]) << i;
  }
}

// Skills, "maximum rank in a class skill is the character's level + 3; if
// cross-class, half that"; exclusive skills only for the classes listing them.
TEST_F(PublishedRules, MaximumRanksFollowCharacterLevel) {
  struct Row {
    std::vector<ClassLevels> classes;
    const char* skill;
    double max;
  } rows[] = {
      {{{"Wizard", 1}, {"Rogue", 3}}, "Scry", 7.0},               // wizard's exclusive skill
      {{{"Rogue", 3}, {"Wizard", 1}}, "Use Magic Device", 7.0},   // rogue's exclusive skill
      {{{"Fighter", 3}, {"Rogue", 1}}, "Hide", 7.0},
      {{{"Fighter", 3}}, "Hide", 3.0},                            // cross-class: (3 + 3) / 2
      {{{"Fighter", 4}}, "Scry", 0.0},
      {{{"Fighter", 2}, {"Wizard", 2}}, "Spellcraft", 7.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.classes[0].name) + " " + row.skill);
    Build("Human", row.classes);
    EXPECT_DOUBLE_EQ(hero.MaxRanks(Skill(row.skill)), row.max);
  }
}

// Races, "Automatic Languages" and "Bonus Languages" (one per point of Int
// bonus); the druid's Druidic comes with the class.
TEST_F(PublishedRules, BonusLanguages) {
  struct Row {
    const char* race;
    const char* cls;
    int intelligence;
    int left;
  } rows[] = {
      {"Human", "Fighter", 10, 0}, {"Human", "Fighter", 14, 2}, {"Human", "Fighter", 6, 0},
      {"Dwarf", "Fighter", 12, 1}, {"Elf", "Wizard", 16, 3},    {"Human", "Druid", 10, 0},
      {"Gnome", "Druid", 13, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.race) + " " + row.cls + " Int " + std::to_string(row.intelligence));
    Build(row.race, {{row.cls, 1}}, {10, 10, 10, row.intelligence, 10, 10});
    EXPECT_EQ(hero.LanguageAllowance() - hero.FreeLanguages.Count(), row.left);
  }
  // A learned language takes a choice.
  Build("Human", {{"Fighter", 1}}, {10, 10, 10, 12, 10, 10});
  hero.AddLanguage(World().FindLanguage("Elven"));
  hero.Recalculate();
  EXPECT_EQ(hero.LanguageAllowance() - hero.FreeLanguages.Count(), 0);
}

// Feat Toughness: +3 hit points, and it may be taken again.
TEST_F(PublishedRules, ToughnessAddsHitPoints) {
  Build("Human", {{"Fighter", 1}}, {10, 10, 12, 10, 10, 10});
  EXPECT_EQ(hero.HitPointsTotal(), 11);
  Learn("Toughness");
  EXPECT_EQ(hero.HitPointsTotal(), 14);
  Learn("Toughness");
  EXPECT_EQ(hero.HitPointsTotal(), 17);
  EXPECT_EQ(hero.HitPointsMisc(), 6);
}

// Table: Two-Weapon Fighting Penalties (normal -6/-10; light off-hand -4/-8;
// Ambidexterity and Two-Weapon Fighting with a light off-hand -2/-2).
TEST_F(PublishedRules, TwoWeaponPenaltiesSeeFreeFeats) {
  struct Row {
    const char* cls;
    const char* offHand;
    int primary, off;
  } rows[] = {
      {"Fighter", "Sword, short", -4, -8},
      {"Fighter", "Longsword", -6, -10},
      {"Ranger", "Sword, short", -2, -2},
      {"Ranger", "Longsword", -4, -4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.cls) + " + " + row.offHand);
    Build("Human", {{row.cls, 1}});
    Wear("Longsword");
    Wear(row.offHand);
    hero.SetDualWield(true);
    EXPECT_EQ(hero.PrimaryHandPenalty(), row.primary);
    EXPECT_EQ(hero.OffHandPenalty(), row.off);
  }
  // The ranger's off-hand attack: base +1, Str +0, -2.
  Build("Human", {{"Ranger", 1}});
  Wear("Longsword");
  Wear("Sword, short");
  hero.SetDualWield(true);
  EXPECT_EQ(hero.WeaponAttackText(0), "-1");
  EXPECT_EQ(hero.WeaponAttackText(1), "-1");
}

// Ranger (3.0): "When wearing light armor or no armor, a ranger can fight
// with two weapons as if he or she had the feats Ambidexterity and
// Two-Weapon Fighting", and Improved Two-Weapon Fighting likewise. In medium
// or heavy armour the penalties are a fighter's (-4/-8 with a light
// off-hand), the off hand attacks once; learned feats count in any armour.
TEST_F(PublishedRules, TheRangersTwoWeaponStyleNeedsLightOrNoArmour) {
  struct Row {
    const char* cls;
    const char* armour;  // nullptr: none
    int primary, off;
    const char* offHandAttacks;
  } rows[] = {
      {"Ranger", nullptr, -2, -2, "8/3"},
      {"Ranger", "Leather", -2, -2, "8/3"},
      {"Ranger", "Chain shirt", -2, -2, "8/3"},
      {"Ranger", "Hide", -4, -8, "2"},
      {"Ranger", "Breastplate", -4, -8, "2"},
      {"Ranger", "Full plate", -4, -8, "2"},
      {"Fighter", "Leather", -4, -8, "2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.cls) + " in " + (row.armour ? row.armour : "nothing"));
    Build("Human", {{row.cls, 9}});
    if (row.armour) Wear(row.armour);
    Wear("Longsword");
    Wear("Sword, short");
    hero.SetDualWield(true);
    hero.Recalculate();
    EXPECT_EQ(hero.PrimaryHandPenalty(), row.primary);
    EXPECT_EQ(hero.OffHandPenalty(), row.off);
    // The off hand's attacks with the penalty: a second one at -5 with Improved Two-Weapon Fighting.
    EXPECT_EQ(hero.WeaponAttackText(1), row.offHandAttacks);
  }

  // Learned, the feats count in full plate.
  Build("Human", {{"Fighter", 9}}, {13, 15, 10, 10, 10, 10});
  Learn("Ambidexterity");
  Learn("Two-Weapon Fighting");
  Wear("Full plate");
  Wear("Longsword");
  Wear("Sword, short");
  hero.SetDualWield(true);
  hero.Recalculate();
  EXPECT_EQ(hero.PrimaryHandPenalty(), -2);
  EXPECT_EQ(hero.OffHandPenalty(), -2);
  EXPECT_FALSE(hero.FeatOnlyInLightArmour(World().FindFeat("Ambidexterity")));
  Build("Human", {{"Ranger", 9}});
  for (const char* feat : {"Ambidexterity", "Two-Weapon Fighting", "Improved Two-Weapon Fighting"})
    EXPECT_TRUE(hero.FeatOnlyInLightArmour(World().FindFeat(feat))) << feat;
  EXPECT_FALSE(hero.FeatOnlyInLightArmour(World().FindFeat("Track")));
  Build("Human", {{"Ranger", 8}});
  EXPECT_FALSE(hero.FeatOnlyInLightArmour(World().FindFeat("Improved Two-Weapon Fighting")));  // not yet granted
}

// Ability Scores, Strength: the modifier applies to melee and thrown damage;
// off-hand and two-handed attacks change the bonus only, a penalty applies in
// full; a plain bow takes the penalty, a crossbow none.
TEST_F(PublishedRules, StrengthPenaltyToDamage) {
  struct Row {
    int strength;
    std::vector<const char*> weapons;
    bool dual;
    std::vector<std::string> damage;  // unarmed, weapon 0, weapon 1
  } rows[] = {
      {8, {"Longsword"}, false, {"1d3-1", "1d8-1"}},
      {6, {"Greatsword"}, false, {"1d3-2", "2d6-2"}},
      {8, {"Longsword", "Dagger"}, true, {"1d3-1", "1d8-1", "1d4-1"}},
      {8, {"Longbow"}, false, {"1d3-1", "1d8-1"}},
      {8, {"Crossbow, light"}, false, {"1d3-1", "1d8"}},
      {14, {"Greatsword"}, false, {"1d3+2", "2d6+3"}},
      {14, {"Longsword", "Dagger"}, true, {"1d3+2", "1d8+2", "1d4+1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("Str " + std::to_string(row.strength) + " " + row.weapons[0]);
    Build("Human", {{"Fighter", 1}}, {row.strength, 10, 10, 10, 10, 10});
    for (const char* w : row.weapons) Wear(w);
    if (row.dual) hero.SetDualWield(true);
    for (size_t n = 0; n < row.damage.size(); ++n)
      EXPECT_EQ(hero.WeaponDamageText(static_cast<int>(n) - 1), row.damage[n]) << n;
  }
}

// Feat Improved Critical: "the threat range for the chosen weapon is doubled".
TEST_F(PublishedRules, ImprovedCriticalDoublesTheThreatRange) {
  struct Row {
    const char* weapon;
    const char* plain;
    const char* improved;
  } rows[] = {
      {"Longsword", "19-20/x2", "17-20/x2"},
      {"Rapier", "18-20/x2", "15-20/x2"},
      {"Battleaxe", "20/x3", "19-20/x3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.weapon);
    Build("Human", {{"Fighter", 8}});
    Wear(row.weapon);
    EXPECT_EQ(hero.WeaponCriticalText(0), row.plain);
    Learn("Improved Critical", World().FindItem(row.weapon)->Proficiency);
    EXPECT_EQ(hero.WeaponCriticalText(0), row.improved);
    EXPECT_EQ(hero.WeaponCriticalText(-1), "20/x2");  // the fist is not the feat's weapon
  }
}

// Paladin, Divine Grace: "Charisma bonus (if any)" to all saving throws.
TEST_F(PublishedRules, DivineGraceAddsABonusOnly) {
  struct Row {
    int charisma;
    int fort, ref, will;  // paladin 2: +3 / +0 / +0
  } rows[] = {{14, 5, 2, 2}, {10, 3, 0, 0}, {6, 3, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.charisma);
    Build("Human", {{"Paladin", 2}}, {10, 10, 10, 10, 10, row.charisma});
    EXPECT_EQ(hero.FortitudeSave(), row.fort);
    EXPECT_EQ(hero.ReflexSave(), row.ref);
    EXPECT_EQ(hero.WillSave(), row.will);
  }
}

// Cleric: one domain spell per spell level from 1st; Wizard, School
// Specialization: "one additional spell ... per spell level", 0-level included.
TEST_F(PublishedRules, ExtraSpellSlots) {
  Build("Human", {{"Cleric", 3}});
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Cleric"), 0), "");
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Cleric"), 1), "+1");
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Cleric"), 2), "+1");
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Cleric"), 3), "");  // no 3rd-level spells yet
  Build("Human", {{"Wizard", 1}});
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Wizard"), 1), "");
  hero.Specialisation = "Evocation";
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Wizard"), 0), "+1");
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Wizard"), 1), "+1");
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Wizard"), 2), "");
  Build("Human", {{"Sorcerer", 1}});
  hero.Specialisation = "Evocation";  // sorcerers cannot specialise
  EXPECT_EQ(hero.SpellSlotExtraText(Trained("Sorcerer"), 1), "");
}

// The Spells page's overview shows the extra slot as the sheet does.
TEST_F(PublishedRules, SpellOverviewShowsTheExtraSlot) {
  Build("Human", {{"Cleric", 3}}, {10, 10, 10, 10, 14, 10});
  EXPECT_EQ(SpellInfoColumn(hero, *Trained("Cleric"), 0).Castable, "4");
  EXPECT_EQ(SpellInfoColumn(hero, *Trained("Cleric"), 1).Castable, "2+1+1");
  EXPECT_EQ(SpellInfoColumn(hero, *Trained("Cleric"), 2).Castable, "1+1+1");
}

// Table: Bard Spells Known: "2*" provided the bard has a bonus spell there.
TEST_F(PublishedRules, BardSpellsKnownNeedABonusSpell) {
  struct Row {
    int level, charisma, spellLevel, known;
  } rows[] = {{2, 10, 1, 0}, {2, 12, 1, 2}, {3, 10, 1, 3}, {4, 13, 2, 0}, {4, 14, 2, 2}, {2, 10, 0, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE("bard " + std::to_string(row.level) + " Cha " + std::to_string(row.charisma));
    Build("Human", {{"Bard", row.level}}, {10, 10, 10, 10, 10, row.charisma});
    EXPECT_EQ(hero.KnownSpellLimit(Trained("Bard"), row.spellLevel), row.known);
  }
}

// Initiative: Dexterity modifier, plus Improved Initiative's +4; no base.
TEST_F(PublishedRules, Initiative) {
  struct Row {
    int dexterity;
    bool feat;
    int initiative;
  } rows[] = {{10, false, 0}, {14, false, 2}, {7, false, -2}, {12, true, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dexterity);
    Build("Human", {{"Fighter", 1}}, {10, row.dexterity, 10, 10, 10, 10});
    if (row.feat) Learn("Improved Initiative");
    EXPECT_EQ(hero.InitiativeBonus(), row.initiative);
  }
}

// Table: Carrying Capacity (Medium-size), with x4 per ten points above 29 and
// the Small multiplier 3/4.
TEST_F(PublishedRules, CarryingCapacity) {
  struct Row {
    const char* race;
    int strength;
    int light, medium, heavy;
  } rows[] = {
      {"Human", 1, 3, 6, 10},      {"Human", 10, 33, 66, 100},   {"Human", 11, 38, 76, 115},
      {"Human", 17, 86, 173, 260}, {"Human", 18, 100, 200, 300}, {"Human", 25, 266, 533, 800},
      {"Human", 26, 306, 617, 920}, {"Human", 29, 466, 933, 1400}, {"Human", 30, 532, 1064, 1600},
      {"Halfling", 10, 25, 50, 75},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.race) + " Str " + std::to_string(row.strength));
    Build(row.race, {{"Fighter", 1}}, {row.strength, 10, 10, 10, 10, 10});
    // The halfling's -2: raise the rolled score so the total is the row's.
    hero.BaseEffects.Abilities.Strength += row.strength - hero.AbilityScore(0);
    hero.Recalculate();
    ASSERT_EQ(hero.AbilityScore(0), row.strength);
    EXPECT_EQ(hero.LightLoad(), row.light);
    EXPECT_EQ(hero.MediumLoad(), row.medium);
    EXPECT_EQ(hero.HeavyLoad(), row.heavy);
  }
}

// SRD Carrying Capacity: Table: Carrying Capacity (Medium-size; Small x3/4)
// and Table: Carrying Loads (medium: max Dex +3, check -3, speed 20 / 15;
// heavy: +1, -6, 20 / 15); above the heavy load no Dexterity bonus and 5
// feet; "if your character is wearing armor, use the worse figure (from armor
// or from weight) for each category". The armour's weight counts.
TEST_F(PublishedRules, CarriedLoadsLimitLikeArmour) {
  using L = TCharacter::TLoad;
  struct Row {
    const char* race;
    int strength;
    const char* armour;  // nullptr: none
    int carried;         // pounds in all, the armour's included
    L load;
    int dex, check, speed;
  } rows[] = {
      {"Human", 10, nullptr, 33, L::Light, 4, 0, 30},
      {"Human", 10, nullptr, 34, L::Medium, 3, -3, 20},
      {"Human", 10, nullptr, 66, L::Medium, 3, -3, 20},
      {"Human", 10, nullptr, 67, L::Heavy, 1, -6, 20},
      {"Human", 10, nullptr, 100, L::Heavy, 1, -6, 20},
      {"Human", 10, nullptr, 101, L::Overloaded, 0, -6, 5},
      {"Human", 18, nullptr, 100, L::Light, 4, 0, 30},
      {"Halfling", 10, nullptr, 25, L::Light, 4, 0, 20},
      {"Halfling", 10, nullptr, 26, L::Medium, 3, -3, 15},
      {"Dwarf", 10, nullptr, 40, L::Medium, 3, -3, 15},
      {"Human", 18, "Full plate", 60, L::Light, 1, -6, 20},
      {"Human", 10, "Chain shirt", 70, L::Heavy, 1, -6, 20},
      {"Human", 13, "Breastplate", 60, L::Medium, 3, -4, 20},
      {"Human", 10, "Leather", 53, L::Medium, 3, -3, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.race) + " Str " + std::to_string(row.strength) + " carrying " +
                 std::to_string(row.carried) + " in " + (row.armour ? row.armour : "nothing"));
    Build(row.race, {{"Rogue", 1}}, {row.strength, 18, 10, 10, 10, 10});
    hero.BaseEffects.Abilities.Strength += row.strength - hero.AbilityScore(0);
    hero.BaseEffects.Abilities.Dexterity += 18 - hero.AbilityScore(1);
    int armour = 0;
    if (row.armour) {
      Wear(row.armour);
      armour = hero.WornArmor()->Weight;
    }
    Carry(row.carried - armour);
    ASSERT_EQ(hero.CarriedWeight(), row.carried);
    EXPECT_EQ(hero.CarriedLoad(), row.load);
    EXPECT_EQ(hero.DexterityToAC(), row.dex);
    EXPECT_EQ(hero.ArmorCheckPenalty(), row.check);
    EXPECT_EQ(hero.MovementSpeed(), row.speed);
    EXPECT_EQ(hero.SkillMisc(Skill("Balance")), row.check);
  }
  // Every combat kit is carried, not only the first.
  Build("Human", {{"Rogue", 1}});
  Carry(30);
  ASSERT_TRUE(hero.Equip(hero.Inventory.Last(), 3));
  Carry(4);
  EXPECT_EQ(hero.CarriedWeight(), 34);
  EXPECT_EQ(hero.CarriedLoad(), L::Medium);
  EXPECT_EQ(hero.LoadText(), "34 lb., medium load: Dex at most +3, check -3");
}

// Monk: "When wearing armor, a monk loses her AC bonus for Wisdom, AC bonus
// for class and level, favorable multiple unarmed attacks per round, and
// heightened movement"; Fast Movement: lost "in armor (even light armor) or
// carrying a medium or heavy load"; the AC bonus counts "only if the total of
// the monk's Wisdom modifier and the number in the AC Bonus column is a
// positive number". Monk 6: base attack +4, unarmed +4/+1, AC bonus +1, 50 ft.
TEST_F(PublishedRules, MonkInArmourLosesTheMonkBonuses) {
  struct Row {
    const char* what;
    int level, wisdom;
    const char* armour;  // nullptr: none
    int carried;
    int ac;
    const char* unarmed;
    int speed;
  } rows[] = {
      {"unarmoured", 6, 14, nullptr, 0, 10 + 2 + 2 + 1, "5/2", 50},
      {"in leather", 6, 14, "Leather", 15, 10 + 2 + 2, "5", 30},
      {"medium load (Str 13)", 6, 14, nullptr, 60, 10 + 2, "5", 20},
      {"light load", 6, 14, nullptr, 50, 10 + 2 + 2 + 1, "5/2", 50},
      {"with a shield only", 6, 14, "Shield, small, wooden", 5, 10 + 2 + 2 + 1 + 1, "5/2", 50},
      {"Wis 8, AC bonus +1", 6, 8, nullptr, 0, 10 + 2 + 0, "5/2", 50},
      {"Wis 8, no AC bonus yet", 3, 8, nullptr, 0, 10 + 2, "3", 40},
      {"Wis 12, in a chain shirt", 3, 12, "Chain shirt", 25, 10 + 2 + 4, "3", 30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Build("Human", {{"Monk", row.level}}, {12, 14, 10, 10, row.wisdom, 10});
    if (row.armour) Wear(row.armour);
    if (row.carried > (row.armour ? hero.CarriedWeight() : 0)) Carry(row.carried - hero.CarriedWeight());
    ASSERT_EQ(hero.CarriedWeight(), row.carried);
    EXPECT_EQ(hero.TotalArmorClass(), row.ac);
    EXPECT_EQ(hero.WeaponAttackText(-1), row.unarmed);
    EXPECT_EQ(hero.MovementSpeed(), row.speed);
    // The sheet's armour class row still adds up.
    EXPECT_EQ(hero.TotalArmorClass(), hero.Race->Points.ArmorClass + hero.DexterityToAC() + hero.ArmorClassMisc() +
                                          hero.SizeModifier() + hero.ArmorAC() + hero.ShieldAC());
  }
}

// Barbarian, Fast Movement: "+10 feet when wearing no armor, light armor, or
// medium armor (and not carrying a heavy load)"; armour and load slow after.
TEST_F(PublishedRules, BarbarianFastMovement) {
  struct Row {
    const char* armour;  // nullptr: none
    int carried;
    int speed;
  } rows[] = {
      {nullptr, 0, 40},   {"Hide", 25, 30},        {"Full plate", 50, 20},
      {nullptr, 50, 30},  {nullptr, 90, 20},       {"Chain shirt", 25, 40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.armour ? row.armour : "no armour") + ", " + std::to_string(row.carried) + " lb.");
    Build("Human", {{"Barbarian", 1}});  // Str 10: light to 33, medium to 66 lb.
    if (row.armour) Wear(row.armour);
    if (row.carried > hero.CarriedWeight()) Carry(row.carried - hero.CarriedWeight());
    ASSERT_EQ(hero.CarriedWeight(), row.carried);
    EXPECT_EQ(hero.MovementSpeed(), row.speed);
  }
}

// Races, Halfling: "+1 racial attack bonus with a thrown weapon". A dagger's
// line is its melee attack; the sling is not thrown. Fighter 1, Dex 14.
TEST_F(PublishedRules, HalflingsThrowBetter) {
  struct Row {
    const char* race;
    const char* weapon;
    const char* attack;
  } rows[] = {
      {"Halfling", "Dart", "6"},    // 1 + 3 (Dex 16) + 1 (Small) + 1
      {"Halfling", "Javelin", "6"},
      {"Halfling", "Sling", "5"},
      {"Halfling", "Dagger", "1"},  // 1 - 1 (Str 8) + 1
      {"Human", "Dart", "3"},
      {"Gnome", "Dart", "4"},       // 1 + 2 + 1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.race) + " " + row.weapon);
    Build(row.race, {{"Fighter", 1}}, {10, 14, 10, 10, 10, 10});
    Wear(row.weapon);
    EXPECT_EQ(hero.WeaponAttackText(0), row.attack);
  }
}

// Feats (3.0): Weapon Specialization "Prerequisites: Proficiency with weapon,
// Weapon Focus with weapon, fighter level 4th+"; Weapon Focus and Improved
// Critical "Proficient with weapon"; Weapon Finesse "Proficient with weapon".
TEST_F(PublishedRules, PrerequisitesTakeTheParameter) {
  struct Learned {
    const char* feat;
    const char* parameter;
  };
  struct Row {
    const char* race;
    ClassLevels cls;
    std::vector<Learned> learned;
    Learned wanted;
    std::vector<std::string> unmet;
  } rows[] = {
      {"Human", {"Fighter", 4}, {{"Weapon Focus", "Longsword"}}, {"Weapon Specialization", "Longsword"}, {}},
      {"Human", {"Fighter", 4}, {{"Weapon Focus", "Battleaxe"}}, {"Weapon Specialization", "Longsword"},
       {"Weapon Focus (Longsword)"}},
      {"Human", {"Fighter", 4}, {{"Weapon Focus", "Waraxe, dwarven"}}, {"Weapon Specialization", "Longsword"},
       {"Weapon Focus (Longsword)"}},
      {"Human", {"Fighter", 4}, {}, {"Weapon Focus", "Waraxe, dwarven"}, {"Proficiency (Waraxe, dwarven)"}},
      {"Human", {"Fighter", 4}, {{"Exotic Weapon Proficiency", "Waraxe, dwarven"}}, {"Weapon Focus", "Waraxe, dwarven"}, {}},
      {"Human", {"Wizard", 16}, {}, {"Improved Critical", "Longsword"}, {"Proficiency (Longsword)"}},
      {"Human", {"Wizard", 16}, {}, {"Improved Critical", "Dagger"}, {}},
      {"Human", {"Wizard", 2}, {}, {"Weapon Focus", "Crossbow, light"}, {}},
      {"Elf", {"Wizard", 2}, {}, {"Weapon Focus", "Longsword"}, {}},
      {"Human", {"Monk", 1}, {}, {"Weapon Focus", "Strike, unarmed"}, {}},
      {"Human", {"Rogue", 2}, {}, {"Weapon Finesse", "Rapier"}, {}},
      {"Human", {"Wizard", 2}, {}, {"Weapon Finesse", "Rapier"}, {"Proficiency (Rapier)"}},
      {"Human", {"Fighter", 1}, {{"Power Attack", ""}}, {"Cleave", ""}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.cls.name) + ": " + NameWithParameter(row.wanted.feat, row.wanted.parameter));
    Build(row.race, {row.cls}, {13, 10, 10, 10, 10, 10});
    for (const Learned& l : row.learned) Learn(l.feat, l.parameter);
    TBaseFeat* wanted = World().FindFeat(row.wanted.feat);
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(UnmetParameterRequirements(hero, *wanted, row.wanted.parameter), row.unmet);
  }
}

// What `character check` (and so the Finished page) says of feats whose
// prerequisite is gone or whose parameter is unmet.
TEST_F(PublishedRules, CheckReportsFeatsLackingTheirPrerequisites) {
  auto findings = [&] {
    std::vector<std::string> requirements;
    for (const std::string& f : CheckCharacter(hero))
      if (f.rfind("Requirements:", 0) == 0) requirements.push_back(f);
    return requirements;
  };
  Build("Human", {{"Fighter", 4}}, {13, 10, 10, 10, 10, 10});
  Learn("Weapon Focus", "Waraxe, dwarven");
  ASSERT_NE(hero.LearnBonusFeat(World().FindFeat("Weapon Specialization"), "Longsword", Trained("Fighter")), nullptr);
  hero.Recalculate();
  EXPECT_EQ(findings(), (std::vector<std::string>{
                            "Requirements: feat Weapon Focus (Waraxe, dwarven) needs Proficiency (Waraxe, dwarven)",
                            "Requirements: feat Weapon Specialization (Longsword) needs Weapon Focus (Longsword)"}));
  Learn("Weapon Focus", "Longsword");
  delete hero.HasFeat(World().FindFeat("Weapon Focus"), "Waraxe, dwarven");
  hero.Recalculate();
  EXPECT_EQ(findings(), std::vector<std::string>());
  // The fighter's 4th level offered it.
  Trained("Fighter")->SetLevel(3);
  hero.Recalculate();
  EXPECT_EQ(findings(), (std::vector<std::string>{
                            "Requirements: feat Weapon Specialization (Longsword) is not offered to the Fighter"}));

  // Power Attack unlearned under Cleave.
  Build("Human", {{"Fighter", 1}}, {13, 10, 10, 10, 10, 10});
  Learn("Power Attack");
  Learn("Cleave");
  EXPECT_EQ(findings(), std::vector<std::string>());
  delete hero.HasFeat(World().FindFeat("Power Attack"), "");
  hero.Recalculate();
  EXPECT_EQ(findings(), (std::vector<std::string>{"Requirements: feat Cleave needs Power Attack"}));
}

// Which learned feats go with a feat unlearned: those whose prerequisite it
// is, and theirs in turn; a feat that the same prerequisite with another
// parameter serves is not among them.
TEST_F(PublishedRules, FeatsNeedingAFeat) {
  Build("Human", {{"Fighter", 8}}, {13, 10, 10, 10, 10, 10});
  for (auto [feat, parameter] : std::vector<std::pair<const char*, const char*>>{
           {"Power Attack", ""}, {"Cleave", ""}, {"Great Cleave", ""}, {"Weapon Focus", "Longsword"},
           {"Weapon Focus", "Battleaxe"}, {"Weapon Specialization", "Longsword"}, {"Dodge", ""}})
    Learn(feat, parameter);
  auto needing = [&](const char* feat, const char* parameter) {
    std::vector<std::string> names;
    for (const TTrainedFeat* entry : FeatsNeeding(hero, *hero.HasFeat(World().FindFeat(feat), parameter)))
      names.push_back(entry->GetName());
    return names;
  };
  EXPECT_EQ(needing("Power Attack", ""), (std::vector<std::string>{"Cleave", "Great Cleave"}));
  EXPECT_EQ(needing("Cleave", ""), (std::vector<std::string>{"Great Cleave"}));
  EXPECT_EQ(needing("Weapon Focus", "Longsword"), (std::vector<std::string>{"Weapon Specialization (Longsword)"}));
  EXPECT_EQ(needing("Weapon Focus", "Battleaxe"), std::vector<std::string>());
  EXPECT_EQ(needing("Dodge", ""), std::vector<std::string>());
  // The ranger's free Ambidexterity stays whatever is unlearned.
  Build("Human", {{"Ranger", 9}}, {13, 10, 10, 10, 10, 10});
  Learn("Power Attack");
  EXPECT_EQ(needing("Power Attack", ""), std::vector<std::string>());
}

// 3.0 SRD Table: Weapons (size, damage, critical, range increment, weight; a
// weight below 1 lb. rounds as the world's weights do).
TEST_F(PublishedRules, WeaponsFollowTheWeaponTable) {
  constexpr int kTiny = 2, kSmall = 3, kMedium = 4, kLarge = 5;  // size indexes
  struct Row {
    const char* name;
    int size;  // kTiny ... kLarge
    int dice, die, threat, multiplier, range, weight;
  } rows[] = {
      {"Dart", kSmall, 1, 4, 20, 2, 20, 1},
      {"Gauntlet, spiked", kTiny, 1, 4, 20, 2, 0, 2},
      {"Hammer, light", kSmall, 1, 4, 20, 2, 20, 2},
      {"Dagger", kTiny, 1, 4, 19, 2, 10, 1},
      {"Shuriken", kTiny, 1, 1, 20, 2, 10, 0},
      {"Sling", kSmall, 1, 4, 20, 2, 50, 0},
      {"Javelin", kMedium, 1, 6, 20, 2, 30, 2},
      {"Axe, throwing", kSmall, 1, 6, 20, 2, 10, 4},
      {"Longsword", kMedium, 1, 8, 19, 2, 0, 4},
      {"Rapier", kMedium, 1, 6, 18, 2, 0, 3},
      {"Greatsword", kLarge, 2, 6, 19, 2, 0, 15},
      {"Kukri", kTiny, 1, 4, 18, 2, 0, 3},
      {"Longbow", kLarge, 1, 8, 20, 3, 100, 3},
      {"Halfspear", kMedium, 1, 6, 20, 3, 20, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TDNDItem* weapon = World().FindItem(row.name);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Size, row.size);
    EXPECT_EQ(weapon->DamageDice, row.dice);
    EXPECT_EQ(weapon->DamageDie, row.die);
    EXPECT_EQ(weapon->CritRange, row.threat);
    EXPECT_EQ(weapon->CritMultiplier, row.multiplier);
    EXPECT_EQ(weapon->RangeIncrement, row.range);
    EXPECT_EQ(weapon->Weight, row.weight);
  }
}

// ---- sheets read back ---------------------------------------------------------------------

std::vector<std::string> SheetLines(TCharacter& c) {
  std::string text;
  EXPECT_TRUE(CharacterSheetText(c, text));
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Columns [from, from + width) of sheet row `row` (1-based), spaces trimmed.
std::string Field(const std::vector<std::string>& lines, int row, int from, int width) {
  if (row < 1 || row > static_cast<int>(lines.size())) return "<no row>";
  const std::string& line = lines[static_cast<size_t>(row - 1)];
  std::string cut = static_cast<int>(line.size()) > from - 1 ? line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(width)) : "";
  const auto b = cut.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return cut.substr(b, cut.find_last_not_of(' ') - b + 1);
}

// One row of the combat block; nullptr leaves a column unchecked.
struct CombatLine {
  int row;
  const char* total;
  const char* base;
  const char* abil;
  const char* misc;
  const char* size;
  const char* armor;
};

void ExpectCombatBlock(const std::vector<std::string>& lines, const std::vector<CombatLine>& expected) {
  for (const CombatLine& e : expected) {
    SCOPED_TRACE("sheet row " + std::to_string(e.row) + ": " + lines[static_cast<size_t>(e.row - 1)]);
    const std::pair<int, const char*> columns[] = {{24, e.total}, {31, e.base}, {36, e.abil},
                                                  {41, e.misc},  {46, e.size}, {51, e.armor}};
    for (auto [column, value] : columns)
      if (value) {
        EXPECT_EQ(Field(lines, e.row, column, column == 51 ? 5 : 3), value) << "column " << column;
      }
  }
}

// The hit point row adds up: total = base + Constitution + misc.
void ExpectHitPointsAddUp(const std::vector<std::string>& lines, int misc) {
  const int total = std::stoi(Field(lines, 7, 24, 3));
  const int base = std::stoi(Field(lines, 7, 31, 3));
  const int con = std::stoi(Field(lines, 7, 36, 3));
  EXPECT_EQ(Field(lines, 7, 40, 1), "+");
  EXPECT_EQ(std::stoi(Field(lines, 7, 41, 3)), misc);
  EXPECT_EQ(total, base + con + misc);
}

// The sheet row of a skill on page 1, or 0.
int SkillRow(const std::vector<std::string>& lines, const std::string& name) {
  for (int row = 16; row <= 48; ++row)
    if (Field(lines, row, 2, 18) == name) return row;
  return 0;
}

// The sheet row that holds `text` from column `column` on, or 0.
int RowWith(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
  return 0;
}

// One row of the weapon block: name, attacks, damage, critical, range.
struct WeaponLine {
  int row;
  const char* name;
  const char* attack;
  const char* damage;
  const char* critical;
  const char* range;
};

void ExpectWeapons(const std::vector<std::string>& lines, const std::vector<WeaponLine>& expected) {
  for (const WeaponLine& e : expected) {
    SCOPED_TRACE("sheet row " + std::to_string(e.row) + ": " + lines[static_cast<size_t>(e.row - 1)]);
    EXPECT_EQ(Field(lines, e.row, 2, 24), e.name);
    EXPECT_EQ(Field(lines, e.row, 27, 14), e.attack);
    EXPECT_EQ(Field(lines, e.row, 42, 8), e.damage);
    EXPECT_EQ(Field(lines, e.row, 50, 10), e.critical);
    EXPECT_EQ(Field(lines, e.row, 60, 6), e.range);
  }
}

// One skill row: total, key modifier, ranks, misc.
void ExpectSkill(const std::vector<std::string>& lines, const std::string& skill, const char* total,
                 const char* key, const char* ranks, const char* misc) {
  SCOPED_TRACE(skill);
  const int row = SkillRow(lines, skill);
  ASSERT_GT(row, 0);
  EXPECT_EQ(Field(lines, row, 28, 4), total);
  EXPECT_EQ(Field(lines, row, 33, 4), key);
  EXPECT_EQ(Field(lines, row, 38, 4), ranks);
  EXPECT_EQ(Field(lines, row, 43, 4), misc);
}

}  // namespace

// Halfling rogue 1, Str 10 - 2, Dex 14 + 2, in small leather with darts and a
// short sword: saves with the halfling's +1 (Ref 2 + 1 + 3), AC 10 + 3 + 1
// (Small) + 2; the racial skill bonuses and Hide +4 in Misc; the thrown dart
// +1: 0 + 3 + 1 + 1; Str -1 to the dart's and the sword's damage.
TEST_F(PublishedRules, HalflingRogueSheet) {
  Build("Halfling", {{"Rogue", 1}}, {10, 14, 10, 10, 10, 10});
  Wear("Leather (Small)");
  Wear("Dart");
  Wear("Sword, short");
  Ranks("Rogue", "Move Silently", 4);
  hero.SetName("Pip");
  const std::vector<std::string> lines = SheetLines(hero);
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(Field(lines, 3, 51, 10), "20 feet");
  ExpectCombatBlock(lines, {
                               {6, "16", "10", "3", "0", "1", "2"},
                               {8, "1", "1", "0", "0", nullptr, nullptr},
                               {9, "6", "3", "3", "0", nullptr, nullptr},
                               {10, "1", "1", "0", "0", nullptr, nullptr},
                               {11, "3", "0", "3", "0", nullptr, nullptr},
                           });
  ExpectHitPointsAddUp(lines, 0);
  ExpectSkill(lines, "Move Silently", "9", "3", "4", "2");
  ExpectSkill(lines, "Climb", "1", "-1", "0", "2");
  ExpectSkill(lines, "Jump", "1", "-1", "0", "2");
  ExpectSkill(lines, "Listen", "2", "0", "0", "2");
  ExpectSkill(lines, "Hide", "7", "3", "0", "4");
  ExpectSkill(lines, "Spot", "0", "0", "0", "0");
  ExpectWeapons(lines, {{56, "Strike, unarmed", "0", "1d2-1", "20/x2", "-"},
                        {57, "Dart", "5", "1d4-1", "20/x2", "20"},
                        {58, "Sword, short", "0", "1d6-1", "19-20/x2", "-"}});
  // 8 + 1 + 3 lb.: light for Str 8 (20 lb. for a Small character).
  EXPECT_GT(RowWith(lines, "Carried: 12 lb., light load"), 60);
}

// Monk 6 of the monk sheet in leather: no Wisdom or class bonus (AC 10 + 2 +
// 2), one unarmed attack at base attack +4 + Str, speed 30.
TEST_F(PublishedRules, MonkInArmourSheet) {
  Build("Human", {{"Monk", 6}}, {12, 14, 10, 10, 14, 8});
  Wear("Leather");
  hero.SetName("Tao");
  const std::vector<std::string> lines = SheetLines(hero);
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(Field(lines, 3, 51, 10), "30 feet");
  ExpectCombatBlock(lines, {
                               {6, "14", "10", "2", "0", "0", "2"},
                               {8, "5", "5", "0", "0", nullptr, nullptr},
                               {9, "7", "5", "2", "0", nullptr, nullptr},
                               {10, "7", "5", "2", "0", nullptr, nullptr},
                           });
  ExpectWeapons(lines, {{56, "Strike, unarmed", "5", "1d8+1", "20/x2", "-"}});
  ExpectSkill(lines, "Balance", "2", "2", "0", "0");
  EXPECT_GT(RowWith(lines, "Carried: 15 lb., light load"), 60);
}

// Rogue 1, Str 10, Dex 18, in leather with a tent, a rope and a pole: 53 lb.,
// a medium load (34 to 66 lb.): speed 20, Dexterity to AC at most +3, check
// penalty -3 where leather has none; the Reflex save keeps the whole +4.
TEST_F(PublishedRules, RogueWithAHeavyPackSheet) {
  Build("Human", {{"Rogue", 1}}, {10, 18, 10, 10, 10, 10});
  Wear("Leather");
  for (const char* gear : {"Tent", "Rope, hempen (50 ft.)", "Pole, 10-foot"})
    ASSERT_TRUE(hero.Buy(World().FindItem(gear), true)) << gear;
  hero.Recalculate();
  hero.SetName("Wren");
  const std::vector<std::string> lines = SheetLines(hero);
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(Field(lines, 3, 51, 10), "20 feet");
  ExpectCombatBlock(lines, {
                               {6, "15", "10", "3", "0", "0", "2"},
                               {9, "6", "2", "4", "0", nullptr, nullptr},
                               {11, "4", "0", "4", "0", nullptr, nullptr},
                           });
  ExpectSkill(lines, "Climb", "-3", "0", "0", "-3");
  ExpectSkill(lines, "Hide", "1", "4", "0", "-3");
  ExpectSkill(lines, "Swim", "-6", "0", "0", "-6");
  ExpectSkill(lines, "Listen", "0", "0", "0", "0");
  EXPECT_GT(RowWith(lines, "Carried: 53 lb., medium load: Dex at most +3, check -3"), 60);
  // Without the pack: the whole Dexterity, speed 30.
  while (!hero.Inventory.Empty()) hero.Sell(hero.Inventory.Last(), true);
  const std::vector<std::string> light = SheetLines(hero);
  EXPECT_EQ(Field(light, 3, 51, 10), "30 feet");
  ExpectCombatBlock(light, {{6, "16", "10", "4", "0", "0", "2"}});
  ExpectSkill(light, "Climb", "0", "0", "0", "0");
}

// Fighter 4, Str 15 + 1 (4th level), in a breastplate, with Weapon Focus and
// Weapon Specialization (Longsword): +4 base, +3 Str, +1 focus; 1d8 + 3 + 2;
// the other weapons get neither; nothing left for the check to report.
TEST_F(PublishedRules, FighterWithWeaponSpecializationSheet) {
  Build("Human", {{"Fighter", 4}}, {15, 12, 13, 10, 10, 10});
  Wear("Breastplate");
  Wear("Longsword");
  Wear("Dagger");
  Learn("Weapon Focus", "Longsword");
  ASSERT_NE(hero.LearnBonusFeat(World().FindFeat("Weapon Specialization"), "Longsword", Trained("Fighter")), nullptr);
  hero.Recalculate();
  for (const std::string& finding : CheckCharacter(hero)) EXPECT_NE(finding.rfind("Requirements:", 0), 0u) << finding;
  hero.SetName("Brand");
  const std::vector<std::string> lines = SheetLines(hero);
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(hero.AbilityScore(0), 16);
  EXPECT_EQ(Field(lines, 3, 51, 10), "20 feet");
  ExpectCombatBlock(lines, {
                               {6, "16", "10", "1", "0", "0", "5"},
                               {8, "5", "4", "1", "0", nullptr, nullptr},
                               {9, "2", "1", "1", "0", nullptr, nullptr},
                               {10, "1", "1", "0", "0", nullptr, nullptr},
                           });
  ExpectHitPointsAddUp(lines, 0);
  ExpectWeapons(lines, {{56, "Strike, unarmed", "7", "1d3+3", "20/x2", "-"},
                        {57, "Longsword", "8", "1d8+5", "19-20/x2", "-"},
                        {58, "Dagger", "7", "1d4+3", "19-20/x2", "10"}});
  EXPECT_EQ(Field(lines, 16, 51, 28), "Weapon Focus (Longsword)");
  // The feat column ends at the page's edge: the name goes on under itself.
  EXPECT_EQ(Field(lines, 17, 51, 29), "Weapon Specialization");
  EXPECT_EQ(Field(lines, 18, 51, 2), "");
  EXPECT_EQ(Field(lines, 18, 53, 27), "(Longsword)");
  // Climb: Str +3, breastplate -4.
  ExpectSkill(lines, "Climb", "-1", "3", "0", "-4");
}

// Monk 6, Dex 14, Wis 14: AC 10 + 2 (Dex) + 2 (Wis) + 1 (class, 5th level) = 15;
// unarmoured speed 50; unarmed 1d8 (4th to 7th level) + Str.
TEST_F(PublishedRules, MonkSheet) {
  Build("Human", {{"Monk", 6}}, {12, 14, 10, 10, 14, 8});
  hero.SetName("Tao");
  const std::vector<std::string> lines = SheetLines(hero);
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(Field(lines, 3, 51, 10), "50 feet");
  ExpectCombatBlock(lines, {
                               {6, "15", "10", "2", "3", "0", "0"},
                               {8, "5", "5", "0", "0", nullptr, nullptr},
                               {9, "7", "5", "2", "0", nullptr, nullptr},
                               {10, "7", "5", "2", "0", nullptr, nullptr},
                               {11, "2", "0", "2", "0", nullptr, nullptr},
                           });
  ExpectHitPointsAddUp(lines, 0);
  EXPECT_EQ(Field(lines, 56, 2, 24), "Strike, unarmed");
  EXPECT_EQ(Field(lines, 56, 42, 8), "1d8+1");
  EXPECT_EQ(Field(lines, 56, 50, 10), "20/x2");
  // Balance is a monk skill; no armour, no misc.
  const int balance = SkillRow(lines, "Balance");
  ASSERT_GT(balance, 0);
  EXPECT_EQ(Field(lines, balance, 43, 4), "0");
}

// The sheet lists the ranger's free two-weapon feats with their condition,
// in any armour, in the text and in the values the printed sheet takes.
TEST_F(PublishedRules, TheSheetNamesTheTwoWeaponStylesCondition) {
  for (const char* armour : {"Leather", "Chainmail"}) {
    SCOPED_TRACE(armour);
    Build("Human", {{"Ranger", 9}});
    Wear(armour);
    const TSheetValues values = GatherSheetValues(hero);
    for (const char* feat : {"Ambidexterity", "Two-Weapon Fighting", "Improved Two-Weapon Fighting"})
      EXPECT_NE(std::find(values.Feats.begin(), values.Feats.end(), std::string(feat) + " (light or no armor only)"),
                values.Feats.end())
          << feat;
    EXPECT_NE(std::find(values.Feats.begin(), values.Feats.end(), "Track"), values.Feats.end());
    std::string text;
    for (const std::string& line : SheetLines(hero)) text += line + "\n";
    EXPECT_NE(text.find("| Ambidexterity (light or no"), std::string::npos) << text;
    EXPECT_NE(text.find("|   armor only)"), std::string::npos) << text;
  }
}

// Ranger 2 with two weapons: the free two-weapon feats give -2 / -2.
TEST_F(PublishedRules, RangerSheet) {
  Build("Elf", {{"Ranger", 2}}, {13, 15, 12, 10, 12, 8});
  Wear("Studded leather");
  Wear("Longsword");
  Wear("Sword, short");
  hero.SetDualWield(true);
  hero.SetName("Ash");
  const std::vector<std::string> lines = SheetLines(hero);
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(Field(lines, 3, 51, 10), "30 feet");
  // Con 12 - 2 (elf) = 10; Dex 15 + 2 = 17: +3, under studded leather's +5.
  ExpectCombatBlock(lines, {
                               {6, "16", "10", "3", "0", "0", "3"},
                               {8, "3", "3", "0", "0", nullptr, nullptr},
                               {9, "3", "0", "3", "0", nullptr, nullptr},
                               {10, "1", "0", "1", "0", nullptr, nullptr},
                               {11, "3", "0", "3", "0", nullptr, nullptr},
                           });
  ExpectHitPointsAddUp(lines, 0);
  // Base +2, Str +1, -2 in each hand; off-hand damage takes half of +1.
  EXPECT_EQ(Field(lines, 57, 1, 1), "*");
  EXPECT_EQ(Field(lines, 57, 2, 24), "Longsword");
  EXPECT_EQ(Field(lines, 57, 27, 14), "1");
  EXPECT_EQ(Field(lines, 57, 42, 8), "1d8+1");
  EXPECT_EQ(Field(lines, 57, 50, 10), "19-20/x2");
  EXPECT_EQ(Field(lines, 58, 2, 24), "Sword, short");
  EXPECT_EQ(Field(lines, 58, 27, 14), "1");
  EXPECT_EQ(Field(lines, 58, 42, 8), "1d6");
  // Studded leather's check penalty -1 on Hide (Dex +3): +2.
  const int hide = SkillRow(lines, "Hide");
  ASSERT_GT(hide, 0);
  EXPECT_EQ(Field(lines, hide, 28, 4), "2");
  EXPECT_EQ(Field(lines, hide, 43, 4), "-1");
}

// Fighter 1 in a breastplate with a large steel shield, Toughness and Dodge:
// speed 20; AC 10 + 1 (Dex, under the breastplate's +3) + 1 (Dodge) + 5 + 2 = 19;
// hp 10 + 1 + 3.
TEST_F(PublishedRules, ArmouredFighterSheet) {
  Build("Human", {{"Fighter", 1}}, {15, 12, 13, 10, 10, 10});
  Wear("Breastplate");
  Wear("Shield, large, steel");
  Wear("Longsword");
  Learn("Toughness");
  Learn("Dodge");
  hero.SetName("Brand");
  const std::vector<std::string> lines = SheetLines(hero);
  ASSERT_GT(lines.size(), 60u);
  EXPECT_EQ(Field(lines, 3, 51, 10), "20 feet");
  ExpectCombatBlock(lines, {
                               {6, "19", "10", "1", "1", "0", "5/2"},
                               {7, "14", "10", "1", "3", nullptr, nullptr},
                               {8, "3", "2", "1", "0", nullptr, nullptr},
                               {9, "1", "0", "1", "0", nullptr, nullptr},
                               {10, "0", "0", "0", "0", nullptr, nullptr},
                               {11, "1", "0", "1", "0", nullptr, nullptr},
                           });
  ExpectHitPointsAddUp(lines, 3);
  // Climb untrained: Str +2, check penalty -4 - 2; Swim twice the penalty.
  const int climb = SkillRow(lines, "Climb");
  const int swim = SkillRow(lines, "Swim");
  ASSERT_GT(climb, 0);
  ASSERT_GT(swim, 0);
  EXPECT_EQ(Field(lines, climb, 28, 4), "-4");
  EXPECT_EQ(Field(lines, climb, 33, 4), "2");
  EXPECT_EQ(Field(lines, climb, 43, 4), "-6");
  EXPECT_EQ(Field(lines, swim, 28, 4), "-10");
  EXPECT_EQ(Field(lines, swim, 43, 4), "-12");
  EXPECT_EQ(Field(lines, 57, 2, 24), "Longsword");
  EXPECT_EQ(Field(lines, 57, 27, 14), "3");
  EXPECT_EQ(Field(lines, 57, 42, 8), "1d8+2");
}
