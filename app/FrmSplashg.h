#pragma once
// The start-up picture and the reading of the command line.
#include <QDialog>
#include <QIcon>
#include <QString>
#include <QStringList>

class QLabel;
class QTimer;

// What the command line asks for. `arguments` excludes the program name.
//   tamsholt3e [nosplash] [FILE.tc3 | FILE.tw3]
//   tamsholt3e [nosplash] --screenshots DIR [FILE.tc3]
//   tamsholt3e [nosplash] --quit-shown
//   tamsholt3e --help | --version
struct TStartOptions {
  bool ShowSplash = true;   // false only when the first argument is exactly "nosplash"
  bool Help = false;        // "--help" or "-h"
  bool Version = false;     // "--version"
  QString ScreenshotDir;    // set by "--screenshots DIR"
  QString ScreenshotCharacter;  // "--screenshots DIR FILE.tc3": opened before the pictures
  bool QuitShown = false;   // "--quit-shown": end once the window has been shown and painted,
                            // writing "shown" to the standard output then
  QStringList Files;        // the files named, in order; the first is opened
  QString Error;            // a wrong option: what is wrong (nothing else is set then)
};
TStartOptions ParseStartOptions(const QStringList& arguments);
// The usage text of --help.
QString StartUsage();

// Names the program for its settings. No display name is set: the platform
// would append it to every caption, which already begins with the name.
void ConfigureApplication();

// Borderless picture centred on the desktop; its timer closes it 2 s after it
// is shown. Nothing else closes it.
class TSplash : public QDialog {
  Q_OBJECT
public:
  static constexpr int DisplayMilliseconds = 2000;
  static constexpr int PictureWidth = 325;
  static constexpr int PictureHeight = 350;

  explicit TSplash(QWidget* parent = nullptr);
  QTimer* Timer() const { return timer; }
  QLabel* Picture() const { return picture; }

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // Escape must not close it
  void closeEvent(QCloseEvent* event) override;

private:
  void TimerTimer();
  QLabel* picture;
  QTimer* timer;
  bool timedOut = false;
};

// The splash step of the program entry: shows the splash modally and frees it.
void ShowSplash();

// The picture on the splash window.
QPixmap SplashPicture();
// The program's icon (desktop/icons) at every size built into the program;
// null where the icons are not built in (the tests).
QIcon ProgramWindowIcon();
// The program's icon at `size`: the built-in one, else the splash's die.
QPixmap ProgramIcon(int size);
