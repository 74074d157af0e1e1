// The effects editor on real objects of a small world: loading and storing
// every field, bad numbers, the pick lists and bulk buttons, skills, class
// abilities and the requirements editor.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "character/DNDCharacter.h"
#include "editors/EditorLauncher.h"
#include "editors/FrmAffectedEditor.h"
#include "editors/FrmClassAbilityEditor.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "support/ModalHelper.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/NumberField.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

namespace {
// Keeps the list's own order and any duplicates, so a comparison with the result checks the order
// of adding and the absence of doubles as well as the content.
std::vector<std::string> Names(const TPrimalDNDList& list) {
  std::vector<std::string> out;
  for (const TPrimalDNDObject* o : list.Raw()) out.push_back(o->GetName());
  return out;
}

using Strings = std::vector<std::string>;

// Changes the page with a real click on its tab. A failing QCOMPARE leaves only this helper, not
// the calling test, which carries on after the failure is recorded.
void ShowPage(TAffectEditor& e, int page) {
  QTabBar* bar = e.Pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
  QCOMPARE(e.Pages->currentIndex(), page);
}

// Takes a row counted from the start of the list, not from the top of the view. It scrolls down
// only, so a row above the first visible one must not be asked for.
void ClickRow(TDNDListBox* list, int row) {
  // Scrolled into sight first, as a user would.
  if (row >= list->FirstVisible() + list->VisibleRows()) list->ScrollBar()->setValue(row - list->VisibleRows() + 1);
  // Read again after the scrolling, because the first visible row may have moved. With 10 rows in
  // view, row 12 sets the scroll bar to 3 and becomes view row 9, the last one in sight.
  row -= list->FirstVisible();
  // A row past the last entry is still clicked, in the empty area beneath, which is how a test
  // checks that such a click does nothing.
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, list->TopStrip() + row * TDNDListBox::RowHeight + 16));
}

// Clicks right of the text area and low in the row, where the decrease arrow is. Unlike ClickRow
// it neither scrolls nor subtracts the first visible row, so the row must be counted from the top
// of the view.
void ClickDownArrow(TDNDListBox* list, int row) {
  QTest::mouseClick(list, Qt::LeftButton, {},
                    QPoint(list->TextAreaWidth() + 8, list->TopStrip() + row * TDNDListBox::RowHeight + 20));
}

// Edits a grid cell as a user does: F2, the text, Return.
void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text) {
  // F2 opens the editor of the current cell, so the cell has to be made current first.
  grid->setCurrentCell(row, column);
  QTest::keyClick(grid, Qt::Key_F2);
  // Item views create their cell editor as a child of the viewport, which is why it is searched
  // for there. Without one the helper stops here.
  auto* editor = grid->viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  TypeInto(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The view commits the text through a queued call.
  QCoreApplication::processEvents();
  // A closed cell editor is deleted later, not at once. Forcing that deletion now keeps the next
  // findChild from returning the old editor instead of the new one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The grid must hold exactly what was typed, even when it is no number: the test of a bad cell
  // relies on "d6" staying in place until Ok.
  QCOMPARE(grid->item(row, column)->text(), text);
}
}  // namespace

// Drives a TAffectEditor with mouse and keys and then reads the edited object directly. Init fills
// a small world for the test functions, and the row numbers they click follow the order in which
// it creates the entries, so changing that order changes what the clicks hit.
class AffectEditorTest : public TGuiTest {
  Q_OBJECT

public:
  AffectEditorTest() : TGuiTest(99, TWorldReset::Emptied) {}

protected:
  // Rows that result from the order here: feats 0 Alertness, 1 Dodge, 2 Power Attack; skills 0
  // Climb, 1 Craft; languages 0 Common, 1 Elven; weapons 0 Club to 4 Greataxe.
  void Init() override {
    World().CurrentGroup = 0;
    for (const char* feat : {"Alertness", "Dodge", "Power Attack"}) World().FindOrCreateFeat(feat);
    World().FindOrCreateSkill("Climb");
    // Craft is the skill with parameters, so adding it asks for one, while Climb is added without
    // a question. Parameter index 1 is "Traps".
    World().FindOrCreateSkill("Craft")->Parameters = {"Bows", "Traps"};
    for (const char* language : {"Common", "Elven"}) World().FindOrCreateLanguage(language);
    // The categories are mixed on purpose of order: simple weapons stand at 0 and 2, martial ones
    // at 1 and 4, so a bulk button has to pick them out and still keep the world's order.
    const struct {
      const char* Name;
      std::int32_t Category;
    } weapons[] = {{"Club", wcSimple}, {"Longsword", wcMartial}, {"Dagger", wcSimple},
                   {"Bastard Sword", wcExotic}, {"Greataxe", wcMartial}};
    for (const auto& w : weapons) World().FindOrCreateWeapon(w.Name)->Category = w.Category;
    // The second "Longsword" a reference before the weapon section leaves.
    stray = NewCatalogueObject<TWeapon>();
    // Only the name equals that of the Longsword created above. As the object is another one, a
    // comparison by pointer and one by name give different answers.
    stray->SetName("Longsword");
  }

