#pragma once
// The main() every window test shares: the offscreen platform on one large
// screen, settings in a temporary folder, dialogs in test mode and a
// temporary program folder, holding the compiled core rules world unless the
// test makes its own. Use as
//   int main(int argc, char** argv) { return RunGuiTest<MyTest>(argc, argv); }
// with MyTest derived from TGuiTest (support/GuiTest.h).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "support/GuiTest.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/WindowHelpers.h"

// The program folder of the running test (campaigns, characters, charactersheets).
inline QString& GuiTestProgramFolder() {
  static QString folder;
  return folder;
}

inline QString GuiTestPath(const QString& relative) {
  return QDir(GuiTestProgramFolder()).filePath(relative);
}

// Makes `program` the program folder: campaigns, characters and
// charactersheets, and the compiled core rules world unless left out.
inline void MakeProgramFolder(const QTemporaryDir& program, bool withCoreRules = true) {
  for (const char* sub : {"campaigns", "characters", "charactersheets"})
    QDir(program.path()).mkpath(QString::fromLatin1(sub));
  if (withCoreRules)
    QFile::copy(QStringLiteral(TEST_BIN_DIR "/campaigns/corerules.tw3"),
                program.filePath(QStringLiteral("campaigns/corerules.tw3")));
  SetProgramFolder(program.path());
}

// Settings that keep the preview window out of the way of the main window.
inline void HidePreviewWindow() {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.setValue(QStringLiteral("CharPreview"), false);
  settings.setValue(QStringLiteral("CharPreviewX"), 0);
  settings.setValue(QStringLiteral("CharPreviewY"), 0);
  settings.sync();
}

enum class TProgramWorld {
  CoreRules,  // the compiled core rules world in campaigns/
  None,       // an empty campaigns folder: the test makes its worlds
};

template <class Test>
int RunGuiTest(int argc, char** argv, TProgramWorld world = TProgramWorld::CoreRules) {
  QTemporaryDir config;
  QFile screens(config.filePath(QStringLiteral("screens.json")));
  if (!screens.open(QIODevice::WriteOnly)) return 1;
  screens.write(
      R"({"screens":[{"name":"big","x":0,"y":0,"width":1600,"height":1200,"logicalDpi":96}]})");
  screens.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  QSettings::setDefaultFormat(QSettings::NativeFormat);
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, config.filePath("settings"));
  Dialogs::SetTestMode(true);
  QTemporaryDir program;
  GuiTestProgramFolder() = program.path();
  MakeProgramFolder(program, world == TProgramWorld::CoreRules);
  Test test;
  return QTest::qExec(&test, argc, argv);
}
