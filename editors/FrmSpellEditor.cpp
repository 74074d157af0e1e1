/*
 * Edits one spell in a window with two tabs. SetSpell takes a snapshot of the spell and then fills
 * the widgets. The plain fields wait in the widgets until done, while changes to the levels and
 * base effects reach the spell straight away. On acceptance done copies the fields into the spell;
 * on any other result it restores the snapshot, which also undoes those immediate changes. The
 * level tree mirrors spell->Levels row by row, and a row finds its entry by index.
 */
#include "editors/FrmSpellEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editors/EditorLauncher.h"
#include "editors/EditorParts.h"
#include "editors/FrmSpellLevelEditor.h"
#include "model/DNDClasses.h"
#include "model/DNDSpells.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowMemory.h"
#include "world/DNDEditing.h"
#include "world/DNDWorld.h"

namespace {
// The order fixes the stored bits: name i is bit 1 << i of Components, so "M" is 4 and "XP" is 32.
// Moving a name would change what spells already stored mean.
const char* const ComponentNames[] = {"V (Verbal)", "S (Somatic)", "M (Material)",
                                      "F (Focus)",  "DF (Divine Focus)", "XP (XP Cost)"};
// The position is stored as SaveEffect, and SaveListChange tests for 0 ("None") and 5 ("See Text")
// by number, so the order must hold.
const char* const SaveNames[] = {"None", "Partial", "Half", "Negates", "Disbelief", "See Text"};
// In the same order as the fields arrays in SetSpell and done; the three must be changed together.
const char* const TextLabels[] = {"Range:", "CastTime:", "Area:", "Duration:", "Target:", "Effect:"};

// A number outside the list selects nothing instead of a wrong entry, and StoreIndex relies on
// that to leave such a number untouched.
void SelectIndex(QComboBox* list, std::int32_t index) {
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
// The stored number, unless the list shows no entry for it.
void StoreIndex(const QComboBox* list, std::int32_t& field) {
  if (list->currentIndex() >= 0) field = list->currentIndex();
}

// The first box is bit 1 and the second bit 2, so both ticked give 3. SetSpell takes the value
// apart with the same masks.
std::int32_t FlagBits(const std::array<QCheckBox*, 2>& boxes) {
  return (boxes[0]->isChecked() ? 1 : 0) | (boxes[1]->isChecked() ? 2 : 0);
}
}  // namespace

TSpellEditor::TSpellEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Spell Editor"));
  auto* layout = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  layout->addWidget(pages, 1);

  auto* general = new QWidget(pages);
  auto* generalLayout = new QGridLayout(general);
  auto* leftForm = new QFormLayout;
  name = new QLineEdit(general);
  name->setMinimumWidth(220);
  leftForm->addRow(QStringLiteral("Name:"), name);
  school = new QComboBox(general);
  // Unlike the save lists, the school is stored by its name and not by its position, so reordering
  // these entries does not disturb stored spells.
  for (const char* s : SchoolNames) school->addItem(QString::fromLatin1(s));
  leftForm->addRow(QStringLiteral("School"), school);
  for (int i = 0; i < 6; ++i) {
    texts[i] = new QLineEdit(general);
    leftForm->addRow(QString::fromLatin1(TextLabels[i]), texts[i]);
  }
  generalLayout->addLayout(leftForm, 0, 0, 2, 1);

