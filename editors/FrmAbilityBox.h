#pragma once
// A small stand-in for the class ability editor: name, ability group and the
// optional flag of one class ability, stored on every close.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TBaseClass;
class TClassAbility;

class TAbilityBox : public QDialog {
  Q_OBJECT

public:
  TAbilityBox(QWidget* parent, TClassAbility* ability, TBaseClass* owner, int level);

  QLineEdit* NameEdit = nullptr;
  QLineEdit* GroupEdit = nullptr;
  QCheckBox* OptionalCheck = nullptr;
  QPushButton* OkBtn = nullptr;

  void done(int result) override;

private:
  TClassAbility* Ability;
};
