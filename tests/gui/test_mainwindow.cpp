// The main window under the offscreen platform, with its settings and
// program folders in a temporary directory.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/FrmHelp.h"
#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/FrmPreview.h"
#include "ui/PageBase.h"
#include "ui/PageFeats.h"
#include "ui/PageFinished.h"
#include "ui/PageGoals.h"
#include "ui/PageHistory.h"
#include "ui/PageMagic.h"
#include "ui/PageSkills.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

namespace {

// TEST_BIN_DIR has to expand to a string literal, because the path is joined to it at compile
// time. The tests that need the core rules look for this file first and skip themselves when it is
// absent.
QString CoreRulesSource() { return QStringLiteral(TEST_BIN_DIR "/campaigns/corerules.tw3"); }

// Searches one level deep below the menu bar and returns the first action whose text matches
// exactly, ampersands included: "Open..." does not find "&Open...". The result is null when
// nothing matches, so callers check it or pass a text known to exist. Every entry of the menu bar
// has to carry a menu, since its actions are read without a test.
QAction* FindAction(QMainWindow& w, const QString& text) {
  for (QAction* menu : w.menuBar()->actions())
    for (QAction* a : menu->menu()->actions())
      if (a->text() == text) return a;
  return nullptr;
}

// Y counts as a vowel in both cases, which the name test depends on: a name such as "Myr" has its
// vowel in second place.
bool IsVowel(QChar c) { return QStringLiteral("AEIOUYaeiouy").contains(c); }

QString ProgramPath(const QString& relative) { return GuiTestPath(relative); }

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about existence ask QFile::exists instead.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small world of two races and three classes, saved as campaigns/small.tw3
// and loaded into the window.
void UseSmallWorld(TMain& w) {
  // World() is shared by the whole process, so whatever the window loaded at start is dropped
  // before the small world is built up.
  World().Clear();
  World().CampaignName = "Testland";
  World().ResourceGroups = {"Core", "Extra"};
  World().FindOrCreateRace("Human");
  // The cost of two levels is what raceCostingTooManyLevelsIsRefused counts on: 19 class levels
  // plus 2 make 21.
  World().FindOrCreateRace("Drow")->LevelCost = 2;
  for (const char* name : {"Fighter", "Rogue", "Wizard"}) {
    TBaseClass* c = World().FindOrCreateClass(name);
    c->MaxLevels = 20;
    c->HitDie = 8;
  }
  // This flag sets Wizard apart from the other two classes; pageEntryActions expects the
  // specialization panel once a Wizard level is present.
  World().FindClass("Wizard")->CanSpecialise = true;
  // On disk as well, for the character files that name it.
  const QString file = ProgramPath(QStringLiteral("campaigns/small.tw3"));
  // QVERIFY in a helper leaves just the helper. The failure is recorded, but the calling test runs
  // on with a window that was not refilled.
  QVERIFY(World().SaveToFile(file.toStdString()));
  // The tests later expect this path as the lastcampaign setting and its bare file name,
  // small.tw3, in the saved character.
  World().FileName = file.toStdString();
  // The window was built before the world was replaced, so its race and booklet lists are filled
  // again before the new character is started and shown.
  w.FillRaces();
  w.FillBooklets();
  w.StartNewCharacter();
  w.RefreshCharacter();
}

// Gives the window's character a class of the current world, looked up by name, at the given
// level. className has to exist in World(). The selector is refreshed as well as the character,
// because the class list has changed; captions and preview values can be checked right after the
// call.
TTrainedClass* AddLevels(TMain& w, const char* className, int levels) {
  TTrainedClass* c = w.Character->AddClass(World().FindClass(className));
  c->SetLevel(levels);
  w.RefreshClassSelector();
  w.RefreshCharacter();
  return c;
}
}  // namespace

// Each test builds its own TMain and drives it through its actions, widgets and public methods.
// World(), the Tamsholt3e settings, the files under the program folder and the state kept by
// Dialogs live outside the window, so a test sets up what it needs there. Answers and file names
// must be given to Dialogs before the action that asks for them; Dialogs::Shown() then tells which
// messages and questions came up, in order.
class MainWindowTest : public TGuiTest {
  Q_OBJECT

public:
  MainWindowTest() : TGuiTest(1234) {}

private slots:
  // With no stored position the preview is open from the start and its action is checked.
  void firstStartPlacesPreviewBelowTheWindow() {
    TMain w;
    QVERIFY(w.Preview1->isChecked());
    QVERIFY(w.Preview != nullptr);
    QRect frame = w.frameGeometry();
    QCOMPARE(w.PreviewLeft, frame.left());
    // This is the first row below the frame. With a top of 50 and a height of 600 it is 650,
    // whereas QRect::bottom() would give 649.
    QCOMPARE(w.PreviewTop, frame.top() + frame.height());
    QCOMPARE(w.Preview->pos(), QPoint(w.PreviewLeft, w.PreviewTop));
  }

  void rememberedPreviewStateIsRestoredAndWrittenOnClose() {
    {
      // The block ends the life of the QSettings object, which writes its values out, before the
      // window is built and reads them.
      QSettings s(QStringLiteral("Tamsholt3e"));
      s.setValue(QStringLiteral("CharPreview"), false);
      s.setValue(QStringLiteral("CharPreviewX"), 300);
      s.setValue(QStringLiteral("CharPreviewY"), 210);
    }
    {
      TMain w;
      QVERIFY(!w.Preview1->isChecked());
      QVERIFY(w.Preview == nullptr);
      QCOMPARE(w.PreviewLeft, 300);
      QCOMPARE(w.PreviewTop, 210);
      // The position was read although the preview started hidden, so opening it later still lands
      // on the remembered place.
      w.SetPreviewVisible(true);
      QCOMPARE(w.Preview->pos(), QPoint(300, 210));
      w.Preview->move(340, 250);
      Dialogs::SetNextAnswer(TAnswer::No);  // do not save the character
      // Answering No lets the close go on. The values checked below are those at closing time: the
      // preview is open by now and has been moved, so true, 340 and 250 replace false, 300 and
      // 210.
      QVERIFY(w.close());
    }
    QSettings s(QStringLiteral("Tamsholt3e"));
    QCOMPARE(s.value(QStringLiteral("CharPreview")).toBool(), true);
    QCOMPARE(s.value(QStringLiteral("CharPreviewX")).toInt(), 340);
    QCOMPARE(s.value(QStringLiteral("CharPreviewY")).toInt(), 250);
  }

