/*
 * Edits the effects of one object on nine tabs, with two ways of storing. The pick lists and the
 * class ability tree change the object as soon as the user acts, while the number boxes and grids
 * are filled by LoadValues and written back by StoreValues when the window closes. The constructor
 * builds the pages and then binds the world's catalogues to the left-hand lists; SetAffected has
 * to follow, as it binds the right-hand lists and loads the numbers. An object's prerequisites are
 * edited in a second window of the same class.
 */
#include "editors/FrmAffectedEditor.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <cstring>
#include <exception>

#include "character/DNDReferences.h"
#include "editors/EditorLauncher.h"
#include "model/DNDClasses.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/ListFilter.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDEditing.h"
#include "world/DNDWorld.h"
#include "ui/kit/WindowMemory.h"

namespace {
// The positions on the pages are meant for a window of DesignSize; the anchors work out the places
// at larger sizes.
constexpr int PageWidth = 764;
constexpr QSize DesignSize(780, 470);  // the default size, and the smallest
constexpr int ListWidth = 330;
constexpr int RightX = 422;  // the object's lists; the bulk buttons sit between
// The left lists end at 8 + 330 = 338 and the right ones begin at 422, so a button 62 wide at 352
// ends at 414 and touches neither.
constexpr int ButtonX = 352;

// `x` is the label's left edge, and the box starts 112 further on: a row at x 10 has its box from
// 122 to 182. The page owns both widgets.
QLineEdit* NumberBox(QWidget* page, const QString& label, int x, int y, const char* name) {
  auto* l = new QLabel(label, page);
  l->setGeometry(x, y + 2, 110, 18);
  auto* box = new QLineEdit(page);
  box->setGeometry(x + 112, y, 60, 22);
  box->setObjectName(QString::fromLatin1(name));
  l->setBuddy(box);
  MakeNumberField(box, label);
  return box;
}

// The children of every tab page are anchored to the window itself, so a
// hidden tab is right when it shows.
TAnchors& WindowAnchors(QWidget* page) { return TAnchors::Of(page->window(), DesignSize); }

// A list and its caption: the two columns share the extra width, two lists
// one above the other the extra height.
TDNDListBox* PickList(QWidget* page, const QString& caption, const QRect& r) {
  // The caption starts 18 above the list, so the caller has to leave that room: a lower list at y
  // 212 has its caption at 194, clear of an upper list that ends at 24 + 160 = 184.
  auto* l = new QLabel(caption, page);
  l->setGeometry(r.x(), r.y() - 18, r.width(), 16);
  auto* list = new TDNDListBox(page);
  list->setGeometry(r);
  list->SetShowNumberColumn(false);
  list->SetShowButtons(false);
  list->SetGroup(0);
  list->setAccessibleName(caption);
  AddListFilter(list);
  // Each column takes half of the extra width. With 100 more, a left list grows by 50, and a right
  // one moves by 50 and grows by 50, so the gap of 84 between them stays.
  const double shiftX = r.x() >= RightX ? 0.5 : 0;
  // Height tells the two layouts apart: 348 is a list alone in its column, 160 one of two stacked
  // lists. Of the stacked ones, the upper at y 24 stays in place and the lower at 212 moves down
  // by half the extra height. A new list with other measures has to fit these limits of 200 or it
  // is anchored wrongly.
  const bool whole = r.height() > 200;
  const double shiftY = whole || r.y() < 200 ? 0 : 0.5;
  WindowAnchors(page).Place(l, shiftX, 0.5, shiftY, 0).Place(list, shiftX, 0.5, shiftY, whole ? 1 : 0.5);
  return list;
}

QTableWidget* NumberGrid(QWidget* page, int rows, int columns, const QStringList& rowNames,
                         const QStringList& columnNames, int columnWidth) {
  auto* grid = new QTableWidget(rows, columns, page);
  grid->setVerticalHeaderLabels(rowNames);
  grid->setHorizontalHeaderLabels(columnNames);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Only a starting width, since FitGrid measures the columns again.
  grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(24);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Every cell needs its own item: QTableWidget::item() answers null for a cell without one, and
  // SetCell and StoreValues use the answer unchecked.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) grid->setItem(r, c, new QTableWidgetItem);
  return grid;
}

// The grid's exact size: headers plus cells, so no scroll bar shows.
void FitGrid(QTableWidget* grid, int x, int y) {
  // Runs while the cells are still empty, so values loaded later do not count. All columns then
  // get the width of the widest, and at least 36.
  grid->resizeColumnsToContents();
  int columnWidth = 0;
  for (int c = 0; c < grid->columnCount(); ++c)
    columnWidth = std::max(columnWidth, grid->columnWidth(c));
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, std::max(columnWidth, 36));
  int w = grid->verticalHeader()->sizeHint().width() + 2 * grid->frameWidth();
  for (int c = 0; c < grid->columnCount(); ++c) w += grid->columnWidth(c);
  int h = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth() +
          grid->rowCount() * grid->verticalHeader()->defaultSectionSize();
  grid->setGeometry(x, y, w, h);
}

