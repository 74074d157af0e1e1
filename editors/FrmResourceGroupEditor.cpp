/*
 * Asks for one name in a small tool window; the caller passes in the starting name and reads
 * Name() back, as nothing is stored here.
 */
#include "editors/FrmResourceGroupEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/kit/Anchors.h"
#include "ui/kit/WindowHelpers.h"

TResourceGroupEditor::TResourceGroupEditor(QWidget* parent, const QString& name)
    : QDialog(parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("Resource Group - Parameter"));
  setFont(VerdanaFont(11));
  resize(300, 80);
  auto* label = new QLabel(QStringLiteral("Name:"), this);
  label->setGeometry(8, 12, 50, 20);
  NameEdit = new QLineEdit(name, this);
  NameEdit->setGeometry(60, 10, 232, 22);
  label->setBuddy(NameEdit);
  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  // Ends at x 292 (212 + 80), level with the name box (60 + 232), which leaves 8 pixels at the
  // right.
  OkBtn->setGeometry(212, 46, 80, 26);
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  // Wider, the name box takes the room; never smaller than at first.
  TAnchors::Of(this, QSize(300, 80)).Set(NameEdit, AnchorWidth).Set(OkBtn, AnchorRight | AnchorBottom);
}

QString TResourceGroupEditor::Name() const { return NameEdit->text(); }
