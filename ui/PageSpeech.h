/*
 * Declares the wizard page that pairs the available languages with the known ones and shows the
 * points left to spend.
 */
#pragma once
// Page 4: languages learned beyond the racial ones.
#include "ui/WizardPage.h"

class TDNDListBox;
class TPrimalDNDObject;

class TSpeechPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TSpeechPage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void GroupChanged(int group) override;

  void LanguageSelectorSelect(TPrimalDNDObject* item);
  void LearnedLanguagesSelect(TPrimalDNDObject* item);
  void Recount();

  TDNDListBox* LanguageSelector = nullptr;
  TDNDListBox* LearnedLanguages = nullptr;
  QLabel* LPLanguages = nullptr;
  // The result of the last Recount, kept for display.
  int LanguagePointsLeft = 0;
};
