// The Abilities page, clicked as a player clicks it: the methods, the
// hand-out of a roll, point buy, copy and paste, and the level-up points.
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "PointsPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageAbilities.h"
#include "ui/PageBase.h"

using namespace pagetest;

class AbilitiesPageTest : public TGuiTest {
  Q_OBJECT

public:
  AbilitiesPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  // The page pointer is borrowed from the window and is set anew with it. It must not be used once
  // Cleanup has disposed of the window.
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
    page = w->AbilitiesPage;
    OpenPage(*w, TPageId::Abilities);
  }

  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;
  TAbilitiesPage* page = nullptr;

  // Looks the character up on each call, so a test keeps no reference of its own across an open
  // that may exchange it.
  TCharacter& hero() { return *w->Character; }
  // Returns a copy in the order Str, Dex, Con, Int, Wis, Cha, so that a test can keep the scores
  // from before a step and compare them afterwards.
  std::array<int, 6> BaseScores() {
    std::array<int, 6> s{};
    for (int i = 0; i < 6; ++i) s[static_cast<std::size_t>(i)] = hero().BaseEffects.Abilities.Get(i);
    return s;
  }
  // The texts of the roll holders from first to last, which is also the order in which the values
  // are handed out.
  QStringList Holders() {
    QStringList values;
    for (QLabel* h : page->RollHolder) values << h->text();
    return values;
  }
  // Walks to the entry with arrow keys, one step at a time, so the methods in between are selected
  // on the way. The index must exist in the box: at either end a key moves nothing and the loop
  // would not finish.
  void ChooseMethod(int method) {
    QComboBox* box = page->RollSelector;
    box->setFocus();
    while (box->currentIndex() < method) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > method) QTest::keyClick(box, Qt::Key_Up);
    // Checks that the choice reached the character and not just the box.
    QCOMPARE(hero().RollMethod, method);
  }
  // The up or down arrow of an adjuster.
  void ClickAdjuster(int ability, bool up) {
    // The arrows are not widgets of their own, so the style is asked where it draws them. The
    // option is filled by hand because the spin box's own function for that is protected.
    QSpinBox* box = page->Base[static_cast<std::size_t>(ability)];
    QStyleOptionSpinBox option;
    option.initFrom(box);
    // Both arrows are declared present whichever is wanted; the rectangle asked for below picks
    // the one to click.
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.frame = true;
    const QRect r = box->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                 up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
  }
  // Tests what is really painted: one pixel near the left edge, at half height, must be pure red.
  bool TotalIsRed() {
    const QImage shot = page->TotBuyPoints->grab().toImage();
    return QColor(shot.pixel(4, shot.height() / 2)) == QColor(0xFF, 0, 0);
  }

