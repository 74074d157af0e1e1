#include "editors/FrmDeleteThing.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "model/DNDObjects.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

TDeleteThing::TDeleteThing(QWidget* parent, TPrimalDNDList& list,
                           std::function<bool(TPrimalDNDObject*)> mayDelete)
    : QDialog(parent, Qt::Tool), List(list), MayDelete(std::move(mayDelete)) {
  setWindowTitle(QStringLiteral("DeleteThing"));
  setFont(VerdanaFont(11));
  setFixedSize(320, 360);
  auto* text = new QLabel(
      QStringLiteral("You are required to select one of the items below to delete."), this);
  text->setWordWrap(true);
  text->setGeometry(8, 6, 304, 34);
  NameList = new QListWidget(this);
  NameList->setGeometry(8, 44, 304, 270);
  for (const TPrimalDNDObject* entry : list.Raw()) NameList->addItem(ToQt(entry->GetName()));
  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setGeometry(144, 324, 80, 26);
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
  CancelBtn->setGeometry(232, 324, 80, 26);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TDeleteThing::OkBtnClick() {
  const int index = NameList->currentRow();
  // The list is read again: it must still be the entry whose name was shown.
  if (index >= 0 && NameList->currentItem()->isSelected() && index < List.Count()) {
    TPrimalDNDObject* entry = List.Items(index);
    if (!MayDelete || MayDelete(entry)) {
      List.Delete(index);
      DeletedObject = entry;
    }
  }
  accept();
}
