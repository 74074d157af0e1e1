// The Finished page lists what `character check` finds, and clears as the
// player puts each thing right on the other pages.
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>

#include "PointsPageSupport.h"
#include "character/CharacterJson.h"
#include "character/DNDCharacterCheck.h"
#include "support/GuiTestMain.h"
#include "ui/PageAbilities.h"
#include "ui/PageClass.h"
#include "ui/PageFeats.h"
#include "ui/PageFinished.h"

using namespace pagetest;

namespace {
// A 5th-level elf ranger with nothing left to do but her second feat.
const char* const kAerin = R"j({
  "CampaignFile": "corerules.tw3", "Name": "Aerin", "Race": "Elf", "Alignment": "Neutral Good",
  "BaseEffects": {"Abilities": {"Strength": 13, "Dexterity": 15, "Constitution": 14,
                                "Intelligence": 12, "Wisdom": 13, "Charisma": 8},
                  "FreeLanguages": ["Sylvan"]},
  "AbilityIncreases": ["DEX"],
  "Classes": [{"BaseClass": "Ranger", "Level": 5, "HitPointRolls": [10, 7, 4, 8, 6],
    "BoughtSkills": [{"Skill": "Hide", "Ranks": 8}, {"Skill": "Move Silently", "Ranks": 8},
      {"Skill": "Spot", "Ranks": 8}, {"Skill": "Listen", "Ranks": 6}, {"Skill": "Wilderness Lore", "Ranks": 6},
      {"Skill": "Search", "Ranks": 2}, {"Skill": "Tumble", "Ranks": 2, "CrossClass": true}]}],
  "LearnedFeats": [{"Feat": "Point Blank Shot"}],
  "CombatKits": [[{"Name": "Longbow"}, {"Name": "Studded leather"}]]
})j";
// Swaps only the first place where from occurs. When from is not in the text, the text comes back
// unchanged and no error is raised, so a pattern that no longer matches kAerin shows up only
// later, when an expected finding is absent. The text is taken by value, so the constant it came
// from stays as it was.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
}  // namespace

