#include <QApplication>
#include <QMainWindow>

#include "model/DNDRandom.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RandomizeFromClock();
  QApplication::setApplicationName("Tamsholt 3e");
  QMainWindow window;
  window.setWindowTitle("Tamsholt 3e");
  window.resize(800, 600);
  window.show();
  return app.exec();
}
