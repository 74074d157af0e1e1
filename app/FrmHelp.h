#pragma once
// The user guide, tamsholt3e.html beside the executable, in a window of the
// program. F1 and "Help" in the main window open it.
#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

QString HelpFilePath();  // the program's folder + "/tamsholt3e.html"

class THelp : public QWidget {
  Q_OBJECT
public:
  explicit THelp(QWidget* parent = nullptr);
  // Shows `file` from its start; false when it cannot be read.
  bool Open(const QString& file);
  void ShowStart();
  QTextBrowser* Browser() const { return browser; }

private:
  QTextBrowser* browser;
  QToolButton* contents;
  QToolButton* back;
  QToolButton* forward;
  QString start;
};

// Opens `file` in the program's one help window (created on first use, owned
// by `parent`'s window) at its start. A missing file is reported and gives
// nullptr.
THelp* ShowHelpFile(QWidget* parent, const QString& file);
void ShowHelp(QWidget* parent);
