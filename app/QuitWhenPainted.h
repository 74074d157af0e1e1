// Ends the program once a window has been painted the first time, saying
// "shown" at that moment: the point a start is timed to, by the program's
// --quit-shown and by the plain Qt program its start is measured against.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <cstdio>

class TQuitWhenPainted : public QObject {
public:
  explicit TQuitWhenPainted(QWidget* window) : QObject(window) { window->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting) {
      quitting = true;
      // Queued, so that it runs after the whole first paint. Not quit(): that
      // would close the window, and a close saves the settings.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

private:
  bool quitting = false;
};
