/*
 * Lets a class be edited as six grids of text, one row a level, where the cells of every grid but
 * Skills show running totals although the class stores what each level adds. Load sums the stored
 * values into cells, and Increments takes the differences again for Store and CheckFits. The Fill
 * methods write totals from the rule tables and formulas below, while Decreases and
 * FirstCellProblem report cells that fall or have a faulty text. In the attack and spell grids
 * "none" is -1 in the arithmetic and a blank in the text.
 */
#include "character/DNDClassTool.h"

#include <cstdint>
#include <sstream>

#include "character/DNDEditorRules.h"
#include "model/DNDClasses.h"

namespace {
constexpr std::int32_t None = -1;

// The enum's values are positions in FCells, in the increments and in GridNames, so reordering the
// enum means reordering those names too.
int Index(TToolGrid grid) { return static_cast<int>(grid); }

bool Cumulative(TToolGrid grid) { return grid != TToolGrid::Skills; }
// Attack and spell tables know "none" (-1); saves and skill points do not.
bool HasNone(TToolGrid grid) { return grid != TToolGrid::Skills && grid != TToolGrid::Saves; }

// Saves go by column 0 Fortitude, 1 Reflex and 2 Will, which SetLevelValue and SaveNames must
// match. Skills has one column, so `column` is not used for it.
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


// The 3.0 tables, one text a level: spell levels from 0, "-" for none,
// levels left off at the end have none.
using TSpellTable = std::array<const char*, 20>;
// The first row, "3 1", means 3 spells of level 0, 1 of level 1 and none above at class level 1.
constexpr TSpellTable WizardPerDay{
    "3 1", "4 2", "4 2 1", "4 3 2", "4 3 2 1",
    "4 3 3 2", "4 4 3 2 1", "4 4 3 3 2", "4 4 4 3 2 1", "4 4 4 3 3 2",
    "4 4 4 4 3 2 1", "4 4 4 4 3 3 2", "4 4 4 4 4 3 2 1", "4 4 4 4 4 3 3 2", "4 4 4 4 4 4 3 2 1",
    "4 4 4 4 4 4 3 3 2", "4 4 4 4 4 4 4 3 2 1", "4 4 4 4 4 4 4 3 3 2", "4 4 4 4 4 4 4 4 3 3", "4 4 4 4 4 4 4 4 4 4"};
constexpr TSpellTable SorcererPerDay{
    "5 3", "6 4", "6 5", "6 6 3", "6 6 4",
    "6 6 5 3", "6 6 6 4", "6 6 6 5 3", "6 6 6 6 4", "6 6 6 6 5 3",
    "6 6 6 6 6 4", "6 6 6 6 6 5 3", "6 6 6 6 6 6 4", "6 6 6 6 6 6 5 3", "6 6 6 6 6 6 6 4",
    "6 6 6 6 6 6 6 5 3", "6 6 6 6 6 6 6 6 4", "6 6 6 6 6 6 6 6 5 3", "6 6 6 6 6 6 6 6 6 4", "6 6 6 6 6 6 6 6 6 6"};
constexpr TSpellTable SorcererKnown{
    "4 2", "5 2", "5 3", "6 3 1", "6 4 2",
    "7 4 2 1", "7 5 3 2", "8 5 3 2 1", "8 5 4 3 2", "9 5 4 3 2 1",
    "9 5 5 4 3 2", "9 5 5 4 3 2 1", "9 5 5 4 4 3 2", "9 5 5 4 4 3 2 1", "9 5 5 4 4 4 3 2",
    "9 5 5 4 4 4 3 2 1", "9 5 5 4 4 4 3 3 2", "9 5 5 4 4 4 3 3 2 1", "9 5 5 4 4 4 3 3 3 2", "9 5 5 4 4 4 3 3 3 3"};
constexpr TSpellTable ClericPerDay{
    "3 1", "4 2", "4 2 1", "5 3 2", "5 3 2 1",
    "5 3 3 2", "6 4 3 2 1", "6 4 3 3 2", "6 4 4 3 2 1", "6 4 4 3 3 2",
    "6 5 4 4 3 2 1", "6 5 4 4 3 3 2", "6 5 5 4 4 3 2 1", "6 5 5 4 4 3 3 2", "6 5 5 5 4 4 3 2 1",
    "6 5 5 5 4 4 3 3 2", "6 5 5 5 5 4 4 3 2 1", "6 5 5 5 5 4 4 3 3 2", "6 5 5 5 5 5 4 4 3 3", "6 5 5 5 5 5 4 4 4 4"};
constexpr TSpellTable DruidPerDay{
    "3 1", "4 2", "4 2 1", "5 3 2", "5 3 2 1",
    "5 3 3 2", "6 4 3 2 1", "6 4 3 3 2", "6 4 4 3 2 1", "6 4 4 3 3 2",
    "6 5 4 4 3 2 1", "6 5 4 4 3 3 2", "6 5 5 4 4 3 2 1", "6 5 5 4 4 3 3 2", "6 5 5 4 4 4 3 2 1",
    "6 5 5 5 4 4 3 3 2", "6 5 5 5 5 4 4 3 2 1", "6 5 5 5 5 4 4 3 3 2", "6 5 5 5 5 5 4 4 3 3", "6 5 5 5 5 5 4 4 4 4"};
// A 0 differs from a missing entry: "3 0" at 2nd level opens 1st-level spells for bonus spells
// alone, where the row "2" before it has none.
constexpr TSpellTable BardPerDay{
    "2", "3 0", "3 1", "3 2 0", "3 3 1",
    "3 3 2", "3 3 2 0", "3 3 3 1", "3 3 3 2", "3 3 3 2 0",
    "3 3 3 3 1", "3 3 3 3 2", "3 3 3 3 2 0", "4 3 3 3 3 1", "4 4 3 3 3 2",
    "4 4 4 3 3 2 0", "4 4 4 4 3 3 1", "4 4 4 4 4 3 2", "4 4 4 4 4 4 3", "4 4 4 4 4 4 4"};
// The bard's "2*" entries (known only with a bonus spell of that level) are
// kept as 2: the character's limit leaves them out without the bonus.
constexpr TSpellTable BardKnown{
    "4", "5 2", "6 3", "6 3 2", "6 4 3",
    "6 4 3", "6 4 4 2", "6 4 4 3", "6 4 4 3", "6 4 4 4 2",
    "6 4 4 4 3", "6 4 4 4 3", "6 4 4 4 4 2", "6 4 4 4 4 3", "6 4 4 4 4 3",
    "6 5 4 4 4 4 2", "6 5 5 4 4 4 3", "6 5 5 5 4 4 3", "6 5 5 5 5 4 4", "6 5 5 5 5 5 4"};
// Paladins and rangers share one table, from 4th level, without 0-level spells.
constexpr TSpellTable HolyWarriorPerDay{
    "", "", "", "- 0", "- 0",
    "- 1", "- 1", "- 1 0", "- 1 0", "- 1 1",
    "- 1 1 0", "- 1 1 1", "- 1 1 1", "- 2 1 1 0", "- 2 1 1 1",
    "- 2 2 1 1", "- 2 2 2 1", "- 3 2 2 1", "- 3 3 3 2", "- 3 3 3 3"};

const TSpellTable& PerDayTable(TCasterTable caster) {
  switch (caster) {
    case TCasterTable::Wizard: return WizardPerDay;
    case TCasterTable::Sorcerer: return SorcererPerDay;
    case TCasterTable::Cleric: return ClericPerDay;
    case TCasterTable::Druid: return DruidPerDay;
    case TCasterTable::Bard: return BardPerDay;
    case TCasterTable::Paladin:
    case TCasterTable::Ranger: return HolyWarriorPerDay;
  }
  throw DNDException("Caster table out of Range");
}

const TSpellTable* KnownTable(TCasterTable caster) {
  if (caster == TCasterTable::Sorcerer) return &SorcererKnown;
  if (caster == TCasterTable::Bard) return &BardKnown;
  return nullptr;
}

// Tables are indexed by level - 1, so this guard must run before a row is read, and Rows may not
// exceed the 20 entries of a table.
void CheckLevel(int level) {
  if (level < 1 || level > TClassToolGrids::Rows) throw DNDException("Class level out of Range");
}

// Reads entries up to the wanted spell level and gives none when the row runs out. For the wizard
// row "4 2 1", spell level 2 gives 1 and spell level 3 gives none.
std::int32_t TableEntry(const TSpellTable& table, int level, int spellLevel) {
  CheckLevel(level);
  if (spellLevel < 0 || spellLevel > 9) throw DNDException("Spell level out of Range");
  std::istringstream row(table[level - 1]);
  std::string entry;
  for (int i = 0; i <= spellLevel; ++i)
    if (!(row >> entry)) return None;
  return entry == "-" ? None : std::stoi(entry);
}

// None becomes a blank cell, which Decreases and Increments read back with None as the fallback.
std::string TotalText(std::int32_t total) { return total == None ? std::string() : std::to_string(total); }

const char* const SaveNames[] = {"Fortitude", "Reflex", "Will"};

constexpr TToolGrid AllGrids[] = {TToolGrid::BaB,         TToolGrid::Saves,  TToolGrid::SpellsLearned,
                                  TToolGrid::SpellsKnown, TToolGrid::Skills, TToolGrid::Barehanded};
}  // namespace

