#pragma once
// The main() of the window benchmarks: the offscreen platform unless another
// is set, settings and the program folder in temporary directories, the
// compiled core rules world beside it, and dialogs that never block.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "ui/kit/Dialogs.h"
#include "ui/kit/WindowHelpers.h"

// `haveCoreRules` tells the benchmarks whether the world could be copied.
inline int RunWindowBenchmarks(int argc, char** argv, bool& haveCoreRules) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir config;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.filePath("settings"));
  QTemporaryDir program;
  QDir(program.path()).mkpath(QStringLiteral("campaigns"));
  haveCoreRules = QFile::copy(QStringLiteral(TEST_BIN_DIR "/campaigns/corerules.tw3"),
                              program.filePath(QStringLiteral("campaigns/corerules.tw3")));
  SetProgramFolder(program.path());
  Dialogs::SetTestMode(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
