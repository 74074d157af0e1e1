// Program entry: seed, splash, title, main window, message loop.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "TamsholtVersion.h"
#include "app/FrmSplashg.h"
#include "app/QuitWhenPainted.h"
#include "model/DNDRandom.h"
#include "ui/FrmMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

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
      Dialogs::Error(activeWindow(), ToQt(error.what()));
    }
    return false;
  }
};

void PrintUsage(std::FILE* out) { std::fputs(qPrintable(StartUsage()), out); }

// Before any window: these need no display. Qt's own options are still
// among the arguments here, so only --help and --version are looked at.
bool AnswerInformation(int argc, char** argv, int& status) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const TStartOptions options = ParseStartOptions(arguments);
  if (options.Help) {
    PrintUsage(stdout);
    status = 0;
    return true;
  }
  if (options.Version) {
    std::printf("Tamsholt 3e %s\n", TAMSHOLT_VERSION);
    status = 0;
    return true;
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  if (AnswerInformation(argc, argv, status)) return status;
  RandomizeFromClock();
  const bool automaticSize = ApplyInterfaceSize();
  TApplication app(argc, argv);
  // Before the program's own font replaces the desktop's as the default.
  if (automaticSize) NoteDesktopFont();
  // What is left once Qt has taken its own options.
  const TStartOptions options = ParseStartOptions(app.arguments().mid(1));
  if (!options.Error.isEmpty()) {
    std::fprintf(stderr, "tamsholt3e: %s\n", qPrintable(options.Error));
    PrintUsage(stderr);
    return 2;
  }
  ConfigureApplication();
  const QIcon icon = ProgramWindowIcon();
  QApplication::setWindowIcon(icon.isNull() ? QIcon(ProgramIcon(64)) : icon);
  QApplication::setFont(VerdanaFont(11));

  if (options.ShowSplash) ShowSplash();

  // The resource group name window of the customizer is made when it is
  // first needed, so the main window is the only one created here.
  TMain window;
  window.OfferRecoveryOnShow = options.ScreenshotDir.isEmpty() && !options.QuitShown;
  if (options.QuitShown) {
    new TQuitWhenPainted(&window);
    window.show();
    app.exec();
    // A start only timed: nothing was changed or written, so nothing is
    // taken down either (the world's objects are many at large sizes).
    std::fflush(nullptr);
    std::_Exit(0);
  }
  window.show();

  if (options.ScreenshotDir.isEmpty()) {
    // A file from the desktop or the command line, once the window has
    // started its first character.
    if (!options.Files.isEmpty())
      QTimer::singleShot(0, &window, [&window, files = options.Files] { window.OpenFromCommandLine(files); });
    return app.exec();
  }

  // A review run: every page once, then out without the save question.
  int result = 1;
  QTimer::singleShot(0, &window, [&] {
    if (!options.ScreenshotCharacter.isEmpty()) {
      // No message box may wait for a click here: what a refused file says
      // goes to the console.
      Dialogs::SetTestMode(true);
      const bool opened = window.OpenCharacterFile(options.ScreenshotCharacter);
      Dialogs::SetTestMode(false);
      if (!opened) {
        for (const QString& text : Dialogs::Shown()) std::fprintf(stderr, "%s\n", qPrintable(text));
        std::fprintf(stderr, "Could not open the character %s\n", qPrintable(options.ScreenshotCharacter));
        QCoreApplication::exit(1);
        return;
      }
    }
    result = window.SaveScreenshots(options.ScreenshotDir);
    if (result != 0)
      std::fprintf(stderr, "Could not write the screenshots to %s\n",
                   qPrintable(options.ScreenshotDir));
    QCoreApplication::exit(result);
  });
  app.exec();
  return result;
}
