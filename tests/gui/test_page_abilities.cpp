// The Abilities page clicked as a player would: the fixed array handed out,
// point buy against its budget, copy and paste, the level-up selectors.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/Dialogs.h"
#include "ui/FrmMain.h"
#include "ui/PageAbilities.h"
#include "world/DNDWorld.h"

namespace {
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

std::array<int, 6> Base(TMain& w) {
  std::array<int, 6> s{};
  for (int i = 0; i < 6; ++i) s[i] = w.Character->BaseEffects.Abilities.Get(i);
  return s;
}
}  // namespace

class AbilitiesPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TMain> w;
  TAbilitiesPage* page = nullptr;

private slots:
  void init() {
    Dialogs::ResetTestState();
    Dialogs::SetTestMode(true);
    SeedRandom(5);
    w = std::make_unique<TMain>();
    w->show();
    QTest::mouseClick(w->BtnNav[1], Qt::LeftButton);
    page = w->AbilitiesPage;
  }
  void cleanup() {
    w->Character->Modified = false;
    w.reset();
  }

  // A new character has method 0 and a sorted roll waiting.
  void newCharacterWaitsWithASortedRoll() {
    QCOMPARE(page->RollSelector->currentIndex(), 0);
    QVERIFY(page->AssignPanel->isVisible());
    QVERIFY(page->BonusPanel->isHidden());
    int previous = 99;
    for (QLabel* holder : page->RollHolder) {
      const int v = holder->text().toInt();
      QVERIFY(v >= 3 && v <= 18 && v <= previous);
      previous = v;
    }
    QVERIFY(page->RollHolder[0]->isEnabled() && !page->RollHolder[1]->isEnabled());
  }

  // Cha, Str, Dex, Con, Int, Wis take 15, 14, 13, 12, 10, 8 in that order.
  void fixedArrayHandedOutInTheChosenOrder() {
    Choose(page->RollSelector, 10);
    QVERIFY(page->AssignPanel->isVisible());
    QStringList held;
    for (QLabel* h : page->RollHolder) held << h->text();
    QCOMPARE(held, QStringList({"15", "14", "13", "12", "10", "8"}));
    const std::array<int, 6> before = Base(*w);
    for (int ability : {5, 0, 1, 2, 3}) QTest::mouseClick(page->AssignBtn[ability], Qt::LeftButton);
    QCOMPARE(Base(*w), before);  // nothing written before the last value is out
    QVERIFY(!page->AssignBtn[5]->isEnabled());
    QTest::mouseClick(page->AssignBtn[5], Qt::LeftButton);  // a handed-out one: nothing
    QCOMPARE(page->AssignShow[5]->text(), QStringLiteral("15"));
    QTest::mouseClick(page->AssignBtn[4], Qt::LeftButton);
    QCOMPARE(Base(*w), (std::array<int, 6>{14, 13, 12, 10, 8, 15}));
    QVERIFY(page->AssignPanel->isHidden());
    QVERIFY(page->BonusPanel->isVisible());
    // A later refresh does not set the array out again.
    w->RefreshCharacter();
    QVERIFY(page->AssignPanel->isHidden());
    QCOMPARE(page->UD[5]->value(), 15);
  }

  // "X" stops the hand-out and keeps the old scores.
  void stoppedAssignmentKeepsTheScores() {
    const std::array<int, 6> before = Base(*w);
    QTest::mouseClick(page->AssignBtn[0], Qt::LeftButton);
    QTest::mouseClick(page->Button4, Qt::LeftButton);
    QVERIFY(page->AssignPanel->isHidden());
    QCOMPARE(Base(*w), before);
  }

  // The organic method writes six rolls in order at once.
  void organicRollWritesInOrder() {
    Choose(page->RollSelector, 1);
    QTest::mouseClick(page->Button1, Qt::LeftButton);
    QVERIFY(page->AssignPanel->isHidden());
    for (int i = 0; i < 6; ++i)
      QCOMPARE(page->AssignShow[i]->text().toInt(), w->Character->BaseEffects.Abilities.Get(i));
  }

  // Point buy: costs per score, the total red above the budget, "&Reset".
  void pointBuyGoesRedAboveTheBudget() {
    Choose(page->RollSelector, 5);  // 15 points
    QVERIFY(page->PointAssignPanel->isVisible());
    QVERIFY(!page->Button1->isEnabled());
    QCOMPARE(page->MaxBuyPoints->text(), QStringLiteral("15"));
    QTest::mouseClick(page->Button2, Qt::LeftButton);
    QCOMPARE(Base(*w), (std::array<int, 6>{8, 8, 8, 8, 8, 8}));
    QCOMPARE(page->TotBuyPoints->text(), QStringLiteral("0"));
    const QColor normal = page->TotBuyPoints->palette().color(QPalette::Window);
    // Strength up to 15 (8 points), Dexterity to 14 (6 points): 14, within budget.
    page->UD[0]->setFocus();
    for (int i = 0; i < 7; ++i) QTest::keyClick(page->UD[0], Qt::Key_Up);
    page->UD[1]->setFocus();
    for (int i = 0; i < 6; ++i) QTest::keyClick(page->UD[1], Qt::Key_Up);
    QCOMPARE(w->Character->BaseEffects.Abilities.Get(0), 15);
    QCOMPARE(page->BuyPoints[0]->text(), QStringLiteral("8"));
    QCOMPARE(page->TotBuyPoints->text(), QStringLiteral("14"));
    QCOMPARE(page->TotBuyPoints->palette().color(QPalette::Window), normal);
    QTest::keyClick(page->UD[1], Qt::Key_Up);  // 15: 16 points
    QCOMPARE(page->TotBuyPoints->text(), QStringLiteral("16"));
    QCOMPARE(page->TotBuyPoints->palette().color(QPalette::Window), QColor(0xFF, 0, 0));
    QTest::mouseClick(page->Button3, Qt::LeftButton);
    QVERIFY(page->PointAssignPanel->isHidden());
    QVERIFY(!page->Button1->isEnabled());
  }

  void pasteNeedsACopyFirst() {
    QVERIFY(!page->PasteBtn->isEnabled());
    QTest::mouseClick(page->PasteBtn, Qt::LeftButton);
    const std::array<int, 6> copied{17, 12, 14, 9, 13, 11};
    for (int i = 0; i < 6; ++i) w->Character->BaseEffects.Abilities.Set(i, copied[i]);
    w->RefreshCharacter();
    QTest::mouseClick(page->CopyBtn, Qt::LeftButton);
    QVERIFY(page->PasteBtn->isEnabled());
    for (int i = 0; i < 6; ++i) w->Character->BaseEffects.Abilities.Set(i, 10);
    w->RefreshCharacter();
    QTest::mouseClick(page->PasteBtn, Qt::LeftButton);
    QCOMPARE(Base(*w), copied);
    QCOMPARE(page->BaseModified->text(), QStringLiteral("76"));
  }

  // Twelve class levels: three level-up points, three selectors.
  void levelUpSelectorsFollowTheLevels() {
    QTest::mouseClick(page->Button4, Qt::LeftButton);
    w->Character->SetRace(World().FindRace("Human"));
    w->Character->AddClass(World().FindClass("Fighter"))->SetLevel(12);
    w->RefreshCharacter();
    for (int k = 0; k < 5; ++k) QCOMPARE(page->Bonus[k]->isVisible(), k < 3);
    const int wisdom = w->Character->Abilities.Get(4);
    Choose(page->Bonus[1], 4);  // the level-8 point to WIS
    QCOMPARE(w->Character->AbilityIncreases[1], 4);
    QCOMPARE(w->Character->Abilities.Get(4), wisdom + 1);
    QCOMPARE(page->Modified[4]->text().toInt(), wisdom + 1);
  }

  // An opened file hides both the hand-out and the point-buy panel.
  void openedCharacterHidesBothPanels() {
    w->Character->SetRace(World().FindRace("Human"));
    w->Character->AddClass(World().FindClass("Fighter"));
    w->Character->RollMethod = 7;
    w->Character->TakeCampaignFromWorld();
    const QString file = GuiTestPath(QStringLiteral("characters/buyer.tc3"));
    QVERIFY(w->Character->SaveToFile(file.toStdString()));
    Dialogs::SetNextAnswer(TAnswer::No);
    Dialogs::SetNextFileName(file);
    w->LoadCharacter1Click();
    QCOMPARE(page->RollSelector->currentIndex(), 7);
    QVERIFY(page->AssignPanel->isHidden());
    QVERIFY(page->PointAssignPanel->isHidden());
    QVERIFY(!page->BonusPanel->isHidden());  // the page itself is not shown after an open
  }
};

int main(int argc, char** argv) { return RunGuiTest<AbilitiesPageTest>(argc, argv); }

#include "test_page_abilities.moc"
