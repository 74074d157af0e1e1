// The class editor, the quick class tool and the class ability editor,
// driven as a game master would.
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "character/DNDCharacter.h"
#include "editors/EditorLauncher.h"
#include "editors/FrmAffectedEditor.h"
#include "editors/FrmClassAbilityEditor.h"
#include "editors/FrmClassEditor.h"
#include "editors/FrmClassTool.h"
#include "support/EditorTestSupport.h"
#include "support/GuiTestMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/NumberField.h"
#include "world/DNDEditing.h"
#include "world/DNDWorld.h"

using namespace editortest;

namespace {
// The QVERIFY returns from this helper only: if the window never shows, the test is marked as
// failed but its caller carries on.
template <class T>
void Open(T& editor) {
  editor.show();
  QVERIFY(QTest::qWaitForWindowExposed(&editor));
}

// Reads a column from top to bottom, so entry 0 is level 1 in the tool's tables. The cells are
// dereferenced unchecked: a table passed in needs an item in each row of the column, even where
// the text is empty.
QStringList Column(QTableWidget* table, int column) {
  QStringList cells;
  for (int r = 0; r < table->rowCount(); ++r) cells << table->item(r, column)->text();
  return cells;
}

// Puts the ability into the level directly, past the editor and its range check on the group,
// which lets a test plant a group such as 300. The returned pointer is good only while the level
// keeps that object: cancelling the class editor makes the abilities anew.
TClassAbility* AddAbility(TBaseClass* cls, int level, const char* name, int group, bool optional = false) {
  auto* a = new TClassAbility;
  a->SetName(name);
  a->AbilityGroup = group;
  a->Optional = optional;
  cls->LevelAt(level).ClassAbilities.Add(a);
  return a;
}
}  // namespace

// Each test sets up the class made in Init(), opens an editor on it, sends keys and clicks, and
// compares the fields of the class with what was typed. The editors work on the live class, so
// some checks come before the window is closed: the class editor takes back its changes on Cancel,
// Escape and the close box, whereas the quick class tool and the ability editor store on closing.
// Levels hold changes and the tool shows totals. Messages and questions are read back from
// Dialogs::Shown(), with answers queued before the click that raises the question.
class TestClassEditors : public TGuiTest {
  Q_OBJECT

public:
  TestClassEditors() : TGuiTest(1, TWorldReset::Emptied) {}

protected:
  // The order of creation matters: the skill tests click rows 0, 1 and 2 and expect Climb, Jump
  // and Spellcraft. Scribe Scroll is the one feat present, so that the feat button can be seen
  // both to reuse a feat and to create missing ones.
  void Init() override {
    for (const char* s : {"Climb", "Jump", "Spellcraft"}) World().FindOrCreateSkill(s);
    World().FindOrCreateFeat("Scribe Scroll");
    cls = World().FindOrCreateClass("Sorcerer");
  }

