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
  auto* synergyRow = new QHBoxLayout(synergyPage);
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
  worldSkills->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) { WorldSkillsSelect(item); };
  synergies->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) { SynergySelect(item); };
  pages->addTab(synergyPage, QStringLiteral("Synergy"));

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
  synergies->SetBoundList(&s->Synergies);
  parameters->SetParameters(&s->Parameters);
  ShowFirstPage();
}

void TSkillEditor::WorldSkillsSelect(TPrimalDNDObject* item) {
  if (!skill || !item) return;
  skill->Synergies.AddUnique(item);
  synergies->Repaint();
}

void TSkillEditor::SynergySelect(TPrimalDNDObject* item) {
  if (!skill || !item) return;
  skill->Synergies.Extract(item);
  synergies->Repaint();
}

void TSkillEditor::StoreFields() {
  // A key ability the list cannot show is kept as it was.
  if (primaryAbility->currentIndex() >= 0) skill->KeyAbility = primaryAbility->currentIndex();
  skill->ArmorCheckPenalty = armorCheckPenalty->isChecked();
  skill->TrainedOnly = trainedOnly->isChecked();
}