void SetCell(QTableWidget* grid, int row, int column, std::int32_t value) {
  grid->item(row, column)->setText(QString::number(value));
}

void SetBox(QLineEdit* box, std::int32_t value) { box->setText(QString::number(value)); }
std::int32_t BoxValue(const QLineEdit* box) { return WholeNumberOrZero(FromQt(box->text())); }

// The skill's parameter from the parameter window; false when cancelled.
bool PickSkillParameter(QWidget* parent, const TBaseSkill* skill, std::string& parameter) {
  QStringList options;
  for (const std::string& p : skill->Parameters) options << ToQt(p);
  QString chosen;
  // A cancel leaves `parameter` as the caller set it.
  if (!Dialogs::SelectParameter(parent, options, chosen)) return false;
  parameter = FromQt(chosen);
  return true;
}
}  // namespace

// Until SetAffected is called there is no object: the right-hand lists are unbound, and the
// handlers and LoadValues return without doing anything.
TAffectEditor::TAffectEditor(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle(QString::fromLatin1(Caption));
  setFont(VerdanaFont(11));
  resize(DesignSize);

  Pages = new QTabWidget(this);
  Pages->setGeometry(4, 4, 772, 426);
  TAnchors::Of(this, DesignSize).Stretch(Pages);
  const char* titles[PageCount] = {"General", "Ability Scores + Saves", "Feats", "Skills",
                                   "Languages", "Class Abilities", "Spells", "Selectable Feats",
                                   "Weapons"};
  std::array<QWidget*, PageCount> pages{};
  for (int i = 0; i < PageCount; ++i) {
    // The page has no parent until addTab takes it over. That has to happen before the Build
    // functions run, because WindowAnchors asks page->window(), which for a page without a parent
    // would be the page itself and not this dialog.
    pages[i] = new QWidget;
    Pages->addTab(pages[i], QString::fromLatin1(titles[i]));
  }
  BuildGeneralPage(pages[pgGeneral]);
  BuildAbilitiesPage(pages[pgAbilities]);
  BuildFeatsPage(pages[pgFeats]);
  BuildSkillsPage(pages[pgSkills]);
  BuildLanguagesPage(pages[pgLanguages]);
  BuildClassAbilitiesPage(pages[pgClassAbilities]);
  BuildSpellsPage(pages[pgSpells]);
  BuildSelectableFeatsPage(pages[pgSelectableFeats]);
  BuildWeaponsPage(pages[pgWeapons]);

  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setGeometry(692, 436, 80, 26);
  OkBtn->setDefault(true);
  TAnchors::Of(this, DesignSize).Set(OkBtn, AnchorRight | AnchorBottom);
  // QDialog answers close() with reject(), so this button, Escape and the close box all reach done
  // with the same result.
  connect(OkBtn, &QPushButton::clicked, this, [this] { close(); });

  // Has to come after the pages are built, as the Build functions create these list controls.
  TWorld& w = World();
  for (TDNDListBox* l : {AvailableFeats1, AvailableFeats2, AvailableFeats3}) l->SetBoundList(&w.Feats);
  AvailableSkills->SetBoundList(&w.Skills);
  for (TDNDListBox* l : {AvailableLanguages1, AvailableLanguages2}) l->SetBoundList(&w.Languages);
  for (TDNDListBox* l : {AvailableWeapons1, AvailableWeapons2}) l->SetBoundList(&w.Weapons);

  Pages->setCurrentIndex(pgGeneral);
  // Connected last, so that adding the tabs and choosing the first one do not run PagesChange on a
  // half-made window.
  connect(Pages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });
  // Both stay off until SetAffected finds prerequisites or a class level.
  RequirementsBtn->setEnabled(false);
  ClassAbilityPanel->setVisible(false);
}

// ---- pages -------------------------------------------------------------------------

