// The campaign customizer on a small world: new, edit and delete entries,
// resource groups, the campaign texts, save, load and the close question;
// and from the main window's menu, a feat made there and learned.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "editors/FrmAffectedEditor.h"
#include "editors/FrmClassEditor.h"
#include "editors/FrmCustomize.h"
#include "editors/FrmDeleteThing.h"
#include "editors/FrmFeatEditor.h"
#include "editors/FrmLanguageEditor.h"
#include "editors/FrmRaceEditor.h"
#include "editors/FrmResourceGroupEditor.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "support/ModalHelper.h"
#include "ui/FrmMain.h"
#include "ui/PageBase.h"
#include "ui/PageShop.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"
#include "world/WorldCheck.h"

namespace {

// Files the tests write and the names handed to the file dialog both go through this function, so
// QFile checks and the window's own saving and loading meet at the same path.
QString ProgramPath(const QString& relative) { return GuiTestPath(relative); }

using Strings = std::vector<std::string>;
// Keeps the order of the list, so a comparison with a Strings literal checks order and duplicates
// as well as which entries are there.
Strings Names(const TPrimalDNDList& list) {
  Strings out;
  for (const TPrimalDNDObject* o : list.Raw()) out.push_back(o->GetName());
  return out;
}

// The values are tab indexes. The campaign page has no list, so Lists, NewBtns, DuplicateBtns and
// DelBtns start with the classes and are indexed by page - 1: pgFeats is 4, and its list is
// Lists[3].
enum { pgCampaign, pgClasses, pgRaces, pgSkills, pgFeats, pgSpells, pgDomains, pgLanguages,
       pgWeapons, pgItems };

// Goes through the tab bar with a real click. A failing QCOMPARE in a free helper like this marks
// the test as failed but returns only from the helper; the calling test runs on.
void ShowTab(QTabWidget* pages, int page) {
  QTabBar* bar = pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
  QCOMPARE(pages->currentIndex(), page);
}

// Aims 16 pixels below the top of the row, counting rows from the strip above the first one. It
// does not scroll, so the row must be in view; a row number past the last entry gives a click on
// the empty space below.
void ClickRow(TDNDListBox* list, int row) {
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, list->TopStrip() + row * TDNDListBox::RowHeight + 16));
}

// Picks `row` in the delete window (or none for -1) and presses `button`.
void PickInDeleteThing(QWidget* w, int row, bool ok) {
  auto* picker = qobject_cast<TDeleteThing*>(w);
  QVERIFY(picker);
  QCOMPARE(picker->windowTitle(), QStringLiteral("DeleteThing"));
  if (row >= 0) {
    QListWidget* names = picker->NameList;
    // visualItemRect() is in viewport coordinates, so the click has to go to the viewport; sent to
    // the list widget itself it would be off by the frame.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualItemRect(names->item(row)).center());
  }
  QTest::mouseClick(ok ? picker->OkBtn : picker->CancelBtn, Qt::LeftButton);
}

// Chooses an entry of the "&Edit.." menu as a user does.
void ChooseGroupMenu(TCustomize& c, QAction* action) {
  QTest::mouseClick(c.EditGroupBtn, Qt::LeftButton);
  // The menu must be up and the click already returned at this point, because the entry is clicked
  // from here. A menu that blocked inside the button's click would never let the next step run.
  QVERIFY(c.GroupMenu->isVisible());
  QTest::mouseClick(c.GroupMenu, Qt::LeftButton, {}, c.GroupMenu->actionGeometry(action).center());
}

// Replaces the global world with a known one. Tests address entries by row, so the order of
// creation matters: the feats are Alertness 0, Dodge 1, Mobility 2, and the races Human 0, Elf 1.
void BuildSmallWorld() {
  World().Clear();
  // Set before any entry is made, since new entries take the current group. A group left over from
  // another test would otherwise end up in every entry below.
  World().CurrentGroup = 0;
  World().CampaignName = "Testland";
  World().Author = "Ada";
  World().ResourceGroups = {"Core", "Extra", "House"};
  World().FindOrCreateRace("Human");
  World().FindOrCreateRace("Elf");
  TBaseClass* fighter = World().FindOrCreateClass("Fighter");
  fighter->HitDie = 10;
  fighter->MaxLevels = 20;
  World().FindOrCreateSkill("Climb");
  for (const char* feat : {"Alertness", "Dodge", "Mobility"}) World().FindOrCreateFeat(feat);
  World().FindOrCreateLanguage("Common");
  World().FindOrCreateWeapon("Club");
  World().FindOrCreateItem("Rope");
}
}  // namespace

// The tests drive real windows with mouse and keys. Modal windows block the click that opens them,
// so whatever happens inside must be arranged beforehand: a TNextModal holds the code to run in
// the next window, and Dialogs holds the next answer, choice or file name. Ran() then tells
// whether a window really came, and Dialogs::Shown() gathers the texts of the questions and
// messages. The tests share the global World(), which Init() builds anew.
class CustomizeTest : public TGuiTest {
  Q_OBJECT

public:
  CustomizeTest() : TGuiTest(5) {}

protected:
  // Qt Test runs the slots on one object, so the counter has to go back to zero here, or the loads
  // of one test would count in the next.
  void Init() override {
    BuildSmallWorld();
    worldLoadedCalls = 0;
  }

