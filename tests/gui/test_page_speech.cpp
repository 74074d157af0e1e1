// The Speech page, clicked as a player clicks it, on the core rules world.
#include "PointsPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageSpeech.h"

using namespace pagetest;

// Clicks languages in the offered and learned lists and checks the points left, the character's
// languages and the notices. Init fixes Intelligence before opening the page, so each test starts
// from four languages less those the race brings. Chosen languages are kept in
// BaseEffects.FreeLanguages, while hero().FreeLanguages also holds the racial ones, which cannot
// be given back.
class SpeechPageTest : public TGuiTest {
  Q_OBJECT

public:
  SpeechPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
    page = w->SpeechPage;
    hero().BaseEffects.Abilities.Intelligence = 14;  // +2: four languages
    w->RefreshCharacter();
    OpenPage(*w, TPageId::Speech);
    QCOMPARE(w->CurrentPage(), TPageId::Speech);
    // The first race's own languages are known from the start.
    QVERIFY(hero().Race);
    // The tests take the First() of this list, so it must not be empty.
    QVERIFY(!hero().Race->FreeLanguages.Empty());
  }

  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;
  TSpeechPage* page = nullptr;

  TCharacter& hero() { return *w->Character; }
  int Left() { return page->LPLanguages->text().toInt(); }

private slots:
  void learningAndRemovingALanguage() {
    const int racial = hero().Race->FreeLanguages.Count();
    // Racial languages use up part of the four: with one of them, 3 points are left.
    QCOMPARE(Left(), 4 - racial);
    const QString extra = ToQt(hero().BonusLanguages.First()->GetName());
    QVERIFY(ClickRow(page->LanguageSelector, extra));
    QVERIFY(Names(&hero().FreeLanguages).contains(extra));
    QCOMPARE(Left(), 3 - racial);
    // Clicking it again adds nothing.
    QVERIFY(ClickRow(page->LanguageSelector, extra));
    // Only the chosen language is counted here, so a second entry would show up even if the points
    // stayed right.
    QCOMPARE(hero().BaseEffects.FreeLanguages.Count(), 1);
    QCOMPARE(Left(), 3 - racial);

    QVERIFY(ClickRow(page->LearnedLanguages, extra));
    QVERIFY(!Names(&hero().FreeLanguages).contains(extra));
    QCOMPARE(Left(), 4 - racial);
  }

  void screenshot() {
    MakeClericWizard(*w);
    OpenPage(*w, TPageId::Speech);
    QVERIFY(ClickRow(page->LanguageSelector, ToQt(hero().BonusLanguages.First()->GetName())));
    KeepPicture(w.get(), QStringLiteral("page-speech"));
  }

  void aRacialLanguageCannotBeRemoved() {
    const QString racial = ToQt(hero().Race->FreeLanguages.First()->GetName());
    // A copy of the names, so that it still holds the state before the click when compared below.
    const QStringList before = Names(&hero().FreeLanguages);
    QVERIFY(ClickRow(page->LearnedLanguages, racial));
    QCOMPARE(Notice(), QStringLiteral("Cannot remove default racial language(s)."));
    QVERIFY(w->Hint->isVisible());
    QCOMPARE(Names(&hero().FreeLanguages), before);
  }

  void noLanguagePointsLeft() {
    // Kept in a variable because Left() falls with each pick and would cut the loop short.
    const int left = Left();
    const TLanguageList& offered = hero().BonusLanguages;
    // At least one language must remain for the refused click: with 3 points, names 0 to 2 are
    // learned and names[3] is turned down.
    QVERIFY(offered.Count() > left);
    QStringList names = Names(&offered);
    for (int i = 0; i < left; ++i) QVERIFY(ClickRow(page->LanguageSelector, names[i]));
    QCOMPARE(Left(), 0);
    QVERIFY(ClickRow(page->LanguageSelector, names[left]));
    QCOMPARE(Notice(), QStringLiteral("No languagepoints left"));
    QVERIFY(!Names(&hero().FreeLanguages).contains(names[left]));
  }
};

int main(int argc, char** argv) { return RunGuiTest<SpeechPageTest>(argc, argv); }
#include "test_page_speech.moc"
