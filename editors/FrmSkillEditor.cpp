#include "editors/FrmSkillEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/EditorLauncher.h"
#include "editors/EditorParts.h"
#include "editors/ParameterList.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

TSkillEditor::TSkillEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("SkillEditor"));
  auto* layout = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  layout->addWidget(pages, 1);

  auto* general = new QWidget(pages);
  auto* form = new QFormLayout(general);
  name = new QLineEdit(general);
  name->setMinimumWidth(260);
  form->addRow(QStringLiteral("Name"), name);
  primaryAbility = new QComboBox(general);
  for (const char* a : AbilityAbbreviations) primaryAbility->addItem(QString::fromLatin1(a));
  form->addRow(QStringLiteral("Primary Ability"), primaryAbility);
  armorCheckPenalty = new QCheckBox(QStringLiteral("Armorcheck Penalty"), general);
  form->addRow(QString(), armorCheckPenalty);
  trainedOnly = new QCheckBox(QStringLiteral("Trained Only"), general);
  form->addRow(QString(), trainedOnly);
  baseEffects = new QPushButton(QStringLiteral("Edit Base Effects"), general);
  connect(baseEffects, &QPushButton::clicked, this, &TSkillEditor::BaseEffectsBtnClick);
  form->addRow(QString(), baseEffects);
  pages->addTab(general, QStringLiteral("General"));

  auto* synergyPage = new QWidget(pages);
  auto* synergyRow = new QHBoxLayout(synergyPage);
  worldSkills = new TDNDListBox(synergyPage);
  synergies = new TDNDListBox(synergyPage);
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

  ok = AddOkButton(this, layout);
}

void TSkillEditor::SetSkill(TBaseSkill* s) {
  skill = s;
  name->setText(ToQt(s->GetName()));
  primaryAbility->setCurrentIndex(s->KeyAbility >= 0 && s->KeyAbility < 6 ? s->KeyAbility : -1);
  armorCheckPenalty->setChecked(s->ArmorCheckPenalty);
  trainedOnly->setChecked(s->TrainedOnly);
  synergies->SetBoundList(&s->Synergies);
  parameters->SetParameters(&s->Parameters);
  pages->setCurrentIndex(0);
  name->setFocus();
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

void TSkillEditor::BaseEffectsBtnClick() {
  if (skill) OpenEffectsEditor(this, skill, QStringLiteral("Skill Affect Editor - Tamsholt 3e"));
}

void TSkillEditor::done(int result) {
  if (skill) {
    skill->SetName(FromQt(name->text()));
    // A key ability the list cannot show is kept as it was.
    if (primaryAbility->currentIndex() >= 0) skill->KeyAbility = primaryAbility->currentIndex();
    skill->ArmorCheckPenalty = armorCheckPenalty->isChecked();
    skill->TrainedOnly = trainedOnly->isChecked();
  }
  QDialog::done(result);
}
