#include "ui/PageClass.h"

#include "character/DNDCharacter.h"

TClassPage::TClassPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Optional Class Abilities"), parent) {}

void TClassPage::EnterPage() {
  TTrainedClass* c = Host.CurrentClass();
  ClassAbilityPointsLeft = c ? c->Points.ClassAbilities - Char().ClassAbilitiesChosen(c) : 0;
}