  // Borrowed from the world and set in Init(); the tests change it freely, even its name, and
  // don't delete it.
  TBaseClass* cls = nullptr;

private slots:
  // ---- class editor --------------------------------------------------------------
  void classEditorLoadsAndStoresEveryField() {
    cls->SetDescription("Innate arcane caster");
    cls->HitDie = 4;
    cls->MaxLevels = 20;
    cls->CastingAbility = 5;
    cls->DivineSpells = false;
    cls->CanSpecialise = true;
    cls->MonkAttacks = 1;
    cls->GoldDice = 3;
    cls->GoldDie = 4;
    cls->GoldMultiplier = 10;
    cls->Group = 1;
    // The number is a set of bits, one for each row of the alignment list, and a set bit means
    // forbidden: 1 is bit 0, so row 0 shows unchecked and row 1 checked.
    cls->ForbiddenAlignments = 1;
    cls->ParentCaster = 1;
    cls->RaceLimit = "Elf,";
    // The blank entry in the middle checks that an empty line survives loading and isn't skipped.
    cls->PrestigeScript = {"a", "", "b"};
    TClassEditor editor;
    // SetClass() comes after the values above, as it is what fills the editor's fields from the
    // class.
    editor.SetClass(cls);
    Open(editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Sorcerer - Tamsholt 3e"));
    QCOMPARE(editor.Pages()->currentIndex(), 0);
    QCOMPARE(editor.LevelList()->count(), 20);
    QCOMPARE(editor.LevelList()->item(19)->text(), QStringLiteral("Level 20"));
    QCOMPARE(editor.HintBox()->text(), QStringLiteral("Innate arcane caster"));
    QCOMPARE(editor.HitDieBox()->text(), QStringLiteral("4"));
    QCOMPARE(editor.CastingAbilityList()->currentText(), QStringLiteral("CHA"));
    QVERIFY(editor.FlagBox(TClassEditor::fCanSpecialise)->isChecked());
    QVERIFY(editor.FlagBox(TClassEditor::fMonkAttacks)->isChecked());
    QVERIFY(!editor.FlagBox(TClassEditor::fMonkSpeed)->isChecked());
    QCOMPARE(editor.GroupBox()->text(), QStringLiteral("1"));
    QCOMPARE(editor.AlignmentList()->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(editor.AlignmentList()->item(1)->checkState(), Qt::Checked);
    QCOMPARE(editor.ParentCasterList()->currentText(), QStringLiteral("Arcane"));
    QCOMPARE(editor.PrestigeScriptBox()->toPlainText(), QStringLiteral("a\n\nb"));

    Type(editor.NameBox(), QStringLiteral("Warlock"));
    Type(editor.HintBox(), QStringLiteral("Pact caster"));
    Type(editor.HitDieBox(), QStringLiteral("6"));
    Type(editor.MaxLevelsBox(), QStringLiteral("10"));
    // The page is brought to the front before its fields are used, since simulated clicks and keys
    // are meant for visible widgets.
    ShowPage(editor.Pages(), 1);
    Choose(editor.CastingAbilityList(), 4);
    // Turns around the one flag that must be seen to go off: fCanSpecialise was set and gets
    // cleared, while the others end up checked. fMonkAttacks was on already and must stay so. The
    // cast relies on the flags being numbered from 0 without gaps.
    for (int f = 0; f < TClassEditor::FlagCount; ++f)
      SetChecked(editor.FlagBox(static_cast<TClassEditor::TFlag>(f)), f != TClassEditor::fCanSpecialise);
    Type(editor.GoldDiceBox(), QStringLiteral("2"));
    Type(editor.GoldDieBox(), QStringLiteral("6"));
    Type(editor.GoldMultiplierBox(), QStringLiteral("5"));
    Type(editor.GroupBox(), QStringLiteral("2"));
    ShowPage(editor.Pages(), 5);
    Choose(editor.ParentCasterList(), 3);
    Type(editor.RaceLimitBox(), QStringLiteral("Elf,Human,"));
    editor.PrestigeScriptBox()->setFocus();
    // Ctrl+A selects the old script so that the typing replaces it; the Return between the two
    // texts makes them two entries of the stored vector.
    QTest::keyClick(editor.PrestigeScriptBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor.PrestigeScriptBox(), QStringLiteral("Level 5"));
    QTest::keyClick(editor.PrestigeScriptBox(), Qt::Key_Return);
    QTest::keyClicks(editor.PrestigeScriptBox(), QStringLiteral("Feat Dodge"));
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);

    QCOMPARE(cls->GetName(), std::string("Warlock"));
    QCOMPARE(cls->GetDescription(), std::string("Pact caster"));
    QCOMPARE(cls->HitDie, 6);
    QCOMPARE(cls->MaxLevels, 10);
    QCOMPARE(cls->CastingAbility, 4);
    QVERIFY(cls->DivineSpells);
    QVERIFY(!cls->CanSpecialise);
    QVERIFY(cls->CanSelectDomains);
    QVERIFY(cls->CharismaToSaves);
    QVERIFY(cls->WisdomToArmorClass);
    QVERIFY(cls->DomainBonusSpell);
    QCOMPARE(cls->MonkSpeed, 1);
    QCOMPARE(cls->MonkAttacks, 1);
    QCOMPARE(cls->AllClassSpells, 1);
    QCOMPARE(cls->GoldDice, 2);
    QCOMPARE(cls->GoldDie, 6);
    QCOMPARE(cls->GoldMultiplier, 5);
    QCOMPARE(cls->Group, 2);
    // Still the value set at the start: the alignment list wasn't touched, and Ok must not disturb
    // it.
    QCOMPARE(cls->ForbiddenAlignments, 1);
    QCOMPARE(cls->ParentCaster, 3);
    QCOMPARE(cls->RaceLimit, std::string("Elf,Human,"));
    QCOMPARE(cls->PrestigeScript, (std::vector<std::string>{"Level 5", "Feat Dodge"}));
  }

  // Puts four bad numbers and several empty fields into one form, then presses Ok again and again,
  // mending one box after each refusal. The class must stay untouched until the fifth Ok, which
  // stores the whole form at once.
  void classEditorRefusesBadNumbersAndStoresEmptyOnesAsTheirDefaults() {
    cls->HitDie = 8;
    cls->MaxLevels = 20;
    cls->GoldDice = 4;
    cls->Group = 3;
    cls->PrestigeScript = {"x"};
    TClassEditor editor;
    editor.SetClass(cls);
    Open(editor);
    // The problem is known while typing, before any Ok, and is also set as the accessible
    // description so that screen readers can tell it.
    Type(editor.HitDieBox(), QStringLiteral("x"));
    QCOMPARE(NumberFieldProblem(editor.HitDieBox()), QStringLiteral("\"x\" is not a whole number"));
    QCOMPARE(editor.HitDieBox()->accessibleDescription(), QStringLiteral("\"x\" is not a whole number"));
    // An empty box counts as valid and has no problem text; the field takes its default on
    // storing, here 0.
    Type(editor.MaxLevelsBox(), QString());
    QCOMPARE(NumberFieldProblem(editor.MaxLevelsBox()), QString());
    ShowPage(editor.Pages(), 1);
    Type(editor.GoldDiceBox(), QStringLiteral("d4"));
    Type(editor.GoldDieBox(), QString());
    // A proper whole number, but above 2147483647, the largest 32-bit int, so it gets a message of
    // its own instead of being cut down.
    Type(editor.GoldMultiplierBox(), QStringLiteral("9999999999"));
    Type(editor.GroupBox(), QStringLiteral("one"));
    ShowPage(editor.Pages(), 5);
    editor.PrestigeScriptBox()->clear();

    // Each Ok names the first bad box, shows its page and stores nothing.
    const struct { QLineEdit* box; int page; const char* message; } refusals[] = {
        {editor.HitDieBox(), 0, "Hitpoints per level: \"x\" is not a whole number"},
        {editor.GoldDiceBox(), 1, "Starting gold dice: \"d4\" is not a whole number"},
        {editor.GoldMultiplierBox(), 1, "Starting gold multiplier: \"9999999999\" is too large a number"},
        {editor.GroupBox(), 1, "Resource group: \"one\" is not a whole number"},
    };
    // The rows must stand in the order in which the editor checks its boxes. Ok stops at the first
    // bad one, and only because that box is then emptied does the next Ok get as far as the next
    // row.
    for (const auto& r : refusals) {
      QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
      QVERIFY(editor.isVisible());
      QVERIFY2(Dialogs::Shown().last().startsWith(QString::fromLatin1(r.message)), qPrintable(Dialogs::Shown().last()));
      QCOMPARE(editor.Pages()->currentIndex(), r.page);
      QCOMPARE(QApplication::focusWidget(), r.box);
      QCOMPARE(cls->HitDie, 8);
      // The script box was cleared above, so one remaining entry in the class proves that the
      // refused Ok hadn't stored the good fields either.
      QCOMPARE(cls->PrestigeScript.size(), std::size_t{1});
      Type(r.box, QString());  // emptied: the field's default
    }
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    // Four refusals made four messages; the fifth Ok must add none.
    QCOMPARE(Dialogs::Shown().size(), 4);
    // The default of an empty hit die is 1, unlike the other numbers here, which become 0.
    QCOMPARE(cls->HitDie, 1);
    QCOMPARE(cls->MaxLevels, 0);
    QCOMPARE(cls->GoldDice, 0);
    QCOMPARE(cls->GoldDie, 0);
    QCOMPARE(cls->GoldMultiplier, 0);
    QCOMPARE(cls->Group, 0);
    QVERIFY(cls->PrestigeScript.empty());
  }

  // A row's bit is 1 shifted left by its row number: row 8 gives 256 and row 4 gives 16, so the
  // two together are 272. The last row is the one to try, as it needs more than eight bits.
  void uncheckingChaoticEvilAloneStores256() {
    cls->ForbiddenAlignments = 0;
    TClassEditor editor;
    editor.SetClass(cls);
    Open(editor);
    ShowPage(editor.Pages(), 2);
    ToggleRow(editor.AlignmentList(), 8);
    QCOMPARE(cls->ForbiddenAlignments, 256);  // stored at the click already
    ToggleRow(editor.AlignmentList(), 4);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(cls->ForbiddenAlignments, 256 | 16);
  }

  // The click on the hit die stores the form as it stands, which shows in the name, a field that
  // wasn't clicked. In the same way choosing the casting ability takes the flag checked just
  // before along with it.
  void clicksOnTheHitDieAndCastingAbilityStoreAtOnce() {
    TClassEditor editor;
    editor.SetClass(cls);
    Open(editor);
    Type(editor.NameBox(), QStringLiteral("Wu Jen"));
    QTest::mouseClick(editor.HitDieBox(), Qt::LeftButton);
    QCOMPARE(cls->GetName(), std::string("Wu Jen"));
    ShowPage(editor.Pages(), 1);
    SetChecked(editor.FlagBox(TClassEditor::fDivineSpells), true);
    Choose(editor.CastingAbilityList(), 3);
    QCOMPARE(cls->CastingAbility, 3);
    QVERIFY(cls->DivineSpells);
    // Closing puts the old values back, so the checks have to stand before this line.
    editor.close();
  }

  // A click in a world list adds the skill to the class, and a click in the class's own list
  // removes it. No Ok is involved, so the class is checked while the editor is still open.
  void skillListsActAtOnce() {
    TClassEditor editor;
    editor.SetClass(cls);
    Open(editor);
    ShowPage(editor.Pages(), 3);
    ClickListRow(editor.MainWorldSkills(), 2);
    ClickListRow(editor.MainWorldSkills(), 0);
    // A second click on the same row must not add the skill twice: three clicks leave two skills,
    // in the order in which they were clicked, with Spellcraft first.
    ClickListRow(editor.MainWorldSkills(), 2);
    QCOMPARE(cls->MainSkills.Count(), 2);
    QCOMPARE(cls->MainSkills.Items(0), World().FindSkill("Spellcraft"));
    ShowPage(editor.Pages(), 4);
    ClickListRow(editor.CrossWorldSkills(), 1);
    QCOMPARE(cls->CrossClassSkills.Count(), 1);
    QCOMPARE(cls->CrossClassSkills.Items(0), World().FindSkill("Jump"));
    ClickListRow(editor.CrossClassSkills(), 0);
    QVERIFY(cls->CrossClassSkills.Empty());
    ShowPage(editor.Pages(), 3);
    // Row 0 of the class's list is Spellcraft, the first one added, so Climb is left over.
    ClickListRow(editor.MainSkills(), 0);
    QCOMPARE(cls->MainSkills.Count(), 1);
    QCOMPARE(cls->MainSkills.Items(0), World().FindSkill("Climb"));
    // Removing a skill from the class must leave the world's own list of skills alone.
    QCOMPARE(World().Skills.Count(), 3);
  }

  void levelsAndBaseEffectsOpenTheEffectsEditor() {
    AddAbility(cls, 1, "Summon familiar", 0);
    AddAbility(cls, 3, "Familiar improves", 0);
    TClassEditor editor;
    editor.SetClass(cls);
    Open(editor);
    // Level 3 with its class abilities first; its ability editor knows the
    // class and level, so it lists level 1 below it.
    WhenModal<TAffectEditor>([this](TAffectEditor* effects) {
      // Comparing addresses shows that the effects editor works on the level inside the class and
      // not on a copy.
      QCOMPARE(effects->Affected(), &cls->LevelAt(3));
      QCOMPARE(effects->Pages->currentIndex(), int(TAffectEditor::pgClassAbilities));
      QTreeWidget* view = effects->ClassAbilityView;
      QCOMPARE(view->topLevelItemCount(), 1);
      WhenModal<TClassAbilityEditor>([](TClassAbilityEditor* ability) {
        QCOMPARE(ability->NameBox()->text(), QStringLiteral("Familiar improves"));
        QCOMPARE(ability->LowerGroups()->count(), 1);
        QCOMPARE(ability->LowerGroups()->item(0)->text(), QStringLiteral("[0] Summon familiar"));
        ability->close();
      });
      // The handler for the ability editor is registered above, since this double click returns
      // only after that window has closed.
      DoubleClickRow(view, view->model()->index(0, 0));
      effects->close();
    });
    // Rows count from 0, so row 2 is level 3.
    DoubleClickRow(editor.LevelList(), editor.LevelList()->model()->index(2, 0));
    QVERIFY(!QApplication::activeModalWidget());

    ShowPage(editor.Pages(), 2);
    WhenModal<TAffectEditor>([this](TAffectEditor* effects) {
      QCOMPARE(effects->windowTitle(), QStringLiteral("Class base Affect Editor - Tamsholt 3e"));
      // The class is itself a TAffected, and its base effects are edited on the same object; the
      // cast gives both sides of the comparison the same type.
      QCOMPARE(effects->Affected(), static_cast<TAffected*>(cls));
      effects->close();
    });
    QTest::mouseClick(editor.BaseEffectsButton(), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
  }

  // Cancel, Escape and the close box leave the class as it was: the fields
  // stored at a click, the skill lists, a level's effects and its renamed
  // ability included; the character lets go of the abilities made anew.
  void cancelLeavesTheClassAsItWas() {
    cls->HitDie = 4;
    cls->ForbiddenAlignments = 0;
    TClassAbility* familiar = AddAbility(cls, 1, "Summon familiar", 0);
    TCharacter hero;
    TTrainedClass* trained = hero.AddClass(cls);
    // Fills the character's list of abilities, which then points at the objects held by the class.
    // That is what makes a cancel delicate: when the abilities are made anew, these pointers must
    // be dropped.
    hero.Recalculate();
    QCOMPARE(trained->FreeAbilities.Count(), 1);
    // Tells the editors which character is being worked on, so that its pointers can be cleared
    // when a class is put back.
    SetEditedCharacter(&hero);
    enum TWay { wCancel, wEscape, wCloseBox, wOk };
    // wOk has to come last, as it keeps the changes; the three ways before it leave the class as
    // the next round expects to find it.
    for (TWay way : {wCancel, wEscape, wCloseBox, wOk}) {
      // Taken before the editor sees the class, so that the comparison below covers the whole
      // entry and not just the fields named here.
      const std::string before = EntrySnapshot(*cls);
      TClassEditor editor;
      editor.SetClass(cls);
      Open(editor);
      QCOMPARE(editor.OkButton()->text(), QStringLiteral("&Ok"));
      QCOMPARE(editor.CancelButton()->text(), QStringLiteral("&Cancel"));
      Type(editor.NameBox(), QStringLiteral("Witch"));
      Type(editor.HitDieBox(), QStringLiteral("6"));
      QTest::mouseClick(editor.HitDieBox(), Qt::LeftButton);  // stores at once
      QCOMPARE(cls->GetName(), std::string("Witch"));
      ShowPage(editor.Pages(), 2);
      ToggleRow(editor.AlignmentList(), 8);
      QCOMPARE(cls->ForbiddenAlignments, 256);
      ShowPage(editor.Pages(), 3);
      ClickListRow(editor.MainWorldSkills(), 0);
      QCOMPARE(cls->MainSkills.Count(), 1);
      // Renames the ability and gives the level 3 hit points. Closing the effects editor keeps
      // both, so they are already in the class when the class editor is left.
      WhenModal<TAffectEditor>([](TAffectEditor* effects) {
        QTreeWidget* view = effects->ClassAbilityView;
        WhenModal<TClassAbilityEditor>([](TClassAbilityEditor* ability) {
          Type(ability->NameBox(), QStringLiteral("Evil eye"));
          QTest::mouseClick(ability->OkButton(), Qt::LeftButton);
        });
        DoubleClickRow(view, view->model()->index(0, 0));
        ShowPage(effects->Pages, 0);
        Type(effects->HitPointsEdit, QStringLiteral("3"));
        effects->close();
      });
      ShowPage(editor.Pages(), 0);
      DoubleClickRow(editor.LevelList(), editor.LevelList()->model()->index(0, 0));
      // Without these checks the restore below could pass merely because nothing had been changed.
      QCOMPARE(cls->LevelAt(1).Points.HitPoints, 3);
      QCOMPARE(cls->LevelAt(1).ClassAbilities.Items(0)->GetName(), std::string("Evil eye"));
      switch (way) {
        case wCancel: QTest::mouseClick(editor.CancelButton(), Qt::LeftButton); break;
        case wEscape: QTest::keyClick(&editor, Qt::Key_Escape); break;
        case wCloseBox: editor.close(); break;
        case wOk: QTest::mouseClick(editor.OkButton(), Qt::LeftButton); break;
      }
      QVERIFY(!editor.isVisible());
      if (way == wOk) {
        QCOMPARE(cls->GetName(), std::string("Witch"));
        QCOMPARE(cls->HitDie, 6);
        QCOMPARE(cls->LevelAt(1).ClassAbilities.Items(0), familiar);  // not made anew
        QCOMPARE(familiar->GetName(), std::string("Evil eye"));
        // Leaves the loop: the checks that follow are for the three ways that undo the changes.
        break;
      }
      QVERIFY2(EntrySnapshot(*cls) == before, "the class as it was");
      QCOMPARE(cls->GetName(), std::string("Sorcerer"));
      QCOMPARE(cls->HitDie, 4);
      QCOMPARE(cls->ForbiddenAlignments, 0);
      QCOMPARE(cls->MainSkills.Count(), 0);
      QCOMPARE(cls->LevelAt(1).Points.HitPoints, 0);
      QCOMPARE(cls->LevelAt(1).ClassAbilities.Count(), 1);
      // The undo built a new ability, so the old pointer is no longer valid and must be fetched
      // again before it is used.
      familiar = cls->LevelAt(1).ClassAbilities.Items(0);
      QCOMPARE(familiar->GetName(), std::string("Summon familiar"));
      // The character held the old ability: it lets go, and lists the new one again.
      QCOMPARE(trained->FreeAbilities.Count(), 0);
      hero.Recalculate();
      QCOMPARE(trained->FreeAbilities.Count(), 1);
      QCOMPARE(trained->FreeAbilities.Items(0), familiar);
    }
    // The hero is a local variable; the editors must not keep its address after this test ends.
    SetEditedCharacter(nullptr);
  }

  // ---- quick class tool -------------------------------------------------------------
  void classToolOpensFromTheClassEditorAndStoresOnClose() {
    // A gain of 1 at each of the 20 levels, which the tool has to show as running totals from 1 to
    // 20.
    for (int level = 1; level <= 20; ++level) cls->LevelAt(level).Points.SetToHit(0, 1);
    cls->LevelAt(1).Points.SetArcane(0, 5);
    // Having no such attack counts as -1, so a gain of 2 at level 6 makes a total of 1. The column
    // shows five empty cells and then 1.
    cls->LevelAt(6).Points.SetToHit(1, 2);
    TClassEditor editor;
    editor.SetClass(cls);
    Open(editor);
    WhenModal<TClassToolWindow>([](TClassToolWindow* tool) {
      QCOMPARE(tool->windowTitle(), QStringLiteral("Quick Class Editor"));
      QTableWidget* bab = tool->Grid(TToolGrid::BaB);
      QStringList oneToTwenty;
      for (int i = 1; i <= 20; ++i) oneToTwenty << QString::number(i);
      QCOMPARE(Column(bab, 0), oneToTwenty);
      QCOMPARE(Column(bab, 1).mid(0, 6), (QStringList{"", "", "", "", "", "1"}));
      QCOMPARE(bab->verticalHeaderItem(0)->text(), QStringLiteral("1"));

      // The 2 in the first row fills the rest with 2 plus half the level, rounded down: 3 at
      // levels 2 and 3, 12 at level 20.
      TypeCell(tool->Grid(TToolGrid::Saves), 0, 1, QStringLiteral("2"));
      QCOMPARE(Column(tool->Grid(TToolGrid::Saves), 1),
               (QStringList{"2", "3", "3", "4", "4", "5", "5", "6", "6", "7", "7", "8", "8", "9", "9", "10", "10",
                            "11", "11", "12"}));
      // Skill points aren't a running total: the number typed for level 1 is repeated on the rows
      // below and stored as 4 at each level.
      TypeCell(tool->Grid(TToolGrid::Skills), 0, 0, QStringLiteral("4"));
      QCOMPARE(Column(tool->Grid(TToolGrid::Skills), 0), QStringList(20, QStringLiteral("4")));
      ShowPage(tool->Pages(), 1);
      // An emptied cell means none and is stored as -1 at level 1, which differs from a typed 0.
      TypeCell(tool->Grid(TToolGrid::SpellsLearned), 0, 0, QString());
      QTest::mouseClick(tool->OkButton(), Qt::LeftButton);
    });
    QTest::mouseClick(editor.ClassToolButton(), Qt::LeftButton);
    // The totals 2, 3, 3 become the gains 2, 1, 0, and the step from 11 to 12 at level 20 is 1
    // again.
    QCOMPARE(cls->LevelAt(1).Saves.Reflex, 2);
    QCOMPARE(cls->LevelAt(2).Saves.Reflex, 1);
    QCOMPARE(cls->LevelAt(3).Saves.Reflex, 0);
    QCOMPARE(cls->LevelAt(20).Saves.Reflex, 1);
    QCOMPARE(cls->LevelAt(1).Points.SkillPoints, 4);
    QCOMPARE(cls->LevelAt(20).Points.SkillPoints, 4);
    QCOMPARE(cls->LevelAt(1).Points.GetArcane(0), -1);
    // The base attack was shown as totals but not edited; turning it into gains again must give
    // back the same numbers, including the 2 at level 6.
    for (int level = 1; level <= 20; ++level) QCOMPARE(cls->LevelAt(level).Points.GetToHit(0), 1);
    QCOMPARE(cls->LevelAt(1).Points.GetToHit(1), -1);
    QCOMPARE(cls->LevelAt(6).Points.GetToHit(1), 2);
  }

  void classToolWipesAndTheCloseBoxStores() {
    for (int level = 1; level <= 20; ++level) {
      cls->LevelAt(level).Points.SetToHit(0, 1);
      cls->LevelAt(level).Saves.Willpower = 1;
      cls->LevelAt(level).Points.SetBareHandToHit(0, 1);
    }
    TClassToolWindow tool;
    tool.SetClass(cls);
    Open(tool);
    // The skill table has no wipe button, and the lookup answers with null, so callers have to
    // check for it.
    QVERIFY(!tool.WipeButton(TToolGrid::Skills));
    QTest::mouseClick(tool.WipeButton(TToolGrid::Saves), Qt::LeftButton);
    // Wiped saves become 0, but wiped attacks become empty cells, because an attack can be missing
    // and a save can't.
    QCOMPARE(Column(tool.Grid(TToolGrid::Saves), 2), QStringList(20, QStringLiteral("0")));
    QTest::mouseClick(tool.WipeButton(TToolGrid::BaB), Qt::LeftButton);
    QCOMPARE(Column(tool.Grid(TToolGrid::BaB), 0), QStringList(20, QString()));
    ShowPage(tool.Pages(), 2);
    // Wiping the base attack must not spill over into the unarmed attacks, which still add up to
    // 20.
    QCOMPARE(tool.Grid(TToolGrid::Barehanded)->item(19, 0)->text(), QStringLiteral("20"));
    tool.close();
    // Level 1 holds the starting value, -1 for none. Level 10 holds the change from none to none,
    // which is 0.
    QCOMPARE(cls->LevelAt(1).Points.GetToHit(0), -1);
    QCOMPARE(cls->LevelAt(10).Points.GetToHit(0), 0);
    QCOMPARE(cls->LevelAt(10).Saves.Willpower, 0);
    QCOMPARE(cls->LevelAt(10).Points.GetBareHandToHit(0), 1);
  }

  // The difference between two totals must itself fit into 32 bits. From -2147483648 to 2147483647
  // it would be 4294967295, so closing is refused even though both totals are valid numbers.
  void classToolRefusesTotalsThatDoNotFit() {
    TClassToolWindow tool;
    tool.SetClass(cls);
    Open(tool);
    TypeCell(tool.Grid(TToolGrid::BaB), 0, 0, QStringLiteral("-2147483648"));
    TypeCell(tool.Grid(TToolGrid::BaB), 1, 0, QStringLiteral("2147483647"));
    // A good value next to the bad pair: it must not reach the class when the storing is refused.
    TypeCell(tool.Grid(TToolGrid::Skills), 0, 0, QStringLiteral("6"));
    tool.close();
    QVERIFY(tool.isVisible());
    QCOMPARE(Dialogs::Shown().size(), 1);
    QCOMPARE(cls->LevelAt(1).Points.SkillPoints, 0);  // nothing stored
    // From 1 to 2147483647 is a gain of 2147483646, which fits.
    TypeCell(tool.Grid(TToolGrid::BaB), 0, 0, QStringLiteral("1"));
    // From 2147483647 at level 2 to none at level 3 goes down: asked, and stored as it is.
    Dialogs::SetNextChoice(0);
    tool.close();
    QVERIFY(!tool.isVisible());
    QCOMPARE(Dialogs::Shown().size(), 2);
    QVERIFY(Dialogs::Shown().last().contains(QStringLiteral("Base attack, attack 1: 2147483647 at level 2, none at level 3")));
    QCOMPARE(cls->LevelAt(1).Points.SkillPoints, 6);
    QCOMPARE(cls->LevelAt(1).Points.GetToHit(0), 1);
    QCOMPARE(cls->LevelAt(2).Points.GetToHit(0), 2147483646);
    // None counts as -1, and -1 less 2147483647 is exactly the smallest 32-bit number: the
    // furthest fall that can still be stored.
    QCOMPARE(cls->LevelAt(3).Points.GetToHit(0), std::numeric_limits<std::int32_t>::min());  // back to none
  }

  // Follows one bad cell through its life: reported while typed, kept and marked after Return,
  // refused on Ok, and cleared of its mark once a number replaces it.
  void classToolCellsTakeNumbersOnly() {
    TClassToolWindow tool;
    tool.SetClass(cls);
    Open(tool);
    QTest::mouseClick(tool.PresetButton(QStringLiteral("Base attack full")), Qt::LeftButton);
    QTableWidget* bab = tool.Grid(TToolGrid::BaB);
    // While typed, the cell's box names the problem.
    bab->setFocus();
    bab->setCurrentCell(1, 0);
    // F2 opens the edit box inside the cell. The box exists only while the cell is being edited,
    // which is why it is fetched here and checked for null.
    QTest::keyClick(bab, Qt::Key_F2);
    auto* box = qobject_cast<QLineEdit*>(bab->indexWidget(bab->model()->index(1, 0)));
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("+1/+2"));
    QCOMPARE(NumberFieldProblem(box), QStringLiteral("\"+1/+2\" is not a whole number"));
    QTest::keyClick(box, Qt::Key_Return);
    // Lets the table finish taking over the text and closing the box before the cell itself is
    // read.
    QApplication::processEvents();
    // The wrong text stays in the cell, so that the user can mend it instead of typing it all
    // again.
    QCOMPARE(bab->item(1, 0)->text(), QStringLiteral("+1/+2"));
    QCOMPARE(bab->item(1, 0)->toolTip(), QStringLiteral("\"+1/+2\" is not a whole number"));
    QVERIFY(!bab->item(1, 0)->icon().isNull());  // marked

    QTest::mouseClick(tool.OkButton(), Qt::LeftButton);
    QVERIFY(tool.isVisible());
    QCOMPARE(Dialogs::Shown().size(), 1);
    // The message counts from 1 where the table counts from 0: row 1, column 0 is level 2, attack
    // 1.
    QVERIFY2(Dialogs::Shown().first().startsWith(QStringLiteral("BaB, level 2, attack 1: \"+1/+2\" is not a whole number")),
             qPrintable(Dialogs::Shown().first()));
    QCOMPARE(cls->LevelAt(2).Points.GetToHit(0), 0);  // nothing stored

    TypeCell(bab, 1, 0, QStringLiteral("2"));
    QVERIFY(bab->item(1, 0)->icon().isNull());
    QCOMPARE(bab->item(1, 0)->toolTip(), QStringLiteral("total at this level"));
    QTest::mouseClick(tool.OkButton(), Qt::LeftButton);
    QVERIFY(!tool.isVisible());
    // The full preset gives 1 at level 1, so the total of 2 is stored as a gain of 1.
    QCOMPARE(cls->LevelAt(2).Points.GetToHit(0), 1);
  }

  void addSpellcasterFeatsCreatesMissingFeats() {
    // Makes sure that the feat is really missing at the start; otherwise finding it later would
    // prove nothing.
    QVERIFY(!World().FindFeat("Craft Wondrous"));
    TClassToolWindow tool;
    tool.SetClass(cls);
    Open(tool);
    ShowPage(tool.Pages(), 3);
    QTest::mouseClick(tool.SpellcasterFeatsButton(), Qt::LeftButton);
    TBaseFeat* wondrous = World().FindFeat("Craft Wondrous");
    QVERIFY(wondrous);
    // Scribe Scroll was there from Init(), so the button created seven feats and used the existing
    // one instead of doubling it.
    QCOMPARE(World().Feats.Count(), 8);
    QVERIFY(cls->LevelAt(3).SelectableFeats.Contains(wondrous));
    QCOMPARE(cls->LevelAt(1).SelectableFeats.Items(0), World().FindFeat("Scribe Scroll"));
    QTest::mouseClick(tool.SpellcasterFeatsButton(), Qt::LeftButton);
    // The second click must add nothing: level 3 still offers four feats, not eight.
    QCOMPARE(cls->LevelAt(3).SelectableFeats.Count(), 4);
    tool.close();
  }

  // Fills the tables with the preset buttons alone and checks them twice, as totals in the cells
  // and, after Ok, as gains in the class.
  void classToolPresetsFillAClassInAFewClicks() {
    TClassToolWindow tool;
    tool.SetClass(cls);
    Open(tool);
    for (const char* name : {"Base attack half", "Fortitude poor", "Reflex poor", "Will good"})
      QTest::mouseClick(tool.PresetButton(QString::fromLatin1(name)), Qt::LeftButton);
    QTableWidget* bab = tool.Grid(TToolGrid::BaB);
    QCOMPARE(Column(bab, 0).mid(0, 4), (QStringList{"0", "1", "1", "2"}));
    // At level 12 half the level is 6, which brings a second attack at 1. At level 11 it is 5, so
    // the cell above is empty and its tool tip says why.
    QCOMPARE(bab->item(11, 1)->text(), QStringLiteral("1"));  // +6/+1 at level 12
    QCOMPARE(bab->item(10, 1)->toolTip(), QStringLiteral("no such attack at this level"));
    QCOMPARE(tool.Grid(TToolGrid::Saves)->item(2, 2)->text(), QStringLiteral("3"));
    QCOMPARE(tool.Grid(TToolGrid::Saves)->item(2, 0)->text(), QStringLiteral("1"));

    ShowPage(tool.Pages(), 1);
    QCOMPARE(tool.CasterTables()->count(), 7);
    Choose(tool.CasterTables(), 1);  // Sorcerer: per day and known
    QTest::mouseClick(tool.FillSpellsButton(), Qt::LeftButton);
    QTableWidget* known = tool.Grid(TToolGrid::SpellsKnown);
    QCOMPARE(known->item(3, 2)->text(), QStringLiteral("1"));
    // Chosen after the Sorcerer on purpose: the numbers of spells known that the first table
    // filled in must be gone again, not left beside the Wizard's.
    Choose(tool.CasterTables(), 0);  // Wizard: per day, known without a limit
    QTest::mouseClick(tool.FillSpellsButton(), Qt::LeftButton);
    QTableWidget* perDay = tool.Grid(TToolGrid::SpellsLearned);
    // Row 2 is level 3, with the columns for spell levels 0 to 3. The last one is empty rather
    // than 0, since there are no spells of that level yet.
    QCOMPARE((QStringList{perDay->item(2, 0)->text(), perDay->item(2, 1)->text(), perDay->item(2, 2)->text(),
                          perDay->item(2, 3)->text()}),
             (QStringList{"4", "2", "1", ""}));
    QCOMPARE(perDay->item(2, 3)->toolTip(), QStringLiteral("no spells of this level"));
    // An empty cell says nothing to a screen reader, so the tool tip's words are given to it as
    // well.
    QCOMPARE(perDay->item(2, 3)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("no spells of this level"));
    QCOMPARE(known->item(3, 2)->text(), QString());
    QCOMPARE(known->item(3, 2)->toolTip(), QStringLiteral("known without a limit"));
    QTest::mouseClick(tool.OkButton(), Qt::LeftButton);

    QVERIFY(!tool.isVisible());
    QCOMPARE(Dialogs::Shown().size(), 0);  // no published table goes down
    QCOMPARE(cls->LevelAt(1).Points.GetToHit(0), 0);
    QCOMPARE(cls->LevelAt(2).Points.GetToHit(0), 1);
    // From none (-1) at level 11 to 1 at level 12 is a gain of 2; spells of level 2, new at level
    // 3 with a total of 1, are stored as 2 in the same way.
    QCOMPARE(cls->LevelAt(12).Points.GetToHit(1), 2);
    QCOMPARE(cls->LevelAt(1).Saves.Willpower, 2);
    QCOMPARE(cls->LevelAt(3).Saves.Fortitude, 1);
    QCOMPARE(cls->LevelAt(1).Points.GetArcane(1), 1);
    QCOMPARE(cls->LevelAt(3).Points.GetArcane(2), 2);
    // With no limit on the spells known, the cell is empty and the stored value is -1, as for
    // none.
    QCOMPARE(cls->LevelAt(1).Points.GetKnownArcane(0), -1);
  }

  // Choice 0 stores. Closing the question without a choice (-1) must count as going back, just
  // like choice 1, so that nothing is stored by accident.
  void classToolAsksBeforeStoringATotalThatGoesDown_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stored");
    QTest::newRow("store") << 0 << true;
    QTest::newRow("back to the tables") << 1 << false;
    QTest::newRow("question closed") << -1 << false;
  }
  void classToolAsksBeforeStoringATotalThatGoesDown() {
    QFETCH(int, answer);
    QFETCH(bool, stored);
    TClassToolWindow tool;
    tool.SetClass(cls);
    Open(tool);
    QTest::mouseClick(tool.PresetButton(QStringLiteral("Base attack full")), Qt::LeftButton);
    TypeCell(tool.Grid(TToolGrid::BaB), 4, 0, QStringLiteral("3"));  // 4 at level 4, 3 at 5
    ShowPage(tool.Pages(), 1);
    TypeCell(tool.Grid(TToolGrid::SpellsLearned), 0, 1, QStringLiteral("2"));  // none from level 2
    Dialogs::SetNextChoice(answer);
    QTest::mouseClick(tool.OkButton(), Qt::LeftButton);
    // Both falls are gathered into a single question instead of one question for each.
    QCOMPARE(Dialogs::Shown().size(), 1);
    const QString question = Dialogs::Shown().first();
    QVERIFY2(question.contains(QStringLiteral("Base attack, attack 1: 4 at level 4, 3 at level 5")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("Spells per day of level 1: 2 at level 1, none at level 2")),
             qPrintable(question));
    QCOMPARE(tool.isVisible(), !stored);
    // Stored, the fall from 4 to 3 is a gain of -1. Otherwise the class keeps its untouched
    // values, 0 at a later level and -1 for no attack at level 1.
    QCOMPARE(cls->LevelAt(5).Points.GetToHit(0), stored ? -1 : 0);
    QCOMPARE(cls->LevelAt(1).Points.GetToHit(0), stored ? 1 : -1);
    if (!stored) {
      // Mended, it stores without asking again.
      ShowPage(tool.Pages(), 0);
      // With 5 after 4 and the lone spell cell emptied, no total goes down any more, so closing
      // stores without a second question.
      TypeCell(tool.Grid(TToolGrid::BaB), 4, 0, QStringLiteral("5"));
      ShowPage(tool.Pages(), 1);
      TypeCell(tool.Grid(TToolGrid::SpellsLearned), 0, 1, QString());
      tool.close();
      QVERIFY(!tool.isVisible());
      QCOMPARE(Dialogs::Shown().size(), 1);
      QCOMPARE(cls->LevelAt(5).Points.GetToHit(0), 1);
    }
  }

