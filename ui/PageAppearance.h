#pragma once
// Page 10: the character's appearance, traits and disadvantages.
#include "ui/WizardPage.h"

class TAppearancePage : public TWizardPage {
  Q_OBJECT

public:
  explicit TAppearancePage(TPageHost& host, QWidget* parent = nullptr);

  void CharacterOpened() override;
  void StoreToCharacter() override;
  // "Add a random trait": one trait as a new last line.
  void DiceBtnClick();

  QToolButton* DiceBtn = nullptr;
  QPlainTextEdit* PersonalityTraits = nullptr;
};
