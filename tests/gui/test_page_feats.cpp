// The Feats page, clicked as a player clicks it, on the core rules world.
#include <QToolTip>

#include "PointsPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageFeats.h"

using namespace pagetest;

// Tests how feats are learned and given back by clicking rows on the Feats page, for general feats
// and for the bonus feats of the configured class. General feats land in the character's
// LearnedFeats, bonus feats in the class's own LearnedBonusFeats, and each kind has its own count
// of points. A test adds levels, opens the page, scripts the parameter window or the question
// through Dialogs, clicks, and compares lists, points and the posted notice. The script must be
// set before the click, because the dialog is answered while the click is handled.
class FeatsPageTest : public TGuiTest {
  Q_OBJECT

public:
  FeatsPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
    page = w->FeatsPage;
  }

  void Cleanup() override { Dispose(w); }

  // Owns the window; page points into it, so it is of no use after Cleanup.
  std::unique_ptr<TMain> w;
  TFeatsPage* page = nullptr;

  TCharacter& hero() { return *w->Character; }
  // Names carry the chosen parameter, as in "Weapon Focus (Dagger)", and stand in the order of
  // learning.
  QStringList Learned() { return Names(&hero().LearnedFeats); }

  // The row of `parameter` in the parameter window of `feat`.
  static int ParameterRow(const char* feat, const char* parameter) {
    // Searches the feat's full parameter list, so the row is right only where the window offers
    // that list whole and in the same order. An unknown parameter gives the list's size, one past
    // the last row.
    const auto& p = World().FindFeat(feat)->Parameters;
    return int(std::find(p.begin(), p.end(), parameter) - p.begin());
  }

  // Answers the parameter window ahead of the click that opens it. It checks only that the row was
  // there to click; whether the feat was learned is for the caller to test.
  void LearnWithParameter(TDNDListBox* list, const char* feat, const char* parameter) {
    Dialogs::SetNextParameter(ParameterRow(feat, parameter));
    QVERIFY(ClickRow(list, feat));
  }

  // A count of zero leaves that class out. Cleric levels go in before wizard levels, and the page
  // is opened last so that it shows the finished character.
  void Enter(int cleric, int wizard) {
    if (cleric > 0) AddLevels(*w, "Cleric", cleric);
    if (wizard > 0) AddLevels(*w, "Wizard", wizard);
    OpenPage(*w, TPageId::Feats);
    QCOMPARE(w->CurrentPage(), TPageId::Feats);
  }

