#pragma once
// Asks which of the character's spellcasting classes a new prestige class
// improves upon.
#include <QDialog>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class TCharacter;

class TBaseClassSelect : public QDialog {
  Q_OBJECT

public:
  explicit TBaseClassSelect(QWidget* parent = nullptr);

  // The names of the character's classes that cast spells, in class order;
  // the first is selected. Answers how many there are.
  int FillCasterClasses(const TCharacter& character);
  void FillChoices(const std::vector<std::string>& names);
  // The selected entry, empty when none.
  std::string Selected() const;

  // Shows the window modally over `parent`; true with `chosen` set on "&Ok".
  static bool Choose(QWidget* parent, const std::vector<std::string>& choices, std::string& chosen);

  QListWidget* ParameterList = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};
