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

// Checks how the class tool turns a class's per-level numbers into text cells and back, and the
// rules behind the editors' number fields and lists. Load adds the levels up to running totals and
// Store takes the difference of neighbouring rows to get each level's share again, while skill
// points pass through unsummed. In the attack and spell grids a total of -1 means none and shows
// as a blank cell; a blank save counts 0. Tests fill a grid by Load, by hand or by a preset, then
// compare its text or Store it into a class and read the levels.
std::vector<std::string> Column(const TClassToolGrids& grids, TToolGrid grid, int column) {
  std::vector<std::string> cells;
  // Grid rows are levels and count from 1, but the vector counts from 0, so the cell of level 6 is
  // cells[5].
  for (int row = 1; row <= TClassToolGrids::Rows; ++row) cells.push_back(grids.Cell(grid, row, column));
  return cells;
}

// Every per-level number the tool edits, for comparing whole classes.
std::vector<std::int32_t> Numbers(const TBaseClass& cls) {
  // Order matters only in that two classes are flattened alike: a mismatch in the vectors then
  // means a differing number at the same level and field.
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

// A per-level 1 adds up to 1, 2, 3 and so on to 20. Level 1 is set to 1 outright, replacing the -1
// a new class holds there, or the column would run one and more behind.
TEST(ClassTool, FirstAttackOfOnePerLevelShowsOneToTwentyAndStoresBack) {
  TBaseClass cls;
  for (int level = 1; level <= 20; ++level) cls.LevelAt(level).Points.SetToHit(0, 1);
  TClassToolGrids grids;
  grids.Load(cls);
  std::vector<std::string> expected;
  for (int i = 1; i <= 20; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(Column(grids, TToolGrid::BaB, 0), expected);

  // Overwriting the class with 7 makes sure the 1s read below come out of the grid: Store has to
  // write each level, not leave it alone.
  for (int level = 1; level <= 20; ++level) cls.LevelAt(level).Points.SetToHit(0, 7);
  grids.Store(cls);
  for (int level = 1; level <= 20; ++level) EXPECT_EQ(cls.LevelAt(level).Points.GetToHit(0), 1) << level;
}

TEST(ClassTool, SecondAttackFromLevelSixIsEmptyBefore) {
  TBaseClass cls;  // level 1 holds -1 for every attack
  // The total starts at -1 and stays there through level 5; adding 2 at level 6 gives 1. Going
  // from none to a first attack of +1 therefore takes a step of 2, not 1.
  cls.LevelAt(6).Points.SetToHit(1, 2);
  TClassToolGrids grids;
  grids.Load(cls);
  const auto cells = Column(grids, TToolGrid::BaB, 1);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(cells[row - 1], "") << row;
  EXPECT_EQ(cells[5], "1");
  EXPECT_EQ(cells[19], "1");
  // Bare-hand attacks start from none as well, so a new class shows a blank cell here and not "0".
  EXPECT_EQ(grids.Cell(TToolGrid::Barehanded, 1, 0), "");

  TBaseClass back;
  // Level 6 starts with a wrong value, so the 2 expected below can only come from Store.
  back.LevelAt(6).Points.SetToHit(1, 0);
  grids.Store(back);
  // Blank at level 1 is stored as -1 itself. Level 5 is -1 after -1, a step of 0; level 6 is 1
  // after -1, a step of 2; level 7 is 1 after 1, again 0.
  EXPECT_EQ(back.LevelAt(1).Points.GetToHit(1), -1);
  EXPECT_EQ(back.LevelAt(5).Points.GetToHit(1), 0);
  EXPECT_EQ(back.LevelAt(6).Points.GetToHit(1), 2);
  EXPECT_EQ(back.LevelAt(7).Points.GetToHit(1), 0);
}

TEST(ClassTool, LoadThenStoreGivesBackEveryLevel) {
  // A caster-like class with saves, skills, spells starting late and a
  // total that dips below -1 on the way.
  TBaseClass cls;
  // The values vary by level and change sign, so a row that is shifted, skipped or summed twice
  // shows up in the comparison. Will falls at each level to give a total far below zero.
  for (int level = 1; level <= 20; ++level) {
    TLevel& l = cls.LevelAt(level);
    l.Points.SkillPoints = level == 1 ? 8 : 2;
    l.Saves.Fortitude = level % 3 == 0;
    l.Saves.Reflex = level == 1 ? 2 : level % 2 == 0;
    l.Saves.Willpower = -level;
    if (level > 1) l.Points.SetToHit(0, level % 2);
  }
  // A 0 at level 1 is a real attack of +0, unlike the default -1. It has to survive the round trip
  // as "0" and not turn into a blank.
  cls.LevelAt(1).Points.SetToHit(0, 0);
  cls.LevelAt(1).Points.SetArcane(0, 3);
  cls.LevelAt(3).Points.SetArcane(2, 1);
  // This column runs -1, -1, then -5 at level 3 and back to -1 at level 4. Only exactly -1 is
  // blank: -5 must be written out, or Store could not get the -4 and the +4 back.
  cls.LevelAt(3).Points.SetKnownArcane(9, -4);
  cls.LevelAt(4).Points.SetKnownArcane(9, 4);
  cls.LevelAt(2).Points.SetBareHandToHit(4, 5);
  const auto before = Numbers(cls);

  TClassToolGrids grids;
  grids.Load(cls);
  EXPECT_EQ(grids.Cell(TToolGrid::Skills, 2, 0), "2");  // the level's own value, not a total
  // Minus the sum of 1 to 20. Saves keep a running total like attacks, but have no special value
  // for none.
  EXPECT_EQ(grids.Cell(TToolGrid::Saves, 20, 2), "-210");
  EXPECT_EQ(grids.Cell(TToolGrid::SpellsKnown, 3, 9), "-5");
  EXPECT_EQ(grids.Cell(TToolGrid::SpellsKnown, 4, 9), "");
  // Storing into a new class proves that the grids alone carry all the numbers compared, with
  // nothing left over from the source class.
  TBaseClass back;
  grids.Store(back);
  EXPECT_EQ(Numbers(back), before);
}

// Unreadable text is never an error when storing; it counts the same as an empty cell of its grid.
// That is -1 for spells at level 1, and 0 for saves and skill points.
TEST(ClassTool, EmptiedOrBadCellsStoreNone) {
  TBaseClass cls;
  // With 4 at level 1 and nothing added later, the total of 4 shows in each row down to level 20.
  cls.LevelAt(1).Points.SetArcane(0, 4);
  TClassToolGrids grids;
  grids.Load(cls);
  ASSERT_EQ(grids.Cell(TToolGrid::SpellsLearned, 1, 0), "4");
  // SetCellText changes this one cell only, so the rows below keep their old totals. Level 2 then
  // has to climb from -1 to 4, which makes its stored step 5.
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

// Typing one of the known starting values in a level 1 save cell fills the column below it. A "2"
// gives 2 plus half the level, so 3 at level 2 and 12 at level 20; a "0" gives a third of the
// level, so 1 at level 3 and 6 at level 20, both rounded down.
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

  // Skill points are per level and not totals, so the fill repeats the typed number in all 20 rows
  // instead of letting it grow.
  grids.TypeCell(TToolGrid::Skills, 1, 0, "4");
  EXPECT_EQ(Column(grids, TToolGrid::Skills, 0), std::vector<std::string>(20, "4"));
}

// The fill needs the right grid, row 1 and, for saves, exactly the text "0" or "2". Even " 2" with
// a leading blank fills nothing, though it reads as the number 2 elsewhere.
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
      // The typed row holds the text itself; the other 19 must still be blank as in new grids.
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
  // Wiping works on one grid at a time, which is why the skills column is loaded too and must
  // still show 3 afterwards.
  grids.Wipe(TToolGrid::Saves);
  grids.Wipe(TToolGrid::BaB);
  for (int row = 1; row <= 20; ++row) {
    EXPECT_EQ(grids.Cell(TToolGrid::Saves, row, 2), "0");
    EXPECT_EQ(grids.Cell(TToolGrid::BaB, row, 0), "");
    EXPECT_EQ(grids.Cell(TToolGrid::Skills, row, 0), "3");
  }
  grids.Store(cls);
  // An all-blank attack column stores -1 at level 1 and steps of 0 after it, so the old 1 per
  // level is gone everywhere and the class has no attack at any level.
  EXPECT_EQ(cls.LevelAt(1).Points.GetToHit(0), -1);
  EXPECT_EQ(cls.LevelAt(9).Points.GetToHit(0), 0);
  EXPECT_EQ(cls.LevelAt(9).Saves.Willpower, 0);
}

// Both directions can leave the 32-bit range: Load when it adds, Store when it subtracts. Either
// one must fail as a whole, leaving its target as it was.
TEST(ClassTool, OverflowChangesNothing) {
  TBaseClass cls;
  cls.LevelAt(1).Points.SetToHit(0, INT_MAX);
  cls.LevelAt(2).Points.SetToHit(0, 1);
  TClassToolGrids grids;
  // A marker put in before the failing Load. INT_MAX plus the 1 of level 2 does not fit, and the
  // marker must still be there afterwards, so cells may not be replaced while totals are still
  // being added.
  grids.SetCellText(TToolGrid::BaB, 1, 0, "5");
  EXPECT_THROW(grids.Load(cls), EIntOverflow);
  EXPECT_EQ(grids.Cell(TToolGrid::BaB, 1, 0), "5");

  TBaseClass target;
  // A valid skill value next to the bad attack column. It must not reach the class either, so
  // Store has to work out its numbers before it writes the first one.
  grids.SetCellText(TToolGrid::Skills, 1, 0, "9");
  grids.SetCellText(TToolGrid::BaB, 1, 0, "-2147483648");
  // Both cells are valid numbers on their own; the step between them is 4294967295, about twice
  // what a 32-bit integer holds.
  grids.SetCellText(TToolGrid::BaB, 2, 0, "2147483647");
  EXPECT_THROW(grids.Store(target), EIntOverflow);
  EXPECT_EQ(target.LevelAt(1).Points.SkillPoints, 0);
  EXPECT_EQ(target.LevelAt(1).Points.GetToHit(0), -1);
}

TEST(ClassTool, CellsOutsideTheGridAreRefused) {
  TClassToolGrids grids;
  // Rows run from 1 to 20 and columns from 0, so row 0 is outside while column 0 is not. Saves
  // have three columns and skills one, and reading and writing check the same bounds.
  EXPECT_THROW(grids.Cell(TToolGrid::Saves, 0, 0), DNDException);
  EXPECT_THROW(grids.Cell(TToolGrid::Saves, 21, 0), DNDException);
  EXPECT_THROW(grids.Cell(TToolGrid::Saves, 1, 3), DNDException);
  EXPECT_THROW(grids.SetCellText(TToolGrid::Skills, 1, 1, "1"), DNDException);
}

// Blanks around a number and a leading sign are accepted, but the whole text must be one number
// within 32 bits. Both limits themselves pass, and one beyond either fails instead of wrapping.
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
    // The value is compared only after success; what a failed parse leaves in it is not laid down
    // here.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    // TextToInt falls back to the caller's default for the same texts. The default here is 2,
    // which none of the valid cases yields, so a fallback cannot pass for a parsed number.
    EXPECT_EQ(TextToInt(c.text, 2), c.ok ? c.value : 2) << c.text;
  }
}

