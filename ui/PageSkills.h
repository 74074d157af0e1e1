#pragma once
// Skill ranks bought for the configured class.
#include "ui/WizardPage.h"

class TSkillsPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TSkillsPage(TPageHost& host, QWidget* parent = nullptr);

  void EnterPage() override;
  void ConfiguredClassChanged() override;

  int TotalSkillPoints = 0;
  int ClassSkillPoints = 0;
};
