#include "ui/PageMagic.h"

#include <QFrame>

#include "character/DNDCharacter.h"

TMagicPage::TMagicPage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  SpecializationPanel = new QFrame(this);
  SpecializationPanel->setGeometry(4, 0, 505, 120);
  MakePageLabel(SpecializationPanel, QStringLiteral("Arcane Specialization"), 4, 4, 300, 18, true);
  DomainPanel = new QFrame(this);
  DomainPanel->setGeometry(4, 130, 505, 120);
  MakePageLabel(DomainPanel, QStringLiteral("Divine Domains"), 4, 4, 300, 18, true);
  SpecializationPanel->hide();
  DomainPanel->hide();
}

void TMagicPage::EnterPage() {
  SpecializationPanel->setVisible(Char().CanSpecialise());
  DomainPanel->setVisible(Char().CanSelectDomains());
}
