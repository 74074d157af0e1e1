// The quick class tool's presets against the classes of the compiled core
// rules world: the same published tables written down twice, once as data
// and once in the tool, must agree.
#include <gtest/gtest.h>

#include <string>

#include "character/DNDClassTool.h"
#include "model/DNDClasses.h"
#include "world/DNDWorld.h"

namespace {

// Compares the columns TClassToolGrids can fill from its presets with grids loaded from the
// classes of the compiled world. The world is loaded anew for each test; Loaded turns one class
// into a grid set, a second set is filled by FillSpells, FillBaseAttack or FillSave, and
// ExpectSameGrid compares one column over all levels. A mismatch shows that the two disagree, not
// which of them is wrong.
inline constexpr const char* kWorld = TEST_BIN_DIR "/campaigns/corerules.tw3";

class ClassToolPresetsOfCoreRules : public ::testing::Test {
protected:
  void SetUp() override {
    World().Clear();
    ASSERT_TRUE(World().LoadFromFile(kWorld)) << kWorld;
  }
  void TearDown() override { World().Clear(); }

  static TClassToolGrids Loaded(const char* name) {
    const TBaseClass* cls = World().FindClass(name);
    // ASSERT cannot be used in a function that returns a value. A missing class therefore fails
    // the test here and the grids go back unloaded.
    EXPECT_TRUE(cls) << name;
    TClassToolGrids grids;
    if (cls) grids.Load(*cls);
    return grids;
  }

  static void ExpectSameGrid(const TClassToolGrids& a, const TClassToolGrids& b, TToolGrid grid, int column,
                             const std::string& what) {
    // Rows count from 1 because they are class levels; columns count from 0.
    for (int row = 1; row <= TClassToolGrids::Rows; ++row)
      EXPECT_EQ(a.Cell(grid, row, column), b.Cell(grid, row, column)) << what << " level " << row;
  }
};

TEST_F(ClassToolPresetsOfCoreRules, SpellTablesAreThoseOfTheCoreCasters) {
  // Caster values must run from 0 without gaps, and CasterTableName must give the class's name in
  // the world, since Loaded looks it up by that text.
  for (int c = 0; c < CasterTableCount; ++c) {
    const auto caster = static_cast<TCasterTable>(c);
    const TClassToolGrids world = Loaded(CasterTableName(caster));
    TClassToolGrids preset;
    preset.FillSpells(caster);
    for (int column = 0; column < TClassToolGrids::Columns(TToolGrid::SpellsLearned); ++column) {
      const std::string name = CasterTableName(caster);
      ExpectSameGrid(world, preset, TToolGrid::SpellsLearned, column, name + " per day " + std::to_string(column));
      ExpectSameGrid(world, preset, TToolGrid::SpellsKnown, column, name + " known " + std::to_string(column));
    }
  }
}

TEST_F(ClassToolPresetsOfCoreRules, AttackAndSaveProgressionsAreThoseOfTheCoreClasses) {
  struct Case { const char* name; TAttackProgression attack; TSaveProgression saves[3]; };
  const Case cases[] = {
      {"Fighter", TAttackProgression::Full, {TSaveProgression::Good, TSaveProgression::Poor, TSaveProgression::Poor}},
      {"Rogue", TAttackProgression::ThreeQuarters, {TSaveProgression::Poor, TSaveProgression::Good, TSaveProgression::Poor}},
      {"Cleric", TAttackProgression::ThreeQuarters, {TSaveProgression::Good, TSaveProgression::Poor, TSaveProgression::Good}},
      {"Wizard", TAttackProgression::Half, {TSaveProgression::Poor, TSaveProgression::Poor, TSaveProgression::Good}},
      {"Sorcerer", TAttackProgression::Half, {TSaveProgression::Poor, TSaveProgression::Poor, TSaveProgression::Good}},
  };
  for (const Case& c : cases) {
    const TClassToolGrids world = Loaded(c.name);
    TClassToolGrids preset;
    preset.FillBaseAttack(c.attack);
    // The index is both the entry in saves and the column of the Saves grid compared below.
    for (int save = 0; save < 3; ++save) preset.FillSave(save, c.saves[save]);
    for (int column = 0; column < TClassToolGrids::Columns(TToolGrid::BaB); ++column)
      ExpectSameGrid(world, preset, TToolGrid::BaB, column, std::string(c.name) + " attack " + std::to_string(column));
    for (int save = 0; save < 3; ++save)
      ExpectSameGrid(world, preset, TToolGrid::Saves, save, std::string(c.name) + " save " + std::to_string(save));
  }
}

}  // namespace