const char* CasterTableName(TCasterTable caster) {
  switch (caster) {
    case TCasterTable::Wizard: return "Wizard";
    case TCasterTable::Sorcerer: return "Sorcerer";
    case TCasterTable::Cleric: return "Cleric";
    case TCasterTable::Druid: return "Druid";
    case TCasterTable::Bard: return "Bard";
    case TCasterTable::Paladin: return "Paladin";
    case TCasterTable::Ranger: return "Ranger";
  }
  throw DNDException("Caster table out of Range");
}

std::int32_t BaseAttackTotal(TAttackProgression progression, int level) {
  CheckLevel(level);
  switch (progression) {
    case TAttackProgression::Full: return level;
    // Multiplying first keeps the fraction until the end: level 6 gives 18 / 4 = 4, while 6 / 4 *
    // 3 would give 3.
    case TAttackProgression::ThreeQuarters: return level * 3 / 4;
    case TAttackProgression::Half: return level / 2;
  }
  throw DNDException("Progression out of Range");
}

std::int32_t SaveTotal(TSaveProgression progression, int level) {
  CheckLevel(level);
  // Good runs from 2 at level 1 to 12 at level 20, the other from 0 to 6, both rounded down.
  return progression == TSaveProgression::Good ? 2 + level / 2 : level / 3;
}

