/*
 * Edits the name of one entry, read into the box when the window is built and written back by
 * OkBtnClick.
 */
#include "editors/FrmNameBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/DNDObjects.h"
#include "ui/FrmMain.h"
#include "ui/QtText.h"

// The entry must not be null, as its name is read here, and it must outlive the window, which
// keeps just the pointer.
TNameBox::TNameBox(QWidget* parent, TPrimalDNDObject* entry)
    : QDialog(parent, Qt::Tool), Entry(entry) {
  setWindowTitle(QStringLiteral("Name - Tamsholt 3e"));
  setFont(VerdanaFont(11));
  setFixedSize(280, 84);
  auto* label = new QLabel(QStringLiteral("Name:"), this);
  label->setGeometry(8, 12, 60, 20);
  NameEdit = new QLineEdit(ToQt(entry->GetName()), this);
  NameEdit->setGeometry(70, 10, 200, 22);
  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setGeometry(190, 48, 80, 26);
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
}

void TNameBox::OkBtnClick() {
  Entry->SetName(FromQt(NameEdit->text()));
  accept();
}
