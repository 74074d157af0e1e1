/*
 * Edits the name of one language: SetLanguage copies it into the box, and OkBtnClick writes the
 * box back before it closes the window.
 */
#include "editors/FrmLanguageEditor.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/EditorParts.h"
#include "model/DNDObjects.h"
#include "ui/kit/QtText.h"

TLanguageEditor::TLanguageEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Language Editor"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name = new QLineEdit(this);
  name->setMinimumWidth(240);
  form->addRow(QStringLiteral("Language:"), name);
  layout->addLayout(form);
  cancel = AddOkCancelButtons(this, layout, &ok);
  // Clears the connections from the button to this dialog that AddOkCancelButtons may have made,
  // leaving OkBtnClick as the one handler; it stores the name first and then accepts.
  disconnect(ok, nullptr, this, nullptr);
  connect(ok, &QPushButton::clicked, this, &TLanguageEditor::OkBtnClick);
}

void TLanguageEditor::SetLanguage(TLanguage* l) {
  language = l;
  name->setText(ToQt(l->GetName()));
  name->setFocus();
}

void TLanguageEditor::OkBtnClick() {
  if (language) language->SetName(FromQt(name->text()));
  accept();
}