static_assert(std::tuple_size_v<decltype(TAffectEditor::PointBoxes)> == std::tuple_size_v<decltype(OtherPointsFields)>);

// Puts the box at the index its field has in OtherPointsFields; LoadValues and StoreValues walk
// both arrays by that index. `field` must match a name in the table exactly: without a match
// nothing is bound, and the box would be neither loaded nor stored.
void TAffectEditor::BindPointBox(QLineEdit* box, const char* field) {
  for (std::size_t f = 0; f < OtherPointsFields.size(); ++f)
    if (std::strcmp(OtherPointsFields[f].Name, field) == 0) PointBoxes[f] = box;
}

void TAffectEditor::BuildGeneralPage(QWidget* page) {
  // Name serves both as the box's object name and as the key for BindPointBox. Target is the
  // address of the member, because the box itself is made only in the loop below.
  struct Box {
    const char* Label;
    const char* Name;
    QLineEdit** Target;
  };
  const Box boxes[] = {
      {"Skillpoints", "SkillPoints", &SkillPointsEdit},
      {"Feats", "Feats", &FeatsEdit},
      {"Class Abilities", "ClassAbilities", &ClassAbilitiesEdit},
      {"Hitpoints", "HitPoints", &HitPointsEdit},
      {"Armorclass", "ArmorClass", &ArmorClassEdit},
      {"Speed", "Speed", &SpeedEdit},
      {"Bonus Feats", "BonusFeatCount", &BonusFeatsEdit},
      {"Initiative", "Initiative", &InitiativeEdit},
  };
  // Eight rows, 28 apart: the last one stands at 12 + 7 * 28 = 208.
  int y = 12;
  for (const Box& b : boxes) {
    *b.Target = NumberBox(page, QString::fromLatin1(b.Label), 10, y, b.Name);
    BindPointBox(*b.Target, b.Name);
    y += 28;
  }
  // The row order is fixed by LoadValues and StoreValues, which use row 0 for the attack roll, 1
  // for damage and 2 for the barehanded attack.
  AttackGrid = NumberGrid(page, 3, TOtherPoints::AttackCount,
                          {QStringLiteral("BaB Roll"), QStringLiteral("Damage Roll"),
                           QStringLiteral("Barehanded Attack Roll")},
                          {QStringLiteral("Att 1"), QStringLiteral("Att 2"), QStringLiteral("Att 3"),
                           QStringLiteral("Att 4"), QStringLiteral("Att 5")},
                          48);
  AttackGrid->setObjectName(QStringLiteral("AttackGrid"));
  MakeNumberCells(AttackGrid);
  AttackGrid->setAccessibleName(QStringLiteral("Attack bonuses"));
  FitGrid(AttackGrid, 200, 12);
  RequirementsBtn = new QPushButton(QStringLiteral("&Edit requirements"), page);
  // Placed from the grid's bottom edge, which is right only after FitGrid.
  RequirementsBtn->setGeometry(200, AttackGrid->geometry().bottom() + 16, 160, 26);
  connect(RequirementsBtn, &QPushButton::clicked, this, [this] { RequirementsBtnClick(); });
}

void TAffectEditor::BuildAbilitiesPage(QWidget* page) {
  // This order has to stay the order of the setters in StoreValues, where box 0 goes to Strength
  // and box 5 to Charisma; swapping two names here would store their values under each other's
  // ability.
  const char* abilities[6] = {"Strength", "Dexterity", "Constitution",
                              "Intelligence", "Wisdom", "Charisma"};
  for (int i = 0; i < 6; ++i)
    AbilityEdits[i] = NumberBox(page, QString::fromLatin1(abilities[i]), 10, 12 + 28 * i, abilities[i]);
  FortitudeEdit = NumberBox(page, QStringLiteral("Fortitude"), 260, 12, "Fortitude");
  ReflexEdit = NumberBox(page, QStringLiteral("Reflex"), 260, 40, "Reflex");
  WillpowerEdit = NumberBox(page, QStringLiteral("Willpower"), 260, 68, "Willpower");
}