// Attacks count from 0, each 5 lower than the one before, and a later one exists only while its
// bonus is at least 1: a base of 11 gives 11, 6, 1 and then none. The first attack is returned as
// it is, even at 0, which Half gives at level 1.
std::int32_t IterativeAttack(std::int32_t baseAttack, int attack) {
  if (attack == 0) return baseAttack;
  const std::int64_t bonus = std::int64_t{baseAttack} - 5 * std::int64_t{attack};
  return bonus >= 1 ? static_cast<std::int32_t>(bonus) : None;
}

std::int32_t SpellsPerDayTotal(TCasterTable caster, int level, int spellLevel) {
  return TableEntry(PerDayTable(caster), level, spellLevel);
}

std::int32_t SpellsKnownTotal(TCasterTable caster, int level, int spellLevel) {
  const TSpellTable* table = KnownTable(caster);
  if (!table) {
    CheckLevel(level);
    return None;
  }
  return TableEntry(*table, level, spellLevel);
}

// `Level` is the later of the two levels, so the figure before it belongs to `Level` - 1. Attack
// columns count from 0 and are shown from 1, while a spell column is the spell level itself.
std::string DescribeDecrease(const TToolDecrease& d) {
  std::string what;
  switch (d.Grid) {
    case TToolGrid::BaB: what = "Base attack, attack " + std::to_string(d.Column + 1); break;
    case TToolGrid::Barehanded: what = "Barehanded attack " + std::to_string(d.Column + 1); break;
    case TToolGrid::Saves: what = std::string(SaveNames[d.Column]) + " save"; break;
    case TToolGrid::SpellsLearned: what = "Spells per day of level " + std::to_string(d.Column); break;
    case TToolGrid::SpellsKnown: what = "Spells known of level " + std::to_string(d.Column); break;
    case TToolGrid::Skills: what = "Skill points"; break;
  }
  // A blank save is 0, a blank attack or spell cell none.
  auto value = [&d](const std::string& text) {
    return !text.empty() ? text : HasNone(d.Grid) ? std::string("none") : std::string("0");
  };
  return what + ": " + value(d.From) + " at level " + std::to_string(d.Level - 1) + ", " + value(d.To) +
         " at level " + std::to_string(d.Level);
}

