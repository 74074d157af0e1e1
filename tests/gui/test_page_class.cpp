// The Class page: the optional abilities of the configured class, chosen up
// to its allowance, given back, and gone with the class.
#include "PointsPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageBase.h"
#include "ui/PageClass.h"
#include "sheet/DNDSheetValues.h"
#include "ui/kit/Dialogs.h"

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

  // A free ability that is a choice (the ranger's favoured enemy) opens the
  // creature types when clicked; each choice joins the selected list.
  void favouredEnemiesAreChosenFromTheCreatureTypes() {
    AddLevels(*w, "Ranger", 5);
    OpenPage(*w, TPageId::Class);
    QVERIFY(Names(page->FreeClassAbilityList->BoundList()).contains("Favored enemy: 2 types"));
    QCOMPARE(PointsShown(), 0);
    TPrimalDNDObject* feature = page->FreeClassAbilityList->BoundList()->Items(
        IndexOf(page->FreeClassAbilityList, QStringLiteral("Favored enemy: 2 types")));
    QVERIFY(page->AbilityStatus(feature).endsWith(QStringLiteral("(click to choose; 2 left)")));
    QVERIFY(!page->AbilityStatus(feature).contains(QStringLiteral("Choose from")));

    // Cancelled: nothing chosen.
    Dialogs::SetNextParameter(-1);
    QVERIFY(ClickRow(page->FreeClassAbilityList, "Favored enemy: 2 types"));
    QCOMPARE(Dialogs::OfferedParameters().size(), 1);
    const QStringList types = Dialogs::OfferedParameters().first();
    QCOMPARE(types.size(), 33);
    QCOMPARE(types.first(), QStringLiteral("Aberrations"));
    for (const char* type : {"Humanoids (orc)", "Monstrous humanoids", "Outsiders (evil)", "Shapechangers", "Vermin"})
      QVERIFY2(types.contains(QString::fromLatin1(type)), type);
    QVERIFY(!types.contains(QStringLiteral("Humanoids")));  // only by subtype
    QCOMPARE(hero().FindClass(World().FindClass("Ranger"))->ChosenAbilities.Count(), 0);

    Dialogs::SetNextParameter(types.indexOf(QStringLiteral("Undead")));
    QVERIFY(ClickRow(page->FreeClassAbilityList, "Favored enemy: 2 types"));
    QCOMPARE(Names(page->ChosenClassAbilities->BoundList()), QStringList({"Favored enemy: Undead"}));
    QVERIFY(w->Character->Modified());
    // The second list no longer offers the type chosen.
    const int giants = types.indexOf(QStringLiteral("Giants"));
    Dialogs::SetNextParameter(giants);
    QVERIFY(ClickRow(page->FreeClassAbilityList, "Favored enemy: 2 types"));
    QCOMPARE(Dialogs::OfferedParameters().last().size(), 32);
    QVERIFY(!Dialogs::OfferedParameters().last().contains(QStringLiteral("Undead")));
    QCOMPARE(Names(page->ChosenClassAbilities->BoundList()),
             QStringList({"Favored enemy: Undead", "Favored enemy: Giants"}));
    QCOMPARE(PointsShown(), 0);  // the optional abilities' points are not spent on them
    KeepPicture(w.get(), QStringLiteral("class-page-favoured-enemies"));

    // Both chosen: a click says so and opens nothing.
    const int offered = Dialogs::OfferedParameters().size();
    QVERIFY(ClickRow(page->FreeClassAbilityList, "Favored enemy: 2 types"));
    QCOMPARE(Dialogs::OfferedParameters().size(), offered);
    QVERIFY(Dialogs::Shown().last().startsWith(QStringLiteral("Favored enemy: every choice of this level is made")));

    // The sheet prints them with their bonus: the first rose at 5th level.
    TSheetValues values = GatherSheetValues(hero());
    QCOMPARE(values.ClassAbilities.size(), std::size_t(1));
    const std::vector<std::string>& printed = values.ClassAbilities[0].Abilities;
    QCOMPARE(printed[0], std::string("Favored enemy: Undead (+2)"));
    QCOMPARE(printed[1], std::string("Favored enemy: Giants (+1)"));

    // Given up, a choice is open again.
    QVERIFY(ClickRow(page->ChosenClassAbilities, "Favored enemy: Undead"));
    QCOMPARE(Names(page->ChosenClassAbilities->BoundList()), QStringList({"Favored enemy: Giants"}));
    QVERIFY(page->AbilityStatus(feature).endsWith(QStringLiteral("(click to choose; 1 left)")));
  }

  // The same for any free ability that lists options: a wizard's familiar.
  void aFamiliarIsChosenTheSameWay() {
    AddLevels(*w, "Wizard", 1);
    OpenPage(*w, TPageId::Class);
    Dialogs::SetNextParameter(3);
    QVERIFY(ClickRow(page->FreeClassAbilityList, "Summon familiar"));
    QCOMPARE(Dialogs::OfferedParameters().last(),
             QStringList({"Bat", "Cat", "Hawk", "Owl", "Rat", "Raven", "Snake (Tiny)", "Toad", "Weasel"}));
    QCOMPARE(Names(page->ChosenClassAbilities->BoundList()), QStringList({"Summon familiar: Owl"}));
    // An ability that is no choice opens nothing.
    const int offered = Dialogs::OfferedParameters().size();
    QVERIFY(ClickRow(page->FreeClassAbilityList, "Spellbook"));
    QCOMPARE(Dialogs::OfferedParameters().size(), offered);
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
