#pragma once
// The optional class abilities of the configured class.
#include "ui/WizardPage.h"

class TClassPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TClassPage(TPageHost& host, QWidget* parent = nullptr);

  void EnterPage() override;

  int ClassAbilityPointsLeft = 0;
};
