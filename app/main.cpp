// Program entry: seed, splash, title, main window, message loop.
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "app/FrmSplashg.h"
#include "model/DNDRandom.h"
#include "ui/Dialogs.h"
#include "ui/FrmMain.h"
#include "ui/QtText.h"

namespace {
// A rules error that reaches the message loop is shown and ends only the
// action that raised it, never the program.
class TApplication : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      Dialogs::Warning(activeWindow(), ToQt(error.what()));
    }
    return false;
  }
};
}  // namespace

int main(int argc, char** argv) {
  RandomizeFromClock();
  TApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Tamsholt3e"));
  QCoreApplication::setApplicationName(QStringLiteral("Tamsholt3e"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Tamsholt 3e"));
  QApplication::setWindowIcon(QIcon(ProgramIcon(64)));
  QApplication::setFont(VerdanaFont(11));

  const TStartOptions options = ParseStartOptions(app.arguments().mid(1));
  if (options.ShowSplash) ShowSplash();

  // The resource group name window of the customizer is made when it is
  // first needed, so the main window is the only one created here.
  TMain window;
  window.show();

  if (options.ScreenshotDir.isEmpty()) return app.exec();

  // A review run: every page once, then out without the save question.
  int result = 1;
  QTimer::singleShot(0, &window, [&] {
    result = window.SaveScreenshots(options.ScreenshotDir);
    if (result != 0)
      std::fprintf(stderr, "Could not write the screenshots to %s\n",
                   qPrintable(options.ScreenshotDir));
    QCoreApplication::exit(result);
  });
  app.exec();
  return result;
}
