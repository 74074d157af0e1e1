#pragma once
// The hourglass for the length of a file operation, restored on every path.
#include <QApplication>
#include <QCoreApplication>

class TBusyCursor {
public:
  TBusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
  }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};
