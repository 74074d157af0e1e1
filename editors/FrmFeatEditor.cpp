#include "editors/FrmFeatEditor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/EditorLauncher.h"
#include "editors/EditorParts.h"
#include "editors/ParameterList.h"
#include "model/DNDObjects.h"
#include "ui/kit/QtText.h"

namespace {
constexpr std::array<std::int32_t, 5> SourceBits{psDoNotForceUniques, psWorldSkills, psClassSimpleWeapons,
                                                 psClassMartialWeapons, psClassExoticWeapons};
}

TFeatEditor::TFeatEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("FeatEditor"));
  auto* layout = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  layout->addWidget(pages, 1);

  auto* general = new QWidget(pages);
  auto* form = new QFormLayout(general);
  name = new QLineEdit(general);
  name->setMinimumWidth(300);
  form->addRow(QStringLiteral("Name"), name);
  hint = new QLineEdit(general);
  form->addRow(QStringLiteral("Hint:"), hint);
  sources[0] = new QCheckBox(QStringLiteral("Do not force uniques"), general);
  form->addRow(QString(), sources[0]);
  baseEffects = new QPushButton(QStringLiteral("Edit Base Effects"), general);
  connect(baseEffects, &QPushButton::clicked, this, &TFeatEditor::BaseEffectsBtnClick);
  form->addRow(QString(), baseEffects);
  pages->addTab(general, QStringLiteral("General"));

  auto* parameterPage = new QWidget(pages);
  auto* parameterRow = new QHBoxLayout(parameterPage);
  parameters = new TParameterList(parameterPage);
  parameterRow->addWidget(parameters, 1);
  auto* sourceBox = new QGroupBox(QStringLiteral("Optional Parameter Sources:"), parameterPage);
  auto* sourceLayout = new QVBoxLayout(sourceBox);
  const char* sourceNames[] = {"World Skills", "Class-Simple Weapons", "Class-Martial Weapons",
                               "Class-Exotic Weapons"};
  for (int i = 1; i < 5; ++i) {
    sources[i] = new QCheckBox(QString::fromLatin1(sourceNames[i - 1]), sourceBox);
    sourceLayout->addWidget(sources[i]);
  }
  sourceLayout->addWidget(new QLabel(QStringLiteral("Draw from feat:"), sourceBox));
  drawFromFeat = new QLineEdit(sourceBox);
  sourceLayout->addWidget(drawFromFeat);
  sourceLayout->addStretch(1);
  parameterRow->addWidget(sourceBox);
  pages->addTab(parameterPage, QStringLiteral("Parameters"));

  ok = AddOkButton(this, layout);
}

void TFeatEditor::SetFeat(TBaseFeat* f) {
  feat = f;
  name->setText(ToQt(f->GetName()));
  SetHintText(hint, ToQt(f->GetDescription()));
  for (std::size_t i = 0; i < sources.size(); ++i) sources[i]->setChecked(f->ParameterSources & SourceBits[i]);
  drawFromFeat->setText(ToQt(f->DrawFromFeat));
  parameters->SetParameters(&f->Parameters);
  pages->setCurrentIndex(0);
  name->setFocus();
}

void TFeatEditor::BaseEffectsBtnClick() {
  if (feat) OpenEffectsEditor(this, feat, QStringLiteral("Feat Affect Editor - Tamsholt 3e"));
}

void TFeatEditor::done(int result) {
  if (feat) {
    feat->SetName(FromQt(name->text()));
    feat->SetDescription(FromQt(hint->text()));
    std::int32_t bits = 0;
    for (std::size_t i = 0; i < sources.size(); ++i)
      if (sources[i]->isChecked()) bits |= SourceBits[i];
    feat->ParameterSources = bits;
    feat->DrawFromFeat = FromQt(drawFromFeat->text());
  }
  QDialog::done(result);
}
