// A game master's whole way from the main window's menu: a new class with
// 20 levels from the quick class tool and a class ability, a new race,
// skill, spell and item, the campaign saved, and a character made on it.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "character/DNDCharacter.h"
#include "editors/FrmAffectedEditor.h"
#include "editors/FrmClassAbilityEditor.h"
#include "editors/FrmClassEditor.h"
#include "editors/FrmClassTool.h"
#include "editors/FrmCustomize.h"
#include "editors/FrmItemEditor.h"
#include "editors/FrmRaceEditor.h"
#include "editors/FrmSkillEditor.h"
#include "editors/FrmSpellEditor.h"
#include "editors/FrmSpellLevelEditor.h"
#include "model/DNDRandom.h"
#include "support/EditorTestSupport.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

using namespace editortest;

namespace {

// The values are tab indices for ShowPage, and minus one they index NewBtns: pgClasses (1) goes
// with NewBtns[0] and pgItems (9) with NewBtns[8].
enum { pgCampaign, pgClasses, pgRaces, pgSkills, pgFeats, pgSpells };
constexpr int pgItems = 9;

// Runs twice: before the dialogs, and again before the saved file is read, so that nothing made in
// the dialogs is still in memory. Fighter is the one class here, which is why Runecaster later
// stands at row 1 of the spell level editor's class list.
void SmallWorld() {
  World().Clear();
  World().CurrentGroup = 0;
  World().CampaignName = "Testland";
  World().ResourceGroups = {"Core"};
  World().FindOrCreateRace("Human");
  TBaseClass* fighter = World().FindOrCreateClass("Fighter");
  fighter->HitDie = 10;
  fighter->MaxLevels = 20;
  World().FindOrCreateSkill("Climb");
  World().FindOrCreateFeat("Dodge");
}
}  // namespace

// Drives the main window by simulated input: handlers for the coming modal windows are registered
// first, then the click that opens them is sent, and control runs through the nested handlers
// before that click returns. The results are checked twice, in the world loaded back from the
// saved file and on a character who trains the new class. The input typed in the tool is totals
// per level, while the class keeps the change from level to level, so the expected numbers differ
// from the typed ones.
class CampaignFlowTest : public TGuiTest {
  Q_OBJECT

public:
  CampaignFlowTest() : TGuiTest(7) {}

private slots:
  void aNewClassAndFriendsSavedAndTakenByACharacter() {
    TMain w;
    SmallWorld();
    // The window was built before SmallWorld() replaced the world, so its race and booklet lists
    // are filled again here.
    w.FillRaces();
    w.FillBooklets();
    QAction* customize = nullptr;
    // The text must match exactly. The inner loop dereferences menu->menu(), so it relies on the
    // entries of the menu bar having a submenu.
    for (QAction* menu : w.menuBar()->actions())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == QStringLiteral("Customize Campaign... (DM only)")) customize = a;
    QVERIFY(customize);
    const QString file = GuiTestPath(QStringLiteral("campaigns/runes.tw3"));

