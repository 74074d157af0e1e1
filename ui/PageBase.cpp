/*
 * Turns input on the selectors, dice and class lists into changes of the current character. The
 * change handlers write to Char(), and those whose change affects other parts of the window then
 * ask the host for a refresh; ShowCharacter goes the other way and copies the character into the
 * controls. Races and alignments carry their index or code as item data, because the row alone
 * does not identify an alignment. The allowed alignments depend on the classes, so they are filled
 * again when the class list changes. Adding or removing a class ends in ClassesChanged, which
 * updates the class selector before the refresh.
 */
#include "ui/PageBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "character/DNDCharacter.h"
#include "character/DNDClassRules.h"
#include "model/DNDRandom.h"
#include "model/DNDUserInterface.h"
#include "ui/FrmBaseClassSelect.h"
#include "ui/FrmRandomName.h"
#include "ui/PageCommon.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

TBasePage::TBasePage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  // Row 1: name and gender; row 2: race and alignment; each with its dice.
  MakePageLabel(this, QStringLiteral("Name"), 0, 6, 70, 18, true);
  Name = new QLineEdit(this);
  Name->setGeometry(72, 4, 150, 22);
  Name->setToolTip(
      QStringLiteral("Your character's name. Click the dice to roll several names and select one."));
  Name->setAccessibleName(QStringLiteral("Name"));
  // textEdited fires for typing but not for setText, so ShowCharacter can write the name without
  // running NameChange again.
  connect(Name, &QLineEdit::textEdited, this, [this] { NameChange(); });
  SpeedButton7 = MakeDiceButton(this, 224, 4, QStringLiteral("Roll a random name"));
  connect(SpeedButton7, &QToolButton::clicked, this, [this] { Host.RunGuarded([this] { SpeedButton7Click(); }); });

  MakePageLabel(this, QStringLiteral("Gender"), 258, 6, 76, 18, true);
  GenderSelector = new QComboBox(this);
  GenderSelector->setGeometry(336, 4, 144, 22);
  // The order is fixed: the row number is stored as Char().Gender, and the gender dice uses row 2
  // for Neuter.
  GenderSelector->addItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Neuter")});
  GenderSelector->setAccessibleName(QStringLiteral("Gender"));
  // activated fires when the user picks a row, not on setCurrentIndex. That is why the dice
  // handlers call the matching change handler themselves.
  connect(GenderSelector, &QComboBox::activated, this, [this] { GenderSelectorChange(); });
  SpeedButton1 = MakeDiceButton(this, 482, 4, QStringLiteral("Select a random gender"));
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { Host.RunGuarded([this] { SpeedButton1Click(); }); });

  MakePageLabel(this, QStringLiteral("Race"), 0, 34, 70, 18, true);
  RaceSelector = new QComboBox(this);
  RaceSelector->setGeometry(72, 32, 150, 22);
  RaceSelector->setAccessibleName(QStringLiteral("Race"));
  connect(RaceSelector, &QComboBox::activated, this,
          [this] { Host.RunGuarded([this] { RaceSelectorChange(); }); });
  SpeedButton8 = MakeDiceButton(this, 224, 32, QStringLiteral("Select a random race"));
  connect(SpeedButton8, &QToolButton::clicked, this, [this] { Host.RunGuarded([this] { SpeedButton8Click(); }); });

  MakePageLabel(this, QStringLiteral("Alignment"), 258, 34, 76, 18, true);
  Alignment = new QComboBox(this);
  Alignment->setGeometry(336, 32, 144, 22);
  // There are at most nine alignments, so the open list shows them all without scrolling.
  Alignment->setMaxVisibleItems(9);
  Alignment->setToolTip(QStringLiteral(
      "Your characters alignment. Click the dice to select a random alignment. Note that your "
      "class affects the possible alignments"));
  Alignment->setAccessibleName(QStringLiteral("Alignment"));
  connect(Alignment, &QComboBox::activated, this, [this] { AlignmentChange(); });
  SpeedButton9 = MakeDiceButton(this, 482, 32, QStringLiteral("Select a random alignment"));
  connect(SpeedButton9, &QToolButton::clicked, this, [this] { Host.RunGuarded([this] { SpeedButton9Click(); }); });

  // ---- the two class lists --------------------------------------------------------
  MakePageLabel(this, QStringLiteral("Available Classes"), 0, 64, 190, 18, true);
  SpeedButton10 = MakeDiceButton(this, 202, 61, QStringLiteral("Add a random class level to your character"));
  connect(SpeedButton10, &QToolButton::clicked, this,
          [this] { Host.RunGuarded([this] { SpeedButton10Click(); }); });
  AvailableClasses = new TDNDListBox(this);
  AvailableClasses->setGeometry(0, 85, 225, 290);
  // A row here is a class to pick, not a class with a level to adjust, so the number column and
  // the arrows are off and a click does the work.
  AvailableClasses->SetShowNumberColumn(false);
  AvailableClasses->SetShowButtons(false);
  AvailableClasses->setToolTip(QStringLiteral("Click on a class to add one level to your character"));
  AvailableClasses->setAccessibleName(QStringLiteral("Available Classes"));
  AvailableClasses->SetBoundList(&World().Classes);
  AvailableClasses->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    // The cast relies on this list being bound to World().Classes, whose items are TBaseClass
    // objects.
    Host.RunGuarded([this, item] { AvailableClassesSelect(static_cast<TBaseClass*>(item)); });
  };
  // Classes the click would refuse show greyed, the click's checks saying why.
  SetUnavailableReason(AvailableClasses, host, [this](TPrimalDNDObject* item) {
    return ClassUnavailable(Char(), *static_cast<TBaseClass*>(item));
  });

  QLabel* classesTitle = MakePageLabel(this, QStringLiteral("Classes"), 240, 64, 150, 18, true);
  QLabel* levelTitle = MakePageLabel(this, QStringLiteral("Lvl"), 440, 64, 28, 18, true);
  ShowLevel = new QLabel(this);
  ShowLevel->setGeometry(470, 61, 35, 22);
  ShowLevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ShowLevel->setAlignment(Qt::AlignCenter);
  ShowLevel->setAccessibleName(QStringLiteral("Character level"));
  Classes = new TDNDListBox(this);
  Classes->setGeometry(240, 85, 265, 290);
  Classes->setToolTip(QStringLiteral(
      "The classes that make up your character. Use the adjusters to remove or add levels."));
  Classes->setAccessibleName(QStringLiteral("Classes"));
  // The two class lists share the extra width and take the height.
  PageAnchors(this)
      .Place(SpeedButton10, 0.5, 0, 0, 0)
      .Place(AvailableClasses, 0, 0.5, 0, 1)
      .Place(classesTitle, 0.5, 0, 0, 0)
      .Place(levelTitle, 1, 0, 0, 0)
      .Place(ShowLevel, 1, 0, 0, 0)
      .Place(Classes, 0.5, 0.5, 0, 1);
  // Bound once the character exists (the frame makes it after its pages).
  Classes->OnMax = [this](TDNDListBox*, TPrimalDNDObject* item, bool& atMax) { ClassesMax(item, atMax); };
  // Read before the list raises the level; ClassesAfterIncrease needs the count from before the
  // step.
  Classes->OnIncrease = [this](TDNDListBox*, TPrimalDNDObject*) { PointsBeforeIncrease = Char().AbilityBonusPoints(); };
  Classes->AfterIncrease = [this](TDNDListBox*, TPrimalDNDObject* item) { ClassesAfterIncrease(item); };
  Classes->OnDecrease = [this](TDNDListBox*, TPrimalDNDObject* item) { ClassesDecrease(item); };
  Classes->AfterDecrease = [this](TDNDListBox*, TPrimalDNDObject* item) { ClassesAfterDecrease(item); };
  Classes->OnPaint = [this](TDNDListBox*, const QRect& r, TPrimalDNDObject* item) { ClassesPaint(r, item); };
  Classes->OnMouseMove = [this](TDNDListBox*, Qt::KeyboardModifiers, int, int, TPrimalDNDObject* item) {
    Host.ShowStatus(item ? ToQt(item->GetDescription()) : QString());
  };
}

