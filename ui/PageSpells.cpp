/*
 * Edits the known spells of the configured class. The school, domain and level filters feed
 * RebuildSpellLists, which fills SpellChoices with entries the page owns and binds them to the
 * left list, while the right list is bound straight to the class's KnownSpells. Selecting on the
 * left adds a spell to the character and selecting on the right deletes one; both then refresh
 * through the host. The left list shows entries of SpellChoices, so it must be unbound before they
 * are freed. The grid below is written from the same class and falls back to default texts without
 * one.
 */
#include "ui/PageSpells.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterChoices.h"
#include "ui/PageCommon.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/ListFilter.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"

namespace {
// One column for each spell level from 0 to 9.
constexpr int GridColumns = 10;
constexpr int GridRows = 3;
constexpr int CellWidth = 36;  // room for "3+1+1"
constexpr int CellHeight = 20;

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
  QTableWidgetItem* cell = grid->item(row, column);
  if (cell->text() != text) cell->setText(text);
}

// Selects the first entry, which RebuildSpellLists reads as no filter. Changing a box from code
// does not emit activated, so a refill starts no rebuild by itself.
void Refill(QComboBox* box, const QStringList& entries) {
  box->clear();
  box->addItems(entries);
  box->setCurrentIndex(0);
}
}  // namespace

