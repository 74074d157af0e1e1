// The plain Qt program the main window's process start is measured against:
// an application, a main window of the main window's size with its menu
// titles, shown; it ends once the window has been painted the first time,
// as tamsholt3e does with --quit-shown.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/QuitWhenPainted.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* title : {"&File", "E&dit", "Config", "Tools", "&Help"}) window.menuBar()->addMenu(title);
  auto* client = new QWidget(&window);
  client->resize(589, 492);
  window.setCentralWidget(client);
  window.resize(589, 492 + window.menuBar()->sizeHint().height());
  new TQuitWhenPainted(&window);
  window.show();
  app.exec();
  std::fflush(nullptr);
  std::_Exit(0);
}