// An empty result means the field is fine. Both ends of the range are allowed, text of blanks
// alone counts as empty, and a number beyond 32 bits gets its own message instead of "is more
// than".
TEST(EditorRules, NumberFieldsNameWhatIsWrong) {
  struct Case { const char* text; std::int32_t min, max; bool emptyAllowed; const char* problem; };
  const Case cases[] = {
      {"12", INT_MIN, INT_MAX, true, ""},
      {" -3 ", INT_MIN, INT_MAX, true, ""},
      {"", INT_MIN, INT_MAX, true, ""},
      {"  ", 0, 9, false, "a number is needed"},
      {"x", INT_MIN, INT_MAX, true, "\"x\" is not a whole number"},
      {"1.5", INT_MIN, INT_MAX, true, "\"1.5\" is not a whole number"},
      {"2x", INT_MIN, INT_MAX, true, "\"2x\" is not a whole number"},
      {"-", INT_MIN, INT_MAX, true, "\"-\" is not a whole number"},
      {"99999999999", INT_MIN, INT_MAX, true, "\"99999999999\" is too large a number"},
      {"256", 0, 255, true, "\"256\" is more than 255"},
      {"-1", 0, 255, true, "\"-1\" is less than 0"},
      {"255", 0, 255, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberProblem(c.text, c.min, c.max, c.emptyAllowed), c.problem) << c.text;
}

// The list walks down from the level below the edited one and shows a non-zero group once, at its
// highest entry. Group 0 stands for no group, so its abilities are all listed.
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
  // From level 4 down: the optional Uncanny dodge is skipped, group 4 is taken at level 3, Evasion
  // follows from level 2, and at level 1 only Trapfinding is left because group 4 is already
  // shown.
  LowerGroupLines(cls, 5, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"[4] Sneak attack +2d6", "[0] Evasion", "[0] Trapfinding"}));

  lines.clear();
  // There is no level below 1, so the list stays empty.
  LowerGroupLines(cls, 1, lines);
  EXPECT_TRUE(lines.empty());

  // Groups run from 0 to 255. Lines are added as the walk goes, so the two found before the bad
  // entry at level 2 remain after the exception, and a caller has to reckon with a partly filled
  // list.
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
  // Matching ignores case and looks for each of the two phrases anywhere in the name, feat by feat
  // in world order. That puts the doubled entry side by side; "Armour" is spelled differently and
  // does not match.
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
  // Eight feats go to five levels as 1, 2, 2, 1 and 2. The one that existed before is reused, so
  // the world ends with eight and not nine.
  EXPECT_EQ(world.Feats.Count(), 8);
  ASSERT_NE(world.FindFeat("Craft Wondrous"), nullptr);
  EXPECT_EQ(cls.LevelAt(1).SelectableFeats.Count(), 1);
  // Comparing pointers shows that the class refers to the world's own feat, not to a second one of
  // the same name.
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

