#pragma once
// Every message box, question and file dialog of the program goes through
// here. Users get the native dialogs; tests queue the next answers and file
// names, and read back what was shown, so no dialog ever blocks a test.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "model/DNDUserInterface.h"

class QPrinter;
class QWidget;
class TPrimalDNDList;

class Dialogs {
public:
  static void Message(QWidget* parent, const QString& text);
  static void Warning(QWidget* parent, const QString& text);
  // A failure: a file that cannot be read or written, a rules error.
  static void Error(QWidget* parent, const QString& text);
  static TAnswer Question(QWidget* parent, const QString& text, TQuestionKind kind);
  // A question with buttons of its own; the index of the one pressed, -1
  // when the box was closed without an answer.
  static int Choose(QWidget* parent, const QString& text, const QStringList& buttons);
  // An empty result means the user cancelled.
  static QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter);
  // The same with `places`, further folders in the dialog's side bar.
  static QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter, const QStringList& places);
  static QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter);
  // The system's print dialog for `printer`; false when cancelled.
  static bool Print(QWidget* parent, QPrinter& printer);
  // The parameter window (TParameterSelect) with plain options or with the
  // names of a skill list's entries; false when cancelled, else `chosen`.
  static bool SelectParameter(QWidget* parent, const QStringList& options, QString& chosen);
  static bool SelectSkillParameter(QWidget* parent, const TPrimalDNDList& skills, QString& chosen);

  // ---- test hooks -----------------------------------------------------------
  // While answers or file names are queued, dialogs take them instead of
  // showing anything. Message boxes never show while test mode is on.
  static void SetTestMode(bool on);
  static bool TestMode();
  static void SetNextAnswer(TAnswer answer);
  // The button Choose takes (-1: closed); in test mode without one it is closed.
  static void SetNextChoice(int button);
  static void SetNextFileName(const QString& fileName);  // empty: cancelled
  // The print dialog prints to this PDF file, as a user choosing "Print to
  // File" would (empty: cancelled); in test mode without one it is cancelled.
  static void SetNextPrintFile(const QString& pdfFile);
  // The parameter window takes the queued row (-1: cancelled); in test mode
  // without one it is cancelled.
  static void SetNextParameter(int row);
  static QStringList& Shown();  // texts of messages and questions, in order
  // The option lists the parameter window was opened with, in order.
  static QList<QStringList>& OfferedParameters();
  // The icon of each shown message box, in the same order as the texts of
  // Message, Warning and Error.
  enum class TIcon { Information, Warning, Error };
  static std::deque<TIcon>& ShownIcons();
  // Called each time a dialog would be shown (before a test answer is taken).
  static void SetOnShow(std::function<void()> hook);
  // Folder (or preset file) and filter the last file dialog was opened with.
  static QString LastFileDialogDir();
  static QString LastFileDialogFilter();
  static QStringList LastFileDialogPlaces();
  static void ResetTestState();
};
