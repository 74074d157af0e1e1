#include "ui/PageAbilities.h"

#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"

#include <algorithm>
#include <functional>

TAbilitiesPage::TAbilitiesPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Ability Scores"), parent) {}

void TAbilitiesPage::NewCharacter() { RollAbilities(); }

void TAbilitiesPage::RollAbilities() {
  // The default method: six times 4d6 drop lowest, handed out highest first.
  for (int& score : RolledScores) score = Roll4d6DropLowest();
  std::sort(RolledScores.begin(), RolledScores.end(), std::greater<int>());
}
