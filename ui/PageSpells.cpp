#include "ui/PageSpells.h"

#include "character/DNDCharacter.h"

TSpellsPage::TSpellsPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Available Spells"), parent) {}

void TSpellsPage::EnterPage() {
  // Classes that know all their spells of a level get them on entry.
  for (TTrainedClass* c : Char().Classes) Char().FillAutomaticSpells(c);
}