// Links two lists: choosing an entry in `catalogue` adds it to the target's list, and choosing one
// in `target` takes it out again. Both change the edited object at once, without waiting for the
// window to close. The bound list is asked for at each click, so the links made here stay right
// when SetAffected binds another object.
void TAffectEditor::PairLists(TDNDListBox* catalogue, TDNDListBox* target) {
  catalogue->OnSelect = [this, target](TDNDListBox*, TPrimalDNDObject* item) {
    if (!item || !target->BoundList()) return;
    AppendUnlessListed(*target->BoundList(), item);
    target->Repaint();
  };
  target->OnSelect = [](TDNDListBox* control, TPrimalDNDObject* item) {
    if (!item || !control->BoundList()) return;
    control->BoundList()->Extract(item);  // the world object itself stays
    control->Repaint();
  };
}

void TAffectEditor::BuildFeatsPage(QWidget* page) {
  AvailableFeats1 = PickList(page, QStringLiteral("Available Feats"), QRect(8, 24, ListWidth, 160));
  FreeFeats = PickList(page, QStringLiteral("Free Feats"), QRect(RightX, 24, ListWidth, 160));
  AvailableFeats2 = PickList(page, QStringLiteral("Available Feats"), QRect(8, 212, ListWidth, 160));
  BonusFeats = PickList(page, QStringLiteral("Special Bonus Feats"), QRect(RightX, 212, ListWidth, 160));
  PairLists(AvailableFeats1, FreeFeats);
  PairLists(AvailableFeats2, BonusFeats);
}

void TAffectEditor::BuildSkillsPage(QWidget* page) {
  AvailableSkills = PickList(page, QStringLiteral("Available Skills"), QRect(8, 24, ListWidth, 348));
  // Every entry here is added to the skill's total, like a racial +2; ranks
  // are bought on the character's Skills page and never come from here.
  AffectSkills = PickList(page, QStringLiteral("Affect Skills: bonus to the skill's total"),
                          QRect(RightX, 24, ListWidth, 348));
  AffectSkills->setAccessibleName(QStringLiteral("Affect Skills"));
  AffectSkills->setAccessibleDescription(QStringLiteral("each number is a bonus to the skill's total, not ranks"));
  AffectSkills->setToolTip(QStringLiteral("Each number is a bonus to the skill's total, not ranks"));
  // PickList switches the number column and the buttons off; this list needs both, because each
  // entry carries a bonus the user raises and lowers in place.
  AffectSkills->SetShowNumberColumn(true);
  AffectSkills->SetShowButtons(true);
  // PairLists would not do here: the catalogue holds TBaseSkill objects, while the entries on the
  // right are handled as TTrainedSkill, and a skill may first need a parameter from the user.
  AvailableSkills->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    AvailableSkillsSelect(item);
  };
  AffectSkills->AfterDecrease = [this](TDNDListBox*, TPrimalDNDObject* item) {
    AffectSkillsAfterDecrease(item);
  };
}

void TAffectEditor::BuildLanguagesPage(QWidget* page) {
  AvailableLanguages1 = PickList(page, QStringLiteral("Available Languages"), QRect(8, 24, ListWidth, 160));
  FreeLanguages = PickList(page, QStringLiteral("Free Languages"), QRect(RightX, 24, ListWidth, 160));
  AvailableLanguages2 = PickList(page, QStringLiteral("Available Languages"), QRect(8, 212, ListWidth, 160));
  SelectableLanguages =
      PickList(page, QStringLiteral("Selectable Languages"), QRect(RightX, 212, ListWidth, 160));
  PairLists(AvailableLanguages1, FreeLanguages);
  PairLists(AvailableLanguages2, SelectableLanguages);
}

void TAffectEditor::BuildClassAbilitiesPage(QWidget* page) {
  // The tree has a panel of its own so that SetAffected can hide it for an object that is not a
  // class level, while the tab stays and the page numbers do not shift.
  ClassAbilityPanel = new QWidget(page);
  ClassAbilityPanel->setGeometry(0, 0, PageWidth, 392);
  ClassAbilityView = new QTreeWidget(ClassAbilityPanel);
  ClassAbilityView->setGeometry(8, 8, PageWidth - 16, 372);
  WindowAnchors(page).Stretch({ClassAbilityPanel, ClassAbilityView});
  ClassAbilityView->setHeaderLabels(
      {QStringLiteral("Class Ability"), QStringLiteral("Ability Group"), QStringLiteral("Optional")});
  ClassAbilityView->setRootIsDecorated(false);
  ClassAbilityView->setColumnWidth(0, 420);
  ClassAbilityView->setColumnWidth(1, 160);
  ClassAbilityView->setContextMenuPolicy(Qt::CustomContextMenu);
  ClassAbilityMenu = new QMenu(this);
  AddAbility1 = ClassAbilityMenu->addAction(QStringLiteral("&Add"), this, [this] { AddAbility1Click(); });
  ClassAbilityMenu->addSeparator();
  DeleteAbility1 =
      ClassAbilityMenu->addAction(QStringLiteral("&Delete"), this, [this] { DeleteAbility1Click(); });
  connect(ClassAbilityView, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // A scroll area reports this position in viewport coordinates, so the viewport has to map it;
    // mapping from the view itself would ignore the header's height.
    ClassAbilityMenu->popup(ClassAbilityView->viewport()->mapToGlobal(p));
  });
  connect(ClassAbilityView, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* row) { ClassAbilityViewDblClick(row); });
}