// The tests drive the real window: they change the character through its pages, go back to the
// Finished page and read the list there. The expected lines are either written out or taken from
// CheckCharacter run on the same character, which ties the page to the check without repeating its
// rules.
class FinishedPageTest : public TGuiTest {
  Q_OBJECT

public:
  FinishedPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    // A failed QVERIFY returns from Init, so page is not read through an empty w.
    QVERIFY(w);
    // page points into the window held by w, so it must be fetched again whenever w is replaced.
    page = w->FinishedPage;
  }

  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;
  TFinishedPage* page = nullptr;

  // Keeps the row order, so comparing the result with a list also catches lines that are swapped
  // or doubled.
  QStringList Listed() {
    QStringList lines;
    for (int i = 0; i < page->TodoList->count(); ++i) lines << page->TodoList->item(i)->text();
    return lines;
  }
  // Runs the check afresh on the character as it is now. It equals Listed() only if the page has
  // been opened or refreshed since the last change.
  QStringList Checked() {
    QStringList lines;
    for (const std::string& line : CheckCharacter(*w->Character)) lines << ToQt(line);
    return lines;
  }
  // The text must match a whole line. visualItemRect answers in viewport coordinates, which is why
  // the clicks go to the viewport and not to the list itself. A failed QVERIFY2 leaves only this
  // helper and the calling test runs on, so callers check the page they arrive at.
  void DoubleClickLine(const QString& text) {
    const QList<QListWidgetItem*> found = page->TodoList->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    const QRect row = page->TodoList->visualItemRect(found.first());
    QTest::mouseClick(page->TodoList->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(page->TodoList->viewport(), Qt::LeftButton, {}, row.center());
  }

private slots:
  void aNewCharacterListsWhatIsLeftAsTheCheckDoes() {
    OpenPage(*w, TPageId::Finished);
    QCOMPARE(w->CurrentPage(), TPageId::Finished);
    QVERIFY(page->TodoList->isVisible());
    // Without this, two empty lists would pass the comparison below.
    QVERIFY(!Listed().isEmpty());
    QCOMPARE(Listed(), Checked());
    QVERIFY(Listed().contains("Class: none chosen"));
    QVERIFY(!page->FinishedText->text().startsWith("Finished rolling"));
    // A class taken elsewhere shows at once when the page is entered again.
    AddLevels(*w, "Fighter", 1);
    OpenPage(*w, TPageId::Finished);
    QVERIFY(!Listed().contains("Class: none chosen"));
    // The new level removes one finding and brings another, so the list is rebuilt and not merely
    // shortened.
    QVERIFY(Listed().contains("Bonus feats: 1 left to choose in Fighter"));
    QCOMPARE(Listed(), Checked());
  }

  void theListClearsAsThingsArePutRight() {
    // The ranger is saved and opened as a player opens a file.
    TCharacter aerin;
    aerin.Reset();
    JsonToCharacter(TJson::parse(kAerin), aerin, "aerin.json");
    const QString file = QDir(ProgramFolder()).filePath("characters/aerin.tc3");
    QVERIFY(aerin.SaveToFile(file.toStdString()));
    // The key click returns only after the load is handled, so the file name has to be queued
    // before it. The character in the window is marked saved first, so that no unsaved changes are
    // pending when the file replaces it.
    w->Character->MarkSaved();
    Dialogs::SetNextFileName(file);
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(ToQt(w->Character->GetName()), QStringLiteral("Aerin"));

    OpenPage(*w, TPageId::Finished);
    // The whole list is compared, so the rest of kAerin has to satisfy the check: a change to her
    // skills, scores or hit points can add a line here.
    QCOMPARE(Listed(), QStringList({"Feats: 1 left to choose",
                                    "Class abilities: Favored enemy, 2 left to choose in Ranger"}));
    QVERIFY(page->TodoTitle->isVisible());
    // The favoured enemies are chosen on the Class page.
    DoubleClickLine("Class abilities: Favored enemy, 2 left to choose in Ranger");
    QCOMPARE(w->CurrentPage(), TPageId::Class);
    // Each pass queues one parameter and then clicks, because the click is what uses it. Both
    // passes look for the same row text, so the row has to stay in the list after the first
    // choice.
    for (int type : {0, 5}) {
      Dialogs::SetNextParameter(type);
      QVERIFY(ClickRow(w->ClassPage->FreeClassAbilityList, "Favored enemy: 2 types"));
    }
    // The double click has moved the window to the Class page, so the Finished page is opened
    // again to rebuild its list.
    OpenPage(*w, TPageId::Finished);
    QCOMPARE(Listed(), QStringList({"Feats: 1 left to choose"}));
    // The line leads to the page where it is done; the feat is learned there.
    DoubleClickLine("Feats: 1 left to choose");
    QCOMPARE(w->CurrentPage(), TPageId::Feats);
    QVERIFY(ClickRow(w->FeatsPage->FeatSelector, "Rapid Shot"));
    // Asks the character and not the page, so a click that changed only the display would fail.
    QVERIFY(w->Character->HasFeat(World().FindFeat("Rapid Shot"), ""));

    OpenPage(*w, TPageId::Finished);
    QVERIFY(Listed().isEmpty());
    // isHidden is true only for a widget hidden itself, while !isVisible would also hold if just a
    // parent were hidden.
    QVERIFY(page->TodoList->isHidden());
    QVERIFY(page->TodoTitle->isHidden());
    QVERIFY(page->FinishedText->text().startsWith("Finished rolling your character!"));
    KeepPicture(page, "finished");

    // A refresh while the page is shown brings a new finding up at once.
    TTrainedClass* ranger = w->Character->Classes.Items(0);
    // Items(5) is Search, the sixth entry of BoughtSkills in kAerin counted from zero. Her ranks
    // add up to 8+8+8+6+6+2+2 = 40 and drew no finding; with Search at 3 they make 41, hence one
    // point overspent.
    ranger->BoughtSkills.Items(5)->Ranks = 3;  // one point too many on Search
    // The rank was written straight into the character, past the pages, so nothing is shown until
    // this call.
    w->RefreshCharacter();
    QCOMPARE(Listed(), QStringList({"Skill points: 1 point overspent in Ranger"}));
    QVERIFY(page->TodoList->isVisible());
    KeepPicture(page, "finished-todo");
    DoubleClickLine("Skill points: 1 point overspent in Ranger");
    QCOMPARE(w->CurrentPage(), TPageId::Skills);
  }

  // A weapon feat the ranger is not proficient with, as a hand-edited file
  // may hold it: the check's finding is listed, leads to the Feats page and
  // goes when the feat is unlearned there.
  void aFeatParameterWithoutItsPrerequisiteIsListed() {
    TCharacter aerin;
    aerin.Reset();
    // The pattern has to match the feat entry in kAerin to the letter. The replacement keeps that
    // feat and adds a second one behind it in the same LearnedFeats array.
    JsonToCharacter(TJson::parse(Replaced(kAerin, R"({"Feat": "Point Blank Shot"})",
                                          R"({"Feat": "Point Blank Shot"}, {"Feat": "Weapon Focus", "Parameter": "Kukri"})")),
                    aerin, "aerin.json");
    const QString file = QDir(ProgramFolder()).filePath("characters/aerin-kukri.tc3");
    QVERIFY(aerin.SaveToFile(file.toStdString()));
    w->Character->MarkSaved();
    Dialogs::SetNextFileName(file);
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    OpenPage(*w, TPageId::Finished);
    const QString finding = QStringLiteral("Requirements: feat Weapon Focus (Kukri) needs Proficiency (Kukri)");
    // Looks for one line only, since this ranger still has her favoured enemies to choose; the
    // next comparison covers the full list.
    QVERIFY2(Listed().contains(finding), qPrintable(Listed().join("\n")));
    QCOMPARE(Listed(), Checked());
    DoubleClickLine(finding);
    QCOMPARE(w->CurrentPage(), TPageId::Feats);
    // A click in the list of learned feats takes the feat away again. The row is named with its
    // parameter, just as in the finding.
    QVERIFY(ClickRow(w->FeatsPage->LearnedFeats, "Weapon Focus (Kukri)"));
    OpenPage(*w, TPageId::Finished);
    QVERIFY(!Listed().contains(finding));
  }

  void anOverspentPointBuyIsListedAndLeadsToTheAbilities() {
    // 28 points spent on a 28-point budget, then Wisdom raised from 10 to 12 as a player would.
    OpenPage(*w, TPageId::Abilities);
    TAbilitiesPage* abilities = w->AbilitiesPage;
    // The keys go to the selector, which needs an entry at index 8 for the loop to reach its end.
    abilities->RollSelector->setFocus();
    while (abilities->RollSelector->currentIndex() < 8) QTest::keyClick(abilities->RollSelector, Qt::Key_Down);
    QCOMPARE(w->Character->RollMethod, 8);
    const int scores[6] = {15, 14, 14, 13, 10, 9};  // 8 + 6 + 6 + 5 + 2 + 1 = 28
    for (int n = 0; n < 6; ++n) abilities->Base[static_cast<std::size_t>(n)]->setValue(scores[n]);
    OpenPage(*w, TPageId::Finished);
    // Spending exactly the budget, 28 of 28, is no finding.
    QVERIFY(!Listed().join('\n').contains("Ability points"));
    OpenPage(*w, TPageId::Abilities);
    abilities->Base[4]->setFocus();
    QTest::keyClick(abilities->Base[4], Qt::Key_Up);
    QTest::keyClick(abilities->Base[4], Qt::Key_Up);
    // Base[4] is Wisdom. Two steps up take it from 10 to 12 and its cost from 2 to 4, so the total
    // goes from 28 to 30, two over the budget.
    QCOMPARE(w->Character->BaseEffects.Abilities.Wisdom, 12);
    OpenPage(*w, TPageId::Finished);
    QVERIFY2(Listed().contains("Ability points: 30 spent, 28 to spend (2 points overspent)"),
             qPrintable(Listed().join('|')));
    QCOMPARE(Listed(), Checked());
    DoubleClickLine("Ability points: 30 spent, 28 to spend (2 points overspent)");
    QCOMPARE(w->CurrentPage(), TPageId::Abilities);
  }

  void theTextNamesMenusThatExist() {
    // Every 'quoted' name in the finished text is a menu of the menu bar.
    QStringList menus;
    // Menu titles carry an ampersand before their shortcut letter, which the finished text does
    // not.
    for (QAction* a : w->menuBar()->actions()) menus << a->text().remove('&');
    const QString text = page->FinishedText->text();
    // Captures a quoted name only when the word menu follows it; other quoted words are passed
    // over.
    static const QRegularExpression quoted(QStringLiteral("'([^']+)' menu"));
    int named = 0;
    for (auto it = quoted.globalMatch(text); it.hasNext(); ++named) {
      const QString name = it.next().captured(1);
      QVERIFY2(menus.contains(name), qPrintable(name));
    }
    // Without a match the loop above would check nothing and still pass.
    QVERIFY(named > 0);
    QVERIFY(!text.contains("Character Sheet"));
  }

  // Needs no window, as PageOfFinding is called on the class. It asks only that some page is
  // returned, not which one; the tests above follow some of the lines to their page. A new kind of
  // finding needs a sample here.
  void everyFindingLeadsToAPage() {
    for (const char* line : {"Race: none chosen", "Alignment: none chosen", "Class: none chosen", "Levels: 24, at most 20",
                             "Hit points: Fighter level 2 not rolled", "Starting gold: not yet rolled",
                             "Ability points: 30 spent, 28 to spend (2 points overspent)",
                             "Skill points: 1 point left in Fighter", "Ranks: Hide has 9, at most 8",
                             "Feats: 1 left to choose", "Bonus feats: 1 left to choose in Fighter",
                             "Class abilities: 1 left to choose in Rogue",
                             "Class abilities: Favored enemy, 1 left to choose in Ranger",
                             "Requirements: feat Cleave needs Power Attack", "Requirements: class Assassin needs Hide(8)",
                             "Languages: 1 more than allowed", "Known spells: Sorcerer level 1 has 3, at most 2"})
      QVERIFY2(TFinishedPage::PageOfFinding(QString::fromLatin1(line)).has_value(), line);
  }
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
int main(int argc, char** argv) { return RunGuiTest<FinishedPageTest>(argc, argv); }

#include "test_page_finished.moc"