private slots:
  // A fighter 2 / dwarven defender 1 configured as the prestige class: the
  // bonus feat part says whose bonus feats it shows.
  void thePrestigeClassConfiguredSaysWhoseBonusFeatsAreShown() {
    AddLevels(*w, "Fighter", 2);
    AddLevels(*w, "Dwarven Defender", 1);
    QVERIFY(ConfigureClass(*w, "Fighter"));
    OpenPage(*w, TPageId::Feats);
    QCOMPARE(page->BonusLearnedTitle->text(), QStringLiteral("Bonus Feats of Fighter"));
    QVERIFY(ClickRow(page->BonusFeatSelector, "Blind-Fight"));
    QCOMPARE(Names(page->BonusFeatsLearned->BoundList()), QStringList({"Blind-Fight"}));
    QVERIFY(ConfigureClass(*w, "Dwarven Defender"));
    QCOMPARE(page->BonusLearnedTitle->text(), QStringLiteral("Bonus Feats of Dwarven Defender"));
    // Bonus feats belong to the class that took them, so the defender's list is empty although the
    // fighter has one.
    QVERIFY(Names(page->BonusFeatsLearned->BoundList()).isEmpty());
    KeepPicture(w.get(), QStringLiteral("page-feats-prestige"));
    QVERIFY(ConfigureClass(*w, "Fighter"));
    QCOMPARE(page->BonusLearnedTitle->text(), QStringLiteral("Bonus Feats of Fighter"));
    // Switching back finds the feat again: configuring another class changes what is shown, not
    // what was learned.
    QCOMPARE(Names(page->BonusFeatsLearned->BoundList()), QStringList({"Blind-Fight"}));
  }

  void learningAndRemovingAGeneralFeat() {
    Enter(0, 1);
    const int left = page->FPFeats->text().toInt();
    // Nothing is learned yet, so the points shown must be the whole allowance.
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
    // Without a point to spend, the loop would not run and the refusal below would prove nothing
    // about spending.
    QVERIFY(left > 0);
    // Toughness can be taken again and again, so it alone uses up any number of points.
    for (int i = 0; i < left; ++i) QVERIFY(ClickRow(page->FeatSelector, "Toughness"));
    QCOMPARE(page->FPFeats->text(), QStringLiteral("0"));
    QVERIFY(ClickRow(page->FeatSelector, "Alertness"));
    QCOMPARE(Notice(), QStringLiteral("No featpoints left"));
    // Every Toughness was counted as its own entry, and the refused Alertness was not added.
    QCOMPARE(hero().LearnedFeats.Count(), left);
  }

  void unmetRequirementsStayPostedAndNothingIsLearned() {
    Enter(0, 1);
    QVERIFY(ClickRow(page->FeatSelector, "Power Attack"));
    QVERIFY(Learned().isEmpty());
    QVERIFY(w->Hint->isVisible());
    // The 13 is the strength Power Attack asks for, which this character does not have.
    QVERIFY2(Notice().contains("13"), qPrintable(Notice()));
  }

  // What the mouse resting on a row brings up.
  static QString ToolTipAt(TDNDListBox* list, QPoint pos) {
    QHelpEvent help(QEvent::ToolTip, pos, list->mapToGlobal(pos));
    QApplication::sendEvent(list, &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
  }

  // A feat the character cannot take yet is greyed and says what is missing;
  // once the character has it, the row is as the others.
  void aFeatThatCannotBeTakenIsGreyedAndSaysWhy() {
    Enter(0, 1);
    TDNDListBox* list = page->FeatSelector;
    const int power = RowTop(list, "Power Attack");
    // A negative top means the row was not found; the pixel and mouse positions below are all
    // counted from it.
    QVERIFY(power >= 0);
    // Looks at one pixel near the row's top left corner, where the exact grey tells a barred feat
    // from an open one.
    QCOMPARE(QColor(list->grab().toImage().pixel(4, power + 4)), QColor(0x88, 0x88, 0x88));
    const QString why = ToolTipAt(list, QPoint(30, power + 16));
    QVERIFY2(why.startsWith("Unmet Requirements: ") && why.contains("Str 13"), qPrintable(why));
    QTest::mouseMove(list, QPoint(30, power + 16));
    // Hovering puts the same reason in the main window's panel, ahead of the text usually
    // following the dash.
    QVERIFY2(w->Panel7->text().startsWith(why + " - "), qPrintable(w->Panel7->text()));
    KeepPicture(w.get(), QStringLiteral("page-feats-greyed"));
    // Alertness asks for nothing.
    const int alertness = RowTop(list, "Alertness");
    QVERIFY(QColor(list->grab().toImage().pixel(4, alertness + 4)) != QColor(0x88, 0x88, 0x88));
    // An open feat has no tooltip of its own and falls back to the one of the list.
    QCOMPARE(ToolTipAt(list, QPoint(30, alertness + 16)), list->toolTip());
    // A click still tells, and learns nothing.
    QVERIFY(ClickRow(list, "Power Attack"));
    QVERIFY(Learned().isEmpty());
    QVERIFY2(Notice().contains("13"), qPrintable(Notice()));
    // With Strength 13 it is there to take.
    hero().BaseEffects.Abilities.Set(0, 13);
    w->RefreshCharacter();
    // The row is looked up again, since its place after the refresh need not be the old one.
    const int now = RowTop(list, "Power Attack");
    QVERIFY(QColor(list->grab().toImage().pixel(4, now + 4)) != QColor(0x88, 0x88, 0x88));
    QCOMPARE(ToolTipAt(list, QPoint(30, now + 16)), list->toolTip());
  }

  void aParameterIsChosenAndACancelledWindowAddsNothing() {
    Enter(5, 5);  // base attack +4: Weapon Focus is open
    // A parameter of -1 stands for closing the window without a choice.
    Dialogs::SetNextParameter(-1);
    QVERIFY(ClickRow(page->FeatSelector, "Weapon Focus"));
    // The window did open, so the empty list below is due to the cancelling and not to a refused
    // feat.
    QCOMPARE(Dialogs::OfferedParameters().size(), 1);
    QVERIFY(Learned().isEmpty());
    const QStringList options = Dialogs::OfferedParameters().first();
    // The answer is a row of the window, so it is looked up in the options that were offered.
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
    // Changes the feat in the world itself, not in the character, so it is cleared again at the
    // end of the test.
    World().FindFeat("Alertness")->DrawFromFeat = "Weapon Focus";
    QVERIFY(ClickRow(page->FeatSelector, "Alertness"));
    QCOMPARE(Notice(), QStringLiteral("Weapon Focus"));
    QVERIFY(w->Hint->isVisible());
    QVERIFY(Dialogs::OfferedParameters().isEmpty());
    QVERIFY(Learned().isEmpty());

    const int staff = [] {
      const auto& p = World().FindFeat("Weapon Focus")->Parameters;
      return int(std::find(p.begin(), p.end(), "Quarterstaff") - p.begin());
    }();
    // The row of the quarterstaff in the full list of Weapon Focus, which is what its window
    // offers.
    Dialogs::SetNextParameter(staff);
    QVERIFY(ClickRow(page->FeatSelector, "Weapon Focus"));
    // Row 0 is enough: Alertness now offers only what Weapon Focus was learned with, a single
    // entry.
    Dialogs::SetNextParameter(0);
    QVERIFY(ClickRow(page->FeatSelector, "Alertness"));
    QCOMPARE(Dialogs::OfferedParameters().last(), QStringList({"Quarterstaff"}));
    QCOMPARE(Learned(), QStringList({"Weapon Focus (Quarterstaff)", "Alertness (Quarterstaff)"}));
    World().FindFeat("Alertness")->DrawFromFeat.clear();
  }

  // The fighter's simple weapons are all free: nothing to choose, no window.
  void aWeaponFeatWithoutWeaponsOfItsCategoryLearnsNothing() {
    AddLevels(*w, "Fighter", 1);
    OpenPage(*w, TPageId::Feats);
    QVERIFY(ClickRow(page->FeatSelector, "Simple Weapon Proficiency"));
    QVERIFY(Dialogs::OfferedParameters().isEmpty());
    QVERIFY(Learned().isEmpty());
    // Exotic weapons the fighter may choose.
    Dialogs::SetNextParameter(0);
    QVERIFY(ClickRow(page->FeatSelector, "Exotic Weapon Proficiency"));
    QCOMPARE(Dialogs::OfferedParameters().size(), 1);
    QVERIFY(Dialogs::OfferedParameters().first().contains("Whip"));
    // Only the count is checked, because row 0 is whichever exotic weapon comes first.
    QCOMPARE(hero().LearnedFeats.Count(), 1);
  }

  // Feats: Weapon Specialization needs Weapon Focus with the same weapon, and
  // Weapon Focus proficiency with it. The fighter takes the specialization as
  // a bonus feat.
  void aPrerequisiteWithAnotherParameterRefusesTheFeat() {
    AddLevels(*w, "Fighter", 4);
    OpenPage(*w, TPageId::Feats);
    QVERIFY(ConfigureClass(*w, "Fighter"));
    // Bonus feats are kept by the trained class, so the test holds on to the fighter to look into
    // its list.
    TTrainedClass* fighter = w->ConfiguredClass;
    // Focus with another weapon is in place first, so the refusal that follows is about the
    // parameter and not about a missing feat.
    LearnWithParameter(page->FeatSelector, "Weapon Focus", "Battleaxe");
    LearnWithParameter(page->BonusFeatSelector, "Weapon Specialization", "Longsword");
    QVERIFY(fighter->LearnedBonusFeats.Empty());
    // The notice names the missing feat together with the weapon that was asked for.
    QCOMPARE(Notice(), QStringLiteral("Weapon Focus (Longsword)"));
    QVERIFY(w->Hint->isVisible());
    LearnWithParameter(page->BonusFeatSelector, "Weapon Focus", "Waraxe, dwarven");
    // Here the missing piece is the proficiency, although the row clicked was in the bonus list:
    // both lists check requirements.
    QCOMPARE(Notice(), QStringLiteral("Proficiency (Waraxe, dwarven)"));
    QVERIFY(fighter->LearnedBonusFeats.Empty());
    LearnWithParameter(page->FeatSelector, "Weapon Focus", "Longsword");
    LearnWithParameter(page->BonusFeatSelector, "Weapon Specialization", "Longsword");
    // The general list holds only the two focuses; the specialization was booked on the class.
    QCOMPARE(Learned(), QStringList({"Weapon Focus (Battleaxe)", "Weapon Focus (Longsword)"}));
    QCOMPARE(Names(&fighter->LearnedBonusFeats), QStringList({"Weapon Specialization (Longsword)"}));
  }

  // Unlearning a feat another learned feat needs (here a class bonus feat)
  // asks first: No keeps both, Yes takes both away; a feat nothing needs goes
  // without a question.
  void unlearningAPrerequisiteAsksAboutTheFeatsNeedingIt() {
    AddLevels(*w, "Fighter", 4);
    OpenPage(*w, TPageId::Feats);
    QVERIFY(ConfigureClass(*w, "Fighter"));
    TTrainedClass* fighter = w->ConfiguredClass;
    LearnWithParameter(page->FeatSelector, "Weapon Focus", "Battleaxe");
    LearnWithParameter(page->FeatSelector, "Weapon Focus", "Longsword");
    LearnWithParameter(page->BonusFeatSelector, "Weapon Specialization", "Longsword");
    QCOMPARE(fighter->LearnedBonusFeats.Count(), 1);
    // Taken with both focuses learned, as the base for the point that comes back.
    const int left = page->FPFeats->text().toInt();
    const QString question = QStringLiteral(
        "Weapon Focus (Longsword) is needed by Weapon Specialization (Longsword). Remove it too? "
        "No keeps Weapon Focus (Longsword).");
    Dialogs::SetNextAnswer(TAnswer::No);
    QVERIFY(ClickRow(page->LearnedFeats, "Weapon Focus (Longsword)"));
    QCOMPARE(Dialogs::Shown().last(), question);
    // After No nothing has moved, neither the feat clicked nor the one needing it.
    QCOMPARE(Learned().size(), 2);
    QCOMPARE(fighter->LearnedBonusFeats.Count(), 1);
    Dialogs::SetNextAnswer(TAnswer::Yes);
    QVERIFY(ClickRow(page->LearnedFeats, "Weapon Focus (Longsword)"));
    QCOMPARE(Learned(), QStringList({"Weapon Focus (Battleaxe)"}));
    QVERIFY(fighter->LearnedBonusFeats.Empty());
    // Two feats went but only one general point returns, as the specialization had been paid for
    // with a bonus feat of the class.
    QCOMPARE(page->FPFeats->text().toInt(), left + 1);
    // The count must stay the same below: no feat needs the battleaxe focus any more, so no
    // question is asked.
    const int shown = Dialogs::Shown().size();
    QVERIFY(ClickRow(page->LearnedFeats, "Weapon Focus (Battleaxe)"));
    QVERIFY(Learned().isEmpty());
    QCOMPARE(Dialogs::Shown().size(), shown);
  }

  void theBonusControlsShowOnlyWithBonusFeatsOnOffer() {
    Enter(0, 1);
    QVERIFY(hero().BonusFeats.Empty());
    QVERIFY(page->BonusFeatSelector->isHidden());
    QVERIFY(page->BonusFeatsLearned->isHidden());
    QVERIFY(page->BonusTitle->isHidden());
    QVERIFY(page->FPBonusFeats->isHidden());
    // With the bonus part hidden the two general lists take over its room: 322 and 180 high here,
    // against 130 each once it shows.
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
    // Compares addresses: the list box is bound to the class's own list, not to a copy.
    QCOMPARE(page->BonusFeatsLearned->BoundList(), &wizard->LearnedBonusFeats);
    QCOMPARE(page->FPBonusFeats->text(), QStringLiteral("1"));
    QVERIFY(ClickRow(page->BonusFeatSelector, "Empower Spell"));
    QCOMPARE(Names(&wizard->LearnedBonusFeats), QStringList({"Empower Spell"}));
    QCOMPARE(page->FPBonusFeats->text(), QStringLiteral("0"));
    QVERIFY(ClickRow(page->BonusFeatSelector, "Extend Spell"));
    QCOMPARE(Notice(), QStringLiteral("No featpoints left"));
    // The one bonus feat is spent, so Extend Spell is refused and the list keeps its single entry.
    QCOMPARE(wizard->LearnedBonusFeats.Count(), 1);
    KeepPicture(w.get(), QStringLiteral("page-feats"));

    // The cleric has no bonus feats: its own list is shown, empty.
    QVERIFY(ConfigureClass(*w, "Cleric"));
    QCOMPARE(page->BonusFeatsLearned->BoundList(), &w->ConfiguredClass->LearnedBonusFeats);
    QCOMPARE(page->FPBonusFeats->text(), QStringLiteral("0"));
    QVERIFY(ConfigureClass(*w, "Wizard"));
    QVERIFY(ClickRow(page->BonusFeatsLearned, "Empower Spell"));
    // Giving the feat back empties the wizard's list and frees its point, even after another class
    // was configured in between.
    QVERIFY(wizard->LearnedBonusFeats.Empty());
    QCOMPARE(page->FPBonusFeats->text(), QStringLiteral("1"));
  }
};

int main(int argc, char** argv) { return RunGuiTest<FeatsPageTest>(argc, argv); }
#include "test_page_feats.moc"
