// The shell: command line, splash window, about box and help window.
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include "app/FrmAbout.h"
#include "app/FrmHelp.h"
#include "app/FrmSplashg.h"
#include "character/DNDCharacter.h"
#include "support/GuiTestMain.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

// Catches what the about box hands to the desktop instead of opening a browser.
class UrlRecorder : public QObject {
  Q_OBJECT
public:
  // Kept in the order of opening, since the test compares by index.
  QList<QUrl> opened;
public slots:
  // Has to be a slot taking a QUrl: QDesktopServices finds it by the name "Open" at run time.
  void Open(const QUrl& url) { opened << url; }
};

// Starts the program as a user would, offscreen, its settings under `home`
// (and its data folders too when `ownData`).
void StartProgram(QProcess& process, const QString& program, const QTemporaryDir& home,
                  const QStringList& arguments, bool ownData = false) {
  // A changed copy of this process's environment: the child keeps what it needs to run, and the
  // test's own variables stay as they are.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  // Without ownData the child inherits the data folder setting of the test run.
  if (ownData) env.insert("XDG_DATA_HOME", home.filePath("data"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(env);
  // Returns without waiting, so the caller waits for the end. `home` must outlive the process,
  // since its folder is removed with it; callers declare it first.
  process.start(program, arguments);
}

class TestShell : public TGuiTest {
  Q_OBJECT

  // Set TAMSHOLT_SHOT_DIR to keep pictures of the windows for looking at them.
  static void KeepPicture(QWidget* window, const char* name) {
    const QString dir = qEnvironmentVariable("TAMSHOLT_SHOT_DIR");
    if (!dir.isEmpty()) window->grab().save(QDir(dir).filePath(QLatin1String(name)));
  }

  // A label shows its whole text when its wanted size fits in the space it has.
  static void VerifyFits(const QLabel* label) {
    // A failed check returns from this helper and marks the test failed, but the caller's loop
    // goes on to the next label. The window must be shown first, or every label counts as
    // invisible.
    QVERIFY2(label->isVisible(), qPrintable(label->text()));
    const QSize hint = label->sizeHint();
    // The height of wrapped text depends on the width it gets, so the plain hint won't do. A text
    // that needs 32 pixels of height at the label's width of 200 fits a label of 200 by 40, though
    // on one line it would want far more than 200.
    if (label->wordWrap())
      QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
    else
      QVERIFY2(hint.width() <= label->width() && hint.height() <= label->height(),
               qPrintable(label->text()));
  }

private slots:
  void initTestCase() {
    // Qt builds its default settings and data paths from these two names, so they are set before
    // the first test runs.
    QCoreApplication::setOrganizationName(QStringLiteral("Tamsholt3e"));
    QCoreApplication::setApplicationName(QStringLiteral("Tamsholt3e"));
  }

  // ---- command line --------------------------------------------------------
  void startOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("splash");
    QTest::addColumn<QString>("screenshots");
    QTest::newRow("none") << QStringList{} << true << QString();
    QTest::newRow("nosplash") << QStringList{"nosplash"} << false << QString();
    // The word is matched with its case, so this and the next row keep the splash.
    QTest::newRow("other case") << QStringList{"NoSplash"} << true << QString();
    QTest::newRow("upper case") << QStringList{"NOSPLASH"} << true << QString();
    // The word counts as the first argument; behind another one it leaves the splash on.
    QTest::newRow("not first") << QStringList{"x", "nosplash"} << true << QString();
    // The whole argument must match, not its beginning.
    QTest::newRow("prefix only") << QStringList{"nosplashx"} << true << QString();
    QTest::newRow("screenshots") << QStringList{"nosplash", "--screenshots", "/tmp/shots"} << false
                                 << QString("/tmp/shots");
    // An option without its folder leaves the folder empty, and nosplash before it still counts.
    QTest::newRow("screenshots without folder") << QStringList{"nosplash", "--screenshots"} << false
                                                << QString();
  }

  void startOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, splash);
    QFETCH(QString, screenshots);
    // The list starts after the program's name, so index 0 is the first real argument.
    const TStartOptions options = ParseStartOptions(arguments);
    QCOMPARE(options.ShowSplash, splash);
    QCOMPARE(options.ScreenshotDir, screenshots);
  }

  // ---- splash ----------------------------------------------------------------
  void splashTimerStartsWhenShownAndClosesIt() {
    TSplash splash;
    QCOMPARE(splash.size(), QSize(325, 350));
    QCOMPARE(splash.Picture()->pixmap().size(), QSize(325, 350));
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.Timer()->interval(), 2000);
    QVERIFY(splash.Timer()->isSingleShot());
    // The two seconds run from the showing of the window, not from its construction.
    QVERIFY(!splash.Timer()->isActive());

    splash.show();
    QVERIFY(splash.Timer()->isActive());
    // Neither Escape nor a close request ends it early.
    QTest::keyClick(&splash, Qt::Key_Escape);
    // close() gives false when the window refuses the close event.
    QVERIFY(!splash.close());
    QVERIFY(splash.isVisible());

    // Restarting replaces what is left of the 2000 ms with 1 ms and keeps the timer single-shot,
    // so the real closing path runs without the wait.
    splash.Timer()->start(1);  // let the one tick come now
    QTRY_VERIFY(!splash.isVisible());
    // The dialog ended by being accepted, not by a rejection such as Escape would give.
    QCOMPARE(splash.result(), int(QDialog::Accepted));
  }

  void splashPictureIsDrawn() {
    TSplash splash;
    KeepPicture(&splash, "splash.png");
    const QImage picture = SplashPicture().toImage();
    QCOMPARE(picture.size(), QSize(325, 350));
    // Not a flat fill: the title and the die are on it.
    QSet<QRgb> colours;
    // Every fifth pixel each way is enough: 325 by 350 gives 65 columns and 70 rows, 4550 samples,
    // which must hold more than 20 colours.
    for (int y = 0; y < picture.height(); y += 5)
      for (int x = 0; x < picture.width(); x += 5) colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() > 20);
    QVERIFY(!ProgramIcon(32).isNull());
  }

  // ---- about box ---------------------------------------------------------------
  void aboutBoxDefaults() {
    // The expected texts are the built-in ones, so no About settings may be present when the box
    // is made.
    TAbout about;
    QCOMPARE(about.windowTitle(), QString("About"));
    QCOMPARE(about.TitleLabel()->text(), QString("Tamsholt 3E - Character Generator"));
    QCOMPARE(about.VersionLabel()->text(), QString("Version 0.2b"));
    QVERIFY(!about.AuthorLabel()->text().isEmpty());
    QVERIFY(!about.DistributionLabel()->text().isEmpty());
    QVERIFY(about.OkButton()->isDefault());
    QCOMPARE(about.OkButton()->text(), QString("&Ok"));
    QCOMPARE(about.minimumSize(), about.maximumSize());  // fixed size
    QCOMPARE(about.WebUrl(), QUrl("https://tamsholt3e.example.org"));
    QCOMPARE(about.MailUrl(), QUrl("mailto:tamsholt3e@example.org?subject=Tamsholt"));
  }

  void aboutBoxTextsComeFromSettings() {
    {
      // The block ends the settings object, and so writes its values out, before the box reads
      // them.
      QSettings settings("Tamsholt3e");
      settings.setValue("About/Author", "Made by Ada Quill");
      settings.setValue("About/Distribution", "Share it freely. See");
      settings.setValue("About/Web", "www.quill.test");
      settings.setValue("About/Mail", "ada@quill.test");
    }
    TAbout about;
    QCOMPARE(about.AuthorLabel()->text(), QString("Made by Ada Quill"));
    QCOMPARE(about.DistributionLabel()->text(), QString("Share it freely. See"));
    QVERIFY(about.WebLabel()->text().contains("www.quill.test"));
    QVERIFY(about.MailLabel()->text().contains("ada@quill.test"));
    QCOMPARE(about.MailUrl(), QUrl("mailto:ada@quill.test?subject=Tamsholt"));
    QCOMPARE(about.WebUrl().host(), QString("www.quill.test"));
    // Whatever the settings say, the version stays the program's.
    QCOMPARE(about.VersionLabel()->text(), QString("Version 0.2b"));
  }

  void aboutBoxTextsWithMarkupStayPlain() {
    QSettings("Tamsholt3e").setValue("About/Mail", "<b>me</b>@x.test");
    TAbout about;
    // Escaped, the tags show as typed; left as they are, rich text would swallow them and turn
    // "me" bold.
    QVERIFY(about.MailLabel()->text().contains("&lt;b&gt;"));
  }

  void aboutLinksOpenWithTheDesktop() {
    UrlRecorder recorder;
    // Handlers are kept per scheme, so the web and the mail address each need one.
    QDesktopServices::setUrlHandler("https", &recorder, "Open");
    QDesktopServices::setUrlHandler("mailto", &recorder, "Open");
    TAbout about;
    // Stands in for a click on the link. The "#" is merely the link's target in the label: what
    // gets opened is the box's own address, as the comparisons below show.
    emit about.WebLabel()->linkActivated("#");
    emit about.MailLabel()->linkActivated("#");
    // Handlers hold for the whole process. They come off before the comparisons because a failing
    // QCOMPARE leaves the function at once and would keep them set for later tests.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
    // Checked first, so that the two indexes below are in range.
    QCOMPARE(recorder.opened.size(), 2);
    QCOMPARE(recorder.opened[0], QUrl("https://tamsholt3e.example.org"));
    QCOMPARE(recorder.opened[1], QUrl("mailto:tamsholt3e@example.org?subject=Tamsholt"));
  }

  void aboutBoxShowsEverythingUncut() {
    TAbout about;
    about.show();
    // The labels have their final sizes once the window is laid out and on screen; measured
    // earlier, the fit would mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    for (QLabel* label : {about.TitleLabel(), about.VersionLabel(), about.AuthorLabel(),
                          about.DistributionLabel(), about.WebLabel(), about.MailLabel()})
      VerifyFits(label);
    QVERIFY(about.rect().contains(about.OkButton()->geometry()));
    KeepPicture(&about, "about.png");
  }

  void showAboutBoxIsModalAndClosesOnOk() {
    QWidget owner;
    owner.setGeometry(100, 100, 589, 492);
    owner.show();
    bool sawModal = false;
    QPoint centre;
    // Queued before the box opens, because ShowAboutBox blocks: the lambda runs inside the box's
    // own event loop. The locals it captures by reference are still alive then.
    QTimer::singleShot(0, [&] {
      // Gives null when there is no modal window or it is of another type; then nothing is clicked
      // and sawModal stays false.
      auto* box = qobject_cast<TAbout*>(QApplication::activeModalWidget());
      sawModal = box != nullptr;
      // Noted now, since the box is gone by the time the test compares the centres.
      if (box) centre = box->frameGeometry().center();
      if (box) QTest::mouseClick(box->OkButton(), Qt::LeftButton);
    });
    ShowAboutBox(&owner);  // returns only once OK is clicked
    QVERIFY(sawModal);
    // The distance adds both directions: 3 pixels across and 5 down make 8, which still passes.
    QVERIFY((centre - owner.frameGeometry().center()).manhattanLength() <= 8);  // centred on it, give or take the frame
    QVERIFY(owner.findChildren<TAbout*>().isEmpty());  // freed afterwards
  }

  // ---- help ------------------------------------------------------------------------
  void helpFileSitsBesideTheProgram() {
    QCOMPARE(QFileInfo(HelpFilePath()).fileName(), QString("tamsholt3e.html"));
    QCOMPARE(QFileInfo(HelpFilePath()).absolutePath(),
             QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath());
  }

  void helpWindowShowsTheGuide() {
    QVERIFY2(QFile::exists(HelpFilePath()), qPrintable(HelpFilePath()));
    QWidget owner;
    ShowHelp(&owner);
    // ShowHelp returns with the window still open, and the window is a child of the owner, which
    // is how it is found here.
    THelp* help = owner.findChild<THelp*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    // An empty list means that no error about the guide was reported.
    QVERIFY(Dialogs::Shown().isEmpty());
    const QString text = help->Browser()->toPlainText();
    // The guide covers the start, every page of the wizard, the sheet, the customizer and the files.
    for (const char* heading :
         {"Getting started", "Base", "Abilities", "Skills", "Feats", "Speech", "Class", "Shop",
          "Equip", "Magic", "Spells", "Basic (appearance)", "History", "Goals", "Finished",
          "The character sheet", "The campaign customizer", "Files and folders"})
      QVERIFY2(text.contains(QLatin1String(heading)), heading);

    // Links inside the guide work, and the window comes back at the start.
    help->Browser()->setSource(QUrl("#files"));
    // Comparing just the end accepts the fragment alone as well as the full address of the guide.
    QVERIFY(help->Browser()->source().toString().endsWith("#files"));
    // Leaves the browser at an address with a fragment, so the next ShowHelp has something to
    // reset.
    help->Browser()->setSource(QUrl("#top"));
    ShowHelp(&owner);
    QCOMPARE(owner.findChildren<THelp*>().size(), 1);  // the same window again
    // No fragment is left, so the second call went back to the start rather than only raising the
    // window.
    QCOMPARE(help->Browser()->source(), QUrl::fromLocalFile(HelpFilePath()));
    KeepPicture(help, "help.png");
  }

  void missingHelpFileIsReported() {
    QTemporaryDir empty;
    // The folder is new and empty, so the file can't exist.
    const QString missing = empty.filePath("tamsholt3e.html");
    QWidget owner;
    QCOMPARE(ShowHelpFile(&owner, missing), nullptr);
    QCOMPARE(Dialogs::Shown().size(), 1);
    // The message shows the path with the platform's own separators, so the expected one is
    // converted too.
    QVERIFY(Dialogs::Shown().first().contains(QDir::toNativeSeparators(missing)));
  }

  // A start that is only timed: alone (after nosplash), never with a file or
  // pictures; the usage names it with every other option.
  void quitShownStandsAlone() {
    const TStartOptions timed = ParseStartOptions({"nosplash", "--quit-shown"});
    QVERIFY(timed.QuitShown);
    QVERIFY(!timed.ShowSplash);
    QVERIFY(timed.Error.isEmpty());
    QVERIFY(!ParseStartOptions({"nosplash"}).QuitShown);
    // Three refusals: a file after the option, the same behind nosplash, and the option together
    // with pictures.
    for (const QStringList& wrong : {QStringList{"--quit-shown", "a.tc3"}, QStringList{"nosplash", "--quit-shown", "b.tw3"},
                                     QStringList{"--quit-shown", "--screenshots", "d"}}) {
      const TStartOptions options = ParseStartOptions(wrong);
      QVERIFY2(!options.Error.isEmpty(), qPrintable(wrong.join(' ')));
      // With an error set, the other fields come back empty, so a caller finds no half-accepted
      // request: not even QuitShown survives.
      QVERIFY(!options.QuitShown && options.Files.isEmpty() && options.ScreenshotDir.isEmpty());
    }
    const QString usage = StartUsage();
    for (const char* option : {"nosplash", "--screenshots DIR", "--quit-shown", "--help", "--version"})
      QVERIFY2(usage.contains(QLatin1String(option)), option);
    // The line break straight after the option shows that its usage line takes no further
    // argument.
    QVERIFY(usage.contains(QStringLiteral("tamsholt3e [nosplash] --quit-shown\n")));
  }

  // The program ends by itself once its window is painted, says so, and
  // leaves no settings or recovery copy behind.
  void programQuitsOnceShown() {
    const QString program = QDir(TEST_BIN_DIR).filePath("tamsholt3e");
    // A test build without the program skips instead of failing.
    if (!QFile::exists(program)) QSKIP("the program is not built");
    QTemporaryDir home;
    QProcess process;
    // With ownData the data folder lies under `home` too, so the search below also sees a recovery
    // copy there.
    StartProgram(process, program, home, {"nosplash", "--quit-shown"}, true);
    QVERIFY(process.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // The whole output must match, so any extra line fails as well.
    QCOMPARE(process.readAllStandardOutput(), QByteArray("shown\n"));
    QVERIFY(!QFile::exists(home.filePath("config/Tamsholt3e.conf")));
    // Lists files at any depth but not folders: an empty folder left behind is accepted.
    QDirIterator written(home.path(), QDir::Files, QDirIterator::Subdirectories);
    // The first leftover file is named in the message; next() is called only when there is one.
    QVERIFY2(!written.hasNext(), qPrintable(written.hasNext() ? written.next() : QString()));
  }

  // ---- the program itself ---------------------------------------------------------------
  void programSavesScreenshotsAndQuits() {
    const QString program = QDir(TEST_BIN_DIR).filePath("tamsholt3e");
    if (!QFile::exists(program)) QSKIP("the program is not built");
    QTemporaryDir home;
    QProcess process;
    StartProgram(process, program, home, {"nosplash", "--screenshots", home.filePath("shots")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // One picture of the whole main window per page.
    for (int page = 1; page <= 14; ++page) {
      // The number is padded to two digits: 1 gives page-01.png and 14 gives page-14.png.
      const QString file = home.filePath(QString("shots/page-%1.png").arg(page, 2, 10, QChar('0')));
      const QImage shot(file);
      QVERIFY2(!shot.isNull(), qPrintable(file));
      // No smaller than 589 by 492, the size of a whole window; a picture of the page alone would
      // fall short.
      QVERIFY(shot.width() >= 589 && shot.height() >= 492);
    }
    // Page 14 is the last, so the loop above covered them all.
    QVERIFY(!QFile::exists(home.filePath("shots/page-15.png")));
  }

  // With a character file the pages show that character: its class fills the
  // first row of the class list on the Base page.
  void programSavesScreenshotsOfACharacter() {
    // The argument after the folder is taken as the character file.
    QCOMPARE(ParseStartOptions({"nosplash", "--screenshots", "d", "f.tc3"}).ScreenshotCharacter, QString("f.tc3"));
    // An argument that starts with a dash is not a character file, and neither is the "x" after
    // it.
    QCOMPARE(ParseStartOptions({"--screenshots", "d", "-style", "x"}).ScreenshotCharacter, QString());
    const QString program = QDir(TEST_BIN_DIR).filePath("tamsholt3e");
    const QString coreRules = QDir(TEST_BIN_DIR).filePath("campaigns/corerules.tw3");
    if (!QFile::exists(program) || !QFile::exists(coreRules)) QSKIP("the program is not built");
    QTemporaryDir home;
    // The test needs the core rules itself, to find the Fighter for the hero.
    QVERIFY(World().LoadFromFile(coreRules.toStdString()));
    {
      // The hero's class comes from the loaded world, so the block ends the hero before that world
      // is cleared.
      TCharacter hero;
      hero.SetName("Shot");
      hero.CampaignFile = "corerules.tw3";
      hero.AddClass(World().FindClass("Fighter"))->SetLevel(5);
      QVERIFY(hero.SaveToFile(home.filePath("shot.tc3").toStdString()));
    }
    World().Clear();
    // Gives the exit code, or -1 after a timeout or a crash. The tests expect 0 or 1, so -1 can't
    // pass for either.
    auto run = [&](const QStringList& arguments, QByteArray* errors = nullptr) {
      QProcess process;
      StartProgram(process, program, home, arguments);
      if (!process.waitForFinished(60000)) return -1;
      // Read before the process object goes out of scope, as its output goes with it.
      if (errors) *errors = process.readAllStandardError();
      return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QCOMPARE(run({"nosplash", "--screenshots", home.filePath("shots"), home.filePath("shot.tc3")}), 0);
    // The same start without a character, for comparison with the first.
    QCOMPARE(run({"nosplash", "--screenshots", home.filePath("blank")}), 0);
    // The class list of the Base page (from x 312 in the window, below the
    // menu bar): its first row is drawn only when there is a class.
    auto classRowDrawn = [](const QImage& shot) {
      // Goes down one column, x 332, which is 20 pixels inside the list, from y 120 to 199, and
      // stops at the first pixel of exactly this grey. The check on the height keeps it inside a
      // shorter picture.
      for (int y = 120; y < 200 && y < shot.height(); ++y)
        if (QColor(shot.pixel(332, y)) == QColor(0xCC, 0xCC, 0xCC)) return true;
      return false;
    };
    const QImage filled(home.filePath("shots/page-01.png"));
    const QImage blank(home.filePath("blank/page-01.png"));
    QVERIFY(!filled.isNull() && !blank.isNull());
    QVERIFY(classRowDrawn(filled));
    // The blank run shows that the grey comes from the class row and not from the page around it.
    QVERIFY(!classRowDrawn(blank));
    QVERIFY(QFile::exists(home.filePath("shots/page-14.png")));

    QByteArray errors;
    // A character that can't be opened ends the program with 1 and a message on the error output,
    // before the first picture is saved.
    QCOMPARE(run({"nosplash", "--screenshots", home.filePath("none"), home.filePath("missing.tc3")}, &errors), 1);
    QVERIFY2(errors.contains("Could not open the character"), errors.constData());
    QVERIFY(!QFile::exists(home.filePath("none/page-01.png")));
  }
};

int main(int argc, char** argv) { return RunGuiTest<TestShell>(argc, argv); }
#include "test_shell.moc"
