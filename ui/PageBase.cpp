#include "ui/PageBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <string>

#include "character/DNDCharacter.h"
#include "model/DNDUserInterface.h"
#include "ui/QtText.h"
#include "world/DNDWorld.h"

TBasePage::TBasePage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  MakePageLabel(this, QStringLiteral("Name"), 8, 4, 100, 16, true);
  Name = new QLineEdit(this);
  Name->setGeometry(8, 21, 200, 22);
  Name->setToolTip(
      QStringLiteral("Your character's name. Click the dice to roll several names and select one."));
  connect(Name, &QLineEdit::textEdited, this, [this] { NameChange(); });
  MakePageLabel(this, QStringLiteral("Gender"), 246, 4, 100, 16, true);
  GenderSelector = new QComboBox(this);
  GenderSelector->setGeometry(246, 21, 120, 22);
  GenderSelector->addItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Neuter")});
  connect(GenderSelector, &QComboBox::activated, this, [this] { GenderSelectorChange(); });
  MakePageLabel(this, QStringLiteral("Race"), 8, 48, 100, 16, true);
  RaceSelector = new QComboBox(this);
  RaceSelector->setGeometry(8, 65, 200, 22);
  connect(RaceSelector, &QComboBox::activated, this,
          [this] { Host.RunGuarded([this] { RaceSelectorChange(); }); });
  MakePageLabel(this, QStringLiteral("Alignment"), 246, 48, 100, 16, true);
  Alignment = new QComboBox(this);
  Alignment->setGeometry(246, 65, 200, 22);
  Alignment->setMaxVisibleItems(9);
  Alignment->setToolTip(QStringLiteral(
      "Your characters alignment. Click the dice to select a random alignment. Note that your "
      "class affects the possible alignments"));
  connect(Alignment, &QComboBox::activated, this, [this] { AlignmentChange(); });
  MakePageLabel(this, QStringLiteral("Available Classes"), 8, 96, 225, 16, true);
  MakePageLabel(this, QStringLiteral("Classes"), 246, 96, 200, 16, true);
  MakePageLabel(this, QStringLiteral("Lvl"), 446, 96, 30, 16, true);
  ShowLevel = new QLabel(this);
  ShowLevel->setGeometry(476, 94, 32, 20);
  ShowLevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ShowLevel->setAlignment(Qt::AlignCenter);
}

void TBasePage::ShowCharacter() {
  TCharacter& c = Char();
  const QString name = ToQt(c.GetName());
  if (Name->text() != name) Name->setText(name);
  if (c.Gender >= 0 && c.Gender < GenderSelector->count()) GenderSelector->setCurrentIndex(c.Gender);
  int alignment = Alignment->findData(c.Alignment);
  Alignment->setCurrentIndex(alignment >= 0 ? alignment : (Alignment->count() > 0 ? 0 : -1));
  if (c.Race && World().Races.IndexOf(c.Race) >= 0)
    RaceSelector->setCurrentIndex(World().Races.IndexOf(c.Race));
  ShowCharacterLevel();
}

void TBasePage::NewCharacter() {
  GenderSelector->setCurrentIndex(0);
  RaceSelectorChange();
}

void TBasePage::WorldLoaded() { FillRaces(); }

void TBasePage::ClassListChanged() { FillAlignments(); }

void TBasePage::FillRaces() {
  RaceSelector->clear();
  const TBaseRaceList& races = World().Races;
  for (int i = 0; i < races.Count(); ++i) RaceSelector->addItem(ToQt(races.Items(i)->GetName()), i);
  // The character's race is selected by the next refresh.
}

void TBasePage::ShowCharacterLevel() {
  ShowLevel->setText(QString::number(Char().CharacterLevel()));
}

void TBasePage::NameChange() {
  Char().SetName(FromQt(Name->text()));
  Host.RefreshCharacter();
}

void TBasePage::GenderSelectorChange() { Char().Gender = std::max(0, GenderSelector->currentIndex()); }

void TBasePage::AlignmentChange() {
  if (Alignment->currentIndex() >= 0) Char().Alignment = Alignment->currentData().toInt();
}

void TBasePage::RaceSelectorChange() {
  if (RaceSelector->currentIndex() < 0 && RaceSelector->count() > 0) RaceSelector->setCurrentIndex(0);
  const int index = RaceSelector->currentData().isValid() ? RaceSelector->currentData().toInt() : -1;
  if (index < 0 || index >= World().Races.Count()) return;
  TBaseRace* race = World().Races.Items(index);
  TCharacter& c = Char();
  if (c.Race && race != c.Race) {
    const int d = race->LevelCost + c.CharacterLevel() - c.Race->LevelCost;
    if (d > 20) {
      UserInterface().ShowMessage(
          "This race costs several levels to have, which would take you over the 20 maximum. "
          "Please remove " +
          std::to_string(d - 20) + " character level(s) before selecting this race.");
      RaceSelector->setCurrentIndex(World().Races.IndexOf(c.Race));
      return;
    }
  }
  c.SetRace(race);
  Host.RefreshCharacter();
}

void TBasePage::FillAlignments() {
  const QVariant remembered = Alignment->currentData();
  Alignment->clear();
  TCharacter& c = Char();
  for (int n = 0; n < 9; ++n)
    if (!c.AlignmentForbidden(n))
      Alignment->addItem(ToQt(AlignmentName(AlignmentCode(n))), AlignmentCode(n));
  int index = remembered.isValid() ? Alignment->findData(remembered) : -1;
  Alignment->setCurrentIndex(index >= 0 ? index : (Alignment->count() > 0 ? 0 : -1));
  AlignmentChange();
}
