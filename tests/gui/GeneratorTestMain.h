/*
 * Gives a generator page test its whole main() in one macro, which sets up the application and its
 * temporary folders and then hands the test object to QTest.
 */
#pragma once
// The main() of the generator page tests: the offscreen platform, settings
// and program folders in temporary directories, the compiled core rules world.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "support/GuiTestMain.h"
#include "ui/kit/WindowHelpers.h"

// The settings path is redirected before the program folder and the test exist, so user settings
// opened later land in the temporary folder. Both folders are declared before the test and
// therefore outlive it.
#define GENERATOR_TEST_MAIN(TestClass)                                                         \
  int main(int argc, char** argv) {                                                            \
    QApplication app(argc, argv);                                                              \
    QTemporaryDir config;                                                                      \
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,                          \
                       config.filePath(QStringLiteral("settings")));                           \
    QTemporaryDir program;                                                                     \
    MakeProgramFolder(program);                                                                \
    TestClass test;                                                                            \
    return QTest::qExec(&test, argc, argv);                                                    \
  }