// ---- frame hooks ---------------------------------------------------------------------------

void TBasePage::ShowCharacter() {
  TCharacter& c = Char();
  // The list is bound by address to the list inside this character, so a binding made for another
  // character object would show the wrong classes.
  Classes->SetBoundList(&c.Classes);
  const QString name = ToQt(c.GetName());
  // Written only when it differs, because setText moves the cursor to the end and would disturb
  // someone typing in the middle of the name.
  if (Name->text() != name) Name->setText(name);
  // A gender outside the rows leaves the selector as it is.
  if (c.Gender >= 0 && c.Gender < GenderSelector->count()) GenderSelector->setCurrentIndex(c.Gender);
  const int alignment = Alignment->findData(c.Alignment);
  // findData gives -1 for a code the selector does not offer; the first row is shown then, or none
  // if the selector is empty. This sets the display alone and does not write to the character.
  Alignment->setCurrentIndex(alignment >= 0 ? alignment : (Alignment->count() > 0 ? 0 : -1));
  // The position in the world's list is also the row, since FillRaces adds the races in that
  // order. A race that is not in the list leaves the selection alone.
  if (c.Race && World().Races.IndexOf(c.Race) >= 0)
    RaceSelector->setCurrentIndex(World().Races.IndexOf(c.Race));
  ShowCharacterLevel();
  Classes->Repaint();
  AvailableClasses->RepaintIfUnavailableChanged();  // which classes are greyed follows the character
}

