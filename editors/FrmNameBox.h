#pragma once
// A small stand-in editor for entries without effects (languages, domains,
// weapons): their name only, stored on "&Ok".
#include <QDialog>

class QLineEdit;
class QPushButton;
class TPrimalDNDObject;

class TNameBox : public QDialog {
  Q_OBJECT

public:
  TNameBox(QWidget* parent, TPrimalDNDObject* entry);

  QLineEdit* NameEdit = nullptr;
  QPushButton* OkBtn = nullptr;

private:
  void OkBtnClick();
  TPrimalDNDObject* Entry;
};
