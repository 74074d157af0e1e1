#pragma once
// General and bonus feats with their parameters.
#include "ui/WizardPage.h"

class TFeatsPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TFeatsPage(TPageHost& host, QWidget* parent = nullptr);

  void EnterPage() override;

  int FeatPointsLeft = 0;
  int BonusFeatPointsLeft = 0;
};