  // A half-written settings store falls back to the placement under the window.
  void unreadablePreviewSettingsFallBack() {
    {
      QSettings s(QStringLiteral("Tamsholt3e"));
      s.setValue(QStringLiteral("CharPreview"), false);
      // A text where a number belongs spoils the whole group, not just this value: the valid false
      // for CharPreview and the 210 are dropped too, so the preview opens under the window.
      s.setValue(QStringLiteral("CharPreviewX"), QStringLiteral("left"));
      s.setValue(QStringLiteral("CharPreviewY"), 210);
    }
    TMain w;
    QVERIFY(w.Preview1->isChecked());
    // bottom() + 1 equals top() + height(), the same spot as on a first start.
    QCOMPARE(w.PreviewTop, w.frameGeometry().bottom() + 1);
  }

  // Closing the preview by itself has to do three things: store its position, clear the window's
  // pointer to it and uncheck the menu action. Without the cleared pointer the next trigger could
  // not make a new preview at the stored place.
  void previewClosedByItsCloseBoxIsForgottenAndReplacedFresh() {
    TMain w;
    QVERIFY(w.Preview);
    w.Preview->move(123, 77);
    w.Preview->close();
    QVERIFY(w.Preview == nullptr);
    QVERIFY(!w.Preview1->isChecked());
    QCOMPARE(w.PreviewLeft, 123);
    QCOMPARE(w.PreviewTop, 77);
    // The action works as a toggle: this trigger opens a new preview, the one further down closes
    // it again.
    w.Preview1->trigger();
    QVERIFY(w.Preview);
    QVERIFY(w.Preview1->isChecked());
    QCOMPARE(w.Preview->pos(), QPoint(123, 77));
    w.Preview1->trigger();
    QVERIFY(w.Preview == nullptr);
  }

  // A remembered coordinate of 0 is replaced by the window's corner + 64.
  void previewZeroCoordinateFollowsTheMainWindow() {
    TMain w;
    // The coordinates are changed while no preview is open, because they are applied at the moment
    // it is opened.
    w.SetPreviewVisible(false);
    w.PreviewLeft = 0;
    w.PreviewTop = 500;
    w.SetPreviewVisible(true);
    // Each axis is judged by itself. The left of 0 becomes the frame's left + 64 while the top of
    // 500 is kept; the second half of the test swaps the roles.
    QCOMPARE(w.Preview->pos(), QPoint(w.frameGeometry().left() + 64, 500));
    w.SetPreviewVisible(false);
    w.PreviewLeft = 40;
    w.PreviewTop = 0;
    w.SetPreviewVisible(true);
    QCOMPARE(w.Preview->pos(), QPoint(40, w.frameGeometry().top() + 64));
  }