void TAffectEditor::BuildSpellsPage(QWidget* page) {
  QStringList levels;
  // The headings count from 0, so a column's index is its spell level in LoadValues and
  // StoreValues.
  for (int i = 0; i < TOtherPoints::SpellLevelCount; ++i) levels << QString::number(i);
  SpellGrid = NumberGrid(page, 2, TOtherPoints::SpellLevelCount,
                         {QStringLiteral("Castable Spells"), QStringLiteral("Known Spells")}, levels, 36);
  SpellGrid->setObjectName(QStringLiteral("SpellGrid"));
  MakeNumberCells(SpellGrid);
  SpellGrid->setAccessibleName(QStringLiteral("Castable and known spells by level"));
  FitGrid(SpellGrid, 10, 12);
  const int y = SpellGrid->geometry().bottom() + 20;
  auto* plus = new QLabel(QStringLiteral("+"), page);
  plus->setGeometry(10, y + 2, 12, 18);
  ExtraCasterLevelEdit = new QLineEdit(page);
  ExtraCasterLevelEdit->setObjectName(QStringLiteral("ExtraCasterLevel"));
  ExtraCasterLevelEdit->setGeometry(24, y, 50, 22);
  ExtraCasterLevelEdit->setAccessibleName(QStringLiteral("Plus level of existing class"));
  // Bound like the boxes of the General page, so the same loops load and store it although it
  // stands on another tab.
  BindPointBox(ExtraCasterLevelEdit, "ExtraCasterLevel");
  MakeNumberField(ExtraCasterLevelEdit, QStringLiteral("Level of existing class"));
  auto* tail = new QLabel(QStringLiteral("Level of existing class"), page);
  tail->setGeometry(80, y + 2, 200, 18);
}

void TAffectEditor::BuildSelectableFeatsPage(QWidget* page) {
  AvailableFeats3 = PickList(page, QStringLiteral("Available Feats"), QRect(8, 24, ListWidth, 348));
  SelectableFeats = PickList(page, QStringLiteral("Selectable Feats"), QRect(RightX, 24, ListWidth, 348));
  AllFeatsBtn = new QPushButton(QStringLiteral("All >>"), page);
  AllFeatsBtn->setGeometry(ButtonX, 180, 62, 26);
  WindowAnchors(page).Place(AllFeatsBtn, 0.5, 0, 0.5, 0);
  PairLists(AvailableFeats3, SelectableFeats);
  connect(AllFeatsBtn, &QPushButton::clicked, this, [this] { AllFeatsBtnClick(); });
}

void TAffectEditor::BuildWeaponsPage(QWidget* page) {
  AvailableWeapons1 = PickList(page, QStringLiteral("Available Weapons"), QRect(8, 24, ListWidth, 160));
  FreeWeapons = PickList(page, QStringLiteral("Free Weapons"), QRect(RightX, 24, ListWidth, 160));
  AvailableWeapons2 = PickList(page, QStringLiteral("Available Weapons"), QRect(8, 212, ListWidth, 160));
  SelectableWeapons =
      PickList(page, QStringLiteral("Selectable Weapons (via feats)"), QRect(RightX, 212, ListWidth, 160));
  PairLists(AvailableWeapons1, FreeWeapons);
  PairLists(AvailableWeapons2, SelectableWeapons);
  // These buttons stand beside the upper pair, at y 50, 86 and 122, and pass false to
  // WeaponsBtnClick, which then fills Free Weapons.
  struct Btn {
    const char* Text;
    int Category;
    QPushButton** Target;
  };
  const Btn buttons[] = {{"S >>", wcSimple, &SimpleBtn},
                         {"M >>", wcMartial, &MartialBtn},
                         {"E >>", wcExotic, &ExoticBtn}};
  int y = 50;
  for (const Btn& b : buttons) {
    auto* btn = new QPushButton(QString::fromLatin1(b.Text), page);
    btn->setGeometry(ButtonX, y, 62, 26);
    WindowAnchors(page).Place(btn, 0.5, 0, 0, 0);
    // Copied for the lambda, because `b` refers into a local array that is gone by the time the
    // button is clicked.
    const int category = b.Category;
    connect(btn, &QPushButton::clicked, this, [this, category] { WeaponsBtnClick(category, false); });
    *b.Target = btn;
    y += 36;
  }
  AllWeaponsBtn = new QPushButton(QStringLiteral(">>"), page);
  AllWeaponsBtn->setGeometry(ButtonX, 278, 62, 26);
  WindowAnchors(page).Place(AllWeaponsBtn, 0.5, 0, 0, 0);
  // This button stands beside the lower pair, so true sends the weapons to Selectable Weapons; -1
  // is passed in place of one of the categories above.
  connect(AllWeaponsBtn, &QPushButton::clicked, this, [this] { WeaponsBtnClick(-1, true); });
}

