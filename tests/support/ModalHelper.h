#pragma once
// Window tests of modal windows: the test queues what the user does in the
// next modal window before the click that opens it; it runs inside that
// window's own event loop once the window is up.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Watches for the next modal window from construction to destruction and
// hands it to `act` once it is up; Ran() tells whether it came.
class TNextModal {
public:
  explicit TNextModal(std::function<void(QWidget*)> act) : State(std::make_shared<TState>()) {
    State->Before = QApplication::activeModalWidget();
    State->Act = std::move(act);
    auto state = State;
    QTimer::singleShot(0, [state] { Poll(state); });
  }
  ~TNextModal() { State->Cancelled = true; }
  TNextModal(const TNextModal&) = delete;
  TNextModal& operator=(const TNextModal&) = delete;
  bool Ran() const { return State->Ran; }

private:
  struct TState {
    bool Ran = false;
    bool Cancelled = false;
    int Tries = 0;
    QWidget* Before = nullptr;
    std::function<void(QWidget*)> Act;
  };
  static void Poll(const std::shared_ptr<TState>& state) {
    if (state->Cancelled || state->Ran) return;
    QWidget* w = QApplication::activeModalWidget();
    if (w && w != state->Before && w->isVisible()) {
      state->Ran = true;
      state->Act(w);
      // A failed check returns early: the window must not block the test.
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(QDialog::Rejected);
      return;
    }
    if (++state->Tries < 400) QTimer::singleShot(5, [state] { Poll(state); });
  }
  std::shared_ptr<TState> State;
};

// Selects the box's text with the keyboard and types over it.
inline void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  if (!text.isEmpty()) QTest::keyClicks(box, text);
}

// Set TAMSHOLT_SHOT_DIR to keep pictures of a window for looking at them.
inline void KeepPicture(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("TAMSHOLT_SHOT_DIR");
  if (!dir.isEmpty()) w->grab().save(QDir(dir).filePath(name));
}