  TWeapon* stray = nullptr;

private slots:
  // Both ways of leaving the window run through the same checks, since the close box has to store
  // just as the Ok button does.
  void loadsAndStoresEveryField_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Ok button") << false;
    QTest::newRow("close box") << true;
  }

  // Gives each field a value of its own, checks that the editor shows it, changes everything and
  // closes. Distinct values make a box that is tied to the wrong field show up in either
  // direction.
  void loadsAndStoresEveryField() {
    QFETCH(bool, closeBox);
    TBaseFeat* feat = World().FindFeat("Dodge");
    TOtherPoints& p = feat->Points;
    for (int i = 0; i < 6; ++i) feat->Abilities.Set(i, i + 1);
    feat->Saves.Fortitude = 7;
    feat->Saves.Reflex = 8;
    feat->Saves.Willpower = 9;
    p.SkillPoints = 10;
    p.Feats = 11;
    p.ClassAbilities = 12;
    p.HitPoints = 13;
    p.ArmorClass = 14;
    p.Speed = 15;
    p.BonusFeatCount = 16;
    p.Initiative = 17;
    p.ExtraCasterLevel = 18;
    for (int a = 0; a < 5; ++a) {
      // The fifth attack gets -1 instead of 24, and the last known-spells entry below -1 instead
      // of 69, so negative numbers are covered in loading too.
      p.SetToHit(a, a == 4 ? -1 : 20 + a);
      p.SetDamage(a, 30 + a);
      p.SetBareHandToHit(a, 40 + a);
    }
    for (int s = 0; s < 10; ++s) {
      p.SetArcane(s, 50 + s);
      p.SetKnownArcane(s, s == 9 ? -1 : 60 + s);
    }

    TAffectEditor e;
    e.SetAffected(feat);
    e.show();
    QCOMPARE(e.windowTitle(), QStringLiteral("Effects Editor - Tamsholt 3e"));
    QCOMPARE(e.Pages->currentIndex(), int(TAffectEditor::pgGeneral));

    // Ties an edit box to its page and to a function that reads the matching field anew at each
    // call. The same entry thus serves to check the loading and, after closing, the storing.
    struct Box {
      QLineEdit* Edit;
      int Page;
      std::function<std::int32_t()> Field;
    };
    const std::vector<Box> boxes = {
        {e.AbilityEdits[0], 1, [&] { return feat->Abilities.Strength; }},
        {e.AbilityEdits[1], 1, [&] { return feat->Abilities.Dexterity; }},
        {e.AbilityEdits[2], 1, [&] { return feat->Abilities.Constitution; }},
        {e.AbilityEdits[3], 1, [&] { return feat->Abilities.Intelligence; }},
        {e.AbilityEdits[4], 1, [&] { return feat->Abilities.Wisdom; }},
        {e.AbilityEdits[5], 1, [&] { return feat->Abilities.Charisma; }},
        {e.FortitudeEdit, 1, [&] { return feat->Saves.Fortitude; }},
        {e.ReflexEdit, 1, [&] { return feat->Saves.Reflex; }},
        {e.WillpowerEdit, 1, [&] { return feat->Saves.Willpower; }},
        {e.SkillPointsEdit, 0, [&] { return p.SkillPoints; }},
        {e.FeatsEdit, 0, [&] { return p.Feats; }},
        {e.ClassAbilitiesEdit, 0, [&] { return p.ClassAbilities; }},
        {e.HitPointsEdit, 0, [&] { return p.HitPoints; }},
        {e.ArmorClassEdit, 0, [&] { return p.ArmorClass; }},
        {e.SpeedEdit, 0, [&] { return p.Speed; }},
        {e.BonusFeatsEdit, 0, [&] { return p.BonusFeatCount; }},
        {e.InitiativeEdit, 0, [&] { return p.Initiative; }},
        {e.ExtraCasterLevelEdit, 6, [&] { return p.ExtraCasterLevel; }},
    };
    // The loaded text is compared before it is overwritten. Adding 100 makes each new value differ
    // from the old one: Strength goes from 1 to 101, the extra caster level from 18 to 118.
    for (const Box& b : boxes) {
      QCOMPARE(b.Edit->text(), QString::number(b.Field()));
      ShowPage(e, b.Page);
      TypeInto(b.Edit, QString::number(b.Field() + 100));
    }
    // The grids: what was loaded, one cell typed, the others replaced.
    for (int a = 0; a < 5; ++a) {
      // Rows 0, 1 and 2 are to hit, damage and bare-hand to hit, with one column for each attack.
      // The replacement 100 * (r + 1) + a encodes both: row 1, column 3 becomes 203.
      QCOMPARE(e.AttackGrid->item(0, a)->text(), QString::number(p.GetToHit(a)));
      QCOMPARE(e.AttackGrid->item(1, a)->text(), QString::number(p.GetDamage(a)));
      QCOMPARE(e.AttackGrid->item(2, a)->text(), QString::number(p.GetBareHandToHit(a)));
      for (int r = 0; r < 3; ++r) e.AttackGrid->item(r, a)->setText(QString::number(100 * (r + 1) + a));
    }
    for (int s = 0; s < 10; ++s) {
      QCOMPARE(e.SpellGrid->item(0, s)->text(), QString::number(p.GetArcane(s)));
      QCOMPARE(e.SpellGrid->item(1, s)->text(), QString::number(p.GetKnownArcane(s)));
      // Row 0 holds the arcane values and row 1 the known ones, so level 4 gets 504 and 604.
      for (int r = 0; r < 2; ++r) e.SpellGrid->item(r, s)->setText(QString::number(500 + 100 * r + s));
    }
    ShowPage(e, 0);
    // This cell goes through the real cell editor, unlike the setText calls above. It must come
    // after the loops, which would otherwise overwrite the -7 with 203.
    TypeIntoCell(e.AttackGrid, 1, 3, QStringLiteral("-7"));
    ShowPage(e, 6);
    TypeIntoCell(e.SpellGrid, 1, 9, QStringLiteral("-1"));

    if (closeBox)
      e.close();
    else
      QTest::mouseClick(e.OkBtn, Qt::LeftButton);
    QVERIFY(!e.isVisible());
    // Compares in the opposite direction to the loop before: the fields now have to agree with the
    // boxes, which keep their text after the window has closed.
    for (const Box& b : boxes) QCOMPARE(QString::number(b.Field()), b.Edit->text());
    // Fixed numbers back up the loop, which would also pass if a box and its field had both kept
    // their old value.
    QCOMPARE(feat->Abilities.Strength, 101);
    QCOMPARE(p.ExtraCasterLevel, 118);
    for (int a = 0; a < 5; ++a) {
      QCOMPARE(p.GetToHit(a), 100 + a);
      // Column 3 expects the typed -7, the other columns the values set in the loop: 200, 201, 202
      // and 204.
      QCOMPARE(p.GetDamage(a), a == 3 ? -7 : 200 + a);
      QCOMPARE(p.GetBareHandToHit(a), 300 + a);
    }
    for (int s = 0; s < 10; ++s) {
      QCOMPARE(p.GetArcane(s), 500 + s);
      QCOMPARE(p.GetKnownArcane(s), s == 9 ? -1 : 600 + s);
    }
    QVERIFY(Dialogs::Shown().isEmpty());
  }

  // Unlike a bad grid cell, a bad number box keeps the window open and blocks all storing. The
  // starting values are not zero, so a field wrongly stored as 0 would be noticed.
  void badNumberBoxesAreNamedAndNotStoredAsZero() {
    TBaseFeat* feat = World().FindFeat("Dodge");
    feat->Points.Speed = 30;
    feat->Points.HitPoints = 5;
    feat->Abilities.Strength = 2;
    feat->Saves.Reflex = 1;
    TAffectEditor e;
    e.SetAffected(feat);
    e.show();
    TypeInto(e.SpeedEdit, QStringLiteral("30ft"));
    // The problem is reported while typing, before Ok is pressed, both to a screen reader and in
    // the tool tip.
    QCOMPARE(e.SpeedEdit->accessibleDescription(), QStringLiteral("\"30ft\" is not a whole number"));
    QCOMPARE(e.SpeedEdit->toolTip(), QStringLiteral("\"30ft\" is not a whole number"));
    TypeInto(e.HitPointsEdit, QString());  // empty: 0
    ShowPage(e, 1);
    TypeInto(e.AbilityEdits[0], QStringLiteral("1.5"));
    // Only digits, but beyond the 32-bit range, so it has to be refused for its size and not as
    // something other than a whole number.
    TypeInto(e.ReflexEdit, QStringLiteral("99999999999"));
    // The bad boxes of the page in view first, then those of other pages.
    const struct { QLineEdit* box; int page; const char* message; } refusals[] = {
        {e.AbilityEdits[0], 1, "Strength: \"1.5\" is not a whole number"},
        {e.ReflexEdit, 1, "Reflex: \"99999999999\" is too large a number"},
        {e.SpeedEdit, 0, "Speed: \"30ft\" is not a whole number"},
    };
    // Replacement texts in the order of the refusals above, one for each box.
    const char* const mended[] = {"-2", "3", "40"};
    // Each Ok reports a single box and turns to its page. Mending that box leads the next Ok to
    // the following one: Strength, Reflex, then Speed, which is on the other page.
    for (int i = 0; i < 3; ++i) {
      QTest::mouseClick(e.OkBtn, Qt::LeftButton);
      QVERIFY(e.isVisible());
      QVERIFY2(Dialogs::Shown().last().startsWith(QString::fromLatin1(refusals[i].message)),
               qPrintable(Dialogs::Shown().last()));
      QCOMPARE(e.Pages->currentIndex(), refusals[i].page);
      // Speed is still 30 even in the rounds that complain about another box, so the check of the
      // boxes comes before any storing.
      QCOMPARE(feat->Points.Speed, 30);  // nothing stored yet
      TypeInto(refusals[i].box, QString::fromLatin1(mended[i]));
      QCOMPARE(refusals[i].box->accessibleDescription(), QString());
    }
    QTest::mouseClick(e.OkBtn, Qt::LeftButton);
    QVERIFY(!e.isVisible());
    // Three refusals and no more: the fourth Ok finds nothing wrong and closes without a message.
    QCOMPARE(Dialogs::Shown().size(), 3);
    QCOMPARE(feat->Points.Speed, 40);
    // The box was emptied, which counts as 0 and not as a bad number, so the old 5 is replaced.
    QCOMPARE(feat->Points.HitPoints, 0);
    QCOMPARE(feat->Abilities.Strength, -2);
    QCOMPARE(feat->Saves.Reflex, 3);
  }

  // The editor that a grid opens for a cell reports a bad number during typing, as the plain boxes
  // do, and withdraws the report once the text is a number again.
  void gridCellsAreNamedWhileTyped() {
    TBaseFeat* feat = World().FindFeat("Dodge");
    TAffectEditor e;
    e.SetAffected(feat);
    e.show();
    for (QTableWidget* grid : {e.AttackGrid, e.SpellGrid}) {
      ShowPage(e, grid == e.AttackGrid ? 0 : TAffectEditor::pgSpells);
      grid->setFocus();
      grid->setCurrentCell(0, 1);
      QTest::keyClick(grid, Qt::Key_F2);
      auto* editor = grid->viewport()->findChild<QLineEdit*>();
      QVERIFY(editor);
      // Selecting the old text makes the typed characters replace it; otherwise the message would
      // quote a mixture of both.
      editor->selectAll();
      QTest::keyClicks(editor, QStringLiteral("1d6"));
      QCOMPARE(NumberFieldProblem(editor), QStringLiteral("\"1d6\" is not a whole number"));
      QCOMPARE(editor->accessibleDescription(), QStringLiteral("\"1d6\" is not a whole number"));
      // The two presses shorten "1d6" to "1d" and then to "1", the first text that is a whole
      // number.
      QTest::keyClick(editor, Qt::Key_Backspace);
      QTest::keyClick(editor, Qt::Key_Backspace);
      QCOMPARE(NumberFieldProblem(editor), QString());  // "1"
      // Escape ends the edit without committing it, so the grid keeps its loaded value when the
      // window is closed.
      QTest::keyClick(editor, Qt::Key_Escape);
    }
    e.close();
  }

  // Storing goes column by column; the bad cell and all after it are not stored.
  void badGridCellStopsTheStoringThere() {
    TBaseFeat* feat = World().FindFeat("Dodge");
    TOtherPoints& p = feat->Points;
    TAffectEditor e;
    e.SetAffected(feat);
    e.show();
    // Initiative sits in a plain box, and those are stored before the grids, so its 4 arrives
    // although a grid cell fails later.
    TypeInto(e.InitiativeEdit, QStringLiteral("4"));
    for (int a = 0; a < 5; ++a)
      for (int r = 0; r < 3; ++r) e.AttackGrid->item(r, a)->setText(QString::number(10 * (r + 1) + a));
    // Damage of the third attack, replacing 22. Columns 0 and 1 are complete by the time storing
    // reaches it, and in column 2 only the to-hit value 12 comes before it.
    TypeIntoCell(e.AttackGrid, 1, 2, QStringLiteral("d6"));
    e.SpellGrid->item(0, 0)->setText(QStringLiteral("3"));
    QTest::mouseClick(e.OkBtn, Qt::LeftButton);
    // A bad cell is reported but does not hold the window open, in contrast to a bad number box.
    QVERIFY(!e.isVisible());
    QCOMPARE(Dialogs::Shown(), QStringList{QStringLiteral("'d6' is not a valid integer value")});
    QCOMPARE(p.Initiative, 4);
    QCOMPARE(p.GetToHit(0), 10);
    QCOMPARE(p.GetBareHandToHit(1), 31);
    QCOMPARE(p.GetToHit(2), 12);
    // From the bad cell onward the fields keep their initial 0: the rest of column 2, the later
    // columns, and the spell grid, whose first cell held a valid 3.
    QCOMPARE(p.GetDamage(2), 0);
    QCOMPARE(p.GetBareHandToHit(2), 0);
    QCOMPARE(p.GetToHit(3), 0);
    QCOMPARE(p.GetArcane(0), 0);
  }

  // Left-hand clicks add to the list beside them and right-hand clicks remove. The expected names
  // also fix the order, which is that of the clicks and not that of the world.
  void pickListsAddOnceByIdentityOrNameAndRemoveOnTheRight() {
    TBaseFeat* feat = World().FindFeat("Power Attack");
    TAffectEditor e;
    e.SetAffected(feat);
    e.show();
    ShowPage(e, TAffectEditor::pgFeats);
    ClickRow(e.AvailableFeats1, 1);
    ClickRow(e.AvailableFeats1, 1);  // already there
    ClickRow(e.AvailableFeats1, 0);
    ClickRow(e.AvailableFeats2, 2);
    QCOMPARE(Names(feat->FreeFeats), (Strings{"Dodge", "Alertness"}));
    QCOMPARE(Names(feat->BonusFeats), (Strings{"Power Attack"}));
    ClickRow(e.FreeFeats, 0);
    QCOMPARE(Names(feat->FreeFeats), (Strings{"Alertness"}));
    // Removing an entry from the feat's list must leave the feat itself in the world, as the lists
    // only refer to it.
    QVERIFY(World().Feats.Contains(World().FindFeat("Dodge")));

    ShowPage(e, TAffectEditor::pgLanguages);
    ClickRow(e.AvailableLanguages1, 1);
    ClickRow(e.AvailableLanguages2, 0);
    ClickRow(e.AvailableLanguages2, 0);
    QCOMPARE(Names(feat->FreeLanguages), (Strings{"Elven"}));
    QCOMPARE(Names(feat->BonusLanguages), (Strings{"Common"}));

    // The stray same-named weapon is recognised by its name.
    feat->FreeWeapons.Add(stray);
    ShowPage(e, TAffectEditor::pgWeapons);
    ClickRow(e.AvailableWeapons1, 1);
    // Row 1 is the world's Longsword. It is not added, because the stray one of the same name is
    // already in the list.
    QCOMPARE(feat->FreeWeapons.Count(), 1);
    ClickRow(e.FreeWeapons, 0);
    ClickRow(e.AvailableWeapons1, 1);
    // With the stray one removed, the same click does add. This compares pointers, since a name
    // alone could not tell the two Longswords apart.
    QCOMPARE(feat->FreeWeapons.Items(0), World().FindWeapon("Longsword"));
    ClickRow(e.AvailableWeapons2, 4);
    QCOMPARE(Names(feat->SelectableWeapons), (Strings{"Greataxe"}));

    ShowPage(e, TAffectEditor::pgSelectableFeats);
    ClickRow(e.AvailableFeats3, 1);
    ClickRow(e.AvailableFeats3, 5);  // below the last row: nothing
    QCOMPARE(Names(feat->SelectableFeats), (Strings{"Dodge"}));
  }

  // Each button is pressed twice somewhere in this test, the exotic one excepted, to show that a
  // second press adds nothing.
  void bulkButtonsAddEachOnceInWorldOrder() {
    TBaseFeat* feat = World().FindFeat("Alertness");
    // Already chosen before the editor opens, so it has to stay in first place while the button
    // for all feats appends only Alertness and Dodge behind it.
    feat->SelectableFeats.Add(World().FindFeat("Power Attack"));
    TAffectEditor e;
    e.SetAffected(feat);
    e.show();
    ShowPage(e, TAffectEditor::pgWeapons);
    for (int twice = 0; twice < 2; ++twice) QTest::mouseClick(e.SimpleBtn, Qt::LeftButton);
    QCOMPARE(Names(feat->FreeWeapons), (Strings{"Club", "Dagger"}));
    // Exotic before martial shows that new entries go to the end in the order of the clicks: the
    // Bastard Sword comes ahead of the Longsword, although the world lists it later.
    QTest::mouseClick(e.ExoticBtn, Qt::LeftButton);
    QTest::mouseClick(e.MartialBtn, Qt::LeftButton);
    QTest::mouseClick(e.MartialBtn, Qt::LeftButton);
    QCOMPARE(Names(feat->FreeWeapons),
             (Strings{"Club", "Dagger", "Bastard Sword", "Longsword", "Greataxe"}));
    for (int twice = 0; twice < 2; ++twice) QTest::mouseClick(e.AllWeaponsBtn, Qt::LeftButton);
    // The button for all weapons fills the selectable list, not the free one, and takes over the
    // world's order unchanged.
    QCOMPARE(Names(feat->SelectableWeapons),
             (Strings{"Club", "Longsword", "Dagger", "Bastard Sword", "Greataxe"}));
    ShowPage(e, TAffectEditor::pgSelectableFeats);
    for (int twice = 0; twice < 2; ++twice) QTest::mouseClick(e.AllFeatsBtn, Qt::LeftButton);
    QCOMPARE(Names(feat->SelectableFeats), (Strings{"Power Attack", "Alertness", "Dodge"}));
  }

  // An entry is identified by skill and parameter together, so plain Craft and Craft (Traps) can
  // stand side by side, but neither of them twice.
  void skillsAreHeldOncePerParameterAndLeaveAtZero() {
    TBaseRace* race = World().FindOrCreateRace("Gnome");
    TAffectEditor e;
    e.SetAffected(race);
    e.show();
    ShowPage(e, TAffectEditor::pgSkills);
    ClickRow(e.AvailableSkills, 0);
    ClickRow(e.AvailableSkills, 0);
    QVERIFY(Dialogs::OfferedParameters().isEmpty());  // Climb has no parameters
    // A skill with parameters: cancelled twice (one empty entry), then "Traps" twice.
    Dialogs::SetNextParameter(-1);
    ClickRow(e.AvailableSkills, 1);
    ClickRow(e.AvailableSkills, 1);
    Dialogs::SetNextParameter(1);
    ClickRow(e.AvailableSkills, 1);
    Dialogs::SetNextParameter(1);
    ClickRow(e.AvailableSkills, 1);
    // The question is asked on each of the four clicks, even when the answer leads to an entry
    // that is already held.
    QCOMPARE(Dialogs::OfferedParameters().size(), 4);
    QCOMPARE(Dialogs::OfferedParameters().first(), (QStringList{"Bows", "Traps"}));
    QCOMPARE(Names(race->Skills), (Strings{"Climb", "Craft", "Craft (Traps)"}));
    // The second click on Climb neither adds an entry nor raises the ranks of the first.
    QCOMPARE(race->Skills.Items(0)->Ranks, 1.0);
    // From 2 the first arrow click leads to 1 and keeps the entry; the second leads to 0 and takes
    // it out, leaving the two Craft entries.
    race->Skills.Items(0)->Ranks = 2;
    ClickDownArrow(e.AffectSkills, 0);
    QCOMPARE(race->Skills.Count(), 3);
    ClickDownArrow(e.AffectSkills, 0);
    QCOMPARE(Names(race->Skills), (Strings{"Craft", "Craft (Traps)"}));
  }

  void skillEntriesAreLabelledABonusForEveryOwner_data() {
    QTest::addColumn<int>("owner");
    QTest::newRow("race") << 0;
    QTest::newRow("feat") << 1;
    QTest::newRow("class level") << 2;
    QTest::newRow("item") << 3;
  }
  // The caption must be the same whatever kind of object is edited, so one owner of each kind is
  // loaded in turn and given a skill.
  void skillEntriesAreLabelledABonusForEveryOwner() {
    QFETCH(int, owner);
    TAffected* affected = nullptr;
    switch (owner) {
      case 0: affected = World().FindOrCreateRace("Halfling"); break;
      case 1: affected = World().FindFeat("Alertness"); break;
      // The object edited is level 1 of the class, not the class itself, since effects belong to a
      // level.
      case 2: affected = &World().FindOrCreateClass("Rogue")->LevelAt(1); break;
      default: affected = World().FindOrCreateItem("Cloak of Elvenkind"); break;
    }
    TAffectEditor e;
    e.SetAffected(affected);
    e.show();
    ShowPage(e, TAffectEditor::pgSkills);
    ClickRow(e.AvailableSkills, 0);
    QCOMPARE(Names(affected->Skills), (Strings{"Climb"}));
    QStringList captions;
    for (const QLabel* label : e.Pages->widget(TAffectEditor::pgSkills)->findChildren<QLabel*>())
      if (label->text().startsWith(QStringLiteral("Affect Skills"))) captions << label->text();
    // Comparing the whole list also proves that the page has exactly one such caption.
    QCOMPARE(captions, QStringList{QStringLiteral("Affect Skills: bonus to the skill's total")});
    QVERIFY(e.AffectSkills->accessibleDescription().contains(QStringLiteral("bonus")));
    QVERIFY(!captions.first().contains(QStringLiteral("rank"), Qt::CaseInsensitive));
    e.close();
  }

  // Follows a level's abilities through listing, adding, editing and deleting. A character that
  // has the class is kept alongside, to see that a deletion reaches its lists too.
  void classAbilitiesOfALevel() {
    TBaseClass* fighter = World().FindOrCreateClass("Fighter");
    fighter->HitDie = 10;
    TLevel& level = fighter->LevelAt(1);
    auto* bash = new TClassAbility;
    bash->SetName("Shield Bash");
    bash->AbilityGroup = 2;
    level.ClassAbilities.Add(bash);
    auto* doomed = new TClassAbility;
    doomed->SetName("Bonus Feat");
    doomed->Optional = true;
    level.ClassAbilities.Add(doomed);
    // A character whose lists hold the level's abilities.
    TCharacter hero;
    // Recalculate brings the abilities of level 1 into the character's lists; the optional one
    // lands among the selectable abilities, which is the starting point for the deletion check.
    hero.AddClass(fighter);
    hero.Recalculate();
    QVERIFY(hero.Classes.First()->SelectableAbilities.Contains(doomed));
    // Makes hero the character whose lists the editor tidies. It is a local object, so the pointer
    // has to be reset before the function ends.
    SetEditedCharacter(&hero);

    TAffectEditor e;
    e.SetAffected(&level);
    e.SetAbilityOwner(fighter, 1);
    e.ShowClassAbilitiesPage();
    e.show();
    QCOMPARE(e.Pages->currentIndex(), int(TAffectEditor::pgClassAbilities));
    QVERIFY(e.ClassAbilityView->isVisible());
    QTreeWidget* view = e.ClassAbilityView;
    QCOMPARE(view->topLevelItemCount(), 2);
    auto rowText = [view](int row) {
      QTreeWidgetItem* item = view->topLevelItem(row);
      return QStringList{item->text(0), item->text(1), item->text(2)};
    };
    // The columns are name, group and a star for an optional ability; a single space, not an empty
    // text, stands for one that is not optional.
    QCOMPARE(rowText(0), (QStringList{"Shield Bash", "2", " "}));
    QCOMPARE(rowText(1), (QStringList{"Bonus Feat", "0", "*"}));

    // Add: a new, empty ability and its editor at once.
    TNextModal added([](QWidget* w) {
      auto* box = qobject_cast<TClassAbilityEditor*>(w);
      QVERIFY(box);
      QCOMPARE(box->NameBox()->text(), QString());
      TypeInto(box->NameBox(), QStringLiteral("Armor Training"));
      KeepPicture(box, QStringLiteral("effects-ability.png"));
      TypeInto(box->GroupBox(), QString());  // an empty group stores 0
      QTest::mouseClick(box->OptionalBox(), Qt::LeftButton);
      QTest::mouseClick(box->OkButton(), Qt::LeftButton);
    });
    e.AddAbility1->trigger();
    // The checks inside the handler count only if it was run, so this fails the test when no
    // window opened.
    QVERIFY(added.Ran());
    QCOMPARE(level.ClassAbilities.Count(), 3);
    QCOMPARE(level.ClassAbilities.Last()->GetName(), "Armor Training");
    QCOMPARE(rowText(2), (QStringList{"Armor Training", "0", "*"}));

    // Double-click: the row shows what the editor stored.
    TNextModal edited([](QWidget* w) {
      auto* box = qobject_cast<TClassAbilityEditor*>(w);
      QVERIFY(box);
      QCOMPARE(box->NameBox()->text(), QStringLiteral("Shield Bash"));
      TypeInto(box->GroupBox(), QStringLiteral("5"));
      // Closed without Ok, and yet the group 5 is expected below: this editor stores on closing as
      // well.
      box->close();
    });
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to the tree widget.
    const QRect r0 = view->visualItemRect(view->topLevelItem(0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r0.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r0.center());
    QVERIFY(edited.Ran());
    QCOMPARE(bash->AbilityGroup, 5);
    QCOMPARE(rowText(0), (QStringList{"Shield Bash", "5", " "}));

    // Delete: nothing without a selection; then the selected one goes, also
    // from the character's lists.
    view->clearSelection();
    e.DeleteAbility1->trigger();
    QCOMPARE(level.ClassAbilities.Count(), 3);
    const QRect r1 = view->visualItemRect(view->topLevelItem(1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r1.center());
    e.DeleteAbility1->trigger();
    QCOMPARE(Names(level.ClassAbilities), (Strings{"Shield Bash", "Armor Training"}));
    QCOMPARE(view->topLevelItemCount(), 2);
    QVERIFY(!hero.Classes.First()->SelectableAbilities.Contains(doomed));
    // The emptied list confirms the removal without depending on how Contains compares its
    // entries.
    QCOMPARE(hero.Classes.First()->SelectableAbilities.Count(), 0);
    e.close();
    SetEditedCharacter(nullptr);
  }

  void switchingToTheSavesPageFocusesFortitude() {
    TAffectEditor e;
    e.SetAffected(World().FindFeat("Dodge"));
    e.show();
    e.activateWindow();
    // A widget has keyboard focus only in the active window, so the focus checks would mean
    // nothing before this wait succeeds.
    QVERIFY(QTest::qWaitForWindowActive(&e));
    ShowPage(e, TAffectEditor::pgAbilities);
    QVERIFY(e.FortitudeEdit->hasFocus());
    ShowPage(e, TAffectEditor::pgFeats);  // the box is hidden there: focus stays elsewhere
    QVERIFY(!e.FortitudeEdit->hasFocus());
  }

  // A feat has no levels and so no class abilities: the page can still be opened, but its view
  // stays hidden and empty.
  void otherObjectsShowNoClassAbilities() {
    TAffectEditor e;
    e.SetAffected(World().FindFeat("Dodge"));
    e.show();
    ShowPage(e, TAffectEditor::pgClassAbilities);
    QVERIFY(!e.ClassAbilityView->isVisible());
    QCOMPARE(e.ClassAbilityView->topLevelItemCount(), 0);
  }

  void requirementsOpenInASecondEditor() {
    TBaseFeat* feat = World().FindFeat("Power Attack");
    // Set on the feat only. It tells the two editors apart, because the requirements editor must
    // show 0 here and not 2.
    feat->Points.HitPoints = 2;
    TAffectEditor e;
    e.SetAffected(feat);
    e.show();
    QVERIFY(e.RequirementsBtn->isEnabled());
    TNextModal opened([feat](QWidget* w) {
      auto* req = qobject_cast<TAffectEditor*>(w);
      QVERIFY(req);
      QCOMPARE(req->windowTitle(), QStringLiteral("Affect Requirement Editor - Tamsholt 3e"));
      // The second window is of the same class but works on the feat's Prerequisites, a separate
      // set of effects.
      QCOMPARE(req->Affected(), &*feat->Prerequisites);
      // Requirements have no requirements of their own, so the button cannot open a third window.
      QVERIFY(!req->RequirementsBtn->isEnabled());
      QCOMPARE(req->HitPointsEdit->text(), QStringLiteral("0"));
      ShowPage(*req, 1);
      TypeInto(req->AbilityEdits[0], QStringLiteral("13"));
      ShowPage(*req, TAffectEditor::pgFeats);
      ClickRow(req->AvailableFeats1, 1);
      QTest::mouseClick(req->OkBtn, Qt::LeftButton);
    });
    QTest::mouseClick(e.RequirementsBtn, Qt::LeftButton);
    QVERIFY(opened.Ran());
    QCOMPARE(feat->Prerequisites->Abilities.Strength, 13);
    QCOMPARE(Names(feat->Prerequisites->FreeFeats), (Strings{"Dodge"}));
    QCOMPARE(feat->Abilities.Strength, 0);  // the bonus side is untouched
    QCOMPARE(feat->Points.HitPoints, 2);
    e.close();
    // Closing stores the outer editor's boxes once more, and this must not bring in values from
    // the requirements.
    QCOMPARE(feat->Points.HitPoints, 2);
  }

  // Runs through each page of a level with some content, so that the pictures show filled lists
  // where possible.
  void screenshotsOfEveryPage() {
    TBaseClass* cls = World().FindOrCreateClass("Fighter");
    auto* a = new TClassAbility;
    a->SetName("Bonus Feat");
    a->Optional = true;
    cls->LevelAt(1).ClassAbilities.Add(a);
    TLevel& level = cls->LevelAt(1);
    level.FreeFeats.Add(World().FindFeat("Dodge"));
    level.FreeWeapons.Add(World().FindWeapon("Club"));
    // The constructor is given the level's list, so no separate Add call follows as it does for
    // the feat and the weapon.
    new TTrainedSkill(World().FindSkill("Climb"), &level.Skills);
    TAffectEditor e;
    e.SetAffected(&level);
    e.show();
    for (int page = 0; page < TAffectEditor::PageCount; ++page) {
      ShowPage(e, page);
      const QImage shot = e.grab().toImage();
      // grab() delivers device pixels while size() is in logical ones, so the two agree only at a
      // pixel ratio of 1.
      QCOMPARE(shot.size(), e.size());
      // Page numbers in the file names start at 1 and are padded to two digits, so page 0 becomes
      // effects-01.png.
      KeepPicture(&e, QStringLiteral("effects-%1.png").arg(page + 1, 2, 10, QLatin1Char('0')));
    }
  }
};

int main(int argc, char** argv) { return RunGuiTest<AffectEditorTest>(argc, argv); }
#include "test_affecteditor.moc"
