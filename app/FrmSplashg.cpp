/*
 * Prepares the program start: it turns the command line into a TStartOptions, names the
 * application for its settings and shows the splash. The splash picture is painted in code, and
 * the routine that draws its die also supplies the program icon when no built-in PNG is found.
 * TSplash starts a one-shot timer when it is shown and refuses to close before the timer has
 * fired; ShowSplash() runs it modally, so its caller waits until then.
 */
#include <QCoreApplication>
#include "app/FrmSplashg.h"

#include "TamsholtVersion.h"

#include <QCloseEvent>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QRegularExpression>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>
#include <QtMath>

TStartOptions ParseStartOptions(const QStringList& arguments) {
  TStartOptions options;
  // Case matters: "NoSplash" still shows the picture.
  options.ShowSplash = arguments.isEmpty() || arguments.first() != QLatin1String("nosplash");
  QCommandLineParser parser;
  // "-style" is one wrong option, not the letters s, t, y, l, e.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // The descriptions stay empty because the help text is written by hand in StartUsage(); a new
  // option needs a line there too.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
  const QCommandLineOption version(QStringLiteral("version"), QString());
  const QCommandLineOption screenshots(QStringLiteral("screenshots"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption quitShown(QStringLiteral("quit-shown"), QString());
  parser.addOptions({help, version, screenshots, quitShown});
  // parse() takes the first entry for the program name, which `arguments` lacks, so one is put in
  // front.
  const bool parsed = parser.parse(QStringList{QStringLiteral("tamsholt3e")} + arguments);
  // Help and Version are read before the error check, so they are kept even when another option is
  // wrong.
  options.Help = parser.isSet(help);
  options.Version = parser.isSet(version);
  if (!parsed) {
    // Named as it was typed: "--bogus", not "bogus".
    options.Error = parser.errorText();
    // The parser gives unknown names without dashes or value. For "--bogus=3" the part before "="
    // is "--bogus", which without its dashes matches "bogus", and the message quotes the whole
    // "--bogus=3". Other errors, such as a missing DIR, keep the parser's own text.
    for (const QString& name : parser.unknownOptionNames())
      for (const QString& argument : arguments)
        if (argument.startsWith(QLatin1Char('-')) &&
            argument.section(QLatin1Char('='), 0, 0).remove(QRegularExpression(QStringLiteral("^-+"))) == name) {
          options.Error = QStringLiteral("unknown option \"%1\"").arg(argument);
          return options;
        }
    return options;
  }
  options.Files = parser.positionalArguments();
  // To the parser "nosplash" is a positional argument like a file, and being the first argument it
  // is also the first of these: "nosplash a.tc3" leaves just "a.tc3".
  if (!options.ShowSplash && !options.Files.isEmpty()) options.Files.removeFirst();
  options.ScreenshotDir = parser.value(screenshots);
  options.QuitShown = parser.isSet(quitShown);
  // A start that is only timed opens nothing and takes no pictures.
  if (options.QuitShown && (!options.Files.isEmpty() || parser.isSet(screenshots))) {
    options.Files.clear();
    options.ScreenshotDir.clear();
    options.QuitShown = false;
    options.Error = QStringLiteral("--quit-shown takes no file and no --screenshots");
  }
  if (!options.ScreenshotDir.isEmpty() && !options.Files.isEmpty())
    options.ScreenshotCharacter = options.Files.first();
  return options;
}

QString StartUsage() {
  return QStringLiteral(
      "usage: tamsholt3e [nosplash] [FILE.tc3 | FILE.tw3]\n"
      "       tamsholt3e [nosplash] --screenshots DIR [FILE.tc3]\n"
      "       tamsholt3e [nosplash] --quit-shown\n"
      "  nosplash           start without the splash picture (first argument only)\n"
      "  FILE.tc3           open this character\n"
      "  FILE.tw3           select this campaign world\n"
      "  --screenshots DIR  save a picture of every page into DIR and quit; with\n"
      "                     FILE.tc3, of that character's pages\n"
      "  --quit-shown       quit as soon as the window has been shown and painted,\n"
      "                     saving nothing; \"shown\" is written then (to time the start)\n"
      "  --help             this text\n"
      "  --version          the program's version\n"
      "Qt's own options (-platform, -style, ...) are understood as well.\n");
}

namespace {
// A twenty-sided die seen from above: a hexagon with its inner triangle.
void DrawDie(QPainter& p, QPointF centre, double radius, const QColor& ink) {
  // Corners lie at 90, 150, 210, 270, 330 and 30 degrees, so corner 0 is at the top. The sine is
  // negated because y grows downwards on the painter.
  QPolygonF hexagon;
  for (int i = 0; i < 6; ++i) {
    double a = qDegreesToRadians(90.0 + 60.0 * i);
    hexagon << centre + QPointF(radius * qCos(a), -radius * qSin(a));
  }
  // Corners at 90, 210 and 330 degrees: inner corner i points towards hexagon corner 2i, which the
  // edges below depend on.
  QPolygonF inner;
  for (int i = 0; i < 3; ++i) {
    double a = qDegreesToRadians(90.0 + 120.0 * i);
    inner << centre + QPointF(0.62 * radius * qCos(a), -0.62 * radius * qSin(a));
  }
  QRadialGradient shine(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
  shine.setColorAt(0, QColor(0xF4, 0xE3, 0xB5));
  shine.setColorAt(1, QColor(0xB0, 0x7A, 0x30));
  p.setBrush(shine);
  p.setPen(QPen(ink, radius / 22.0));
  p.drawPolygon(hexagon);
  p.setBrush(Qt::NoBrush);
  p.drawPolygon(inner);
  // Joins each inner corner to the hexagon corner it points at and to that corner's two
  // neighbours: 0 to 0, 1, 5; 1 to 2, 3, 1; 2 to 4, 5, 3.
  for (int i = 0; i < 3; ++i) {
    p.drawLine(inner[i], hexagon[(2 * i) % 6]);
    p.drawLine(inner[i], hexagon[(2 * i + 1) % 6]);
    p.drawLine(inner[i], hexagon[(2 * i + 5) % 6]);
  }
}

QFont PictureFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Verdana"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}
}  // namespace

QPixmap SplashPicture() {
  QPixmap pixmap(TSplash::PictureWidth, TSplash::PictureHeight);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, TSplash::PictureHeight);
  sky.setColorAt(0, QColor(0x1E, 0x22, 0x3A));
  sky.setColorAt(1, QColor(0x4A, 0x2C, 0x1A));
  p.fillRect(pixmap.rect(), sky);
  p.setPen(QPen(QColor(0xC8, 0xA0, 0x50), 3));
  p.setBrush(Qt::NoBrush);
  // The pen is 3 wide and centred on the path, so an inset of 4.5 covers exactly the pixels from 3
  // to 6 in from the edge.
  p.drawRect(QRectF(4.5, 4.5, TSplash::PictureWidth - 9, TSplash::PictureHeight - 9));

  DrawDie(p, QPointF(TSplash::PictureWidth / 2.0, 130), 80, QColor(0x3A, 0x22, 0x10));
  p.setPen(QColor(0x3A, 0x22, 0x10));
  p.setFont(PictureFont(28, true));
  // Centred on y 145, 15 below the middle of the die, where the inner triangle is wider; its base
  // is near y 155.
  p.drawText(QRectF(112, 125, 100, 40), Qt::AlignCenter, QStringLiteral("20"));

  p.setPen(QColor(0xF4, 0xE3, 0xB5));
  p.setFont(PictureFont(34, true));
  p.drawText(QRectF(0, 228, TSplash::PictureWidth, 44), Qt::AlignCenter, QStringLiteral("Tamsholt 3e"));
  p.setFont(PictureFont(15, false));
  p.drawText(QRectF(0, 272, TSplash::PictureWidth, 24), Qt::AlignCenter,
             QStringLiteral("Character Generator"));
  p.setPen(QColor(0xC8, 0xA0, 0x50));
  p.setFont(PictureFont(12, false));
  p.drawText(QRectF(0, 310, TSplash::PictureWidth, 20), Qt::AlignCenter, QStringLiteral("Loading..."));
  return pixmap;
}

QIcon ProgramWindowIcon() {
  // The PNGs of the icon theme, built into the program (cmake/Desktop.cmake).
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const QString file = QStringLiteral(":/icons/%1x%1/apps/org.tamsholt.Tamsholt3e.png").arg(size);
    // Sizes that are not built in are left out. With none found the icon stays null, which
    // ProgramIcon() takes as the sign to draw the die.
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

QPixmap ProgramIcon(int size) {
  const QIcon themed = ProgramWindowIcon();
  if (!themed.isNull()) return themed.pixmap(size, size);
  QPixmap pixmap(size, size);
  // A new pixmap has undefined content, and the die does not cover its corners.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  DrawDie(p, QPointF(size / 2.0, size / 2.0), size * 0.48, QColor(0x3A, 0x22, 0x10));
  return pixmap;
}

TSplash::TSplash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      picture(new QLabel(this)),
      timer(new QTimer(this)) {
  setWindowTitle(QStringLiteral("Tamsholt 3e"));
  picture->setPixmap(SplashPicture());
  picture->setGeometry(0, 0, PictureWidth, PictureHeight);
  setFixedSize(PictureWidth, PictureHeight);
  timer->setSingleShot(true);
  timer->setInterval(DisplayMilliseconds);
  connect(timer, &QTimer::timeout, this, &TSplash::TimerTimer);
  // There may be no screen, and then the position is left alone. rect() has its final size here
  // because setFixedSize() came first.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TSplash::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Started here and not in the constructor, so the time counts from when the picture is shown.
  timer->start();
}

// QDialog's own handler is not called, as it would reject the dialog on Escape.
void TSplash::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void TSplash::closeEvent(QCloseEvent* event) {
  if (timedOut) event->accept();
  else event->ignore();
}

void TSplash::TimerTimer() {
  // Set before accept(), so that closeEvent() lets through a close that accept() brings about.
  timedOut = true;
  accept();
}

void ShowSplash() {
  TSplash splash;
  splash.exec();
}

void ConfigureApplication() {
  // A QSettings made without names takes them from the application, so this must run before the
  // first such object is made.
  QCoreApplication::setOrganizationName(QStringLiteral("Tamsholt3e"));
  QCoreApplication::setApplicationName(QStringLiteral("Tamsholt3e"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TAMSHOLT_VERSION));
  // Ties the windows to the desktop entry (its icon and name in task bars).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tamsholt.Tamsholt3e"));
}
