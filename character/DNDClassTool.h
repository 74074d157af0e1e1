#pragma once
// The quick class tool's tables: the per-level increments of a class's 20
// levels shown as running totals, the way a rules book prints them, and
// turned back into increments when stored.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TBaseClass;
class TWorld;

enum class TToolGrid { BaB, Saves, SpellsLearned, SpellsKnown, Skills, Barehanded };

// The published progressions a preset fills a column with (3.0 tables).
enum class TAttackProgression { Full, ThreeQuarters, Half };
enum class TSaveProgression { Good, Poor };
// The core casters whose spell tables the tool knows.
enum class TCasterTable { Wizard, Sorcerer, Cleric, Druid, Bard, Paladin, Ranger };
constexpr int CasterTableCount = 7;
const char* CasterTableName(TCasterTable caster);

// Totals at a class level 1..20 (DNDException outside).
std::int32_t BaseAttackTotal(TAttackProgression progression, int level);
// Good: 2 + level/2; poor: level/3.
std::int32_t SaveTotal(TSaveProgression progression, int level);
// The attack bonus of attack `attack` (0 = first) for a base attack bonus:
// each further attack 5 lower while it stays at +1 or more; -1 for none.
std::int32_t IterativeAttack(std::int32_t baseAttack, int attack);
// Spells per day of `spellLevel` (0..9) at class `level`: -1 none, 0 bonus
// spells only. The cleric's domain spell is not counted.
std::int32_t SpellsPerDayTotal(TCasterTable caster, int level, int spellLevel);
// Spells known, or -1 for a caster who knows spells without a limit.
std::int32_t SpellsKnownTotal(TCasterTable caster, int level, int spellLevel);

// A total lower than the one of the level before (a number followed by a
// smaller number or by none).
struct TToolDecrease {
  TToolGrid Grid;
  int Column;
  int Level;  // the level where it goes down (2..20)
  std::string From, To;
};
// "Base attack, attack 1: 3 at level 5, 2 at level 6" and the like.
std::string DescribeDecrease(const TToolDecrease& decrease);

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

  // Presets: every attack column of "BaB"; one save column (0 F, 1 R, 2 W);
  // spells per day and spells known (emptied, no limit, for a caster
  // without a known table).
  void FillBaseAttack(TAttackProgression progression);
  void FillSave(int column, TSaveProgression progression);
  void FillSpells(TCasterTable caster);

  // What a cell means when its text alone does not say it: a blank spells
  // cell is "no spells of this level", and so on; empty when the number says
  // all.
  std::string CellMeaning(TToolGrid grid, int row, int column) const;

  // Every total that goes down from one level to the next in the attack,
  // save and spell grids, grid by grid, column by column.
  std::vector<TToolDecrease> Decreases() const;
  // EIntOverflow when Store would raise it; nothing changes.
  void CheckFits() const;
  // What is wrong with one cell's text ("\"x\" is not a whole number"; a
  // blank cell is fine), and the first such cell of all grids named by
  // grid, level and column; empty when all are numbers.
  std::string CellProblem(TToolGrid grid, int row, int column) const;
  std::string FirstCellProblem() const;

  // Running totals of the class's levels; a total of -1 (none) is an
  // empty cell. EIntOverflow when a total does not fit; the grids are then
  // unchanged.
  void Load(const TBaseClass& cls);
  // The increments back into the levels. Every value is worked out before
  // any is written, so an EIntOverflow leaves the class unchanged.
  void Store(TBaseClass& cls) const;

private:
  using TIncrements = std::array<std::vector<std::int32_t>, GridCount>;
  TIncrements Increments() const;
  std::string& At(TToolGrid grid, int row, int column);
  std::array<std::vector<std::string>, GridCount> FCells;
};