private slots:
  void aNewCharacterWaitsWithARollToHandOut() {
    QCOMPARE(page->RollSelector->currentIndex(), 0);
    QVERIFY(page->AssignPanel->isVisible());
    QVERIFY(!page->BonusPanel->isVisible());
    QStringList holders = Holders();
    QStringList sorted = holders;
    // Compares as numbers, since as text "9" would rank above "10".
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    QCOMPARE(holders, sorted);
    QVERIFY(page->RollHolder[0]->isEnabled());
    // Only the first holder is enabled at the start; each value handed out enables the next one.
    QVERIFY(!page->RollHolder[1]->isEnabled());
    // The first click takes the highest value.
    QTest::mouseClick(page->AssignBtn[3], Qt::LeftButton);
    // The value comes from the list read before the click, and it goes to the ability clicked, not
    // to the first one.
    QCOMPARE(page->AssignShow[3]->text(), holders[0]);
    QVERIFY(!page->AssignBtn[3]->isEnabled());
    QVERIFY(page->RollHolder[1]->isEnabled());
    KeepPicture(w.get(), QStringLiteral("abilities-assign"));
  }

  void theFixedArrayHandedOutInAChosenOrder() {
    ChooseMethod(10);
    QVERIFY(page->AssignPanel->isVisible());
    QCOMPARE(Holders(), QStringList({"15", "14", "13", "12", "10", "8"}));
    const std::array<int, 6> before = BaseScores();
    // Cha, Str, Dex, Con, Int and then Wis.
    for (int ability : {5, 0, 1, 2, 3}) {
      QTest::mouseClick(page->AssignBtn[static_cast<std::size_t>(ability)], Qt::LeftButton);
      QCOMPARE(BaseScores(), before);  // nothing is written before the last value
    }
    QTest::mouseClick(page->AssignBtn[4], Qt::LeftButton);
    // The clicks went 5, 0, 1, 2, 3, 4 while the values came as 15, 14, 13, 12, 10, 8. So Cha has
    // 15, Str 14, and Wis, clicked last, the 8.
    QCOMPARE(BaseScores(), (std::array<int, 6>{14, 13, 12, 10, 8, 15}));
    QVERIFY(!page->AssignPanel->isVisible());
    QVERIFY(page->BonusPanel->isVisible());
    QCOMPARE(page->Base[5]->value(), 15);
    // The sum of the six scores: 14 + 13 + 12 + 10 + 8 + 15 = 72.
    QCOMPARE(page->BaseModified->text(), QStringLiteral("72"));
  }

  void theXOfTheHandOutKeepsTheScores() {
    const std::array<int, 6> before = BaseScores();
    // One value is handed out first, so that the X has to drop a half-finished hand-out.
    QTest::mouseClick(page->AssignBtn[0], Qt::LeftButton);
    QTest::mouseClick(page->Button4, Qt::LeftButton);
    QVERIFY(!page->AssignPanel->isVisible());
    QVERIFY(page->BonusPanel->isVisible());
    QCOMPARE(BaseScores(), before);
  }

  void anOrderedMethodWritesTheScoresAsRolled() {
    ChooseMethod(3);
    QTest::mouseClick(page->Button1, Qt::LeftButton);
    QVERIFY(!page->AssignPanel->isVisible());
    const std::array<int, 6> scores = BaseScores();
    for (int i = 0; i < 6; ++i) {
      // Each label must match the score of the same ability, which would fail if the roll were
      // sorted or moved about before it is written.
      QCOMPARE(page->AssignShow[static_cast<std::size_t>(i)]->text().toInt(), scores[static_cast<std::size_t>(i)]);
      QVERIFY(scores[static_cast<std::size_t>(i)] >= 3 && scores[static_cast<std::size_t>(i)] <= 18);
    }
  }

  void pointBuyGoesRedAboveTheBudget() {
    ChooseMethod(7);
    QVERIFY(page->PointAssignPanel->isVisible());
    QVERIFY(!page->AssignPanel->isVisible());
    // Nothing is rolled in point buy, so the Roll button is off.
    QVERIFY(!page->Button1->isEnabled());
    QCOMPARE(page->MaxBuyPoints->text(), QStringLiteral("25"));
    QTest::mouseClick(page->Button2, Qt::LeftButton);  // &Reset
    QCOMPARE(BaseScores(), (std::array<int, 6>{8, 8, 8, 8, 8, 8}));
    QCOMPARE(page->TotBuyPoints->text(), QStringLiteral("0"));
    QVERIFY(!TotalIsRed());
    // Each click adds one to a score that starts at 8: ten clicks give 18, seven give 15. The
    // costs 16 + 8 = 24 stay one below the budget of 25.
    for (int i = 0; i < 10; ++i) ClickAdjuster(0, true);  // STR 18: 16 points
    for (int i = 0; i < 7; ++i) ClickAdjuster(1, true);   // DEX 15: 8 points
    QCOMPARE(hero().BaseEffects.Abilities.Strength, 18);
    QCOMPARE(page->Points[0]->text(), QStringLiteral("16"));
    QCOMPARE(page->TotBuyPoints->text(), QStringLiteral("24"));
    QVERIFY(!TotalIsRed());
    ClickAdjuster(1, true);  // DEX 16: 10 points, 26 in all
    QCOMPARE(page->TotBuyPoints->text(), QStringLiteral("26"));
    QVERIFY(TotalIsRed());
    // Back to DEX 15 and 24 points, so the red must also go away again.
    ClickAdjuster(1, false);
    QVERIFY(!TotalIsRed());
    KeepPicture(w.get(), QStringLiteral("abilities-pointbuy"));
    // Its X hides the panel; Roll stays off.
    QTest::mouseClick(page->Button3, Qt::LeftButton);
    QVERIFY(!page->PointAssignPanel->isVisible());
    QVERIFY(page->BonusPanel->isVisible());
    QVERIFY(!page->Button1->isEnabled());
    // A refresh does not bring the closed panel back.
    w->RefreshCharacter();
    QVERIFY(!page->PointAssignPanel->isVisible());
  }

  void pasteIsOffUntilACopy() {
    QVERIFY(!page->PasteBtn->isEnabled());
    // Closes the waiting hand-out, which leaves the scores as they are, before they are copied.
    QTest::mouseClick(page->Button4, Qt::LeftButton);
    const std::array<int, 6> copied = BaseScores();
    QTest::mouseClick(page->CopyBtn, Qt::LeftButton);
    QVERIFY(page->PasteBtn->isEnabled());
    ChooseMethod(5);
    // Sets all scores to 8, so that the paste has something visible to bring back.
    QTest::mouseClick(page->Button2, Qt::LeftButton);
    QCOMPARE(BaseScores(), (std::array<int, 6>{8, 8, 8, 8, 8, 8}));
    QTest::mouseClick(page->PasteBtn, Qt::LeftButton);
    QCOMPARE(BaseScores(), copied);
  }

  void levelUpSelectorsFollowTheLevels() {
    // Twelve levels bring three points, for levels 4, 8 and 12, so the first three selectors show
    // and the other two stay hidden.
    AddLevels(*w, "Fighter", 12);
    QTest::mouseClick(page->Button4, Qt::LeftButton);  // the bonus panel shows
    QVERIFY(page->Bonus[0]->isVisible());
    QVERIFY(page->Bonus[1]->isVisible());
    QVERIFY(page->Bonus[2]->isVisible());
    QVERIFY(!page->Bonus[3]->isVisible());
    QVERIFY(!page->Bonus[4]->isVisible());
    QVERIFY(!page->BonusLabel[3]->isVisible());
    // Kept from before the choice, because the test asks for a gain of one and not for a fixed
    // score.
    const int dex = hero().AbilityScore(1);
    QComboBox* level8 = page->Bonus[1];
    level8->setFocus();
    QTest::keyClick(level8, Qt::Key_Down);  // STR -> DEX
    // The index is the point, here the one of level 8, and the value is the ability, 1 for
    // Dexterity.
    QCOMPARE(hero().AbilityIncreases[1], 1);
    QCOMPARE(hero().AbilityScore(1), dex + 1);
    QCOMPARE(page->Modified[1]->text().toInt(), dex + 1);
    KeepPicture(w.get(), QStringLiteral("abilities-bonus"));
  }

  // The 4th level added on the Base page brings a point the player has not
  // chosen yet: its selector says so and Strength stays at its base.
  void aNewLevelUpPointIsShownAsToBeChosen() {
    // Stops one short, so that the click on the Base page below is what brings the 4th level.
    AddLevels(*w, "Fighter", 3);
    // With a base of 10, the label tells the two cases apart: 10 while the point is open, 11 once
    // it went to Strength.
    hero().BaseEffects.Abilities.Set(0, 10);
    OpenPage(*w, TPageId::Base);
    QVERIFY(ClickRow(w->BasePage->AvailableClasses, "Fighter"));
    QCOMPARE(hero().CharacterLevel(), 4);
    OpenPage(*w, TPageId::Abilities);
    QTest::mouseClick(page->Button4, Qt::LeftButton);  // the bonus panel shows
    QComboBox* level4 = page->Bonus[0];
    QVERIFY(level4->isVisible());
    // An index of -1 is no selection, the state in which a combo box shows its placeholder text.
    QCOMPARE(level4->currentIndex(), -1);
    QCOMPARE(level4->placeholderText(), QStringLiteral("choose"));
    QCOMPARE(page->Modified[0]->text(), QStringLiteral("10"));
    KeepPicture(w.get(), QStringLiteral("abilities-to-choose"));
    level4->setFocus();
    QTest::keyClick(level4, Qt::Key_Down);  // the first entry: STR
    QCOMPARE(hero().AbilityIncreases[0], 0);
    QCOMPARE(page->Modified[0]->text(), QStringLiteral("11"));
    // The up arrow of the class list brings the 8th level's point the same way.
    OpenPage(*w, TPageId::Base);
    // Four clicks, from level 4 to level 8.
    for (int level = 5; level <= 8; ++level) QVERIFY(ClickArrow(w->BasePage->Classes, "Fighter", true));
    QCOMPARE(hero().CharacterLevel(), 8);
    // The new point must not disturb the one already spent: 0 is still Strength, while the second
    // slot holds the marker for an open choice.
    QCOMPARE(hero().AbilityIncreases[0], 0);
    QCOMPARE(hero().AbilityIncreases[1], TCharacter::LevelUpPointNotChosen);
    OpenPage(*w, TPageId::Abilities);
    QCOMPARE(page->Bonus[1]->currentIndex(), -1);
  }

  void anOpenedCharacterHidesBothPanels() {
    ChooseMethod(6);
    hero().SetName("Saved");
    const QString file = QDir(ProgramFolder()).filePath(QStringLiteral("characters/saved.tc3"));
    // The file name is set before the command, which asks for it while it runs. The same file is
    // then named again for the open.
    Dialogs::SetNextFileName(file);
    w->SaveAs1Click();
    QVERIFY(QFileInfo::exists(file));
    Dialogs::SetNextAnswer(TAnswer::No);  // a save question before the open, if asked
    Dialogs::SetNextFileName(file);
    w->LoadCharacter1Click();
    QCOMPARE(ToQt(hero().GetName()), QStringLiteral("Saved"));
    OpenPage(*w, TPageId::Abilities);
    // The method travels with the file, but its panel does not open with it: an opened character
    // shows the bonus panel instead.
    QCOMPARE(page->RollSelector->currentIndex(), 6);
    QVERIFY(!page->AssignPanel->isVisible());
    QVERIFY(!page->PointAssignPanel->isVisible());
    QVERIFY(page->BonusPanel->isVisible());
    QVERIFY(!page->Button1->isEnabled());
  }
};

int main(int argc, char** argv) { return RunGuiTest<AbilitiesPageTest>(argc, argv); }
#include "test_page_abilities.moc"