void TBasePage::NewCharacter() {
  GenderSelector->setCurrentIndex(0);
  // Gives the new character the race the selector shows, or the first one if no row is current.
  RaceSelectorChange();
  Classes->Repaint();
}

void TBasePage::CharacterOpened() { FillRaces(); }

void TBasePage::WorldLoaded() {
  FillRaces();
  AvailableClasses->Repaint();
}

void TBasePage::ClassListChanged() {
  Classes->SetBoundList(&Char().Classes);
  // Another set of classes may forbid other alignments, so the choices are rebuilt, and the
  // character can be moved to another alignment by this.
  FillAlignments();
  Classes->Repaint();
}

void TBasePage::GroupChanged(int group) { AvailableClasses->SetGroup(group); }

void TBasePage::FillRaces() {
  RaceSelector->clear();
  const TBaseRaceList& races = World().Races;
  // Each row keeps its list index as data for RaceSelectorChange. Qt makes the first row added to
  // an empty box current, but this does not change the character, as the handler listens to
  // activated.
  for (int i = 0; i < races.Count(); ++i) RaceSelector->addItem(ToQt(races.Items(i)->GetName()), i);
  // The character's race is selected by the next refresh (the window fills
  // the races before it makes the character).
}

void TBasePage::FillAlignments() {
  // The character's own alignment stays where its classes allow it (the
  // selector may still show another character's, after an undo).
  const QVariant remembered = Char().Alignment != 0 ? QVariant(Char().Alignment) : Alignment->currentData();
  // The old choice had to be read before this, since clearing also drops the current data.
  Alignment->clear();
  TCharacter& c = Char();
  for (int n = 0; n < 9; ++n)
    if (!c.AlignmentForbidden(n)) Alignment->addItem(ToQt(AlignmentName(AlignmentCode(n))), AlignmentCode(n));
  // Keeps the remembered alignment if it is still offered, otherwise takes the first row. If only
  // n = 0, 1 and 2 are allowed and the character has the code of n = 4, findData gives -1, row 0
  // becomes current and AlignmentCode(0) is stored below.
  const int index = remembered.isValid() ? Alignment->findData(remembered) : -1;
  Alignment->setCurrentIndex(index >= 0 ? index : (Alignment->count() > 0 ? 0 : -1));
  // setCurrentIndex does not fire activated, so the result is written to the character here. With
  // no row left the character keeps its old code.
  AlignmentChange();
}

void TBasePage::ShowCharacterLevel() { ShowLevel->setNum(Char().CharacterLevel()); }

// ---- name, gender, race, alignment ------------------------------------------------------------

void TBasePage::NameChange() {
  Char().SetName(FromQt(Name->text()));
  Host.RefreshCharacter();  // the caption follows the name
}

// currentIndex is -1 when no row is selected; max turns that into 0.
void TBasePage::GenderSelectorChange() { Char().Gender = std::max(0, GenderSelector->currentIndex()); }

void TBasePage::AlignmentChange() {
  // The code comes from the item data, not from the row, because forbidden alignments are left out
  // and the rows move up.
  if (Alignment->currentIndex() >= 0) Char().Alignment = Alignment->currentData().toInt();
}

void TBasePage::RaceSelectorChange() {
  if (RaceSelector->currentIndex() < 0 && RaceSelector->count() > 0) RaceSelector->setCurrentIndex(0);
  // currentData is invalid when no row is current, as in an empty selector; -1 then ends the
  // method on the next line.
  const int index = RaceSelector->currentData().isValid() ? RaceSelector->currentData().toInt() : -1;
  if (index < 0 || index >= World().Races.Count()) return;
  TBaseRace* race = World().Races.Items(index);
  TCharacter& c = Char();
  // An empty text means the race may be taken; otherwise the text is the reason shown to the user.
  const std::string refusal = RaceChangeRefusal(c, race);
  if (!refusal.empty()) {
    UserInterface().ShowMessage(refusal);
    // The selector has already moved to the refused race, so it is set back to the one the
    // character still has.
    RaceSelector->setCurrentIndex(World().Races.IndexOf(c.Race));
    return;
  }
  c.SetRace(race);
  Host.RefreshCharacter();
}

// ---- class levels ---------------------------------------------------------------------------------

void TBasePage::ClassesChanged() {
  Classes->Repaint();
  // Must come before the refresh: the class page binds its lists to Host.CurrentClass(), which has
  // to match the changed class list by then.
  Host.RefreshClassSelector();
  Host.RefreshCharacter();
}

