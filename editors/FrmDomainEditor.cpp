/*
 * Edits the name of one domain: SetDomain copies it into the box, and OkBtnClick writes the box
 * back before it closes the window.
 */
#include "editors/FrmDomainEditor.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/EditorParts.h"
#include "model/DNDObjects.h"
#include "ui/kit/QtText.h"

TDomainEditor::TDomainEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Domain Editor"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name = new QLineEdit(this);
  name->setMinimumWidth(240);
  form->addRow(QStringLiteral("Domain:"), name);
  layout->addLayout(form);
  cancel = AddOkCancelButtons(this, layout, &ok);
  // Drops the connections from the button to this dialog that AddOkCancelButtons may have made, so
  // that a click runs OkBtnClick alone, which accepts by itself.
  disconnect(ok, nullptr, this, nullptr);
  connect(ok, &QPushButton::clicked, this, &TDomainEditor::OkBtnClick);
}

void TDomainEditor::SetDomain(TDomain* l) {
  domain = l;
  name->setText(ToQt(l->GetName()));
  name->setFocus();
}

void TDomainEditor::OkBtnClick() {
  if (domain) domain->SetName(FromQt(name->text()));
  accept();
}
