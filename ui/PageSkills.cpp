#include "ui/PageSkills.h"

#include "character/DNDCharacter.h"

TSkillsPage::TSkillsPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Skills"), parent) {}

void TSkillsPage::EnterPage() {
  TotalSkillPoints = Char().TotalSkillPoints();
  ConfiguredClassChanged();
}

void TSkillsPage::ConfiguredClassChanged() {
  TTrainedClass* c = Host.CurrentClass();
  ClassSkillPoints = c ? Char().ClassSkillPoints(c) : 0;
}
