#include "character/DNDClassTool.h"

#include <cstdint>

#include "character/DNDEditorRules.h"
#include "model/DNDClasses.h"

namespace {
constexpr std::int32_t None = -1;

int Index(TToolGrid grid) { return static_cast<int>(grid); }

bool Cumulative(TToolGrid grid) { return grid != TToolGrid::Skills; }
// Attack and spell tables know "none" (-1); saves and skill points do not.
bool HasNone(TToolGrid grid) { return grid != TToolGrid::Skills && grid != TToolGrid::Saves; }

std::int32_t LevelValue(const TLevel& level, TToolGrid grid, int column) {
  switch (grid) {
    case TToolGrid::BaB: return level.Points.GetToHit(column);
    case TToolGrid::Saves:
      return column == 0 ? level.Saves.Fortitude : column == 1 ? level.Saves.Reflex : level.Saves.Willpower;
    case TToolGrid::SpellsLearned: return level.Points.GetArcane(column);
    case TToolGrid::SpellsKnown: return level.Points.GetKnownArcane(column);
    case TToolGrid::Skills: return level.Points.SkillPoints;
    case TToolGrid::Barehanded: return level.Points.GetBareHandToHit(column);
  }
  return 0;
}

void SetLevelValue(TLevel& level, TToolGrid grid, int column, std::int32_t value) {
  switch (grid) {
    case TToolGrid::BaB: level.Points.SetToHit(column, value); break;
    case TToolGrid::Saves:
      if (column == 0) level.Saves.SetFortitude(value);
      else if (column == 1) level.Saves.SetReflex(value);
      else level.Saves.SetWillpower(value);
      break;
    case TToolGrid::SpellsLearned: level.Points.SetArcane(column, value); break;
    case TToolGrid::SpellsKnown: level.Points.SetKnownArcane(column, value); break;
    case TToolGrid::Skills: level.Points.SetSkillPoints(value); break;
    case TToolGrid::Barehanded: level.Points.SetBareHandToHit(column, value); break;
  }
}

constexpr TToolGrid AllGrids[] = {TToolGrid::BaB,         TToolGrid::Saves,  TToolGrid::SpellsLearned,
                                  TToolGrid::SpellsKnown, TToolGrid::Skills, TToolGrid::Barehanded};
}  // namespace

int TClassToolGrids::Columns(TToolGrid grid) {
  switch (grid) {
    case TToolGrid::BaB: return 5;
    case TToolGrid::Saves: return 3;
    case TToolGrid::SpellsLearned: return 10;
    case TToolGrid::SpellsKnown: return 10;
    case TToolGrid::Skills: return 1;
    case TToolGrid::Barehanded: return 5;
  }
  return 0;
}

TClassToolGrids::TClassToolGrids() {
  for (TToolGrid grid : AllGrids) FCells[Index(grid)].assign(Rows * Columns(grid), std::string());
}

std::string& TClassToolGrids::At(TToolGrid grid, int row, int column) {
  if (row < 1 || row > Rows || column < 0 || column >= Columns(grid))
    throw DNDException("Class tool cell out of Range");
  return FCells[Index(grid)][(row - 1) * Columns(grid) + column];
}

const std::string& TClassToolGrids::Cell(TToolGrid grid, int row, int column) const {
  return const_cast<TClassToolGrids*>(this)->At(grid, row, column);
}

void TClassToolGrids::SetCellText(TToolGrid grid, int row, int column, const std::string& text) {
  At(grid, row, column) = text;
}

void TClassToolGrids::TypeCell(TToolGrid grid, int row, int column, const std::string& text) {
  At(grid, row, column) = text;
  if (row != 1) return;
  if (grid == TToolGrid::Skills) {
    for (int r = 2; r <= Rows; ++r) At(grid, r, column) = text;
  } else if (grid == TToolGrid::Saves && (text == "0" || text == "2")) {
    const bool good = text == "2";
    for (int r = 2; r <= Rows; ++r) At(grid, r, column) = std::to_string(good ? 2 + r / 2 : r / 3);
  }
}

void TClassToolGrids::Wipe(TToolGrid grid) {
  if (grid == TToolGrid::Skills) return;
  const std::string text = grid == TToolGrid::Saves ? "0" : "";
  for (std::string& cell : FCells[Index(grid)]) cell = text;
}

void TClassToolGrids::Load(const TBaseClass& cls) {
  TClassToolGrids loaded;
  for (TToolGrid grid : AllGrids) {
    for (int column = 0; column < Columns(grid); ++column) {
      std::int32_t total = 0;
      for (int row = 1; row <= Rows; ++row) {
        const std::int32_t value = LevelValue(cls.LevelAt(row), grid, column);
        total = Cumulative(grid) && row > 1 ? CheckedAdd(total, value) : value;
        loaded.At(grid, row, column) = HasNone(grid) && total == None ? "" : std::to_string(total);
      }
    }
  }
  FCells.swap(loaded.FCells);
}

void TClassToolGrids::Store(TBaseClass& cls) const {
  // Increments by grid, then column, then level.
  std::array<std::vector<std::int32_t>, GridCount> increments;
  for (TToolGrid grid : AllGrids) {
    std::vector<std::int32_t>& out = increments[Index(grid)];
    out.resize(Rows * Columns(grid));
    const std::int32_t blank = HasNone(grid) ? None : 0;
    for (int column = 0; column < Columns(grid); ++column) {
      for (int row = Rows; row >= 1; --row) {
        const std::int32_t cell = TextToInt(Cell(grid, row, column), blank);
        std::int32_t value = cell;
        if (Cumulative(grid) && row > 1) value = CheckedSub(cell, TextToInt(Cell(grid, row - 1, column), blank));
        out[(row - 1) * Columns(grid) + column] = value;
      }
    }
  }
  for (TToolGrid grid : AllGrids)
    for (int row = Rows; row >= 1; --row)
      for (int column = 0; column < Columns(grid); ++column)
        SetLevelValue(cls.LevelAt(row), grid, column, increments[Index(grid)][(row - 1) * Columns(grid) + column]);
}
