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
  // deletes nothing. `start` is the row chosen when the window opens (the
  // entry the game master last had open); none leaves every row unchosen.
  TDeleteThing(QWidget* parent, TPrimalDNDList& list,
               std::function<bool(TPrimalDNDObject*)> mayDelete = {},
               const TPrimalDNDObject* start = nullptr);

  // The default size, and the smallest.
  static constexpr int DesignWidth = 320;
  static constexpr int DesignHeight = 360;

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
