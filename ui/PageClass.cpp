/*
 * Shows the optional, selected and free abilities of the class configured in the host and lets the
 * user move choices between them by clicking. The three list boxes hold no data of their own:
 * BindLists points them at the lists inside Host.CurrentClass(), or at nothing when there is no
 * class. They must be bound again whenever that class changes or goes. A click that changes
 * something recounts the points left, refreshes the character and repaints the selected abilities.
 */
#include "ui/PageClass.h"

#include <QLabel>

#include "character/DNDCharacter.h"
#include "character/DNDClassRules.h"
#include "ui/PageCommon.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"

namespace {
// The three lists share the extra width by thirds: `column` is 0, 1 or 2.
TDNDListBox* AbilityList(QWidget* parent, int column, const QString& title, const QString& hint) {
  // The columns start at 0, 172 and 344; with a width of 165 this leaves 7 pixels between the
  // lists.
  const int x = column * 172;
  QLabel* label = MakePageLabel(parent, title, x, 28, 165, 18, true);
  auto* list = new TDNDListBox(parent);
  list->setGeometry(x, 48, 165, 290);
  list->SetShowNumberColumn(false);
  list->SetShowButtons(false);
  list->setToolTip(hint);
  list->setAccessibleName(title);
  // A list moves by column thirds of the extra width and grows by one third. With 90 extra pixels
  // column 1 goes from 172 to 202 and is 195 wide, ending at 397; column 2 starts at 344 + 60 =
  // 404, so the gap stays 7.
  PageAnchors(parent)
      .Place(label, column / 3.0, 0, 0, 0)
      .Place(list, column / 3.0, 1 / 3.0, 0, 1);
  return list;
}
}  // namespace

TClassPage::TClassPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Class Abilities"), parent) {
  SelectableClassAbilities = AbilityList(this, 0, QStringLiteral("Optional Class Abilities"),
                                         QStringLiteral("Available optional class abilities"));
  ChosenClassAbilities = AbilityList(this, 1, QStringLiteral("Selected Class Abilities"),
                                     QStringLiteral("Class abilities selected"));
  FreeClassAbilityList = AbilityList(this, 2, QStringLiteral("Free Class Abilities"),
                                     QStringLiteral("Class abilities received for free"));
  QLabel* pointsLabel = MakePageLabel(this, QStringLiteral("Points left:"), 0, 347, 100, 18, true);
  ClassAbilitiesSP = new QLabel(this);
  ClassAbilitiesSP->setGeometry(104, 345, 40, 22);
  ClassAbilitiesSP->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ClassAbilitiesSP->setAlignment(Qt::AlignCenter);
  ClassAbilitiesSP->setToolTip(QStringLiteral("Optional class abilities that may be selected (if any)"));
  ClassAbilitiesSP->setAccessibleName(QStringLiteral("Points left"));
  PageAnchors(this).Set(pointsLabel, AnchorBottom).Set(ClassAbilitiesSP, AnchorBottom);

  SelectableClassAbilities->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { SelectableClassAbilitiesSelect(item); });
  };
  ChosenClassAbilities->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { ChosenClassAbilitiesSelect(item); });
  };
  FreeClassAbilityList->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { FreeClassAbilitiesSelect(item); });
  };
  for (TDNDListBox* list : {SelectableClassAbilities, ChosenClassAbilities, FreeClassAbilityList})
    list->OnMouseMove = [this](TDNDListBox*, Qt::KeyboardModifiers, int, int, TPrimalDNDObject* item) {
      Host.ShowStatus(AbilityStatus(item));
    };
  CountPoints();
}

void TClassPage::BindLists() {
  // Null when no class is configured; the lists are then unbound instead of keeping the previous
  // class's abilities.
  TTrainedClass* c = Host.CurrentClass();
  SelectableClassAbilities->SetBoundList(c ? &c->SelectableAbilities : nullptr);
  ChosenClassAbilities->SetBoundList(c ? &c->ChosenAbilities : nullptr);
  FreeClassAbilityList->SetBoundList(c ? &c->FreeAbilities : nullptr);
}

