// Numbers a player checks against the rules tables, computed by the character
// engine from the compiled core rules world.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "character/DNDCharacter.h"
#include "character/DNDClassRules.h"
#include "character/UniPrestigeScript.h"
#include "model/DNDRandom.h"
#include "CoreRulesCharacter.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"
#include "world/WorldCheck.h"

namespace {

// Builds characters on the compiled core rules world and compares what the engine computes with
// numbers and names written out here. The base fixture loads the world afresh for each test; Build
// resets hero, sets race, base scores and class levels and recalculates, after which the tests
// read hero or its trained classes. Tests that learn feats or set a caster class call Recalculate
// again before they read the results. Messages the engine raises are collected in ui, which also
// supplies the answers to its questions.
class CoreRules : public CoreRulesCharacterTest {
protected:
  CoreRules() : CoreRulesCharacterTest(77) {}

  void SetUp() override {
    CoreRulesCharacterTest::SetUp();
    // Loading the world must raise no message. Tests that look at ui.messages later also rely on
    // starting from an empty list.
    ASSERT_TRUE(ui.messages.empty());
  }

  // A name that is not found fails the test but still returns null, because ASSERT cannot be used
  // in a function with a result.
  TBaseClass* Class(const std::string& name) {
    TBaseClass* cls = World().FindClass(name);
    EXPECT_NE(cls, nullptr) << name;
    return cls;
  }
  TBaseFeat* Feat(const std::string& name) {
    TBaseFeat* feat = World().FindFeat(name);
    EXPECT_NE(feat, nullptr) << name;
    return feat;
  }

  // Hides the base fixture's method of the same name and looks the class up through Class, so a
  // misspelt name is reported instead of quietly giving null.
  TTrainedClass* Trained(const std::string& name) { return hero.FindClass(Class(name)); }

