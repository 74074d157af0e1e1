/*
 * Lets the user learn and unlearn general feats and the configured class's bonus feats by clicking
 * on rows. A click on an offered feat passes the points left, the feat's requirements, the choice
 * of a parameter and that parameter's own requirements before the character learns it. A click on
 * a learned feat goes through Unlearn, which may take dependent feats along. The lists are bound
 * to lists owned by the character or the class, so after a change the page only recounts, repaints
 * and asks the host to refresh. Without a configured class nothing is offered, though learned and
 * free feats stay on show.
 */
#include "ui/PageFeats.h"

#include <QLabel>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterChoices.h"
#include "model/DNDUserInterface.h"
#include "ui/PageCommon.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/ListFilter.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

namespace {
// The top edge of the two upper lists, shared because both the constructor and ArrangeLayout place
// them.
constexpr int ListTop = 22;
}

TFeatsPage::TFeatsPage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  MakePageLabel(this, QStringLiteral("Available Feats"), 8, 4, 180, 18, true);
  FPFeats = MakeCounter(this, 201, 2);
  FeatSelector = MakeRulesList(this, host, 8, ListTop, 225, 130,
                               QStringLiteral("Available feats for your character"));
  FeatSelector->setAccessibleName(QStringLiteral("Available Feats"));
  AddListFilter(FeatSelector);
  BonusTitle = MakePageLabel(this, QStringLiteral("Bonus Feats"), 8, 160, 180, 18, true);
  FPBonusFeats = MakeCounter(this, 201, 158);
  BonusFeatSelector = MakeRulesList(this, host, 8, 178, 225, 162,
                                    QStringLiteral("Class bonus feats available for your character"));
  BonusFeatSelector->setAccessibleName(QStringLiteral("Bonus Feats"));

  QLabel* learnedTitle = MakePageLabel(this, QStringLiteral("Feats Learned"), 246, 4, 265, 18, true);
  LearnedFeats = MakeRulesList(this, host, 246, ListTop, 265, 130,
                               QStringLiteral("Feats already learned by your character"));
  LearnedFeats->setAccessibleName(QStringLiteral("Feats Learned"));
  BonusLearnedTitle = MakePageLabel(this, QStringLiteral("Bonus Feats Learned"), 246, 160, 265, 18, true);
  BonusFeatsLearned = MakeRulesList(this, host, 246, 178, 265, 34,
                                    QStringLiteral("Class bonus feats already learned by your character"));
  QLabel* freeTitle = MakePageLabel(this, QStringLiteral("Free Feats"), 246, 220, 265, 18, true);
  FreeFeats = MakeRulesList(this, host, 246, 238, 265, 98,
                            QStringLiteral("Free feats received by your character due to classes or races"));
  BonusFeatsLearned->setAccessibleName(QStringLiteral("Bonus Feats Learned"));
  FreeFeats->setAccessibleName(QStringLiteral("Free Feats"));
  // Two columns share the extra width; in each the lists share its height.
  PageAnchors(this)
      .Place(FPFeats, 0.5, 0, 0, 0)
      .Place(FeatSelector, 0, 0.5, 0, 0.5)
      .Place(BonusTitle, 0, 0, 0.5, 0)
      .Place(FPBonusFeats, 0.5, 0, 0.5, 0)
      .Place(BonusFeatSelector, 0, 0.5, 0.5, 0.5)
      .Place(learnedTitle, 0.5, 0, 0, 0)
      .Place(LearnedFeats, 0.5, 0.5, 0, 0.5)
      .Place(BonusLearnedTitle, 0.5, 0, 0.5, 0)
      .Place(BonusFeatsLearned, 0.5, 0.5, 0.5, 0.2)
      .Place(freeTitle, 0.5, 0, 0.7, 0)
      .Place(FreeFeats, 0.5, 0.5, 0.7, 0.3);

  // Turns a member function into a list handler that runs under the host's guard. `this` and the
  // function pointer are captured by value, since the handlers live on after the constructor.
  // FreeFeats gets none, so a click there unlearns nothing.
  auto guarded = [this](void (TFeatsPage::*handler)(TPrimalDNDObject*)) {
    return [this, handler](TDNDListBox*, TPrimalDNDObject* item) {
      Host.RunGuarded([this, handler, item] { (this->*handler)(item); });
    };
  };
  FeatSelector->OnSelect = guarded(&TFeatsPage::FeatSelectorSelect);
  LearnedFeats->OnSelect = guarded(&TFeatsPage::LearnedFeatsSelect);
  BonusFeatSelector->OnSelect = guarded(&TFeatsPage::BonusFeatSelectorSelect);
  BonusFeatsLearned->OnSelect = guarded(&TFeatsPage::BonusFeatsLearnedSelect);
  // Feats the click would refuse show greyed, the click's checks saying why.
  auto unavailable = [this](TPrimalDNDObject* item) {
    // The character and class are looked up at each call, so the answer follows later changes. The
    // cast relies on both lists holding nothing but TBaseFeat rows.
    return FeatUnavailable(Char(), Configured(), *static_cast<TBaseFeat*>(item));
  };
  SetUnavailableReason(FeatSelector, host, unavailable);
  SetUnavailableReason(BonusFeatSelector, host, unavailable);
}

