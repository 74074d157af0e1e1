// The Feats page, clicked as a player clicks it, on the core rules world.
#include "PointsPageSupport.h"
#include "ui/PageFeats.h"

using namespace pagetest;

class FeatsPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> w;
  TFeatsPage* page = nullptr;

  TCharacter& hero() { return *w->Character; }
  QStringList Learned() { return Names(&hero().LearnedFeats); }

  void Enter(int cleric, int wizard) {
    if (cleric > 0) AddLevels(*w, "Cleric", cleric);
    if (wizard > 0) AddLevels(*w, "Wizard", wizard);
    OpenPage(*w, 3);
    QCOMPARE(w->CurrentPage(), 3);
  }

private slots:
  void init() {
    w = NewWindow();
    QVERIFY(w);
    page = w->FeatsPage;
  }
  void cleanup() { Dispose(w); }

  void learningAndRemovingAGeneralFeat() {
    Enter(0, 1);
    const int left = page->FPFeats->text().toInt();
    QCOMPARE(left, hero().FeatAllowance());
    QVERIFY(ClickRow(page->FeatSelector, "Alertness"));
    QCOMPARE(Learned(), QStringList({"Alertness"}));
    QCOMPARE(page->FPFeats->text().toInt(), left - 1);
    QVERIFY(Dialogs::OfferedParameters().isEmpty());
    // Its effects count at once.
    QVERIFY(hero().HasFeat(World().FindFeat("Alertness"), ""));
    QVERIFY(ClickRow(page->LearnedFeats, "Alertness"));
    QVERIFY(Learned().isEmpty());
    QCOMPARE(page->FPFeats->text().toInt(), left);
  }

  void noFeatPointsLeft() {
    Enter(0, 1);
    const int left = page->FPFeats->text().toInt();
    QVERIFY(left > 0);
    for (int i = 0; i < left; ++i) QVERIFY(ClickRow(page->FeatSelector, "Toughness"));
    QCOMPARE(page->FPFeats->text(), QStringLiteral("0"));
    QVERIFY(ClickRow(page->FeatSelector, "Alertness"));
    QCOMPARE(Notice(), QStringLiteral("No featpoints left"));
    QCOMPARE(hero().LearnedFeats.Count(), left);
  }

  void unmetRequirementsStayPostedAndNothingIsLearned() {
    Enter(0, 1);
    QVERIFY(ClickRow(page->FeatSelector, "Power Attack"));
    QVERIFY(Learned().isEmpty());
    QVERIFY(w->Hint->isVisible());
    QVERIFY2(Notice().contains("13"), qPrintable(Notice()));
  }

  void aParameterIsChosenAndACancelledWindowAddsNothing() {
    Enter(5, 5);  // base attack +4: Weapon Focus is open
    Dialogs::SetNextParameter(-1);
    QVERIFY(ClickRow(page->FeatSelector, "Weapon Focus"));
    QCOMPARE(Dialogs::OfferedParameters().size(), 1);
    QVERIFY(Learned().isEmpty());
    const QStringList options = Dialogs::OfferedParameters().first();
    const int dagger = options.indexOf("Dagger");
    QVERIFY(dagger >= 0);
    Dialogs::SetNextParameter(dagger);
    QVERIFY(ClickRow(page->FeatSelector, "Weapon Focus"));
    QCOMPARE(Learned(), QStringList({"Weapon Focus (Dagger)"}));
    // The same parameter again adds nothing.
    Dialogs::SetNextParameter(dagger);
    QVERIFY(ClickRow(page->FeatSelector, "Weapon Focus"));
    QCOMPARE(Learned(), QStringList({"Weapon Focus (Dagger)"}));
  }

  // A feat that draws its choices from an unlearned feat names that feat in
  // the notice panel and opens no window.
  void drawingFromAnUnlearnedFeatPostsItsName() {
    Enter(5, 5);
    World().FindFeat("Alertness")->DrawFromFeat = "Weapon Focus";
    QVERIFY(ClickRow(page->FeatSelector, "Alertness"));
    QCOMPARE(Notice(), QStringLiteral("Weapon Focus"));
    QVERIFY(w->Hint->isVisible());
    QVERIFY(Dialogs::OfferedParameters().isEmpty());
    QVERIFY(Learned().isEmpty());

    const int axe = [] {
      const auto& p = World().FindFeat("Weapon Focus")->Parameters;
      return int(std::find(p.begin(), p.end(), "Battleaxe") - p.begin());
    }();
    Dialogs::SetNextParameter(axe);
    QVERIFY(ClickRow(page->FeatSelector, "Weapon Focus"));
    Dialogs::SetNextParameter(0);
    QVERIFY(ClickRow(page->FeatSelector, "Alertness"));
    QCOMPARE(Dialogs::OfferedParameters().last(), QStringList({"Battleaxe"}));
    QCOMPARE(Learned(), QStringList({"Weapon Focus (Battleaxe)", "Alertness (Battleaxe)"}));
    World().FindFeat("Alertness")->DrawFromFeat.clear();
  }

  // The fighter's simple weapons are all free: nothing to choose, no window.
  void aWeaponFeatWithoutWeaponsOfItsCategoryLearnsNothing() {
    AddLevels(*w, "Fighter", 1);
    OpenPage(*w, 3);
    QVERIFY(ClickRow(page->FeatSelector, "Simple Weapon Proficiency"));
    QVERIFY(Dialogs::OfferedParameters().isEmpty());
    QVERIFY(Learned().isEmpty());
    // Exotic weapons the fighter may choose.
    Dialogs::SetNextParameter(0);
    QVERIFY(ClickRow(page->FeatSelector, "Exotic Weapon Proficiency"));
    QCOMPARE(Dialogs::OfferedParameters().size(), 1);
    QVERIFY(Dialogs::OfferedParameters().first().contains("Whip"));
    QCOMPARE(hero().LearnedFeats.Count(), 1);
  }

  void theBonusControlsShowOnlyWithBonusFeatsOnOffer() {
    Enter(0, 1);
    QVERIFY(hero().BonusFeats.Empty());
    QVERIFY(page->BonusFeatSelector->isHidden());
    QVERIFY(page->BonusFeatsLearned->isHidden());
    QVERIFY(page->BonusTitle->isHidden());
    QVERIFY(page->FPBonusFeats->isHidden());
    QCOMPARE(page->FeatSelector->height(), 322);
    QCOMPARE(page->LearnedFeats->height(), 180);
    KeepPicture(w.get(), QStringLiteral("page-feats-no-bonus"));

    // The wizard's fifth level brings metamagic bonus feats.
    w->ConfiguredClass->SetLevel(5);
    w->RefreshClassSelector();
    w->RefreshCharacter();
    QVERIFY(!hero().BonusFeats.Empty());
    QVERIFY(page->BonusFeatSelector->isVisible());
    QVERIFY(page->BonusFeatsLearned->isVisible());
    QVERIFY(page->BonusTitle->isVisible());
    QVERIFY(page->FPBonusFeats->isVisible());
    QCOMPARE(page->FeatSelector->height(), 130);
    QCOMPARE(page->LearnedFeats->height(), 130);
  }

  void bonusFeatsGoToTheConfiguredClass() {
    Enter(5, 5);
    QVERIFY(ConfigureClass(*w, "Wizard"));
    TTrainedClass* wizard = w->ConfiguredClass;
    QCOMPARE(page->BonusFeatsLearned->BoundList(), &wizard->LearnedBonusFeats);
    QCOMPARE(page->FPBonusFeats->text(), QStringLiteral("1"));
    QVERIFY(ClickRow(page->BonusFeatSelector, "Empower Spell"));
    QCOMPARE(Names(&wizard->LearnedBonusFeats), QStringList({"Empower Spell"}));
    QCOMPARE(page->FPBonusFeats->text(), QStringLiteral("0"));
    QVERIFY(ClickRow(page->BonusFeatSelector, "Extend Spell"));
    QCOMPARE(Notice(), QStringLiteral("No featpoints left"));
    QCOMPARE(wizard->LearnedBonusFeats.Count(), 1);
    KeepPicture(w.get(), QStringLiteral("page-feats"));

    // The cleric has no bonus feats: its own list is shown, empty.
    QVERIFY(ConfigureClass(*w, "Cleric"));
    QCOMPARE(page->BonusFeatsLearned->BoundList(), &w->ConfiguredClass->LearnedBonusFeats);
    QCOMPARE(page->FPBonusFeats->text(), QStringLiteral("0"));
    QVERIFY(ConfigureClass(*w, "Wizard"));
    QVERIFY(ClickRow(page->BonusFeatsLearned, "Empower Spell"));
    QVERIFY(wizard->LearnedBonusFeats.Empty());
    QCOMPARE(page->FPBonusFeats->text(), QStringLiteral("1"));
  }
};

int main(int argc, char** argv) {
  FeatsPageTest test;
  return RunTests(test, argc, argv);
}
#include "test_page_feats.moc"