TSpellsPage::TSpellsPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QString(), parent), SpellChoices(std::make_unique<TSpellList>()) {
  MakePageLabel(this, QStringLiteral("School"), 8, 4, 150, 18, true);
  SpellSchoolSelector = new QComboBox(this);
  SpellSchoolSelector->setGeometry(8, 22, 150, 22);
  SpellSchoolSelector->setToolTip(QStringLiteral("Filter on these schools"));
  SpellSchoolSelector->setMaxVisibleItems(10);
  SpellSchoolSelector->setAccessibleName(QStringLiteral("School"));
  MakePageLabel(this, QStringLiteral("Domain"), 166, 4, 150, 18, true);
  DomainSelector = new QComboBox(this);
  DomainSelector->setGeometry(166, 22, 150, 22);
  DomainSelector->setToolTip(QStringLiteral("Filter on these domains"));
  DomainSelector->setAccessibleName(QStringLiteral("Domain"));
  MakePageLabel(this, QStringLiteral("Level"), 324, 4, 60, 18, true);
  SpellLevelSelector = new QComboBox(this);
  SpellLevelSelector->setGeometry(324, 22, 60, 22);
  SpellLevelSelector->setToolTip(QStringLiteral("Filter on these spell levels"));
  SpellLevelSelector->setMaxVisibleItems(10);
  SpellLevelSelector->setAccessibleName(QStringLiteral("Level"));
  // The entries start at 0 without gaps, so an entry's index is its spell level. RebuildSpellLists
  // and StartLevelFilter rely on that.
  for (int level = 0; level <= 9; ++level) SpellLevelSelector->addItem(QString::number(level));
  SpellLevelSelector->setCurrentIndex(0);
  // These entries serve until RebuildFilters replaces them with ones that take the character into
  // account.
  Refill(SpellSchoolSelector, ToQtList(SchoolFilterEntries(std::string())));
  Refill(DomainSelector, {QStringLiteral("All")});
  for (QComboBox* filter : {SpellSchoolSelector, DomainSelector})
    connect(filter, &QComboBox::activated, this,
            [this] { Host.RunGuarded([this] { SpellSchoolSelectorChange(); }); });
  connect(SpellLevelSelector, &QComboBox::activated, this,
          [this] { Host.RunGuarded([this] { SpellLevelSelectorChange(); }); });

  MakePageLabel(this, QStringLiteral("Available Spells"), 8, 48, 225, 18, true);
  AvailableSpells = MakeRulesList(this, host, 8, 66, 225, 226,
                                  QStringLiteral("Spells available to your character"));
  AvailableSpells->setAccessibleName(QStringLiteral("Available Spells"));
  AddListFilter(AvailableSpells);
  QLabel* knownTitle = MakePageLabel(this, QStringLiteral("Known Spells"), 246, 48, 249, 18, true);
  TrainedSpells = MakeRulesList(this, host, 246, 66, 249, 226,
                                QStringLiteral("Spells known by your character"));
  TrainedSpells->setAccessibleName(QStringLiteral("Known Spells"));
  AvailableSpells->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { AvailableSpellsSelect(item); });
  };
  TrainedSpells->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { TrainedSpellsSelect(item); });
  };
  PageAnchors(this)
      .Place(AvailableSpells, 0, 0.5, 0, 1)
      .Place(knownTitle, 0.5, 0, 0, 0)
      .Place(TrainedSpells, 0.5, 0.5, 0, 1);
  // Both lists hold TTrainedSpell entries, so one paint handler serves them.
  for (TDNDListBox* list : {AvailableSpells, TrainedSpells})
    list->OnPaint = [this](TDNDListBox* sender, const QRect& r, TPrimalDNDObject* item) {
      AvailableSpellsPaint(sender, r, item);
    };

  // The overview: levels across, castable / known / DC down.
  const int gridLeft = 72;
  // The lists end at 66 + 226 = 292, the column numbers take 296 to 312, and the grid, 3 * 20 + 2
  // high, ends at 374, inside the page height of 377.
  const int gridTop = 312;
  for (int column = 0; column < GridColumns; ++column) {
    // The offset of 1 matches half of the 2 extra pixels in the grid's width, so the numbers stand
    // over their cells.
    QLabel* l = MakePageLabel(this, QString::number(column), gridLeft + 1 + column * CellWidth,
                              gridTop - 16, CellWidth, 16);
    l->setAlignment(Qt::AlignCenter);
    PageAnchors(this).Set(l, AnchorBottom);
  }
  const char* rowLabels[GridRows] = {"Castable", "Known", "DC"};
  for (int row = 0; row < GridRows; ++row) {
    QLabel* l = MakePageLabel(this, QString::fromLatin1(rowLabels[row]), 8, gridTop + 1 + row * CellHeight,
                              gridLeft - 12, CellHeight);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PageAnchors(this).Set(l, AnchorBottom);
  }
  SpellInfoGrid = new QTableWidget(GridRows, GridColumns, this);
  SpellInfoGrid->setGeometry(gridLeft, gridTop, GridColumns * CellWidth + 2, GridRows * CellHeight + 2);
  PageAnchors(this).Set(SpellInfoGrid, AnchorBottom);
  SpellInfoGrid->horizontalHeader()->hide();
  SpellInfoGrid->verticalHeader()->hide();
  // Hidden headers still rule the cell sizes. Their minimum is set first, as a larger one from the
  // style would keep the sections from shrinking to 36 by 20.
  SpellInfoGrid->horizontalHeader()->setMinimumSectionSize(CellWidth);
  SpellInfoGrid->verticalHeader()->setMinimumSectionSize(CellHeight);
  for (int column = 0; column < GridColumns; ++column) SpellInfoGrid->setColumnWidth(column, CellWidth);
  for (int row = 0; row < GridRows; ++row) SpellInfoGrid->setRowHeight(row, CellHeight);
  SpellInfoGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SpellInfoGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SpellInfoGrid->setFocusPolicy(Qt::NoFocus);
  SpellInfoGrid->setAccessibleName(QStringLiteral("Spells castable, known and DC by level"));
  SpellInfoGrid->setSelectionMode(QAbstractItemView::NoSelection);
  SpellInfoGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SpellInfoGrid->setFont(VerdanaFont(9));
  // "3+1" must fit a 25-pixel cell whole.
  SpellInfoGrid->setTextElideMode(Qt::ElideNone);
  SpellInfoGrid->setWordWrap(false);
  SpellInfoGrid->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 0px; }"));
  SpellInfoGrid->setToolTip(QStringLiteral(
      "Overview of castable and known spells for this class. The DC is also listed."));
  for (int row = 0; row < GridRows; ++row)
    for (int column = 0; column < GridColumns; ++column) {
      // A new QTableWidget has no items and item() returns null for an empty cell, so SetCell
      // depends on these being in place.
      auto* cell = new QTableWidgetItem;
      cell->setTextAlignment(Qt::AlignCenter);
      SpellInfoGrid->setItem(row, column, cell);
    }
}