  // The returned callback holds this object's address and counts how often the customizer reports
  // a load. Character stays at its default; the test that wants a hero among the users of a feat
  // sets it itself.
  TCustomizeHost Host() {
    TCustomizeHost host;
    host.CampaignsFolder = ProgramPath(QStringLiteral("campaigns"));
    host.WorldLoaded = [this] { ++worldLoadedCalls; };
    return host;
  }
  int worldLoadedCalls = 0;

private slots:
  void opensOnTheCampaignPageWithTheWorldsTexts() {
    // Set before the window is made, because the window takes its starting group from the world.
    // Group 1 rather than 0 shows that the selector and the lists follow it and do not just start
    // at the first.
    World().CurrentGroup = 1;
    TCustomize c(nullptr, Host());
    c.show();
    QCOMPARE(c.windowTitle(), QStringLiteral("Customize - Tamsholt 3e"));
    QCOMPARE(c.Pages->currentIndex(), int(pgCampaign));
    // The order of the tabs must match the page enum above, since all the tests pick their pages
    // by those numbers.
    QStringList tabs;
    for (int i = 0; i < c.Pages->count(); ++i) tabs << c.Pages->tabText(i);
    QCOMPARE(tabs, (QStringList{"Campaign", "Classes", "Races", "Skills", "Feats", "Spells",
                                "Domains", "Lang.", "Weapons", "Items"}));
    QCOMPARE(c.CampaignEdit->text(), QStringLiteral("Testland"));
    QCOMPARE(c.AuthorEdit->text(), QStringLiteral("Ada"));
    QCOMPARE(c.GroupSelector->count(), 3);
    QCOMPARE(c.GroupSelector->currentIndex(), 1);
    for (TDNDListBox* list : c.Lists) QCOMPARE(list->Group(), 1);
    // Compares addresses: the lists show the world's own containers, not copies. The feats and the
    // last page, the items, also confirm the page - 1 offset.
    QCOMPARE(c.Lists[pgFeats - 1]->BoundList(), &World().Feats);
    QCOMPARE(c.Lists[pgItems - 1]->BoundList(), &World().Items);

    // Every keystroke is in the world at once.
    TypeInto(c.CampaignEdit, QStringLiteral("Nordmark"));
    TypeInto(c.UrlEdit, QStringLiteral("http://example.org"));
    QCOMPARE(World().CampaignName, "Nordmark");
    QCOMPARE(World().Url, "http://example.org");
    // Closing asks whether to save, so an answer has to be waiting before close(). No lets the
    // window go without writing a file; the other tests end the same way.
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  // A new race starts from the sound values; Duplicate copies the entry
  // last opened under a new name and opens it.
  void newRaceHasSoundValuesAndDuplicateCopiesIt() {
    // The small world has only a Club. A new race is expected to get this weapon for free, so it
    // must exist before New is pressed.
    World().FindOrCreateWeapon("Strike, unarmed");
    TCustomize c(nullptr, Host());
    c.show();
    ShowTab(c.Pages, pgRaces);
    {
      // Must be in place before the click, which does not return until the editor is closed. The
      // braces end this helper before the next one is set up for the Duplicate button.
      TNextModal editor([](QWidget* w) {
        auto* e = qobject_cast<TRaceEditor*>(w);
        QVERIFY(e);
        QCOMPARE(e->SizeList()->currentText(), QStringLiteral("Medium-size"));
        // A value that differs from a fresh race. The duplicate is checked for it further down,
        // which shows that it copies the edited entry and not the starting values.
        TypeInto(e->FavoredClassBox(), QStringLiteral("Fighter"));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c.NewBtns[pgRaces - 1], Qt::LeftButton);
      QVERIFY(editor.Ran());
    }
    TBaseRace* race = World().FindRace("New Race");
    QVERIFY(race);
    QCOMPARE(race->Points.ArmorClass, 10);
    QCOMPARE(race->Points.Speed, 30);
    QCOMPARE(Names(race->FreeWeapons), Strings{"Strike, unarmed"});
    QCOMPARE(Names(race->FreeLanguages), Strings{"Common"});
    QCOMPARE(Names(race->SelectableFeats), (Strings{"Alertness", "Dodge", "Mobility"}));
    {
      TNextModal editor([](QWidget* w) {
        auto* e = qobject_cast<TRaceEditor*>(w);
        QVERIFY(e);
        QCOMPARE(e->NameBox()->text(), QStringLiteral("New Race (copy)"));
        QCOMPARE(e->FavoredClassBox()->text(), QStringLiteral("Fighter"));
        // Renaming the copy must not touch its source: the list at the end has both \"New Race\"
        // and \"Goblin\", and no third entry under the (copy) name.
        TypeInto(e->NameBox(), QStringLiteral("Goblin"));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c.DuplicateBtns[pgRaces - 1], Qt::LeftButton);
      QVERIFY(editor.Ran());
    }
    TBaseRace* goblin = World().FindRace("Goblin");
    QVERIFY(goblin && goblin != race);
    QCOMPARE(goblin->Points.ArmorClass, 10);
    QCOMPARE(Names(goblin->SelectableFeats), (Strings{"Alertness", "Dodge", "Mobility"}));
    QCOMPARE(Names(World().Races), (Strings{"Human", "Elf", "New Race", "Goblin"}));

    // A new class: the general feats, no casting ability.
    ShowTab(c.Pages, pgClasses);
    {
      TNextModal editor([](QWidget* w) { QTest::mouseClick(qobject_cast<TClassEditor*>(w)->OkButton(), Qt::LeftButton); });
      QTest::mouseClick(c.NewBtns[pgClasses - 1], Qt::LeftButton);
      QVERIFY(editor.Ran());
    }
    QCOMPARE(World().FindClass("New Class")->CastingAbility, -1);
    QCOMPARE(Names(World().FindClass("New Class")->SelectableFeats), (Strings{"Alertness", "Dodge", "Mobility"}));
  }

  // New looks for an entry with the starting name before it makes one. The second press therefore
  // opens the \"New Class\" left by the first, and the list ends with two classes instead of
  // three.
  void newTwiceOpensTheSameEntry() {
    TCustomize c(nullptr, Host());
    c.show();
    ShowTab(c.Pages, pgClasses);
    for (int twice = 0; twice < 2; ++twice) {
      TNextModal editor([](QWidget* w) {
        auto* e = qobject_cast<TClassEditor*>(w);
        QVERIFY(e);
        // Compares pointers, so the editor must be working on the entry in the world's list. In
        // the second round this also shows that no separate object was made.
        QCOMPARE(e->Class(), World().FindClass("New Class"));
        TypeInto(e->HitDieBox(), QStringLiteral("4"));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c.NewBtns[pgClasses - 1], Qt::LeftButton);
      QVERIFY(editor.Ran());
    }
    QCOMPARE(Names(World().Classes), (Strings{"Fighter", "New Class"}));
    QCOMPARE(World().FindClass("New Class")->HitDie, 4);

    // A language starts without a name and stays the one entry while it has none.
    ShowTab(c.Pages, pgLanguages);
    for (int twice = 0; twice < 2; ++twice) {
      TNextModal editor([](QWidget* w) {
        auto* box = qobject_cast<TLanguageEditor*>(w);
        QVERIFY(box);
        QCOMPARE(box->NameBox()->text(), QString());
        QTest::mouseClick(box->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c.NewBtns[pgLanguages - 1], Qt::LeftButton);
      QVERIFY(editor.Ran());
    }
    QCOMPARE(Names(World().Languages), (Strings{"Common", ""}));
    // Once named, the next press makes a new empty one.
    {
      TNextModal editor([](QWidget* w) {
        auto* box = qobject_cast<TLanguageEditor*>(w);
        QVERIFY(box);
        // This press still reaches the nameless entry from the loop above. Giving it a name leaves
        // the list at two languages, with no third one added.
        TypeInto(box->NameBox(), QStringLiteral("Dwarven"));
        QTest::mouseClick(box->OkButton(), Qt::LeftButton);
      });
      QTest::mouseClick(c.NewBtns[pgLanguages - 1], Qt::LeftButton);
      QVERIFY(editor.Ran());
    }
    QCOMPARE(Names(World().Languages), (Strings{"Common", "Dwarven"}));
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  void aClickOnAnEntryEditsItAndAClickBelowNothing() {
    TCustomize c(nullptr, Host());
    c.show();
    ShowTab(c.Pages, pgFeats);
    {
      TNextModal editor([](QWidget* w) {
        auto* e = qobject_cast<TFeatEditor*>(w);
        QVERIFY(e);
        // Row 1 is Dodge, the second feat made in BuildSmallWorld().
        QCOMPARE(e->Feat(), World().FindFeat("Dodge"));
        TypeInto(e->HintBox(), QStringLiteral("+1 AC"));
        QTest::mouseClick(e->OkButton(), Qt::LeftButton);
      });
      ClickRow(c.Lists[pgFeats - 1], 1);
      QVERIFY(editor.Ran());
    }
    QCOMPARE(World().FindFeat("Dodge")->GetDescription(), "+1 AC");
    {
      // No editor should come. If one does, it is closed at once, so the test fails at the check
      // below and does not hang in a modal window.
      TNextModal editor([](QWidget* w) { w->close(); });
      // With three feats the rows end at 2, so row 6 lies well below the last entry.
      ClickRow(c.Lists[pgFeats - 1], 6);
      QVERIFY(!editor.Ran());
    }
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  void deleteWithoutAndWithReferences() {
    TBaseFeat* dodge = World().FindFeat("Dodge");
    TBaseFeat* mobility = World().FindFeat("Mobility");
    // Sets up the first of three different users of Dodge: a feat's prerequisites, a race's
    // selectable feats and a character's learned feats. The question later has to name them in
    // just that order.
    mobility->Prerequisites->FreeFeats.Add(dodge);
    World().FindRace("Elf")->SelectableFeats.Add(dodge);
    // Declared before the window so that it is destroyed after it, because the host carries only
    // the hero's address.
    TCharacter hero;
    hero.LearnFeat(dodge, "");
    TCustomizeHost host = Host();
    host.Character = &hero;
    TCustomize c(nullptr, host);
    c.show();
    ShowTab(c.Pages, pgFeats);

    // Cancel, and Ok without a choice: nothing goes.
    for (bool ok : {false, true}) {
      // The two rounds differ in the row as well as the button. Cancel comes with row 0 chosen, so
      // a real choice has to be dropped; Ok comes with -1, so there is nothing to delete.
      TNextModal picker([ok](QWidget* w) { PickInDeleteThing(w, ok ? -1 : 0, ok); });
      QTest::mouseClick(c.DelBtns[pgFeats - 1], Qt::LeftButton);
      QVERIFY(picker.Ran());
    }
    QCOMPARE(World().Feats.Count(), 3);

    // Nothing refers to Alertness: it goes without a question.
    {
      TNextModal picker([](QWidget* w) {
        QCOMPARE(qobject_cast<TDeleteThing*>(w)->NameList->count(), 3);
        PickInDeleteThing(w, 0, true);
      });
      QTest::mouseClick(c.DelBtns[pgFeats - 1], Qt::LeftButton);
      QVERIFY(picker.Ran());
    }
    QCOMPARE(Names(World().Feats), (Strings{"Dodge", "Mobility"}));
    // The log holds every message so far, so this covers the cancelled rounds too: none of them
    // asked anything.
    QVERIFY(Dialogs::Shown().isEmpty());

    // Dodge is still used: the question names who uses it; Cancel keeps it.
    const QString question = QStringLiteral(
        "\"Dodge\" is still used by 3 entries (Mobility, Elf, the current character). They keep "
        "it after it leaves the list. Delete it anyway?");
    for (int choice : {2, -1}) {  // Cancel, and the box closed
      // The number is the index of the button. In this question 0 deletes the entry but leaves the
      // references, 1 removes the references as well, and 2 or a closed box (-1) changes nothing.
      Dialogs::SetNextChoice(choice);
      // Row 0 is Dodge by now, since Alertness has just left the list.
      TNextModal picker([](QWidget* w) { PickInDeleteThing(w, 0, true); });
      QTest::mouseClick(c.DelBtns[pgFeats - 1], Qt::LeftButton);
      QVERIFY(picker.Ran());
    }
    QCOMPARE(Dialogs::Shown(), (QStringList{question, question}));
    QCOMPARE(World().Feats.Count(), 2);
    Dialogs::SetNextChoice(0);
    {
      TNextModal picker([](QWidget* w) { PickInDeleteThing(w, 0, true); });
      QTest::mouseClick(c.DelBtns[pgFeats - 1], Qt::LeftButton);
      QVERIFY(picker.Ran());
    }
    QCOMPARE(Names(World().Feats), (Strings{"Mobility"}));
    // The holders keep the object, and it keeps working for them.
    QCOMPARE(mobility->Prerequisites->FreeFeats.Items(0), dodge);
    // Reads the feat through the pointer taken at the start. Leaving the list must not destroy the
    // object while others hold it, or this line would read freed memory.
    QCOMPARE(dodge->GetName(), "Dodge");
    QCOMPARE(hero.LearnedFeats.First()->Feat, dodge);
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  // Delete with the references as well: the picker starts on the entry
  // last opened, and the world check has nothing left to name.
  void deleteWithItsReferencesStartingOnTheOpenedEntry() {
    TBaseFeat* dodge = World().FindFeat("Dodge");
    TBaseFeat* mobility = World().FindFeat("Mobility");
    mobility->Prerequisites->FreeFeats.Add(dodge);
    World().FindRace("Elf")->SelectableFeats.Add(dodge);
    // The third user sits one step deeper than the others, in a level of a class, so the removal
    // must look inside levels too. No character is given here; the three entries counted are
    // Mobility, Elf and Fighter.
    World().FindClass("Fighter")->LevelAt(1).BonusFeats.Add(dodge);
    TCustomize c(nullptr, Host());
    c.show();
    ShowTab(c.Pages, pgFeats);

    // Nothing opened yet: no row is chosen, so Ok deletes nothing.
    {
      TNextModal picker([](QWidget* w) {
        auto* p = qobject_cast<TDeleteThing*>(w);
        QVERIFY(p);
        QCOMPARE(p->NameList->currentRow(), -1);
        QTest::mouseClick(p->OkBtn, Qt::LeftButton);
      });
      QTest::mouseClick(c.DelBtns[pgFeats - 1], Qt::LeftButton);
      QVERIFY(picker.Ran());
    }
    QCOMPARE(World().Feats.Count(), 3);

    {
      // Opening the entry is enough to make it the last opened one. Closing the editor without Ok
      // does not undo that, and the picker below starts on row 1.
      TNextModal editor([](QWidget* w) { w->close(); });
      ClickRow(c.Lists[pgFeats - 1], 1);
      QVERIFY(editor.Ran());
    }
    // The window is laid out: enlarged, the names take the room.
    Dialogs::SetNextChoice(1);
    {
      TNextModal picker([](QWidget* w) {
        auto* p = qobject_cast<TDeleteThing*>(w);
        QVERIFY(p);
        QCOMPARE(p->NameList->currentRow(), 1);
        QVERIFY(p->NameList->currentItem()->isSelected());
        const QSize listBefore = p->NameList->size();
        QVERIFY(p->OkBtn->geometry().bottom() < p->height());
        p->resize(p->width() + 200, p->height() + 150);
        // Resizing the window only asks for a new layout; the events must be handled before the
        // new sizes can be read.
        QApplication::processEvents();
        // The list has to take up the whole growth, 200 wide and 150 high. If the buttons or
        // margins took a share, the list would come out smaller than this.
        QCOMPARE(p->NameList->size(), listBefore + QSize(200, 150));
        QVERIFY(p->OkBtn->geometry().bottom() < p->height());
        // No row is clicked first, so the deletion rests on the row the picker chose by itself.
        QTest::mouseClick(p->OkBtn, Qt::LeftButton);
      });
      QTest::mouseClick(c.DelBtns[pgFeats - 1], Qt::LeftButton);
      QVERIFY(picker.Ran());
    }
    QCOMPARE(Dialogs::Shown().size(), 1);
    QVERIFY(Dialogs::Shown().first().startsWith(QStringLiteral("\"Dodge\" is still used by 3 entries")));
    QCOMPARE(Names(World().Feats), (Strings{"Alertness", "Mobility"}));
    QCOMPARE(mobility->Prerequisites->FreeFeats.Count(), 0);
    QCOMPARE(World().FindRace("Elf")->SelectableFeats.Count(), 0);
    QCOMPARE(World().FindClass("Fighter")->LevelAt(1).BonusFeats.Count(), 0);
    // The check reports entries that are referred to but missing from their list, as the save test
    // shows. An empty result means that no holder of Dodge was overlooked, beyond the three looked
    // at one by one.
    QCOMPARE(CheckWorld(World()), std::vector<std::string>());

    // The keyboard row counts as chosen when nothing was opened since.
    TCustomize other(nullptr, Host());
    other.show();
    ShowTab(other.Pages, pgFeats);
    // A second window has opened no entry yet, so only this row can guide the picker. With Dodge
    // gone, row 1 is Mobility.
    other.Lists[pgFeats - 1]->SetCurrentIndex(1);
    {
      TNextModal picker([](QWidget* w) {
        auto* p = qobject_cast<TDeleteThing*>(w);
        QVERIFY(p);
        QCOMPARE(p->NameList->currentRow(), 1);
        QTest::mouseClick(p->CancelBtn, Qt::LeftButton);
      });
      QTest::mouseClick(other.DelBtns[pgFeats - 1], Qt::LeftButton);
      QVERIFY(picker.Ran());
    }
    QCOMPARE(World().Feats.Count(), 2);
    // Two windows are open and each asks its own question on closing, so the answer is given anew
    // for each.
    Dialogs::SetNextAnswer(TAnswer::No);
    other.close();
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  // Saving runs the world check first; the game master may save all the
  // same or go back.
  void saveShowsTheWorldCheckFirst() {
    const QString file = ProgramPath(QStringLiteral("campaigns/checked.tw3"));
    // A file left by an earlier run would spoil the check below that going back writes nothing.
    QFile::remove(file);
    TCustomize c(nullptr, Host());
    c.show();
    // A clean world saves without a word.
    Dialogs::SetNextFileName(file);
    QTest::mouseClick(c.SaveBtn, Qt::LeftButton);
    QVERIFY(Dialogs::Shown().isEmpty());
    QVERIFY(!c.SaveCancelled);
    // remove() returns true only if there was a file to delete, so this line proves the save and
    // clears the way for the next check.
    QVERIFY(QFile::remove(file));

    TBaseFeat* dodge = World().FindFeat("Dodge");
    World().FindRace("Elf")->SelectableFeats.Add(dodge);
    // Takes Dodge out of the list directly, without the delete window. Elf still refers to it,
    // which gives the world check exactly one finding.
    World().Feats.Delete(World().Feats.IndexOf(dodge));
    // Go back: no file dialog, nothing written.
    Dialogs::SetNextChoice(1);
    QTest::mouseClick(c.SaveBtn, Qt::LeftButton);
    QCOMPARE(Dialogs::Shown().size(), 1);
    QCOMPARE(Dialogs::Shown().first(),
             QStringLiteral("The world check found 1 thing to fix:\n\n- Feat \"Dodge\" is referred to by Race "
                            "\"Elf\" but has no entry of its own\n\nSave the campaign as it is?"));
    QVERIFY(c.SaveCancelled);
    QVERIFY(!QFile::exists(file));

    // Save, and a box closed without an answer, both save.
    for (int choice : {0, -1}) {
      // A closed box counts as Save here, the opposite of the delete question, where -1 keeps
      // everything as it was.
      Dialogs::SetNextChoice(choice);
      Dialogs::SetNextFileName(file);
      QTest::mouseClick(c.SaveBtn, Qt::LeftButton);
      QVERIFY(!c.SaveCancelled);
      QVERIFY(QFile::remove(file));
    }
    // One box for going back and one for each of the two saves. The clean save at the start added
    // none.
    QCOMPARE(Dialogs::Shown().size(), 3);

    // Many findings: the first twelve, then how many more.
    for (int i = 0; i < 14; ++i)
      World().FindRace("Human")->FreeLanguages.Add(World().FindOrCreateLanguage("Tongue " + std::to_string(i)));
    // Human now refers to 14 languages that have no entry. Together with Dodge that makes 15
    // findings. Common goes as well, but nobody refers to it, so it adds nothing.
    World().Languages.Clear();
    Dialogs::SetNextChoice(1);
    QTest::mouseClick(c.SaveBtn, Qt::LeftButton);
    QVERIFY(Dialogs::Shown().last().startsWith(QStringLiteral("The world check found 15 things to fix:")));
    QVERIFY(Dialogs::Shown().last().contains(QStringLiteral("\n- ... and 3 more\n")));
    // Twelve findings are listed and 15 - 12 = 3 are summed up in one last line, so 13 lines begin
    // with a dash.
    QCOMPARE(Dialogs::Shown().last().count(QStringLiteral("\n- ")), 13);
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  void resourceGroupsAddRenameDelete() {
    TBaseFeat* house = World().FindFeat("Mobility");
    // Group 2 is \"House\". The entry is followed through the deletion of group 1 at the end of
    // the test.
    house->Group = 2;
    TCustomize c(nullptr, Host());
    c.show();

    // Add: "--" first, then the name typed in its editor.
    {
      TNextModal editor([](QWidget* w) {
        auto* e = qobject_cast<TResourceGroupEditor*>(w);
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), QStringLiteral("Resource Group - Parameter"));
        QCOMPARE(e->NameEdit->text(), QStringLiteral("--"));
        TypeInto(e->NameEdit, QStringLiteral("Homebrew"));
        QTest::mouseClick(e->OkBtn, Qt::LeftButton);
      });
      ChooseGroupMenu(c, c.AddGroup1);
      QVERIFY(editor.Ran());
    }
    QCOMPARE(World().ResourceGroups, (Strings{"Core", "Extra", "House", "Homebrew"}));
    QCOMPARE(World().CurrentGroup, 3);
    QCOMPARE(c.GroupSelector->currentText(), QStringLiteral("Homebrew"));
    // A new group becomes the current one at once, and the lists on all pages have to follow, not
    // only the selector.
    for (TDNDListBox* list : c.Lists) QCOMPARE(list->Group(), 3);
    QCOMPARE(World().FindOrCreateSkill("Swim")->Group, 3);  // new entries join it

    // Renamed to nothing through the close box: the empty name stays.
    c.GroupSelector->setCurrentIndex(1);
    QCOMPARE(World().CurrentGroup, 1);
    {
      TNextModal editor([](QWidget* w) {
        auto* e = qobject_cast<TResourceGroupEditor*>(w);
        QVERIFY(e);
        TypeInto(e->NameEdit, QString());
        e->close();
      });
      ChooseGroupMenu(c, c.EditGroup1);
      QVERIFY(editor.Ran());
    }
    QCOMPARE(World().ResourceGroups, (Strings{"Core", "", "House", "Homebrew"}));
    QCOMPARE(c.GroupSelector->itemText(1), QString());
    QCOMPARE(c.GroupSelector->currentIndex(), 1);

    // Delete: No and Cancel keep it; Yes removes it, and the first group is current.
    for (TAnswer answer : {TAnswer::No, TAnswer::Cancel}) {
      Dialogs::SetNextAnswer(answer);
      ChooseGroupMenu(c, c.DeleteGroup1);
      // The menu acts on the group chosen in the selector, index 1. Four groups still there after
      // No and after Cancel show that only Yes deletes.
      QCOMPARE(World().ResourceGroups.size(), 4u);
    }
    Dialogs::SetNextAnswer(TAnswer::Yes);
    ChooseGroupMenu(c, c.DeleteGroup1);
    QCOMPARE(Dialogs::Shown().last(),
             QStringLiteral("Are you sure you want to delete this resource group?"));
    QCOMPARE(World().ResourceGroups, (Strings{"Core", "House", "Homebrew"}));
    QCOMPARE(c.GroupSelector->count(), 3);
    QCOMPARE(c.GroupSelector->currentIndex(), 0);
    QCOMPARE(World().CurrentGroup, 0);
    // An entry stores its group as a plain index, and deleting a group does not rewrite it. With
    // index 1 gone the list is Core 0, House 1, Homebrew 2, so the unchanged 2 points at another
    // name than before.
    QCOMPARE(house->Group, 2);  // now names "Homebrew"
    QCOMPARE(World().FindSkill("Swim")->Group, 3);  // now outside the list
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  void closeQuestionWithEveryAnswer() {
    const QString file = ProgramPath(QStringLiteral("campaigns/closing.tw3"));
    QFile::remove(file);
    TCustomize c(nullptr, Host());
    c.show();
    const QString question = QStringLiteral("Do you want to save your world before exitting?");

    Dialogs::SetNextAnswer(TAnswer::Cancel);
    QTest::mouseClick(c.OkBtn, Qt::LeftButton);
    QVERIFY(c.isVisible());
    QCOMPARE(Dialogs::Shown(), QStringList{question});

    // Yes, then the save dialog cancelled: still open, nothing written.
    Dialogs::SetNextAnswer(TAnswer::Yes);
    Dialogs::SetNextFileName(QString());
    c.close();
    QVERIFY(c.isVisible());
    QVERIFY(c.SaveCancelled);
    QVERIFY(!QFile::exists(file));
    // The dialog starts in the folder that Host() handed over as CampaignsFolder.
    QCOMPARE(Dialogs::LastFileDialogDir(), ProgramPath(QStringLiteral("campaigns")));
    QCOMPARE(Dialogs::LastFileDialogFilter(), QStringLiteral("Tamsholt Campaign World(*.tw3)"));

    // Escape asks as well.
    Dialogs::SetNextAnswer(TAnswer::Cancel);
    QTest::keyClick(&c, Qt::Key_Escape);
    QVERIFY(c.isVisible());
    // One question each for Ok, the close box and Escape, so none of the three ways out skips it.
    QCOMPARE(Dialogs::Shown().size(), 3);

    // Yes and a name without extension: saved as .tw3, then closed.
    Dialogs::SetNextAnswer(TAnswer::Yes);
    Dialogs::SetNextFileName(ProgramPath(QStringLiteral("campaigns/closing")));
    QTest::mouseClick(c.OkBtn, Qt::LeftButton);
    QVERIFY(!c.isVisible());
    QVERIFY(!c.SaveCancelled);
    QVERIFY(QFile::exists(file));
    // The world remembers the full name with the added extension, not the name as it was typed.
    QCOMPARE(QString::fromStdString(World().FileName), file);

    TCustomize other(nullptr, Host());
    other.show();
    Dialogs::SetNextAnswer(TAnswer::No);
    other.close();
    QVERIFY(!other.isVisible());
  }

  // A write that fails is no save: the window stays open and says why.
  void failedSaveKeepsTheWindowOpen() {
    TMain main;  // the core's messages reach the user through it
    BuildSmallWorld();
    // A known name to compare with afterwards: a save that fails must not put the new path into
    // the world.
    World().FileName = "before.tw3";
    TCustomize c(&main, Host());
    c.show();
    Dialogs::SetNextAnswer(TAnswer::Yes);
    // The folders on this path do not exist, so the file cannot be opened for writing.
    Dialogs::SetNextFileName(ProgramPath(QStringLiteral("no/such/folder/world.tw3")));
    QTest::mouseClick(c.OkBtn, Qt::LeftButton);
    QVERIFY(c.isVisible());
    QVERIFY(c.SaveCancelled);
    QVERIFY(Dialogs::Shown().last().startsWith(QStringLiteral("Cannot save the World file")));
    QCOMPARE(World().FileName, "before.tw3");
    // No override cursor may remain once the call is over, on the failing path as well, or the
    // program would go on showing it.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
    QVERIFY(!c.isVisible());
  }

  void saveThenLoadBringsTheWorldBack() {
    const QString file = ProgramPath(QStringLiteral("campaigns/roundtrip.tw3"));
    TCustomize c(nullptr, Host());
    c.show();
    TypeInto(c.CampaignEdit, QStringLiteral("Roundtrip"));
    Dialogs::SetNextFileName(file);
    QTest::mouseClick(c.SaveBtn, Qt::LeftButton);
    QVERIFY(QFile::exists(file));

    // Changes the world after the save, so that a load can be told from no load: four feats and
    // \"Changed\" now, three feats and \"Roundtrip\" in the file.
    World().FindOrCreateFeat("Cleave");
    World().CampaignName = "Changed";
    // The warning first; Cancel loads nothing.
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::Cancel);
    QTest::mouseClick(c.LoadBtn, Qt::LeftButton);
    // Still four, Cleave included, so the cancelled load has not touched the world.
    QCOMPARE(World().Feats.Count(), 4);
    QCOMPARE(worldLoadedCalls, 0);
    QCOMPARE(Dialogs::Shown().last(),
             QStringLiteral("This will clear the current character. Do you wish to load this "
                            "campaign setting?"));

    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::Ok);
    QTest::mouseClick(c.LoadBtn, Qt::LeftButton);
    QCOMPARE(Names(World().Feats), (Strings{"Alertness", "Dodge", "Mobility"}));
    QCOMPARE(World().CampaignName, "Roundtrip");
    // The fields do not follow the world by themselves when it is replaced; the window has to fill
    // them again after loading, and the group selector too.
    QCOMPARE(c.CampaignEdit->text(), QStringLiteral("Roundtrip"));
    QCOMPARE(c.GroupSelector->count(), 3);
    QCOMPARE(worldLoadedCalls, 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  void refusedFileLeavesTheWorldAsItWas() {
    const QString file = ProgramPath(QStringLiteral("campaigns/broken.tw3"));
    {
      // The inner block closes the file before the customizer reads it, so the bytes are on disk
      // by then.
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The length is given because the text contains zero bytes; without it the write would stop
      // at the first one. Four bytes and five letters make 9.
      f.write("\x05\0\0\0NotIt", 9);
    }
    TMain main;  // the core's messages reach the user through it
    BuildSmallWorld();
    TCustomize c(&main, Host());
    c.show();
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::Ok);
    QTest::mouseClick(c.LoadBtn, Qt::LeftButton);
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Not a valid World file."));
    QCOMPARE(Names(World().Feats), (Strings{"Alertness", "Dodge", "Mobility"}));
    QCOMPARE(World().CampaignName, "Testland");
    QCOMPARE(worldLoadedCalls, 1);  // the new character comes all the same
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(c.isVisible());
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  void screenshotsOfEveryPage() {
    // Puts one feat outside the current group 0, so the picture of the feats page shows entries of
    // both kinds.
    World().FindFeat("Mobility")->Group = 1;
    TCustomize c(nullptr, Host());
    c.show();
    for (int page = 0; page < c.Pages->count(); ++page) {
      ShowTab(c.Pages, page);
      // grab() measures in device pixels and size() in logical ones, so the two are equal only at
      // a scale factor of 1.
      QCOMPARE(c.grab().size(), c.size());
      // The number is padded to two digits, from customize-01.png for page 0 to customize-10.png
      // for page 9, so the pictures sort in tab order.
      KeepPicture(&c, QStringLiteral("customize-%1.png").arg(page + 1, 2, 10, QLatin1Char('0')));
    }
    // The small windows.
    {
      TNextModal picker([](QWidget* w) {
        KeepPicture(w, QStringLiteral("customize-delete.png"));
        PickInDeleteThing(w, -1, false);
      });
      // The loop has ended on the last page, the items, so this button is the one in view.
      QTest::mouseClick(c.DelBtns[pgItems - 1], Qt::LeftButton);
      QVERIFY(picker.Ran());
    }
    {
      TNextModal group([](QWidget* w) {
        KeepPicture(w, QStringLiteral("customize-group.png"));
        w->close();
      });
      ChooseGroupMenu(c, c.EditGroup1);
      QVERIFY(group.Ran());
    }
    {
      TNextModal name([](QWidget* w) {
        KeepPicture(w, QStringLiteral("customize-name.png"));
        w->close();
      });
      ShowTab(c.Pages, pgWeapons);
      ClickRow(c.Lists[pgWeapons - 1], 0);
      QVERIFY(name.Ran());
    }
    Dialogs::SetNextAnswer(TAnswer::No);
    c.close();
  }

  // A load from the customizer starts a new character on the loaded world.
  void loadFromTheMenuStartsANewCharacter() {
    const QString file = ProgramPath(QStringLiteral("campaigns/other.tw3"));
    BuildSmallWorld();
    World().CampaignName = "Other";
    // Writes the world called \"Other\" to disk; the global world is then rebuilt as \"Testland\",
    // so the load later on makes a visible change.
    QVERIFY(World().SaveToFile(file.toStdString()));
    TMain w;
    BuildSmallWorld();
    // The main window was made before the world was rebuilt, so its race list has to be filled
    // again from the new entries.
    w.FillRaces();
    w.StartNewCharacter();
    // Gives the character a class, so that an empty class list at the end can only come from a new
    // character.
    w.Character->AddClass(World().FindClass("Fighter"))->SetLevel(3);
    w.RefreshCharacter();
    const TBaseClass* oldFighter = World().FindClass("Fighter");
    TNextModal session([file](QWidget* window) {
      auto* c = qobject_cast<TCustomize*>(window);
      QVERIFY(c);
      Dialogs::SetNextFileName(file);
      Dialogs::SetNextAnswer(TAnswer::Ok);
      QTest::mouseClick(c->LoadBtn, Qt::LeftButton);
      QCOMPARE(c->CampaignEdit->text(), QStringLiteral("Other"));
      // The first answer went to the warning before the load. This one is for the close question,
      // which Ok brings up.
      Dialogs::SetNextAnswer(TAnswer::No);
      QTest::mouseClick(c->OkBtn, Qt::LeftButton);
    });
    // Returns only after the customizer is closed, so the whole session above has run by the next
    // line.
    w.Customize1->trigger();
    QVERIFY(session.Ran());
    QCOMPARE(w.Character->Classes.Count(), 0);
    // A load makes new objects. Anything still pointing into the old world would hold an entry
    // that is no longer in the list, which is why the character has to start afresh.
    QVERIFY(World().FindClass("Fighter") != oldFighter);
    QCOMPARE(w.Panel7->text(), QStringLiteral("Campaign: Other"));
    QCOMPARE(w.BasePage->RaceSelector->count(), 2);
    Dialogs::SetNextAnswer(TAnswer::No);
    w.close();
  }

  // The whole way: the menu, a feat with an effect and a requirement, a
  // race that offers it, a new campaign file, and a character on it.
  void fromTheMenuAFeatForARace() {
    TMain w;
    BuildSmallWorld();
    // Only one group to begin with, so the group made in the customizer gets index 1 in the checks
    // below.
    World().ResourceGroups = {"Core"};
    w.FillRaces();
    w.FillBooklets();
    // Found by its visible text in the menu bar, as a user finds it, so a renamed or removed menu
    // entry fails here.
    QAction* customize = nullptr;
    for (QAction* menu : w.menuBar()->actions())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == QStringLiteral("Customize Campaign... (DM only)")) customize = a;
    QVERIFY(customize && customize->isEnabled());
    const QString file = ProgramPath(QStringLiteral("campaigns/nordmark.tw3"));

    // The helpers are nested like the windows: customizer, feat editor, effects, requirements.
    // Each callback sets up the one for the next window before the click that opens it, and the
    // windows close from the innermost outwards.
    TNextModal session([file](QWidget* window) {
      auto* c = qobject_cast<TCustomize*>(window);
      QVERIFY(c);
      TypeInto(c->CampaignEdit, QStringLiteral("Nordmark"));
      {
        TNextModal group([](QWidget* g) {
          auto* e = qobject_cast<TResourceGroupEditor*>(g);
          QVERIFY(e);
          TypeInto(e->NameEdit, QStringLiteral("Nordmark"));
          // Closed without Ok on purpose: the typed name is kept either way.
          e->close();
        });
        ChooseGroupMenu(*c, c->AddGroup1);
        QVERIFY(group.Ran());
      }
      ShowTab(c->Pages, pgFeats);
      {
        TNextModal featEditor([](QWidget* f) {
          auto* fe = qobject_cast<TFeatEditor*>(f);
          QVERIFY(fe);
          TNextModal effects([](QWidget* w) {
            auto* e = qobject_cast<TAffectEditor*>(w);
            QVERIFY(e);
            TypeInto(e->HitPointsEdit, QStringLiteral("3"));
            // Effects and requirements use the same kind of window. In the outer one a number is
            // what the feat gives, here 3 hit points; in this one it is what the character must
            // have.
            TNextModal requirements([](QWidget* r) {
              auto* req = qobject_cast<TAffectEditor*>(r);
              QVERIFY(req);
              ShowTab(req->Pages, TAffectEditor::pgAbilities);
              // Field 0 is Strength, as the loaded feat confirms below with a required 13.
              TypeInto(req->AbilityEdits[0], QStringLiteral("13"));
              QTest::mouseClick(req->OkBtn, Qt::LeftButton);
            });
            QTest::mouseClick(e->RequirementsBtn, Qt::LeftButton);
            QVERIFY(requirements.Ran());
            QTest::mouseClick(e->OkBtn, Qt::LeftButton);
          });
          QTest::mouseClick(fe->BaseEffectsButton(), Qt::LeftButton);
          QVERIFY(effects.Ran());
          QTest::mouseClick(fe->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(c->NewBtns[pgFeats - 1], Qt::LeftButton);
        QVERIFY(featEditor.Ran());
      }
      ShowTab(c->Pages, pgRaces);
      {
        TNextModal raceEditor([](QWidget* r) {
          auto* re = qobject_cast<TRaceEditor*>(r);
          QVERIFY(re);
          TNextModal effects([](QWidget* w) {
            auto* e = qobject_cast<TAffectEditor*>(w);
            QVERIFY(e);
            QCOMPARE(e->windowTitle(), QStringLiteral("Race Base Affect Editor - Tamsholt 3e"));
            ShowTab(e->Pages, TAffectEditor::pgSelectableFeats);
            // The new feat comes after the three of the small world, so it is in row 3.
            ClickRow(e->AvailableFeats3, 3);  // "New Feat"
            QTest::mouseClick(e->OkBtn, Qt::LeftButton);
          });
          QTest::mouseClick(re->BaseEffectsButton(), Qt::LeftButton);
          QVERIFY(effects.Ran());
          QTest::mouseClick(re->OkButton(), Qt::LeftButton);
        });
        ClickRow(c->Lists[pgRaces - 1], 1);  // Elf
        QVERIFY(raceEditor.Ran());
      }
      // Closing with Yes is the only save in this session, so the file must hold everything done
      // in the windows above.
      Dialogs::SetNextAnswer(TAnswer::Yes);
      Dialogs::SetNextFileName(file);
      QTest::mouseClick(c->OkBtn, Qt::LeftButton);
    });
    customize->trigger();
    QVERIFY(session.Ran());
    QCOMPARE(World().CampaignName, "Nordmark");
    QCOMPARE(w.Panel7->text(), QStringLiteral("Campaign: Nordmark"));
    QCOMPARE(w.RGroupSelector->count(), 2);
    QCOMPARE(w.RGroupSelector->itemText(1), QStringLiteral("Nordmark"));
    QCOMPARE(w.RGroupSelector->currentIndex(), 1);
    QCOMPARE(w.ShopPage->AvailableItems->Group(), 1);  // the pages paint the new group

    // The saved campaign, loaded afresh, carries all of it.
    BuildSmallWorld();
    // The world was rebuilt just before and has neither \"Nordmark\" nor \"New Feat\", so what is
    // found from here on comes from the file.
    QVERIFY(World().LoadFromFile(file.toStdString()));
    QCOMPARE(World().CampaignName, "Nordmark");
    TBaseFeat* feat = World().FindFeat("New Feat");
    QVERIFY(feat);
    QCOMPARE(feat->Points.HitPoints, 3);
    QCOMPARE(feat->Prerequisites->Abilities.Strength, 13);
    TBaseRace* elf = World().FindRace("Elf");
    QCOMPARE(Names(elf->SelectableFeats), (Strings{"New Feat"}));

    // A new character on it may learn the feat once strong enough.
    w.FillRaces();
    // The character from before belongs to entries of the replaced world, so a new one is started
    // on the loaded world.
    w.StartNewCharacter();
    TCharacter& hero = *w.Character;
    hero.SetRace(elf);
    // Below the required 13, so the check must refuse; the 14 set afterwards is enough.
    // Recalculate() follows each change so that the check sees up-to-date totals.
    hero.BaseEffects.Abilities.Strength = 10;
    hero.Recalculate();
    QVERIFY(!feat->CheckRequirements(hero));
    hero.BaseEffects.Abilities.Strength = 14;
    hero.Recalculate();
    QVERIFY(feat->CheckRequirements(hero));
    // Taken after race and Strength are settled, so the difference of 3 at the end comes from the
    // feat alone.
    const int hp = hero.Points.HitPoints;
    QVERIFY(hero.LearnFeat(feat, ""));
    hero.Recalculate();
    QCOMPARE(hero.Points.HitPoints, hp + 3);
    Dialogs::SetNextAnswer(TAnswer::No);
    w.close();
  }
};

// The tests build their own world, so the runner is asked for none.
int main(int argc, char** argv) { return RunGuiTest<CustomizeTest>(argc, argv, TProgramWorld::None); }

#include "test_customize.moc"
