#pragma once
// The languages the character speaks.
#include "ui/WizardPage.h"

class TSpeechPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TSpeechPage(TPageHost& host, QWidget* parent = nullptr);
};