  // The result of Trained is used unchecked, so hero must already have the class.
  std::vector<std::string> FreeAbilityNames(const std::string& cls) {
    std::vector<std::string> out;
    for (TClassAbility* a : Trained(cls)->FreeAbilities) out.push_back(a->GetName());
    return out;
  }
};

// Matches whole names only, so "Rage 1/day" is not found in a list that holds just "Rage 2/day".
bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(CoreRules, WorldHoldsTheCoreCatalogues) {
  EXPECT_EQ(World().CampaignName, "Core Rules");
  EXPECT_EQ(World().Races.Count(), 7);
  EXPECT_EQ(World().Classes.Count(), 17);  // 11 classes, 6 prestige classes
  // The first domain is the placeholder no selector offers; the 22 domains follow.
  ASSERT_EQ(World().Domains.Count(), 23);
  EXPECT_EQ(World().Domains.Items(1)->GetName(), "Air");
  EXPECT_EQ(World().Domains.Items(22)->GetName(), "Water");
  for (TBaseClass* cls : World().Classes) {
    EXPECT_GT(cls->HitDie, 0) << cls->GetName();
    EXPECT_TRUE(cls->MaxLevels == 20 || cls->MaxLevels == 10) << cls->GetName();
  }
  // The engine takes the first feat whose name contains "two-weapon fighting".
  int twf = -1, itwf = -1;
  // "Improved Two-Weapon Fighting" contains the searched text too, letter case aside. Were it
  // first in the list, the engine would take it for the basic feat, so both positions are noted
  // here by exact name.
  for (int i = 0; i < World().Feats.Count(); ++i) {
    const std::string name = World().Feats.Items(i)->GetName();
    if (name == "Two-Weapon Fighting") twf = i;
    if (name == "Improved Two-Weapon Fighting") itwf = i;
  }
  // A missing basic feat would leave twf at -1, and the comparison below would then pass for an
  // improved feat at any position.
  ASSERT_GE(twf, 0);
  EXPECT_GT(itwf, twf);
}

TEST_F(CoreRules, EveryReferenceHasItsRecord) {
  std::string report;
  // Joining the lines makes one failure show all findings at once.
  for (const std::string& line : CheckWorld(World())) report += line + "\n";
  EXPECT_EQ(report, "");
}

// The scores are those before the race's adjustments, and the expected values are the totals after
// them. The dwarf fighter's Constitution of 10 becomes 12, so his Fortitude save is 2 + 1 = 3.
struct CombatRow {
  const char* what;
  const char* race;
  std::vector<ClassLevels> classes;
  Scores scores;
  const char* attacks;  // BaseAttackText
  int fort, ref, will;
  int armorClass;
  int speed;
};

TEST_F(CoreRules, AttacksSavesArmorClassAndSpeed) {
  // The halfling rogue shows how the parts add up. Dexterity 10 becomes 12, so armor class is 10 +
  // 1 for size + 1 for Dexterity = 12. Reflex is 2 + 1 for Dexterity + 1 for luck = 4, while
  // Fortitude and Will get only the luck bonus. The attack stays "0", so the size bonus is not
  // part of that text.
  const std::vector<CombatRow> rows = {
      {"20th-level fighter", "Human", {{"Fighter", 20}}, kTens, "20/15/10/5", 12, 6, 6, 10, 30},
      {"10th-level monk, AC bonus +2, 60 ft.", "Human", {{"Monk", 10}}, kTens, "7/2", 7, 7, 7,
       12, 60},
      {"monk with Wis 14 adds it to AC", "Human", {{"Monk", 1}}, {10, 10, 10, 10, 14, 10}, "0",
       2, 2, 4, 12, 30},
      {"dwarf fighter is slow and tough", "Dwarf", {{"Fighter", 1}}, kTens, "1", 3, 0, 0, 10,
       20},
      {"halfling rogue: size, luck, Dex", "Halfling", {{"Rogue", 1}}, kTens, "0", 1, 4, 1, 12,
       20},
      {"barbarian's fast movement", "Human", {{"Barbarian", 1}}, kTens, "1", 2, 0, 0, 10, 40},
      {"paladin's divine grace", "Human", {{"Paladin", 2}}, {10, 10, 10, 10, 10, 14}, "2", 5,
       2, 2, 10, 30},
      {"6th-level wizard, poor progressions", "Gnome", {{"Wizard", 6}}, kTens, "3", 3, 2, 5, 11,
       20},
      {"rogue 8 / fighter 4 iterative attacks", "Human", {{"Rogue", 8}, {"Fighter", 4}}, kTens,
       "10/5", 6, 7, 3, 10, 30},
  };
  for (const CombatRow& row : rows) {
    SCOPED_TRACE(row.what);
    Build(row.race, row.classes, row.scores);
    // Classes are summed before the total is split into further attacks: rogue 8 gives 6 and
    // fighter 4 gives 4, which makes 10 and the text "10/5". Neither class alone would reach that.
    EXPECT_EQ(hero.BaseAttackText(), row.attacks);
    // Paladin's divine grace adds the Charisma modifier to all three saves: with Charisma 14,
    // Fortitude is 3 + 2 = 5 and the other two are 0 + 2.
    EXPECT_EQ(hero.FortitudeSave(), row.fort);
    EXPECT_EQ(hero.ReflexSave(), row.ref);
    EXPECT_EQ(hero.WillSave(), row.will);
    // The monk with Wisdom 14 gets 10 + 2 = 12 at 1st level; the 10th-level monk reaches the same
    // 12 with Wisdom 10 through the class bonus.
    EXPECT_EQ(hero.TotalArmorClass(), row.armorClass);
    EXPECT_EQ(hero.MovementSpeed(), row.speed);
  }
}

TEST_F(CoreRules, RaceAbilityAdjustments) {
  // The base scores are all 10, so a total's distance from 10 is the race's adjustment: the
  // dwarf's 12 and 8 stand for +2 Constitution and -2 Charisma.
  struct Row {
    const char* race;
    Scores totals;
  } rows[] = {
      {"Human", {10, 10, 10, 10, 10, 10}},   {"Dwarf", {10, 10, 12, 10, 10, 8}},
      {"Elf", {10, 12, 8, 10, 10, 10}},      {"Gnome", {8, 10, 12, 10, 10, 10}},
      {"Half-Elf", {10, 10, 10, 10, 10, 10}}, {"Half-Orc", {12, 10, 10, 8, 10, 8}},
      {"Halfling", {8, 12, 10, 10, 10, 10}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.race);
    Build(row.race, {{"Fighter", 1}});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hero.AbilityScore(i), row.totals[i]) << i;
  }
}