  components = new QListWidget(general);
  components->setAccessibleName(QStringLiteral("Components"));
  for (const char* c : ComponentNames) {
    auto* item = new QListWidgetItem(QString::fromLatin1(c), components);
    // Leaving out ItemIsSelectable keeps the rows from being highlighted; only their ticks carry
    // meaning.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Room for the six rows, the frame above and below, and 4 pixels to spare: with rows of 18 and a
  // frame of 1 that is 18 * 6 + 2 + 4 = 114. The rows must be in the list by now, as the height is
  // taken from the first.
  components->setMaximumHeight(components->sizeHintForRow(0) * 6 + 2 * components->frameWidth() + 4);
  generalLayout->addWidget(components, 0, 1);

  auto* saveBox = new QGroupBox(general);
  auto* saveGrid = new QGridLayout(saveBox);
  save = new QComboBox(saveBox);
  for (const char* s : SaveNames) save->addItem(QString::fromLatin1(s));
  saveType = new QComboBox(saveBox);
  saveType->addItems({QStringLiteral("--"), QStringLiteral("Fort"), QStringLiteral("Ref"), QStringLiteral("Will")});
  auto* saveForm = new QFormLayout;
  saveForm->addRow(QStringLiteral("Save"), save);
  saveForm->addRow(QString(), saveType);
  saveType->setAccessibleName(QStringLiteral("Save type"));
  saveGrid->addLayout(saveForm, 0, 0);
  saveFlags = {new QCheckBox(QStringLiteral("(Object)"), saveBox), new QCheckBox(QStringLiteral("(Harmless)"), saveBox)};
  saveGrid->addWidget(saveFlags[0], 1, 0);
  saveGrid->addWidget(saveFlags[1], 2, 0);
  resistance = new QComboBox(saveBox);
  resistance->addItems({QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("See Text")});
  auto* resistanceForm = new QFormLayout;
  resistanceForm->addRow(QStringLiteral("MR"), resistance);
  saveGrid->addLayout(resistanceForm, 0, 1);
  resistanceFlags = {new QCheckBox(QStringLiteral("(Object)"), saveBox),
                     new QCheckBox(QStringLiteral("(Harmless)"), saveBox)};
  saveGrid->addWidget(resistanceFlags[0], 1, 1);
  saveGrid->addWidget(resistanceFlags[1], 2, 1);
  generalLayout->addWidget(saveBox, 1, 1);
  connect(save, &QComboBox::currentIndexChanged, this, &TSpellEditor::SaveListChange);

  baseEffects = new QPushButton(QStringLiteral("Edit Base Effects"), general);
  connect(baseEffects, &QPushButton::clicked, this, &TSpellEditor::BaseEffectsBtnClick);
  generalLayout->addWidget(baseEffects, 2, 1, Qt::AlignRight);
  pages->addTab(general, QStringLiteral("General"));

  auto* levelPage = new QWidget(pages);
  auto* levelLayout = new QVBoxLayout(levelPage);
  levels = new QTreeWidget(levelPage);
  levels->setHeaderLabels({QStringLiteral("Class/Domain"), QStringLiteral("Level")});
  levels->setRootIsDecorated(false);
  levels->setAccessibleName(QStringLiteral("Class/Domain levels"));
  levels->setColumnWidth(0, 260);
  levels->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(levels, &QTreeWidget::customContextMenuRequested, this, &TSpellEditor::LevelMenuPopup);
  connect(levels, &QTreeWidget::itemDoubleClicked, this, &TSpellEditor::LevelDblClick);
  levelLayout->addWidget(levels);
  pages->addTab(levelPage, QStringLiteral("Classes and Domains"));
  menu = new QMenu(this);
  addAction = menu->addAction(QStringLiteral("&Add"), this, &TSpellEditor::AddLevelClick);
  menu->addSeparator();
  deleteAction = menu->addAction(QStringLiteral("&Delete"), this, &TSpellEditor::DeleteLevelClick);

  cancel = AddOkCancelButtons(this, layout, &ok);
  // The save list was filled before its signal was connected, so the state for its first entry,
  // "None", has to be set by hand; the save type starts out disabled.
  SaveListChange();
}

void TSpellEditor::SetSpell(TBaseSpell* s) {
  spell = s;
  // Must be taken before any level or effect can be edited, since this is the state that
  // cancelling returns to.
  snapshot = EntrySnapshot(*s);
  name->setText(ToQt(s->GetName()));
  // An empty or unknown school shows the first name and is stored as shown.
  const int schoolIndex = school->findText(ToQt(s->School), Qt::MatchExactly | Qt::MatchCaseSensitive);
  school->setCurrentIndex(schoolIndex >= 0 ? schoolIndex : 0);
  for (int i = 0; i < 6; ++i)
    components->item(i)->setCheckState(s->Components & (1 << i) ? Qt::Checked : Qt::Unchecked);
  SelectIndex(save, s->SaveEffect);
  SelectIndex(saveType, s->SaveType);
  saveFlags[0]->setChecked(s->SaveFlags & 1);
  saveFlags[1]->setChecked(s->SaveFlags & 2);
  SelectIndex(resistance, s->SpellResistance);
  resistanceFlags[0]->setChecked(s->SpellResistanceFlags & 1);
  resistanceFlags[1]->setChecked(s->SpellResistanceFlags & 2);
  const TText* fields[] = {&s->Range, &s->CastingTime, &s->Area, &s->Duration, &s->Target, &s->Effect};
  for (int i = 0; i < 6; ++i) texts[i]->setText(ToQt(*fields[i]));
  SaveListChange();
  FillLevels();
  pages->setCurrentIndex(0);
  name->setFocus();
}

void TSpellEditor::SaveListChange() {
  const int index = save->currentIndex();
  // A save of "None" or "See Text" takes no save type. With nothing selected (-1) the type stays
  // enabled. Disabling does not clear the list, so done still stores the entry it shows.
  saveType->setEnabled(index != 0 && index != 5);
}

void TSpellEditor::FillLevels() {
  // Every row is destroyed and made anew, so a QTreeWidgetItem pointer taken earlier is dead after
  // this call.
  levels->clear();
  if (!spell) return;
  for (const auto& entry : spell->Levels) {
    // A set Class decides the owner; Domain is looked at only when there is none.
    const QString owner = entry->Class ? ToQt(entry->Class->GetName())
                                       : QStringLiteral("Domain: ") + ToQt(entry->Domain);
    levels->addTopLevelItem(new QTreeWidgetItem({owner, QString::number(entry->Level)}));
  }
}

void TSpellEditor::LevelMenuPopup(const QPoint& pos) {
  if (spell) menu->exec(levels->viewport()->mapToGlobal(pos));
}

void TSpellEditor::AddLevelClick() {
  if (!spell) return;
  // The entry goes in before the editor opens, because LevelDblClick finds it by row index. The
  // new row is the last one, matching the entry's place at the end of Levels.
  spell->Levels.Add(TSpellLevel());
  auto* row = new QTreeWidgetItem({QString(), QString()});
  levels->addTopLevelItem(row);
  levels->setCurrentItem(row);
  LevelDblClick(row);
}

void TSpellEditor::LevelDblClick(QTreeWidgetItem* row) {
  if (!spell || !row) return;
  const int index = levels->indexOfTopLevelItem(row);
  // Guards against a row that has no entry behind it; indexOfTopLevelItem gives -1 for an item
  // that is not in the tree.
  if (index < 0 || index >= spell->Levels.Count()) return;
  TSpellLevelEditor editor(this);
  editor.SetSpellLevel(spell->Levels.Items(index));
  CentreOnOwner(&editor);
  RememberGeometry(&editor);
  editor.exec();
  // This destroys row, so the selection is put back by index; editing an entry does not change its
  // place.
  FillLevels();
  levels->setCurrentItem(levels->topLevelItem(index));
}

void TSpellEditor::DeleteLevelClick() {
  QTreeWidgetItem* row = levels->currentItem();
  if (!spell || !row || !row->isSelected()) return;
  const int index = levels->indexOfTopLevelItem(row);
  if (index < 0 || index >= spell->Levels.Count()) return;
  // Entry and row go together. Deleting the item removes it from the tree, so the later rows keep
  // matching their entries without a refill.
  spell->Levels.Delete(index);
  delete row;
}

void TSpellEditor::BaseEffectsBtnClick() {
  if (spell) OpenEffectsEditor(this, spell, QStringLiteral("Spell Affect Editor - Tamsholt 3e"));
}

void TSpellEditor::done(int result) {
  // Only Accepted stores. Escape and the close box go through reject, which comes here with
  // Rejected and so takes the restoring branch.
  if (spell && result != QDialog::Accepted) {
    RestoreEntry(World(), *spell, snapshot);
  } else if (spell) {
    spell->SetName(FromQt(name->text()));
    spell->School = FromQt(school->currentText());
    // Built up from zero, so a cleared tick also clears its bit: ticking only "V" and "M" gives 1
    // | 4 = 5.
    std::int32_t bits = 0;
    for (int i = 0; i < 6; ++i)
      if (components->item(i)->checkState() == Qt::Checked) bits |= 1 << i;
    spell->Components = bits;
    StoreIndex(save, spell->SaveEffect);
    StoreIndex(saveType, spell->SaveType);
    spell->SaveFlags = FlagBits(saveFlags);
    StoreIndex(resistance, spell->SpellResistance);
    spell->SpellResistanceFlags = FlagBits(resistanceFlags);
    TText* fields[] = {&spell->Range, &spell->CastingTime, &spell->Area, &spell->Duration, &spell->Target,
                             &spell->Effect};
    for (int i = 0; i < 6; ++i) *fields[i] = FromQt(texts[i]->text());
  }
  QDialog::done(result);
}