// The host's class counts only while the character still has it. The callers treat null as "no
// class configured", which keeps them from using a class that was removed.
TTrainedClass* TFeatsPage::Configured() {
  TTrainedClass* c = Host.CurrentClass();
  return c && Char().Classes.Contains(c) ? c : nullptr;
}

void TFeatsPage::ShowCharacter() {
  TCharacter& ch = Char();
  // Compared by address, so the list is bound again only when it shows some other list, such as
  // that of another character.
  if (LearnedFeats->BoundList() != &ch.LearnedFeats) LearnedFeats->SetBoundList(&ch.LearnedFeats);
  if (FreeFeats->BoundList() != &ch.FreeFeats) FreeFeats->SetBoundList(&ch.FreeFeats);
  // A class may have gone since the selector was applied.
  if (!Configured() && BonusFeatsLearned->BoundList()) RebindClassPart();
  SetListGroup(FeatSelector, World().CurrentGroup);
  SetListGroup(BonusFeatSelector, World().CurrentGroup);
  Recount();
  ArrangeLayout();
  // Counters and layout are kept up to date on a hidden page too; only the repaint is saved.
  if (!isVisible()) return;
  for (TDNDListBox* list : {FeatSelector, LearnedFeats, BonusFeatSelector, BonusFeatsLearned, FreeFeats})
    list->Repaint();
}

void TFeatsPage::EnterPage() {
  Recount();
  RebindClassPart();
  ArrangeLayout();
}

void TFeatsPage::ConfiguredClassChanged() { RebindClassPart(); }

void TFeatsPage::GroupChanged(int group) {
  SetListGroup(FeatSelector, group);
  SetListGroup(BonusFeatSelector, group);
}

void TFeatsPage::Recount() {
  // The leading :: is needed because the field of the same name hides the free function.
  FeatPointsLeft = ::FeatPointsLeft(Char());
  const QString text = QString::number(FeatPointsLeft);
  if (FPFeats->text() != text) FPFeats->setText(text);
  TTrainedClass* c = Configured();
  BonusFeatPointsLeft = c ? ::BonusFeatPointsLeft(Char(), *c) : 0;
  // A dash tells "no class" apart from a class with 0 points left.
  const QString bonus = c ? QString::number(BonusFeatPointsLeft) : QStringLiteral("-");
  if (FPBonusFeats->text() != bonus) FPBonusFeats->setText(bonus);
}

void TFeatsPage::RebindClassPart() {
  TCharacter& ch = Char();
  TTrainedClass* c = Configured();
  // A null class unbinds these three lists, so no feat can be clicked that has no class to go
  // with.
  FeatSelector->SetBoundList(c ? &ch.SelectableFeats : nullptr);
  BonusFeatSelector->SetBoundList(c ? &ch.BonusFeats : nullptr);
  BonusFeatsLearned->SetBoundList(c ? &c->LearnedBonusFeats : nullptr);
  // Bonus feats belong to one class: a prestige class configured shows its
  // own (often none), so the title says whose they are.
  const QString title =
      c ? QStringLiteral("Bonus Feats of ") + ToQt(c->GetName()) : QStringLiteral("Bonus Feats Learned");
  if (BonusLearnedTitle->text() != title) BonusLearnedTitle->setText(title);
  Recount();
}

void TFeatsPage::ArrangeLayout() {
  const bool bonus = !Char().BonusFeats.Empty();
  // isVisibleTo asks whether a control would show if the page did. Plain isVisible is false for
  // everything on a hidden page and could not tell the two cases apart.
  for (QWidget* w : std::initializer_list<QWidget*>{BonusFeatSelector, BonusFeatsLearned, BonusTitle,
                                                    BonusLearnedTitle, FPBonusFeats})
    if (w->isVisibleTo(this) != bonus) w->setVisible(bonus);
  // Without bonus feats the two upper lists take the room of the bonus lists.
  const int selectorHeight = bonus ? 130 : 322;
  // Without bonus feats this list ends at 22 + 180 = 202, still above the free feats title at 220.
  // Its 0.7 share of extra height matches the 0.7 by which that title moves down, so the gap stays
  // the same.
  const int learnedHeight = bonus ? 130 : 180;
  PageAnchors(this)
      .Place(FeatSelector, QRect(8, ListTop, 225, selectorHeight), 0, 0.5, 0, bonus ? 0.5 : 1)
      .Place(LearnedFeats, QRect(246, ListTop, 265, learnedHeight), 0.5, 0.5, 0, bonus ? 0.5 : 0.7);
}