// ---- binding, loading, storing ---------------------------------------------------------

void TAffectEditor::SetAffected(TAffected* object) {
  Object = object;
  // Lets the window be used again: without this, the next object's numbers would not be stored on
  // closing.
  Stored = false;
  // Null when the object is not a class level or there is no object; the class ability handlers
  // then do nothing.
  Level = dynamic_cast<TLevel*>(object);
  ClassAbilityPanel->setVisible(Level != nullptr);
  struct Bind {
    TDNDListBox* Control;
    TPrimalDNDList* List;
  };
  // The right-hand lists show the object's own lists, not copies, which is why their changes take
  // effect at once. Selectable Languages edits BonusLanguages. With no object they are all
  // unbound, and PairLists' handlers ignore clicks.
  const Bind binds[] = {
      {FreeFeats, object ? &object->FreeFeats : nullptr},
      {BonusFeats, object ? &object->BonusFeats : nullptr},
      {AffectSkills, object ? &object->Skills : nullptr},
      {FreeLanguages, object ? &object->FreeLanguages : nullptr},
      {SelectableLanguages, object ? &object->BonusLanguages : nullptr},
      {SelectableFeats, object ? &object->SelectableFeats : nullptr},
      {FreeWeapons, object ? &object->FreeWeapons : nullptr},
      {SelectableWeapons, object ? &object->SelectableWeapons : nullptr},
  };
  for (const Bind& b : binds) b.Control->SetBoundList(b.List);
  RequirementsBtn->setEnabled(object && object->Prerequisites);
  LoadValues();
}

// Both values are only passed on to OpenClassAbilityEditor; the abilities shown come from the
// object given to SetAffected.
void TAffectEditor::SetAbilityOwner(TBaseClass* owner, int level) {
  AbilityOwner = owner;
  AbilityLevel = level;
}

void TAffectEditor::ShowClassAbilitiesPage() { Pages->setCurrentIndex(pgClassAbilities); }

void TAffectEditor::LoadValues() {
  if (!Object) return;
  const TOtherPoints& p = Object->Points;
  // A field for which no page bound a box is skipped here and in StoreValues, so its value passes
  // through the editor unchanged.
  for (std::size_t f = 0; f < OtherPointsFields.size(); ++f)
    if (PointBoxes[f]) SetBox(PointBoxes[f], p.*OtherPointsFields[f].Value);
  for (int i = 0; i < 6; ++i) SetBox(AbilityEdits[i], Object->Abilities.Get(i));
  SetBox(FortitudeEdit, Object->Saves.Fortitude);
  SetBox(ReflexEdit, Object->Saves.Reflex);
  SetBox(WillpowerEdit, Object->Saves.Willpower);
  for (int a = 0; a < TOtherPoints::AttackCount; ++a) {
    SetCell(AttackGrid, 0, a, p.GetToHit(a));
    SetCell(AttackGrid, 1, a, p.GetDamage(a));
    SetCell(AttackGrid, 2, a, p.GetBareHandToHit(a));
  }
  for (int s = 0; s < TOtherPoints::SpellLevelCount; ++s) {
    SetCell(SpellGrid, 0, s, p.GetArcane(s));
    SetCell(SpellGrid, 1, s, p.GetKnownArcane(s));
  }
  LoadClassAbilities();
}

