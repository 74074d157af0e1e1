// The race, race ability, skill, feat, spell, spell level, item, weapon,
// language, domain and parameter editors, driven as a game master would.
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "editors/FrmAffectedEditor.h"
#include "editors/FrmDomainEditor.h"
#include "editors/FrmFeatEditor.h"
#include "editors/FrmItemEditor.h"
#include "editors/FrmLanguageEditor.h"
#include "editors/FrmParameterEditor.h"
#include "editors/FrmRaceAbilityEditor.h"
#include "editors/FrmRaceEditor.h"
#include "editors/FrmSkillEditor.h"
#include "editors/FrmSpellEditor.h"
#include "editors/FrmSpellLevelEditor.h"
#include "editors/FrmWeaponEditor.h"
#include "editors/ParameterList.h"
#include "support/EditorTestSupport.h"
#include "support/GuiTestMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/NumberField.h"
#include "world/DNDEditing.h"
#include "world/DNDWorld.h"

using namespace editortest;

namespace {
// Returns the texts from top to bottom, so a comparison with an expected list checks count and
// order as well as wording.
QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

// Reads one column of the top-level rows only. Child rows would not appear in the result.
QStringList Rows(const QTreeWidget* tree, int column = 0) {
  QStringList rows;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) rows << tree->topLevelItem(i)->text(column);
  return rows;
}

// Turns an entry's stored strings into the same type that Rows returns, so the entry and the list
// that shows it can be compared with the same expected value. The bytes are read as UTF-8.
QStringList Strings(const std::vector<std::string>& list) {
  QStringList result;
  for (const std::string& s : list) result << QString::fromStdString(s);
  return result;
}

// Shows the window and waits until it is on screen, so that the clicks and keys that follow reach
// a visible widget. A failed QVERIFY here returns only from this helper: the failure is recorded,
// but the calling test goes on.
template <class T>
void Open(T& editor) {
  editor.show();
  QVERIFY(QTest::qWaitForWindowExposed(&editor));
}
}  // namespace

// The tests follow one path: prepare an entry in World(), hand it to an editor through its Set
// method, open the editor, work its widgets, close it, and then read the entry itself. Two kinds
// of storing are told apart. Plain fields reach the entry when the editor stores, while lists and
// the effects editor change it at once. Menus and modal windows hold up the call that opens them,
// so WhenMenu and WhenModal must be given their answers before that call.
class TestEditors : public TGuiTest {
  Q_OBJECT

public:
  TestEditors() : TGuiTest(1, TWorldReset::Emptied) {}

protected:
  // Fills the world with the few entries the tests share. Tests choose rows by number, so the
  // entries and their order matter: adding a skill, class or domain here can shift those rows and
  // break counts such as World().Skills.Count() being 3.
  void Init() override {
    // In the skill lists these are rows 0, 1 and 2.
    for (const char* s : {"Climb", "Jump", "Tumble"}) World().FindOrCreateSkill(s);
    // The two proficiency feats are expected in the item editor's armor feat list, and Dodge is
    // expected to be absent from it.
    for (const char* f : {"Armor Proficiency (light)", "Dodge", "Shield Proficiency"}) World().FindOrCreateFeat(f);
    // Wizard comes before Cleric, and the class list of the spell level editor is expected to show
    // them in that order: row 0 is Wizard, row 1 is Cleric.
    wizard = World().FindOrCreateClass("Wizard");
    cleric = World().FindOrCreateClass("Cleric");
    // Fire is row 0 of the domain list and Sun is row 1.
    for (const char* d : {"Fire", "Sun"}) World().FindOrCreateDomain(d);
  }

