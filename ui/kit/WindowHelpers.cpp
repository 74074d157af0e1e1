/*
 * Works out the fonts, window positions, folders, colours and scale that the windows share. The
 * folder functions all start from ProgramFolder(), except that RecoveryFolder() turns to the
 * core's default when no override is set. Colours are kept up to date by an event filter that
 * lives as long as its widget. The interface size passes through the settings: one run stores the
 * choice and the size measured from the desktop font, and ApplyInterfaceSize in the next run turns
 * them into Qt's scale factor before the application object exists.
 */
#include "ui/kit/WindowHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

#include "character/DNDRecovery.h"
#include "ui/kit/QtText.h"

namespace {
// Empty means no override; ProgramFolder and RecoveryFolder both test it.
QString programFolderOverride;
}  // namespace

QFont VerdanaFont(int pixelHeight, bool bold) {
  QFont f(QStringLiteral("Verdana"));
  // Where Verdana is missing, take the closest wide sans-serif face.
  f.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                 QStringLiteral("Bitstream Vera Sans")});
  // The families are tried in order; the hint guides Qt's choice when none of them is installed.
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelHeight);
  f.setBold(bold);
  return f;
}

// Any overlap with a screen, however small, leaves the place alone. Otherwise the screen with the
// nearest centre is taken, compared by squared distance. With one screen of 1920 x 1080 at 0,0, a
// window of 800 x 600 wanted at 3000,200 goes to 1119,200, as 1919 - 800 = 1119.
QPoint OnNearestScreen(const QPoint& topLeft, const QSize& size) {
  const QRect wanted(topLeft, size);
  QScreen* nearest = nullptr;
  long best = -1;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    if (area.intersects(wanted)) return topLeft;  // reachable as it is
    const QPoint d = area.center() - wanted.center();
    const long distance = long(d.x()) * d.x() + long(d.y()) * d.y();
    if (best < 0 || distance < best) {
      best = distance;
      nearest = screen;
    }
  }
  // Without any screen there is nothing to move to.
  if (!nearest) return topLeft;
  const QRect area = nearest->availableGeometry();
  // For a window larger than the screen the inner max keeps the upper limit from falling below the
  // lower one, which std::clamp does not allow; the window then starts at the left or top edge.
  return QPoint(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())),
                std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
}

QString ProgramFolder() {
  if (!programFolderOverride.isEmpty()) return programFolderOverride;
  return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) { programFolderOverride = folder; }

TUserFolders ProgramFolders() { return FindUserFolders(PathToCore(ProgramFolder())); }

QString CharactersFolder() { return PathFromCore(ProgramFolders().Characters()); }

QString SheetsFolder() { return PathFromCore(ProgramFolders().Sheets()); }

QString UserCampaignsFolder() { return PathFromCore(ProgramFolders().Campaigns()); }

QStringList CampaignFolders() {
  QStringList folders;
  for (const std::string& folder : ProgramFolders().CampaignFolders()) folders << PathFromCore(folder);
  return folders;
}

QString RecoveryFolder() {
  if (!programFolderOverride.isEmpty()) return QDir(programFolderOverride).filePath(QStringLiteral("recovery"));
  return PathFromCore(recovery::DefaultFolder());
}

QColor ReadableColour(const QPalette& palette, QPalette::ColorRole role, QPalette::ColorRole background,
                      QColor light) {
  const QColor back = palette.color(background);
  QColor ink = palette.color(role);
  // Lightness runs from 0 to 255. From the middle upwards the palette counts as light and the
  // colour is returned without a contrast test.
  if (back.lightness() >= 128) return light.isValid() ? light : ink;
  if (light.isValid()) ink = light;
  // What the eye sees: a translucent ink over its background.
  const qreal a = ink.alphaF();
  const QColor seen = QColor::fromRgbF(ink.redF() * a + back.redF() * (1 - a), ink.greenF() * a + back.greenF() * (1 - a),
                                       ink.blueF() * a + back.blueF() * (1 - a));
  constexpr int Enough = 120;
  // The contrast is measured on the blended colour, but the ink is returned with its own
  // transparency.
  if (seen.lightness() - back.lightness() >= Enough) return ink;
  // The same hue, opaque and light enough.
  float h, s, l, alpha;
  seen.getHslF(&h, &s, &l, &alpha);
  // A pure blue of lightness 128 on a background of 30 differs by 98, less than 120, so it is
  // raised to (30 + 120 + 10) / 255, about 0.63. The background is below 128 here, so even the cap
  // at 1.0 leaves enough contrast.
  const float wanted = std::min(1.0f, float(back.lightness() + Enough + 10) / 255.0f);
  // A grey has no hue and reports it as negative; with no saturation, 0 serves as well.
  return QColor::fromHslF(h < 0 ? 0 : h, s, std::max(l, wanted));
}

