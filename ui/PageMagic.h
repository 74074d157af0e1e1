#pragma once
// Page 8: arcane specialisation and divine domains.
#include "ui/WizardPage.h"

class QFrame;

class TMagicPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TMagicPage(TPageHost& host, QWidget* parent = nullptr);

  void EnterPage() override;

  QFrame* SpecializationPanel = nullptr;
  QFrame* DomainPanel = nullptr;
};