  // Set in Init. Tests compare these pointers with what an entry stores, which proves that it
  // refers to the world's own class and not to one of the same name.
  TBaseClass* wizard = nullptr;
  TBaseClass* cleric = nullptr;

private slots:
  // ---- race ------------------------------------------------------------------
  void raceStoresEveryField() {
    TBaseRace* race = World().FindOrCreateRace("Dwarf");
    race->FavoredClass = "Fighter";
    // The number is also the row in the size list: 4 shows as "Medium-size", and choosing row 3
    // below stores 3.
    race->Size = 4;
    race->RaceFlags = 1 | 4;  // a bit the box does not show
    race->LevelCost = 3;
    TRaceEditor editor;
    editor.SetRace(race);
    Open(editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Race Editor"));
    QCOMPARE(editor.Pages()->currentIndex(), 0);
    QCOMPARE(editor.NameBox()->text(), QStringLiteral("Dwarf"));
    QCOMPARE(editor.FavoredClassBox()->text(), QStringLiteral("Fighter"));
    QCOMPARE(editor.SizeList()->currentText(), QStringLiteral("Medium-size"));
    // The box stands for bit 1 of RaceFlags, which is set in the starting value 5.
    QVERIFY(editor.BonusSkillPointBox()->isChecked());
    QCOMPARE(editor.LevelCostBox()->text(), QStringLiteral("3"));

    Type(editor.NameBox(), QStringLiteral("Hill Dwarf"));
    Type(editor.FavoredClassBox(), QStringLiteral("Cleric"));
    Choose(editor.SizeList(), 3);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(race->GetName(), std::string("Hill Dwarf"));
    QCOMPARE(race->FavoredClass, std::string("Cleric"));
    QCOMPARE(race->Size, 3);
    QCOMPARE(race->RaceFlags, 1);  // other bits cleared
    // Nothing was typed in this field, so the value loaded from the entry must come back
    // unchanged.
    QCOMPARE(race->LevelCost, 3);
  }

  // The columns are the text typed, the state of the bonus box, the cost and flags expected
  // afterwards, and whether Ok is refused. The race starts with cost 5 and flags 0, so those two
  // values in a refused row mean that nothing was written.
  void raceLevelCostAndFlag_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bonus");
    QTest::addColumn<int>("cost");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("refused");
    // The bonus box is ticked here, yet the flags stay 0: one bad field holds back the valid ones
    // too.
    QTest::newRow("x") << "x" << true << 5 << 0 << true;
    // An empty field is not an error. It stores 2, and not the 5 the race had before.
    QTest::newRow("empty") << "" << false << 2 << 0 << false;
    // A negative whole number is accepted as typed.
    QTest::newRow("number") << "-1" << false << -1 << 0 << false;
    QTest::newRow("fraction") << "1.5" << true << 5 << 0 << true;
  }
  // Runs once for each row of the data function above, with a fresh editor each time. Refused and
  // accepted rows share the same checks, so the refused flag decides both whether the window stays
  // open and how many messages are expected.
  void raceLevelCostAndFlag() {
    QFETCH(QString, text);
    QFETCH(bool, bonus);
    QFETCH(int, cost);
    QFETCH(int, flags);
    QFETCH(bool, refused);
    TBaseRace* race = World().FindOrCreateRace("Elf");
    // Both start values are set explicitly because the expected results in the data rows depend on
    // them.
    race->RaceFlags = 0;
    race->LevelCost = 5;
    TRaceEditor editor;
    editor.SetRace(race);
    Open(editor);
    Type(editor.LevelCostBox(), text);
    SetChecked(editor.BonusSkillPointBox(), bonus);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    // A text that is no number is named, and nothing is stored.
    QCOMPARE(editor.isVisible(), refused);
    // Exactly one message for a refusal and none for a success.
    QCOMPARE(Dialogs::Shown().size(), refused ? 1 : 0);
    if (refused)
      QCOMPARE(Dialogs::Shown().first(), QStringLiteral("Level Cost: \"%1\" is not a whole number. Nothing was stored: "
                                                        "type a whole number, or empty the field.").arg(text));
    QCOMPARE(race->LevelCost, cost);
    QCOMPARE(race->RaceFlags, flags);
    // A refused editor is still open, so it is closed through Cancel. That way the last check
    // holds for each row.
    if (refused) QTest::mouseClick(editor.CancelButton(), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
  }

  // Takes the ability list through adding, editing and deleting, and compares the race and the
  // visible rows after each step, since the list must follow the entry at once and without Ok in
  // the race editor.
  void raceAbilitiesAddEditDelete() {
    TBaseRace* race = World().FindOrCreateRace("Gnome");
    TRaceEditor editor;
    editor.SetRace(race);
    Open(editor);
    ShowPage(editor.Pages(), 1);
    QTreeWidget* list = editor.AbilityList();

    // Both answers are set up before OpenContextMenu, because that call returns only after the
    // menu and the modal window it leads to have closed. Set up later, they would come too late.
    WhenMenu(QStringLiteral("&Add"));
    WhenModal<TRaceabilityEditor>([](TRaceabilityEditor* w) {
      QCOMPARE(w->windowTitle(), QStringLiteral("Race Ability Editor - Tamsholt 3e"));
      QCOMPARE(w->NameBox()->text(), QString());
      Type(w->NameBox(), QStringLiteral("Low-light vision"));
      QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    });
    OpenContextMenu(list);
    QCOMPARE(race->RaceAbilities.Count(), 1);
    QCOMPARE(race->RaceAbilities.Items(0)->GetName(), std::string("Low-light vision"));
    QCOMPARE(Rows(list), QStringList{"Low-light vision"});

    WhenMenu(QStringLiteral("&Add"));
    WhenModal<TRaceabilityEditor>([](TRaceabilityEditor* w) {
      Type(w->NameBox(), QStringLiteral("Speak with burrowing animals"));
      w->close();  // stored however it closes
    });
    OpenContextMenu(list);
    QCOMPARE(Rows(list), (QStringList{"Low-light vision", "Speak with burrowing animals"}));

    WhenModal<TRaceabilityEditor>([](TRaceabilityEditor* w) {
      QCOMPARE(w->NameBox()->text(), QStringLiteral("Low-light vision"));
      Type(w->NameBox(), QStringLiteral("Darkvision"));
      // Return in the name box closes the window just as a click on Ok does.
      QTest::keyClick(w->NameBox(), Qt::Key_Return);
    });
    // A double click edits the ability in its row. It keeps its place at index 0, unlike an edited
    // parameter, which moves to the end of its list.
    DoubleClickRow(list, list->model()->index(0, 0));
    QCOMPARE(race->RaceAbilities.Items(0)->GetName(), std::string("Darkvision"));
    QCOMPARE(Rows(list), (QStringList{"Darkvision", "Speak with burrowing animals"}));

    // Selects row 0 for the deletion that follows. The click goes to the viewport because
    // visualItemRect gives viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    WhenMenu(QStringLiteral("&Delete"));
    OpenContextMenu(list);
    QCOMPARE(race->RaceAbilities.Count(), 1);
    QCOMPARE(race->RaceAbilities.Items(0)->GetName(), std::string("Speak with burrowing animals"));
    QCOMPARE(Rows(list), QStringList{"Speak with burrowing animals"});
  }

  // ---- skill -----------------------------------------------------------------
  void skillStoresEveryField() {
    TBaseSkill* skill = World().FindSkill("Climb");
    // 0 shows as "STR" in the ability list and 1 as "DEX", so the stored number is the row.
    skill->KeyAbility = 0;
    TSkillEditor editor;
    editor.SetSkill(skill);
    Open(editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Skill Editor"));
    QCOMPARE(editor.PrimaryAbilityList()->currentText(), QStringLiteral("STR"));
    Type(editor.NameBox(), QStringLiteral("Balance"));
    Choose(editor.PrimaryAbilityList(), 1);
    SetChecked(editor.ArmorCheckPenaltyBox(), true);
    SetChecked(editor.TrainedOnlyBox(), true);
    QTest::keyClick(editor.NameBox(), Qt::Key_Return);  // the default button
    QVERIFY(!editor.isVisible());
    QCOMPARE(skill->GetName(), std::string("Balance"));
    QCOMPARE(skill->KeyAbility, 1);
    QVERIFY(skill->ArmorCheckPenalty);
    QVERIFY(skill->TrainedOnly);

    // A second editor reads the skill afresh, which shows that the values reached the entry and
    // load back into the widgets.
    TSkillEditor again;
    again.SetSkill(skill);
    Open(again);
    QCOMPARE(again.PrimaryAbilityList()->currentText(), QStringLiteral("DEX"));
    QVERIFY(again.ArmorCheckPenaltyBox()->isChecked());
    // Clearing a box must be stored just as setting it is.
    SetChecked(again.TrainedOnlyBox(), false);
    QTest::mouseClick(again.OkButton(), Qt::LeftButton);
    QVERIFY(!skill->TrainedOnly);
  }

  // A click on a world skill adds it as a synergy and a click on a synergy removes it. No Ok is
  // pressed in this test, so what the checks see was written by the clicks alone.
  void skillSynergiesActAtOnce() {
    TBaseSkill* skill = World().FindSkill("Tumble");
    TSkillEditor editor;
    editor.SetSkill(skill);
    Open(editor);
    ShowPage(editor.Pages(), 1);
    // Jump is clicked before Climb, so the checks below show that synergies keep the order of the
    // clicks and not that of the world's list.
    ClickListRow(editor.WorldSkills(), 1);  // Jump
    ClickListRow(editor.WorldSkills(), 0);  // Climb
    ClickListRow(editor.WorldSkills(), 1);  // Jump again: already there
    QCOMPARE(skill->Synergies.Count(), 2);
    // The comparison is by pointer: the synergy is the world's own skill and not a copy.
    QCOMPARE(skill->Synergies.Items(0), World().FindSkill("Jump"));
    QCOMPARE(skill->Synergies.Items(1), World().FindSkill("Climb"));
    // Removes Jump, so Climb moves up from index 1 to index 0.
    ClickListRow(editor.SynergyList(), 0);
    QCOMPARE(skill->Synergies.Count(), 1);
    QCOMPARE(skill->Synergies.Items(0), World().FindSkill("Climb"));
    QCOMPARE(World().Skills.Count(), 3);  // the catalogue is untouched
    ClickListRow(editor.SynergyList(), 3);  // below the rows: nothing
    QCOMPARE(skill->Synergies.Count(), 1);
  }

  // With parameters on the skill, a synergy is a pair of skill and field. The same skill may be
  // listed once for each field and once for any field, and only an identical pair counts as a
  // duplicate.
  void aSynergyIsGivenByTheFieldChosenFirst() {
    TBaseSkill* skill = World().FindSkill("Tumble");
    skill->Parameters = {"forward", "back"};
    TSkillEditor editor;
    editor.SetSkill(skill);
    Open(editor);
    ShowPage(editor.Pages(), 1);
    QComboBox* field = editor.SynergyFieldList();
    QVERIFY(field->isEnabled());
    // One row for "any field" plus one for each of the two parameters. Row n therefore stands for
    // parameter n - 1: row 2 is "back".
    QCOMPARE(field->count(), 3);
    QCOMPARE(field->currentText(), QStringLiteral("any field"));
    ClickListRow(editor.WorldSkills(), 1);  // Jump from any field
    Choose(field, 2);                       // back
    ClickListRow(editor.WorldSkills(), 1);  // Jump from back
    ClickListRow(editor.WorldSkills(), 1);  // again: already there
    Choose(field, 1);
    ClickListRow(editor.WorldSkills(), 0);  // Climb from forward
    // Four clicks give three synergies, because the second Jump from "back" is the same pair
    // again.
    QCOMPARE(skill->Synergies.Count(), 3);
    // A synergy from any field has the bare skill name. One from a chosen field has the field
    // added in brackets.
    QCOMPARE(skill->SynergyName(0), std::string("Jump"));
    QCOMPARE(skill->SynergyName(1), std::string("Jump (back)"));
    QCOMPARE(skill->SynergyName(2), std::string("Climb (forward)"));
    TDNDListBox* list = editor.SynergyList();
    QCOMPARE(list->ItemCount(), 3);
    QCOMPARE(list->ItemAt(1)->GetName(), std::string("Jump (back)"));
    ClickListRow(list, 1);  // the row clicked goes, not the first Jump
    QCOMPARE(skill->Synergies.Count(), 2);
    QCOMPARE(skill->SynergyName(0), std::string("Jump"));
    QCOMPARE(skill->SynergyName(1), std::string("Climb (forward)"));
    // The visible list must be refilled after the removal, or its row 1 would still be "Jump
    // (back)".
    QCOMPARE(list->ItemAt(1)->GetName(), std::string("Climb (forward)"));
    QCOMPARE(World().Skills.Count(), 3);

    // A field added on the parameters page is offered once the page is back.
    skill->Parameters.push_back("sideways");
    // Leaving the synergy page and returning is what refreshes the field list: "any field" and
    // three parameters make four rows.
    ShowPage(editor.Pages(), 2);
    ShowPage(editor.Pages(), 1);
    QCOMPARE(field->count(), 4);
    QCOMPARE(field->currentText(), QStringLiteral("forward"));  // the choice stays
    // A skill without fields offers none.
    TSkillEditor plain;
    // SetSkill alone must disable the field list, so this editor is never shown.
    plain.SetSkill(World().FindSkill("Jump"));
    QVERIFY(!plain.SynergyFieldList()->isEnabled());
  }

  // Editing a parameter removes the old text and appends the new one. With Rope, Wall and Tree,
  // editing Rope gives Wall, Tree, Knotted rope. The skill and the list on screen must agree on
  // that order after each step.
  void parametersMoveToTheEndWhenEdited() {
    TBaseSkill* skill = World().FindSkill("Climb");
    skill->Parameters = {"Rope", "Wall", "Tree"};
    TSkillEditor editor;
    editor.SetSkill(skill);
    Open(editor);
    ShowPage(editor.Pages(), 2);
    TParameterList* list = editor.ParameterList();
    QCOMPARE(Rows(list), (QStringList{"Rope", "Wall", "Tree"}));

    WhenModal<TParameterEditor>([](TParameterEditor* w) {
      QCOMPARE(w->windowTitle(), QStringLiteral("Parameter Editor - Tamsholt 3e"));
      QCOMPARE(w->ParameterBox()->text(), QStringLiteral("Rope"));
      Type(w->ParameterBox(), QStringLiteral("Knotted rope"));
      w->close();  // kept however it closes
    });
    // Opens the parameter editor on row 0, which the handler above confirms by finding "Rope" in
    // the box.
    DoubleClickRow(list, list->model()->index(0, 0));
    QCOMPARE(Strings(skill->Parameters), (QStringList{"Wall", "Tree", "Knotted rope"}));
    QCOMPARE(Rows(list), (QStringList{"Wall", "Tree", "Knotted rope"}));

    WhenMenu(QStringLiteral("&Add"));
    WhenModal<TParameterEditor>([](TParameterEditor* w) {
      // A new parameter starts with the literal text "Empty". Pressing Ok without typing stores
      // that word and not an empty string.
      QCOMPARE(w->ParameterBox()->text(), QStringLiteral("Empty"));
      QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    });
    OpenContextMenu(list);
    QCOMPARE(Strings(skill->Parameters), (QStringList{"Wall", "Tree", "Knotted rope", "Empty"}));

    // Row 1 is Tree at this point, since the earlier edit moved the first parameter to the end.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    WhenMenu(QStringLiteral("&Delete"));
    OpenContextMenu(list);
    QCOMPARE(Strings(skill->Parameters), (QStringList{"Wall", "Knotted rope", "Empty"}));
    QCOMPARE(Rows(list), (QStringList{"Wall", "Knotted rope", "Empty"}));

    // Drops any selection left after the deletion, so that the next Delete has no row to act on.
    list->clearSelection();
    WhenMenu(QStringLiteral("&Delete"));
    OpenContextMenu(list);
    QCOMPARE(skill->Parameters.size(), std::size_t(3));  // nothing selected, nothing deleted
  }

  // ---- feat ------------------------------------------------------------------
  void featStoresEveryField() {
    TBaseFeat* feat = World().FindFeat("Dodge");
    feat->SetDescription("+1 AC against one opponent");
    // Source box 1 stands for psWorldSkills, so it must load ticked while box 0 stays clear.
    feat->ParameterSources = psWorldSkills | 64;  // 64: a bit no box shows
    feat->DrawFromFeat = "Weapon Focus";
    feat->Parameters = {"Longsword"};
    TFeatEditor editor;
    editor.SetFeat(feat);
    Open(editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Feat Editor"));
    QCOMPARE(editor.HintBox()->text(), QStringLiteral("+1 AC against one opponent"));
    QVERIFY(!editor.SourceBox(0)->isChecked());
    QVERIFY(editor.SourceBox(1)->isChecked());
    QCOMPARE(editor.DrawFromFeatBox()->text(), QStringLiteral("Weapon Focus"));
    QCOMPARE(Rows(editor.ParameterList()), QStringList{"Longsword"});

    Type(editor.NameBox(), QStringLiteral("Mobility"));
    // Seventy letters are typed and 66 are expected in the entry: the box cuts off typed text.
    Type(editor.HintBox(), QString(70, QLatin1Char('h')));  // at most 66 as typed
    SetChecked(editor.SourceBox(0), true);
    ShowPage(editor.Pages(), 1);
    SetChecked(editor.SourceBox(1), false);
    SetChecked(editor.SourceBox(3), true);
    SetChecked(editor.SourceBox(4), true);
    // Emptying the box must clear the stored feat name and not leave "Weapon Focus" behind.
    Type(editor.DrawFromFeatBox(), QString());
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(feat->GetName(), std::string("Mobility"));
    QCOMPARE(feat->GetDescription(), std::string(66, 'h'));
    // Boxes 0, 3 and 4 supply these three flags. psWorldSkills went when box 1 was cleared, and
    // the bit 64 is dropped because the value is built from the boxes alone.
    QCOMPARE(feat->ParameterSources, psDoNotForceUniques | psClassMartialWeapons | psClassExoticWeapons);
    QCOMPARE(feat->DrawFromFeat, std::string());
  }

  // The same steps run twice, and only the button that closes the editor differs. The flag is also
  // the expected answer to whether goblin and cleric still offer the feat afterwards.
  void selectableByAllOffersTheFeatAndCancelTakesItBack_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("Ok keeps the offer") << true;
    QTest::newRow("Cancel takes it back") << false;
  }
  // Three owners have feat lists here: goblin, wizard and cleric. The button adds the feat where
  // it is missing, and Cancel must remove it from those owners only, leaving earlier offers alone.
  void selectableByAllOffersTheFeatAndCancelTakesItBack() {
    QFETCH(bool, ok);
    TBaseFeat* dodge = World().FindFeat("Dodge");
    TBaseFeat* evilEye = World().FindOrCreateFeat("Evil Eye");
    TBaseRace* goblin = World().FindOrCreateRace("Goblin");
    // An unrelated feat on the same list, to show that taking back the offer removes only what the
    // button added.
    goblin->SelectableFeats.Add(dodge);
    wizard->SelectableFeats.Add(evilEye);  // already offered: kept either way
    TFeatEditor editor;
    editor.SetFeat(evilEye);
    Open(editor);
    QTest::mouseClick(editor.SelectableByAllButton(), Qt::LeftButton);
    // Two more and not three, because the wizard offered the feat before the click.
    QCOMPARE(editor.OfferNote()->text(), QStringLiteral("Now selectable by every race and class (2 more)"));
    QCOMPARE(goblin->SelectableFeats.Count(), 2);
    QVERIFY(goblin->SelectableFeats.Contains(evilEye));
    QVERIFY(cleric->SelectableFeats.Contains(evilEye));
    // The second click finds nothing to add, but it must not make the editor forget the first
    // click's additions: Cancel still has to take those back.
    QTest::mouseClick(editor.SelectableByAllButton(), Qt::LeftButton);  // nothing twice
    QCOMPARE(editor.OfferNote()->text(), QStringLiteral("Already selectable by every race and class"));
    QCOMPARE(goblin->SelectableFeats.Count(), 2);
    QTest::mouseClick(ok ? editor.OkButton() : editor.CancelButton(), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(goblin->SelectableFeats.Contains(evilEye), ok);
    QCOMPARE(cleric->SelectableFeats.Contains(evilEye), ok);
    QVERIFY(goblin->SelectableFeats.Contains(dodge));
    // The count stays 1 either way: the feat is neither added a second time nor taken away by
    // Cancel.
    QCOMPARE(wizard->SelectableFeats.Count(), 1);
  }

  // The limit of 66 letters applies to typing. A stored hint of 90 letters that the user does not
  // touch must come through Ok at full length, so opening and confirming a feat loses no text.
  void longStoredHintIsKept() {
    TBaseFeat* feat = World().FindFeat("Dodge");
    const std::string hint(90, 'k');
    feat->SetDescription(hint);
    TFeatEditor editor;
    editor.SetFeat(feat);
    Open(editor);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(feat->GetDescription(), hint);
  }

  // ---- spell -----------------------------------------------------------------
  void spellStoresEveryField() {
    TBaseSpell* spell = World().FindOrCreateSpell("Fireball");
    spell->School = "Evocation";
    // Row n of the component list is bit 1 << n. The value 7 ticks rows 0 to 2, which is why row 2
    // is checked and row 3 is not.
    spell->Components = 1 | 2 | 4;
    spell->SaveEffect = 2;
    spell->SaveType = 2;
    // In both flag fields 1 is the object box and 2 is the harmless box. The test starts the save
    // with 1 and the resistance with 2 and then swaps them, so a mix-up between the two pairs
    // would show.
    spell->SaveFlags = 1;
    spell->SpellResistance = 1;
    spell->SpellResistanceFlags = 2;
    spell->Range = "Long";
    spell->CastingTime = "1 action";
    spell->Area = "20-ft. radius";
    spell->Duration = "Instantaneous";
    spell->Target = "";
    spell->Effect = "Burst";
    TSpellEditor editor;
    editor.SetSpell(spell);
    Open(editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Spell Editor"));
    QCOMPARE(editor.SchoolList()->currentText(), QStringLiteral("Evocation"));
    QCOMPARE(editor.ComponentList()->item(2)->checkState(), Qt::Checked);
    QCOMPARE(editor.ComponentList()->item(3)->checkState(), Qt::Unchecked);
    QCOMPARE(editor.SaveList()->currentText(), QStringLiteral("Half"));
    QCOMPARE(editor.SaveTypeList()->currentText(), QStringLiteral("Ref"));
    QVERIFY(editor.SaveObjectBox()->isChecked());
    QCOMPARE(editor.ResistanceList()->currentText(), QStringLiteral("Yes"));
    QVERIFY(editor.ResistanceHarmlessBox()->isChecked());
    QCOMPARE(editor.TextBox(1)->text(), QStringLiteral("1 action"));

    Type(editor.NameBox(), QStringLiteral("Delayed Blast Fireball"));
    // Row 8 is "Universal". The school is stored by its name, while the save and the resistance
    // are stored as row numbers.
    Choose(editor.SchoolList(), 8);
    ToggleRow(editor.ComponentList(), 0);  // V off
    ToggleRow(editor.ComponentList(), 5);  // XP on
    Choose(editor.SaveList(), 3);
    Choose(editor.SaveTypeList(), 3);
    SetChecked(editor.SaveObjectBox(), false);
    SetChecked(editor.SaveHarmlessBox(), true);
    Choose(editor.ResistanceList(), 2);
    SetChecked(editor.ResistanceObjectBox(), true);
    SetChecked(editor.ResistanceHarmlessBox(), false);
    // The order is that of the text boxes: range, casting time, area, duration, target, effect.
    // The empty third text checks that a filled area can be cleared.
    const QStringList texts{"Medium", "1 round", "", "5 rounds", "One creature", "Ray"};
    for (int i = 0; i < 6; ++i) Type(editor.TextBox(i), texts[i]);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(spell->GetName(), std::string("Delayed Blast Fireball"));
    QCOMPARE(spell->School, std::string("Universal"));
    // From 1 | 2 | 4, row 0 takes away 1 and row 5 adds 32, which leaves 38.
    QCOMPARE(spell->Components, 2 | 4 | 32);
    QCOMPARE(spell->SaveEffect, 3);
    QCOMPARE(spell->SaveType, 3);
    QCOMPARE(spell->SaveFlags, 2);
    QCOMPARE(spell->SpellResistance, 2);
    QCOMPARE(spell->SpellResistanceFlags, 1);
    QCOMPARE(spell->Range, std::string("Medium"));
    QCOMPARE(spell->CastingTime, std::string("1 round"));
    QCOMPARE(spell->Area, std::string());
    QCOMPARE(spell->Duration, std::string("5 rounds"));
    QCOMPARE(spell->Target, std::string("One creature"));
    QCOMPARE(spell->Effect, std::string("Ray"));
  }

  // A school that is not in the list falls back to the first row, Abjuration. Ok then stores the
  // name shown, so confirming the editor replaces the unknown school even if the user changed
  // nothing.
  void spellSchoolUnknownStoresTheShownName() {
    TBaseSpell* spell = World().FindOrCreateSpell("Odd");
    spell->School = "Chronomancy";
    TSpellEditor editor;
    editor.SetSpell(spell);
    QCOMPARE(editor.SchoolList()->currentText(), QStringLiteral("Abjuration"));
    Open(editor);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(spell->School, std::string("Abjuration"));
  }

  // The save type can be chosen only for saves 1 to 4. The first and the last row switch it off.
  void spellSaveTypeFollowsTheSave() {
    TBaseSpell* spell = World().FindOrCreateSpell("Sleep");
    spell->SaveEffect = 0;
    TSpellEditor editor;
    editor.SetSpell(spell);
    Open(editor);
    const bool enabled[] = {false, true, true, true, true, false};
    for (int i = 0; i < 6; ++i) {
      Choose(editor.SaveList(), i);
      QCOMPARE(editor.SaveTypeList()->isEnabled(), enabled[i]);
    }
    // The state must also be right straight after SetSpell, without a choice in the save list to
    // trigger it.
    TSpellEditor loaded;
    spell->SaveEffect = 5;
    loaded.SetSpell(spell);
    QVERIFY(!loaded.SaveTypeList()->isEnabled());
  }

  void spellLevelsListAddEditDelete() {
    TBaseSpell* spell = World().FindOrCreateSpell("Burning Hands");
    // A level belongs either to a class or to a domain. A class entry has an empty domain name,
    // and a domain entry has a null class, as in the next line.
    spell->Levels.Add(wizard, "", 1);
    spell->Levels.Add(nullptr, "Fire", 1);
    TSpellEditor editor;
    editor.SetSpell(spell);
    Open(editor);
    ShowPage(editor.Pages(), 1);
    QTreeWidget* list = editor.LevelList();
    // Domain rows carry a prefix, so a domain can't be taken for a class of the same name. Column
    // 1 holds the level.
    QCOMPARE(Rows(list), (QStringList{"Wizard", "Domain: Fire"}));
    QCOMPARE(Rows(list, 1), (QStringList{"1", "1"}));

    WhenMenu(QStringLiteral("&Add"));
    WhenModal<TSpellLevelEditor>([](TSpellLevelEditor* w) {
      // A new entry starts out as a class entry with the first class chosen.
      QVERIFY(w->ClassButton()->isChecked());
      QCOMPARE(w->ClassList()->currentText(), QStringLiteral("Wizard"));
      Choose(w->DomainList(), 1);  // choosing in the list checks its button
      QVERIFY(w->DomainButton()->isChecked());
      w->LevelList()->setFocus();
      // Selecting the whole text first makes the typed digit replace the old level and not join
      // it.
      w->LevelList()->lineEdit()->selectAll();
      QTest::keyClicks(w->LevelList()->lineEdit(), QStringLiteral("2"));
      QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    });
    OpenContextMenu(list);
    QCOMPARE(spell->Levels.Count(), 3);
    // Choosing a domain leaves the class null, so the entry never names both.
    QCOMPARE(spell->Levels.Items(2)->Class, nullptr);
    QCOMPARE(spell->Levels.Items(2)->Domain, std::string("Sun"));
    QCOMPARE(spell->Levels.Items(2)->Level, 2);
    QCOMPARE(Rows(list), (QStringList{"Wizard", "Domain: Fire", "Domain: Sun"}));
    QCOMPARE(Rows(list, 1), (QStringList{"1", "1", "2"}));

    WhenModal<TSpellLevelEditor>([](TSpellLevelEditor* w) {
      QVERIFY(w->DomainButton()->isChecked());
      QCOMPARE(w->DomainList()->currentText(), QStringLiteral("Fire"));
      // The reverse of the case above: choosing a class turns the domain entry into a class entry,
      // and the domain name must then be emptied.
      Choose(w->ClassList(), 1);
      QVERIFY(w->ClassButton()->isChecked());
      // This window stores on closing as well, so the change is expected without Ok.
      w->close();
    });
    // Row 1 is the Fire entry. The edited level keeps its place, so index 1 is read again below.
    DoubleClickRow(list, list->model()->index(1, 0));
    QCOMPARE(spell->Levels.Items(1)->Class, cleric);
    QCOMPARE(spell->Levels.Items(1)->Domain, std::string());
    QCOMPARE(Rows(list), (QStringList{"Wizard", "Cleric", "Domain: Sun"}));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    WhenMenu(QStringLiteral("&Delete"));
    OpenContextMenu(list);
    QCOMPARE(spell->Levels.Count(), 2);
    QCOMPARE(spell->Levels.Items(0)->Class, cleric);
    QCOMPARE(Rows(list), (QStringList{"Cleric", "Domain: Sun"}));
  }

  // Each row gives a class name, a domain name and a level, followed by the button and list texts
  // expected after loading. The list that is not in use falls back to its first row, Wizard or
  // Fire.
  void spellLevelEditorLoads_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("classChecked");
    QTest::addColumn<QString>("shownClass");
    QTest::addColumn<QString>("shownDomain");
    QTest::newRow("class") << "Cleric" << "" << 3 << true << "Cleric" << "Fire";
    QTest::newRow("domain") << "" << "Sun" << 9 << false << "Wizard" << "Sun";
    // With neither name set, the entry loads as a class entry.
    QTest::newRow("neither") << "" << "" << 0 << true << "Wizard" << "Fire";
    // A name the world does not know leaves its list blank. Showing the first row would let a
    // wrong choice pass unnoticed.
    QTest::newRow("domain not in world") << "" << "Water" << 1 << false << "Wizard" << "";
    QTest::newRow("class not in world") << "Bard" << "" << 2 << true << "" << "Fire";
  }
  // Loads one entry built from the data row and checks the widgets without showing the window, so
  // SetSpellLevel alone must bring them into the right state.
  void spellLevelEditorLoads() {
    QFETCH(QString, className);
    QFETCH(QString, domain);
    QFETCH(int, level);
    QFETCH(bool, classChecked);
    QFETCH(QString, shownClass);
    QFETCH(QString, shownDomain);
    TSpellLevel entry;
    if (!className.isEmpty()) {
      entry.Class = World().FindClass(className.toStdString());
      // Bard is not among the classes made in Init, so the lookup gives null and a class outside
      // the world's list is used in its place.
      if (!entry.Class) entry.Class = NewCatalogueObject<TBaseClass>();  // not in the world's list
    }
    entry.Domain = domain.toStdString();
    entry.Level = level;
    TSpellLevelEditor editor;
    QCOMPARE(editor.windowTitle(), QStringLiteral("Spell Level Editor - Tamsholt 3e"));
    editor.SetSpellLevel(&entry);
    QCOMPARE(editor.ClassButton()->isChecked(), classChecked);
    QCOMPARE(editor.DomainButton()->isChecked(), !classChecked);
    QCOMPARE(editor.ClassList()->currentText(), shownClass);
    QCOMPARE(editor.DomainList()->currentText(), shownDomain);
    QCOMPARE(editor.LevelList()->currentText(), QString::number(level));
  }

  // Ok and the close box go through the same checks. While the class or the level can't be stored,
  // the window stays open, gives a message and leaves the entry alone. Once both are valid,
  // closing stores them.
  void spellLevelEditorRefusesWhatItCannotStore() {
    TSpellLevel entry;
    entry.Class = NewCatalogueObject<TBaseClass>();  // a class the world no longer lists
    entry.Level = 4;
    TSpellLevelEditor editor;
    editor.SetSpellLevel(&entry);
    Open(editor);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QVERIFY(editor.isVisible());
    QCOMPARE(Dialogs::Shown(), QStringList{"Choose the class this spell level belongs to."});
    // The refusal must not quietly put one of the listed classes into the entry.
    QVERIFY(entry.Class != wizard && entry.Class != cleric);

    Choose(editor.ClassList(), 0);
    editor.LevelList()->lineEdit()->selectAll();
    QTest::keyClicks(editor.LevelList()->lineEdit(), QStringLiteral("12"));
    // The field lets the user type 12 and reports the problem instead of cutting the text to a
    // valid number.
    QCOMPARE(NumberFieldProblem(editor.LevelList()->lineEdit()), QStringLiteral("\"12\" is more than 9"));
    editor.close();
    QVERIFY(editor.isVisible());
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("The spell level must be a number from 0 to 9."));
    // The valid class chosen above is not enough: with a bad level, the old 4 stays in the entry.
    QCOMPARE(entry.Level, 4);

    editor.LevelList()->lineEdit()->selectAll();
    QTest::keyClicks(editor.LevelList()->lineEdit(), QStringLiteral("7"));
    // With 7 in range, the same close that was refused before now goes through and stores.
    editor.close();
    QVERIFY(!editor.isVisible());
    QCOMPARE(entry.Class, wizard);
    QCOMPARE(entry.Level, 7);
  }

  // Without classes and domains there is nothing to choose, so insisting on a choice would trap
  // the user in the window. Closing must work, and the entry keeps its domain and level.
  void spellLevelEditorInAnEmptyWorldClosesUnchanged() {
    World().Clear();
    TSpellLevel entry;
    entry.Domain = "Fire";
    entry.Level = 3;
    TSpellLevelEditor editor;
    editor.SetSpellLevel(&entry);
    Open(editor);
    editor.close();
    QVERIFY(!editor.isVisible());
    QCOMPARE(entry.Domain, std::string("Fire"));
    QCOMPARE(entry.Level, 3);
  }

  // ---- item ------------------------------------------------------------------
  void itemStoresEveryField() {
    // The name contains both "Armor Proficiency" and "Shield Proficiency", and the feat is
    // expected twice in the list below.
    World().FindOrCreateFeat("Heavy Armor Proficiency and Tower Shield Proficiency");
    TDNDItem* item = World().FindOrCreateItem("Chain shirt");
    item->SetDescription("Light armour");
    item->Cost = {0, 100, 0, 0};
    item->ItemType = itArmor;
    item->Size = 4;
    item->Weight = 25;
    // This feat is not in the world, so it is not among the list's rows, yet it must show as the
    // current text.
    item->ArmorFeat = "Custom feat";
    item->ArmorBonus = 4;
    item->MaxDexBonus = 4;
    item->CheckPenalty = -2;
    item->SpellFailure = 20;
    item->Flags = ifShield | 512;  // 512: no box shows it
    TItemEditor editor;
    editor.SetItem(item);
    Open(editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Item Editor"));
    // The trailing blank is part of the row's text, and the comparison needs it.
    QCOMPARE(editor.TypeList()->currentText(), QStringLiteral("Armor "));
    QCOMPARE(editor.NumberBox(TItemEditor::nGold)->text(), QStringLiteral("100"));
    QCOMPARE(editor.NumberBox(TItemEditor::nMaxDexBonus)->text(), QStringLiteral("4"));
    QVERIFY(editor.FlagBox(8)->isChecked());
    QCOMPARE(editor.ArmorFeatList()->currentText(), QStringLiteral("Custom feat"));
    QStringList feats;
    for (int i = 0; i < editor.ArmorFeatList()->count(); ++i) feats << editor.ArmorFeatList()->itemText(i);
    QCOMPARE(feats, (QStringList{"Armor Proficiency (light)", "Shield Proficiency",
                                 "Heavy Armor Proficiency and Tower Shield Proficiency",
                                 "Heavy Armor Proficiency and Tower Shield Proficiency"}));
    // The wear location can't be chosen for an item whose type is armor.
    QVERIFY(!editor.WearLocationList()->isEnabled());

    Type(editor.NameBox(), QStringLiteral("Longsword"));
    Type(editor.DescriptionBox(), QStringLiteral("A blade"));
    // Pairs each number box with the text to type. Nearly all the values differ from those the
    // item starts with, so a box wired to the wrong field shows up in the checks below.
    const std::pair<TItemEditor::TNumber, const char*> numbers[] = {
        {TItemEditor::nPlatinum, "1"},   {TItemEditor::nGold, "15"},          {TItemEditor::nSilver, "2"},
        {TItemEditor::nCopper, "3"},     {TItemEditor::nWeight, "4"},         {TItemEditor::nDamageDice, "1"},
        {TItemEditor::nDamageDie, "8"},  {TItemEditor::nCritMultiplier, "2"}, {TItemEditor::nSecondDamageDice, "2"},
        {TItemEditor::nSecondDamageDie, "6"}, {TItemEditor::nSecondCritMultiplier, "3"},
        {TItemEditor::nCritRange, "19"}, {TItemEditor::nRangeIncrement, "10"},
        {TItemEditor::nMaxCompositeBonus, "2"}, {TItemEditor::nArmorBonus, "0"},
        {TItemEditor::nMaxDexBonus, "3"}, {TItemEditor::nCheckPenalty, "-1"}, {TItemEditor::nSpellFailure, "5"},
        {TItemEditor::nSpeedPenalty30, "10"}, {TItemEditor::nSpeedPenalty20, "5"}};
    for (const auto& [number, text] : numbers) Type(editor.NumberBox(number), QString::fromLatin1(text));
    Choose(editor.TypeList(), 0);
    Choose(editor.SizeList(), 3);
    ShowPage(editor.Pages(), 1);
    Type(editor.ProficiencyBox(), QStringLiteral("Longsword"));
    SetChecked(editor.FlagBox(0), true);   // double
    SetChecked(editor.FlagBox(7), true);   // unarmed attack bonus
    ShowPage(editor.Pages(), 2);
    SetChecked(editor.FlagBox(8), false);  // shield
    // The feat box takes free text. The old text is selected first so that the typed name replaces
    // it.
    editor.ArmorFeatList()->lineEdit()->selectAll();
    QTest::keyClicks(editor.ArmorFeatList()->lineEdit(), QStringLiteral("Martial Weapon Proficiency"));
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);

    QCOMPARE(item->GetName(), std::string("Longsword"));
    QCOMPARE(item->GetDescription(), std::string("A blade"));
    QCOMPARE(item->Cost.Platinum, 1);
    QCOMPARE(item->Cost.Gold, 15);
    QCOMPARE(item->Cost.Silver, 2);
    QCOMPARE(item->Cost.Copper, 3);
    QCOMPARE(item->Weight, 4);
    QCOMPARE(item->ItemType, itWeapon);
    QCOMPARE(item->Size, 3);
    QCOMPARE(item->Proficiency, std::string("Longsword"));
    // Box 0 and box 7 give these two flags. ifShield went when box 8 was cleared, and 512 is not
    // carried over.
    QCOMPARE(item->Flags, ifDoubleWeapon | ifUseUnarmedAttack);
    QCOMPARE(item->DamageDice, 1);
    QCOMPARE(item->DamageDie, 8);
    QCOMPARE(item->CritMultiplier, 2);
    QCOMPARE(item->SecondDamageDice, 2);
    QCOMPARE(item->SecondDamageDie, 6);
    QCOMPARE(item->SecondCritMultiplier, 3);
    QCOMPARE(item->CritRange, 19);
    QCOMPARE(item->RangeIncrement, 10);
    QCOMPARE(item->MaxCompositeBonus, 2);
    QCOMPARE(item->ArmorFeat, std::string("Martial Weapon Proficiency"));
    QCOMPARE(item->ArmorBonus, 0);
    QCOMPARE(item->MaxDexBonus, 3);
    QCOMPARE(item->CheckPenalty, -1);
    QCOMPARE(item->SpellFailure, 5);
    QCOMPARE(item->SpeedPenalty30, 10);
    QCOMPARE(item->SpeedPenalty20, 5);
  }

  // An emptied number box stores a default of its own, while text that is no number stops the
  // whole store. Problems are reported one per click on Ok, and each report brings up the page
  // that holds the field.
  void itemEmptyNumbersStoreTheirDefaultsAndTextIsRefused() {
    TDNDItem* item = World().FindOrCreateItem("Rock");
    // The editor has no box for this value in the table below, so it must come through the store
    // untouched.
    item->Enhancement = 2;
    TItemEditor editor;
    editor.SetItem(item);
    Open(editor);
    // The order must match the stored array further down, because the two are compared index by
    // index. The defaults are not all 0: dice and dies give 1, multipliers 2, the critical range
    // 20 and the Dexterity limit -1.
    const std::pair<TItemEditor::TNumber, int> defaults[] = {
        {TItemEditor::nPlatinum, 0},        {TItemEditor::nGold, 0},          {TItemEditor::nSilver, 0},
        {TItemEditor::nCopper, 0},          {TItemEditor::nWeight, 0},        {TItemEditor::nDamageDice, 1},
        {TItemEditor::nDamageDie, 1},       {TItemEditor::nCritMultiplier, 2}, {TItemEditor::nSecondDamageDice, 1},
        {TItemEditor::nSecondDamageDie, 1}, {TItemEditor::nSecondCritMultiplier, 2}, {TItemEditor::nCritRange, 20},
        {TItemEditor::nRangeIncrement, 0},  {TItemEditor::nMaxCompositeBonus, 0}, {TItemEditor::nArmorBonus, 0},
        {TItemEditor::nMaxDexBonus, -1},    {TItemEditor::nCheckPenalty, 0},  {TItemEditor::nSpellFailure, 0},
        {TItemEditor::nSpeedPenalty30, 0},  {TItemEditor::nSpeedPenalty20, 0}};
    // Every box emptied except two that hold text: those are refused, one
    // at a time, with their page shown, until they are emptied as well.
    for (const auto& [number, value] : defaults) Type(editor.NumberBox(number), QString());
    // The damage die is filled before the weight, yet the weight is reported first: the order of
    // the report does not follow the order of typing.
    Type(editor.NumberBox(TItemEditor::nDamageDie), QStringLiteral("x"));
    Type(editor.NumberBox(TItemEditor::nWeight), QStringLiteral("5 lb."));
    QVERIFY(!NumberFieldProblem(editor.NumberBox(TItemEditor::nWeight)).isEmpty());
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QVERIFY(editor.isVisible());
    QVERIFY2(Dialogs::Shown().last().startsWith(QStringLiteral("Weight: \"5 lb.\" is not a whole number")),
             qPrintable(Dialogs::Shown().join(QLatin1Char('|'))));
    QCOMPARE(editor.Pages()->currentIndex(), 0);
    // With the weight emptied, the next Ok gets past it and stops at the damage die.
    Type(editor.NumberBox(TItemEditor::nWeight), QString());
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QVERIFY(editor.isVisible());
    QVERIFY(Dialogs::Shown().last().startsWith(QStringLiteral("Damage die: \"x\" is not a whole number")));
    QVERIFY(editor.Pages()->currentIndex() != 0);  // the weapon page brought up
    QCOMPARE(item->Cost.Platinum, 0);
    Type(editor.NumberBox(TItemEditor::nDamageDie), QString());
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    // Two refusals gave two messages, and the third, successful Ok gave none.
    QCOMPARE(Dialogs::Shown().size(), 2);
    // Lists the stored fields in the order of the defaults table. A new number needs an entry at
    // the same place in both.
    const std::int32_t stored[] = {item->Cost.Platinum,    item->Cost.Gold,       item->Cost.Silver,
                                   item->Cost.Copper,      item->Weight,          item->DamageDice,
                                   item->DamageDie,        item->CritMultiplier,  item->SecondDamageDice,
                                   item->SecondDamageDie,  item->SecondCritMultiplier, item->CritRange,
                                   item->RangeIncrement,   item->MaxCompositeBonus, item->ArmorBonus,
                                   item->MaxDexBonus,      item->CheckPenalty,    item->SpellFailure,
                                   item->SpeedPenalty30,   item->SpeedPenalty20};
    for (int i = 0; i < TItemEditor::NumberCount; ++i) QCOMPARE(stored[i], defaults[i].second);
    QCOMPARE(item->Enhancement, 2);  // not edited here
  }

  // ---- weapon, language, domain ---------------------------------------------------
  void weaponStoresOnlyOnOk() {
    // Runs the editor twice on the same weapon. The first time it is closed without Ok and the
    // weapon must keep its name, category and kind. The second time Ok stores the changes.
    TWeapon* weapon = World().FindOrCreateWeapon("Longbow");
    weapon->Category = wcMartial;
    weapon->Kind = wkRanged;
    // The size class list is hidden, so the user can't change it. The value 4 must still be there
    // after Ok.
    weapon->SizeClass = 4;
    {
      TWeaponEditor editor;
      editor.SetWeapon(weapon);
      Open(editor);
      QCOMPARE(editor.windowTitle(), QStringLiteral("Weapon Editor"));
      QCOMPARE(editor.CategoryList()->currentText(), QStringLiteral("Martial"));
      QCOMPARE(editor.KindList()->currentText(), QStringLiteral("Ranged"));
      QVERIFY(!editor.SizeClassList()->isVisible());
      Type(editor.NameBox(), QStringLiteral("Shortbow"));
      Choose(editor.CategoryList(), 2);
      Choose(editor.KindList(), 0);
      editor.close();  // the close box: nothing stored
      QVERIFY(!editor.isVisible());
    }
    QCOMPARE(weapon->GetName(), std::string("Longbow"));
    QCOMPARE(weapon->Category, wcMartial);
    QCOMPARE(weapon->Kind, wkRanged);

    TWeaponEditor editor;
    editor.SetWeapon(weapon);
    Open(editor);
    Type(editor.NameBox(), QStringLiteral("Shortbow"));
    // Row 0 is Simple and row 0 of the kind list is Melee, so both fields change from Martial and
    // Ranged.
    Choose(editor.CategoryList(), 0);
    Choose(editor.KindList(), 0);
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(weapon->GetName(), std::string("Shortbow"));
    QCOMPARE(weapon->Category, wcSimple);
    QCOMPARE(weapon->Kind, wkMelee);
    QCOMPARE(weapon->SizeClass, 4);  // carried through unchanged
  }

  void languageAndDomainStoreOnlyOnOk() {
    // Two editors with a single name field each. Escape is tried on one and the close box on the
    // other, and both must discard the typed name. Then Return stores the one and a click on Ok
    // stores the other.
    TLanguage* language = World().FindOrCreateLanguage("Elven");
    TDomain* domain = World().FindDomain("Fire");
    {
      TLanguageEditor editor;
      editor.SetLanguage(language);
      Open(editor);
      QCOMPARE(editor.windowTitle(), QStringLiteral("Language Editor"));
      Type(editor.NameBox(), QStringLiteral("Sylvan"));
      QTest::keyClick(&editor, Qt::Key_Escape);
    }
    {
      TDomainEditor editor;
      editor.SetDomain(domain);
      Open(editor);
      QCOMPARE(editor.windowTitle(), QStringLiteral("Domain Editor"));
      Type(editor.NameBox(), QStringLiteral("Flame"));
      editor.close();
    }
    QCOMPARE(language->GetName(), std::string("Elven"));
    QCOMPARE(domain->GetName(), std::string("Fire"));
    TLanguageEditor languageEditor;
    languageEditor.SetLanguage(language);
    Open(languageEditor);
    Type(languageEditor.NameBox(), QStringLiteral("Sylvan"));
    QTest::keyClick(languageEditor.NameBox(), Qt::Key_Return);  // the default button
    TDomainEditor domainEditor;
    domainEditor.SetDomain(domain);
    Open(domainEditor);
    // An empty name is accepted here and stored as an empty string.
    Type(domainEditor.NameBox(), QString());
    QTest::mouseClick(domainEditor.OkButton(), Qt::LeftButton);
    QCOMPARE(language->GetName(), std::string("Sylvan"));
    QCOMPARE(domain->GetName(), std::string());
  }

  // ---- base effects ------------------------------------------------------------
  void baseEffectsOpenTheEffectsEditorOnTheEntry() {
    // Each of these five editors has a button that opens the same effects editor with its own
    // caption. The test checks that the window works on the very entry being edited, and that its
    // values reach that entry when it closes.
    TBaseRace* race = World().FindOrCreateRace("Orc");
    TBaseSkill* skill = World().FindSkill("Jump");
    TBaseFeat* feat = World().FindFeat("Dodge");
    TBaseSpell* spell = World().FindOrCreateSpell("Light");
    TDNDItem* item = World().FindOrCreateItem("Torch");
    TRaceEditor raceEditor;
    raceEditor.SetRace(race);
    TSkillEditor skillEditor;
    skillEditor.SetSkill(skill);
    TFeatEditor featEditor;
    featEditor.SetFeat(feat);
    TSpellEditor spellEditor;
    spellEditor.SetSpell(spell);
    TItemEditor itemEditor;
    itemEditor.SetItem(item);
    // The entries differ in type but share TAffected, which is what lets one loop handle them.
    struct Case { QDialog* window; QPushButton* button; TAffected* object; const char* caption; };
    const Case cases[] = {
        {&raceEditor, raceEditor.BaseEffectsButton(), race, "Race Base Affect Editor - Tamsholt 3e"},
        {&skillEditor, skillEditor.BaseEffectsButton(), skill, "Skill Affect Editor - Tamsholt 3e"},
        {&featEditor, featEditor.BaseEffectsButton(), feat, "Feat Affect Editor - Tamsholt 3e"},
        {&spellEditor, spellEditor.BaseEffectsButton(), spell, "Spell Affect Editor - Tamsholt 3e"},
        {&itemEditor, itemEditor.BaseEffectsButton(), item, "Item Affect Editor - Tamsholt 3e"}};
    for (const Case& c : cases) {
      Open(*c.window);
      // Checks inside the handler run only if the effects editor opens. A failed check there also
      // leaves the handler early, so the flag stays false in both cases and the test notices.
      bool ran = false;
      WhenModal<TAffectEditor>([&](TAffectEditor* effects) {
        QCOMPARE(effects->windowTitle(), QString::fromLatin1(c.caption));
        QCOMPARE(effects->Affected(), c.object);
        Type(effects->HitPointsEdit, QStringLiteral("2"));
        effects->close();
        ran = true;
      });
      QTest::mouseClick(c.button, Qt::LeftButton);
      QVERIFY2(ran, c.caption);
      // The effects editor has written the value although the outer editor has not been confirmed
      // yet.
      QCOMPARE(c.object->Points.HitPoints, 2);
      c.window->close();
    }
  }

  // ---- cancel ----------------------------------------------------------------------
  // Cancel, Escape and the close box leave each kind of entry as it was, its
  // effects and the entries edited from its editor included; Ok stores.
  void cancelLeavesEveryKindOfEntryAsItWas() {
    TBaseRace* race = World().FindOrCreateRace("Kobold");
    race->Size = 2;
    auto* ability = new TRaceAbility;
    ability->SetName("Light sensitivity");
    race->RaceAbilities.Add(ability);
    TBaseSkill* skill = World().FindSkill("Jump");
    TBaseFeat* feat = World().FindFeat("Dodge");
    TDNDItem* item = World().FindOrCreateItem("Lantern");
    item->Weight = 2;
    // wOk comes last in the loop. It is the one way that changes the entry, and the entry is put
    // back afterwards.
    enum TWay { wCancel, wEscape, wCloseBox, wOk };
    for (TWay way : {wCancel, wEscape, wCloseBox, wOk}) {
      // New editors are made for each way of closing, so nothing they remember for Cancel carries
      // over to the next round.
      TRaceEditor raceEditor;
      raceEditor.SetRace(race);
      TSkillEditor skillEditor;
      skillEditor.SetSkill(skill);
      TFeatEditor featEditor;
      featEditor.SetFeat(feat);
      TItemEditor itemEditor;
      itemEditor.SetItem(item);
      TEntryEditor* editors[] = {&raceEditor, &skillEditor, &featEditor, &itemEditor};
      // Runs parallel to the editors array: index i is the entry that editor i works on.
      TAffected* entries[] = {race, skill, feat, item};
      for (int i = 0; i < 4; ++i) {
        TEntryEditor* editor = editors[i];
        TAffected* entry = entries[i];
        // Taken before the editor opens. It serves both as the expected state after cancelling and
        // as the source for putting the entry back after Ok.
        const std::string before = EntrySnapshot(*entry);
        const std::string name = entry->GetName();
        Open(*editor);
        QVERIFY(editor->CancelButton());
        QCOMPARE(editor->OkButton()->text(), QStringLiteral("&Ok"));
        QCOMPARE(editor->CancelButton()->text(), QStringLiteral("&Cancel"));
        Type(editor->NameBox(), QStringLiteral("Changed"));
        WhenModal<TAffectEditor>([](TAffectEditor* effects) {
          Type(effects->HitPointsEdit, QStringLiteral("7"));
          effects->close();
        });
        QTest::mouseClick(editor->BaseEffectsButton(), Qt::LeftButton);
        // The value is already in the entry while the editor is still open, so Cancel has to undo
        // it. Merely not storing the fields would not be enough.
        QCOMPARE(entry->Points.HitPoints, 7);  // the effects editor acts at once
        if (editor == &raceEditor) {
          Choose(raceEditor.SizeList(), 4);
          ShowPage(raceEditor.Pages(), 1);
          WhenMenu(QStringLiteral("&Add"));
          WhenModal<TRaceabilityEditor>([](TRaceabilityEditor* w) {
            Type(w->NameBox(), QStringLiteral("Darkvision"));
            QTest::mouseClick(w->OkButton(), Qt::LeftButton);
          });
          OpenContextMenu(raceEditor.AbilityList());
          // The ability made above plus the one just added, again written before the race editor
          // is confirmed.
          QCOMPARE(race->RaceAbilities.Count(), 2);
        } else if (editor == &skillEditor) {
          ShowPage(skillEditor.Pages(), 1);
          // Row 0 is Climb, which becomes the only synergy of Jump until the editor is cancelled.
          ClickListRow(skillEditor.WorldSkills(), 0);  // a synergy, at once
          QCOMPARE(skill->Synergies.Count(), 1);
        } else if (editor == &itemEditor) {
          Type(itemEditor.NumberBox(TItemEditor::nWeight), QStringLiteral("9"));
        }
        switch (way) {
          case wCancel: QTest::mouseClick(editor->CancelButton(), Qt::LeftButton); break;
          case wEscape: QTest::keyClick(editor, Qt::Key_Escape); break;
          case wCloseBox: editor->close(); break;
          case wOk: QTest::mouseClick(editor->OkButton(), Qt::LeftButton); break;
        }
        QVERIFY(!editor->isVisible());
        if (way == wOk) {
          QCOMPARE(entry->GetName(), std::string("Changed"));
          QCOMPARE(entry->Points.HitPoints, 7);
          // Back for the next kind of closing.
          QVERIFY(RestoreEntry(World(), *entry, before));
        }
        // Compares the whole entry and so catches changes in fields this test does not name.
        QVERIFY2(EntrySnapshot(*entry) == before, entry->GetName().c_str());
        QCOMPARE(entry->GetName(), name);
        // Looking up the typed name must find nothing, so the world's search by name has gone back
        // along with the entry.
        QCOMPARE(World().FindRace("Changed"), nullptr);
      }
      // Checked after each round, so that an addition which was not undone is found before the
      // next way of closing hides it.
      QCOMPARE(race->RaceAbilities.Count(), 1);
      QCOMPARE(race->Size, 2);
      QCOMPARE(skill->Synergies.Count(), 0);
      QCOMPARE(item->Weight, 2);
    }
  }

  // The spell, weapon, language and domain editors: Cancel, Escape and the
  // close box leave the entry as it was, the spell's levels and effects
  // included; Ok stores.
  void cancelLeavesSpellsWeaponsLanguagesAndDomainsAsTheyWere() {
    TBaseSpell* spell = World().FindOrCreateSpell("Burning Hands");
    spell->School = "Evocation";
    spell->Levels.Add(wizard, "", 1);
    TWeapon* weapon = World().FindOrCreateWeapon("Sickle");
    weapon->Category = wcSimple;
    TLanguage* language = World().FindOrCreateLanguage("Sylvan");
    TDomain* domain = World().FindDomain("Fire");
    enum TWay { wCancel, wEscape, wCloseBox, wOk };
    for (TWay way : {wCancel, wEscape, wCloseBox, wOk}) {
      TSpellEditor spellEditor;
      spellEditor.SetSpell(spell);
      TWeaponEditor weaponEditor;
      weaponEditor.SetWeapon(weapon);
      TLanguageEditor languageEditor;
      languageEditor.SetLanguage(language);
      TDomainEditor domainEditor;
      domainEditor.SetDomain(domain);
      // Bundles each editor with its name box, its buttons and its entry, so that one loop can
      // close different kinds of editor in the same way.
      struct Case {
        QDialog* editor;
        QLineEdit* name;
        QPushButton* ok;
        QPushButton* cancel;
        TDNDObject* entry;
      };
      const Case cases[] = {
          {&spellEditor, spellEditor.NameBox(), spellEditor.OkButton(), spellEditor.CancelButton(), spell},
          {&weaponEditor, weaponEditor.NameBox(), weaponEditor.OkButton(), weaponEditor.CancelButton(), weapon},
          {&languageEditor, languageEditor.NameBox(), languageEditor.OkButton(), languageEditor.CancelButton(),
           language},
          {&domainEditor, domainEditor.NameBox(), domainEditor.OkButton(), domainEditor.CancelButton(), domain}};
      for (const Case& c : cases) {
        // The snapshot covers the levels and effects of the spell as well as its plain fields.
        const std::string before = EntrySnapshot(*c.entry);
        const std::string name = c.entry->GetName();
        Open(*c.editor);
        QCOMPARE(c.ok->text(), QStringLiteral("&Ok"));
        QCOMPARE(c.cancel->text(), QStringLiteral("&Cancel"));
        Type(c.name, QStringLiteral("Changed"));
        if (c.editor == &spellEditor) {
          // Row 8 is Universal, so the school differs from Evocation until the editor is
          // cancelled.
          Choose(spellEditor.SchoolList(), 8);
          WhenModal<TAffectEditor>([](TAffectEditor* effects) {
            Type(effects->HitPointsEdit, QStringLiteral("4"));
            effects->close();
          });
          QTest::mouseClick(spellEditor.BaseEffectsButton(), Qt::LeftButton);
          QCOMPARE(spell->Points.HitPoints, 4);
          ShowPage(spellEditor.Pages(), 1);
          WhenMenu(QStringLiteral("&Add"));
          WhenModal<TSpellLevelEditor>([](TSpellLevelEditor* w) {
            // Row 0 is Fire. Choosing a domain makes the new level a domain entry beside the
            // wizard's class entry.
            Choose(w->DomainList(), 0);
            QTest::mouseClick(w->OkButton(), Qt::LeftButton);
          });
          OpenContextMenu(spellEditor.LevelList());
          QCOMPARE(spell->Levels.Count(), 2);  // the level list acts at once
        } else if (c.editor == &weaponEditor) {
          Choose(weaponEditor.CategoryList(), 2);
        }
        switch (way) {
          case wCancel: QTest::mouseClick(c.cancel, Qt::LeftButton); break;
          case wEscape: QTest::keyClick(c.editor, Qt::Key_Escape); break;
          case wCloseBox: c.editor->close(); break;
          case wOk: QTest::mouseClick(c.ok, Qt::LeftButton); break;
        }
        QVERIFY(!c.editor->isVisible());
        if (way == wOk) {
          QCOMPARE(c.entry->GetName(), std::string("Changed"));
          QVERIFY(RestoreEntry(World(), *c.entry, before));  // back for the next kind
        }
        // The name taken before the change labels a failure, since the entry's own name might be
        // the thing that is wrong.
        QVERIFY2(EntrySnapshot(*c.entry) == before, name.c_str());
        QCOMPARE(c.entry->GetName(), name);
      }
      // These values were changed through three different paths: the level list, the effects
      // editor and a plain field.
      QCOMPARE(spell->Levels.Count(), 1);
      QCOMPARE(spell->Points.HitPoints, 0);
      QCOMPARE(spell->School, std::string("Evocation"));
      QCOMPARE(weapon->Category, wcSimple);
    }
  }

  // ---- pictures -------------------------------------------------------------------
  void pictures() {
    // Opens each editor on a sample entry, goes through its pages, checks that the labels fit and
    // keeps a picture of each page. Entries are given some content first so that the lists are not
    // empty in the race and spell pictures.
    TBaseRace* race = World().FindOrCreateRace("Halfling");
    auto* ability = new TRaceAbility;
    ability->SetName("Lucky");
    race->RaceAbilities.Add(ability);
    TBaseSpell* spell = World().FindOrCreateSpell("Bless");
    spell->Levels.Add(cleric, "", 1);
    spell->Levels.Add(nullptr, "Sun", 1);
    // A level of its own, outside the spell's list, so the level editor can be shown without
    // touching the spell above.
    TSpellLevel entry;
    entry.Domain = "Sun";
    TRaceEditor raceEditor;
    raceEditor.SetRace(race);
    TRaceabilityEditor raceAbilityEditor;
    raceAbilityEditor.SetAbility(ability);
    TSkillEditor skillEditor;
    skillEditor.SetSkill(World().FindSkill("Jump"));
    TFeatEditor featEditor;
    featEditor.SetFeat(World().FindFeat("Dodge"));
    TSpellEditor spellEditor;
    spellEditor.SetSpell(spell);
    TSpellLevelEditor spellLevelEditor;
    spellLevelEditor.SetSpellLevel(&entry);
    TItemEditor itemEditor;
    itemEditor.SetItem(World().FindOrCreateItem("Longsword"));
    TWeaponEditor weaponEditor;
    weaponEditor.SetWeapon(World().FindOrCreateWeapon("Longsword"));
    TLanguageEditor languageEditor;
    languageEditor.SetLanguage(World().FindOrCreateLanguage("Dwarven"));
    TDomainEditor domainEditor;
    domainEditor.SetDomain(World().FindDomain("Sun"));
    TParameterEditor parameterEditor;
    parameterEditor.SetParameter(QStringLiteral("Rope"));
    // pages is null for a window without tabs, which then counts as a single page.
    struct Shot { QDialog* window; QTabWidget* pages; const char* name; };
    const Shot shots[] = {
        {&raceEditor, raceEditor.Pages(), "race"},          {&raceAbilityEditor, nullptr, "raceability"},
        {&skillEditor, skillEditor.Pages(), "skill"},       {&featEditor, featEditor.Pages(), "feat"},
        {&spellEditor, spellEditor.Pages(), "spell"},       {&spellLevelEditor, nullptr, "spelllevel"},
        {&itemEditor, itemEditor.Pages(), "item"},          {&weaponEditor, nullptr, "weapon"},
        {&languageEditor, nullptr, "language"},             {&domainEditor, nullptr, "domain"},
        {&parameterEditor, nullptr, "parameter"}};
    for (const Shot& shot : shots) {
      shot.window->show();
      QVERIFY(QTest::qWaitForWindowExposed(shot.window));
      const int pageCount = shot.pages ? shot.pages->count() : 1;
      for (int page = 0; page < pageCount; ++page) {
        // Labels on pages that are not in front are hidden, so each page has to be brought up
        // before its labels can be checked.
        if (shot.pages) shot.pages->setCurrentIndex(page);
        // Every label shows its whole text.
        for (const QLabel* label : shot.window->findChildren<QLabel*>()) {
          // Labels on other pages are skipped here and checked when their page is shown. Labels
          // that wrap are skipped because their text may take several lines and need not fit the
          // width in one.
          if (!label->isVisible() || label->wordWrap()) continue;
          QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        }
        // The name is made of the window and the page number from 0, so the first page of the item
        // editor becomes "item-0".
        KeepPicture(shot.window, QStringLiteral("%1-%2").arg(QLatin1String(shot.name)).arg(page));
      }
      // Hides the window before the next one opens, so only one editor at a time is on screen.
      shot.window->hide();
    }
  }
};

int main(int argc, char** argv) { return RunGuiTest<TestEditors>(argc, argv); }
#include "test_editors.moc"
