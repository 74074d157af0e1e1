#pragma once
// Page 11: the character's life history.
#include "ui/WizardPage.h"

class THistoryPage : public TWizardPage {
  Q_OBJECT

public:
  explicit THistoryPage(TPageHost& host, QWidget* parent = nullptr);

  void CharacterOpened() override;
  void StoreToCharacter() override;
  // "Generate a random history": replaces the text with a new one for the
  // character's name and gender.
  void DiceBtnClick();

  QToolButton* DiceBtn = nullptr;
  QPlainTextEdit* HistoryTxt = nullptr;
};