  void menusCarryTheirItemsAndShortcuts() {
    TMain w;
    struct Item {
      const char* Text;
      const char* Shortcut;
      bool Enabled;
      bool Visible;
    };
    // The texts are compared with their ampersands, so a changed mnemonic fails here as well. An
    // empty shortcut means that the action must have none.
    const Item items[] = {
        {"Select Campaignsetting...", "", true, true},
        {"New Character", "Ctrl+N", true, true},
        {"&Open...", "Ctrl+L", true, true},
        {"&Save", "Ctrl+S", true, true},
        {"Save &As...", "Ctrl+Shift+S", true, true},
        {"&Export to Textfile Charactersheet...", "Ctrl+E", true, true},
        {"Export PDF...", "", true, true},
        {"Print Preview...", "", true, true},
        {"Print...", "Ctrl+P", true, true},
        {"&Exit", "Ctrl+Q", true, true},
        {"Character Preview Window", "", true, true},
        {"Customize Campaign... (DM only)", "", true, true},
        {"&Dice Roller...", "", true, true},
        {"Help", "F1", true, true},
        {"&About...", "", true, true},
    };
    for (const Item& item : items) {
      QAction* a = FindAction(w, QString::fromLatin1(item.Text));
      // The item's text is passed as the message, so that a failure inside the loop names the menu
      // entry concerned.
      QVERIFY2(a, item.Text);
      QVERIFY2(a->shortcut().toString() == QString::fromLatin1(item.Shortcut), item.Text);
      QVERIFY2(a->isEnabled() == item.Enabled, item.Text);
      QVERIFY2(a->isVisible() == item.Visible, item.Text);
    }
    // Open also answers the desktop's usual key; the menu shows Ctrl+L.
    QCOMPARE(FindAction(w, "&Open...")->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+L"), QKeySequence("Ctrl+O")}));
    QAction* recent = FindAction(w, "Open &Recent");
    // The submenu must be the very object the window keeps in OpenRecent1, not merely one with the
    // same title.
    QVERIFY(recent && recent->menu() == w.OpenRecent1);
    QStringList menus;
    for (QAction* m : w.menuBar()->actions()) menus << m->text();
    QCOMPARE(menus, (QStringList{"&File", "E&dit", "Config", "Tools", "&Help"}));
  }

  void helpOpensTheUserGuide() {
    TMain w;
    w.show();
    // The help window does not exist until it is asked for. Once made it is found through the main
    // window's child tree.
    QVERIFY(w.findChild<THelp*>() == nullptr);
    w.Help1->trigger();
    THelp* help = w.findChild<THelp*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
  }

  void navigationKeepsButtonsAndPageInStep() {
    TMain w;
    w.show();
    QCOMPARE(w.CurrentPage(), TPageId::Base);
    QVERIFY(w.BtnNav[0]->isChecked());
    QVERIFY(!w.PrevBtn->isEnabled());
    QVERIFY(w.NextBtn->isEnabled());
    // Starts at 1 because page 0 is already showing: each click moves from page i - 1 to page i.
    // Next goes disabled just at the last index, PageCount - 1, while Previous is enabled from
    // page 1 on.
    for (int i = 1; i < TMain::PageCount; ++i) {
      w.NextBtn->click();
      QCOMPARE(w.CurrentPage(), TPageId(i));
      QVERIFY(w.BtnNav[i]->isChecked());
      QVERIFY(w.PrevBtn->isEnabled());
      QCOMPARE(w.NextBtn->isEnabled(), i != TMain::PageCount - 1);
    }
    w.NextBtn->click();  // disabled on the last page: nothing happens
    QCOMPARE(w.CurrentPage(), TPageId::Finished);
    w.PrevBtn->click();
    QCOMPARE(w.CurrentPage(), TPageId::Goals);
    QVERIFY(w.BtnNav[12]->isChecked());
    QVERIFY(!w.BtnNav[13]->isChecked());
    // A jump by a page button has to update the same three things as Next and Previous: the
    // current page, the checked button and the enabled state of the two arrows.
    w.BtnNav[0]->click();
    QCOMPARE(w.CurrentPage(), TPageId::Base);
    QVERIFY(!w.PrevBtn->isEnabled());
    w.BtnNav[9]->click();
    QCOMPARE(w.CurrentPage(), TPageId::Spells);
    QVERIFY(w.PrevBtn->isEnabled() && w.NextBtn->isEnabled());
    // Each checked button adds 1, so a sum of 1 proves that the earlier selections were released
    // during all these moves.
    int checked = 0;
    for (QToolButton* b : w.BtnNav) checked += b->isChecked();
    QCOMPARE(checked, 1);
  }

  void navigationButtonsHaveTheirCaptions() {
    TMain w;
    const char* captions[] = {"&Base",  "&Abilities", "&Skills",   "Fea&ts",    "S&peech",
                              "&Class", "Sh&op",      "&Equip",    "&Magic",    "Spe&lls",
                              "Bas&ic", "Histor&y",   "&Goals",    "Fi&nished"};
    // The captions stand in page order, and the tag of each button equals its index, so position,
    // tag and page number have to be changed together.
    for (int i = 0; i < TMain::PageCount; ++i) {
      QCOMPARE(w.BtnNav[i]->text(), QString::fromLatin1(captions[i]));
      QCOMPARE(w.BtnNav[i]->property("tag").toInt(), i);
    }
    QCOMPARE(w.centralWidget()->size(), QSize(589, 492));
  }

  void noticePanelShowsAccumulatesAndHides() {
    TMain w;
    w.show();
    QVERIFY(w.Hint->isHidden());
    // The second notice arrives while the panel is still showing, so it is appended after a comma
    // instead of replacing the first.
    PostNotice("Requires Strength 13");
    PostNotice("Requires Power Attack");
    QVERIFY(w.Hint->isVisible());
    QCOMPARE(w.HintTitle->text(), QStringLiteral("Unmet Requirements"));
    QCOMPARE(w.HintText->text(), QStringLiteral("Requires Strength 13, Requires Power Attack"));
    // Moving the mouse over it hides it.
    QEvent enter(QEvent::Enter);
    // The event is sent straight to the label, so the test does not depend on where a pointer
    // happens to be.
    QCoreApplication::sendEvent(w.HintText, &enter);
    QVERIFY(w.Hint->isHidden());
    PostNotice("Your total levels cannot exceed 20.");
    QVERIFY(w.Hint->isVisible());
    w.BtnNav[3]->click();  // so does every page button
    QVERIFY(w.Hint->isHidden());
    PostNotice("again");
    // A call without a text takes the panel away and also empties the title, so nothing is left
    // over for the next notice.
    PostNotice();
    QVERIFY(w.Hint->isHidden());
    QCOMPARE(w.HintTitle->text(), QString());
  }

  void coreMessagesAndQuestionsGoThroughTheDialogs() {
    TMain w;
    // A plain message needs no prepared answer; the question below does. Both end up in the same
    // list, in the order they were raised.
    UserInterface().ShowMessage("Not a valid World file.");
    Dialogs::SetNextAnswer(TAnswer::Yes);
    QCOMPARE(UserInterface().Ask("Proceed?", TQuestionKind::ConfirmYesNoCancel), TAnswer::Yes);
    QCOMPARE(Dialogs::Shown(), (QStringList{"Not a valid World file.", "Proceed?"}));
  }

  void statusPanelChangesOnlyOnNewText() {
    TMain w;
    w.ShowStatus(QStringLiteral("A club"));
    QCOMPARE(w.Panel7->text(), QStringLiteral("A club"));
    // An empty text counts as new text and clears the panel instead of being ignored.
    w.ShowStatus(QString());
    QCOMPARE(w.Panel7->text(), QString());
  }

  void statusLineClearsWhenThePageChanges() {
    TMain w;
    UseSmallWorld(w);
    w.show();
    // The clicks below are delivered as mouse events at widget positions, so the window has to be
    // on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowStatus(QStringLiteral("Slashing damage"));
    QTest::mouseClick(w.NextBtn, Qt::LeftButton);
    QCOMPARE(w.Panel7->text(), QString());
    w.ShowStatus(QStringLiteral("Slashing damage"));
    QTest::mouseClick(w.BtnNav[static_cast<int>(TPageId::Finished)], Qt::LeftButton);
    QCOMPARE(w.CurrentPage(), TPageId::Finished);
    QCOMPARE(w.Panel7->text(), QString());
  }

  void randomNamesFollowTheSyllableRules() {
    TMain w;
    // The names are random, so many are drawn to give the rarer syllable combinations a chance to
    // turn up.
    for (int n = 0; n < 2000; ++n) {
      w.BuildRandomName();
      const QString name = w.RandomNameText;
      QVERIFY2(name.size() >= 3 && name.size() <= 15, qPrintable(name));
      QVERIFY2(name[0].isUpper(), qPrintable(name));
      for (int p = 1; p < name.size(); ++p) QVERIFY2(name[p].isLower(), qPrintable(name));
      // A name may begin with one consonant but not with two: "Ka" and "Ar" pass, "Kr" does not.
      QVERIFY2(IsVowel(name[0]) || IsVowel(name[1]), qPrintable(name));
      // The vowel fix may put equal vowels side by side, never equal consonants,
      // and never leaves three consonants in a row.
      int run = 0;
      for (int p = 0; p < name.size(); ++p) {
        // At p = 1 an upper case letter is compared with a lower case one, so they do not match
        // even in "Bb"; that case is already stopped by the vowel check above.
        if (p > 0 && name[p] == name[p - 1]) QVERIFY2(IsVowel(name[p]), qPrintable(name));
        // Counts the consonants since the last vowel. In "Karnd" the run goes 1, 0, 1, 2, 3 and
        // the final d would fail the check.
        run = IsVowel(name[p]) ? 0 : run + 1;
        QVERIFY2(run <= 2, qPrintable(name));
      }
    }
  }

  void randomNamesRepeatWithTheSeed() {
    TMain w;
    SeedRandom(99);
    QStringList first;
    for (int i = 0; i < 5; ++i) {
      w.BuildRandomName();
      first << w.RandomNameText;
    }
    // Seeding with the same number restarts the sequence, so the second five names must match the
    // first five in order.
    SeedRandom(99);
    QStringList second;
    for (int i = 0; i < 5; ++i) {
      w.BuildRandomName();
      second << w.RandomNameText;
    }
    QCOMPARE(first, second);
    // removeDuplicates() returns how many entries it removed. Of five names, removing four would
    // leave a single one, so fewer than four means at least two differ. It changes the list, hence
    // its place after the comparison.
    QVERIFY(first.removeDuplicates() < 4);
  }

  void pagesHoldTheirTexts() {
    TMain w;
    QVERIFY(w.HistoryPage->HistoryTxt->toolTip().startsWith("Describe how your character came to be"));
    QVERIFY(w.GoalsPage->Goals->toolTip().startsWith("Describe what your character wants to gain"));
    // isHidden() is asked because this window is not shown: isVisible() would be false for every
    // widget in it.
    QVERIFY(w.GoalsPage->DiceBtn->isHidden());
    QVERIFY(w.FinishedPage->FinishedText->text().startsWith("Finished rolling your character!"));
    QCOMPARE(w.HistoryPage->HistoryTxt->size(), QSize(505, 345));
  }

  void startUpLoadsTheCoreRulesWorld() {
    if (!QFile::exists(CoreRulesSource())) QSKIP("core rules world not built");
    TMain w;
    // Canonical paths are compared, so that links or relative parts in either path do not matter.
    QCOMPARE(QFileInfo(QString::fromStdString(World().FileName)).canonicalFilePath(),
             QFileInfo(ProgramPath("campaigns/corerules.tw3")).canonicalFilePath());
    QVERIFY(World().Races.Count() > 0);
    QCOMPARE(w.BasePage->RaceSelector->count(), World().Races.Count());
    QCOMPARE(w.Panel7->text(), QStringLiteral("Campaign: ") + QString::fromStdString(World().CampaignName));
    for (const char* sub : {"campaigns", "characters", "charactersheets"})
      QVERIFY(QFileInfo(ProgramPath(sub)).isDir());
    // The first race is applied at once.
    QCOMPARE(w.Character->Race, World().Races.Items(0));
  }

  void lastCampaignIsLoadedAgain() {
    {
      TMain w;
      UseSmallWorld(w);
      Dialogs::SetNextAnswer(TAnswer::No);
      // Closing writes the path of the current world to the settings, even though the character is
      // not saved.
      QVERIFY(w.close());
    }
    // The world outlives the window. Without this, the name check below would pass on what was
    // left in memory, not on what the new window loaded.
    World().Clear();
    TMain again;
    QCOMPARE(QString::fromStdString(World().CampaignName), QStringLiteral("Testland"));
    QCOMPARE(again.BasePage->RaceSelector->count(), 2);
    QCOMPARE(again.RGroupSelector->count(), 2);
  }

  void missingLastCampaignFallsBackToTheCoreRules() {
    if (!QFile::exists(CoreRulesSource())) QSKIP("core rules world not built");
    {
      QSettings s(QStringLiteral("Tamsholt3e"));
      // The setting names a file that was not created, so the stored path must fail before the
      // core rules are tried.
      s.setValue(QStringLiteral("lastcampaign"), ProgramPath("campaigns/gone.tw3"));
    }
    TMain w;
    QVERIFY(QString::fromStdString(World().FileName).endsWith("campaigns/corerules.tw3"));
    // The small world has two races, so more than two shows that it is not the one in use.
    QVERIFY(World().Races.Count() > 2);
  }

  void firstShowStartsANewNamedCharacter() {
    TMain w;
    UseSmallWorld(w);
    w.Character->SetName("");
    // With an empty name and no pending change, whatever name is found after show() was given by
    // the first showing.
    w.Character->MarkSaved();
    w.show();
    const QString name = QString::fromStdString(w.Character->GetName());
    QVERIFY(!name.isEmpty());
    QVERIFY(name[0].isUpper());
    QCOMPARE(w.BasePage->Name->text(), name);
    // "Creating" stands where the classes would be, because the new character has none, and there
    // is no leading star because it is unmodified.
    QCOMPARE(w.windowTitle(), QStringLiteral("Tamsholt 3e - ") + name + QStringLiteral(" - Creating"));
    QVERIFY(!w.Character->Modified());  // a new character nobody has touched
    QCOMPARE(w.Character->Race, World().FindRace("Human"));
    // Only the first showing starts over.
    w.hide();
    // A second showing that started over would replace this name.
    w.Character->SetName("Kept");
    w.show();
    QCOMPARE(QString::fromStdString(w.Character->GetName()), QStringLiteral("Kept"));
  }

  void captionRules() {
    TMain w;
    UseSmallWorld(w);
    w.Character->SetName("");
    w.RefreshCharacter();
    // A leading "*": the character differs from its (new, untouched) state.
    QCOMPARE(w.windowTitle(), QStringLiteral("*Tamsholt 3e - Creating"));
    w.Character->SetName("Mira");
    AddLevels(w, "Fighter", 3);
    QCOMPARE(w.windowTitle(), QStringLiteral("*Tamsholt 3e - Mira - 3 Fighter"));
    AddLevels(w, "Rogue", 2);
    // The total in brackets comes with the second class: 3 + 2 gives level 5. With the single
    // class above it was left out.
    QCOMPARE(w.windowTitle(), QStringLiteral("*Tamsholt 3e - Mira - 3 Fighter / 2 Rogue (Level 5)"));
    QCOMPARE(w.BasePage->ShowLevel->text(), QStringLiteral("5"));
    QCOMPARE(w.ClassSelector->count(), 2);
    QVERIFY(w.ClassSelector->isEnabled());
    // Typing a name rebuilds the caption without a full refresh.
    w.BasePage->Name->setText("Ana");
    // setText() does not emit textEdited, which Qt keeps for typing by the user, so the signal is
    // sent by hand.
    emit w.BasePage->Name->textEdited("Ana");
    QCOMPARE(w.windowTitle(), QStringLiteral("*Tamsholt 3e - Ana - 3 Fighter / 2 Rogue (Level 5)"));
  }

  void raceCostingTooManyLevelsIsRefused() {
    TMain w;
    UseSmallWorld(w);
    // Together with the two levels of the Drow this makes 21, one above the limit of 20, hence the
    // "1 character level(s)" in the message.
    AddLevels(w, "Fighter", 19);
    w.BasePage->RaceSelector->setCurrentIndex(1);  // Drow, two levels
    // setCurrentIndex() does not emit activated, which stands for a choice by the user, so the
    // test emits it.
    emit w.BasePage->RaceSelector->activated(1);
    QCOMPARE(w.Character->Race, World().FindRace("Human"));
    // After the refusal the selector has to go back to Human; otherwise it would show a race the
    // character does not have.
    QCOMPARE(w.BasePage->RaceSelector->currentIndex(), 0);
    QVERIFY(Dialogs::Shown().last().contains("Please remove 1 character level(s)"));
  }

  void refreshIsHeldUntilTheDeferralEnds() {
    TMain w;
    UseSmallWorld(w);
    w.Character->SetName("Before");
    w.RefreshCharacter();
    {
      // While this object lives, RefreshCharacter() is put off and the widgets keep their old
      // values. The end of the block destroys it and the held refresh takes place, without another
      // call.
      TRefreshDeferral deferral(w);
      QVERIFY(w.Updating());
      w.Character->SetName("After");
      w.RefreshCharacter();
      QCOMPARE(w.BasePage->Name->text(), QStringLiteral("Before"));
    }
    QVERIFY(!w.Updating());
    QCOMPARE(w.BasePage->Name->text(), QStringLiteral("After"));
  }

  void pageEntryActions() {
    TMain w;
    UseSmallWorld(w);
    w.show();
    w.ShowPage(TPageId::Magic);
    QVERIFY(w.MagicPage->SpecializationPanel->isHidden());
    QVERIFY(w.MagicPage->DomainPanel->isHidden());
    AddLevels(w, "Wizard", 1);
    // The panels are set when the magic page is entered, so the test leaves the page and comes
    // back after adding the Wizard level.
    w.ShowPage(TPageId::Equip);
    w.ShowPage(TPageId::Magic);
    // isVisible() is true only if the page and the window are showing too, which is why show() was
    // called at the start.
    QVERIFY(w.MagicPage->SpecializationPanel->isVisible());
    QVERIFY(w.MagicPage->DomainPanel->isHidden());
    w.ShowPage(TPageId::Feats);
    // These figures are brought up to date on entering the page, after the Wizard level has
    // changed them.
    QCOMPARE(w.FeatsPage->FeatPointsLeft, w.Character->FeatAllowance() - w.Character->LearnedFeatCount());
    w.ShowPage(TPageId::Skills);
    QCOMPARE(w.SkillsPage->TotalSkillPoints, w.Character->TotalSkillPoints());
  }

  // Classes that know every spell of their list get them on entering the spells page.
  void spellsPageFillsTheSpellsOfClassesThatKnowThemAll() {
    if (!QFile::exists(CoreRulesSource())) QSKIP("core rules world not built");
    TMain w;
    w.show();
    TBaseClass* caster = nullptr;
    for (TBaseClass* c : World().Classes)
      if (c->AllClassSpells && !caster) caster = c;
    QVERIFY(caster);
    TTrainedClass* trained = w.Character->AddClass(caster);
    trained->SetLevel(20);
    w.RefreshClassSelector();
    w.RefreshCharacter();
    // Adding the class and raising it to level 20 must not fill the list; that is the work of
    // entering the page.
    QCOMPARE(trained->KnownSpells.Count(), 0);
    w.ShowPage(TPageId::Spells);
    QVERIFY(trained->KnownSpells.Count() > 0);
    w.Character->MarkSaved();
  }

  void newCharacterAsksBeforeDestroying() {
    TMain w;
    UseSmallWorld(w);
    w.Character->SetName("Mira");
    w.HistoryPage->HistoryTxt->setPlainText("Born in a barn.");
    AddLevels(w, "Fighter", 2);
    w.CurrentFile = ProgramPath("characters/old.tc3");
    Dialogs::SetNextAnswer(TAnswer::Cancel);
    w.NewCharacter1->trigger();
    QCOMPARE(w.Character->Classes.Count(), 1);
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Do you want to save your character before creating a new one?"));
    // Yes saves first; a cancelled save keeps the character.
    const QString kept = ProgramPath("characters/kept.tc3");
    QFile::remove(kept);
    Dialogs::SetNextAnswer(TAnswer::Yes);
    // An empty file name stands for a cancelled file dialog. The save then did not happen, so the
    // new character must not be started either.
    Dialogs::SetNextFileName(QString());
    w.NewCharacter1->trigger();
    QCOMPARE(w.Character->Classes.Count(), 1);
    QVERIFY(!QFile::exists(kept));
    Dialogs::SetNextAnswer(TAnswer::Yes);
    // CurrentFile is set to old.tc3, yet the save made from this question asks for a name and
    // writes there.
    Dialogs::SetNextFileName(kept);
    w.NewCharacter1->trigger();
    QVERIFY(QFile::exists(kept));
    QCOMPARE(w.Character->Classes.Count(), 0);
    {
      QFile saved(kept);
      QVERIFY(saved.open(QIODevice::ReadOnly));
      const QByteArray bytes = saved.readAll();
      QVERIFY(bytes.contains("Mira"));
      QVERIFY(bytes.contains("Fighter"));
    }
    // No goes on without saving.
    w.Character->SetName("Mira");
    AddLevels(w, "Fighter", 2);
    // Set again so that a save despite the No would leave a file behind, which is then checked to
    // be absent.
    w.CurrentFile = ProgramPath("characters/old.tc3");
    Dialogs::SetNextAnswer(TAnswer::No);
    w.NewCharacter1->trigger();
    QVERIFY(!QFile::exists(ProgramPath("characters/old.tc3")));
    QCOMPARE(w.Character->Classes.Count(), 0);
    QVERIFY(w.Character->GetName() != "Mira" && !w.Character->GetName().empty());
    QVERIFY(w.CurrentFile.isEmpty());
    // The history text stays when a new character is started, unlike the name, the classes and the
    // current file.
    QCOMPARE(w.HistoryPage->HistoryTxt->toPlainText(), QStringLiteral("Born in a barn."));
    QCOMPARE(w.CurrentPage(), TPageId::Base);
    // A character not marked modified is left alone, without a question.
    w.Character->MarkSaved();
    // The count before and after is compared, since earlier questions are still in the list.
    const int asked = Dialogs::Shown().size();
    w.NewCharacter1->trigger();
    QCOMPARE(Dialogs::Shown().size(), asked);
  }

  void saveAsOpenRoundTripWithTheOverwriteQuestion() {
    TMain w;
    UseSmallWorld(w);
    w.Character->SetName("Mira");
    AddLevels(w, "Rogue", 4);
    w.HistoryPage->HistoryTxt->setPlainText("Line one\nLine two");
    w.GoalsPage->Goals->setPlainText("Riches");
    const QString file = ProgramPath("characters/mira-test.tc3");
    QFile::remove(file);
    Dialogs::SetNextFileName(file);
    w.SaveAs1->trigger();
    // Without a current file the character's name is proposed, in the characters folder.
    QCOMPARE(Dialogs::LastFileDialogDir(), ProgramPath("characters/Mira.tc3"));
    QCOMPARE(Dialogs::LastFileDialogFilter(), QStringLiteral("Tamsholt Character(*.tc3)"));
    QVERIFY(QFile::exists(file));
    QCOMPARE(w.CurrentFile, file);
    QVERIFY(!w.SaveCancelled);
    // The world is recorded by its file name alone, without the folder it was saved in.
    QCOMPARE(w.Character->CampaignFile, std::string("small.tw3"));
    const QByteArray first = ReadAll(file);

    // Declining the overwrite keeps the file as it was.
    w.Character->SetName("Other");
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::No);
    w.SaveAs1->trigger();
    QCOMPARE(Dialogs::LastFileDialogDir(), file);  // the current file is proposed
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("This file already exists. overwrite?"));
    QVERIFY(w.SaveCancelled);
    QCOMPARE(ReadAll(file), first);
    // Accepting it replaces the file.
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::Yes);
    w.SaveAs1->trigger();
    QVERIFY(!w.SaveCancelled);
    QVERIFY(ReadAll(file) != first);

    // Save writes to the current file without a dialog or a question.
    const QByteArray other = ReadAll(file);
    w.Character->SetName("Mira");
    // Empties what the dialogs recorded before, so that the checks below see just what Save itself
    // brought up.
    Dialogs::ResetTestState();
    w.SaveCharacter1->trigger();
    QVERIFY(Dialogs::Shown().isEmpty());
    QVERIFY(Dialogs::LastFileDialogDir().isEmpty());
    QVERIFY(ReadAll(file) != other);
    // The path and the texts are emptied first, so whatever is found after opening must have come
    // from the file.
    w.CurrentFile.clear();
    w.HistoryPage->HistoryTxt->clear();
    w.GoalsPage->Goals->clear();
    Dialogs::SetNextAnswer(TAnswer::No);  // the cleared texts are a change: not saved
    Dialogs::SetNextFileName(file);
    w.LoadCharacter1->trigger();
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Do you want to save your character before opening another one?"));
    QCOMPARE(Dialogs::LastFileDialogDir(), ProgramPath("characters"));
    QCOMPARE(w.BasePage->Name->text(), QStringLiteral("Mira"));
    QCOMPARE(w.Character->Classes.Count(), 1);
    QCOMPARE(w.Character->Classes.Items(0)->Level, 4);
    QCOMPARE(w.HistoryPage->HistoryTxt->toPlainText(), QStringLiteral("Line one\nLine two"));
    QCOMPARE(w.GoalsPage->Goals->toPlainText(), QStringLiteral("Riches"));
    QCOMPARE(w.CurrentFile, file);
    // No leading star: a character just read from its file counts as unmodified.
    QCOMPARE(w.windowTitle(), QStringLiteral("Tamsholt 3e - Mira - 4 Rogue"));
    QCOMPARE(w.ClassSelector->currentText(), QStringLiteral("Rogue"));
    // Any busy cursor set during the load must be taken off again, or it would stay over the whole
    // application.
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void openingADamagedFileKeepsTheWindowWorking() {
    TMain w;
    UseSmallWorld(w);
    const QString file = ProgramPath("characters/broken.tc3");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a character");
    f.close();
    Dialogs::SetNextAnswer(TAnswer::No);  // no save before opening
    Dialogs::SetNextFileName(file);
    w.LoadCharacter1->trigger();
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Not a valid Character file."));
    // The path of a refused file must not be kept, because Save writes to the current file without
    // asking.
    QVERIFY(w.CurrentFile.isEmpty());
    // The failing way out has to restore the cursor just as the successful one does.
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  void selectCampaignAsksAndStartsOver() {
    TMain w;
    UseSmallWorld(w);
    AddLevels(w, "Fighter", 2);
    const QString file = ProgramPath("campaigns/small.tw3");
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::Cancel);
    w.SelectCampaign1->trigger();
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("This will clear the current character. Do you wish to load this campaign setting?"));
    QCOMPARE(Dialogs::LastFileDialogFilter(), QStringLiteral("Tamsholt Campaign World(*.tw3)"));
    QCOMPARE(w.Character->Classes.Count(), 1);
    // File name and answer are supplied again for the second attempt, which is then confirmed.
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::Ok);
    w.SelectCampaign1->trigger();
    QCOMPARE(w.Character->Classes.Count(), 0);
    QCOMPARE(w.BasePage->RaceSelector->count(), 2);
    QCOMPARE(w.Panel7->text(), QStringLiteral("Campaign: Testland"));
  }

  // A refused world changes nothing: the character is kept.
  void selectingADamagedWorldKeepsTheCharacter() {
    TMain w;
    UseSmallWorld(w);
    AddLevels(w, "Fighter", 2);
    const QString file = ProgramPath("campaigns/broken.tw3");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\x05\x00\x00\x00junk!");
    f.close();
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::Ok);
    w.SelectCampaign1->trigger();
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Not a valid World file."));
    QCOMPARE(w.Character->Classes.Count(), 1);
    // The name still being Testland shows that World() was neither emptied nor partly filled by
    // the refused file.
    QCOMPARE(QString::fromStdString(World().CampaignName), QStringLiteral("Testland"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // A save that fails is not a save: the exit question keeps the window open.
  void failedSaveKeepsTheWindowOpen() {
    TMain w;
    UseSmallWorld(w);
    w.show();
    w.Character->SetName("Mira");  // something worth saving
    // The folder is not there and saving does not create it, so the write is bound to fail.
    const QString bad = ProgramPath("no-such-folder/mira.tc3");
    Dialogs::SetNextFileName(bad);
    w.SaveAs1->trigger();
    // The flag covers a failed write as well as a cancelled dialog; the close request further down
    // must likewise treat the save as not done.
    QVERIFY(w.SaveCancelled);
    QVERIFY(w.CurrentFile.isEmpty());
    QVERIFY(!QFile::exists(bad));
    Dialogs::SetNextAnswer(TAnswer::Yes);
    Dialogs::SetNextFileName(bad);
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    w.Character->MarkSaved();
  }

  void exportWritesTheSheet() {
    TMain w;
    UseSmallWorld(w);
    w.Character->SetName("Mira");
    const QString sheet = ProgramPath("charactersheets/mira.txt");
    QFile::remove(sheet);
    // Without a class the sheet is refused and nothing is asked.
    w.Export1->trigger();
    QVERIFY(Dialogs::Shown().last().startsWith("I refuse to generate a peasant!"));
    AddLevels(w, "Fighter", 1);
    // The given name has no extension, and the text is read back below from mira.txt.
    Dialogs::SetNextFileName(ProgramPath("charactersheets/mira"));  // the extension is added
    w.Export1->trigger();
    QCOMPARE(Dialogs::LastFileDialogDir(), ProgramPath("charactersheets/Mira.txt"));
    QCOMPARE(Dialogs::LastFileDialogFilter(), QStringLiteral("Textfile(*.txt)"));
    const QByteArray text = ReadAll(sheet);
    QVERIFY(text.contains("Mira"));
    QVERIFY(text.contains("Fighter"));
    // A folder that does not exist cannot take the sheet.
    const QString bad = ProgramPath("no-such-folder/x.txt");
    Dialogs::SetNextFileName(bad);
    w.Export1->trigger();
    // The message carries the full path, so the user can tell which place did not work.
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Unable to save ") + bad);
  }

  void closeQuestion() {
    TMain w;
    UseSmallWorld(w);
    w.show();
    w.Character->SetName("Mira");
    const QString file = ProgramPath("characters/close-test.tc3");
    QFile::remove(file);
    Dialogs::SetNextAnswer(TAnswer::Cancel);
    QVERIFY(!w.close());
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Do you want to save your character before exiting?"));
    // Yes, then the save dialog is cancelled: stays open.
    Dialogs::SetNextAnswer(TAnswer::Yes);
    Dialogs::SetNextFileName(QString());
    QVERIFY(!w.close());
    // Yes, then the overwrite of an existing file is declined: stays open.
    QFile existing(file);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    // Two answers are queued and used in order: Yes goes to the question about saving, No to the
    // one about overwriting.
    Dialogs::SetNextAnswer(TAnswer::Yes);
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::No);
    QVERIFY(!w.close());
    // The content written by the test is still there, so the declined overwrite did not even
    // truncate the file.
    QCOMPARE(ReadAll(file), QByteArray("keep"));
    // The settings are written on every request, also a cancelled one.
    QCOMPARE(QSettings(QStringLiteral("Tamsholt3e")).value("lastcampaign").toString(),
             ProgramPath("campaigns/small.tw3"));
    // Yes, overwrite accepted: saved and closed, even with a current file set.
    w.CurrentFile = ProgramPath("characters/elsewhere.tc3");
    Dialogs::SetNextAnswer(TAnswer::Yes);
    Dialogs::SetNextFileName(file);
    Dialogs::SetNextAnswer(TAnswer::Yes);
    QVERIFY(w.close());
    // The first byte, 0x1a, is 26, the length of the text after it; with the four leading bytes
    // that makes 30. The size is given explicitly because the zero bytes would otherwise end the
    // literal after its first character.
    QVERIFY(ReadAll(file).startsWith(QByteArray("\x1a\x00\x00\x00TamsholtCharacterfilev1.00", 30)));
    QVERIFY(!QFile::exists(ProgramPath("characters/elsewhere.tc3")));
  }

  void exitWithoutChangesAsksNothing() {
    TMain w;
    UseSmallWorld(w);
    w.show();
    w.Character->MarkSaved();
    w.Exit1->trigger();
    QVERIFY(!w.isVisible());
    // Only the save question is looked for, so other messages shown earlier do not matter.
    QVERIFY(Dialogs::Shown().filter("Do you want to save").isEmpty());
  }

  void statusPanelNamesTheCampaignAndSelectsAnother() {
    TMain w;
    UseSmallWorld(w);
    w.ShowStatus(QStringLiteral("A longsword"));
    QEvent enter(QEvent::Enter);
    // Entering the panel with the mouse replaces the current status by the campaign's name.
    QCoreApplication::sendEvent(w.Panel7, &enter);
    QCOMPARE(w.Panel7->text(), QStringLiteral("Campaign: Testland"));
    Dialogs::SetNextFileName(QString());  // the click opens the campaign dialog; cancelled
    QTest::mouseClick(w.Panel7, Qt::LeftButton);
    QCOMPARE(Dialogs::LastFileDialogDir(), ProgramPath("campaigns"));
    QCOMPARE(Dialogs::LastFileDialogFilter(), QStringLiteral("Tamsholt Campaign World(*.tw3)"));
  }

  void bookletSelectorFollowsTheWorldGroups() {
    TMain w;
    UseSmallWorld(w);
    QCOMPARE(w.RGroupSelector->count(), 2);
    QCOMPARE(w.RGroupSelector->itemText(1), QStringLiteral("Extra"));
    w.RGroupSelector->setCurrentIndex(1);
    emit w.RGroupSelector->activated(1);
    QCOMPARE(World().CurrentGroup, 1);
    // The group is part of the shared world and outlives this window, so it is put back to the
    // first one.
    World().CurrentGroup = 0;
  }

  void previewFollowsTheRefresh() {
    TMain w;
    UseSmallWorld(w);
    w.SetPreviewVisible(true);
    AddLevels(w, "Fighter", 3);  // below level 4: no ability point
    TCharacter& c = *w.Character;
    QCOMPARE(w.Preview->Value("STR")->text(), SignedText(c.AbilityModifier(0)));
    QCOMPARE(w.Preview->Value("HP")->text(), QString::number(c.HitPointsTotal()));
    QCOMPARE(w.Preview->Value("BAB")->text(), QString::fromStdString(c.BaseAttackText()));
    QCOMPARE(w.Preview->Value("MELEE")->text(), SignedText(c.MeleeAttack()));
    // Sets the score directly, with no call to RefreshCharacter() by the test. 14 gives (14 - 10)
    // / 2 = +2.
    c.BaseEffects.Abilities.SetStrength(14);  // the change notification refreshes
    QCOMPARE(w.Preview->Value("STR")->text(), QStringLiteral("+2"));
    c.BaseEffects.Abilities.SetStrength(9);
    // The half is rounded down: 9 - 10 is -1, and -0.5 becomes -1, where plain integer division
    // would give 0. A modifier of zero, checked next, is shown without a sign.
    QCOMPARE(w.Preview->Value("STR")->text(), QStringLiteral("-1"));
    c.BaseEffects.Abilities.SetStrength(10);
    QCOMPARE(w.Preview->Value("STR")->text(), QStringLiteral("0"));
  }

  void screenshotsOfEveryPage() {
    TMain w;
    w.show();
    QTemporaryDir shots;
    // A result of 0 means success here, as with an exit code.
    QCOMPARE(w.SaveScreenshots(shots.path()), 0);
    for (int i = 1; i <= TMain::PageCount; ++i) {
      // The files are numbered from 1 with two digits, so page index 0 is page-01.png and the last
      // of the 14 pages is page-14.png. A missing file gives a null image and fails the next
      // check.
      QImage img(QDir(shots.path()).filePath(QStringLiteral("page-%1.png").arg(i, 2, 10, QChar('0'))));
      QVERIFY(!img.isNull());
      QCOMPARE(img.size(), w.size());
    }
    // Taking the pictures walks through the pages, so the window has to be back on the one it
    // started from.
    QCOMPARE(w.CurrentPage(), TPageId::Base);
  }
};

// The class with Q_OBJECT is declared in this source file, so the generated .moc is included after
// it; without that include the program would not link.
int main(int argc, char** argv) { return RunGuiTest<MainWindowTest>(argc, argv); }

#include "test_mainwindow.moc"
