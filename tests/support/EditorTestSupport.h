#pragma once
// Driving editor windows as a user: typing into boxes, choosing list
// entries, clicking rows, and answering the modal windows and popup menus
// they open (found by polling, since they run their own event loops).
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "ui/kit/UniDndListbox.h"

namespace editortest {

// Replaces the box's text by typing; an empty text deletes it.
inline void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
  else QTest::keyClicks(box, text);
}

// Chooses entry `index` of a non-editable list with the keyboard.
inline void Choose(QComboBox* list, int index) {
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
}

// Chooses an entry in the opened drop-down list with a click, as a user does.
inline void ChooseEntry(QComboBox* box, const QString& text) {
  const int target = box->findText(text);
  QVERIFY2(target >= 0, qPrintable(text));
  box->showPopup();
  QAbstractItemView* view = box->view();
  QVERIFY(QTest::qWaitForWindowExposed(view->window()));
  const QRect r = view->visualRect(box->model()->index(target, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  QTRY_VERIFY(!view->isVisible());
}

// Checks or unchecks a box with the space bar, when it is not so already.
inline void SetChecked(QCheckBox* box, bool checked) {
  if (box->isChecked() != checked) QTest::keyClick(box, Qt::Key_Space);
}

inline void ShowPage(QTabWidget* pages, int index) {
  QTabBar* bar = pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// A click on a row, then the space bar: toggles a check list entry.
inline void ToggleRow(QListWidget* list, int row) {
  const QRect r = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  QTest::keyClick(list, Qt::Key_Space);
}

inline void DoubleClickRow(QAbstractItemView* view, const QModelIndex& index) {
  const QPoint at = view->visualRect(index).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// A click on the row of object `index` of a rules list control.
inline void ClickListRow(TDNDListBox* list, int index) {
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->TextAreaWidth() / 2,
                                                      list->TopStrip() + index * TDNDListBox::RowHeight +
                                                          TDNDListBox::RowHeight / 2));
}

// Types into one cell of a grid through its editor and commits with Return.
inline void TypeCell(QTableWidget* table, int row, int column, const QString& text) {
  table->setFocus();
  table->setCurrentCell(row, column);
  QTest::keyClick(table, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->model()->index(row, column)));
  QVERIFY(editor);
  Type(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the view commits a Return later
}

// Runs `act` on the next modal window of class T once it shows. The poll
// gives up after a few seconds, failing the test instead of hanging it.
template <class T>
void WhenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      // Acting before the window is active would lose typing to the focus
      // moving in when it activates.
      if (!QTest::qWaitForWindowActive(window)) QTest::qWait(50);
      act(window);
      // A failed check must not leave the window's loop running.
      if (QTest::currentTestFailed() && window->isVisible()) window->close();
      return;
    }
    if (++*tries > 300) {
      timer->stop();
      timer->deleteLater();
      QFAIL("the expected window did not open");
    }
  });
  timer->start(10);
}

// Clicks `action` in the next popup menu once it shows.
inline void WhenMenu(const QString& actionText) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, actionText] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      timer->stop();
      timer->deleteLater();
      for (QAction* a : menu->actions())
        if (a->text() == actionText) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
          return;
        }
      menu->close();
      QFAIL(qPrintable(QStringLiteral("no menu entry ") + actionText));
      return;
    }
    if (++*tries > 300) {
      timer->stop();
      timer->deleteLater();
      QFAIL("the expected menu did not open");
    }
  });
  timer->start(10);
}

// A right click's context menu request on a list's rows.
inline void OpenContextMenu(QAbstractItemView* view, QPoint at = QPoint(20, 10)) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &event);
}

// Set TAMSHOLT_SHOT_DIR to keep pictures of the windows for looking at them.
inline void KeepPicture(QWidget* window, const QString& name) {
  const QString dir = qEnvironmentVariable("TAMSHOLT_SHOT_DIR");
  if (!dir.isEmpty()) window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace editortest