  // ---- class ability editor ------------------------------------------------------------
  void classAbilityEditorStoresAndListsLowerGroups() {
    AddAbility(cls, 1, "Sneak attack +1d6", 4);
    AddAbility(cls, 1, "Trapfinding", 0);
    AddAbility(cls, 2, "Evasion", 0);
    AddAbility(cls, 3, "Sneak attack +2d6", 4);
    AddAbility(cls, 3, "Trap sense", 5, true);
    TClassAbility* edited = AddAbility(cls, 5, "Sneak attack +3d6", 4);
    TClassAbilityEditor editor;
    QCOMPARE(editor.windowTitle(), QStringLiteral("Class Ability Editor - Tamsholt 3e"));
    editor.SetAbility(edited);
    // The list of lower groups depends on this call: the ability alone doesn't tell which class
    // and level it belongs to.
    editor.SetAbilityOwner(cls, 5);
    Open(editor);
    QCOMPARE(editor.NameBox()->text(), QStringLiteral("Sneak attack +3d6"));
    QCOMPARE(editor.GroupBox()->text(), QStringLiteral("4"));
    QVERIFY(!editor.OptionalBox()->isChecked());
    QStringList lines;
    for (int i = 0; i < editor.LowerGroups()->count(); ++i) lines << editor.LowerGroups()->item(i)->text();
    // The list runs from the highest lower level down. Group 4 appears once, with its level 3
    // entry standing for the one of level 1, while both abilities of group 0 are listed. The
    // optional Trap sense is left out, and so is the edited ability itself.
    QCOMPARE(lines, (QStringList{"[4] Sneak attack +2d6", "[0] Evasion", "[0] Trapfinding"}));

    Type(editor.NameBox(), QStringLiteral("Sneak attack +3d6 (improved)"));
    Type(editor.GroupBox(), QStringLiteral("7"));
    SetChecked(editor.OptionalBox(), true);
    // Here the close box stores, unlike in the class editor, where it undoes the changes.
    editor.close();
    QCOMPARE(edited->GetName(), std::string("Sneak attack +3d6 (improved)"));
    QCOMPARE(edited->AbilityGroup, 7);
    QVERIFY(edited->Optional);
  }

