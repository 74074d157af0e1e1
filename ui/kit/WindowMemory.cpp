/*
 * Saves a window's geometry each time it hides and restores it at its first show, through an event
 * filter owned by the window.
 */
#include "ui/kit/WindowMemory.h"

#include <QEvent>
#include <QSettings>
#include <QWidget>

#include "ui/kit/WindowHelpers.h"

namespace {

class TGeometryKeeper : public QObject {
public:
  TGeometryKeeper(QWidget* window, QString key) : QObject(window), Window(window), Key(std::move(key)) {
    window->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != Window) return false;
    // Before the window's own show handling, so a dialog does not centre
    // itself over a place it is given.
    if (event->type() == QEvent::Show && !Restored) {
      // Once only: at later shows the window object still has its place.
      Restored = true;
      const QByteArray saved = QSettings(QStringLiteral("Tamsholt3e")).value(Key).toByteArray();
      if (!saved.isEmpty() && Window->restoreGeometry(saved)) {
        const QPoint reachable = OnNearestScreen(Window->frameGeometry().topLeft(), Window->frameGeometry().size());
        if (reachable != Window->frameGeometry().topLeft()) Window->move(reachable);
      }
    } else if (event->type() == QEvent::Hide && Restored) {
      QSettings settings(QStringLiteral("Tamsholt3e"));
      settings.setValue(Key, Window->saveGeometry());
    }
    return false;
  }

private:
  QWidget* Window;
  QString Key;
  bool Restored = false;
};

}  // namespace

void RememberGeometry(QWidget* window, const QString& key) {
  if (!window) return;
  // Without a key, windows of the same class share one setting.
  const QString name = key.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : key;
  new TGeometryKeeper(window, name + QStringLiteral("Geometry"));
}
