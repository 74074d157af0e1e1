// The window run from a program folder it cannot write, as an installed
// program is: it reads the worlds beside itself, writes characters, sheets
// and worlds only under $XDG_DATA_HOME/tamsholt3e/, and its dialogs start
// there. The folder is made read-only by a read-only bind mount in a mount
// namespace of the test's own (which stops root too), or for other users
// by its permissions.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "character/DNDCharacter.h"
#include "model/DNDUserFolders.h"
#include "ui/FrmMain.h"
#include "ui/PageBase.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"

namespace {
QString programFolder;
QString dataHome;
bool readOnly = false;

QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}
}  // namespace

class ReadOnlyFolderTest : public QObject {
  Q_OBJECT

private slots:
  void init() {
    if (!readOnly) QSKIP("the program folder could not be made read-only here");
    Dialogs::ResetTestState();
    Dialogs::SetTestMode(true);
    QSettings(QStringLiteral("Tamsholt3e")).clear();
  }

  void theFolderIsReallyReadOnly() {
    QFile probe(QDir(programFolder).filePath("characters/probe.tc3"));
    QVERIFY(!probe.open(QIODevice::WriteOnly));
    QVERIFY(!ProgramFolders().Installed);
    QCOMPARE(PathFromCore(ProgramFolders().Data), dataHome + "/tamsholt3e");
  }

  void aSavedCharacterLandsInTheUsersDataFolder() {
    const QStringList before = FilesUnder(programFolder);
    const QString characters = dataHome + "/tamsholt3e/characters";
    {
      TMain w;
      w.show();
      QVERIFY(QTest::qWaitForWindowActive(&w));
      // The bundled world beside the program is read.
      QCOMPARE(QString::fromStdString(World().FileName),
               QDir(programFolder).filePath("campaigns/corerules.tw3"));
      for (const char* sub : {"campaigns", "characters", "charactersheets"})
        QVERIFY2(QFileInfo(dataHome + "/tamsholt3e/" + sub).isDir(), sub);

      w.BasePage->Name->setFocus();
      w.BasePage->Name->selectAll();
      QTest::keyClicks(w.BasePage->Name, "Wren");
      QTest::keyClick(w.BasePage->Name, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
      // The dialog proposed the user's folder; the test takes what it proposed.
      QCOMPARE(Dialogs::LastFileDialogDir(), characters + "/Wren.tc3");
      Dialogs::SetNextFileName(Dialogs::LastFileDialogDir());
      w.SaveAs1Click();
      QVERIFY(QFileInfo(characters + "/Wren.tc3").isFile());
      QCOMPARE(w.CurrentFile, characters + "/Wren.tc3");

      // Opened again, the world it names is found among the bundled ones.
      w.Character->MarkSaved();
      QVERIFY(w.OpenFile(characters + "/Wren.tc3"));
      QCOMPARE(QString::fromStdString(w.Character->GetName()), QString("Wren"));

      // Sheets go to the user's folder as well.
      QCOMPARE(SheetsFolder(), dataHome + "/tamsholt3e/charactersheets");
      w.SelectCampaign1Click();
      // No world of the user's yet: the bundled ones, with the user's folder a click away.
      QCOMPARE(Dialogs::LastFileDialogDir(), QDir(programFolder).filePath("campaigns"));
      QCOMPARE(Dialogs::LastFileDialogPlaces(),
               (QStringList{dataHome + "/tamsholt3e/campaigns", QDir(programFolder).filePath("campaigns")}));
      w.Character->MarkSaved();
    }
    QCOMPARE(FilesUnder(programFolder), before);
  }
};

int main(int argc, char** argv) {
  // Before any thread exists: a mount namespace can be entered only then.
  QTemporaryDir program;
  QTemporaryDir data;
  QTemporaryDir config;
  for (const char* sub : {"campaigns", "characters", "charactersheets"}) QDir(program.path()).mkpath(sub);
  if (!QFile::copy(QStringLiteral(TEST_BIN_DIR "/campaigns/corerules.tw3"),
                   program.filePath(QStringLiteral("campaigns/corerules.tw3"))))
    return 1;
  programFolder = QDir(program.path()).canonicalPath();
  dataHome = QDir(data.path()).canonicalPath();
  const QByteArray path = programFolder.toLocal8Bit();
  bool mounted = false;
  if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
      ::mount(path.constData(), path.constData(), nullptr, MS_BIND | MS_REC, nullptr) == 0) {
    mounted = true;
    readOnly = ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  } else if (::geteuid() != 0) {
    readOnly = true;
    for (const char* sub : {"", "/campaigns", "/characters", "/charactersheets"})
      readOnly = readOnly && ::chmod((path + sub).constData(), 0555) == 0;
  }
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int status = 0;
  {
    QApplication app(argc, argv);
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.filePath("settings"));
    SetProgramFolder(programFolder);
    ReadOnlyFolderTest test;
    status = QTest::qExec(&test, argc, argv);
  }
  if (mounted) ::umount2(path.constData(), MNT_DETACH);
  for (const char* sub : {"", "/campaigns", "/characters", "/charactersheets"})
    ::chmod((path + sub).constData(), 0755);
  return status;
}
#include "test_readonly_folder.moc"
