/*
 * Lets the user edit the per-level numbers of one class in tables of totals, with buttons that
 * fill or wipe columns and tables. The widgets are only a view of TClassToolGrids: an edit, preset
 * or wipe changes the model first, and ShowGrid then copies the model's cells back into the table.
 * SetClass loads the model from the class, and done writes it back after its checks, so the totals
 * reach the class only on closing. Nothing is stored back when no class was set or its load
 * failed.
 */
#include "editors/FrmClassTool.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>
#include <vector>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "character/DNDEditorRules.h"
#include "editors/EditorParts.h"
#include "model/DNDClasses.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/QtText.h"
#include "world/DNDWorld.h"

namespace {
// Pixels per column, except in the Skills grid, which GridPanel makes 46 wide.
constexpr int CellWidth = 34;

// Tells of every cell the user sets, also to the text it already had: a
// level-1 save set to "0" on a new class must still fill its column.
class TCellDelegate : public QStyledItemDelegate {
public:
  TCellDelegate(QObject* parent, std::function<void(int row, int column, const QString& text)> onSet)
      : QStyledItemDelegate(parent), OnSet(std::move(onSet)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Qt's default editor for a text cell is a line edit; the cast leaves any other kind of editor
    // as Qt made it.
    if (auto* box = qobject_cast<QLineEdit*>(editor)) MakeNumberField(box, QString());
    return editor;
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    // The base class writes the typed text into the item first. OnSet then ends in ShowGrid, which
    // puts the model's text over it; in the other order the raw text would replace what the model
    // shows.
    QStyledItemDelegate::setModelData(editor, model, index);
    if (auto* box = qobject_cast<QLineEdit*>(editor)) OnSet(index.row(), index.column(), box->text());
  }

private:
  std::function<void(int, int, const QString&)> OnSet;
};

QLabel* Note(const QString& text, QWidget* parent) {
  auto* note = new QLabel(text, parent);
  note->setWordWrap(true);
  return note;
}

// Labels go to columns by position, so each list must stay as long as TClassToolGrids::Columns
// gives for its grid. The two spell grids count from 0 to 9, ten heads; the default case, 1 to 5,
// serves BaB and Barehanded.
QStringList ColumnHeads(TToolGrid grid) {
  QStringList heads;
  switch (grid) {
    case TToolGrid::Saves: return {QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("W")};
    case TToolGrid::SpellsLearned:
    case TToolGrid::SpellsKnown:
      for (int i = 0; i <= 9; ++i) heads << QString::number(i);
      return heads;
    case TToolGrid::Skills: return {QStringLiteral("Skills")};
    default:
      for (int i = 1; i <= 5; ++i) heads << QString::number(i);
      return heads;
  }
}
}  // namespace