void TClassPage::CountPoints() {
  // The leading :: is needed: inside the class the plain name means the int member, which hides
  // the free function.
  ClassAbilityPointsLeft = ::ClassAbilityPointsLeft(Host.CurrentClass());
  ClassAbilitiesSP->setNum(ClassAbilityPointsLeft);
}

void TClassPage::EnterPage() {
  CountPoints();
  BindLists();
}

void TClassPage::ConfiguredClassChanged() {
  BindLists();
  CountPoints();
}

// A removed class's lists must not stay bound.
void TClassPage::ClassListChanged() { ConfiguredClassChanged(); }

void TClassPage::ShowCharacter() {
  // Bound to the class that is configured now: never to one that has gone.
  BindLists();
  CountPoints();
  // The lists of the class are rebuilt by every recalculation.
  SelectableClassAbilities->Repaint();
  ChosenClassAbilities->Repaint();
  FreeClassAbilityList->Repaint();
}

void TClassPage::SelectableClassAbilitiesSelect(TPrimalDNDObject* item) {
  // False means nothing was chosen, so the counter and the lists need no update.
  if (!ChooseClassAbility(Host.CurrentClass(), static_cast<TClassAbility*>(item))) return;
  CountPoints();
  // The refresh may rebuild the class's lists, so item is not used after it.
  Host.RefreshCharacter();
  ChosenClassAbilities->Repaint();
}

void TClassPage::ChosenClassAbilitiesSelect(TPrimalDNDObject* item) {
  TTrainedClass* c = Host.CurrentClass();
  // The class is tested first, since UnchooseAbility is called on it. An ability that cannot be
  // given up leaves everything as it was.
  if (!c || !c->UnchooseAbility(static_cast<TClassAbility*>(item))) return;
  CountPoints();
  ChosenClassAbilities->Repaint();
  Host.RefreshCharacter();
}

void TClassPage::FreeClassAbilitiesSelect(TPrimalDNDObject* item) {
  TTrainedClass* c = Host.CurrentClass();
  auto* feature = static_cast<TClassAbility*>(item);
  // Most clicks here need no action: only a free ability that offers a choice goes on, and a plain
  // one is ignored.
  if (!c || !feature || !feature->IsChoice()) return;
  const QString title = ToQt(feature->ChoiceTitle());
  // Tested before the dialog opens, so that the user is told how to free a choice instead of
  // picking an option that cannot be taken.
  if (ChoicesLeft(*c, *feature) < 1) {
    Dialogs::Message(Host.DialogParent(),
                     QStringLiteral("%1: every choice of this level is made. Click one under \"Selected "
                                    "Class Abilities\" to give it up and choose again.")
                         .arg(title));
    return;
  }
  QString chosen;
  // Offers just the options still open for this feature; cancelling changes nothing.
  if (!Dialogs::SelectParameter(Host.DialogParent(), ToQtList(OpenOptions(*c, *feature)), chosen)) return;
  if (!ChooseOption(c, feature, FromQt(chosen))) return;
  CountPoints();
  Host.RefreshCharacter();
  ChosenClassAbilities->Repaint();
}

QString TClassPage::AbilityStatus(TPrimalDNDObject* item) const {
  // The cast gives null both for no item and for an item of another type. The first shows an empty
  // status, the second its plain description.
  auto* ability = dynamic_cast<TClassAbility*>(item);
  if (!ability) return item ? ToQt(item->GetDescription()) : QString();
  QString status = ToQt(ability->Hint());
  const TTrainedClass* c = Host.CurrentClass();
  // The prompt is added for abilities in the free list alone, because a click there opens the
  // choice in FreeClassAbilitiesSelect. With 2 choices left the status ends in "(click to choose;
  // 2 left)"; with 0 it stays the bare hint.
  if (c && ability->IsChoice() && c->FreeAbilities.Contains(ability)) {
    const int left = ChoicesLeft(*c, *ability);
    if (left > 0) status += QStringLiteral(" (click to choose; %1 left)").arg(left);
  }
  return status;
}
