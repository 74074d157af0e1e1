// The dice roller opened from the main window's Tools menu and clicked like
// a user would.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "generators/FrmDiceRolls.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/WindowHelpers.h"

namespace {
// Created in initTestCase and deleted in cleanupTestCase, so the folder lasts as long as the tests
// do. Deleting a QTemporaryDir also removes its folder from disk.
QTemporaryDir* programDir = nullptr;

// The index is shared with DiceButtons and Results. The tests below address dice by it: 3 is 1D6,
// 7 is 1D20 and 9 is 1D1000.
const char* const Captions[TDiceRolls::DiceCount] = {"1D2",  "1D3",  "1D4",   "1D6",   "1D8",
                                                     "1D10", "1D12", "1D20", "1D100", "1D1000"};
}  // namespace

// Each test builds its own TMain and opens the roller through the DiceRoller1 action, so no result
// carries over from one test to the next. ScriptRandom sets the values the next rolls take, and
// the face shown is that value plus one.
class DiceRollsTest : public TGuiTest {
  Q_OBJECT

public:
  DiceRollsTest() : TGuiTest(99) {}

private slots:
  void initTestCase() {
    programDir = new QTemporaryDir;
    QVERIFY(programDir->isValid());
    // Must follow the creation of the folder and come before a test builds TMain.
    SetProgramFolder(programDir->path());
    // Settings in the temporary folder too; no world: the roller needs none.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, programDir->path());
  }
  void cleanupTestCase() { delete programDir; }

  void opensWithoutBlockingAndShowsDashesBeforeAnyRoll() {
    TMain w;
    w.show();
    QVERIFY(w.DiceRoller1->isEnabled());
    QVERIFY(w.DiceRolls == nullptr);  // nothing made before the first use
    w.DiceRoller1->trigger();
    // Read only after the trigger, because the pointer is null until then.
    TDiceRolls* dice = w.DiceRolls;
    QVERIFY(dice);
    QVERIFY(dice->isVisible());
    QVERIFY(!dice->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(dice->windowTitle(), QStringLiteral("DiceRolls"));
    QCOMPARE(dice->size(), QSize(TDiceRolls::ClientWidth, TDiceRolls::ClientHeight));
    // Equal minimum and maximum sizes mean the user can't resize the window.
    QCOMPARE(dice->minimumSize(), dice->maximumSize());
    QCOMPARE(dice->ExitBtn->text(), QStringLiteral("&Exit"));
    QVERIFY(dice->ExitBtn->isDefault());
    for (int i = 0; i < TDiceRolls::DiceCount; ++i) {
      QCOMPARE(dice->DiceButtons[i]->text(), QString::fromLatin1(Captions[i]));
      QCOMPARE(dice->Results[i]->text(), QStringLiteral("-"));
      QCOMPARE(dice->Results[i]->alignment(), Qt::AlignCenter);
    }
    // The main window still takes clicks while the roller is open.
    QTest::mouseClick(w.NextBtn, Qt::LeftButton);
    QCOMPARE(w.CurrentPage(), TPageId::Abilities);
  }

  void eachButtonRollsItsOwnDieIntoItsOwnBox() {
    TMain w;
    w.show();
    w.DiceRoller1->trigger();
    TDiceRolls* dice = w.DiceRolls;
    // Highest face of every die: a roll of N - 1 plus one.
    const int sides[TDiceRolls::DiceCount] = {2, 3, 4, 6, 8, 10, 12, 20, 100, 1000};
    for (int i = 0; i < TDiceRolls::DiceCount; ++i) {
      // The script value counts from 0, so for index 3 the value 5 must show as "6".
      ScriptRandom({sides[i] - 1});
      QTest::mouseClick(dice->DiceButtons[i], Qt::LeftButton);
      QCOMPARE(dice->Results[i]->text(), QString::number(sides[i]));
      // Nothing left in the script proves that the click took the value.
      QCOMPARE(ScriptedRollsLeft(), std::size_t(0));
      // Only boxes after i are checked for dashes, as those before it already hold results.
      for (int j = i + 1; j < TDiceRolls::DiceCount; ++j)
        QCOMPARE(dice->Results[j]->text(), QStringLiteral("-"));
    }
    // A roll one past the die is no roll of it.
    ScriptRandom({1000});
    // Index 9 accepts 0 to 999. The handler is called directly because Qt does not support
    // exceptions thrown through its event delivery.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, dice->DiceBtnClick(9));
    ClearRandomScript();
    // The lowest face is 1, never 0.
    ScriptRandom({0});
    QTest::mouseClick(dice->DiceButtons[9], Qt::LeftButton);
    QCOMPARE(dice->Results[9]->text(), QStringLiteral("1"));
    ClearRandomScript();
    for (int n = 0; n < 500; ++n) {
      QTest::mouseClick(dice->DiceButtons[9], Qt::LeftButton);
      // toInt gives 0 for text that is no number, so the range check below catches that as well.
      const int value = dice->Results[9]->text().toInt();
      QVERIFY2(value >= 1 && value <= 1000, qPrintable(dice->Results[9]->text()));
    }
  }

  void exitHidesAndReopeningShowsTheSameResults() {
    TMain w;
    w.show();
    w.DiceRoller1->trigger();
    TDiceRolls* dice = w.DiceRolls;
    // Values are taken in click order: 13 goes to 1D20 and shows 14, then 4 goes to 1D6 and shows
    // 5.
    ScriptRandom({13, 4});
    QTest::mouseClick(dice->DiceButtons[7], Qt::LeftButton);
    QTest::mouseClick(dice->DiceButtons[3], Qt::LeftButton);
    QTest::mouseClick(dice->ExitBtn, Qt::LeftButton);
    QVERIFY(!dice->isVisible());
    w.DiceRoller1->trigger();
    // The same pointer shows that the window was hidden and not built anew, which is why the
    // results survive.
    QCOMPARE(w.DiceRolls, dice);
    QVERIFY(dice->isVisible());
    QCOMPARE(dice->Results[7]->text(), QStringLiteral("14"));
    QCOMPARE(dice->Results[3]->text(), QStringLiteral("5"));
    QCOMPARE(dice->Results[0]->text(), QStringLiteral("-"));
    // Escape hides it as well.
    QTest::keyClick(dice, Qt::Key_Escape);
    QVERIFY(!dice->isVisible());
    w.DiceRoller1->trigger();
    QCOMPARE(dice->Results[7]->text(), QStringLiteral("14"));
  }

  void screenshot() {
    TMain w;
    w.show();
    w.DiceRoller1->trigger();
    // Steps of 3 roll dice 0, 3, 6 and 9, so the picture has both numbers and dashes.
    for (int i = 0; i < TDiceRolls::DiceCount; i += 3)
      QTest::mouseClick(w.DiceRolls->DiceButtons[i], Qt::LeftButton);
    // Without this variable the test still rolls but saves no picture.
    const QString dir = qEnvironmentVariable("TAMSHOLT_SHOTS");
    if (!dir.isEmpty()) QVERIFY(w.DiceRolls->grab().save(dir + QStringLiteral("/dicerolls.png")));
  }
};

int main(int argc, char** argv) { return RunGuiTest<DiceRollsTest>(argc, argv); }
#include "test_dicerolls.moc"
