// Program entry: seed, splash, title, main window, message loop.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

#include "app/FrmSplashg.h"
#include "model/DNDRandom.h"

#if __has_include("ui/FrmMain.h")
#include "ui/FrmMain.h"
#define TAMSHOLT_HAS_MAIN 1
#endif

int main(int argc, char** argv) {
  RandomizeFromClock();
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Tamsholt3e"));
  QCoreApplication::setApplicationName(QStringLiteral("Tamsholt3e"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Tamsholt 3e"));
  QApplication::setWindowIcon(QIcon(ProgramIcon(64)));
  QFont font(QStringLiteral("Verdana"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  QApplication::setFont(font);

  const TStartOptions options = ParseStartOptions(app.arguments().mid(1));
  if (options.ShowSplash) ShowSplash();

#ifdef TAMSHOLT_HAS_MAIN
  TMain window;
#else
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tamsholt 3e"));
  window.setFixedSize(589, 492);
#endif
  window.show();

  if (!options.ScreenshotDir.isEmpty()) {
    int result = 1;
    QTimer::singleShot(0, &window, [&] {
      QDir().mkpath(options.ScreenshotDir);
#ifdef TAMSHOLT_HAS_MAIN
      result = window.SaveScreenshots(options.ScreenshotDir);
#else
      result = window.grab().save(QDir(options.ScreenshotDir).filePath("page-01.png")) ? 0 : 1;
#endif
      if (result != 0)
        std::fprintf(stderr, "Could not write the screenshots to %s\n",
                     qPrintable(QDir::toNativeSeparators(options.ScreenshotDir)));
      // The main window would ask about saving the character; a review run has nothing to keep.
      QCoreApplication::exit(result);
    });
    app.exec();
    return result;
  }
  return app.exec();
}
