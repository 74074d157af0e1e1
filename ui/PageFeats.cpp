#include "ui/PageFeats.h"

#include "character/DNDCharacter.h"

TFeatsPage::TFeatsPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Feats"), parent) {}

void TFeatsPage::EnterPage() {
  TCharacter& ch = Char();
  TTrainedClass* c = Host.CurrentClass();
  FeatPointsLeft = ch.FeatAllowance() - ch.LearnedFeatCount();
  BonusFeatPointsLeft = c ? ch.BonusFeatAllowance(c) - ch.BonusFeatsLearned(c) : 0;
}