TEST_F(CoreRules, MonkUnarmedAttacksAndDamage) {
  // Here -1 means that there is no such attack. A monk's further unarmed attacks follow in steps
  // of 3, so level 18 gives 13, 10, 7, 4, 1, while the fighter's go down by 5, from 6 to 1.
  struct Row {
    const char* race;
    const char* cls;
    int level;
    std::vector<int> unarmed;  // UnarmedBaseAttack 0..4
    // Race matters as well as level: at 1st level the human monk deals 1d6 and the small halfling
    // 1d4.
    int dice, die;
  } rows[] = {
      {"Human", "Monk", 1, {0, -1, -1, -1, -1}, 1, 6},
      {"Human", "Monk", 6, {4, 1, -1, -1, -1}, 1, 8},
      {"Human", "Monk", 18, {13, 10, 7, 4, 1}, 1, 20},
      {"Halfling", "Monk", 1, {0, -1, -1, -1, -1}, 1, 4},
      {"Human", "Fighter", 6, {6, 1, -1, -1, -1}, 1, 3},  // no monk: base attack, 1d3
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.race) + " " + row.cls + " " + std::to_string(row.level));
    Build(row.race, {{row.cls, row.level}});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hero.UnarmedBaseAttack(i), row.unarmed[i]) << i;
    EXPECT_EQ(hero.UnarmedDamageDice(), row.dice);
    EXPECT_EQ(hero.UnarmedDamageDie(), row.die);
  }
}

