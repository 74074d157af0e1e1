#pragma once
// The quick class tool's tables: the per-level increments of a class's 20
// levels shown as running totals, the way a rules book prints them, and
// turned back into increments when stored.
#include <array>
#include <string>
#include <vector>

class TBaseClass;
class TWorld;

enum class TToolGrid { BaB, Saves, SpellsLearned, SpellsKnown, Skills, Barehanded };

class TClassToolGrids {
public:
  static constexpr int Rows = 20;
  static constexpr int GridCount = 6;
  // 5 attacks, 3 saves (F, R, W), 10 spell levels, 1, 5 attacks.
  static int Columns(TToolGrid grid);

  TClassToolGrids();

  // Row is the level 1..20, column from 0; DNDException outside the grid.
  const std::string& Cell(TToolGrid grid, int row, int column) const;
  // Sets one cell with no fills (as loading does).
  void SetCellText(TToolGrid grid, int row, int column, const std::string& text);
  // Sets one cell as the user types it, with the automatic fills of the
  // level-1 "Skills" and save cells.
  void TypeCell(TToolGrid grid, int row, int column, const std::string& text);
  // Saves become "0" everywhere; an attack or spell grid is emptied.
  void Wipe(TToolGrid grid);

  // Running totals of the class's levels; a total of -1 (none) is an
  // empty cell. EIntOverflow when a total does not fit; the grids are then
  // unchanged.
  void Load(const TBaseClass& cls);
  // The increments back into the levels. Every value is worked out before
  // any is written, so an EIntOverflow leaves the class unchanged.
  void Store(TBaseClass& cls) const;

private:
  std::string& At(TToolGrid grid, int row, int column);
  std::array<std::vector<std::string>, GridCount> FCells;
};
