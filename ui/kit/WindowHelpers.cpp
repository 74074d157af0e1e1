#include "ui/kit/WindowHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "character/DNDRecovery.h"
#include "ui/kit/QtText.h"

namespace {
QString programFolderOverride;
}  // namespace

QFont VerdanaFont(int pixelHeight, bool bold) {
  QFont f(QStringLiteral("Verdana"));
  // Where Verdana is missing, take the closest wide sans-serif face.
  f.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                 QStringLiteral("Bitstream Vera Sans")});
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelHeight);
  f.setBold(bold);
  return f;
}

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
  if (!nearest) return topLeft;
  const QRect area = nearest->availableGeometry();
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

namespace {
const char* const InterfaceSizeKey = "InterfaceSize";
}

int InterfaceSizePercent() {
  const int percent = QSettings(QStringLiteral("Tamsholt3e")).value(QLatin1String(InterfaceSizeKey)).toInt();
  for (int size : InterfaceSizes)
    if (size == percent) return percent;
  return 100;
}

void SetInterfaceSizePercent(int percent) {
  QSettings settings(QStringLiteral("Tamsholt3e"));
  settings.setValue(QLatin1String(InterfaceSizeKey), percent);
  settings.sync();
}

void ApplyInterfaceSize() {
  const int percent = InterfaceSizePercent();
  if (percent != 100 && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
    qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
}
