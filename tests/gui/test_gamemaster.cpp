// The game master's way the editors were made for, done in the window: a
// goblin race from the defaults of "New", a witch class filled by the quick
// class tool's presets, a feat offered to all, a spell and a weapon, the
// campaign saved, and a goblin witch of 3rd level whose sheet has the
// published numbers.
#include <QAbstractItemView>
#include <QAction>
#include <QMenuBar>
#include <QtTest>

#include "PointsPageSupport.h"
#include "editors/FrmAffectedEditor.h"
#include "editors/FrmClassEditor.h"
#include "editors/FrmClassTool.h"
#include "editors/FrmCustomize.h"
#include "editors/FrmFeatEditor.h"
#include "editors/FrmRaceEditor.h"
#include "editors/FrmSpellEditor.h"
#include "editors/FrmSpellLevelEditor.h"
#include "editors/FrmWeaponEditor.h"
#include "sheet/DNDSheetValues.h"
#include "support/EditorTestSupport.h"
#include "ui/PageBase.h"

using namespace editortest;

namespace {
enum { pgClasses = 1, pgRaces, pgSkills, pgFeats, pgSpells, pgDomains, pgLanguages, pgWeapons };
constexpr int SmallSize = 3;       // "Diminutive", "Fine", "Tiny", "Small"
constexpr int Intelligence = 3;    // "STR", "DEX", "CON", "INT"

QAction* MenuAction(QMainWindow& w, const QString& text) {
  for (QAction* menu : w.menuBar()->actions())
    if (menu->menu())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == text) return a;
  return nullptr;
}

const TSheetSkill* SheetSkill(const TSheetValues& v, const std::string& name) {
  for (const TSheetSkillGroup& group : v.Skills)
    for (const TSheetSkill& skill : group.Rows)
      if (skill.Name == name) return &skill;
  return nullptr;
}
}  // namespace

