#include "editors/FrmClassTool.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <functional>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "character/DNDEditorRules.h"
#include "editors/EditorParts.h"
#include "model/DNDClasses.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "world/DNDWorld.h"

namespace {
constexpr int CellWidth = 34;

// Tells of every cell the user sets, also to the text it already had: a
// level-1 save set to "0" on a new class must still fill its column.
class TCellDelegate : public QStyledItemDelegate {
public:
  TCellDelegate(QObject* parent, std::function<void(int row, int column, const QString& text)> onSet)
      : QStyledItemDelegate(parent), OnSet(std::move(onSet)) {}
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QStyledItemDelegate::setModelData(editor, model, index);
    if (auto* box = qobject_cast<QLineEdit*>(editor)) OnSet(index.row(), index.column(), box->text());
  }

private:
  std::function<void(int, int, const QString&)> OnSet;
};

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

TClassToolWindow::TClassToolWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Quick Class Editor"));
  auto* layout = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  layout->addWidget(pages, 1);

  auto* attacks = new QWidget(pages);
  auto* attackRow = new QHBoxLayout(attacks);
  attackRow->addWidget(GridPanel(TToolGrid::BaB, QStringLiteral("BaB"), attacks));
  attackRow->addWidget(GridPanel(TToolGrid::Saves, QStringLiteral("F     R    W"), attacks));
  attackRow->addWidget(GridPanel(TToolGrid::Skills, QStringLiteral("Skills"), attacks));
  attackRow->addStretch(1);
  pages->addTab(attacks, QStringLiteral("BaB, Saves and Skills"));

  auto* spells = new QWidget(pages);
  auto* spellRow = new QHBoxLayout(spells);
  spellRow->addWidget(GridPanel(TToolGrid::SpellsLearned, QStringLiteral("Spells Learned"), spells));
  spellRow->addWidget(GridPanel(TToolGrid::SpellsKnown, QStringLiteral("Spells Known"), spells));
  pages->addTab(spells, QStringLiteral("Spells"));

  auto* barehanded = new QWidget(pages);
  auto* bareRow = new QHBoxLayout(barehanded);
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
  for (int r = 0; r < TClassToolGrids::Rows; ++r)
    for (int c = 0; c < columns; ++c) table->setItem(r, c, new QTableWidgetItem);
  const int width = table->verticalHeader()->sizeHint().width() + columns * cellWidth + 2 * table->frameWidth();
  const int height = table->horizontalHeader()->sizeHint().height() + TClassToolGrids::Rows * 20 +
                     2 * table->frameWidth();
  table->setFixedSize(width, height);
  table->setItemDelegate(new TCellDelegate(table, [this, grid](int row, int column, const QString& text) {
    CellSet(grid, row, column, text);
  }));
  grids[static_cast<int>(grid)] = table;
  column->addWidget(table);
  column->addStretch(1);
  return panel;
}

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
  for (int g = 0; g < TClassToolGrids::GridCount; ++g) ShowGrid(static_cast<TToolGrid>(g));
}

void TClassToolWindow::ShowGrid(TToolGrid grid) {
  QTableWidget* table = Grid(grid);
  for (int r = 1; r <= TClassToolGrids::Rows; ++r)
    for (int c = 0; c < TClassToolGrids::Columns(grid); ++c)
      table->item(r - 1, c)->setText(ToQt(model.Cell(grid, r, c)));
}

void TClassToolWindow::CellSet(TToolGrid grid, int row, int column, const QString& text) {
  model.TypeCell(grid, row + 1, column, FromQt(text));
  ShowGrid(grid);
}

void TClassToolWindow::WipeBtnClick(TToolGrid grid) {
  model.Wipe(grid);
  ShowGrid(grid);
}

void TClassToolWindow::AddSpellcasterFeatsBtnClick() {
  if (cls) AddSpellcasterFeats(*cls, World());
}

void TClassToolWindow::done(int result) {
  // A cell still being typed counts as set.
  for (QTableWidget* table : grids) table->setCurrentIndex(QModelIndex());
  if (cls && loaded) {
    try {
      model.Store(*cls);
    } catch (const DNDException& e) {
      Dialogs::Warning(this, QStringLiteral("These totals do not fit; nothing was stored: ") +
                                 QString::fromStdString(e.Message()));
      return;
    }
  }
  QDialog::done(result);
}
