#pragma once
// One entry of a spell's levels: the class or the domain it belongs to and
// its spell level. Stored however the window closes; with no class or
// domain chosen, or a level that is not 0 to 9, it says so and stays open.
#include <QDialog>

class QComboBox;
class QPushButton;
class QRadioButton;
class TSpellLevel;

class TSpellLevelEditor : public QDialog {
  Q_OBJECT
public:
  explicit TSpellLevelEditor(QWidget* parent = nullptr);
  void SetSpellLevel(TSpellLevel* entry);

  QRadioButton* ClassButton() const { return classButton; }
  QRadioButton* DomainButton() const { return domainButton; }
  QComboBox* ClassList() const { return classes; }
  QComboBox* DomainList() const { return domains; }
  QComboBox* LevelList() const { return level; }
  QPushButton* OkButton() const { return ok; }

  void done(int result) override;

private:
  // The problem with the chosen values, or empty when they can be stored.
  QString Refusal() const;

  TSpellLevel* entry = nullptr;
  QRadioButton* classButton;
  QRadioButton* domainButton;
  QComboBox* classes;
  QComboBox* domains;
  QComboBox* level;
  QPushButton* ok;
};
