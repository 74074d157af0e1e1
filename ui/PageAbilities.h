#pragma once
// The ability scores: rolled, assigned or bought, and the level-up increases.
#include <array>

#include "ui/WizardPage.h"

class TAbilitiesPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TAbilitiesPage(TPageHost& host, QWidget* parent = nullptr);

  void NewCharacter() override;
  // Rolls six scores with the default method, highest first.
  void RollAbilities();

  // The six values of the last ability roll, highest first.
  std::array<int, 6> RolledScores{};
};
