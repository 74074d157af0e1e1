/*
 * Lets the player learn and unlearn languages by selecting rows in two lists. The left list is
 * bound to the character's BonusLanguages and the right one to its FreeLanguages. A selection
 * passes through the host's RunGuarded to a handler, which changes the character, asks the host
 * for a refresh, recounts the points and repaints the learned list, in that order.
 */
#include "ui/PageSpeech.h"

#include <QLabel>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterChoices.h"
#include "model/DNDUserInterface.h"
#include "ui/PageCommon.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

TSpeechPage::TSpeechPage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  MakePageLabel(this, QStringLiteral("Available Languages"), 8, 4, 180, 18, true);
  LPLanguages = MakeCounter(this, 201, 2);
  LanguageSelector = MakeRulesList(this, host, 8, 22, 225, 322,
                                   QStringLiteral("Languages your characters may learn"));
  QLabel* learnedTitle = MakePageLabel(this, QStringLiteral("Languages Learned"), 246, 4, 265, 18, true);
  LearnedLanguages = MakeRulesList(
      this, host, 246, 22, 265, 322,
      QStringLiteral("Languages known by your character, either automatic or learned"));
  // The lists share the extra width evenly. On a page 617 wide, 100 over the design width, the
  // left list grows by 50 while the right one moves by 50 and grows by 50, so the gap of 13
  // between them stays.
  PageAnchors(this)
      .Place(LPLanguages, 0.5, 0, 0, 0)
      .Place(LanguageSelector, 0, 0.5, 0, 1)
      .Place(learnedTitle, 0.5, 0, 0, 0)
      .Place(LearnedLanguages, 0.5, 0.5, 0, 1);
  LanguageSelector->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { LanguageSelectorSelect(item); });
  };
  LanguageSelector->setAccessibleName(QStringLiteral("Available Languages"));
  LearnedLanguages->setAccessibleName(QStringLiteral("Languages Learned"));
  LearnedLanguages->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([this, item] { LearnedLanguagesSelect(item); });
  };
}

void TSpeechPage::ShowCharacter() {
  TCharacter& ch = Char();
  if (LanguageSelector->BoundList() != &ch.BonusLanguages) LanguageSelector->SetBoundList(&ch.BonusLanguages);
  if (LearnedLanguages->BoundList() != &ch.FreeLanguages) LearnedLanguages->SetBoundList(&ch.FreeLanguages);
  SetListGroup(LanguageSelector, World().CurrentGroup);
  Recount();
  // A hidden page still gets its bindings, group and count; just the repaints are skipped.
  if (!isVisible()) return;
  LanguageSelector->Repaint();
  LearnedLanguages->Repaint();
}

void TSpeechPage::GroupChanged(int group) { SetListGroup(LanguageSelector, group); }

void TSpeechPage::Recount() {
  LanguagePointsLeft = ::LanguagePointsLeft(Char());
  const QString text = QString::number(LanguagePointsLeft);
  if (LPLanguages->text() != text) LPLanguages->setText(text);
}

void TSpeechPage::LanguageSelectorSelect(TPrimalDNDObject* item) {
  if (!item) return;
  // Counts afresh instead of reading the member, which is as old as the last Recount. The leading
  // :: is needed because the member of the same name hides the function.
  if (::LanguagePointsLeft(Char()) < 1) {
    PostNotice();
    PostNotice("No languagepoints left");
    return;
  }
  auto* language = static_cast<TLanguage*>(item);
  // A language already known is not added a second time.
  if (Char().FreeLanguages.Contains(language)) return;
  Char().AddLanguage(language);
  // The count reads the gathered languages, which the refresh rebuilds.
  Host.RefreshCharacter();
  Recount();
  LearnedLanguages->Repaint();
}

void TSpeechPage::LearnedLanguagesSelect(TPrimalDNDObject* item) {
  auto* language = static_cast<TLanguage*>(item);
  if (!language) return;
  // Automatic languages share this list with learned ones, so a refused removal leaves the
  // character as it was.
  if (!IsLearnedLanguage(Char(), language)) {
    PostNotice();
    PostNotice("Cannot remove default racial language(s).");
    return;
  }
  Char().RemoveLanguage(language);
  // The count reads the gathered languages, which the refresh rebuilds.
  Host.RefreshCharacter();
  Recount();
  LearnedLanguages->Repaint();
}
