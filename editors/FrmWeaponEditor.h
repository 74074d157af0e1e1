#pragma once
// A weapon proficiency entry: name, category and kind; stored only on "&Ok"; "&Cancel",
// Escape and the close box leave it as it was.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TWeapon;

class TWeaponEditor : public QDialog {
  Q_OBJECT
public:
  explicit TWeaponEditor(QWidget* parent = nullptr);
  void SetWeapon(TWeapon* weapon);

  QLineEdit* NameBox() const { return name; }
  QComboBox* CategoryList() const { return category; }
  QComboBox* KindList() const { return kind; }
  QComboBox* SizeClassList() const { return sizeClass; }
  QPushButton* OkButton() const { return ok; }
  QPushButton* CancelButton() const { return cancel; }

private:
  void OkBtnClick();
  TWeapon* weapon = nullptr;
  QLineEdit* name;
  QComboBox* category;
  QComboBox* kind;
  QComboBox* sizeClass;  // hidden: carries the size class through unchanged
  QPushButton* ok;
  QPushButton* cancel;
};