TSpellsPage::~TSpellsPage() {
  // The list is a child widget and outlives this destructor's body, so it must let go of the
  // entries before they are freed.
  AvailableSpells->SetBoundList(nullptr);
  SpellChoices->FreeAll();
}

// Gives the host's current class if the character still has it, otherwise null. Callers must
// handle null, both for a character without classes and for a class that has just been removed.
TTrainedClass* TSpellsPage::Configured() {
  TTrainedClass* c = Host.CurrentClass();
  return c && Char().Classes.Contains(c) ? c : nullptr;
}

void TSpellsPage::ShowCharacter() {
  // A class may have gone since the selector was applied.
  if (!Configured() && TrainedSpells->BoundList()) RebuildSpellLists();
  SetListGroup(AvailableSpells, World().CurrentGroup);
  // The bindings above are kept right even on a hidden page; the grid and the repaints wait until
  // it is visible.
  if (!isVisible()) return;
  FillInfoGrid();
  AvailableSpells->Repaint();
  TrainedSpells->Repaint();
}

// The automatic spells are filled in before the rebuild, so the lists and the grid already include
// them. Entering also puts the school and domain filters back to their first entry, while the
// level goes through StartLevelFilter.
void TSpellsPage::EnterPage() {
  // Classes that know all their spells get their list regenerated.
  for (TTrainedClass* c : Char().Classes) Char().FillAutomaticSpells(c);
  RebuildFilters();
}

void TSpellsPage::NewCharacter() {
  SpellLevelSelector->setCurrentIndex(0);
  // Forgets the previous character's class, so the next one counts as newly configured whatever
  // its address.
  LevelFilterClass = nullptr;
  RebuildFilters();
}

void TSpellsPage::CharacterOpened() { RebuildFilters(); }

void TSpellsPage::ConfiguredClassChanged() { RebuildSpellLists(); }

void TSpellsPage::GroupChanged(int group) { SetListGroup(AvailableSpells, group); }

void TSpellsPage::RebuildFilters() {
  const TCharacter& ch = Char();
  Refill(DomainSelector, ToQtList(DomainFilterEntries(World(), ch.ExcludedDomains)));
  // Makes the popup tall enough to show all the domains without scrolling, with at least one row
  // for an empty list.
  DomainSelector->setMaxVisibleItems(std::max(1, DomainSelector->count()));
  Refill(SpellSchoolSelector, ToQtList(SchoolFilterEntries(ch.ProhibitedSchools)));
  RebuildSpellLists();
}

// The order matters: unbind the left list, free the old entries, settle the level, build the new
// entries, then bind again. The list is thus never bound to entries that are being freed or added.
void TSpellsPage::RebuildSpellLists() {
  TTrainedClass* c = Configured();
  AvailableSpells->SetBoundList(nullptr);
  SpellChoices->FreeAll();
  if (!c) {
    // No class: no choices of a class that is gone either.
    TrainedSpells->SetBoundList(nullptr);
    FillInfoGrid();
    return;
  }
  // This is the class's own list, not a copy, so the select handlers need no rebuild to show a
  // change, just a repaint.
  TrainedSpells->SetBoundList(&c->KnownSpells);
  // May move the level selector, so it has to run before the level is read below.
  StartLevelFilter();
  TSpellFilter filter;
  // Index 0 is the entry for no filter, and -1 means nothing is selected; in both cases the field
  // keeps its default.
  if (SpellSchoolSelector->currentIndex() > 0) filter.School = FromQt(SpellSchoolSelector->currentText());
  if (DomainSelector->currentIndex() > 0) filter.Domain = FromQt(DomainSelector->currentText());
  // An unselected box reports -1, which counts as level 0 here.
  filter.Level = std::max(0, SpellLevelSelector->currentIndex());
  BuildSpellChoices(World(), *c, filter, *SpellChoices);
  AvailableSpells->SetBoundList(SpellChoices.get());
  FillInfoGrid();
}

