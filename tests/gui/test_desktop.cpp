// The main window as the desktop meets it: a file named on the command line,
// files dropped on the window, File > Open Recent, and the desktop's usual
// shortcuts from an edit field.
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include "app/FrmSplashg.h"
#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/PageBase.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

namespace {
// A character of the loaded world saved as characters/NAME.tc3.
QString SaveCharacter(const QString& name, const char* className = "Fighter") {
  TCharacter hero;
  hero.SetName(name.toStdString());
  hero.CampaignFile = "corerules.tw3";
  hero.SetRace(World().FindRace("Human"));
  hero.AddClass(World().FindClass(className));
  const QString file = GuiTestPath(QStringLiteral("characters/%1.tc3").arg(name));
  if (!hero.SaveToFile(file.toStdString())) return QString();
  return file;
}

QString CharacterName(TMain& w) { return QString::fromStdString(w.Character->GetName()); }

// What a file manager sends when `files` are dropped on `target`.
void Drop(QWidget* target, const QStringList& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& file : files) urls << QUrl::fromLocalFile(file);
  data.setUrls(urls);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QVERIFY(drop.isAccepted());
  QCoreApplication::processEvents();  // the open runs once the drop has ended
}

QStringList RecentEntries(TMain& w) {
  w.FillRecentMenu();
  QStringList texts;
  for (QAction* action : w.OpenRecent1->actions())
    if (!action->isSeparator() && action != w.ClearRecent1) texts << action->toolTip();
  return texts;
}
}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    Dialogs::ResetTestState();
    Dialogs::SetTestMode(true);
    QSettings(QStringLiteral("Tamsholt3e")).clear();
    SeedRandom(5);
  }

  // ---- the command line ---------------------------------------------------------
  void commandLineArgumentsAreRead_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("splash");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("wrong");
    QTest::newRow("file") << QStringList{"a.tc3"} << true << QStringList{"a.tc3"} << false;
    QTest::newRow("nosplash and world") << QStringList{"nosplash", "w.tw3"} << false << QStringList{"w.tw3"}
                                        << false;
    QTest::newRow("two files") << QStringList{"a.tc3", "b.tc3"} << true << QStringList{"a.tc3", "b.tc3"}
                               << false;
    QTest::newRow("a dash file after --") << QStringList{"--", "-odd.tc3"} << true << QStringList{"-odd.tc3"}
                                          << false;
    QTest::newRow("wrong option") << QStringList{"--bogus", "a.tc3"} << true << QStringList{} << true;
    QTest::newRow("screenshots without folder") << QStringList{"--screenshots"} << true << QStringList{}
                                                << true;
  }

  void commandLineArgumentsAreRead() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, splash);
    QFETCH(QStringList, files);
    QFETCH(bool, wrong);
    const TStartOptions options = ParseStartOptions(arguments);
    QCOMPARE(options.ShowSplash, splash);
    QCOMPARE(options.Files, files);
    QCOMPARE(!options.Error.isEmpty(), wrong);
    QVERIFY(!options.Help && !options.Version);
    QVERIFY(ParseStartOptions({"a.tc3", "--help"}).Help);
    QVERIFY(ParseStartOptions({"-h"}).Help);
    QVERIFY(ParseStartOptions({"nosplash", "--version"}).Version);
  }

  // The file opens once the window has started; the second is named, not opened.
  void aFileOnTheCommandLineOpens() {
    TMain w;
    w.show();
    const QString mira = SaveCharacter(QStringLiteral("Mira"));
    const QString tova = SaveCharacter(QStringLiteral("Tova"));
    w.Character->MarkSaved();  // as the window starts
    w.OpenFromCommandLine({mira});
    QCOMPARE(CharacterName(w), QString("Mira"));
    QCOMPARE(w.CurrentFile, mira);
    QVERIFY(Dialogs::Shown().isEmpty());

    w.Character->MarkSaved();
    w.OpenFromCommandLine({tova, mira});
    QCOMPARE(CharacterName(w), QString("Tova"));
    QCOMPARE(Dialogs::Shown().size(), 1);
    QVERIFY2(Dialogs::Shown().first().contains(QDir::toNativeSeparators(mira)), qPrintable(Dialogs::Shown().first()));

    // A file that is not there says so and changes nothing.
    Dialogs::Shown().clear();
    const QString missing = GuiTestPath(QStringLiteral("characters/missing.tc3"));
    w.OpenFromCommandLine({missing});
    QCOMPARE(Dialogs::Shown().size(), 1);
    QCOMPARE(Dialogs::Shown().first(),
             QStringLiteral("Cannot open %1: there is no such file.").arg(QDir::toNativeSeparators(missing)));
    QCOMPARE(CharacterName(w), QString("Tova"));
  }

  // A modified character is asked about first, as Open does; a world asks
  // before it clears the character.
  void openingAsksFirstAsTheMenuDoes() {
    TMain w;
    w.show();
    const QString mira = SaveCharacter(QStringLiteral("Mira"));
    w.BasePage->Name->setFocus();
    QTest::keyClicks(w.BasePage->Name, "x");
    QVERIFY(w.Character->Modified());
    const QString typed = CharacterName(w);
    Dialogs::SetNextAnswer(TAnswer::Cancel);
    QVERIFY(!w.OpenFile(mira));
    QCOMPARE(Dialogs::Shown(), QStringList{"Do you want to save your character before opening another one?"});
    QCOMPARE(CharacterName(w), typed);
    Dialogs::SetNextAnswer(TAnswer::No);
    QVERIFY(w.OpenFile(mira));
    QCOMPARE(CharacterName(w), QString("Mira"));

    // A copy of the core rules under a name of its own, told by its content.
    const QString world = GuiTestPath(QStringLiteral("campaigns/copy-of-core"));
    QVERIFY(QFile::copy(GuiTestPath(QStringLiteral("campaigns/corerules.tw3")), world));
    Dialogs::Shown().clear();
    Dialogs::SetNextAnswer(TAnswer::Cancel);
    QVERIFY(!w.OpenFile(world));
    QCOMPARE(Dialogs::Shown().size(), 1);
    QVERIFY(Dialogs::Shown().first().startsWith("This will clear the current character."));
    QCOMPARE(CharacterName(w), QString("Mira"));
    Dialogs::SetNextAnswer(TAnswer::Ok);
    QVERIFY(w.OpenFile(world));
    QCOMPARE(QString::fromStdString(World().FileName), QFileInfo(world).absoluteFilePath());
    QVERIFY(CharacterName(w) != QString("Mira"));  // a new character of that world
  }

  // ---- drag and drop ---------------------------------------------------------------
  void aDroppedFileOpensAndAForeignOneIsRefused() {
    TMain w;
    w.show();
    const QString mira = SaveCharacter(QStringLiteral("Mira"));
    const QString letter = GuiTestPath(QStringLiteral("characters/letter.txt"));
    {
      QFile f(letter);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("Dear Mira, ...");
    }
    w.Character->MarkSaved();
    // On the name field, which takes dropped text for itself.
    Drop(w.BasePage->Name, {mira});
    QCOMPARE(CharacterName(w), QString("Mira"));
    QCOMPARE(w.BasePage->Name->text(), QString("Mira"));
    QCOMPARE(w.CurrentFile, mira);

    Drop(w.Pages, {letter});
    QCOMPARE(Dialogs::Shown().size(), 1);
    QVERIFY2(Dialogs::Shown().first().contains("neither a Tamsholt character (.tc3) nor a campaign world (.tw3)"),
             qPrintable(Dialogs::Shown().first()));
    QCOMPARE(CharacterName(w), QString("Mira"));
    QCOMPARE(w.CurrentFile, mira);

    // On the window itself, two at once: neither opens.
    Dialogs::Shown().clear();
    Drop(&w, {letter, mira});
    QCOMPARE(Dialogs::Shown().size(), 1);
    QCOMPARE(w.CurrentFile, mira);
  }

  // Text dragged from elsewhere still lands in the field.
  void droppedTextStaysText() {
    TMain w;
    w.show();
    w.BasePage->Name->clear();
    QMimeData data;
    data.setText(QStringLiteral("Borin"));
    QVERIFY(TMain::DroppedFiles(&data).isEmpty());
    const QPoint at = w.BasePage->Name->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.BasePage->Name, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.BasePage->Name, &drop);
    QCoreApplication::processEvents();
    QCOMPARE(w.BasePage->Name->text(), QString("Borin"));
    QVERIFY(Dialogs::Shown().isEmpty());
    QVERIFY(w.CurrentFile.isEmpty());
  }

  // ---- recent files -----------------------------------------------------------------
  void recentFilesFillReopenAndDropMissingOnes() {
    TMain w;
    w.show();
    QStringList files;
    for (int i = 0; i < 9; ++i) files << SaveCharacter(QStringLiteral("Hero%1").arg(i));
    QCOMPARE(RecentEntries(w), QStringList());
    QVERIFY(!w.ClearRecent1->isEnabled());
    for (const QString& file : files) {
      w.Character->MarkSaved();
      QVERIFY(w.OpenFile(file));
    }
    // The last eight, newest first, kept in the settings.
    QStringList expected;
    for (int i = 8; i >= 1; --i) expected << QDir::toNativeSeparators(files[i]);
    QCOMPARE(RecentEntries(w), expected);
    QCOMPARE(QSettings(QStringLiteral("Tamsholt3e")).value("RecentFiles").toStringList().size(), 8);
    QVERIFY(w.OpenRecent1->actions().first()->text().startsWith("&1 Hero8.tc3"));

    // Saved under a new name, it comes first.
    const QString saved = GuiTestPath(QStringLiteral("characters/Renamed.tc3"));
    Dialogs::SetNextFileName(saved);
    w.SaveAs1Click();
    QCOMPARE(RecentEntries(w).first(), QDir::toNativeSeparators(saved));

    // An entry reopens its character.
    w.Character->MarkSaved();
    w.OpenRecent1->actions().at(3)->trigger();
    QCOMPARE(CharacterName(w), QString("Hero6"));
    QCOMPARE(RecentEntries(w).first(), QDir::toNativeSeparators(files[6]));

    // A file that went leaves the list, from the settings too.
    QVERIFY(QFile::remove(files[7]));
    QVERIFY(!RecentEntries(w).contains(QDir::toNativeSeparators(files[7])));
    QCOMPARE(QSettings(QStringLiteral("Tamsholt3e")).value("RecentFiles").toStringList().size(), 7);
    // ... also when it goes while the menu is open.
    QAction* stale = nullptr;
    for (QAction* a : w.OpenRecent1->actions())
      if (a->toolTip() == QDir::toNativeSeparators(files[5])) stale = a;
    QVERIFY(stale);
    QVERIFY(QFile::remove(files[5]));
    stale->trigger();
    QCOMPARE(Dialogs::Shown().size(), 1);
    QVERIFY(!RecentEntries(w).contains(QDir::toNativeSeparators(files[5])));

    w.ClearRecent1->trigger();
    QCOMPARE(RecentEntries(w), QStringList());
    QVERIFY(QSettings(QStringLiteral("Tamsholt3e")).value("RecentFiles").toStringList().isEmpty());
  }

  // ---- shortcuts --------------------------------------------------------------------
  void theDesktopShortcutsWorkFromAnEditField() {
    TMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.LoadCharacter1->shortcut(), QKeySequence("Ctrl+L"));  // the menu still shows Ctrl+L
    struct TCase {
      QAction* Action;
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
    };
    const TCase cases[] = {{w.NewCharacter1, Qt::Key_N, Qt::ControlModifier},
                           {w.LoadCharacter1, Qt::Key_O, Qt::ControlModifier},
                           {w.LoadCharacter1, Qt::Key_L, Qt::ControlModifier},
                           {w.SaveAs1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
                           {w.Exit1, Qt::Key_Q, Qt::ControlModifier}};
    for (const TCase& c : cases) {
      QSignalSpy spy(c.Action, &QAction::triggered);
      w.show();
      QVERIFY(QTest::qWaitForWindowActive(&w));
      w.BasePage->Name->setFocus();
      w.Character->MarkSaved();  // no question comes
      QTest::keyClick(w.BasePage->Name, c.Key, c.Modifiers);
      QCOMPARE(spy.count(), 1);
    }
    QVERIFY(!w.isVisible());  // Ctrl+Q closed it
    // Ctrl+Q asks about a modified character first.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.BasePage->Name->setFocus();
    QTest::keyClicks(w.BasePage->Name, "x");  // a change the question must ask about
    Dialogs::Shown().clear();
    Dialogs::SetNextAnswer(TAnswer::No);
    QTest::keyClick(w.BasePage->Name, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(Dialogs::Shown(), QStringList{"Do you want to save your character before exiting?"});
    QVERIFY(!w.isVisible());
  }
};

int main(int argc, char** argv) { return RunGuiTest<DesktopTest>(argc, argv); }
#include "test_desktop.moc"