// These widths size the cells, bound the column check in At and set the stride of the flat
// storage. An unknown grid has 0 columns, so At throws for it.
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

// Rows count from 1 and columns from 0 in one flat vector: Saves, row 2, column 1 is entry 1 * 3 +
// 1 = 4.
std::string& TClassToolGrids::At(TToolGrid grid, int row, int column) {
  if (row < 1 || row > Rows || column < 0 || column >= Columns(grid))
    throw DNDException("Class tool cell out of Range");
  return FCells[Index(grid)][(row - 1) * Columns(grid) + column];
}

const std::string& TClassToolGrids::Cell(TToolGrid grid, int row, int column) const {
  // At changes no cell itself and the result goes out as const, so the cast only saves a second
  // copy of the range check.
  return const_cast<TClassToolGrids*>(this)->At(grid, row, column);
}

void TClassToolGrids::SetCellText(TToolGrid grid, int row, int column, const std::string& text) {
  At(grid, row, column) = text;
}

// Unlike SetCellText, an entry in the first row also overwrites the rows below it for skills and
// saves. For saves only the exact texts "0" and "2" do so, the level 1 values of the two
// progressions: "2" is followed by 3, 3, 4 and "0" by 0, 1, 1.
void TClassToolGrids::TypeCell(TToolGrid grid, int row, int column, const std::string& text) {
  At(grid, row, column) = text;
  if (row != 1) return;
  if (grid == TToolGrid::Skills) {
    for (int r = 2; r <= Rows; ++r) At(grid, r, column) = text;
  } else if (grid == TToolGrid::Saves && (text == "0" || text == "2")) {
    const bool good = text == "2";
    // The same formulas as in SaveTotal; the two have to be changed together.
    for (int r = 2; r <= Rows; ++r) At(grid, r, column) = std::to_string(good ? 2 + r / 2 : r / 3);
  }
}

void TClassToolGrids::Wipe(TToolGrid grid) {
  if (grid == TToolGrid::Skills) return;
  // Saves go back to 0 rather than blank, as they have no "none".
  const std::string text = grid == TToolGrid::Saves ? "0" : "";
  for (std::string& cell : FCells[Index(grid)]) cell = text;
}

void TClassToolGrids::FillBaseAttack(TAttackProgression progression) {
  for (int row = 1; row <= Rows; ++row) {
    const std::int32_t base = BaseAttackTotal(progression, row);
    for (int column = 0; column < Columns(TToolGrid::BaB); ++column)
      At(TToolGrid::BaB, row, column) = TotalText(IterativeAttack(base, column));
  }
}

void TClassToolGrids::FillSave(int column, TSaveProgression progression) {
  for (int row = 1; row <= Rows; ++row) At(TToolGrid::Saves, row, column) = std::to_string(SaveTotal(progression, row));
}

// Both grids are written in full, so cells from an earlier caster do not linger. A caster without
// a table of spells known gets blanks there, which CellMeaning reads as no limit.
void TClassToolGrids::FillSpells(TCasterTable caster) {
  for (int row = 1; row <= Rows; ++row)
    for (int column = 0; column < Columns(TToolGrid::SpellsLearned); ++column) {
      At(TToolGrid::SpellsLearned, row, column) = TotalText(SpellsPerDayTotal(caster, row, column));
      At(TToolGrid::SpellsKnown, row, column) = TotalText(SpellsKnownTotal(caster, row, column));
    }
}

std::string TClassToolGrids::CellMeaning(TToolGrid grid, int row, int column) const {
  const std::string& text = Cell(grid, row, column);
  std::int32_t value = 0;
  const bool number = ParseWholeNumber(text, value);
  switch (grid) {
    case TToolGrid::SpellsLearned:
      if (!number) return "no spells of this level";
      if (value == 0) return "bonus spells only";
      return std::to_string(value) + " a day in total at this level";
    case TToolGrid::SpellsKnown:
      if (!number) return "known without a limit";
      return std::to_string(value) + " known in total at this level";
    case TToolGrid::BaB:
    case TToolGrid::Barehanded:
      if (!number) return "no such attack at this level";
      return "total at this level";
    case TToolGrid::Saves: return "total at this level";
    case TToolGrid::Skills: return "skill points of this level alone";
  }
  return std::string();
}