  // Tries both ends of the range 0 to 255 and the first number beyond each. A refused text leaves
  // the 3 that the ability started with, while an empty box is accepted and stored as 0.
  void classAbilityGroupOutsideTheMarksIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("stored");
    QTest::newRow("256") << "256" << true << 3;
    QTest::newRow("-1") << "-1" << true << 3;
    QTest::newRow("255") << "255" << false << 255;
    QTest::newRow("0") << "0" << false << 0;
    QTest::newRow("x") << "x" << true << 3;
    QTest::newRow("empty") << "" << false << 0;
  }
  void classAbilityGroupOutsideTheMarksIsRefused() {
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(int, stored);
    TClassAbility* ability = AddAbility(cls, 2, "Bonus feat", 3);
    TClassAbilityEditor editor;
    editor.SetAbility(ability);
    editor.SetAbilityOwner(cls, 2);
    Open(editor);
    Type(editor.GroupBox(), text);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(editor.isVisible(), refused);
    QCOMPARE(ability->AbilityGroup, stored);
    QCOMPARE(Dialogs::Shown().size(), refused ? 1 : 0);
    if (refused) {
      // After a refusal the window is still usable: a good number followed by Return in the box
      // stores and closes, as Ok would.
      Type(editor.GroupBox(), QStringLiteral("9"));
      QTest::keyClick(editor.GroupBox(), Qt::Key_Return);
      QVERIFY(!editor.isVisible());
      QCOMPARE(ability->AbilityGroup, 9);
    }
  }

  // The editor would refuse a group of 300, but a class can hold one that didn't come through it.
  // Listing the lower groups must then end with one message and an empty list instead of failing.
  void lowerGroupsFromAFileOutsideTheMarksStopWithAMessage() {
    AddAbility(cls, 1, "Old", 300);
    TClassAbility* edited = AddAbility(cls, 2, "New", 0);
    TClassAbilityEditor editor;
    editor.SetAbility(edited);
    editor.SetAbilityOwner(cls, 2);
    Open(editor);
    QCOMPARE(editor.LowerGroups()->count(), 0);
    QCOMPARE(Dialogs::Shown().size(), 1);
    // The edited ability has a valid group of its own, so the bad one at level 1 must not stop the
    // window from closing.
    editor.close();
    QVERIFY(!editor.isVisible());
  }

  // ---- pictures -------------------------------------------------------------------
  void pictures() {
    // Fills the class so that the tables in the pictures have something to show, with a second
    // ability at a lower level for the list of the ability editor.
    for (int level = 1; level <= 20; ++level) {
      cls->LevelAt(level).Points.SetToHit(0, 1);
      cls->LevelAt(level).Points.SkillPoints = 2;
    }
    cls->LevelAt(1).Points.SetArcane(0, 5);
    TClassAbility* ability = AddAbility(cls, 2, "Familiar", 0);
    AddAbility(cls, 1, "Summon familiar", 0);
    TClassEditor classEditor;
    classEditor.SetClass(cls);
    TClassToolWindow tool;
    tool.SetClass(cls);
    TClassAbilityEditor abilityEditor;
    abilityEditor.SetAbility(ability);
    abilityEditor.SetAbilityOwner(cls, 2);
    // The pages pointer may be null: the ability editor has no tabs and counts as a single page
    // below.
    struct Shot { QDialog* window; QTabWidget* pages; const char* name; };
    const Shot shots[] = {{&classEditor, classEditor.Pages(), "class"},
                          {&tool, tool.Pages(), "classtool"},
                          {&abilityEditor, nullptr, "classability"}};
    for (const Shot& shot : shots) {
      shot.window->show();
      QVERIFY(QTest::qWaitForWindowExposed(shot.window));
      const int pageCount = shot.pages ? shot.pages->count() : 1;
      for (int page = 0; page < pageCount; ++page) {
        if (shot.pages) shot.pages->setCurrentIndex(page);
        // Only labels on the page in front are visible, so the search is repeated for each page.
        // Labels that wrap are passed over, since their preferred width may exceed the space they
        // have; any other label wider than its place would be cut off.
        for (const QLabel* label : shot.window->findChildren<QLabel*>()) {
          if (!label->isVisible() || label->wordWrap()) continue;
          QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        }
        // The page number keeps the names apart, for example class-0 and class-1 for the first two
        // pages of the class editor.
        KeepPicture(shot.window, QStringLiteral("%1-%2").arg(QLatin1String(shot.name)).arg(page));
      }
      shot.window->hide();
    }
  }
};

int main(int argc, char** argv) { return RunGuiTest<TestClassEditors>(argc, argv); }
#include "test_classeditors.moc"