// Stores the boxes first and then the grids, and answers false at the first cell that is not a
// whole number. What was stored before it stays: with a bad damage cell under Att 2, the boxes,
// all of Att 1 and the attack roll of Att 2 are in the object, while the rest of that grid and the
// spell grid keep their old values.
bool TAffectEditor::StoreValues() {
  if (!Object) return true;
  TAbilities& a = Object->Abilities;
  a.SetStrength(BoxValue(AbilityEdits[0]));
  a.SetDexterity(BoxValue(AbilityEdits[1]));
  a.SetConstitution(BoxValue(AbilityEdits[2]));
  a.SetIntelligence(BoxValue(AbilityEdits[3]));
  a.SetWisdom(BoxValue(AbilityEdits[4]));
  a.SetCharisma(BoxValue(AbilityEdits[5]));
  Object->Saves.SetReflex(BoxValue(ReflexEdit));
  Object->Saves.SetFortitude(BoxValue(FortitudeEdit));
  Object->Saves.SetWillpower(BoxValue(WillpowerEdit));
  TOtherPoints& p = Object->Points;
  for (std::size_t f = 0; f < OtherPointsFields.size(); ++f)
    if (PointBoxes[f]) (p.*OtherPointsFields[f].Set)(BoxValue(PointBoxes[f]));

  // Cell by cell, column by column; the first bad cell ends the storing.
  auto cell = [this](QTableWidget* grid, int row, int column, std::int32_t& value) {
    // Unlike BoxValue, which always gives a number, a cell can fail; `value` is then left alone
    // and the user sees the text that was refused.
    const std::string text = FromQt(grid->item(row, column)->text());
    const std::optional<std::int32_t> number = ParseWholeNumber(text);
    if (!number) {
      Dialogs::Warning(this, ToQt(InvalidNumberMessage(text)));
      return false;
    }
    value = *number;
    return true;
  };
  std::int32_t v = 0;
  for (int i = 0; i < TOtherPoints::AttackCount; ++i) {
    if (!cell(AttackGrid, 0, i, v)) return false;
    p.SetToHit(i, v);
    if (!cell(AttackGrid, 1, i, v)) return false;
    p.SetDamage(i, v);
    if (!cell(AttackGrid, 2, i, v)) return false;
    p.SetBareHandToHit(i, v);
  }
  // The castable and the known number of one spell level are stored together before the next level
  // is read.
  for (int i = 0; i < TOtherPoints::SpellLevelCount; ++i) {
    if (!cell(SpellGrid, 0, i, v)) return false;
    p.SetArcane(i, v);
    if (!cell(SpellGrid, 1, i, v)) return false;
    p.SetKnownArcane(i, v);
  }
  return true;
}

// Every way of closing ends here, and the result is only handed on, so this window has no close
// that discards the numbers.
void TAffectEditor::done(int result) {
  // A refusal leaves the window open with Stored still false, so the next attempt checks the
  // fields again.
  if (!Stored && !NumberFieldsAccepted(this)) return;
  if (!Stored) {
    // Set before storing, which may show a warning, so that a second call of done neither checks
    // nor stores again.
    Stored = true;
    StoreValues();
  }
  QDialog::done(result);
}

// ---- handlers ------------------------------------------------------------------------

void TAffectEditor::PagesChange() {
  // Runs on every change of tab, but the box is visible only while its own tab is shown, so on the
  // other tabs the focus is left alone.
  if (FortitudeEdit->isVisible() && FortitudeEdit->isEnabled()) FortitudeEdit->setFocus();
}

void TAffectEditor::RequirementsBtnClick() {
  if (!Object || !Object->Prerequisites) return;
  // Prerequisites are edited as an effect set of their own, so the same window serves, with its
  // own numbers to load and store. It lives on the stack, which works because exec() returns only
  // once it has closed.
  TAffectEditor requirements(this);
  requirements.setWindowTitle(QString::fromLatin1(RequirementCaption));
  // Only a plain pointer is handed over, so the object must keep its prerequisites until exec()
  // has returned.
  requirements.SetAffected(&*Object->Prerequisites);
  RememberGeometry(&requirements, QStringLiteral("Requirements"));
  requirements.exec();
}

void TAffectEditor::AvailableSkillsSelect(TPrimalDNDObject* item) {
  auto* skill = dynamic_cast<TBaseSkill*>(item);
  if (!skill || !Object) return;
  std::string parameter;
  // The parameter window opens only for a skill that has parameters. Cancelling it does not stop
  // the adding: the skill then goes in with an empty parameter.
  if (!skill->Parameters.empty() && !PickSkillParameter(this, skill, parameter)) parameter.clear();
  AddEffectSkill(*Object, skill, parameter);
  AffectSkills->Repaint();
}

