/*
 * Edits one feat through the general page of TEntryEditor and a page of its own for parameters.
 * SetFeat must come first: it loads the boxes, and StoreFields later writes them back to the same
 * feat. The parameter list is handed the feat's own Parameters, so StoreFields has nothing to do
 * for it. Offering the feat to all races and classes changes the world at once, and the offer
 * record is kept so that done can undo it.
 */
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

#include "editors/EditorParts.h"
#include "editors/ParameterList.h"
#include "model/DNDObjects.h"
#include "ui/kit/QtText.h"
#include "world/DNDWorld.h"

namespace {
// Same order as the check boxes in sources: box i stands for SourceBits[i], both when loading and
// when storing.
constexpr std::array<std::int32_t, 5> SourceBits{psDoNotForceUniques, psWorldSkills, psClassSimpleWeapons,
                                                 psClassMartialWeapons, psClassExoticWeapons};
}

TFeatEditor::TFeatEditor(QWidget* parent)
    : TEntryEditor(parent, QStringLiteral("Feat Editor"), 300, QStringLiteral("Feat Affect Editor - Tamsholt 3e")) {
  hint = AddTextRow(QStringLiteral("Hint:"));
  sources[0] = new QCheckBox(QStringLiteral("Do not force uniques"), GeneralPage());
  GeneralForm()->addRow(QString(), sources[0]);
  auto* offerRow = new QHBoxLayout;
  selectableByAll = new QPushButton(QStringLiteral("Selectable by &all"), GeneralPage());
  // Without this, Enter could press this button, as push buttons in a dialog are auto-default.
  selectableByAll->setAutoDefault(false);
  selectableByAll->setToolTip(QStringLiteral("Every race and class of the world may take this feat"));
  connect(selectableByAll, &QPushButton::clicked, this, &TFeatEditor::SelectableByAllBtnClick);
  offerRow->addWidget(selectableByAll);
  offerNote = new QLabel(GeneralPage());
  offerRow->addWidget(offerNote, 1);
  GeneralForm()->addRow(QString(), offerRow);
  AddBaseEffectsRow();

  QTabWidget* pages = Pages();
  auto* parameterPage = new QWidget(pages);
  auto* parameterRow = new QHBoxLayout(parameterPage);
  parameters = new TParameterList(parameterPage);
  parameterRow->addWidget(parameters, 1);
  auto* sourceBox = new QGroupBox(QStringLiteral("Optional Parameter Sources:"), parameterPage);
  auto* sourceLayout = new QVBoxLayout(sourceBox);
  const char* sourceNames[] = {"World Skills", "Class-Simple Weapons", "Class-Martial Weapons",
                               "Class-Exotic Weapons"};
  // Box 0 is already on the general page, so the loop starts at 1 and the names are shifted by
  // one: box 1 takes sourceNames[0], "World Skills".
  for (int i = 1; i < 5; ++i) {
    sources[i] = new QCheckBox(QString::fromLatin1(sourceNames[i - 1]), sourceBox);
    sourceLayout->addWidget(sources[i]);
  }
  auto* drawLabel = new QLabel(QStringLiteral("Draw from feat:"), sourceBox);
  sourceLayout->addWidget(drawLabel);
  drawFromFeat = new QLineEdit(sourceBox);
  drawLabel->setBuddy(drawFromFeat);
  sourceLayout->addWidget(drawFromFeat);
  sourceLayout->addStretch(1);
  parameterRow->addWidget(sourceBox);
  pages->addTab(parameterPage, QStringLiteral("Parameters"));

  AddButtonRow();
}

void TFeatEditor::SetFeat(TBaseFeat* f) {
  feat = f;
  // A record left from the feat edited before must not be used to withdraw an offer of this one.
  offer = TFeatOffer();
  offerNote->clear();
  SetEntry(f);
  SetHintText(hint, ToQt(f->GetDescription()));
  for (std::size_t i = 0; i < sources.size(); ++i) sources[i]->setChecked(f->ParameterSources & SourceBits[i]);
  drawFromFeat->setText(ToQt(f->DrawFromFeat));
  parameters->SetParameters(&f->Parameters);
  ShowFirstPage();
}

void TFeatEditor::StoreFields() {
  feat->SetDescription(FromQt(hint->text()));
  // Built from zero, so the result holds just the bits of the ticked boxes: with boxes 1 and 2
  // ticked it is psWorldSkills | psClassSimpleWeapons.
  std::int32_t bits = 0;
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (sources[i]->isChecked()) bits |= SourceBits[i];
  feat->ParameterSources = bits;
  feat->DrawFromFeat = FromQt(drawFromFeat->text());
}

void TFeatEditor::SelectableByAllBtnClick() {
  if (!feat) return;
  // The same record is passed on each click and is what done later gives to WithdrawFeatOffer.
  const int reached = OfferFeatToAll(World(), feat, &offer);
  offerNote->setText(reached == 0 ? QStringLiteral("Already selectable by every race and class")
                                  : QStringLiteral("Now selectable by every race and class (%1 more)").arg(reached));
}

void TFeatEditor::done(int result) {
  // Escape ends here as well, since QDialog's reject calls done with Rejected. The record is then
  // emptied, so a second call has no old offer to take back.
  if (feat && result != QDialog::Accepted) WithdrawFeatOffer(World(), feat, offer);
  offer = TFeatOffer();
  TEntryEditor::done(result);
}
