#pragma once
// Known spells of the configured class.
#include "ui/WizardPage.h"

class TSpellsPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TSpellsPage(TPageHost& host, QWidget* parent = nullptr);

  void EnterPage() override;
};
