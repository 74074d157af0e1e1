/*
 * Edits one race in a tabbed window built on TEntryEditor. SetRace copies the race into the
 * widgets and StoreFields copies the plain fields back. The ability tree bypasses that path:
 * adding, renaming and deleting work directly on race->RaceAbilities. A row's position is the
 * index of its ability, so the tree and the list must change together and keep the same order.
 */
#include "editors/FrmRaceEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editors/EditorParts.h"
#include "editors/FrmRaceAbilityEditor.h"
#include "model/DNDClasses.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowMemory.h"

TRaceEditor::TRaceEditor(QWidget* parent)
    : TEntryEditor(parent, QStringLiteral("Race Editor"), 260, QStringLiteral("Race Base Affect Editor - Tamsholt 3e")) {
  setSizeGripEnabled(true);
  QTabWidget* pages = Pages();
  QWidget* general = GeneralPage();
  QFormLayout* form = GeneralForm();
  favoredClass = new QLineEdit(general);
  form->addRow(QStringLiteral("Favorite Class:"), favoredClass);
  size = new QComboBox(general);
  // The entries go in SizeNames order because the list position itself is stored as the race's
  // Size.
  for (const char* s : SizeNames) size->addItem(QString::fromLatin1(s));
  form->addRow(QStringLiteral("Size:"), size);
  bonusSkillPoint = new QCheckBox(QStringLiteral("1 bonus skillpoint per level (added to the first class)"), general);
  form->addRow(QString(), bonusSkillPoint);
  levelCost = new QLineEdit(general);
  levelCost->setMaximumWidth(80);
  MakeNumberField(levelCost, QStringLiteral("Level Cost"));
  form->addRow(QStringLiteral("Level Cost"), levelCost);
  AddBaseEffectsRow();

  auto* abilityPage = new QWidget(pages);
  auto* abilityLayout = new QVBoxLayout(abilityPage);
  abilities = new QTreeWidget(abilityPage);
  abilities->setHeaderLabels({QStringLiteral("Race Ability")});
  abilities->setRootIsDecorated(false);
  abilities->setAccessibleName(QStringLiteral("Race Abilities"));
  abilities->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(abilities, &QTreeWidget::customContextMenuRequested, this, &TRaceEditor::AbilityMenuPopup);
  connect(abilities, &QTreeWidget::itemDoubleClicked, this, &TRaceEditor::AbilityDblClick);
  abilityLayout->addWidget(abilities);
  pages->addTab(abilityPage, QStringLiteral("Race Abilities"));
  menu = new QMenu(this);
  addAction = menu->addAction(QStringLiteral("&Add"), this, &TRaceEditor::AddAbilityClick);
  menu->addSeparator();
  deleteAction = menu->addAction(QStringLiteral("&Delete"), this, &TRaceEditor::DeleteAbilityClick);

  AddButtonRow();
}

void TRaceEditor::SetRace(TBaseRace* r) {
  race = r;
  SetEntry(r);
  favoredClass->setText(ToQt(r->FavoredClass));
  // A Size the list has no entry for selects nothing (-1), and StoreFields then leaves the stored
  // number alone.
  size->setCurrentIndex(r->Size >= 0 && r->Size < size->count() ? r->Size : -1);
  bonusSkillPoint->setChecked(r->RaceFlags & rfBonusSkillPoint);
  SetBoxNumber(levelCost, r->LevelCost);
  abilities->clear();
  for (TRaceAbility* a : r->RaceAbilities) abilities->addTopLevelItem(new QTreeWidgetItem({ToQt(a->GetName())}));
  ShowFirstPage();
}

void TRaceEditor::AbilityMenuPopup(const QPoint& pos) {
  if (race) menu->exec(abilities->viewport()->mapToGlobal(pos));
}

void TRaceEditor::AddAbilityClick() {
  if (!race) return;
  auto* ability = new TRaceAbility;
  // The ability joins the race before its name is asked for, because AbilityDblClick looks it up
  // by row index. Closing the name window does not take it out again.
  race->RaceAbilities.Add(ability);
  auto* row = new QTreeWidgetItem({QString()});
  abilities->addTopLevelItem(row);
  abilities->setCurrentItem(row);
  AbilityDblClick(row);
}

void TRaceEditor::AbilityDblClick(QTreeWidgetItem* row) {
  if (!race || !row) return;
  const int index = abilities->indexOfTopLevelItem(row);
  if (index < 0 || index >= race->RaceAbilities.Count()) return;
  TRaceAbility* ability = race->RaceAbilities.Items(index);
  TRaceabilityEditor editor(this);
  editor.SetAbility(ability);
  CentreOnOwner(&editor);
  RememberGeometry(&editor);
  // exec returns after the editor's done has written the name, so the row can be refreshed from
  // the ability itself.
  editor.exec();
  row->setText(0, ToQt(ability->GetName()));
}

void TRaceEditor::DeleteAbilityClick() {
  QTreeWidgetItem* row = abilities->currentItem();
  // The current row need not be selected; only a row that is both gets deleted.
  if (!race || !row || !row->isSelected()) return;
  const int index = abilities->indexOfTopLevelItem(row);
  if (index < 0 || index >= race->RaceAbilities.Count()) return;
  // The pointer is fetched before its list entry goes. Deleting the tree item also takes the row
  // out of the tree, so the rows below move up in step with the abilities.
  TRaceAbility* ability = race->RaceAbilities.Items(index);
  race->RaceAbilities.Delete(index);
  delete ability;
  delete row;
}

// Uses race without a null check, so it must not run before SetRace.
void TRaceEditor::StoreFields() {
  race->FavoredClass = FromQt(favoredClass->text());
  if (size->currentIndex() >= 0) race->Size = size->currentIndex();
  race->RaceFlags = bonusSkillPoint->isChecked() ? rfBonusSkillPoint : 0;
  race->LevelCost = BoxNumber(levelCost, 2);
}
