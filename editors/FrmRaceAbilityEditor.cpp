/*
 * Edits the name of a single race ability in place: SetAbility loads the box and keeps the
 * pointer, and done writes the text back through it, so the ability must still exist when the
 * dialog closes.
 */
#include "editors/FrmRaceAbilityEditor.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editors/EditorParts.h"
#include "model/DNDClasses.h"
#include "ui/kit/QtText.h"

TRaceabilityEditor::TRaceabilityEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Race Ability Editor - Tamsholt 3e"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name = new QLineEdit(this);
  name->setMinimumWidth(300);
  form->addRow(QStringLiteral("Race Ability"), name);
  layout->addLayout(form);
  ok = AddOkButton(this, layout);
}

void TRaceabilityEditor::SetAbility(TRaceAbility* a) {
  ability = a;
  name->setText(ToQt(a->GetName()));
  name->setFocus();
}

// QDialog's accept and reject both end here, so the result plays no part in storing.
void TRaceabilityEditor::done(int result) {
  if (ability) ability->SetName(FromQt(name->text()));
  QDialog::done(result);
}