class GameMasterTest : public TGuiTest {
  Q_OBJECT

public:
  GameMasterTest() : TGuiTest(26, TWorldReset::Emptied) {}

private slots:
  void aGoblinWitchFromTheEditorsHasThePublishedNumbers() {
    std::unique_ptr<TMain> w = pagetest::NewWindow();
    QVERIFY(w);
    QAction* customize = MenuAction(*w, QStringLiteral("Customize Campaign... (DM only)"));
    QVERIFY(customize);
    const QString file = GuiTestPath(QStringLiteral("campaigns/goblins.tw3"));

    int steps = 0;
    WhenModal<TCustomize>([&](TCustomize* c) {
      // A goblin: Small, Dex +2, Move Silently +4; the rest from the defaults.
      ShowPage(c->Pages, pgRaces);
      WhenModal<TRaceEditor>([&](TRaceEditor* e) {
        Type(e->NameBox(), QStringLiteral("Goblin"));
        Type(e->FavoredClassBox(), QStringLiteral("Witches"));  // a slip the world check finds
        Choose(e->SizeList(), SmallSize);
        WhenModal<TAffectEditor>([&](TAffectEditor* fx) {
          ShowPage(fx->Pages, 1);
          Type(fx->AbilityEdits[1], QStringLiteral("2"));
          ShowPage(fx->Pages, TAffectEditor::pgSkills);
          QVERIFY(pagetest::ClickRow(fx->AvailableSkills, QStringLiteral("Move Silently")));
          for (int i = 0; i < 3; ++i) QVERIFY(pagetest::ClickArrow(fx->AffectSkills, QStringLiteral("Move Silently"), true));
          QTest::mouseClick(fx->OkBtn, Qt::LeftButton);
          ++steps;
        });
        QTest::mouseClick(e->BaseEffectsButton(), Qt::LeftButton);
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
        ++steps;
      });
      QTest::mouseClick(c->NewBtns[pgRaces - 1], Qt::LeftButton);

      // A witch: d6, poor base attack, good Will, the wizard's spells, Intelligence.
      ShowPage(c->Pages, pgClasses);
      WhenModal<TClassEditor>([&](TClassEditor* e) {
        Type(e->NameBox(), QStringLiteral("Witch"));
        Type(e->HitDieBox(), QStringLiteral("6"));
        Type(e->MaxLevelsBox(), QStringLiteral("20"));
        WhenModal<TClassToolWindow>([&](TClassToolWindow* tool) {
          for (const char* preset : {"Base attack half", "Fortitude poor", "Reflex poor", "Will good"})
            QTest::mouseClick(tool->PresetButton(QString::fromLatin1(preset)), Qt::LeftButton);
          TypeCell(tool->Grid(TToolGrid::Skills), 0, 0, QStringLiteral("2"));
          ShowPage(tool->Pages(), 1);
          Choose(tool->CasterTables(), 0);  // Wizard
          QTest::mouseClick(tool->FillSpellsButton(), Qt::LeftButton);
          QTest::mouseClick(tool->OkButton(), Qt::LeftButton);
          ++steps;
        });
        QTest::mouseClick(e->ClassToolButton(), Qt::LeftButton);
        ShowPage(e->Pages(), 1);
        Choose(e->CastingAbilityList(), Intelligence);
        ShowPage(e->Pages(), 3);  // "Skills: Main"
        QVERIFY(pagetest::ClickRow(e->MainWorldSkills(), QStringLiteral("Move Silently")));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
        ++steps;
      });
      QTest::mouseClick(c->NewBtns[pgClasses - 1], Qt::LeftButton);

      // A feat every race and class may take.
      ShowPage(c->Pages, pgFeats);
      WhenModal<TFeatEditor>([&](TFeatEditor* e) {
        Type(e->NameBox(), QStringLiteral("Evil Eye"));
        Type(e->HintBox(), QStringLiteral("A glance that curses"));
        QTest::mouseClick(e->SelectableByAllButton(), Qt::LeftButton);
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
        ++steps;
      });
      QTest::mouseClick(c->NewBtns[pgFeats - 1], Qt::LeftButton);

      // A first-level witch spell.
      ShowPage(c->Pages, pgSpells);
      WhenModal<TSpellEditor>([&](TSpellEditor* e) {
        Type(e->NameBox(), QStringLiteral("Hex of Warts"));
        ShowPage(e->Pages(), 1);
        bool added = false;
        WhenMenu(QStringLiteral("&Add"));
        WhenModal<TSpellLevelEditor>([&](TSpellLevelEditor* level) {
          ChooseEntry(level->ClassList(), QStringLiteral("Witch"));
          level->LevelList()->lineEdit()->selectAll();
          QTest::keyClicks(level->LevelList()->lineEdit(), QStringLiteral("1"));
          QTest::mouseClick(level->OkButton(), Qt::LeftButton);
          added = true;
        });
        OpenContextMenu(e->LevelList());
        QVERIFY(added);
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
        ++steps;
      });
      QTest::mouseClick(c->NewBtns[pgSpells - 1], Qt::LeftButton);

      // A weapon.
      ShowPage(c->Pages, pgWeapons);
      WhenModal<TWeaponEditor>([&](TWeaponEditor* e) {
        Type(e->NameBox(), QStringLiteral("Broomstaff"));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
        ++steps;
      });
      QTest::mouseClick(c->NewBtns[pgWeapons - 1], Qt::LeftButton);

      // Saving shows the world check's finding; "Go back" saves nothing.
      Dialogs::SetNextChoice(1);
      QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
      QVERIFY(!QFileInfo::exists(file));
      QVERIFY2(Dialogs::Shown().last().contains(QStringLiteral("Race \"Goblin\": FavoredClass names no class (\"Witches\")")),
               qPrintable(Dialogs::Shown().last()));
      // Mended in the race, the world is clean and saves without a question.
      WhenModal<TRaceEditor>([&](TRaceEditor* e) {
        QCOMPARE(e->NameBox()->text(), QStringLiteral("Goblin"));
        Type(e->FavoredClassBox(), QStringLiteral("Witch"));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
        ++steps;
      });
      ShowPage(c->Pages, pgRaces);
      QVERIFY(pagetest::ClickRow(c->Lists[pgRaces - 1], QStringLiteral("Goblin")));
      const int shown = Dialogs::Shown().size();
      Dialogs::SetNextFileName(file);
      QTest::mouseClick(c->SaveBtn, Qt::LeftButton);
      QVERIFY(QFileInfo::exists(file));
      QCOMPARE(Dialogs::Shown().size(), shown);
      Dialogs::SetNextAnswer(TAnswer::No);  // saved already
      QTest::mouseClick(c->OkBtn, Qt::LeftButton);
      ++steps;
    });
    customize->trigger();
    QCOMPARE(steps, 9);
    QVERIFY(!QApplication::activeModalWidget());

    // A new character: a goblin witch of 3rd level.
    QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier);
    pagetest::OpenPage(*w, TPageId::Base);
    ChooseEntry(w->BasePage->RaceSelector, QStringLiteral("Goblin"));
    for (int i = 0; i < 3; ++i) QVERIFY(pagetest::ClickRow(w->BasePage->AvailableClasses, QStringLiteral("Witch")));
    TCharacter& hero = *w->Character;
    QVERIFY(hero.Race && hero.Race->GetName() == "Goblin");
    QCOMPARE(hero.Classes.Count(), 1);
    QCOMPARE(hero.Classes.Items(0)->Level, 3);
    // Every entry made is in the world the character is made on.
    TBaseFeat* evilEye = World().FindFeat("Evil Eye");
    QVERIFY(evilEye && hero.Race->SelectableFeats.Contains(evilEye) &&
            hero.Classes.Items(0)->BaseClass->SelectableFeats.Contains(evilEye));
    TBaseSpell* hex = World().FindSpell("Hex of Warts");
    QVERIFY(hex && hex->Levels.Count() == 1 && hex->Levels.Items(0)->Class == hero.Classes.Items(0)->BaseClass);
    QVERIFY(World().FindWeapon("Broomstaff"));

