/*
 * Routes each dialog request either to a Qt dialog or to answers queued beforehand, with
 * file-level variables as the only state. A call first runs the hook, then records what it was
 * asked, then takes the front of its queue; only when that queue is empty and test mode is off
 * does a window open. With test mode on and nothing queued, the caller gets the result of a
 * cancelled dialog. The parameter windows take the same route through one shared helper, and
 * ResetTestState empties queues and records between tests.
 */
#include "ui/kit/Dialogs.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include "ui/kit/FrmParameterSelect.h"

namespace {
// Stops windows from opening even when no answer is queued. Queued answers are taken whether it is
// on or off.
bool testMode = false;
// The queues are first in, first out, one per kind of dialog, so a test can line up several
// answers before it starts an action.
std::deque<TAnswer> nextAnswers;
std::deque<int> nextChoices;
std::deque<QString> nextFileNames;
std::deque<int> nextParameters;
std::deque<QString> nextPrintFiles;
QList<QStringList> offeredParameters;
QStringList shown;
QString lastDialogDir;
QString lastDialogFilter;
QStringList lastDialogPlaces;
// Filled by Message, Warning and Error but not by Question or Choose, so its indexes can run
// behind those of shown: a Message, a Question and an Error leave three texts and two icons, and
// the text at index 2 belongs to the icon at index 1.
std::deque<Dialogs::TIcon> shownIcons;
std::function<void()> onShow;

// Runs before the queues are looked at, so the hook can still queue the answer for the very dialog
// that triggered it.
void Showing() {
  if (onShow) onShow();
}

// Whatever is not Ok, Yes or No counts as Cancel, which is also the safe reading of a box closed
// without a choice.
TAnswer FromButton(int button) {
  switch (button) {
    case QMessageBox::Ok: return TAnswer::Ok;
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::No: return TAnswer::No;
    default: return TAnswer::Cancel;
  }
}

// The return value tells a queued empty name, which means cancelled, from an empty queue, where
// name is left untouched.
bool TakeFileName(QString& name) {
  if (nextFileNames.empty()) return false;
  name = nextFileNames.front();
  nextFileNames.pop_front();
  return true;
}

// Shared by both parameter selections; the window must be filled before it comes here, because its
// options are read before it is run.
bool RunParameterWindow(TParameterSelect& window, QString& chosen) {
  const QStringList options = window.Options();
  offeredParameters << options;
  if (!nextParameters.empty() || testMode) {
    int row = -1;
    if (!nextParameters.empty()) {
      row = nextParameters.front();
      nextParameters.pop_front();
    }
    // Row -1, from the queue or because nothing was queued, is a cancel, and so is a row past the
    // end: with three options, row 2 picks the last one and row 3 returns false. The caller's
    // chosen keeps its old value then.
    if (row < 0 || row >= options.size()) return false;
    chosen = options[row];
    return true;
  }
  if (window.exec() != QDialog::Accepted) return false;
  chosen = window.SelectedText();
  // An accepted window without a selected text counts as cancelled, so true comes with a non-empty
  // text on this path.
  return !chosen.isEmpty();
}
}  // namespace

void Dialogs::Message(QWidget* parent, const QString& text) {
  Showing();
  shown << text;
  shownIcons.push_back(TIcon::Information);
  if (!testMode) QMessageBox::information(parent, QStringLiteral("Tamsholt 3e"), text);
}

void Dialogs::Warning(QWidget* parent, const QString& text) {
  Showing();
  shown << text;
  shownIcons.push_back(TIcon::Warning);
  if (!testMode) QMessageBox::warning(parent, QStringLiteral("Tamsholt 3e"), text);
}

void Dialogs::Error(QWidget* parent, const QString& text) {
  Showing();
  shown << text;
  shownIcons.push_back(TIcon::Error);
  if (!testMode) QMessageBox::critical(parent, QStringLiteral("Tamsholt 3e"), text);
}

TAnswer Dialogs::Question(QWidget* parent, const QString& text, TQuestionKind kind) {
  Showing();
  shown << text;
  if (!nextAnswers.empty()) {
    TAnswer a = nextAnswers.front();
    nextAnswers.pop_front();
    return a;
  }
  // A Yes/No question has no Cancel button, so its unanswered result is No; the other kinds give
  // Cancel.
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
  // Each case above returns, so this is reached only by a kind that has no case here.
  return TAnswer::Cancel;
}

QString Dialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) {
  // Passing an empty list also overwrites the recorded places, so those of an earlier call do not
  // linger.
  return OpenFileName(parent, caption, dir, filter, QStringList());
}