// Builds the tabs; the tables stay blank until SetClass. A grid must pass through GridPanel here,
// because ShowGrid and done use the stored table pointers without a null check.
TClassToolWindow::TClassToolWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Quick Class Editor"));
  auto* layout = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  layout->addWidget(pages, 1);

  auto* attacks = new QWidget(pages);
  auto* attackColumn = new QVBoxLayout(attacks);
  attackColumn->addWidget(Note(QStringLiteral("BaB and saves: the total at this level, as a rules book prints "
                                              "it. Skills: the skill points of this level alone."),
                               attacks));
  auto* attackRow = new QHBoxLayout;
  attackColumn->addLayout(attackRow, 1);
  attackRow->addWidget(GridPanel(TToolGrid::BaB, QStringLiteral("BaB"), attacks));
  attackRow->addWidget(GridPanel(TToolGrid::Saves, QStringLiteral("Saves"), attacks));
  attackRow->addWidget(GridPanel(TToolGrid::Skills, QStringLiteral("Skills"), attacks));
  attackRow->addWidget(AttackPresets(attacks), 0, Qt::AlignTop);
  attackRow->addStretch(1);
  pages->addTab(attacks, QStringLiteral("BaB, Saves and Skills"));

  auto* spells = new QWidget(pages);
  auto* spellColumn = new QVBoxLayout(spells);
  auto* spellRow = new QHBoxLayout;
  spellColumn->addWidget(Note(QStringLiteral("The totals at this level. Spells per day: a blank cell is no spells "
                                             "of this level, 0 is bonus spells only. Spells known: a blank cell "
                                             "is no limit."),
                              spells));
  spellRow->addWidget(GridPanel(TToolGrid::SpellsLearned, QStringLiteral("Spells Learned (per day)"), spells));
  spellRow->addWidget(GridPanel(TToolGrid::SpellsKnown, QStringLiteral("Spells Known"), spells));
  spellColumn->addLayout(spellRow);
  auto* casterRow = new QHBoxLayout;
  auto* casterLabel = new QLabel(QStringLiteral("Fill both tables as the core caster:"), spells);
  casterRow->addWidget(casterLabel);
  casterTables = new QComboBox(spells);
  // Items are added in enum order, so the combo index equals the TCasterTable value, and
  // FillSpellsBtnClick relies on that when it casts the index back.
  for (int c = 0; c < CasterTableCount; ++c)
    casterTables->addItem(QString::fromLatin1(CasterTableName(static_cast<TCasterTable>(c))));
  casterTables->setAccessibleName(QStringLiteral("Core caster"));
  casterLabel->setBuddy(casterTables);
  casterRow->addWidget(casterTables);
  fillSpells = new QPushButton(QStringLiteral("&Fill spells"), spells);
  // Push buttons in a QDialog are auto-default, so Enter could press this one; without that
  // property Enter does not overwrite both tables.
  fillSpells->setAutoDefault(false);
  connect(fillSpells, &QPushButton::clicked, this, &TClassToolWindow::FillSpellsBtnClick);
  casterRow->addWidget(fillSpells);
  casterRow->addStretch(1);
  spellColumn->addLayout(casterRow);
  pages->addTab(spells, QStringLiteral("Spells"));

  auto* barehanded = new QWidget(pages);
  auto* bareColumn = new QVBoxLayout(barehanded);
  bareColumn->addWidget(Note(QStringLiteral("The bare-hand attacks: the total at this level; a blank cell is no "
                                            "such attack."),
                             barehanded));
  auto* bareRow = new QHBoxLayout;
  bareColumn->addLayout(bareRow, 1);
  bareRow->addWidget(GridPanel(TToolGrid::Barehanded, QStringLiteral("Barehanded"), barehanded));
  bareRow->addStretch(1);
  pages->addTab(barehanded, QStringLiteral("Barehanded BAB"));

  auto* misc = new QWidget(pages);
  auto* miscLayout = new QVBoxLayout(misc);
  spellcasterFeats = new QPushButton(QStringLiteral("Add Spellcaster Feats"), misc);
  connect(spellcasterFeats, &QPushButton::clicked, this, &TClassToolWindow::AddSpellcasterFeatsBtnClick);
  miscLayout->addWidget(spellcasterFeats, 0, Qt::AlignLeft);
  miscLayout->addStretch(1);
  pages->addTab(misc, QStringLiteral("Misc"));

  ok = AddOkButton(this, layout);
}

// Builds the caption, the Wipe button and the table of one grid, and records button and table
// under the grid's enum value, where Grid and WipeButton look them up. Skills gets no Wipe button,
// so its slot in wipes stays null.
QWidget* TClassToolWindow::GridPanel(TToolGrid grid, const QString& caption, QWidget* parent) {
  auto* panel = new QWidget(parent);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(caption, panel));
  head->addStretch(1);
  if (grid != TToolGrid::Skills) {
    auto* wipe = new QPushButton(QStringLiteral("Wipe"), panel);
    wipe->setMaximumHeight(22);
    connect(wipe, &QPushButton::clicked, this, [this, grid] { WipeBtnClick(grid); });
    wipes[static_cast<int>(grid)] = wipe;
    head->addWidget(wipe);
  }
  column->addLayout(head);

  const int columns = TClassToolGrids::Columns(grid);
  auto* table = new QTableWidget(TClassToolGrids::Rows, columns, panel);
  table->setHorizontalHeaderLabels(ColumnHeads(grid));
  table->setAccessibleName(caption);
  QStringList rows;
  for (int r = 1; r <= TClassToolGrids::Rows; ++r) rows << QString::number(r);
  table->setVerticalHeaderLabels(rows);
  const int cellWidth = grid == TToolGrid::Skills ? 46 : CellWidth;
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->horizontalHeader()->setDefaultSectionSize(cellWidth);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(20);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A new QTableWidget has no items and item() would return null; ShowGrid writes to the items
  // without checking, so each cell gets one here.
  for (int r = 0; r < TClassToolGrids::Rows; ++r)
    for (int c = 0; c < columns; ++c) table->setItem(r, c, new QTableWidgetItem);
  // The scroll bars are off, so the fixed size must hold the headers, the cells and the frame on
  // both sides, or the last rows and columns would be out of reach. Three save columns, for
  // example, take 3 * 34 = 102 pixels besides the header and frame.
  const int width = table->verticalHeader()->sizeHint().width() + columns * cellWidth + 2 * table->frameWidth();
  const int height = table->horizontalHeader()->sizeHint().height() + TClassToolGrids::Rows * 20 +
                     2 * table->frameWidth();
  table->setFixedSize(width, height);
  // A view does not take ownership of its delegate, so the table is also its parent and deletes
  // it. The grid is captured by value because the callback outlives this call.
  table->setItemDelegate(new TCellDelegate(table, [this, grid](int row, int column, const QString& text) {
    CellSet(grid, row, column, text);
  }));
  grids[static_cast<int>(grid)] = table;
  column->addWidget(table);
  column->addStretch(1);
  return panel;
}

