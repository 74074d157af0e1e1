#pragma once
// Page 12: what the character wants from adventuring.
#include "ui/WizardPage.h"

class TGoalsPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TGoalsPage(TPageHost& host, QWidget* parent = nullptr);

  void CharacterOpened() override;
  void StoreToCharacter() override;

  QToolButton* DiceBtn = nullptr;
  QPlainTextEdit* Goals = nullptr;
};