    // A failing QVERIFY inside a handler returns from that lambda only, not from the test. This
    // flag is set at the very end of the outer handler and shows that it ran through.
    bool done = false;
    WhenModal<TCustomize>([&](TCustomize* c) {
      // The class, its 20 levels and a class ability of level 1.
      ShowPage(c->Pages, pgClasses);
      WhenModal<TClassEditor>([&](TClassEditor* e) {
        Type(e->NameBox(), QStringLiteral("Runecaster"));
        Type(e->HitDieBox(), QStringLiteral("8"));
        Type(e->MaxLevelsBox(), QStringLiteral("20"));
        WhenModal<TClassToolWindow>([&](TClassToolWindow* tool) {
          QTableWidget* bab = tool->Grid(TToolGrid::BaB);
          // Integer division gives half the level: 0 at level 1, 1 at levels 2 and 3, 10 at level
          // 20.
          for (int row = 0; row < 20; ++row) TypeCell(bab, row, 0, QString::number((row + 1) / 2));
          // A second attack from level 11, five below the first.
          for (int row = 10; row < 20; ++row) TypeCell(bab, row, 1, QString::number((row + 1) / 2 - 5));
          // A number in the first row fills the column below it: 2 for Will climbs to 12 at level
          // 20, and 0 for Fortitude to 6. The checks on the level 20 character depend on this.
          TypeCell(tool->Grid(TToolGrid::Saves), 0, 2, QStringLiteral("2"));
          TypeCell(tool->Grid(TToolGrid::Saves), 0, 0, QStringLiteral("0"));
          TypeCell(tool->Grid(TToolGrid::Skills), 0, 0, QStringLiteral("4"));
          ShowPage(tool->Pages(), 1);
          TypeCell(tool->Grid(TToolGrid::SpellsLearned), 0, 0, QStringLiteral("3"));
          TypeCell(tool->Grid(TToolGrid::SpellsLearned), 0, 1, QStringLiteral("1"));
          // Slots at level 1 only go down to none at level 2: stored as asked.
          Dialogs::SetNextChoice(0);
          QTest::mouseClick(tool->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(e->ClassToolButton(), Qt::LeftButton);

        WhenModal<TAffectEditor>([&](TAffectEditor* effects) {
          bool added = false;
          // Both handlers must be waiting before the context menu opens, since the menu choice
          // leads straight on to the ability editor.
          WhenMenu(QStringLiteral("&Add"));
          WhenModal<TClassAbilityEditor>([&](TClassAbilityEditor* ability) {
            Type(ability->NameBox(), QStringLiteral("Rune sight"));
            QTest::mouseClick(ability->OkButton(), Qt::LeftButton);
            added = true;
          });
          OpenContextMenu(effects->ClassAbilityView);
          // Keeps the event loop turning until the ability editor has been dealt with; clicking Ok
          // earlier could close the effects window under it.
          QTRY_VERIFY(added);
          QTest::mouseClick(effects->OkBtn, Qt::LeftButton);
        });
        DoubleClickRow(e->LevelList(), e->LevelList()->model()->index(0, 0));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      // Sets the chain above in motion: class editor, then the tool, then the effects of level 1
      // with the ability editor inside.
      QTest::mouseClick(c->NewBtns[pgClasses - 1], Qt::LeftButton);

      ShowPage(c->Pages, pgRaces);
      WhenModal<TRaceEditor>([](TRaceEditor* e) {
        Type(e->NameBox(), QStringLiteral("Stonefolk"));
        Type(e->FavoredClassBox(), QStringLiteral("Runecaster"));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c->NewBtns[pgRaces - 1], Qt::LeftButton);

      ShowPage(c->Pages, pgSkills);
      WhenModal<TSkillEditor>([](TSkillEditor* e) {
        Type(e->NameBox(), QStringLiteral("Runecraft"));
        Choose(e->PrimaryAbilityList(), 3);
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c->NewBtns[pgSkills - 1], Qt::LeftButton);

      ShowPage(c->Pages, pgSpells);
      WhenModal<TSpellEditor>([](TSpellEditor* e) {
        Type(e->NameBox(), QStringLiteral("Fire Rune"));
        ShowPage(e->Pages(), 1);
        bool added = false;
        WhenMenu(QStringLiteral("&Add"));
        WhenModal<TSpellLevelEditor>([&](TSpellLevelEditor* level) {
          Choose(level->ClassList(), 1);  // Runecaster, after Fighter
          // The level list is an editable combo box; its text is selected first so that the typed
          // 1 replaces it instead of being added to it.
          level->LevelList()->lineEdit()->selectAll();
          QTest::keyClicks(level->LevelList()->lineEdit(), QStringLiteral("1"));
          QTest::mouseClick(level->OkButton(), Qt::LeftButton);
          added = true;
        });
        OpenContextMenu(e->LevelList());
        QVERIFY(added);
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c->NewBtns[pgSpells - 1], Qt::LeftButton);

      ShowPage(c->Pages, pgItems);
      WhenModal<TItemEditor>([](TItemEditor* e) {
        Type(e->NameBox(), QStringLiteral("Rune stone"));
        Type(e->NumberBox(TItemEditor::nGold), QStringLiteral("5"));
        Type(e->NumberBox(TItemEditor::nWeight), QStringLiteral("1"));
        Choose(e->TypeList(), 2);
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c->NewBtns[pgItems - 1], Qt::LeftButton);

      // The answer and the file name are queued before Ok is clicked, because the click runs the
      // whole saving before it returns.
      Dialogs::SetNextAnswer(TAnswer::Yes);
      Dialogs::SetNextFileName(file);
      QTest::mouseClick(c->OkBtn, Qt::LeftButton);
      done = true;
    });
    customize->trigger();
    QVERIFY(done);
    QVERIFY(!QApplication::activeModalWidget());

    // The saved campaign, read afresh, holds all of it.
    SmallWorld();
    QVERIFY(World().LoadFromFile(file.toStdString()));
    TBaseClass* runecaster = World().FindClass("Runecaster");
    QVERIFY(runecaster);
    QCOMPARE(runecaster->HitDie, 8);
    // Levels hold gains: the totals 0, 1, 1 of levels 1 to 3 are stored as 0, 1, 0. A missing
    // attack at level 1 is stored as -1.
    QCOMPARE(runecaster->LevelAt(1).Points.GetToHit(0), 0);
    QCOMPARE(runecaster->LevelAt(2).Points.GetToHit(0), 1);
    QCOMPARE(runecaster->LevelAt(3).Points.GetToHit(0), 0);
    QCOMPARE(runecaster->LevelAt(1).Points.GetToHit(1), -1);
    QCOMPARE(runecaster->LevelAt(11).Points.GetToHit(1), 1);  // from none (-1) to 0
    // The Will total goes from 11 at level 19 to 12 at level 20, a gain of 1.
    QCOMPARE(runecaster->LevelAt(20).Saves.Willpower, 1);
    QCOMPARE(runecaster->LevelAt(1).Points.SkillPoints, 4);
    QCOMPARE(runecaster->LevelAt(1).ClassAbilities.Count(), 1);
    QCOMPARE(runecaster->LevelAt(1).ClassAbilities.Items(0)->GetName(), std::string("Rune sight"));
    TBaseRace* stonefolk = World().FindRace("Stonefolk");
    QVERIFY(stonefolk);
    QCOMPARE(stonefolk->FavoredClass, std::string("Runecaster"));
    QCOMPARE(World().FindSkill("Runecraft") ? World().FindSkill("Runecraft")->KeyAbility : -1, 3);
    TBaseSpell* rune = World().FindSpell("Fire Rune");
    QVERIFY(rune);
    QCOMPARE(rune->Levels.Count(), 1);
    // Compares pointers: the loaded spell must refer to the loaded class object itself, not just
    // to a class of the same name.
    QCOMPARE(rune->Levels.Items(0)->Class, runecaster);
    QCOMPARE(rune->Levels.Items(0)->Level, 1);
    TDNDItem* stone = World().FindItem("Rune stone");
    QVERIFY(stone);
    QCOMPARE(stone->Cost.Gold, 5);

    // A new character of that race takes the class up to level 20.
    w.FillRaces();
    w.StartNewCharacter();
    TCharacter& hero = *w.Character;
    hero.SetRace(stonefolk);
    TTrainedClass* trained = hero.AddClass(runecaster);
    QVERIFY(trained);
    hero.Recalculate();
    QCOMPARE(trained->Points.GetToHit(0), 0);
    QCOMPARE(trained->Points.GetArcane(0), 3);
    QCOMPARE(trained->Saves.Willpower, 2);
    QCOMPARE(trained->FreeAbilities.Count(), 1);
    QCOMPARE(trained->FreeAbilities.Items(0)->GetName(), std::string("Rune sight"));
    // The gains of the 20 levels add up to the typed totals again. The second attack starts at -1
    // for none, reaches 0 at level 11 and gains 1 at each even level from 12 to 20, which makes 5.
    trained->SetLevel(20);
    hero.Recalculate();
    QCOMPARE(trained->Points.GetToHit(0), 10);
    QCOMPARE(trained->Points.GetToHit(1), 5);
    QCOMPARE(trained->Saves.Willpower, 12);
    QCOMPARE(trained->Saves.Fortitude, 6);
    // Queued before close() so that a question asked on closing finds its answer and doesn't hold
    // up the test.
    Dialogs::SetNextAnswer(TAnswer::No);
    w.close();
  }
};

int main(int argc, char** argv) { return RunGuiTest<CampaignFlowTest>(argc, argv, TProgramWorld::None); }

#include "test_campaignflow.moc"