// Builds the buttons that fill one BaB or save progression in the model. Row 0 of the layout holds
// the three base attack choices, rows 1 to 3 hold Good and Poor for each save.
QWidget* TClassToolWindow::AttackPresets(QWidget* parent) {
  auto* box = new QGroupBox(QStringLiteral("Fill a column"), parent);
  auto* grid = new QGridLayout(box);
  auto button = [this, box](const QString& text, const QString& name, std::function<void()> fill) {
    auto* b = new QPushButton(text, box);
    b->setAutoDefault(false);
    b->setAccessibleName(name);
    // The fill function is copied into the slot, as the parameter is gone by the time of a click.
    // Both grids are redrawn after either kind of preset, so the fill functions need only change
    // the model.
    connect(b, &QPushButton::clicked, this, [this, fill] {
      fill();
      for (TToolGrid g : {TToolGrid::BaB, TToolGrid::Saves}) ShowGrid(g);
    });
    presetButtons.push_back(b);
    return b;
  };
  grid->addWidget(new QLabel(QStringLiteral("Base attack:"), box), 0, 0);
  const struct { const char* text; const char* name; TAttackProgression p; } attacks[] = {
      {"Full", "Base attack full", TAttackProgression::Full},
      {"3/4", "Base attack three quarters", TAttackProgression::ThreeQuarters},
      {"Half", "Base attack half", TAttackProgression::Half}};
  for (int i = 0; i < 3; ++i) {
    // Copied out because the array is local, while the click handler lives as long as the button.
    const TAttackProgression p = attacks[i].p;
    grid->addWidget(button(QString::fromLatin1(attacks[i].text), QString::fromLatin1(attacks[i].name),
                           [this, p] { model.FillBaseAttack(p); }),
                    0, i + 1);
  }
  const char* const saves[] = {"Fortitude", "Reflex", "Will"};
  // The loop index goes to FillSave as the save number, so this order must match the F, R, W
  // columns: Reflex is 1 here and in the table.
  for (int save = 0; save < 3; ++save) {
    const QString name = QString::fromLatin1(saves[save]);
    grid->addWidget(new QLabel(name + QLatin1Char(':'), box), save + 1, 0);
    grid->addWidget(button(QStringLiteral("Good"), name + QStringLiteral(" good"),
                           [this, save] { model.FillSave(save, TSaveProgression::Good); }),
                    save + 1, 1);
    grid->addWidget(button(QStringLiteral("Poor"), name + QStringLiteral(" poor"),
                           [this, save] { model.FillSave(save, TSaveProgression::Poor); }),
                    save + 1, 2);
  }
  auto* note = new QLabel(QStringLiteral("Good save: 2 + level/2, poor: level/3. Full, 3/4 or half "
                                         "base attack, a further attack at +6, +11 and +16."),
                          box);
  note->setWordWrap(true);
  grid->addWidget(note, 4, 0, 1, 4);
  return box;
}

// Finds a preset by the exact accessible name given in AttackPresets, such as "Reflex good", and
// returns null when no button has it.
QPushButton* TClassToolWindow::PresetButton(const QString& accessibleName) const {
  for (QPushButton* b : presetButtons)
    if (b->accessibleName() == accessibleName) return b;
  return nullptr;
}

void TClassToolWindow::FillSpellsBtnClick() {
  // An empty selection has index -1, which would be no valid table; it falls back to the first
  // one, 0.
  model.FillSpells(static_cast<TCasterTable>(std::max(0, casterTables->currentIndex())));
  ShowGrid(TToolGrid::SpellsLearned);
  ShowGrid(TToolGrid::SpellsKnown);
}

// Takes a class that must not be null and must stay alive until the dialog is done, since done
// stores into it. The loaded flag is cleared before the load, so a load that throws leaves it
// false and done then closes without storing.
void TClassToolWindow::SetClass(TBaseClass* c) {
  cls = c;
  loaded = false;
  try {
    model.Load(*c);
    loaded = true;
  } catch (const DNDException& e) {
    // Nothing is stored back from tables that could not be shown.
    Dialogs::Warning(this, QStringLiteral("The levels of this class cannot be shown as totals: ") +
                               QString::fromStdString(e.Message()));
  }
  // Runs after a failed load too, so the tables show what the model holds in either case.
  for (int g = 0; g < TClassToolGrids::GridCount; ++g) ShowGrid(static_cast<TToolGrid>(g));
}

