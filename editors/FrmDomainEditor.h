#pragma once
// The name of one domain; stored only on "&Ok"; "&Cancel",
// Escape and the close box leave it as it was.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TDomain;

class TDomainEditor : public QDialog {
  Q_OBJECT
public:
  explicit TDomainEditor(QWidget* parent = nullptr);
  void SetDomain(TDomain* domain);

  QLineEdit* NameBox() const { return name; }
  QPushButton* OkButton() const { return ok; }
  QPushButton* CancelButton() const { return cancel; }

private:
  void OkBtnClick();
  TDomain* domain = nullptr;
  QLineEdit* name;
  QPushButton* ok;
  QPushButton* cancel;
};
