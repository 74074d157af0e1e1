// The History page: the dice writes a new history for the name and gender
// the player chose on the base page, replacing the old text.
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/PageBase.h"
#include "ui/PageHistory.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

namespace {
// Name typed into the base page's field, gender picked with the keyboard.
void ChooseNameAndGender(TMain& w, const QString& name, int gender) {
  // The name and gender fields are on the base page, so it is opened first; callers have to go to
  // the History page themselves afterwards.
  QTest::mouseClick(w.BtnNav[0], Qt::LeftButton);
  TBasePage* base = w.BasePage;
  // Selecting the old name makes the first typed key replace it, so the helper can be called
  // repeatedly on one window.
  base->Name->selectAll();
  QTest::keyClicks(base->Name, name);
  base->GenderSelector->setFocus();
  // Home goes to the first entry whatever was selected before, so the number of Down steps equals
  // the gender index: from 2 to 1 it is Home to 0, then one step.
  QTest::keyClick(base->GenderSelector, Qt::Key_Home);
  for (int i = 0; i < gender; ++i) QTest::keyClick(base->GenderSelector, Qt::Key_Down);
  QCOMPARE(w.Character->GetName(), name.toStdString());
  QCOMPARE(w.Character->Gender, gender);
}
}  // namespace

// Each test builds its own window. Where the text matters, the rolls are queued with ScriptRandom
// just before the dice is clicked, so the outcome is known in advance.
class HistoryPageTest : public TGuiTest {
  Q_OBJECT

public:
  HistoryPageTest() : TGuiTest(8) {}

private slots:
  void pageShowsItsTitleDiceAndMemo() {
    TMain w;
    w.show();
    QTest::mouseClick(w.BtnNav[11], Qt::LeftButton);
    THistoryPage* page = w.HistoryPage;
    QCOMPARE(page->Title->text(), QStringLiteral("History"));
    QCOMPARE(page->DiceBtn->toolTip(), QStringLiteral("Generate a random history"));
    QCOMPARE(page->HistoryTxt->toolTip(),
             QStringLiteral("Describe how your character came to be as he/she is now. Use the "
                            "dice to roll a random history."));
  }

  void diceReplacesTheTextWithAHistoryOfTheCharacter() {
    TMain w;
    w.show();
    ChooseNameAndGender(w, QStringLiteral("Mira"), 1);
    QTest::mouseClick(w.BtnNav[11], Qt::LeftButton);
    THistoryPage* page = w.HistoryPage;
    // The click gives the memo the focus. The typed sentence is there to be replaced, which the
    // exact comparison further down proves.
    QTest::mouseClick(page->HistoryTxt->viewport(), Qt::LeftButton);
    QTest::keyClicks(page->HistoryTxt, QStringLiteral("An old story"));
    // The rolls are used up in the order the generator draws them, so a draw added or removed in
    // the generator shifts the meaning of all later numbers.
    ScriptRandom({11, 0,                                  // mother died
                  3,                                      // desert
                  1, 1, 0, 0, 0, 2, 20, 20, 20, 20, 20,   // raised by the one parent left
                  0, 0,                                   // no childhood
                  77,                                     // no adulthood
                  86});
    QTest::mouseClick(page->DiceBtn, Qt::LeftButton);
    // All 18 scripted rolls must have been drawn; a branch that ended early would leave some
    // behind.
    QCOMPARE(ScriptedRollsLeft(), std::size_t(0));
    const QString expected = QStringLiteral(
        "Mira's mother died during her birth. Mira grew up in a desert. she was raised by her "
        "father in a small hamlet. Mira's family is poor, defensively weak, torn by internal "
        "squabbles, and disrespected by the community.   Mira has no close friends.");
    QCOMPARE(page->HistoryTxt->toPlainText(), expected);
    // Copies the memo into the character, which is then compared with the same text.
    page->StoreToCharacter();
    QCOMPARE(w.Character->History, expected.toStdString());
  }

  // One window serves all three genders, so each case also shows that the text of the previous one
  // is gone.
  void pronounsFollowTheGender() {
    const struct {
      int Gender;
      const char* Expected;
    } cases[] = {
        {0, "Kim cannot remember being told any details about his birth. Kim grew up "},
        {1, "Kim cannot remember being told any details about her birth. Kim grew up "},
        {2, "Kim cannot remember being told any details about it birth. Kim grew up "},
    };
    TMain w;
    w.show();
    for (const auto& c : cases) {
      ChooseNameAndGender(w, QStringLiteral("Kim"), c.Gender);
      QTest::mouseClick(w.BtnNav[11], Qt::LeftButton);
      // Only the first roll is fixed, the one that picks the opening sentence. The expected texts
      // therefore stop after "grew up", before the part that later rolls decide.
      ScriptRandom({0});
      QTest::mouseClick(w.HistoryPage->DiceBtn, Qt::LeftButton);
      QVERIFY2(w.HistoryPage->HistoryTxt->toPlainText().startsWith(QString::fromLatin1(c.Expected)),
               qPrintable(w.HistoryPage->HistoryTxt->toPlainText()));
    }
  }

  void racesOfTheLoadedWorldAppear() {
    TMain w;
    w.show();
    // With a single race, last would be 0 and could not be told from the first one.
    QVERIFY(World().Races.Count() > 1);
    // The highest valid index, such as 6 in a world of 7 races. It is queued as the thirteenth
    // roll below and has to come back as that race's name at the end of the text.
    const int last = World().Races.Count() - 1;
    // The last race of the world can be a friend's race too.
    ScriptRandom({35, 0, 1, 1, 0, 0, 0, 97, 0, 0, 77, 0, last, 23, 0, 12, 22, 0});
    QTest::mouseClick(w.BtnNav[11], Qt::LeftButton);
    QTest::mouseClick(w.HistoryPage->DiceBtn, Qt::LeftButton);
    QCOMPARE(ScriptedRollsLeft(), std::size_t(0));
    const QString text = w.HistoryPage->HistoryTxt->toPlainText();
    QVERIFY2(text.endsWith(QStringLiteral(" closest friend is a female ") +
                           QString::fromStdString(World().Races.Items(last)->GetName()) +
                           QStringLiteral(" named Xarils.")),
             qPrintable(text));
    // Unscripted runs on the whole world never fail and always name the character.
    ClearRandomScript();
    // With the script cleared, the hundred runs take whatever branches the generator rolls, so
    // only the name can be relied on in the text.
    for (int i = 0; i < 100; ++i) {
      QTest::mouseClick(w.HistoryPage->DiceBtn, Qt::LeftButton);
      QVERIFY(w.HistoryPage->HistoryTxt->toPlainText().contains(
          QString::fromStdString(w.Character->GetName())));
    }
    // Covers the whole test, including the hundred runs: no dialog may have come up.
    QVERIFY(Dialogs::Shown().isEmpty());
  }

  void screenshot() {
    TMain w;
    w.show();
    QTest::mouseClick(w.BtnNav[11], Qt::LeftButton);
    for (int i = 0; i < 1; ++i) QTest::mouseClick(w.HistoryPage->DiceBtn, Qt::LeftButton);
    // The picture is written only when this variable is set, and its folder must already exist, as
    // saving does not create it. Otherwise the test just opens the page and rolls once.
    const QString dir = qEnvironmentVariable("TAMSHOLT_SHOTS");
    if (!dir.isEmpty()) QVERIFY(w.grab().save(dir + QStringLiteral("/page-11.png")));
  }
};

int main(int argc, char** argv) { return RunGuiTest<HistoryPageTest>(argc, argv); }
#include "test_page_history.moc"