// Copies one grid from the model into its table. The model counts levels from 1 and the table
// counts rows from 0, hence r - 1. Setting items here does not lead back to CellSet, which is
// called only when an editor commits, so there is no loop.
void TClassToolWindow::ShowGrid(TToolGrid grid) {
  QTableWidget* table = Grid(grid);
  for (int r = 1; r <= TClassToolGrids::Rows; ++r)
    for (int c = 0; c < TClassToolGrids::Columns(grid); ++c) {
      QTableWidgetItem* item = table->item(r - 1, c);
      item->setText(ToQt(model.Cell(grid, r, c)));
      // A blank cell says nothing by itself: the tip and the screen reader name it.
      const QString problem = ToQt(model.CellProblem(grid, r, c));
      // The empty icon matters as much as the warning: it removes the mark of an earlier problem
      // once the cell is corrected.
      item->setData(Qt::DecorationRole, problem.isEmpty() ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
      const QString meaning = problem.isEmpty() ? ToQt(model.CellMeaning(grid, r, c)) : problem;
      item->setToolTip(meaning);
      // A filled cell is read out as its text followed by the meaning or problem; a blank one has
      // only the latter to offer.
      item->setData(Qt::AccessibleTextRole, item->text().isEmpty() ? meaning : item->text() + QStringLiteral(", ") + meaning);
    }
}

// Takes the table's row, counted from 0, and hands the model the level, so row 0 is level 1. The
// whole grid is redrawn because one typed cell can change others in its column.
void TClassToolWindow::CellSet(TToolGrid grid, int row, int column, const QString& text) {
  model.TypeCell(grid, row + 1, column, FromQt(text));
  ShowGrid(grid);
}

void TClassToolWindow::WipeBtnClick(TToolGrid grid) {
  model.Wipe(grid);
  ShowGrid(grid);
}

void TClassToolWindow::AddSpellcasterFeatsBtnClick() {
  // Works on the class itself, not on the model, so it takes effect at once and does not wait for
  // the checks in done.
  if (cls) AddSpellcasterFeats(*cls, World());
}

// Returns true when no total goes down or the user chooses to store them anyway. With 11 decreases
// found, the question lists 8 and adds "... and 3 more".
bool TClassToolWindow::DecreasesAccepted() {
  const std::vector<TToolDecrease> found = model.Decreases();
  if (found.empty()) return true;
  constexpr std::size_t Shown = 8;
  QString text = QStringLiteral("These totals go down from one level to the next:\n");
  for (std::size_t i = 0; i < found.size() && i < Shown; ++i)
    text += QStringLiteral("\n") + ToQt(DescribeDecrease(found[i]));
  if (found.size() > Shown) text += QStringLiteral("\n... and %1 more").arg(found.size() - Shown);
  text += QStringLiteral("\n\nStore them as they are?");
  // Closing the question goes back to the tables: nothing is stored unasked.
  return Dialogs::Choose(this, text, {QStringLiteral("&Store"), QStringLiteral("&Back to the tables")}) == 0;
}

// Accepting, rejecting and closing a QDialog all end here, so each of them stores. Returning
// before QDialog::done keeps the window open with the typed cells intact, which is how a failed
// check sends the user back.
void TClassToolWindow::done(int result) {
  // A cell still being typed counts as set.
  for (QTableWidget* table : grids) table->setCurrentIndex(QModelIndex());
  if (cls && loaded) {
    const std::string problem = model.FirstCellProblem();
    if (!problem.empty()) {
      Dialogs::Warning(this, ToQt(problem) + QStringLiteral(". Nothing was stored; correct the cell or empty it."));
      return;
    }
    try {
      // Checked before the question about decreases, so that the user is not asked to confirm
      // totals that cannot be stored.
      model.CheckFits();
    } catch (const DNDException& e) {
      Dialogs::Warning(this, QStringLiteral("These totals do not fit; nothing was stored: ") +
                                 QString::fromStdString(e.Message()));
      return;
    }
    if (!DecreasesAccepted()) return;
    try {
      // Storing can still throw after CheckFits has passed; the window then stays open here as
      // well.
      model.Store(*cls);
    } catch (const DNDException& e) {
      Dialogs::Warning(this, QStringLiteral("These totals do not fit; nothing was stored: ") +
                                 QString::fromStdString(e.Message()));
      return;
    }
  }
  QDialog::done(result);
}
