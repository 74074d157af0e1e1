/*
 * Shows messages, questions and file dialogs, and lets tests answer them without a window. The
 * state is shared by the whole program: queued answers and file names are used up in the order
 * they were set, and the texts and the last file dialog's folder and filter are recorded for
 * reading back. A queued reply wins whether test mode is on or not; with an empty queue, test mode
 * gives a refusal and normal mode opens the real dialog.
 */
#include "ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
bool testMode = false;
std::deque<TAnswer> nextAnswers;
std::deque<QString> nextFileNames;
QStringList shown;
QString lastDialogDir;
QString lastDialogFilter;

// A result other than these three buttons counts as Cancel, so an unexpected one is never taken
// for consent.
TAnswer FromButton(int button) {
  switch (button) {
    case QMessageBox::Ok: return TAnswer::Ok;
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::No: return TAnswer::No;
    default: return TAnswer::Cancel;
  }
}

// Leaves name alone and answers false when nothing is queued. A queued empty string is still taken
// and acts like a cancelled dialog.
bool TakeFileName(QString& name) {
  if (nextFileNames.empty()) return false;
  name = nextFileNames.front();
  nextFileNames.pop_front();
  return true;
}
}  // namespace

void Dialogs::Message(QWidget* parent, const QString& text) {
  shown << text;
  if (!testMode) QMessageBox::information(parent, QStringLiteral("Tamsholt 3e"), text);
}

void Dialogs::Warning(QWidget* parent, const QString& text) {
  shown << text;
  if (!testMode) QMessageBox::warning(parent, QStringLiteral("Tamsholt 3e"), text);
}

TAnswer Dialogs::Question(QWidget* parent, const QString& text, TQuestionKind kind) {
  shown << text;
  if (!nextAnswers.empty()) {
    TAnswer a = nextAnswers.front();
    nextAnswers.pop_front();
    return a;
  }
  // A Yes/No question has no Cancel to give, so No is its refusal; the other kinds all have a
  // Cancel button.
  if (testMode) return kind == TQuestionKind::ConfirmYesNo ? TAnswer::No : TAnswer::Cancel;
  switch (kind) {
    case TQuestionKind::WarningOkCancel:
      return FromButton(QMessageBox::warning(parent, QStringLiteral("Warning"), text,
                                             QMessageBox::Ok | QMessageBox::Cancel));
    case TQuestionKind::ConfirmOkCancel:
      return FromButton(QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                              QMessageBox::Ok | QMessageBox::Cancel));
    case TQuestionKind::ConfirmYesNoCancel:
      return FromButton(QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    case TQuestionKind::ConfirmYesNo:
      return FromButton(QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                              QMessageBox::Yes | QMessageBox::No));
  }
  // Reached only for a value that none of the cases names.
  return TAnswer::Cancel;
}

QString Dialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) {
  lastDialogDir = dir;
  lastDialogFilter = filter;
  QString name;
  // The order matters: the queue is tried first, and test mode with nothing queued returns the
  // empty name that a cancelled dialog gives too.
  if (TakeFileName(name) || testMode) return name;
  return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Dialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) {
  lastDialogDir = dir;
  lastDialogFilter = filter;
  QString name;
  if (TakeFileName(name) || testMode) return name;
  // The program asks its own overwrite question.
  return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void Dialogs::SetTestMode(bool on) { testMode = on; }
bool Dialogs::TestMode() { return testMode; }
void Dialogs::SetNextAnswer(TAnswer answer) { nextAnswers.push_back(answer); }
void Dialogs::SetNextFileName(const QString& fileName) { nextFileNames.push_back(fileName); }
QStringList& Dialogs::Shown() { return shown; }
QString Dialogs::LastFileDialogDir() { return lastDialogDir; }
QString Dialogs::LastFileDialogFilter() { return lastDialogFilter; }

// Leaves testMode as it is, so leftovers can be cleared between tests without real dialogs coming
// back.
void Dialogs::ResetTestState() {
  nextAnswers.clear();
  nextFileNames.clear();
  shown.clear();
  lastDialogDir.clear();
  lastDialogFilter.clear();
}
