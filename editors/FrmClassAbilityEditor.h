#pragma once
// One class ability of one level: name, ability group and the optional
// flag, with the abilities of the lower levels listed for reference.
// Stored however the window closes; a group outside 0 to 255 is refused
// and keeps the window open.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TBaseClass;
class TClassAbility;

class TClassAbilityEditor : public QDialog {
  Q_OBJECT
public:
  explicit TClassAbilityEditor(QWidget* parent = nullptr);

  void SetAbility(TClassAbility* ability);
  // The class whose level `level` (1 to 20) holds the ability; without an
  // owner "Lower groups:" stays empty.
  void SetAbilityOwner(TBaseClass* cls, int level);

  QLineEdit* NameBox() const { return name; }
  QLineEdit* GroupBox() const { return group; }
  QCheckBox* OptionalBox() const { return optional; }
  QListWidget* LowerGroups() const { return lowerGroups; }
  QPushButton* OkButton() const { return ok; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FillLowerGroups();

  TClassAbility* ability = nullptr;
  TBaseClass* ownerClass = nullptr;
  int ownerLevel = 0;
  QLineEdit* name;
  QLineEdit* group;
  QCheckBox* optional;
  QListWidget* lowerGroups;
  QPushButton* ok;
};

// Opens the editor modally on the ability of `cls`'s level `level`.
void EditClassAbility(QWidget* parent, TClassAbility* ability, TBaseClass* cls, int level);