namespace {

// ---- presets ------------------------------------------------------------------

// One grid row as the rules book prints it: blank for none.
std::vector<std::string> Row(const TClassToolGrids& grids, TToolGrid grid, int row) {
  std::vector<std::string> cells;
  // The number of columns depends on the grid: five attacks, ten spell levels, three saves, one
  // for skills.
  for (int column = 0; column < TClassToolGrids::Columns(grid); ++column) cells.push_back(grids.Cell(grid, row, column));
  return cells;
}

// The first attack is the level, three quarters of it or half of it, rounded down. Each further
// attack is 5 lower and exists only while it is at least 1: three quarters of 8 is 6, which gives
// a second attack of 1, while level 7 gives 5 and no second. A first attack of 0 is still shown.
TEST(ClassToolPresets, BaseAttackFillsEveryAttackAsTheTablesPrintIt) {
  struct Case { TAttackProgression progression; int level; std::vector<std::string> attacks; };
  const Case cases[] = {
      {TAttackProgression::Full, 1, {"1", "", "", "", ""}},
      {TAttackProgression::Full, 5, {"5", "", "", "", ""}},
      {TAttackProgression::Full, 6, {"6", "1", "", "", ""}},
      {TAttackProgression::Full, 11, {"11", "6", "1", "", ""}},
      {TAttackProgression::Full, 20, {"20", "15", "10", "5", ""}},
      {TAttackProgression::ThreeQuarters, 1, {"0", "", "", "", ""}},
      {TAttackProgression::ThreeQuarters, 3, {"2", "", "", "", ""}},
      {TAttackProgression::ThreeQuarters, 7, {"5", "", "", "", ""}},
      {TAttackProgression::ThreeQuarters, 8, {"6", "1", "", "", ""}},
      {TAttackProgression::ThreeQuarters, 15, {"11", "6", "1", "", ""}},
      {TAttackProgression::ThreeQuarters, 20, {"15", "10", "5", "", ""}},
      {TAttackProgression::Half, 1, {"0", "", "", "", ""}},
      {TAttackProgression::Half, 3, {"1", "", "", "", ""}},
      {TAttackProgression::Half, 11, {"5", "", "", "", ""}},
      {TAttackProgression::Half, 12, {"6", "1", "", "", ""}},
      {TAttackProgression::Half, 20, {"10", "5", "", "", ""}},
  };
  for (const Case& c : cases) {
    TClassToolGrids grids;
    grids.SetCellText(TToolGrid::BaB, 1, 4, "9");  // a preset replaces what was there
    grids.FillBaseAttack(c.progression);
    EXPECT_EQ(Row(grids, TToolGrid::BaB, c.level), c.attacks) << static_cast<int>(c.progression) << " " << c.level;
  }
  // 5 less 5 is 0, which is no attack. The next line starts so low that a plain subtraction would
  // leave the 32-bit range.
  EXPECT_EQ(IterativeAttack(5, 1), -1);
  EXPECT_EQ(IterativeAttack(INT_MIN, 1), -1);  // no wrap-around
  EXPECT_THROW(BaseAttackTotal(TAttackProgression::Full, 21), DNDException);
}

TEST(ClassToolPresets, SavesFillOneColumnGoodOrPoor) {
  TClassToolGrids grids;
  grids.FillSave(2, TSaveProgression::Good);
  grids.FillSave(0, TSaveProgression::Poor);
  const std::vector<std::string> good{"2", "3", "3", "4", "4", "5", "5", "6", "6", "7",
                                      "7", "8", "8", "9", "9", "10", "10", "11", "11", "12"};
  const std::vector<std::string> poor{"0", "0", "1", "1", "1", "2", "2", "2", "3", "3",
                                      "3", "4", "4", "4", "5", "5", "5", "6", "6", "6"};
  EXPECT_EQ(Column(grids, TToolGrid::Saves, 2), good);
  EXPECT_EQ(Column(grids, TToolGrid::Saves, 0), poor);
  EXPECT_EQ(Column(grids, TToolGrid::Saves, 1), std::vector<std::string>(20, ""));  // untouched

  // Stored, the column is the same increments typing the level-1 cell gives.
  TClassToolGrids typed;
  typed.TypeCell(TToolGrid::Saves, 1, 2, "2");
  EXPECT_EQ(Column(typed, TToolGrid::Saves, 2), good);
  TBaseClass cls;
  // The good column 2, 3, 3 is stored as steps 2, 1, 0, and the poor one 0, 0, 1 puts its first
  // step at level 3.
  grids.Store(cls);
  EXPECT_EQ(cls.LevelAt(1).Saves.Willpower, 2);
  EXPECT_EQ(cls.LevelAt(2).Saves.Willpower, 1);
  EXPECT_EQ(cls.LevelAt(3).Saves.Willpower, 0);
  EXPECT_EQ(cls.LevelAt(3).Saves.Fortitude, 1);
}

TEST(ClassToolPresets, SpellTablesOfTheCoreCasters) {
  struct Case { TCasterTable caster; int level; std::vector<std::string> perDay, known; };
  const std::vector<std::string> noLimit(10, "");
  const Case cases[] = {
      {TCasterTable::Wizard, 1, {"3", "1", "", "", "", "", "", "", "", ""}, noLimit},
      {TCasterTable::Wizard, 3, {"4", "2", "1", "", "", "", "", "", "", ""}, noLimit},
      {TCasterTable::Wizard, 20, {"4", "4", "4", "4", "4", "4", "4", "4", "4", "4"}, noLimit},
      {TCasterTable::Sorcerer, 4, {"6", "6", "3", "", "", "", "", "", "", ""},
       {"6", "3", "1", "", "", "", "", "", "", ""}},
      {TCasterTable::Sorcerer, 20, {"6", "6", "6", "6", "6", "6", "6", "6", "6", "6"},
       {"9", "5", "5", "4", "4", "4", "3", "3", "3", "3"}},
      {TCasterTable::Cleric, 4, {"5", "3", "2", "", "", "", "", "", "", ""}, noLimit},  // domain spell apart
      {TCasterTable::Druid, 15, {"6", "5", "5", "4", "4", "4", "3", "2", "1", ""}, noLimit},
      {TCasterTable::Bard, 1, {"2", "", "", "", "", "", "", "", "", ""}, {"4", "", "", "", "", "", "", "", "", ""}},
      {TCasterTable::Bard, 2, {"3", "0", "", "", "", "", "", "", "", ""}, {"5", "2", "", "", "", "", "", "", "", ""}},
      {TCasterTable::Bard, 20, {"4", "4", "4", "4", "4", "4", "4", "", "", ""}, {"6", "5", "5", "5", "5", "5", "4", "", "", ""}},
      {TCasterTable::Paladin, 3, {"", "", "", "", "", "", "", "", "", ""}, noLimit},
      {TCasterTable::Paladin, 4, {"", "0", "", "", "", "", "", "", "", ""}, noLimit},
      {TCasterTable::Ranger, 20, {"", "3", "3", "3", "3", "", "", "", "", ""}, noLimit},
  };
  for (const Case& c : cases) {
    TClassToolGrids grids;
    // Leftover text in the known grid: for casters without a limit the preset has to blank that
    // grid too, not just skip it.
    grids.SetCellText(TToolGrid::SpellsKnown, c.level, 9, "7");
    grids.FillSpells(c.caster);
    EXPECT_EQ(Row(grids, TToolGrid::SpellsLearned, c.level), c.perDay) << CasterTableName(c.caster) << " " << c.level;
    EXPECT_EQ(Row(grids, TToolGrid::SpellsKnown, c.level), c.known) << CasterTableName(c.caster) << " " << c.level;
  }
}

TEST(ClassToolPresets, AWizardTableStoresNoneUntilTheFirstSlot) {
  TClassToolGrids grids;
  grids.FillSpells(TCasterTable::Wizard);
  TBaseClass cls;
  grids.Store(cls);
  EXPECT_EQ(cls.LevelAt(1).Points.GetArcane(0), 3);
  EXPECT_EQ(cls.LevelAt(1).Points.GetArcane(2), -1);
  // Blank rows 1 and 2 are stored as -1 and 0, so the first slot at level 3 needs a step of 2.
  EXPECT_EQ(cls.LevelAt(3).Points.GetArcane(2), 2);  // from none (-1) to 1
  EXPECT_EQ(cls.LevelAt(1).Points.GetKnownArcane(0), -1);
  EXPECT_EQ(cls.LevelAt(2).Points.GetKnownArcane(0), 0);
  // Loading the stored class again must give the same text in each row, which shows that blank and
  // "0" stay apart in the stored numbers.
  TClassToolGrids back;
  back.Load(cls);
  for (int row = 1; row <= 20; ++row)
    EXPECT_EQ(Row(back, TToolGrid::SpellsLearned, row), Row(grids, TToolGrid::SpellsLearned, row)) << row;
}

// The same text means different things by grid: a blank is no spells per day but no limit on
// spells known, and "0" per day still leaves room for bonus spells.
TEST(ClassToolPresets, BlankCellsAreNamedByWhatTheyMean) {
  TClassToolGrids grids;
  grids.SetCellText(TToolGrid::SpellsLearned, 2, 1, "0");
  grids.SetCellText(TToolGrid::SpellsLearned, 3, 1, "2");
  grids.SetCellText(TToolGrid::SpellsKnown, 3, 1, "4");
  EXPECT_EQ(grids.CellMeaning(TToolGrid::SpellsLearned, 1, 1), "no spells of this level");
  EXPECT_EQ(grids.CellMeaning(TToolGrid::SpellsLearned, 2, 1), "bonus spells only");
  EXPECT_EQ(grids.CellMeaning(TToolGrid::SpellsLearned, 3, 1), "2 a day in total at this level");
  // A blank known cell is no limit, not no spells.
  EXPECT_EQ(grids.CellMeaning(TToolGrid::SpellsKnown, 1, 1), "known without a limit");
  EXPECT_EQ(grids.CellMeaning(TToolGrid::SpellsKnown, 3, 1), "4 known in total at this level");
  EXPECT_EQ(grids.CellMeaning(TToolGrid::BaB, 1, 1), "no such attack at this level");
  EXPECT_EQ(grids.CellMeaning(TToolGrid::Skills, 1, 0), "skill points of this level alone");
}

TEST(ClassToolPresets, TotalsThatGoDownAreFound) {
  TClassToolGrids grids;
  for (int caster = 0; caster < CasterTableCount; ++caster) {
    // One grid object serves for all tables, since each fill replaces the one before. The cast
    // relies on the enum values running from 0 without gaps.
    grids.FillSpells(static_cast<TCasterTable>(caster));
    EXPECT_TRUE(grids.Decreases().empty()) << caster;  // no published table goes down
  }
  for (TAttackProgression p : {TAttackProgression::Full, TAttackProgression::ThreeQuarters}) {
    grids.FillBaseAttack(p);
    EXPECT_TRUE(grids.Decreases().empty());
  }
  grids.FillBaseAttack(TAttackProgression::Half);
  grids.FillSave(2, TSaveProgression::Good);
  grids.FillSpells(TCasterTable::Bard);

  grids.SetCellText(TToolGrid::BaB, 6, 0, "2");      // 2 after 2, then 3
  grids.SetCellText(TToolGrid::BaB, 7, 0, "1");      // down from 2
  grids.SetCellText(TToolGrid::Saves, 10, 2, "");    // 7 to nothing counts 0
  grids.SetCellText(TToolGrid::SpellsLearned, 5, 2, "");  // 1 to none
  grids.SetCellText(TToolGrid::SpellsLearned, 5, 0, "x");
  grids.SetCellText(TToolGrid::Skills, 5, 0, "1");   // a level's own value may fall
  // Each cell is compared with the row just above it, so equal totals are no decrease. None lies
  // below 0, which makes 0 to blank a fall; unreadable text ranks as none but is quoted as typed.
  const std::vector<TToolDecrease> found = grids.Decreases();
  std::vector<std::string> lines;
  for (const TToolDecrease& d : found) lines.push_back(DescribeDecrease(d));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Base attack, attack 1: 2 at level 6, 1 at level 7",
                       "Will save: 6 at level 9, 0 at level 10",
                       "Spells per day of level 0: 3 at level 4, x at level 5",
                       "Spells per day of level 2: 0 at level 4, none at level 5",
                   }));
  EXPECT_EQ(found[0].Grid, TToolGrid::BaB);
  // Level is the lower row of the pair, where the total has fallen, not the one it fell from.
  EXPECT_EQ(found[0].Level, 7);
}

// The check makes the same subtraction as Store but needs no class to write to, so it can be asked
// first. Each text here is a valid number; only the step between levels 1 and 2 is too large.
TEST(ClassToolPresets, CheckFitsRaisesWhatStoreWouldAndChangesNothing) {
  TClassToolGrids grids;
  grids.FillBaseAttack(TAttackProgression::Full);
  EXPECT_NO_THROW(grids.CheckFits());
  grids.SetCellText(TToolGrid::BaB, 1, 0, "-2147483648");
  grids.SetCellText(TToolGrid::BaB, 2, 0, "2147483647");
  EXPECT_THROW(grids.CheckFits(), EIntOverflow);
  EXPECT_EQ(grids.Cell(TToolGrid::BaB, 3, 0), "3");
}

}  // namespace
