// The quick class tool's running totals and the other rules of the class
// and item editors that need no window.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "character/DNDClassTool.h"
#include "character/DNDEditorRules.h"
#include "model/DNDClasses.h"
#include "world/DNDWorld.h"

namespace {

std::vector<std::string> Column(const TClassToolGrids& grids, TToolGrid grid, int column) {
  std::vector<std::string> cells;
  for (int row = 1; row <= TClassToolGrids::Rows; ++row) cells.push_back(grids.Cell(grid, row, column));
  return cells;
}

// Every per-level number the tool edits, for comparing whole classes.
std::vector<std::int32_t> Numbers(const TBaseClass& cls) {
  std::vector<std::int32_t> n;
  for (int level = 1; level <= TBaseClass::LevelCount; ++level) {
    const TLevel& l = cls.LevelAt(level);
    n.push_back(l.Points.SkillPoints);
    n.insert(n.end(), {l.Saves.Fortitude, l.Saves.Reflex, l.Saves.Willpower});
    for (int i = 0; i < TOtherPoints::AttackCount; ++i) n.insert(n.end(), {l.Points.GetToHit(i), l.Points.GetBareHandToHit(i)});
    for (int i = 0; i < TOtherPoints::SpellLevelCount; ++i) n.insert(n.end(), {l.Points.GetArcane(i), l.Points.GetKnownArcane(i)});
  }
  return n;
}

TEST(ClassTool, FirstAttackOfOnePerLevelShowsOneToTwentyAndStoresBack) {
  TBaseClass cls;
  for (int level = 1; level <= 20; ++level) cls.LevelAt(level).Points.SetToHit(0, 1);
  TClassToolGrids grids;
  grids.Load(cls);
  std::vector<std::string> expected;
  for (int i = 1; i <= 20; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(Column(grids, TToolGrid::BaB, 0), expected);

  for (int level = 1; level <= 20; ++level) cls.LevelAt(level).Points.SetToHit(0, 7);
  grids.Store(cls);
  for (int level = 1; level <= 20; ++level) EXPECT_EQ(cls.LevelAt(level).Points.GetToHit(0), 1) << level;
}

TEST(ClassTool, SecondAttackFromLevelSixIsEmptyBefore) {
  TBaseClass cls;  // level 1 holds -1 for every attack
  cls.LevelAt(6).Points.SetToHit(1, 2);
  TClassToolGrids grids;
  grids.Load(cls);
  const auto cells = Column(grids, TToolGrid::BaB, 1);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(cells[row - 1], "") << row;
  EXPECT_EQ(cells[5], "1");
  EXPECT_EQ(cells[19], "1");
  EXPECT_EQ(grids.Cell(TToolGrid::Barehanded, 1, 0), "");

  TBaseClass back;
  back.LevelAt(6).Points.SetToHit(1, 0);
  grids.Store(back);
  EXPECT_EQ(back.LevelAt(1).Points.GetToHit(1), -1);
  EXPECT_EQ(back.LevelAt(5).Points.GetToHit(1), 0);
  EXPECT_EQ(back.LevelAt(6).Points.GetToHit(1), 2);
  EXPECT_EQ(back.LevelAt(7).Points.GetToHit(1), 0);
}

TEST(ClassTool, LoadThenStoreGivesBackEveryLevel) {
  // A caster-like class with saves, skills, spells starting late and a
  // total that dips below -1 on the way.
  TBaseClass cls;
  for (int level = 1; level <= 20; ++level) {
    TLevel& l = cls.LevelAt(level);
    l.Points.SkillPoints = level == 1 ? 8 : 2;
    l.Saves.Fortitude = level % 3 == 0;
    l.Saves.Reflex = level == 1 ? 2 : level % 2 == 0;
    l.Saves.Willpower = -level;
    if (level > 1) l.Points.SetToHit(0, level % 2);
  }
  cls.LevelAt(1).Points.SetToHit(0, 0);
  cls.LevelAt(1).Points.SetArcane(0, 3);
  cls.LevelAt(3).Points.SetArcane(2, 1);
  cls.LevelAt(3).Points.SetKnownArcane(9, -4);
  cls.LevelAt(4).Points.SetKnownArcane(9, 4);
  cls.LevelAt(2).Points.SetBareHandToHit(4, 5);
  const auto before = Numbers(cls);

  TClassToolGrids grids;
  grids.Load(cls);
  EXPECT_EQ(grids.Cell(TToolGrid::Skills, 2, 0), "2");  // the level's own value, not a total
  EXPECT_EQ(grids.Cell(TToolGrid::Saves, 20, 2), "-210");
  EXPECT_EQ(grids.Cell(TToolGrid::SpellsKnown, 3, 9), "-5");
  EXPECT_EQ(grids.Cell(TToolGrid::SpellsKnown, 4, 9), "");
  TBaseClass back;
  grids.Store(back);
  EXPECT_EQ(Numbers(back), before);
}

TEST(ClassTool, EmptiedOrBadCellsStoreNone) {
  TBaseClass cls;
  cls.LevelAt(1).Points.SetArcane(0, 4);
  TClassToolGrids grids;
  grids.Load(cls);
  ASSERT_EQ(grids.Cell(TToolGrid::SpellsLearned, 1, 0), "4");
  grids.SetCellText(TToolGrid::SpellsLearned, 1, 0, "");
  grids.SetCellText(TToolGrid::SpellsKnown, 1, 3, "x");
  grids.SetCellText(TToolGrid::Saves, 1, 0, "y");  // saves count 0, not none
  grids.SetCellText(TToolGrid::Skills, 2, 0, "many");
  grids.Store(cls);
  EXPECT_EQ(cls.LevelAt(1).Points.GetArcane(0), -1);
  EXPECT_EQ(cls.LevelAt(2).Points.GetArcane(0), 5);  // level 2 keeps its shown total of 4
  EXPECT_EQ(cls.LevelAt(1).Points.GetKnownArcane(3), -1);
  EXPECT_EQ(cls.LevelAt(1).Saves.Fortitude, 0);
  EXPECT_EQ(cls.LevelAt(2).Points.SkillPoints, 0);
}

TEST(ClassTool, LevelOneSaveAndSkillFills) {
  TClassToolGrids grids;
  grids.TypeCell(TToolGrid::Saves, 1, 1, "2");
  const std::vector<std::string> good{"2", "3", "3", "4", "4", "5", "5", "6", "6", "7",
                                      "7", "8", "8", "9", "9", "10", "10", "11", "11", "12"};
  EXPECT_EQ(Column(grids, TToolGrid::Saves, 1), good);

  grids.TypeCell(TToolGrid::Saves, 1, 0, "0");
  const std::vector<std::string> poor{"0", "0", "1", "1", "1", "2", "2", "2", "3", "3",
                                      "3", "4", "4", "4", "5", "5", "5", "6", "6", "6"};
  EXPECT_EQ(Column(grids, TToolGrid::Saves, 0), poor);
  EXPECT_EQ(Column(grids, TToolGrid::Saves, 1), good);  // other columns untouched

  grids.TypeCell(TToolGrid::Skills, 1, 0, "4");
  EXPECT_EQ(Column(grids, TToolGrid::Skills, 0), std::vector<std::string>(20, "4"));
}

TEST(ClassTool, NoOtherCellFills) {
  struct Case { TToolGrid grid; int row; int column; const char* text; };
  const Case cases[] = {
      {TToolGrid::Saves, 1, 2, "1"},   {TToolGrid::Saves, 1, 2, " 2"}, {TToolGrid::Saves, 2, 2, "2"},
      {TToolGrid::Skills, 3, 0, "6"},  {TToolGrid::BaB, 1, 0, "1"},    {TToolGrid::SpellsLearned, 1, 0, "2"},
      {TToolGrid::Barehanded, 1, 0, "0"},
  };
  for (const Case& c : cases) {
    TClassToolGrids grids;
    grids.TypeCell(c.grid, c.row, c.column, c.text);
    for (int row = 1; row <= 20; ++row) {
      if (row == c.row) continue;
      EXPECT_EQ(grids.Cell(c.grid, row, c.column), "") << c.text << " row " << row;
    }
  }
}

TEST(ClassTool, WipeSetsSavesToZeroAndEmptiesTheOthers) {
  TBaseClass cls;
  for (int level = 1; level <= 20; ++level) {
    cls.LevelAt(level).Saves.Willpower = 1;
    cls.LevelAt(level).Points.SetToHit(0, 1);
    cls.LevelAt(level).Points.SkillPoints = 3;
  }
  TClassToolGrids grids;
  grids.Load(cls);
  grids.Wipe(TToolGrid::Saves);
  grids.Wipe(TToolGrid::BaB);
  for (int row = 1; row <= 20; ++row) {
    EXPECT_EQ(grids.Cell(TToolGrid::Saves, row, 2), "0");
    EXPECT_EQ(grids.Cell(TToolGrid::BaB, row, 0), "");
    EXPECT_EQ(grids.Cell(TToolGrid::Skills, row, 0), "3");
  }
  grids.Store(cls);
  EXPECT_EQ(cls.LevelAt(1).Points.GetToHit(0), -1);
  EXPECT_EQ(cls.LevelAt(9).Points.GetToHit(0), 0);
  EXPECT_EQ(cls.LevelAt(9).Saves.Willpower, 0);
}

TEST(ClassTool, OverflowChangesNothing) {
  TBaseClass cls;
  cls.LevelAt(1).Points.SetToHit(0, INT_MAX);
  cls.LevelAt(2).Points.SetToHit(0, 1);
  TClassToolGrids grids;
  grids.SetCellText(TToolGrid::BaB, 1, 0, "5");
  EXPECT_THROW(grids.Load(cls), EIntOverflow);
  EXPECT_EQ(grids.Cell(TToolGrid::BaB, 1, 0), "5");

  TBaseClass target;
  grids.SetCellText(TToolGrid::Skills, 1, 0, "9");
  grids.SetCellText(TToolGrid::BaB, 1, 0, "-2147483648");
  grids.SetCellText(TToolGrid::BaB, 2, 0, "2147483647");
  EXPECT_THROW(grids.Store(target), EIntOverflow);
  EXPECT_EQ(target.LevelAt(1).Points.SkillPoints, 0);
  EXPECT_EQ(target.LevelAt(1).Points.GetToHit(0), -1);
}

TEST(ClassTool, CellsOutsideTheGridAreRefused) {
  TClassToolGrids grids;
  EXPECT_THROW(grids.Cell(TToolGrid::Saves, 0, 0), DNDException);
  EXPECT_THROW(grids.Cell(TToolGrid::Saves, 21, 0), DNDException);
  EXPECT_THROW(grids.Cell(TToolGrid::Saves, 1, 3), DNDException);
  EXPECT_THROW(grids.SetCellText(TToolGrid::Skills, 1, 1, "1"), DNDException);
}

TEST(EditorRules, WholeNumbers) {
  struct Case { const char* text; bool ok; std::int32_t value; };
  const Case cases[] = {
      {"12", true, 12},      {"-3", true, -3},   {"+4", true, 4},      {" 7 ", true, 7},
      {"", false, 0},        {"x", false, 0},    {"1.5", false, 0},    {"2x", false, 0},
      {"-", false, 0},       {"1 2", false, 0},  {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},            {"2147483648", false, 0},
      {"-2147483649", false, 0},                 {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t value = 0;
    EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(TextToInt(c.text, 2), c.ok ? c.value : 2) << c.text;
  }
}

TEST(EditorRules, LowerGroupsShowTheHighestNonOptionalEntryOfEachGroup) {
  TBaseClass cls;
  auto add = [&](int level, const char* name, int group, bool optional = false) {
    auto* a = new TClassAbility;
    a->SetName(name);
    a->AbilityGroup = group;
    a->Optional = optional;
    cls.LevelAt(level).ClassAbilities.Add(a);
  };
  add(1, "Sneak attack +1d6", 4);
  add(1, "Trapfinding", 0);
  add(2, "Evasion", 0);
  add(3, "Sneak attack +2d6", 4);
  add(4, "Uncanny dodge", 7, true);
  add(5, "Sneak attack +3d6", 4);  // the edited level and above are not listed
  add(6, "Later", 0);
  std::vector<std::string> lines;
  LowerGroupLines(cls, 5, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"[4] Sneak attack +2d6", "[0] Evasion", "[0] Trapfinding"}));

  lines.clear();
  LowerGroupLines(cls, 1, lines);
  EXPECT_TRUE(lines.empty());

  add(2, "Broken", 256);
  lines.clear();
  EXPECT_THROW(LowerGroupLines(cls, 5, lines), DNDException);
  EXPECT_EQ(lines, (std::vector<std::string>{"[4] Sneak attack +2d6", "[0] Evasion"}));
  EXPECT_FALSE(ValidAbilityGroup(-1));
  EXPECT_TRUE(ValidAbilityGroup(255));
}

TEST(EditorRules, ArmorFeatChoicesListAFeatMatchingBothTwice) {
  TWorld world;
  for (const char* name : {"Armor Proficiency (light)", "Dodge", "Shield Proficiency",
                           "ARMOR PROFICIENCY and shield proficiency", "Armour proficiency"})
    world.FindOrCreateFeat(name);
  EXPECT_EQ(ArmorFeatChoices(world),
            (std::vector<std::string>{"Armor Proficiency (light)", "Shield Proficiency",
                                      "ARMOR PROFICIENCY and shield proficiency",
                                      "ARMOR PROFICIENCY and shield proficiency"}));
}

TEST(EditorRules, SpellcasterFeatsGoToTheirLevelsAndAreCreatedWhenMissing) {
  TWorld world;
  TBaseFeat* scribe = world.FindOrCreateFeat("Scribe Scroll");
  TBaseClass cls;
  AddSpellcasterFeats(cls, world);
  EXPECT_EQ(world.Feats.Count(), 8);
  ASSERT_NE(world.FindFeat("Craft Wondrous"), nullptr);
  EXPECT_EQ(cls.LevelAt(1).SelectableFeats.Count(), 1);
  EXPECT_EQ(cls.LevelAt(1).SelectableFeats.Items(0), scribe);
  EXPECT_EQ(cls.LevelAt(3).SelectableFeats.Count(), 2);
  EXPECT_EQ(cls.LevelAt(3).SelectableFeats.Items(1), world.FindFeat("Craft Wondrous"));
  EXPECT_EQ(cls.LevelAt(5).SelectableFeats.Count(), 2);
  EXPECT_EQ(cls.LevelAt(9).SelectableFeats.Count(), 1);
  EXPECT_EQ(cls.LevelAt(12).SelectableFeats.Count(), 2);
  EXPECT_EQ(cls.LevelAt(2).SelectableFeats.Count(), 0);
  AddSpellcasterFeats(cls, world);  // a second press adds them again
  EXPECT_EQ(world.Feats.Count(), 8);
  EXPECT_EQ(cls.LevelAt(3).SelectableFeats.Count(), 4);
}

}  // namespace