// Starts at level 2, as each cell is compared with the one above it. In grids that have none, a
// blank counts as -1, so "0" followed by a blank is a decrease, while blank to "0" is not; a blank
// save counts as 0.
std::vector<TToolDecrease> TClassToolGrids::Decreases() const {
  std::vector<TToolDecrease> found;
  for (TToolGrid grid : AllGrids) {
    if (!Cumulative(grid)) continue;
    const std::int32_t blank = HasNone(grid) ? None : 0;
    for (int column = 0; column < Columns(grid); ++column)
      for (int row = 2; row <= Rows; ++row) {
        const std::int32_t before = TextToInt(Cell(grid, row - 1, column), blank);
        const std::int32_t now = TextToInt(Cell(grid, row, column), blank);
        if (now < before) found.push_back({grid, column, row, Cell(grid, row - 1, column), Cell(grid, row, column)});
      }
  }
  return found;
}

// Runs the differences Store would need and drops the result, so the only thing it can tell the
// caller is an exception.
void TClassToolGrids::CheckFits() const { Increments(); }

std::string TClassToolGrids::CellProblem(TToolGrid grid, int row, int column) const {
  return NumberProblem(Cell(grid, row, column), INT32_MIN, INT32_MAX, true);
}

// Goes grid by grid, then by level, then by column, and stops at the first text with a problem. An
// empty result means none was found.
std::string TClassToolGrids::FirstCellProblem() const {
  static const char* const GridNames[] = {"BaB", "Saves", "Spells Learned", "Spells Known", "Skills", "Barehanded"};
  for (TToolGrid grid : AllGrids)
    for (int row = 1; row <= Rows; ++row)
      for (int column = 0; column < Columns(grid); ++column) {
        const std::string problem = CellProblem(grid, row, column);
        if (problem.empty()) continue;
        std::string where = std::string(GridNames[Index(grid)]) + ", level " + std::to_string(row);
        if (grid == TToolGrid::Saves) where += std::string(", ") + SaveNames[column];
        else if (grid == TToolGrid::SpellsLearned || grid == TToolGrid::SpellsKnown)
          where += ", spell level " + std::to_string(column);
        else if (grid != TToolGrid::Skills) where += ", attack " + std::to_string(column + 1);
        return where + ": " + problem;
      }
  return std::string();
}

void TClassToolGrids::Load(const TBaseClass& cls) {
  // Filled apart and swapped in at the end, so an exception on the way leaves the old cells in
  // place.
  TClassToolGrids loaded;
  for (TToolGrid grid : AllGrids) {
    for (int column = 0; column < Columns(grid); ++column) {
      std::int32_t total = 0;
      for (int row = 1; row <= Rows; ++row) {
        const std::int32_t value = LevelValue(cls.LevelAt(row), grid, column);
        // Level 1 sets the total and later ones add to it. In a spell column, stored values -1, 0,
        // 2 give totals -1, -1, 1, shown as blank, blank and "1".
        total = Cumulative(grid) && row > 1 ? CheckedAdd(total, value) : value;
        loaded.At(grid, row, column) = HasNone(grid) && total == None ? "" : std::to_string(total);
      }
    }
  }
  FCells.swap(loaded.FCells);
}

// Undoes the summing of Load: blank, blank and "1" in a spell column give -1, 0 and 2. Level 1 is
// taken whole, as nothing comes before it, and Skills rows are not subtracted. Within a grid the
// flat layout is that of At.
TClassToolGrids::TIncrements TClassToolGrids::Increments() const {
  // By grid, then column, then level.
  TIncrements increments;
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
  return increments;
}

void TClassToolGrids::Store(TBaseClass& cls) const {
  // Worked out in full before the first write, so an exception in the subtraction leaves the class
  // as it was.
  const TIncrements increments = Increments();
  for (TToolGrid grid : AllGrids)
    for (int row = Rows; row >= 1; --row)
      for (int column = 0; column < Columns(grid); ++column)
        SetLevelValue(cls.LevelAt(row), grid, column, increments[Index(grid)][(row - 1) * Columns(grid) + column]);
}