void TAffectEditor::AffectSkillsAfterDecrease(TPrimalDNDObject* item) {
  // The entry may be gone after this call, so `item` is not used again, and the list is drawn anew
  // only when the call reports a change.
  if (DropSpentEffectSkill(dynamic_cast<TTrainedSkill*>(item))) AffectSkills->Repaint();
}

void TAffectEditor::AllFeatsBtnClick() {
  if (!Object) return;
  // SelectableFeats is bound to this very list, so a repaint is enough to show the added feats.
  AppendWorldFeats(World(), Object->SelectableFeats);
  SelectableFeats->Repaint();
}

void TAffectEditor::WeaponsBtnClick(int category, bool selectable) {
  if (!Object) return;
  // `selectable` picks the list to fill here and the control to repaint below; the two choices
  // have to stay in step.
  AppendWorldWeapons(World(), selectable ? Object->SelectableWeapons : Object->FreeWeapons, category);
  (selectable ? SelectableWeapons : FreeWeapons)->Repaint();
}

// ---- class abilities ------------------------------------------------------------------------

void TAffectEditor::LoadClassAbilities() {
  // Cleared before the level is tested, so that changing from a level to another kind of object
  // leaves no rows with the old level's abilities.
  ClassAbilityView->clear();
  if (!Level) return;
  for (TClassAbility* ability : Level->ClassAbilities) {
    auto* row = new QTreeWidgetItem(ClassAbilityView);
    // The row keeps only the address and does not own the ability. It is stored as a void pointer
    // made from a TClassAbility pointer, and AbilityOf has to cast it back to exactly that type.
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(ability)));
    ShowAbilityRow(row, ability);
  }
}

void TAffectEditor::ShowAbilityRow(QTreeWidgetItem* row, const TClassAbility* ability) {
  row->setText(0, ToQt(ability->GetName()));
  row->setText(1, QString::number(ability->AbilityGroup));
  row->setText(2, ability->Optional ? QStringLiteral("*") : QStringLiteral(" "));
}

// Answers null for no row, for no level and for an ability that has left the level; the callers
// take null as nothing to do.
TClassAbility* TAffectEditor::AbilityOf(const QTreeWidgetItem* row) const {
  if (!row || !Level) return nullptr;
  auto* ability = static_cast<TClassAbility*>(row->data(0, Qt::UserRole).value<void*>());
  // Only an ability the level still holds is ever handed on.
  return Level->ClassAbilities.Contains(ability) ? ability : nullptr;
}

void TAffectEditor::ClassAbilityViewDblClick(QTreeWidgetItem* row) {
  TClassAbility* ability = AbilityOf(row);
  if (!ability) return;
  OpenClassAbilityEditor(this, ability, AbilityOwner, AbilityLevel);
  // Asks again after the modal editor has closed, because the ability must still belong to the
  // level before its name and group are read for the row.
  if (AbilityOf(row) == ability) ShowAbilityRow(row, ability);
}

void TAffectEditor::AddAbility1Click() {
  if (!Level) return;
  auto* ability = new TClassAbility;
  // The ability joins the level before its editor opens, because AbilityOf accepts only abilities
  // the level holds; otherwise the last call here would do nothing. It stays in the level however
  // that editor is closed.
  Level->ClassAbilities.Add(ability);
  auto* row = new QTreeWidgetItem(ClassAbilityView);
  row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(ability)));
  ShowAbilityRow(row, ability);
  ClassAbilityView->setCurrentItem(row);
  ClassAbilityViewDblClick(row);
}

void TAffectEditor::DeleteAbility1Click() {
  const QList<QTreeWidgetItem*> selected = ClassAbilityView->selectedItems();
  // With nothing selected the row is null, AbilityOf answers null and the method ends there.
  QTreeWidgetItem* row = selected.isEmpty() ? nullptr : selected.first();
  TClassAbility* ability = AbilityOf(row);
  if (!ability) return;
  // The edited character is passed along so that its references stay sound when the ability goes.
  DeleteClassAbility(*Level, ability, EditedCharacter());
  // Deleting the item also takes it out of the tree; it goes last because the ability was looked
  // up through it.
  delete row;
}