namespace {
// Sets the widget's own roles again whenever the palette it inherits changes.
class TPaletteKeeper : public QObject {
public:
  // The widget is the parent of the keeper and deletes it, so the plain pointer to it stays good.
  TPaletteKeeper(QWidget* widget, TOwnColours colours) : QObject(widget), widget(widget), colours(std::move(colours)) {
    widget->installEventFilter(this);
    Apply();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // setPalette sends this same event to the widget; without the flag Apply would call itself
    // again.
    if (watched == widget && event->type() == QEvent::PaletteChange && !applying) Apply();
    return false;
  }

private:
  // Starts from the parent's palette, because the widget's own already holds the roles set last
  // time and would feed them back in.
  void Apply() {
    applying = true;
    // Only the roles set here are the widget's own; every other follows its parent.
    const QPalette inherited = widget->parentWidget() ? widget->parentWidget()->palette() : QPalette();
    QPalette own;
    // With the mask cleared no role counts as set; each setColor in the callback marks its role.
    own.setResolveMask(0);
    colours(inherited, own);
    if (own.resolveMask() != 0) {
      widget->setPalette(own);
    } else if (widget->testAttribute(Qt::WA_SetPalette)) {
      // The callback set nothing this time, so a palette left from an earlier run is taken off and
      // the widget follows its parent again.
      widget->setPalette(QPalette());
      widget->setAttribute(Qt::WA_SetPalette, false);
    }
    applying = false;
  }

  QWidget* widget;
  TOwnColours colours;
  bool applying = false;
};
}  // namespace

void KeepOwnColours(QWidget* widget, TOwnColours colours) { new TPaletteKeeper(widget, std::move(colours)); }

void KeepReadable(QWidget* widget, QPalette::ColorRole role, QPalette::ColorRole background, QColor light) {
  KeepOwnColours(widget, [role, background, light](const QPalette& inherited, QPalette& own) {
    const QColor wanted = ReadableColour(inherited, role, background, light);
    // A colour that already reads well is not set, so the role goes on following the parent.
    if (wanted != inherited.color(role)) own.setColor(role, wanted);
  });
}

namespace {
const char* const InterfaceSizeKey = "InterfaceSize";
const char* const DesktopSizeKey = "InterfaceSizeFromDesktop";

// Anything outside the offered sizes becomes 100, for example 130.
int KnownSize(const QVariant& value) {
  const int percent = value.toInt();
  for (int size : InterfaceSizes)
    if (size == percent) return percent;
  return 100;
}
}  // namespace

int InterfaceSizePercent() {
  const QVariant value = QSettings(QStringLiteral("Tamsholt3e")).value(QLatin1String(InterfaceSizeKey));
  // An unset value also converts to 0, the number for Automatic, so isValid has to be asked first
  // to get 100 for it.
  if (value.isValid() && value.toInt() == AutomaticInterfaceSize) return AutomaticInterfaceSize;
  return KnownSize(value);
}

int DesktopInterfacePercent(const QFont& desktopFont) {
  // A font given in pixels counts at the usual 96 pixels an inch.
  const qreal points = desktopFont.pointSizeF() > 0 ? desktopFont.pointSizeF() : desktopFont.pixelSize() * 0.75;
  if (!(points > 0)) return 100;
  // Rounds to quarters of the usual 10 points: 12 points give 4.8, so 5 quarters or 125 %; a font
  // of 20 pixels counts as 15 points and gives 150 %. The clamp keeps 8 points at 100 % and 24
  // points at 200 %.
  const int quarters = qRound(points / 10.0 * 4.0);
  return std::clamp(quarters, 4, 8) * 25;
}

void NoteDesktopFont() {
  const int percent = DesktopInterfacePercent(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  QSettings settings(QStringLiteral("Tamsholt3e"));
  if (settings.value(QLatin1String(DesktopSizeKey)).toInt() != percent)
    settings.setValue(QLatin1String(DesktopSizeKey), percent);
}

int AppliedInterfacePercent() {
  const int percent = InterfaceSizePercent();
  if (percent != AutomaticInterfaceSize) return percent;
  const int noted = QSettings(QStringLiteral("Tamsholt3e")).value(QLatin1String(DesktopSizeKey)).toInt();
  // Checked by range and step, not against InterfaceSizes, as the desktop font can ask for 175.
  // Nothing noted reads as 0 and gives 100.
  return noted >= 100 && noted <= 200 && noted % 25 == 0 ? noted : 100;
}

void SetInterfaceSizePercent(int percent) {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.setValue(QLatin1String(InterfaceSizeKey), percent);
  // Written out at once, so that a program started right afterwards reads the new size.
  settings.sync();
}

bool ApplyInterfaceSize() {
  const int percent = AppliedInterfacePercent();
  if (percent != 100 && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
    qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
  // Asks for the setting itself, since percent has already turned Automatic into a number.
  return InterfaceSizePercent() == AutomaticInterfaceSize;
}
