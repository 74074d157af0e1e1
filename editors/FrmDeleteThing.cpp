/*
 * Shows the entries of one world list by name and takes the chosen one out of that list. The
 * constructor adds the rows in list order, so a row number doubles as an index into the list, and
 * OkBtnClick depends on that match. The caller's MayDelete can veto the removal, and DeletedObject
 * holds what was removed.
 */
#include "editors/FrmDeleteThing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/DNDObjects.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

TDeleteThing::TDeleteThing(QWidget* parent, TPrimalDNDList& list,
                           std::function<bool(TPrimalDNDObject*)> mayDelete,
                           const TPrimalDNDObject* start)
    : QDialog(parent, Qt::Tool), List(list), MayDelete(std::move(mayDelete)) {
  setWindowTitle(QStringLiteral("DeleteThing"));
  setFont(VerdanaFont(11));
  // A long list is easier to read in a larger window: the names take the room.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 10);
  layout->setSpacing(6);
  auto* text = new QLabel(
      QStringLiteral("You are required to select one of the items below to delete."), this);
  text->setWordWrap(true);
  text->setMinimumHeight(34);
  layout->addWidget(text);
  NameList = new QListWidget(this);
  layout->addWidget(NameList, 1);
  // Keep this order unsorted: row 3 must stay the entry at index 3 of the list.
  for (const TPrimalDNDObject* entry : list.Raw()) NameList->addItem(ToQt(entry->GetName()));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setFixedSize(80, 26);
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
  CancelBtn->setFixedSize(80, 26);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  setMinimumSize(DesignWidth, DesignHeight);
  resize(DesignWidth, DesignHeight);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  const int startRow = start ? list.IndexOf(start) : -1;
  if (startRow >= 0) {
    NameList->setCurrentRow(startRow);
    NameList->scrollToItem(NameList->item(startRow), QAbstractItemView::PositionAtCenter);
  }
}

void TDeleteThing::OkBtnClick() {
  // The row is -1 when nothing is current. A row can also be current without being selected, for
  // instance after the list merely gets the focus, so the selection is checked as well.
  const int index = NameList->currentRow();
  // The list is read again: it must still be the entry whose name was shown.
  if (index >= 0 && NameList->currentItem()->isSelected() && index < List.Count()) {
    // Fetched before Delete, because afterwards the same index no longer leads to this entry.
    TPrimalDNDObject* entry = List.Items(index);
    if (!MayDelete || MayDelete(entry)) {
      List.Delete(index);
      DeletedObject = entry;
    }
  }
  // Runs after a veto or with no row chosen too, so an accepted dialog does not prove a deletion;
  // Deleted() does.
  accept();
}
