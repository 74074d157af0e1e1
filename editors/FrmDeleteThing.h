#pragma once
// Picks the entry of one world list to delete. Only the list loses it: the
// object stays alive for whatever still refers to it.
#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class TPrimalDNDList;
class TPrimalDNDObject;

class TDeleteThing : public QDialog {
  Q_OBJECT

public:
  // `mayDelete` is asked before the chosen entry leaves the list; false
  // deletes nothing.
  TDeleteThing(QWidget* parent, TPrimalDNDList& list,
               std::function<bool(TPrimalDNDObject*)> mayDelete = {});

  QListWidget* NameList = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // The entry "&Ok" removed, or none.
  TPrimalDNDObject* Deleted() const { return DeletedObject; }

private:
  void OkBtnClick();
  TPrimalDNDList& List;
  std::function<bool(TPrimalDNDObject*)> MayDelete;
  TPrimalDNDObject* DeletedObject = nullptr;
};