QString Dialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter, const QStringList& places) {
  Showing();
  lastDialogDir = dir;
  lastDialogFilter = filter;
  lastDialogPlaces = places;
  QString name;
  // TakeFileName has to stand first: with testMode in front, the short circuit would skip the
  // queue and each name would come back empty.
  if (TakeFileName(name) || testMode) return name;
  // The static function offers no way to set side bar entries, so a dialog object is built only
  // when there are places to add.
  if (places.isEmpty()) return QFileDialog::getOpenFileName(parent, caption, dir, filter);
  QFileDialog dialog(parent, caption, dir, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Starts from the entries the dialog already has, since setSidebarUrls replaces the whole list.
  // The check runs against the growing list, so a folder named twice in places is added once.
  QList<QUrl> side = dialog.sidebarUrls();
  for (const QString& place : places)
    if (!side.contains(QUrl::fromLocalFile(place))) side << QUrl::fromLocalFile(place);
  dialog.setSidebarUrls(side);
  // value(0) gives an empty string for an empty selection, which callers read as a cancel.
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString Dialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) {
  Showing();
  lastDialogDir = dir;
  lastDialogFilter = filter;
  QString name;
  if (TakeFileName(name) || testMode) return name;
  // The program asks its own overwrite question.
  return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

bool Dialogs::Print(QWidget* parent, QPrinter& printer) {
  Showing();
  if (!nextPrintFiles.empty() || testMode) {
    QString file;
    if (!nextPrintFiles.empty()) {
      file = nextPrintFiles.front();
      nextPrintFiles.pop_front();
    }
    // Leaves before the printer is touched, so a cancel does not change the caller's output
    // settings.
    if (file.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
  }
  // The dialog works on the caller's printer itself, so the user's choices are in it when this
  // returns true.
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool Dialogs::SelectParameter(QWidget* parent, const QStringList& options, QString& chosen) {
  // The window is built in tests too, because the offered options are read back from its list.
  TParameterSelect window(parent);
  window.SetOptions(options);
  return RunParameterWindow(window, chosen);
}

bool Dialogs::SelectSkillParameter(QWidget* parent, const TPrimalDNDList& skills, QString& chosen) {
  TParameterSelect window(parent);
  window.SetSkillNames(skills);
  return RunParameterWindow(window, chosen);
}

void Dialogs::SetTestMode(bool on) { testMode = on; }
bool Dialogs::TestMode() { return testMode; }
void Dialogs::SetNextAnswer(TAnswer answer) { nextAnswers.push_back(answer); }

void Dialogs::SetNextChoice(int button) { nextChoices.push_back(button); }

int Dialogs::Choose(QWidget* parent, const QString& text, const QStringList& buttons) {
  Showing();
  shown << text;
  if (!nextChoices.empty()) {
    const int c = nextChoices.front();
    nextChoices.pop_front();
    // Handed on as queued, without a check against buttons; a test has to queue an index that
    // exists, or -1.
    return c;
  }
  if (testMode) return -1;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::NoButton, parent);
  // No button is the escape button: a stray Escape must not discard anything.
  QList<QAbstractButton*> added;
  // Roles let the platform arrange the buttons in its own order, so added keeps them in the
  // caller's order and the result does not depend on their place on screen.
  for (int i = 0; i < buttons.size(); ++i)
    added << box.addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::DestructiveRole);
  box.exec();
  // With three buttons, pressing the second gives 1. A clicked button that is null or not in added
  // gives -1.
  return static_cast<int>(added.indexOf(box.clickedButton()));
}
void Dialogs::SetNextFileName(const QString& fileName) { nextFileNames.push_back(fileName); }
void Dialogs::SetNextParameter(int row) { nextParameters.push_back(row); }
void Dialogs::SetNextPrintFile(const QString& pdfFile) { nextPrintFiles.push_back(pdfFile); }
// Handed out by reference, so a test can clear the record between two steps without a full reset.
QStringList& Dialogs::Shown() { return shown; }
QList<QStringList>& Dialogs::OfferedParameters() { return offeredParameters; }
std::deque<Dialogs::TIcon>& Dialogs::ShownIcons() { return shownIcons; }
void Dialogs::SetOnShow(std::function<void()> hook) { onShow = std::move(hook); }
QString Dialogs::LastFileDialogDir() { return lastDialogDir; }
QString Dialogs::LastFileDialogFilter() { return lastDialogFilter; }
QStringList Dialogs::LastFileDialogPlaces() { return lastDialogPlaces; }

// Clears queues, records and the hook but leaves testMode as it is; that is switched only through
// SetTestMode.
void Dialogs::ResetTestState() {
  nextAnswers.clear();
  nextChoices.clear();
  nextFileNames.clear();
  nextParameters.clear();
  nextPrintFiles.clear();
  offeredParameters.clear();
  shown.clear();
  shownIcons.clear();
  onShow = nullptr;
  lastDialogDir.clear();
  lastDialogFilter.clear();
  lastDialogPlaces.clear();
}