void TBasePage::AvailableClassesSelect(TBaseClass* cls) {
  if (!cls) return;
  // One refresh at the end, after the class selector knows the new class.
  TRefreshDeferral deferral(Host);
  // AddClassLevel does the checks and the change. The page lends it a dialog through the callback,
  // which opens only if a choice among several names is asked for.
  const TAddClassResult result =
      AddClassLevel(Char(), cls, [this](const std::vector<std::string>& choices, std::string& chosen) {
        return TBaseClassSelect::Choose(Host.DialogParent(), choices, chosen);
      });
  // With other results there is no changed class to show, so the lists and the selector are left
  // alone.
  if (result == TAddClassResult::Added || result == TAddClassResult::Raised) ClassesChanged();
}

void TBasePage::ClassesMax(TPrimalDNDObject* item, bool& atMax) {
  // Answers the list's question whether the level may still rise. An empty refusal leaves atMax as
  // the caller set it.
  const std::string refusal = LevelIncreaseRefusal(Char(), *static_cast<TTrainedClass*>(item));
  if (refusal.empty()) return;
  atMax = true;
  PostNotice();
  PostNotice(refusal);
}

void TBasePage::ClassesAfterIncrease(TPrimalDNDObject*) {
  // Relies on OnIncrease having run for the same step. With 1 point stored and 2 now, the second
  // is the one this level brought. It is marked before the refresh so that the pages show the new
  // state.
  Char().MarkNewLevelUpPoints(PointsBeforeIncrease);
  Host.RefreshCharacter();
}

void TBasePage::ClassesDecrease(TPrimalDNDObject* item) {
  auto* cls = static_cast<TTrainedClass*>(item);
  // Acts on the last level alone. A class at level 3 passes through unchanged here, and the step
  // down is left to the list; at level 1 the whole class is removed.
  if (cls->Level != 1) return;
  // The pages still hold the class's lists until the selector is rebuilt.
  TRefreshDeferral deferral(Host);
  // After a successful removal the class no longer belongs to the character, so cls is not used
  // again.
  if (Char().RemoveClass(cls)) ClassesChanged();
}

void TBasePage::ClassesAfterDecrease(TPrimalDNDObject*) { Host.RefreshCharacter(); }

void TBasePage::ClassesPaint(const QRect& r, TPrimalDNDObject* item) {
  const auto* cls = static_cast<const TTrainedClass*>(item);
  QPainter* p = Classes->Canvass();
  // Rows of classes without a caster class name get no extra text.
  if (!p || !cls || cls->CasterClassName.empty()) return;
  SetRowTextPen(*p, cls->Group != Classes->Group());
  // Starts 300 pixels left of the row area, so that a long right-aligned name is not cut there,
  // and ends 35 pixels before its right edge. With r.left() 0 and r.right() 264 the width is 264 -
  // 35 + 300 = 529, and -300 + 529 = 229.
  const QRect text(r.left() - 300, r.top(), r.right() - 35 - (r.left() - 300), r.height());
  p->drawText(text, Qt::AlignRight | Qt::AlignTop, ToQt(cls->CasterClassName));
}

// ---- dice --------------------------------------------------------------------------------------------

void TBasePage::SpeedButton7Click() {
  QString name;
  // A cancelled dialog leaves the name as it was.
  if (!TRandomName::Choose(Host.DialogParent(), GenderSelector->currentIndex(), name)) return;
  Char().SetName(FromQt(name));
  // setText does not fire textEdited, so NameChange does not run; the name was stored directly
  // above.
  Name->setText(name);
  Host.RefreshCharacter();
}

void TBasePage::SpeedButton1Click() {
  // Male or female alike; neuter only once in 500.
  int index = Random(GenderSelector->count() - 1);
  // With three entries the first roll gives 0 or 1, Male or Female. This second roll replaces it
  // with row 2 when it hits.
  if (Random(500) == 1) index = 2;
  GenderSelector->setCurrentIndex(index);
  GenderSelectorChange();
}

void TBasePage::SpeedButton8Click() {
  if (RaceSelector->count() == 0) return;
  RaceSelector->setCurrentIndex(Random(RaceSelector->count()));
  // A rolled race passes the same check as a picked one, so it can be refused and the selector set
  // back.
  RaceSelectorChange();
}

void TBasePage::SpeedButton9Click() {
  if (Alignment->count() == 0) return;
  // Draws among the rows FillAlignments left, so an alignment the classes forbid cannot come up.
  Alignment->setCurrentIndex(Random(Alignment->count()));
  AlignmentChange();
}

void TBasePage::SpeedButton10Click() {
  const TBaseClassList& classes = World().Classes;
  // An empty world has nothing to draw from. The draw uses the world's list, not the list box, and
  // then takes the same path as a click, so the class can still be refused.
  if (classes.Empty()) return;
  // Every class of the world alike, the last one included.
  AvailableClassesSelect(classes.Items(Random(classes.Count())));
}