    QVERIFY(PrepareCharacterSheet(hero));
    const TSheetValues sheet = GatherSheetValues(hero);
    QCOMPARE(sheet.Size, std::string("Small"));
    QCOMPARE(sheet.Scores, (std::array<std::int32_t, 6>{10, 12, 10, 10, 10, 10}));  // Dex 10 + 2
    QCOMPARE(sheet.ArmorClass.Total, 12);  // 10, Dex +1, Small +1
    QCOMPARE(sheet.BaseAttackText, std::string("1"));
    QCOMPARE(sheet.Saves[2].Base, 3);
    QCOMPARE(sheet.Saves[2].Total, 3);
    QCOMPARE(sheet.Saves[0].Base, 1);
    QCOMPARE(sheet.Speed, 30);
    QCOMPARE(sheet.Spellcasting.size(), std::size_t{1});
    QStringList perDay;
    for (const TSheetSpellSlots& row : sheet.Spellcasting[0].Table) perDay << QString::fromStdString(row.PerDay);
    QCOMPARE(perDay, (QStringList{"4", "2", "1"}));
    const TSheetSkill* moveSilently = SheetSkill(sheet, "Move Silently");
    QVERIFY(moveSilently);
    QCOMPARE(moveSilently->Ranks, 0.0);
    QCOMPARE(moveSilently->Misc, 4);  // a bonus, not ranks beyond the limit
    QCOMPARE(moveSilently->Total, 5.0);  // Dex +1 and the bonus
    QVERIFY(!sheet.Weapons.empty());
    QCOMPARE(sheet.Weapons.front().Slot, -1);  // the goblin strikes unarmed
    QCOMPARE(QString::fromStdString(sheet.Weapons.front().Attack), QStringLiteral("2"));  // +1 base, Small +1
    Dialogs::SetNextAnswer(TAnswer::No);
    pagetest::Dispose(w);
  }
};

int main(int argc, char** argv) { return RunGuiTest<GameMasterTest>(argc, argv); }
#include "test_gamemaster.moc"
