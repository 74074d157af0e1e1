// The Appearance page: the trait dice adds one trait as a new last line.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/PageAppearance.h"
#include "ui/kit/Dialogs.h"

class AppearancePageTest : public TGuiTest {
  Q_OBJECT

public:
  AppearancePageTest() : TGuiTest(3) {}

private slots:
  void pageShowsItsTitleDiceAndMemo() {
    TMain w;
    w.show();
    // Entry 10 of the navigation buttons leads to this page.
    QTest::mouseClick(w.BtnNav[10], Qt::LeftButton);
    TAppearancePage* page = w.AppearancePage;
    QCOMPARE(w.CurrentPage(), TPageId::Appearance);
    QCOMPARE(page->Title->text(), QStringLiteral("Character Appearance, Traits & Disadvantages"));
    QCOMPARE(page->DiceBtn->toolTip(), QStringLiteral("Add a random trait"));
    QCOMPARE(page->PersonalityTraits->size(), QSize(505, 345));
    QCOMPARE(page->PersonalityTraits->toolTip(),
             QStringLiteral("Describe how your character acts and looks like. Click the dice to "
                            "add a random trait."));
  }

  void diceAppendsTraitsAsNewLines() {
    TMain w;
    w.show();
    QTest::mouseClick(w.BtnNav[10], Qt::LeftButton);
    TAppearancePage* page = w.AppearancePage;
    QVERIFY(page->PersonalityTraits->toPlainText().isEmpty());
    // Fixes the next draws: 29 picks "Blind" and 0 picks "Big Spender". Each click on the dice
    // uses one draw.
    ScriptRandom({29, 0});
    QTest::mouseClick(page->DiceBtn, Qt::LeftButton);
    QCOMPARE(page->PersonalityTraits->toPlainText(), QStringLiteral("Blind"));
    QTest::mouseClick(page->DiceBtn, Qt::LeftButton);
    QCOMPARE(page->PersonalityTraits->toPlainText(), QStringLiteral("Blind\nBig Spender"));

    // What the player typed stays; the trait goes below it, also after a
    // line end the player left.
    page->PersonalityTraits->clear();
    QTest::mouseClick(page->PersonalityTraits->viewport(), Qt::LeftButton);
    QTest::keyClicks(page->PersonalityTraits, QStringLiteral("Tall, grey eyes"));
    QTest::keyClick(page->PersonalityTraits, Qt::Key_Return);
    // The text now ends in a line end, so a dice that put another one before its trait would leave
    // an empty line between the two.
    ScriptRandom({6});
    QTest::mouseClick(page->DiceBtn, Qt::LeftButton);
    QCOMPARE(page->PersonalityTraits->toPlainText(),
             QStringLiteral("Tall, grey eyes\nPhobia: crowds"));
    // No scripted draw is left, so no click drew less than was scripted for it.
    QCOMPARE(ScriptedRollsLeft(), std::size_t(0));

    // Saved with the character, and a new character keeps the text.
    page->StoreToCharacter();
    // The memo separates lines with \n, while the character stores \r\n.
    QCOMPARE(w.Character->Personality, std::string("Tall, grey eyes\r\nPhobia: crowds"));
    // Set beforehand for the question that a new character may raise, as an open dialog would hold
    // up the test.
    Dialogs::SetNextAnswer(TAnswer::No);
    w.NewCharacter1->trigger();
    QCOMPARE(page->PersonalityTraits->toPlainText(),
             QStringLiteral("Tall, grey eyes\nPhobia: crowds"));
  }

  void everyTraitCanCome() {
    TMain w;
    TAppearancePage* page = w.AppearancePage;
    QSet<QString> seen;
    // With 30 even chances, a given trait is missed by all 600 draws with a probability of about
    // (29/30)^600, or one in several hundred million.
    for (int i = 0; i < 600; ++i) {
      // Emptied before each draw, so that a text is one trait alone and the set counts traits, not
      // combinations.
      page->PersonalityTraits->clear();
      // Calls the handler directly, as the window is not shown in this test.
      page->DiceBtnClick();
      seen.insert(page->PersonalityTraits->toPlainText());
    }
    QCOMPARE(seen.size(), 30);
    QVERIFY(seen.contains(QStringLiteral("Blind")));
    QVERIFY(seen.contains(QStringLiteral("Big Spender")));
  }

  void screenshot() {
    TMain w;
    w.show();
    QTest::mouseClick(w.BtnNav[10], Qt::LeftButton);
    for (int i = 0; i < 4; ++i) QTest::mouseClick(w.AppearancePage->DiceBtn, Qt::LeftButton);
    // The picture is written only when the environment variable names a folder. Without it the
    // test just clicks the dice four times.
    const QString dir = qEnvironmentVariable("TAMSHOLT_SHOTS");
    if (!dir.isEmpty()) QVERIFY(w.grab().save(dir + QStringLiteral("/page-10.png")));
  }
};

int main(int argc, char** argv) { return RunGuiTest<AppearancePageTest>(argc, argv); }
#include "test_page_appearance.moc"
