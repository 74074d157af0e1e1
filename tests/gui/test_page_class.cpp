// The Class page: the optional abilities of the configured class, chosen up
// to its allowance, given back, and gone with the class.
#include "PointsPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageBase.h"
#include "ui/PageClass.h"

using namespace pagetest;

class ClassPageTest : public TGuiTest {
  Q_OBJECT

public:
  ClassPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
    page = w->ClassPage;
  }

  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;
  TClassPage* page = nullptr;

  TCharacter& hero() { return *w->Character; }
  int PointsShown() { return page->ClassAbilitiesSP->text().toInt(); }

private slots:
  void abilitiesChosenUpToTheAllowance() {
    AddLevels(*w, "Rogue", 13);  // one optional ability at 10 and one at 13
    OpenPage(*w, TPageId::Class);
    QCOMPARE(Names(page->SelectableClassAbilities->BoundList()),
             QStringList({"Crippling strike", "Defensive roll", "Improved evasion", "Opportunist",
                          "Skill mastery", "Slippery mind", "Feat"}));
    QVERIFY(Names(page->FreeClassAbilityList->BoundList()).contains("Sneak attack +7d6"));
    QCOMPARE(PointsShown(), 2);
    QVERIFY(ClickRow(page->SelectableClassAbilities, "Opportunist"));
    QCOMPARE(Names(page->ChosenClassAbilities->BoundList()), QStringList({"Opportunist"}));
    QCOMPARE(PointsShown(), 1);
    QVERIFY(ClickRow(page->SelectableClassAbilities, "Opportunist"));  // chosen already
    QCOMPARE(PointsShown(), 1);
    QVERIFY(ClickRow(page->SelectableClassAbilities, "Defensive roll"));
    QVERIFY(ClickRow(page->SelectableClassAbilities, "Crippling strike"));  // no points left
    QCOMPARE(Names(page->ChosenClassAbilities->BoundList()), QStringList({"Opportunist", "Defensive roll"}));
    QCOMPARE(PointsShown(), 0);
    KeepPicture(w.get(), QStringLiteral("class-page"));
    // A click on a chosen one gives it back.
    QVERIFY(ClickRow(page->ChosenClassAbilities, "Opportunist"));
    QCOMPARE(Names(page->ChosenClassAbilities->BoundList()), QStringList({"Defensive roll"}));
    QCOMPARE(PointsShown(), 1);
    // The catalogue's offer is untouched.
    QCOMPARE(page->SelectableClassAbilities->BoundList()->Count(), 7);
  }

  void theListsFollowTheConfiguredClass() {
    AddLevels(*w, "Fighter", 2);
    AddLevels(*w, "Rogue", 10);
    OpenPage(*w, TPageId::Class);
    QVERIFY(ConfigureClass(*w, "Fighter"));
    QCOMPARE(page->SelectableClassAbilities->BoundList()->Count(), 0);
    QCOMPARE(PointsShown(), 0);
    QVERIFY(ConfigureClass(*w, "Rogue"));
    QCOMPARE(PointsShown(), 1);
    QVERIFY(ClickRow(page->SelectableClassAbilities, "Improved evasion"));
    QCOMPARE(Names(&hero().FindClass(World().FindClass("Rogue"))->ChosenAbilities),
             QStringList({"Improved evasion"}));
  }

  void removingTheLastClassEmptiesTheLists() {
    AddLevels(*w, "Rogue", 1);
    OpenPage(*w, TPageId::Class);
    QVERIFY(page->FreeClassAbilityList->BoundList());
    OpenPage(*w, TPageId::Base);
    QVERIFY(ClickArrow(w->BasePage->Classes, "Rogue", false));
    QVERIFY(hero().Classes.Empty());
    OpenPage(*w, TPageId::Class);
    QCOMPARE(page->SelectableClassAbilities->BoundList(), nullptr);
    QCOMPARE(page->ChosenClassAbilities->BoundList(), nullptr);
    QCOMPARE(page->FreeClassAbilityList->BoundList(), nullptr);
    QCOMPARE(PointsShown(), 0);
    page->repaint();  // paints without a class
  }
};

int main(int argc, char** argv) { return RunGuiTest<ClassPageTest>(argc, argv); }
#include "test_page_class.moc"
