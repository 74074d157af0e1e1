/*
 * Asks for one parameter text in a small window; EditParameter wraps the whole exchange, from
 * filling the box to returning its text.
 */
#include "editors/FrmParameterEditor.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editors/EditorParts.h"
#include "ui/kit/WindowMemory.h"

TParameterEditor::TParameterEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Parameter Editor - Tamsholt 3e"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  parameter = new QLineEdit(this);
  parameter->setMinimumWidth(240);
  form->addRow(QStringLiteral("Parameter:"), parameter);
  layout->addLayout(form);
  ok = AddOkButton(this, layout);
}

void TParameterEditor::SetParameter(const QString& text) {
  parameter->setText(text);
  // With the old text selected, typing replaces it at once.
  parameter->selectAll();
}

QString TParameterEditor::Parameter() const { return parameter->text(); }

QString EditParameter(QWidget* parent, const QString& text) {
  TParameterEditor editor(parent);
  editor.SetParameter(text);
  CentreOnOwner(&editor);
  RememberGeometry(&editor);
  editor.exec();
  // The result of exec is not used: whatever the box holds comes back, however the window was
  // closed.
  return editor.Parameter();
}
