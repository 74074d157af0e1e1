/*
 * Edits one skill: its plain fields, its synergies with other skills and its parameters. SetSkill
 * loads them all, and StoreFields writes back only the key ability and the two flags, since
 * synergy picks change the skill at once and the parameter list is handed the skill's own
 * parameters. The synergy page shows the world's skills beside synergyRows, display rows that are
 * rebuilt from skill->Synergies after each change. Row i stands for synergy i, which is how a
 * picked row finds its entry.
 */
#include "editors/FrmSkillEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/EditorParts.h"
#include "editors/ParameterList.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

TSkillEditor::TSkillEditor(QWidget* parent)
    : TEntryEditor(parent, QStringLiteral("Skill Editor"), 260, QStringLiteral("Skill Affect Editor - Tamsholt 3e")) {
  QTabWidget* pages = Pages();
  QWidget* general = GeneralPage();
  QFormLayout* form = GeneralForm();
  primaryAbility = new QComboBox(general);
  for (const char* a : AbilityAbbreviations) primaryAbility->addItem(QString::fromLatin1(a));
  form->addRow(QStringLiteral("Primary Ability"), primaryAbility);
  armorCheckPenalty = new QCheckBox(QStringLiteral("Armorcheck Penalty"), general);
  form->addRow(QString(), armorCheckPenalty);
  trainedOnly = new QCheckBox(QStringLiteral("Trained Only"), general);
  form->addRow(QString(), trainedOnly);
  AddBaseEffectsRow();

  auto* synergyPage = new QWidget(pages);
  auto* synergyColumn = new QVBoxLayout(synergyPage);
  auto* fieldRow = new QFormLayout;
  synergyField = new QComboBox(synergyPage);
  synergyField->setAccessibleName(QStringLiteral("Given by field"));
  fieldRow->addRow(QStringLiteral("Given by field"), synergyField);
  synergyColumn->addLayout(fieldRow);
  auto* synergyRow = new QHBoxLayout;
  synergyColumn->addLayout(synergyRow, 1);
  worldSkills = new TDNDListBox(synergyPage);
  synergies = new TDNDListBox(synergyPage);
  worldSkills->setAccessibleName(QStringLiteral("Skills"));
  synergies->setAccessibleName(QStringLiteral("Synergies"));
  for (TDNDListBox* list : {worldSkills, synergies}) {
    list->SetShowNumberColumn(false);
    list->SetShowButtons(false);
    list->setMinimumSize(200, 260);
    synergyRow->addWidget(list);
  }
  worldSkills->SetBoundList(&World().Skills);
  // Bound once by address; FillSynergyRows later refills this same list and asks for a repaint.
  synergies->SetBoundList(&synergyRows);
  worldSkills->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) { WorldSkillsSelect(item); };
  synergies->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) { SynergySelect(item); };
  pages->addTab(synergyPage, QStringLiteral("Synergy"));
  // The parameters may have changed on their page since.
  connect(pages, &QTabWidget::currentChanged, this, [this, pages, synergyPage](int) {
    if (pages->currentWidget() == synergyPage) FillSynergyFields();
  });

  auto* parameterPage = new QWidget(pages);
  auto* parameterLayout = new QVBoxLayout(parameterPage);
  parameters = new TParameterList(parameterPage);
  parameterLayout->addWidget(parameters);
  pages->addTab(parameterPage, QStringLiteral("Parameters"));

  AddButtonRow();
}

void TSkillEditor::SetSkill(TBaseSkill* s) {
  skill = s;
  SetEntry(s);
  primaryAbility->setCurrentIndex(s->KeyAbility >= 0 && s->KeyAbility < 6 ? s->KeyAbility : -1);
  armorCheckPenalty->setChecked(s->ArmorCheckPenalty);
  trainedOnly->setChecked(s->TrainedOnly);
  FillSynergyFields();
  FillSynergyRows();
  parameters->SetParameters(&s->Parameters);
  ShowFirstPage();
}

void TSkillEditor::FillSynergyFields() {
  // The choice is remembered by its text, because clear() drops the entries and a parameter may
  // since have moved. Position 0, "any field", counts as no choice.
  const QString chosen = synergyField->currentIndex() > 0 ? synergyField->currentText() : QString();
  synergyField->clear();
  synergyField->addItem(QStringLiteral("any field"));
  if (skill)
    for (const std::string& p : skill->Parameters) synergyField->addItem(ToQt(p));
  const int again = chosen.isEmpty() ? -1 : synergyField->findText(chosen);
  // With "arcana" chosen and the parameters now "nature" and "arcana", findText gives 2 and the
  // choice survives. If "arcana" is gone it gives -1, and the list falls back to "any field".
  synergyField->setCurrentIndex(again > 0 ? again : 0);
  synergyField->setEnabled(synergyField->count() > 1);
}

void TSkillEditor::FillSynergyRows() {
  // synergyRows holds plain pointers to objects that synergyRowNames owns, so the pointers are
  // dropped before the objects are freed.
  synergyRows.Clear();
  synergyRowNames.clear();
  for (int i = 0; skill && i < skill->Synergies.Count(); ++i) {
    // A separate object carries the row's name, so the skill itself is not renamed, and one skill
    // given by two fields gets two rows.
    auto row = std::make_unique<TDNDObject>();
    row->SetName(skill->SynergyName(i));
    row->Group = skill->Synergies.Items(i)->Group;  // greyed like the skill itself
    synergyRows.Add(row.get());
    synergyRowNames.push_back(std::move(row));
  }
  synergies->Repaint();
}

void TSkillEditor::WorldSkillsSelect(TPrimalDNDObject* item) {
  if (!skill || !item) return;
  const std::string field = synergyField->currentIndex() > 0 ? FromQt(synergyField->currentText()) : std::string();
  // Only an exact repeat of skill and field is turned away; the same skill may be added again
  // under another field. An empty field stands for "any field".
  for (int i = 0; i < skill->Synergies.Count(); ++i)
    if (skill->Synergies.Items(i) == item && skill->SynergyField(i) == field) return;
  // The cast relies on worldSkills being bound to World().Skills.
  skill->AddSynergy(static_cast<TBaseSkill*>(item), field);
  FillSynergyRows();
}

void TSkillEditor::SynergySelect(TPrimalDNDObject* item) {
  if (!skill || !item) return;
  // The item is a display row, not a skill, so its position tells which synergy to remove.
  // FillSynergyRows then frees that row, and item must not be used afterwards.
  skill->RemoveSynergy(synergyRows.IndexOf(item));
  FillSynergyRows();
}

void TSkillEditor::StoreFields() {
  // A key ability the list cannot show is kept as it was.
  if (primaryAbility->currentIndex() >= 0) skill->KeyAbility = primaryAbility->currentIndex();
  skill->ArmorCheckPenalty = armorCheckPenalty->isChecked();
  skill->TrainedOnly = trainedOnly->isChecked();
}