// NotLearned covers both a refusal and a cancelled dialog. An empty result is different: the feat
// is to be learned, but without a parameter.
std::string TFeatsPage::ChooseFeatParameter(TBaseFeat* feat) {
  const TFeatParameterChoice choice = FeatParameterChoice(Char(), Configured(), *feat);
  switch (choice.Kind) {
    case TFeatParameterChoice::Refused: return NotLearned;
    case TFeatParameterChoice::NoParameter: return std::string();
    case TFeatParameterChoice::Choose: break;
  }
  QString chosen;
  if (!Dialogs::SelectParameter(Host.DialogParent(), ToQtList(choice.Options), chosen)) return NotLearned;
  return FromQt(chosen);
}

void TFeatsPage::FeatSelectorSelect(TPrimalDNDObject* item) {
  if (!item) return;
  PostNotice();
  // Counted afresh from the character, because the field is only as recent as the last Recount.
  if (::FeatPointsLeft(Char()) < 1) {
    PostNotice("No featpoints left");
    return;
  }
  auto* feat = static_cast<TBaseFeat*>(item);
  if (!feat->CheckRequirements(Char())) return;
  const std::string parameter = ChooseFeatParameter(feat);
  // Nothing learned, nothing to refresh: a refresh would also wipe the notice
  // that says why.
  if (parameter == NotLearned) return;
  // This check has to wait until the parameter is known, so it follows the dialog.
  if (!ParameterRequirementsMet(feat, parameter)) return;
  Char().LearnFeat(feat, parameter);
  Recount();
  LearnedFeats->Repaint();
  Host.RefreshCharacter();
}

bool TFeatsPage::ParameterRequirementsMet(TBaseFeat* feat, const std::string& parameter) {
  const std::vector<std::string> unmet = UnmetParameterRequirements(Char(), *feat, parameter);
  if (unmet.empty()) return true;
  PostNotice();
  // Each unmet need becomes its own notice, so the user sees all of them at once.
  for (const std::string& need : unmet) PostNotice(need);
  return false;
}

bool TFeatsPage::Unlearn(TTrainedFeat* entry) {
  // Asks once for all dependent feats together. Any answer but Yes, such as closing the dialog,
  // leaves every entry in place.
  const std::vector<TTrainedFeat*> needing = FeatsNeeding(Char(), *entry);
  if (!needing.empty()) {
    std::string names;
    for (const TTrainedFeat* other : needing) names += (names.empty() ? "" : ", ") + other->GetName();
    // For A needed by B and C this reads "A is needed by B, C. Remove them too? No keeps A."
    const std::string text = entry->GetName() + " is needed by " + names + ". Remove " +
                             (needing.size() == 1 ? "it" : "them") + " too? No keeps " + entry->GetName() + ".";
    if (Dialogs::Question(Host.DialogParent(), ToQt(text), TQuestionKind::ConfirmYesNo) != TAnswer::Yes)
      return false;
    // The loop walks its own vector, so entries leaving the character's lists do not disturb it.
    // Each entry must occur in it once, and `entry` itself must not.
    for (TTrainedFeat* other : needing) delete other;  // each leaves its list
  }
  // Deleting is the unlearning. After a true result the caller's pointer is dead and must not be
  // used again.
  delete entry;
  return true;
}

void TFeatsPage::LearnedFeatsSelect(TPrimalDNDObject* item) {
  if (!item) return;
  if (!Unlearn(static_cast<TTrainedFeat*>(item))) return;
  Recount();
  LearnedFeats->Repaint();
  // A dependent feat removed along with this one may have stood in the other list, so both are
  // repainted.
  BonusFeatsLearned->Repaint();
  Host.RefreshCharacter();
}

void TFeatsPage::BonusFeatSelectorSelect(TPrimalDNDObject* item) {
  TTrainedClass* c = Configured();
  if (!item || !c) return;
  PostNotice();
  if (::BonusFeatPointsLeft(Char(), *c) <= 0) {
    PostNotice("No featpoints left");
    return;
  }
  // `item` is still used below, so rebinding must change only what the lists show and not free the
  // feats.
  RebindClassPart();
  auto* feat = static_cast<TBaseFeat*>(item);
  if (!feat->CheckRequirements(Char())) return;
  const std::string parameter = ChooseFeatParameter(feat);
  if (parameter == NotLearned) return;
  if (!ParameterRequirementsMet(feat, parameter)) return;
  // The class goes along because bonus feats are learned and counted for each class separately.
  Char().LearnBonusFeat(feat, parameter, c);
  Recount();
  BonusFeatsLearned->Repaint();
  Host.RefreshCharacter();
}

void TFeatsPage::BonusFeatsLearnedSelect(TPrimalDNDObject* item) {
  if (!item) return;
  // From here on `item` no longer exists if the feat went.
  if (!Unlearn(static_cast<TTrainedFeat*>(item))) return;
  Recount();
  LearnedFeats->Repaint();
  BonusFeatsLearned->Repaint();
  Host.RefreshCharacter();
}
