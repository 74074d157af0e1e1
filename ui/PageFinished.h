#pragma once
// Page 13: the closing words.
#include "ui/WizardPage.h"

class TFinishedPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TFinishedPage(TPageHost& host, QWidget* parent = nullptr);

  QLabel* FinishedText = nullptr;
};