// For a new class whose lowest level is 1, the selector goes to 1. If the player then picks 3, the
// next rebuild finds the same class and 3 >= 1, and leaves it. Picking 0 would bring it back to 1.
void TSpellsPage::StartLevelFilter() {
  const TTrainedClass* c = Configured();
  const int lowest = c ? LowestCastableLevel(*c) : -1;
  const bool fresh = c != LevelFilterClass;
  LevelFilterClass = c;
  // A negative level, also used here for no class, leaves the selector alone. The class has been
  // noted by then, so it is not new the next time.
  if (lowest < 0) return;
  if (fresh || SpellLevelSelector->currentIndex() < lowest) SpellLevelSelector->setCurrentIndex(lowest);
}

void TSpellsPage::FillInfoGrid() {
  TTrainedClass* c = Configured();
  for (int level = 0; level < GridColumns; ++level) {
    TSpellInfoColumn column;
    // Without a class the default column is written, so the texts of a removed class do not
    // linger.
    if (c) column = SpellInfoColumn(Char(), *c, level);
    SetCell(SpellInfoGrid, 0, level, ToQt(column.Castable));
    SetCell(SpellInfoGrid, 1, level, ToQt(column.Known));
    SetCell(SpellInfoGrid, 2, level, ToQt(column.DC));
  }
}

void TSpellsPage::SpellSchoolSelectorChange() { RebuildSpellLists(); }

void TSpellsPage::SpellLevelSelectorChange() { RebuildSpellLists(); }

void TSpellsPage::AvailableSpellsSelect(TPrimalDNDObject* item) {
  TTrainedClass* c = Configured();
  auto* entry = static_cast<TTrainedSpell*>(item);
  if (!c || !entry || !entry->Spell) return;
  const int level = SpellLevelOf(*entry);
  // The limit is a warning, not a bar. The question appears just when the limit would be crossed,
  // and any answer but Yes leaves the character unchanged.
  if (CrossesKnownSpellLimit(*c, level) &&
      Dialogs::Question(Host.DialogParent(),
                        QStringLiteral("That would cross your 'known spells' limit for that level. "
                                       "Add it anyway?"),
                        TQuestionKind::ConfirmYesNo) != TAnswer::Yes)
    return;
  // Hands over the spell itself and not the entry, because the entry belongs to SpellChoices and
  // goes at the next rebuild.
  Char().AddSpell(c->BaseClass, entry->Spell, level);
  Host.RefreshCharacter();
  TrainedSpells->Repaint();
}

// Forgets the spell at once, without a question. The refresh and the repaint come after the
// deletion, so they work from the shortened list.
void TSpellsPage::TrainedSpellsSelect(TPrimalDNDObject* item) {
  if (!item) return;
  delete static_cast<TTrainedSpell*>(item);  // leaves the class's list
  Host.RefreshCharacter();
  TrainedSpells->Repaint();
}

void TSpellsPage::AvailableSpellsPaint(TDNDListBox* sender, const QRect& r, TPrimalDNDObject* item) {
  QPainter* p = sender->Canvass();
  if (!p || !item) return;
  const auto* entry = static_cast<const TTrainedSpell*>(item);
  // Compares with the group of AvailableSpells for both lists, since that is the list GroupChanged
  // updates.
  SetRowTextPen(*p, entry->Group != AvailableSpells->Group());
  const QRect box = r.adjusted(0, 0, -3, -1);
  // The level goes in the row's top right corner and the school in the bottom right one, inside a
  // box kept 3 pixels off the right edge.
  p->drawText(box, Qt::AlignRight | Qt::AlignTop, ToQt(SpellRowLevelText(*entry)));
  p->drawText(box, Qt::AlignRight | Qt::AlignBottom, ToQt(SpellRowSchoolText(*entry)));
}