TEST_F(CoreRules, SpellsPerDayAndKnown) {
  struct Row {
    const char* what;
    const char* cls;
    int level;
    Scores scores;
    // A plus sign sets bonus spells for a high ability apart from the class's own. Intelligence 16
    // has the modifier +3 and so gives the 5th-level wizard one extra spell at each of spell
    // levels 1 to 3, but none at level 0.
    std::vector<std::string> perDay;  // spell levels 0.. (empty text: none)
    // Only the levels listed are checked, so the empty list of the 20th-level wizard checks none.
    std::vector<int> known;           // spell levels 0..; -1 no limit
  } rows[] = {
      {"wizard 5, Int 16", "Wizard", 5, {10, 10, 10, 16, 10, 10}, {"4", "3+1", "2+1", "1+1", ""},
       {-1, -1, -1, -1}},
      {"sorcerer 4", "Sorcerer", 4, kTens, {"6", "6", "3", ""}, {6, 3, 1, -1}},
      {"cleric 1, Wis 14 (domain spell apart)", "Cleric", 1, {10, 10, 10, 10, 14, 10},
       {"3", "1+1", ""}, {-1, -1}},
      {"druid 3", "Druid", 3, kTens, {"4", "2", "1", ""}, {-1}},
      {"bard 2: bonus spells only at 1st", "Bard", 2, kTens, {"3", "0", ""}, {5, 0, -1}},
      {"bard 2, Cha 12: knows the 2*", "Bard", 2, {10, 10, 10, 10, 10, 12}, {"3", "0+1", ""},
       {5, 2, -1}},
      {"paladin 4, Wis 12: no 0-level spells", "Paladin", 4, {10, 10, 10, 10, 12, 10},
       {"", "0+1", ""}, {-1, -1}},
      {"ranger 3 casts nothing yet", "Ranger", 3, kTens, {"", "", ""}, {-1, -1}},
      {"wizard 20", "Wizard", 20, kTens, {"4", "4", "4", "4", "4", "4", "4", "4", "4", "4"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Build("Human", {{row.cls, row.level}}, row.scores);
    TTrainedClass* cls = Trained(row.cls);
    ASSERT_NE(cls, nullptr);
    for (size_t l = 0; l < row.perDay.size(); ++l) {
      // A negative count means the class casts nothing at that spell level, which is not the same
      // as 0. A 0 still lets bonus spells in: the 4th-level paladin with Wisdom 12 has no text at
      // level 0 but "0+1" at level 1.
      const bool none = cls->Points.GetArcane(static_cast<int>(l)) < 0;
      EXPECT_EQ(none ? std::string() : hero.SpellsPerDayText(cls, static_cast<int>(l)),
                row.perDay[l])
          << "spell level " << l;
    }
    for (size_t l = 0; l < row.known.size(); ++l)
      EXPECT_EQ(hero.KnownSpellLimit(cls, static_cast<int>(l)), row.known[l]) << "known " << l;
  }
  // The domain spell is a flag of the class and not part of the text. The "1+1" in the cleric row
  // is one spell of the class and one for Wisdom 14.
  EXPECT_TRUE(Class("Cleric")->DomainBonusSpell);
}

TEST_F(CoreRules, SkillPointsAndFeatAllowances) {
  struct Row {
    const char* what;
    const char* race;
    std::vector<ClassLevels> classes;
    int intelligence;
    // First level counts four times. The 3rd-level human rogue with Intelligence 12 gets (8 + 1) x
    // 4 + 4 = 40 at 1st level and 8 + 1 + 1 = 10 at each of the next two, 60 in all.
    int skillPoints;  // of the first class
    // One feat at 1st level, one more at 3rd and one for being human, so the 3rd-level human rogue
    // has three.
    int feats;        // general feats
    // Feats a class grants outright are not counted here. The elf fighter's three are choices from
    // levels 1, 2 and 4.
    int bonusFeats;   // bonus feats of the first class
  } rows[] = {
      {"1st-level human rogue", "Human", {{"Rogue", 1}}, 10, 36, 2, 0},
      {"3rd-level human rogue, Int 12", "Human", {{"Rogue", 3}}, 12, 60, 3, 0},
      {"1st-level human fighter", "Human", {{"Fighter", 1}}, 10, 12, 2, 1},
      {"4th-level elf fighter", "Elf", {{"Fighter", 4}}, 10, 14, 2, 3},
      {"half-orc barbarian, Int 10 becomes 8", "Half-Orc", {{"Barbarian", 1}}, 10, 12, 1, 0},
      {"5th-level dwarf wizard, Int 14", "Dwarf", {{"Wizard", 5}}, 14, 32, 2, 1},
      {"1st-level ranger", "Elf", {{"Ranger", 1}}, 10, 16, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Intelligence goes in before the race's adjustment. The half-orc's 10 becomes 8, which leaves
    // (4 - 1) x 4 = 12 skill points.
    Build(row.race, row.classes, {10, 10, 10, row.intelligence, 10, 10});
    TTrainedClass* first = hero.Classes.First();
    EXPECT_EQ(hero.ClassSkillPoints(first), row.skillPoints);
    EXPECT_EQ(hero.FeatAllowance(), row.feats);
    EXPECT_EQ(hero.BonusFeatAllowance(first), row.bonusFeats);
  }
}

TEST_F(CoreRules, HitPointsAtFirstLevel) {
  // The first hit die counts in full, so the totals are exact and need no roll: fighter 10 + 2 =
  // 12 with Constitution 14, wizard 4 - 1 = 3 with Constitution 8.
  struct Row {
    const char* cls;
    int con;
    int hp;
  } rows[] = {{"Barbarian", 10, 12}, {"Fighter", 14, 12}, {"Rogue", 10, 6}, {"Wizard", 8, 3},
              {"Cleric", 12, 9}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cls);
    Build("Human", {{row.cls, 1}}, {10, 10, row.con, 10, 10, 10});
    EXPECT_EQ(hero.HitPointsTotal(), row.hp);
  }
}

TEST_F(CoreRules, ClassAbilitiesOfOneGroupReplaceEachOther) {
  struct Row {
    const char* cls;
    int level;
    // The second list holds earlier steps of the same ability, which must disappear when a later
    // one is reached. A 5th-level rogue shows only +3d6, not +1d6 or +2d6 beside it.
    std::vector<std::string> has, hasNot;
  } rows[] = {
      {"Rogue", 5, {"Sneak attack +3d6", "Evasion", "Uncanny dodge (Dex bonus to AC)"},
       {"Sneak attack +1d6", "Sneak attack +2d6"}},
      {"Rogue", 20, {"Sneak attack +10d6", "Uncanny dodge (+4 against traps)"},
       {"Uncanny dodge (can't be flanked)"}},
      {"Barbarian", 4, {"Rage 2/day", "Fast movement"}, {"Rage 1/day"}},
      {"Ranger", 5, {"Favored enemy: 2 types"}, {"Favored enemy: 1 type"}},
      {"Monk", 13, {"Ki strike (+2)", "Diamond soul"}, {"Ki strike (+1)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.cls) + " " + std::to_string(row.level));
    Build("Human", {{row.cls, row.level}});
    const std::vector<std::string> names = FreeAbilityNames(row.cls);
    for (const std::string& n : row.has) EXPECT_TRUE(Contains(names, n)) << n;
    for (const std::string& n : row.hasNot) EXPECT_FALSE(Contains(names, n)) << n;
  }
  // The rogue's special abilities are a choice from 10th level on.
  Build("Human", {{"Rogue", 10}});
  // Points.ClassAbilities is the number of choices to make, and SelectableAbilities is what they
  // are made from.
  EXPECT_EQ(Trained("Rogue")->Points.ClassAbilities, 1);
  EXPECT_GE(Trained("Rogue")->SelectableAbilities.Count(), 6);
}

// 3.0: a ranger chooses a favoured enemy at 1st, 5th, 10th, 15th and 20th
// level from the creature types, humanoids and outsiders only by subtype;
// sorcerers and wizards choose a familiar.
TEST_F(CoreRules, FavouredEnemiesAndFamiliarsAreChoices) {
  // The whole list is compared, order included, so a renamed, added or moved type fails the test,
  // and so would a plain "Humanoids" or "Outsiders" without a subtype.
  const std::vector<std::string> types = {
      "Aberrations", "Animals", "Beasts", "Constructs", "Dragons", "Elementals", "Fey", "Giants",
      "Humanoids (aquatic)", "Humanoids (dwarf)", "Humanoids (elf)", "Humanoids (gnoll)", "Humanoids (gnome)",
      "Humanoids (goblinoid)", "Humanoids (halfling)", "Humanoids (human)", "Humanoids (orc)",
      "Humanoids (reptilian)", "Magical beasts", "Monstrous humanoids", "Oozes", "Outsiders (air)",
      "Outsiders (chaotic)", "Outsiders (earth)", "Outsiders (evil)", "Outsiders (fire)", "Outsiders (good)",
      "Outsiders (lawful)", "Outsiders (water)", "Plants", "Shapechangers", "Undead", "Vermin"};
  // Pairs of ranger level and number of choices, mostly taken on both sides of a step: 4 and 5
  // give 1 and 2, 9 and 10 give 2 and 3, 19 and 20 give 4 and 5.
  const std::pair<int, int> allowed[] = {{1, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {15, 4}, {19, 4}, {20, 5}};
  for (const auto& [level, n] : allowed) {
    SCOPED_TRACE(level);
    Build("Human", {{"Ranger", level}});
    TTrainedClass* ranger = Trained("Ranger");
    const std::vector<TClassAbility*> features = ChoiceFeatures(*ranger);
    // This must be an ASSERT, because the lines below use features[0].
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->ChoiceTitle(), "Favored enemy");
    EXPECT_EQ(features[0]->Options(), types);
    EXPECT_EQ(ChoicesAllowed(*ranger, *features[0]), n);
    EXPECT_TRUE(ChoiceBonusGrows(*ranger, *features[0]));
  }
  for (const char* caster : {"Sorcerer", "Wizard"}) {
    Build("Human", {{caster, 1}});
    const std::vector<TClassAbility*> features = ChoiceFeatures(*Trained(caster));
    ASSERT_EQ(features.size(), 1u) << caster;
    EXPECT_EQ(features[0]->ChoiceTitle(), "Summon familiar");
    EXPECT_EQ(features[0]->Options(), (std::vector<std::string>{"Bat", "Cat", "Hawk", "Owl", "Rat", "Raven",
                                                                "Snake (Tiny)", "Toad", "Weasel"}));
    EXPECT_FALSE(ChoiceBonusGrows(*Trained(caster), *features[0]));
  }
}

TEST_F(CoreRules, FreeFeatsOfClasses) {
  Build("Human", {{"Ranger", 9}});
  for (const char* name : {"Track", "Ambidexterity", "Two-Weapon Fighting",
                           "Improved Two-Weapon Fighting"})
    EXPECT_TRUE(hero.FreeFeats.Contains(Feat(name))) << name;
  Build("Human", {{"Wizard", 1}});
  EXPECT_TRUE(hero.FreeFeats.Contains(Feat("Scribe Scroll")));
  // Feats granted for free cannot be learned a second time.
  bool alreadyFree = false;
  // Null alone would only say that the feat was not learned. The flag starts as false, so finding
  // it true shows that this call recognised the free feat.
  EXPECT_EQ(hero.FindLearnedFeat(Feat("Scribe Scroll"), "", alreadyFree), nullptr);
  EXPECT_TRUE(alreadyFree);
  Build("Human", {{"Fighter", 1}});
  for (const char* name : {"Armor Proficiency (Light)", "Armor Proficiency (Medium)",
                           "Armor Proficiency (Heavy)", "Shield Proficiency"})
    EXPECT_TRUE(hero.FreeFeats.Contains(Feat(name))) << name;
}

TEST_F(CoreRules, WeaponProficiencies) {
  // The elf wizard may use the longsword and the human wizard may not, so race adds to what the
  // class gives. The elf's battleaxe shows that only certain weapons are added.
  struct Row {
    const char* race;
    const char* cls;
    const char* weapon;  // a shop item
    bool proficient;
  } rows[] = {
      {"Human", "Fighter", "Longsword", true},  {"Human", "Fighter", "Sword, bastard", false},
      {"Human", "Wizard", "Quarterstaff", true}, {"Human", "Wizard", "Longsword", false},
      {"Elf", "Wizard", "Longsword", true},      {"Elf", "Wizard", "Longbow", true},
      {"Elf", "Wizard", "Battleaxe", false},     {"Human", "Monk", "Kama", true},
      {"Human", "Monk", "Longsword", false},     {"Human", "Rogue", "Crossbow, hand", true},
      {"Human", "Druid", "Scimitar", true},      {"Human", "Druid", "Longsword", false},
      {"Human", "Cleric", "Mace, heavy", true},  {"Human", "Sorcerer", "Battleaxe", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.race) + " " + row.cls + ", " + row.weapon);
    Build(row.race, {{row.cls, 1}});
    // Items are looked up under their shop names, such as "Sword, bastard".
    TDNDItem* item = World().FindItem(row.weapon);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(hero.IsProficientWith(item), row.proficient);
  }
  // Everyone strikes unarmed without the non-proficient penalty.
  Build("Gnome", {{"Wizard", 1}});
  // Index -1 asks for the unarmed strike instead of a weapon slot.
  EXPECT_TRUE(hero.IsProficientWith(hero.EquippedWeapon(-1)));
  // Weapon proficiency feats offer what the class lacks (weapon references
  // keep their names; the world list is rebuilt after them).
  Build("Human", {{"Wizard", 1}});
  std::vector<std::string> offered;
  // The list is read from the world's class record, not from the trained class of hero.
  for (TWeapon* w : Class("Wizard")->SelectableWeapons) offered.push_back(w->GetName());
  EXPECT_TRUE(Contains(offered, "Longsword"));
  EXPECT_TRUE(Contains(offered, "Sword, bastard"));
  EXPECT_FALSE(Contains(offered, "Dagger"));
  // A learned Martial Weapon Proficiency makes the wizard proficient.
  ASSERT_NE(hero.LearnFeat(Feat("Martial Weapon Proficiency"), "Longsword"), nullptr);
  hero.Recalculate();
  EXPECT_TRUE(hero.IsProficientWith(World().FindItem("Longsword")));
}

TEST_F(CoreRules, FeatPrerequisites) {
  // Dodge needs Dex 13; Whirlwind Attack a whole chain and base attack +4.
  Build("Human", {{"Fighter", 4}}, {10, 12, 10, 10, 10, 10});
  // Dexterity 12 is one short of the 13 needed. CheckRequirements answers true when the conditions
  // are met and otherwise leaves the unmet one as a notice.
  EXPECT_FALSE(Feat("Dodge")->CheckRequirements(hero));
  EXPECT_EQ(ui.Notice().Text, "Dex 13+");
  Build("Human", {{"Fighter", 4}}, {10, 13, 10, 13, 10, 10});
  EXPECT_TRUE(Feat("Dodge")->CheckRequirements(hero));
  // Scores and level stay the same until the second check of this feat, so only the feats learned
  // in between can turn the answer.
  EXPECT_FALSE(Feat("Whirlwind Attack")->CheckRequirements(hero));
  // Mobility builds on Dodge and Spring Attack on Mobility, so the order of the names matters.
  for (const char* name : {"Expertise", "Dodge", "Mobility", "Spring Attack"})
    ASSERT_NE(hero.LearnFeat(Feat(name), ""), nullptr) << name;
  hero.Recalculate();
  EXPECT_TRUE(Feat("Whirlwind Attack")->CheckRequirements(hero));
  // Improved Initiative and Iron Will add to the totals.
  ASSERT_NE(hero.LearnFeat(Feat("Improved Initiative"), ""), nullptr);
  ASSERT_NE(hero.LearnFeat(Feat("Iron Will"), ""), nullptr);
  hero.Recalculate();
  EXPECT_EQ(hero.InitiativeBonus(), 1 + 4);  // Dex 13, feat
  // The 4th-level fighter's own Will save is 1, and Iron Will adds 2.
  EXPECT_EQ(hero.WillSave(), 1 + 2);
}

TEST_F(CoreRules, PrestigeClassChecks) {
  // One script serves all the rebuilds of hero below, so each call has to judge the character as
  // it is at that moment.
  TPrestigeScript script(hero);
  // Arcane Archer: elves and half-elves who cast 1st-level arcane spells.
  Build("Human", {{"Wizard", 1}});
  // CheckClass answers true when the class is refused, the reverse of CheckRequirements.
  EXPECT_TRUE(script.CheckClass(Class("Arcane Archer")));
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().find("Your race must be one of the following"),
            std::string::npos);
  Build("Half-Elf", {{"Fighter", 6}});
  // Clearing the list first lets the size check below count only the messages of the next call.
  // The half-elf passes on race, so the missing spells must be the one complaint.
  ui.messages.clear();
  EXPECT_TRUE(script.CheckClass(Class("Arcane Archer")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0],
            "Unable to select this class: You must be able to cast level 1 arcane spells.");
  Build("Elf", {{"Fighter", 6}, {"Wizard", 1}});
  EXPECT_FALSE(script.CheckClass(Class("Arcane Archer")));
  // Its requirement set: base attack +6 and three feats.
  EXPECT_FALSE(Class("Arcane Archer")->CheckRequirements(hero));
  // The script and the requirement set are separate checks, and the script has already agreed.
  // Fighter 6 brings the base attack of 6, so only the three feats are still open.
  for (const char* name : {"Point Blank Shot", "Precise Shot"})
    ASSERT_NE(hero.LearnFeat(Feat(name), ""), nullptr);
  // Weapon Focus is learned for a particular weapon, so it needs a name as its second argument,
  // where the two feats above need none.
  ASSERT_NE(hero.LearnFeat(Feat("Weapon Focus"), "Longbow"), nullptr);
  hero.Recalculate();
  EXPECT_TRUE(Class("Arcane Archer")->CheckRequirements(hero));

  // Dwarven Defender is for dwarves only; Shadowdancer has no script.
  Build("Dwarf", {{"Fighter", 7}});
  EXPECT_FALSE(script.CheckClass(Class("Dwarven Defender")));
  EXPECT_FALSE(script.CheckClass(Class("Shadowdancer")));
  Build("Elf", {{"Fighter", 7}});
  EXPECT_TRUE(script.CheckClass(Class("Dwarven Defender")));

  // A "special" question answered with Cancel rejects the assassin.
  Build("Human", {{"Rogue", 5}});
  // The answer must be queued before the call, because the question is asked while CheckClass
  // runs. The Cancel is used up by the first call, so the second one meets the Ok.
  ui.answers.push_back(TAnswer::Cancel);
  EXPECT_TRUE(script.CheckClass(Class("Assassin")));
  ui.answers.push_back(TAnswer::Ok);
  EXPECT_FALSE(script.CheckClass(Class("Assassin")));
}

TEST_F(CoreRules, LoremasterAdvancesTheBaseCastersSpells) {
  ASSERT_TRUE(NeedsBaseCasterClass(Class("Loremaster")));
  EXPECT_FALSE(NeedsBaseCasterClass(Class("Assassin")));
  Build("Human", {{"Wizard", 7}, {"Loremaster", 3}});
  // Build knows only class names and levels, so the class to advance is set afterwards. Build has
  // already calculated without it, hence the second Recalculate.
  Trained("Loremaster")->CasterClassName = "Wizard";
  hero.Recalculate();
  // Spells per day of a 10th-level wizard: 4 4 4 3 3 2.
  TTrainedClass* wizard = Trained("Wizard");
  // The index is the spell level. Wizard 7 and loremaster 3 count as 7 + 3 = 10 caster levels, and
  // the closing -1 checks that spell level 6 is still shut.
  const int expected[] = {4, 4, 4, 3, 3, 2, -1};
  for (int l = 0; l < 7; ++l) EXPECT_EQ(wizard->Points.GetArcane(l), expected[l]) << l;
  EXPECT_EQ(hero.BaseAttackText(), "4");  // 3 (wizard 7) + 1 (loremaster 3)
}

}  // namespace
