// The rules list control, driven by mouse events as a player drives it.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>
#include <memory>
#include <vector>

#include "model/DNDObjects.h"
#include "support/GuiTestMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/ListFilter.h"
#include "ui/kit/UniDndListbox.h"
#include "ui/kit/UniDndListboxAccessible.h"

namespace {

// A rules object that can be made invalid and that logs its arrow steps.
class TestObject : public TPrimalDNDObject {
public:
  // The log is borrowed: the pointer must stay good as long as the object lives. Objects made
  // without one, such as the sentinel in emptyAndUnboundLists, step silently.
  explicit TestObject(const std::string& name, QStringList* log = nullptr) : log(log) { SetName(name); }
  bool IsValid() const override { return valid; }
  // The entry is written before the base class steps, so it appears even when the value is already
  // at its bound, and in a full log it falls between OnIncrease and AfterIncrease.
  void Increase() override {
    if (log) *log << QString("Increase %1").arg(QString::fromStdString(GetName()));
    TPrimalDNDObject::Increase();
  }
  void Decrease() override {
    if (log) *log << QString("Decrease %1").arg(QString::fromStdString(GetName()));
    TPrimalDNDObject::Decrease();
  }
  // Read by IsValid(); a test clears it to get a red row, or the "invalid" mark that assistive
  // technology reads.
  bool valid = true;
  QStringList* log;
};

// Notes the rectangle of every paint request of the control.
class PaintSpy : public QObject {
public:
  // Keeps a reference, so the caller's list has to outlive the spy. The tests declare the list
  // first for that reason.
  explicit PaintSpy(QList<QRect>& rects) : rects(rects) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) rects << static_cast<QPaintEvent*>(event)->rect();
    // False passes the event on to the control. True would swallow the paint, and the control
    // would not draw at all.
    return false;
  }
  QList<QRect>& rects;
};

// Null becomes "none", so a handler called without an object leaves a readable entry instead of
// crashing the test.
QString NameOf(TPrimalDNDObject* item) {
  return item ? QString::fromStdString(item->GetName()) : QString("none");
}

}  // namespace

// Fixture for the list control: Init shows a list of three objects in a control four rows high, so
// row 3 stays blank for the tests that need a place without an object. Mouse helpers send events
// straight to the control, and handlers and objects write into one log, whose order the tests
// compare.
class TestListBox : public TGuiTest {
  Q_OBJECT

protected:
  // The list is filled and bound before the control is shown, so the first painting already has
  // its rows. A test that needs other rows calls Fill or FillNamed again on the same bound list.
  void Init() override {
    log.clear();
    box = std::make_unique<TDNDListBox>();
    // 130 is already a fitted height: 130 - 130 mod 32 + 2 = 130. The fitting at first show
    // therefore leaves it as it is, and the row positions below hold.
    box->setGeometry(0, 0, 250, ListHeight);
    Fill(3);
    box->SetBoundList(&list);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
  }

  // The order matters: the control points at the list and the list at the objects, so each goes
  // before what it refers to.
  void Cleanup() override {
    box.reset();
    list.Clear();
    objects.clear();
  }

  // Four whole rows: 4 x 32 + 2.
  static constexpr int ListHeight = 130;

  // Owns the rules objects. After Fill, objects[i] is the object in list row i; a test that
  // extracts or swaps rows breaks that match.
  std::vector<std::unique_ptr<TestObject>> objects;
  // Holds plain pointers into `objects`, so it must let go of an object before its owner frees it.
  TPrimalDNDList list;
  std::unique_ptr<TDNDListBox> box;
  // Shared by the objects and the event handlers. That makes it possible to check that the
  // object's own step falls between the handlers called before and after it.
  QStringList log;

  // Empties the list before freeing the objects it points to. The control is not told of the
  // change: tests that count on the new scroll range call repaint() first.
  void Fill(int count) {
    list.Clear();
    objects.clear();
    for (int i = 0; i < count; ++i) {
      objects.push_back(std::make_unique<TestObject>("Item " + std::to_string(i), &log));
      list.Add(objects.back().get());
    }
  }

  // Every event handler writes what it saw into the log.
  void Record() {
    // The handlers look up nothing but the name, so recording leaves the behaviour alone. A test
    // that wants another handler assigns it after Record(), which would otherwise overwrite it.
    box->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* o) { log << "Select " + NameOf(o); };
    box->OnIncrease = [this](TDNDListBox*, TPrimalDNDObject* o) { log << "OnIncrease " + NameOf(o); };
    box->AfterIncrease = [this](TDNDListBox*, TPrimalDNDObject* o) { log << "AfterIncrease " + NameOf(o); };
    box->OnDecrease = [this](TDNDListBox*, TPrimalDNDObject* o) { log << "OnDecrease " + NameOf(o); };
    box->AfterDecrease = [this](TDNDListBox*, TPrimalDNDObject* o) { log << "AfterDecrease " + NameOf(o); };
    // atMax comes by reference and is the veto: left false here, the step goes ahead; set to true,
    // as in vetoedIncreaseChangesNothing, it stops.
    box->OnMax = [this](TDNDListBox*, TPrimalDNDObject* o, bool& atMax) {
      log << QString("OnMax %1 %2").arg(NameOf(o)).arg(atMax ? "true" : "false");
    };
  }

  // `button` is the one that caused the event and `buttons` those held after it, as Qt defines
  // them. So a release carries the left button with none held, and a move carries no causing
  // button. sendEvent runs the handler at once, so results can be checked on the next line.
  void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, box->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(box.get(), &event);
  }
  void Press(QPoint pos) { Send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
  void Release(QPoint pos) { Send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }
  // Drag and Hover differ in the held button alone. The control has to tell them apart: a drag
  // belongs to a press already acted on, a hover lights the arrows.
  void Drag(QPoint pos) { Send(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
  void Hover(QPoint pos) { Send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
  void Click(QPoint pos) {
    Press(pos);
    Release(pos);
  }

  // Asked anew at each use because it changes with the arrow column and the control's width.
  // Positions worked out before SetShowButtons(false) are stale afterwards.
  int W() const { return box->TextAreaWidth(); }
  // Points inside the cells of visible row `row`.
  QPoint Text(int row) const { return QPoint(10, row * 32 + 16); }
  QPoint Number(int row) const { return QPoint(W() - 10, row * 32 + 16); }
  // The arrows stand in a 16 pixel column right of the text area, two to a 32 pixel row. Up(1) is
  // at y = 36, in the upper half of 32 to 63, and Down(1) at y = 52, in the lower.
  QPoint Up(int row) const { return QPoint(W() + 8, row * 32 + 4); }
  QPoint Down(int row) const { return QPoint(W() + 8, row * 32 + 20); }

  // Grabbing paints the control, so it also runs OnPaint and OnUnavailable. The image is in device
  // pixels, which equal logical ones at a ratio of 1.
  QImage Picture() const { return box->grab().toImage(); }

  // Set TAMSHOLT_SHOT_DIR to keep pictures of the control for looking at them.
  void KeepPicture(const char* name) const {
    const QString dir = qEnvironmentVariable("TAMSHOLT_SHOT_DIR");
    if (!dir.isEmpty()) box->grab().save(QDir(dir).filePath(QLatin1String(name)));
  }

private slots:
  // ---- geometry -------------------------------------------------------------------
  void geometry() {
    // The scroll bar's width comes from the style, so the test measures it instead of assuming a
    // number.
    const int bar = box->ScrollBar()->width();
    QVERIFY(bar > 0);
    QCOMPARE(box->ScrollBar()->geometry(), QRect(250 - bar, 0, bar, ListHeight));
    // With a bar of 16 pixels, for example, this gives 250 - 16 - 1 - 16 = 217. Without the arrow
    // column the text area gets its 16 pixels back: 233.
    QCOMPARE(W(), 250 - bar - 1 - 16);
    QCOMPARE(box->VisibleRows(), 4);
    box->SetShowButtons(false);
    QCOMPARE(W(), 250 - bar - 1);
  }

  // Qt holds back the resize event of a hidden widget until it is shown, yet code that lays out
  // rows may ask earlier. The answers must be right already then.
  void geometryBeforeTheFirstShow() {
    TDNDListBox hidden;
    hidden.setGeometry(10, 10, 225, 290);
    QCOMPARE(hidden.TextAreaWidth(), W() - 25);  // 25 narrower than the shown 250 list
    // 290 pixels hold nine whole rows: 9 x 32 + 2.
    QCOMPARE(hidden.VisibleRows(), 9);
  }

  void heightIsFittedToWholeRowsWhenFirstShown() {
    TDNDListBox fresh;
    QCOMPARE(fresh.size(), QSize(250, 250));
    fresh.show();
    // 250 mod 32 is 26, which leaves 224 + 2: seven whole rows.
    QCOMPARE(fresh.height(), 226);  // 250 - 250 mod 32 + 2
    TDNDListBox fitting;
    fitting.resize(225, 290);
    fitting.show();
    // 290 mod 32 is 2, so the same sum gives 290 back and a fitted height is not changed again.
    QCOMPARE(fitting.height(), 290);
  }

  // ---- clicks on the rows ---------------------------------------------------------------
  void clickOnRow_data() {
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<QString>("expected");
    // `expected` is the whole log joined, so a row also fails when a click causes more than it
    // should. An empty string means that nothing was logged.
    QTest::newRow("first row") << QPoint(10, 16) << "Select Item 0";
    QTest::newRow("top edge of second row") << QPoint(10, 32) << "Select Item 1";
    QTest::newRow("last object") << QPoint(100, 80) << "Select Item 2";
    // The number column's place depends on the scroll bar's width, unknown when the data is built.
    // A negative x asks the test to fill in W() - 2.
    QTest::newRow("number column") << QPoint(-1, 48) << "Select Item 1";
    QTest::newRow("below the last object") << QPoint(10, 112) << "";
  }

  void clickOnRow() {
    QFETCH(QPoint, where);
    QFETCH(QString, expected);
    if (where.x() < 0) where.setX(W() - 2);
    Record();
    Click(where);
    QCOMPARE(log.join(", "), expected);
    for (auto& o : objects) QCOMPARE(o->GetValue(), 0.0);  // a row click changes no value
  }

  // Record() is left out on purpose: the control must cope with an unset OnSelect. The log could
  // then only hold steps of the objects themselves.
  void clickWithoutSelectHandlerDoesNothing() {
    Click(Text(0));
    QVERIFY(log.isEmpty());
    QCOMPARE(objects[0]->GetValue(), 0.0);
  }

  // ---- arrows ------------------------------------------------------------------------------
  void upArrowIncreasesThroughTheEvents() {
    // A click on an up arrow goes through four stages: OnMax may refuse, OnIncrease runs before
    // the step, the object steps itself, and AfterIncrease sees the new value. Pages hang their
    // rules on this order.
    Record();
    Click(Up(1));
    QCOMPARE(log, QStringList({"OnMax Item 1 false", "OnIncrease Item 1", "Increase Item 1",
                               "AfterIncrease Item 1"}));
    QCOMPARE(objects[1]->GetValue(), 1.0);
    QCOMPARE(objects[0]->GetValue(), 0.0);
  }

  void downArrowDecreasesThroughTheEvents() {
    // Starts above the minimum so that a step can show: 3 becomes 2. There is no counterpart of
    // OnMax on the way down.
    objects[2]->SetValue(3);
    Record();
    Click(Down(2));
    QCOMPARE(log, QStringList({"OnDecrease Item 2", "Decrease Item 2", "AfterDecrease Item 2"}));
    QCOMPARE(objects[2]->GetValue(), 2.0);
  }

  void arrowsStopAtTheObjectsBounds() {
    Record();
    Click(Down(0));  // at the minimum: stays, the events still run
    QCOMPARE(objects[0]->GetValue(), 0.0);
    QCOMPARE(log, QStringList({"OnDecrease Item 0", "Decrease Item 0", "AfterDecrease Item 0"}));
    // A step adds 1 but stops at the maximum: the two clicks take the value from 0 to 1 and then
    // to 1.5, not 2.
    objects[0]->SetMaximum(1.5);
    Click(Up(0));
    Click(Up(0));
    QCOMPARE(objects[0]->GetValue(), 1.5);
  }

  // Every handler is optional. With none set, two steps up and one down leave 0 + 1 + 1 - 1 = 1.
  void arrowsWithoutHandlersStillStep() {
    Click(Up(0));
    Click(Up(0));
    Click(Down(0));
    QCOMPARE(objects[0]->GetValue(), 1.0);
  }

  // Row 3 is on screen but holds no object, so its arrow slots are blank and a click there must
  // not fall back on the last object.
  void arrowsBelowTheLastObjectDoNothing() {
    Record();
    Click(Up(3));
    Click(Down(3));
    QVERIFY(log.isEmpty());
  }

  void vetoedIncreaseChangesNothing() {
    Record();
    // Replaces the handler Record() set. After the veto neither OnIncrease, the object's step nor
    // AfterIncrease may run, so this entry stays alone in the log.
    box->OnMax = [this](TDNDListBox*, TPrimalDNDObject* o, bool& atMax) {
      log << "OnMax " + NameOf(o);
      atMax = true;
    };
    Click(Up(0));
    QCOMPARE(log, QStringList({"OnMax Item 0"}));
    QCOMPARE(objects[0]->GetValue(), 0.0);
  }

  void decreaseHandlerThatRemovesTheObject() {
    Record();
    // The handler takes the row out and frees it, as the class list does at level 1.
    box->OnDecrease = [this](TDNDListBox*, TPrimalDNDObject* o) {
      // The name is read first, because the object is gone by the end of the handler.
      log << "OnDecrease " + NameOf(o);
      // Taken out of the list before it is freed, or the list would hold a dangling pointer.
      // reset() then empties the slot in `objects` without erasing it, so the other indexes stay
      // as they were.
      list.Extract(o);
      for (auto& owned : objects)
        if (owned.get() == o) owned.reset();
    };
    Click(Down(1));
    // Neither "Decrease" nor "AfterDecrease" follows: after the handler the control must check
    // that the object is still in its row before it touches it again.
    QCOMPARE(log, QStringList({"OnDecrease Item 1"}));
    QCOMPARE(list.Count(), 2);
    // The rows close up: the old third object is now the second row.
    Click(Text(1));
    // The rows no longer match `objects` here: row 1 is objects[2], and objects[1] is empty.
    QCOMPARE(log.last(), QString("Select Item 2"));
  }

  void decreaseHandlerThatSwapsTheObject() {
    // Same count afterwards, but another object in the row: the new one is not stepped.
    TestObject stranger("Stranger", &log);
    Record();
    // The count is 3 before and after, so comparing counts would miss the swap. The control has to
    // compare the object in the row with the one it started with.
    box->OnDecrease = [&](TDNDListBox*, TPrimalDNDObject* o) {
      log << "OnDecrease " + NameOf(o);
      list.Extract(o);
      list.Insert(1, &stranger);
    };
    objects[1]->SetValue(2);
    Click(Down(1));
    // The stranger is at its minimum, where a wrong step would leave its value at 0. The log is
    // what would show it, which is why the stranger was given one.
    QCOMPARE(log, QStringList({"OnDecrease Item 1"}));
    QCOMPARE(objects[1]->GetValue(), 2.0);
    QCOMPARE(stranger.GetValue(), 0.0);
    // The stranger lives on this function's stack, so the list has to give it up before the
    // function ends.
    list.Extract(&stranger);
  }

  void rulesErrorInAnArrowIsReportedAndTheListGoesOn() {
    Dialogs::SetTestMode(true);
    // Forgets messages from earlier tests, so that Shown() below holds what this one caused.
    Dialogs::ResetTestState();
    box->OnIncrease = [](TDNDListBox*, TPrimalDNDObject*) {
      // Qt does not support exceptions that leave an event handler, so the control must catch this
      // one itself and report it instead of letting it escape through sendEvent.
      throw DNDException("Level higher than maximum levels");
    };
    Click(Up(0));
    QCOMPARE(Dialogs::Shown(), QStringList({"Level higher than maximum levels"}));
    QCOMPARE(objects[0]->GetValue(), 0.0);  // the action stopped where the error came
    box->OnIncrease = nullptr;
    // A second click after the error shows that the failed action left nothing behind, such as a
    // press still counted as held.
    Click(Up(0));
    QCOMPARE(objects[0]->GetValue(), 1.0);
    Dialogs::SetTestMode(false);
  }

  // ---- the press latch -----------------------------------------------------------------------
  void heldPressActsOnce() {
    // A press acts at once and then latches; moves with the button held do nothing until a new
    // press. Without the latch, a hand that shakes or drags would select or step again and again.
    Record();
    Press(Text(0));
    Drag(Text(0) + QPoint(5, 3));
    Drag(Text(1));  // dragged onto another row
    Drag(Up(2));    // and onto an arrow
    Release(Up(2));
    QCOMPARE(log, QStringList({"Select Item 0"}));
    QCOMPARE(objects[2]->GetValue(), 0.0);
    Click(Text(1));  // the next press acts again
    QCOMPARE(log.last(), QString("Select Item 1"));
  }

  void heldArrowStepsOnce() {
    Press(Up(0));
    // The five moves go back and forth by one pixel, all within the same arrow.
    for (int i = 0; i < 5; ++i) Drag(Up(0) + QPoint(0, i % 2));
    Release(Up(0));
    QCOMPARE(objects[0]->GetValue(), 1.0);
  }

  void doubleClickActsTwice() {
    Press(Up(0));
    Release(Up(0));
    // Qt reports the second press of a fast pair as a double click instead of a press. Unless the
    // control treats it as one, quick clicking on an arrow would lose every second step.
    Send(QEvent::MouseButtonDblClick, Up(0), Qt::LeftButton, Qt::LeftButton);
    Release(Up(0));
    QCOMPARE(objects[0]->GetValue(), 2.0);
  }

  void pressReleasedOutsideDoesNotSwallowTheNextClick() {
    Record();
    Press(Text(0));
    Drag(QPoint(400, 400));
    // The point is outside the 250 x 130 control. Qt sends the release to the widget that was
    // pressed wherever the pointer is, so the latch has to open without looking at the position.
    Release(QPoint(400, 400));
    Click(Text(1));
    QCOMPARE(log, QStringList({"Select Item 0", "Select Item 1"}));
  }

  void pressWhoseReleaseWentToADialog() {
    // The select handler opens a window that takes the release; the next click still counts.
    Record();
    // No release follows this press. The next press must therefore act by itself instead of
    // waiting for a release that was delivered elsewhere.
    Press(Text(0));
    Click(Text(2));
    QCOMPARE(log, QStringList({"Select Item 0", "Select Item 2"}));
  }

  void otherButtonsDoNotAct() {
    Record();
    Send(QEvent::MouseButtonPress, Text(0), Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, Text(0), Qt::RightButton, Qt::NoButton);
    QVERIFY(log.isEmpty());
  }

  // ---- scrolling --------------------------------------------------------------------------------
  void scrollBarFollowsTheList() {
    QVERIFY(!box->ScrollBar()->isEnabled());  // 3 objects fit in 4 rows
    Fill(10);
    // Painting is where the control takes in the new length of the list and sets the scroll range.
    box->repaint();
    QCOMPARE(box->ScrollBar()->minimum(), 0);
    QCOMPARE(box->ScrollBar()->maximum(), 6);  // 10 - 4 visible
    QVERIFY(box->ScrollBar()->isEnabled());
    QVERIFY(box->ScrollBar()->isVisible());
  }

  void scrolledClicksAndArrowsReachTheRightObject() {
    Fill(10);
    box->repaint();
    Record();
    box->ScrollBar()->setValue(3);
    // The bar's value is the index of the top row, so a click on screen row r reaches object 3 +
    // r: Text(0) is Item 3 and Up(3) is Item 6.
    QCOMPARE(box->FirstVisible(), 3);
    Click(Text(0));
    Click(Up(3));
    QCOMPARE(log.first(), QString("Select Item 3"));
    QCOMPARE(objects[6]->GetValue(), 1.0);
    QCOMPARE(objects[3]->GetValue(), 0.0);
  }

  void stripesStayWithTheScreenRows() {
    Fill(10);
    box->repaint();
    const QImage before = Picture();
    // Scrolling by one puts Item 1 in the top row. If the stripes followed the objects, the two
    // shades would change places with every row scrolled.
    box->ScrollBar()->setValue(1);
    const QImage after = Picture();
    for (const QImage& shot : {before, after}) {
      // y = 4 is in screen row 0 and y = 36 in row 1. x = 4 is in the name cell and W() - 4 in the
      // number cell, which is one shade lighter.
      QCOMPARE(QColor(shot.pixel(4, 4)), QColor(0xCC, 0xCC, 0xCC));   // even screen row
      QCOMPARE(QColor(shot.pixel(4, 36)), QColor(0xDD, 0xDD, 0xDD));  // odd screen row
      QCOMPARE(QColor(shot.pixel(W() - 4, 4)), QColor(0xDD, 0xDD, 0xDD));
      QCOMPARE(QColor(shot.pixel(W() - 4, 36)), QColor(0xEE, 0xEE, 0xEE));
    }
  }

  void shrinkingListPullsTheScrollPositionBack() {
    Fill(10);
    box->repaint();
    box->ScrollBar()->setValue(6);
    Fill(5);
    box->repaint();
    // Five objects in four rows leave one step of scrolling, so the old position 6 comes back to
    // 1. Left at 6, the view would start past the end of the list.
    QCOMPARE(box->ScrollBar()->maximum(), 1);
    QCOMPARE(box->FirstVisible(), 1);
    Record();
    // Screen row 3 plus the first visible 1 gives object 4.
    Click(Text(3));
    QCOMPARE(log, QStringList({"Select Item 4"}));
  }

  // ---- wheel and touchpad ---------------------------------------------------------------------
  void Wheel(QPoint angle, QPoint pixels = QPoint()) {
    // The Qt constructor takes the pixel distance before the angle, the reverse of this helper's
    // parameters. The angle is in eighths of a degree, so 120 is one notch of 15 degrees.
    QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), pixels, angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.get(), &wheel);
  }

  void wheelScrollsThreeRowsANotch() {
    Fill(10);
    box->repaint();
    // A negative angle scrolls down. Further down two more notches would lead from 3 to 9, but the
    // position stops at the maximum of 6.
    Wheel(QPoint(0, -120));
    QCOMPARE(box->FirstVisible(), 3);
    Wheel(QPoint(0, -120));
    Wheel(QPoint(0, -120));
    QCOMPARE(box->FirstVisible(), 6);  // the last page: 10 rows, 4 shown
    Wheel(QPoint(0, 120));
    QCOMPARE(box->FirstVisible(), 3);
    // A fine wheel sends parts of a notch: three eighths make one row.
    for (int k = 0; k < 3; ++k) Wheel(QPoint(0, 15));
    // Three rows to 120 units make one row worth 40. The parts add up to 15, 30 and 45, so only
    // the last one moves the list. The control has to keep the remainder between events, or a fine
    // wheel would do nothing.
    QCOMPARE(box->FirstVisible(), 2);
    Record();
    Click(Text(0));
    QCOMPARE(log, QStringList({"Select Item 2"}));
  }

  void touchpadScrollsARowPerRowHeight() {
    Fill(10);
    box->repaint();
    // When a pixel distance is given it counts instead of the angle: the angle of 40 would be a
    // whole row, but 20 pixels are less than the row height of 32, so nothing moves yet.
    Wheel(QPoint(0, -40), QPoint(0, -20));
    QCOMPARE(box->FirstVisible(), 0);
    Wheel(QPoint(0, -40), QPoint(0, -20));  // 40 pixels: one row, 8 kept
    QCOMPARE(box->FirstVisible(), 1);
    Wheel(QPoint(0, -80), QPoint(0, -56));  // 64 pixels: two rows
    QCOMPARE(box->FirstVisible(), 3);
  }

  void wheelOnAShortListGoesToThePage() {
    QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Set to accepted first, so that the check below proves the control itself refused the event.
    // A refused wheel event goes on to the parent, which lets a page scroll when the list has
    // nothing to scroll.
    wheel.setAccepted(true);
    QApplication::sendEvent(box.get(), &wheel);
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(box->FirstVisible(), 0);
  }

  // ---- keyboard ----------------------------------------------------------------------------------
  void Focus() {
    // A widget has the keyboard focus only while its window is active, so the test waits for that
    // first.
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    // setFocus does nothing on a widget that already has the focus. Clearing it first makes sure
    // the control gets a new focus event, with Tab as its reason.
    box->clearFocus();
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
  }

  void takesTheFocusByTabOnly() {
    QCOMPARE(box->focusPolicy(), Qt::TabFocus);
    // A control that has not been focused or clicked has no current row. The first focus by Tab
    // picks row 0, so the keys have somewhere to start from.
    QCOMPARE(TDNDListBox().CurrentIndex(), -1);
    Focus();
    QCOMPARE(box->CurrentIndex(), 0);
  }

  void keysMoveTheCurrentRowAndScroll_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("first");
    QTest::newRow("down") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 2 << 0;
    // Rows 0 to 3 are on screen. Moving to row 4 scrolls just far enough to show it at the bottom,
    // hence 1 as the first row.
    QTest::newRow("down past the page") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 4 << 1;
    QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Up} << 0 << 0;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 9 << 6;
    QTest::newRow("end, home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0 << 0;
    QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 3 << 0;
    // A page is one row less than is visible: 4 - 1 = 3. The current row goes 0, 3, 6, and the
    // view follows to 6 - 4 + 1 = 3.
    QTest::newRow("page down twice") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << 6 << 3;
    QTest::newRow("page down at the end") << QList<int>{Qt::Key_End, Qt::Key_PageDown} << 9 << 6;
    QTest::newRow("end, page up") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 6 << 6;
    // Starts with rows 6 to 9 on screen. The first three steps stay inside them; the fourth
    // reaches row 5 and pulls the view up by one.
    QTest::newRow("end, up four") << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << 5 << 5;
  }

  void keysMoveTheCurrentRowAndScroll() {
    QFETCH(QList<int>, keys);
    QFETCH(int, current);
    QFETCH(int, first);
    Fill(10);
    box->repaint();
    Focus();
    for (int key : keys) QTest::keyClick(box.get(), Qt::Key(key));
    QCOMPARE(box->CurrentIndex(), current);
    QCOMPARE(box->FirstVisible(), first);
  }

  void keysActAsTheMouseDoes() {
    Fill(10);
    box->repaint();
    Record();
    Focus();
    QTest::keyClick(box.get(), Qt::Key_End);
    QTest::keyClick(box.get(), Qt::Key_Return);
    QTest::keyClick(box.get(), Qt::Key_Up);
    QTest::keyClick(box.get(), Qt::Key_Space);
    QTest::keyClick(box.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(box.get(), '+');
    QTest::keyClick(box.get(), Qt::Key_Minus, Qt::KeypadModifier);
    // End and Up move the current row without logging anything; selecting takes Return, Space or
    // Enter. The + and - keys run through the same stages as the arrows, OnMax included.
    QCOMPARE(log, QStringList({"Select Item 9", "Select Item 8", "Select Item 8", "OnMax Item 8 false",
                               "OnIncrease Item 8", "Increase Item 8", "AfterIncrease Item 8", "OnDecrease Item 8",
                               "Decrease Item 8", "AfterDecrease Item 8"}));
    // Without arrows + and - step nothing.
    log.clear();
    box->SetShowButtons(false);
    QTest::keyClick(box.get(), '+');
    QTest::keyClick(box.get(), '-');
    QCOMPARE(log, QStringList());
  }

  void aClickMakesTheRowCurrent() {
    Fill(10);
    box->repaint();
    box->ScrollBar()->setValue(2);
    Click(Text(1));
    // Screen row 1 with the first visible row at 2 is row 3. The focus that follows keeps it
    // instead of starting at 0, so Down leads to 4.
    QCOMPARE(box->CurrentIndex(), 3);
    Focus();
    QTest::keyClick(box.get(), Qt::Key_Down);
    QCOMPARE(box->CurrentIndex(), 4);
  }

  void rulesErrorFromAKeyIsReported() {
    Fill(3);
    Dialogs::SetTestMode(true);
    Dialogs::ResetTestState();
    // The same rule as for the mouse: an error thrown inside a key press has to be caught in the
    // control and shown once.
    box->OnSelect = [](TDNDListBox*, TPrimalDNDObject*) { throw DNDException("Level higher than maximum levels"); };
    Focus();
    QTest::keyClick(box.get(), Qt::Key_Return);
    QCOMPARE(Dialogs::Shown(), QStringList({"Level higher than maximum levels"}));
    Dialogs::SetTestMode(false);
  }

  // Like Fill, but with given names and a repaint at the end, so callers can use scrolling and row
  // lookups straight away.
  void FillNamed(const QStringList& names) {
    list.Clear();
    objects.clear();
    for (const QString& name : names) {
      objects.push_back(std::make_unique<TestObject>(name.toStdString(), &log));
      list.Add(objects.back().get());
    }
    box->repaint();
  }

  void typeAheadJumpsToTheNextRowStartingWithTheLetters() {
    FillNamed({"Barbarian", "Bard", "Cleric", "Druid", "Fighter", "Monk", "Paladin", "Ranger", "Rogue"});
    Focus();
    // The search starts from row 0, which Focus() made current. Ranger is row 7, and showing it at
    // the bottom of four rows makes 7 - 4 + 1 = 4 the first.
    QTest::keyClicks(box.get(), "r");
    QCOMPARE(NameOf(box->ItemAt(box->CurrentIndex())), QString("Ranger"));
    QCOMPARE(box->FirstVisible(), 4);
    QTest::keyClicks(box.get(), "o");  // "ro"
    QCOMPARE(NameOf(box->ItemAt(box->CurrentIndex())), QString("Rogue"));
    // Waits until the typed letters are forgotten. Otherwise the next key would extend the search
    // to "rob", which matches no name.
    QTest::qWait(TDNDListBox::TypeAheadMs + 100);
    QTest::keyClicks(box.get(), "B");  // wraps round to the top
    QCOMPARE(NameOf(box->ItemAt(box->CurrentIndex())), QString("Barbarian"));
    // No name starts with "bb", so a repeated letter is taken as a wish for the next row with that
    // letter instead.
    QTest::keyClicks(box.get(), "b");  // the same letter again: the next one
    QCOMPARE(NameOf(box->ItemAt(box->CurrentIndex())), QString("Bard"));
    QTest::keyClicks(box.get(), "x");  // "bbx": nothing, the row stays
    QCOMPARE(NameOf(box->ItemAt(box->CurrentIndex())), QString("Bard"));
    QCOMPARE(box->FirstVisible(), 0);
  }

  void focusFrameOnlyWhileFocusedByKeyboard() {
    box->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    // The control has the focus here but was not reached by keyboard, so this picture is the one
    // without the frame. Focus() then gives the focus again with Tab as the reason.
    box->setFocus(Qt::ActiveWindowFocusReason);  // a window opening: no frame yet
    const QImage before = Picture();
    Focus();
    const QImage focused = Picture();
    QVERIFY(focused != before);
    // The frame is in the current row only.
    QCOMPARE(focused.copy(0, 34, W(), 96), before.copy(0, 34, W(), 96));
    KeepPicture("listbox-focused.png");
    box->clearFocus();
    QCOMPARE(Picture(), before);
  }

  // ---- empty and unbound -------------------------------------------------------------------------
  void emptyAndUnboundLists_data() {
    QTest::addColumn<bool>("bound");
    QTest::newRow("empty") << true;
    QTest::newRow("unbound") << false;
  }

  void emptyAndUnboundLists() {
    QFETCH(bool, bound);
    Fill(0);
    box->SetBoundList(bound ? &list : nullptr);
    Record();
    TestObject sentinel("sentinel");
    // Starts as something other than null, so the null check below proves that the handler was
    // given null and not just that the variable was untouched.
    TPrimalDNDObject* reported = &sentinel;
    bool moved = false;
    box->OnMouseMove = [&](TDNDListBox*, Qt::KeyboardModifiers, int, int, TPrimalDNDObject* o) {
      moved = true;
      reported = o;
    };
    const QImage shot = Picture();
    QCOMPARE(QColor(shot.pixel(0, 0)), QColor(0x80, 0x80, 0x80));
    QCOMPARE(QColor(shot.pixel(W() - 1, 60)), QColor(0x80, 0x80, 0x80));
    QCOMPARE(QColor(shot.pixel(20, 20)), QColor(Qt::white));
    QCOMPARE(QColor(shot.pixel(Up(0).x(), Up(0).y())), QColor(Qt::white));  // blank slots
    QVERIFY(!box->ScrollBar()->isEnabled());
    // With no object at all the report still comes, carrying null. Handlers of OnMouseMove must be
    // ready for that.
    Hover(Text(1));
    QVERIFY(moved);
    QCOMPARE(reported, nullptr);
    Click(Text(0));
    Click(Up(0));
    QVERIFY(log.isEmpty());
  }

  void rebindingShowsTheNewList() {
    TPrimalDNDList other;
    TestObject only("Only");
    other.Add(&only);
    Record();
    box->SetBoundList(&other);
    QCOMPARE(box->BoundList(), &other);
    // The new list has one object, so row 1 is blank and this click logs nothing; row 0 shows that
    // the new list is in use.
    Click(Text(1));
    Click(Text(0));
    QCOMPARE(log, QStringList({"Select Only"}));
    // `other` ends with this function, so the control is pointed back at the fixture's list first.
    box->SetBoundList(&list);
  }

  // ---- hover and the mouse-move report ---------------------------------------------------------
  void hoverLightsOneArrow() {
    QCOMPARE(box->HotSlot(), -1);
    const QColor face(0xC0, 0xC0, 0xC0);
    QCOMPARE(QColor(Picture().pixel(W() + 2, 32 + 2)), face);
    Hover(Up(1));
    // Slots are numbered from the top, two to a row: 2 x row for the up arrow and 2 x row + 1 for
    // the down arrow. -1 means that none is lit.
    QCOMPARE(box->HotSlot(), 2);
    QImage shot = Picture();
    QCOMPARE(QColor(shot.pixel(W() + 2, 32 + 2)), QColor(Qt::white));
    QCOMPARE(QColor(shot.pixel(W() + 2, 48 + 2)), face);  // the down arrow of the row stays
    Hover(Down(1));
    QCOMPARE(box->HotSlot(), 3);
    QCOMPARE(QColor(Picture().pixel(W() + 2, 32 + 2)), face);
    Hover(Text(1));
    QCOMPARE(box->HotSlot(), -1);
    Hover(Up(0));
    QCOMPARE(box->HotSlot(), 0);
    // The helpers do not move a real pointer, so the leave event is sent by hand. Without handling
    // it, the last arrow would stay lit after the mouse has gone.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.get(), &leave);
    QCOMPARE(box->HotSlot(), -1);
  }

  void hoverRedrawsOnlyTheArrows() {
    int rowsPainted = 0;
    // OnPaint runs once for each row drawn that has an object, which makes it a counter: three for
    // a full painting, and unchanged if only arrows are redrawn.
    box->OnPaint = [&](TDNDListBox*, const QRect&, TPrimalDNDObject*) { ++rowsPainted; };
    QList<QRect> painted;
    PaintSpy spy(painted);
    box->installEventFilter(&spy);
    box->repaint();
    QCOMPARE(rowsPainted, 3);
    painted.clear();
    Hover(Up(1));
    // Repainting after a hover is posted, not immediate, so the check runs the event loop until
    // the paint arrives.
    QTRY_VERIFY(!painted.isEmpty());
    const QRect column(W(), 0, 16, ListHeight);
    for (const QRect& r : painted) QVERIFY(column.contains(r));
    QCOMPARE(rowsPainted, 3);
    box->removeEventFilter(&spy);
  }

  void hoverWithoutButtons() {
    box->SetShowButtons(false);
    // Without the arrows the text area is 16 pixels wider, so this point lies where the arrow
    // column used to be. It must no longer count as an arrow.
    Hover(QPoint(W() - 2, 4));
    QCOMPARE(box->HotSlot(), -1);
  }

  void mouseMoveReportsTheObjectUnderIt() {
    Fill(10);
    box->repaint();
    box->ScrollBar()->setValue(2);
    QStringList seen;
    box->OnMouseMove = [&](TDNDListBox*, Qt::KeyboardModifiers, int x, int y, TPrimalDNDObject* o) {
      seen << QString("%1,%2 %3").arg(x).arg(y).arg(NameOf(o));
    };
    Hover(QPoint(10, 5));
    Hover(QPoint(10, 100));
    // The position is passed on as it is, in the control's coordinates, and the object takes
    // scrolling into account: y = 100 is screen row 3, and 3 + 2 gives Item 5.
    QCOMPARE(seen, QStringList({"10,5 Item 2", "10,100 Item 5"}));
    Fill(3);
    box->repaint();
    seen.clear();
    // y = 120 is in the blank row 3. The report is held to the last object here, unlike clicks,
    // which do nothing in that row.
    Hover(QPoint(10, 120));  // below the last row: the last object
    QCOMPARE(seen, QStringList({"10,120 Item 2"}));
  }

  // ---- painting ------------------------------------------------------------------------------------
  void rowColours() {
    objects[1]->Group = 2;
    objects[2]->valid = false;
    box->SetGroup(0);
    objects[0]->SetValue(2.5);
    objects[1]->SetValue(12);
    // Lights an arrow for the kept picture; the hover over the text below puts it out again before
    // the pixels are checked.
    Hover(Down(0));
    KeepPicture("listbox-colours.png");
    Hover(Text(0));
    QImage shot = Picture();
    QCOMPARE(QColor(shot.pixel(4, 4)), QColor(0xCC, 0xCC, 0xCC));
    QCOMPARE(QColor(shot.pixel(4, 36)), QColor(0x88, 0x88, 0x88));     // other group
    QCOMPARE(QColor(shot.pixel(W() - 4, 36)), QColor(0x88, 0x88, 0x88));
    // An invalid object gets red in both cells, in place of the stripe colours.
    QCOMPARE(QColor(shot.pixel(4, 68)), QColor(0xFF, 0x00, 0x00));     // invalid
    QCOMPARE(QColor(shot.pixel(W() - 4, 68)), QColor(0xFF, 0x00, 0x00));
    // The booklet of the second object makes that one normal and the first grey.
    box->SetGroup(2);
    shot = Picture();
    // The colours follow the comparison of the object's Group with the control's: the first object
    // has group 0 and turns grey, while the second gets the normal shade of an odd row.
    QCOMPARE(QColor(shot.pixel(4, 4)), QColor(0x88, 0x88, 0x88));
    QCOMPARE(QColor(shot.pixel(4, 36)), QColor(0xDD, 0xDD, 0xDD));
    // A grey row is still clickable.
    Record();
    Click(Text(0));
    QCOMPARE(log, QStringList({"Select Item 0"}));
  }

  void unavailableRowsAreGreyedAndSayWhy() {
    Fill(10);
    box->setToolTip("The list's own hint");
    QStringList asked;
    box->OnUnavailable = [&](TDNDListBox*, TPrimalDNDObject* o) {
      asked << NameOf(o);
      // An empty string means available; any other text greys the row and is the reason shown to
      // the player.
      return o == objects[1].get() || o == objects[5].get() ? QString("Needs Dodge") : QString();
    };
    box->ScrollBar()->setValue(0);
    QImage shot = Picture();
    // Only the four rows shown are asked, once each.
    QCOMPARE(asked, QStringList({"Item 0", "Item 1", "Item 2", "Item 3"}));
    QCOMPARE(QColor(shot.pixel(4, 4)), QColor(0xCC, 0xCC, 0xCC));
    QCOMPARE(QColor(shot.pixel(4, 36)), QColor(0x88, 0x88, 0x88));
    QCOMPARE(QColor(shot.pixel(W() - 4, 36)), QColor(0x88, 0x88, 0x88));
    QCOMPARE(QColor(shot.pixel(4, 68)), QColor(0xCC, 0xCC, 0xCC));
    KeepPicture("listbox-unavailable.png");

    // Resting on a greyed row tells why; on another the list's hint shows.
    auto tip = [&](QPoint pos) {
      // Sends the tooltip request directly, which saves waiting for the hover delay.
      QHelpEvent help(QEvent::ToolTip, pos, box->mapToGlobal(pos));
      QApplication::sendEvent(box.get(), &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tip(Text(1)), QString("Needs Dodge"));
    // Hides the tip so that the next call cannot read the text of this one.
    QToolTip::hideText();
    QCOMPARE(tip(Text(2)), QString("The list's own hint"));
    QToolTip::hideText();
    // Scrolled, the reasons follow the objects.
    box->ScrollBar()->setValue(4);
    shot = Picture();
    // With row 4 at the top, screen row 1 is Item 5, the second object the handler bars. Reasons
    // kept by screen row would grey the wrong object after scrolling.
    QCOMPARE(QColor(shot.pixel(4, 36)), QColor(0x88, 0x88, 0x88));  // Item 5
    QCOMPARE(QColor(shot.pixel(4, 4)), QColor(0xCC, 0xCC, 0xCC));   // Item 4
    QCOMPARE(tip(Text(1)), QString("Needs Dodge"));
    QToolTip::hideText();

    // Assistive technology hears it, and a click still acts (the page tells).
    QCOMPARE(Accessible()->child(5)->text(QAccessible::Description), QString("greyed, Needs Dodge"));
    // Children are numbered by their place in the list, not on the screen: child 4 is Item 4, the
    // top row now.
    QCOMPARE(Accessible()->child(4)->text(QAccessible::Description), QString());
    Record();
    Click(Text(1));
    QCOMPARE(log, QStringList({"Select Item 5"}));
  }

  // After a change of the character only a change of the greyed rows repaints.
  void greyedRowsRepaintWhenTheyChange() {
    bool barred = false;
    box->OnUnavailable = [&](TDNDListBox*, TPrimalDNDObject* o) {
      return barred && o == objects[2].get() ? QString("Needs Dodge") : QString();
    };
    // Gives the control one painting with the present reasons, against which the calls below are
    // compared.
    box->repaint();
    QList<QRect> painted;
    PaintSpy spy(painted);
    box->installEventFilter(&spy);
    box->RepaintIfUnavailableChanged();
    // Delivers any repaint that was posted, so a count of zero means that none was asked for and
    // not that it is still on its way.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(painted.size(), 0);
    barred = true;
    box->RepaintIfUnavailableChanged();
    QTRY_COMPARE(painted.size(), 1);
    QCOMPARE(QColor(Picture().pixel(4, 68)), QColor(0x88, 0x88, 0x88));
    // Picture() painted the control too, so the count starts again from nothing.
    painted.clear();
    box->RepaintIfUnavailableChanged();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(painted.size(), 0);
    // Other rows repaint as well.
    Fill(4);
    box->RepaintIfUnavailableChanged();
    // The handler's answers alone are not what counts: a list of another length needs drawing as
    // well.
    QTRY_COMPARE(painted.size(), 1);
    box->removeEventFilter(&spy);
  }

  void belowTheLastRowNoReasonShows() {
    box->setToolTip("The list's own hint");
    // Every object is barred here, so a lookup held to the last object, as the mouse-move report
    // does it, would wrongly show its reason in the blank row.
    box->OnUnavailable = [](TDNDListBox*, TPrimalDNDObject*) { return QString("Needs Dodge"); };
    const QPoint below(10, 3 * 32 + 16);  // three objects, four rows
    QHelpEvent help(QEvent::ToolTip, below, box->mapToGlobal(below));
    QApplication::sendEvent(box.get(), &help);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), QString("The list's own hint"));
    QToolTip::hideText();
  }

  void withoutNumberColumnTheNameFillsTheRow() {
    box->SetShowNumberColumn(false);
    // The same point is 0xDD in an even row when the number cell is there; now it belongs to the
    // name cell.
    QCOMPARE(QColor(Picture().pixel(W() - 4, 4)), QColor(0xCC, 0xCC, 0xCC));
  }

  void paintHandlerGetsTheLastCell_data() {
    QTest::addColumn<bool>("numbers");
    QTest::newRow("number column") << true;
    QTest::newRow("name only") << false;
  }

  void paintHandlerGetsTheLastCell() {
    QFETCH(bool, numbers);
    box->SetShowNumberColumn(numbers);
    QList<QRect> rects;
    QStringList items;
    bool hadCanvas = true;
    box->OnPaint = [&](TDNDListBox* sender, const QRect& r, TPrimalDNDObject* o) {
      // Gathers the answer over all calls: one call without a canvas is enough to make it false.
      hadCanvas = hadCanvas && sender->Canvass() != nullptr;
      rects << r;
      items << NameOf(o);
      // What the handler draws lands in the row picture.
      sender->Canvass()->fillRect(QRect(r.right() - 3, r.top() + 1, 2, 2), Qt::blue);
    };
    const QImage shot = Picture();
    QVERIFY(hadCanvas);
    // The canvas exists only while a row is being painted, so a handler must not keep the pointer
    // for later.
    QCOMPARE(box->Canvass(), nullptr);
    QCOMPARE(items, QStringList({"Item 0", "Item 1", "Item 2"}));
    const int left = numbers ? W() - 33 : 1;
    const int right = numbers ? W() - 1 : W() - 1;  // exclusive
    // QRect built from two points includes both corners, hence right - 1. Row 1, for example,
    // covers y = 33 to 64.
    for (int i = 0; i < 3; ++i) QCOMPARE(rects[i], QRect(QPoint(left, i * 32 + 1), QPoint(right - 1, i * 32 + 32)));
    // The handler filled the two columns right - 3 and right - 2; this reads the second of them,
    // on the first filled line.
    QCOMPARE(QColor(shot.pixel(rects[1].right() - 2, rects[1].top() + 1)), QColor(Qt::blue));
  }

  void numberColumnFormat_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("half") << 2.5 << "2.5";
    // Values are shown with four significant digits: a third becomes 0.3333, 12.25 fits whole, and
    // 1234.6 loses its fraction and is rounded up.
    QTest::newRow("third") << 1.0 / 3.0 << "0.3333";
    QTest::newRow("zero") << 0.0 << "0";
    // Plain number formatting would write this as "-0", so the control has to turn it into a
    // simple zero.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -1.5 << "-1.5";
    QTest::newRow("twenty") << 20.0 << "20";
    QTest::newRow("four digits") << 12.25 << "12.25";
    QTest::newRow("rounded") << 1234.6 << "1235";
  }

  void numberColumnFormat() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(TDNDListBox::FormatValue(value), text);
  }

  // ---- assistive technology -----------------------------------------------------------
  QAccessibleInterface* Accessible() const { return QAccessible::queryAccessibleInterface(box.get()); }

  void accessibleListNamesItsRows() {
    box->setAccessibleName("Classes");
    objects[1]->SetValue(2.5);
    // Another group than the control's makes the row grey. Together with the invalid flag this
    // gives both marks, in the order "greyed, invalid".
    objects[2]->Group = 3;
    objects[2]->valid = false;
    QAccessibleInterface* a = Accessible();
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::List);
    QCOMPARE(a->text(QAccessible::Name), QString("Classes"));
    QCOMPARE(a->childCount(), 3);
    QStringList names, values, marks;
    for (int i = 0; i < a->childCount(); ++i) {
      QAccessibleInterface* row = a->child(i);
      QVERIFY(row && row->isValid());
      QCOMPARE(row->role(), QAccessible::ListItem);
      QCOMPARE(row->parent(), a);
      QCOMPARE(a->indexOfChild(row), i);
      names << row->text(QAccessible::Name);
      values << row->text(QAccessible::Value);
      marks << row->text(QAccessible::Description);
    }
    QCOMPARE(names, QStringList({"Item 0", "Item 1", "Item 2"}));
    QCOMPARE(values, QStringList({"0", "2.5", "0"}));
    QCOMPARE(marks, QStringList({"", "", "greyed, invalid"}));
    QCOMPARE(a->child(1)->valueInterface()->currentValue().toDouble(), 2.5);
    // The same row object answers again, and the row under a point is found.
    QCOMPARE(a->child(1), a->child(1));
    // childAt takes screen coordinates, so the point in the control is translated first.
    QCOMPARE(a->childAt(box->mapToGlobal(Text(1)).x(), box->mapToGlobal(Text(1)).y()), a->child(1));
    box->SetShowNumberColumn(false);
    QCOMPARE(a->child(1)->text(QAccessible::Value), QString());
    // Where no number is shown, none may be announced: both the text and the numeric interface go
    // away with the column.
    QVERIFY(!a->child(1)->valueInterface());
  }

  void accessibleActionsDoWhatClicksDo() {
    Record();
    QAccessibleActionInterface* row = Accessible()->child(1)->actionInterface();
    QVERIFY(row);
    QCOMPARE(row->actionNames(), QStringList({QAccessibleActionInterface::pressAction(),
                                              QAccessibleActionInterface::increaseAction(),
                                              QAccessibleActionInterface::decreaseAction()}));
    row->doAction(QAccessibleActionInterface::pressAction());
    row->doAction(QAccessibleActionInterface::increaseAction());
    row->doAction(QAccessibleActionInterface::decreaseAction());
    // The same log as clicks on row 1 and its two arrows would give, so the page's rules apply
    // whichever way the action comes.
    QCOMPARE(log, QStringList({"Select Item 1", "OnMax Item 1 false", "OnIncrease Item 1",
                               "Increase Item 1", "AfterIncrease Item 1", "OnDecrease Item 1",
                               "Decrease Item 1", "AfterDecrease Item 1"}));
    // A veto holds for assistive technology as it does for the arrow.
    log.clear();
    box->OnMax = [](TDNDListBox*, TPrimalDNDObject*, bool& atMax) { atMax = true; };
    row->doAction(QAccessibleActionInterface::increaseAction());
    // The new OnMax writes nothing itself, so an empty log shows that the action stopped before
    // OnIncrease.
    QCOMPARE(log, QStringList());
    QCOMPARE(objects[1]->GetValue(), 0.0);
  }

  void accessibleActionsFollowTheControlsSettings() {
    QAccessibleActionInterface* row = Accessible()->child(0)->actionInterface();
    box->SetShowButtons(false);
    QCOMPARE(row->actionNames(), QStringList());  // no OnSelect, no arrows
    // A client may ask for an action that is no longer offered. It must be ignored, not carried
    // out because the object could still step.
    row->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(objects[0]->GetValue(), 0.0);
    Record();
    // The interface was fetched before the settings changed and still answers with the present
    // ones: a select handler adds the press action, and hidden arrows keep the other two away.
    QCOMPARE(row->actionNames(), QStringList({QAccessibleActionInterface::pressAction()}));
  }

  void accessibleRowsFollowTheBoundList() {
    QAccessibleInterface* a = Accessible();
    QAccessibleInterface* last = a->child(2);
    Fill(2);  // the list shrinks under the control
    QCOMPARE(a->childCount(), 2);
    // A client may hold on to a row that no longer exists. The old object has been freed, so the
    // row has to check itself against the present list before it answers or acts.
    QVERIFY(!last->isValid());
    QCOMPARE(a->indexOfChild(last), -1);
    QVERIFY(!a->child(2));
    last->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());  // nothing happens
    box->SetBoundList(nullptr);
    QCOMPARE(a->childCount(), 0);
    // A scrolled-out row is reported off screen.
    Fill(6);
    box->SetBoundList(&list);
    QVERIFY(!a->child(0)->state().offscreen);
    // Four of the six rows fit, so child 5 is out of sight. It still counts as a child, but has no
    // rectangle on the screen.
    QVERIFY(a->child(5)->state().offscreen);
    QVERIFY(a->child(5)->rect().isEmpty());
  }

  // The events assistive technology hears: (event, child) pairs of the list control.
  static QList<QPair<int, int>>& Heard() {
    // Static because the observer is a plain function without access to the test object. It lasts
    // beyond one test, so it is cleared before use.
    static QList<QPair<int, int>> heard;
    return heard;
  }
  static TDNDListBox*& Listened() {
    static TDNDListBox* listened = nullptr;
    return listened;
  }
  static void Hear(QAccessibleEvent* event) {
    // Keeps out events of other widgets and other kinds, which would upset the exact comparison of
    // the pairs.
    if (event->object() == Listened() &&
        (event->type() == QAccessible::Focus || event->type() == QAccessible::Selection))
      Heard() << qMakePair(int(event->type()), event->child());
  }

  void screenReaderFollowsTheKeyboard() {
    Fill(10);
    box->repaint();
    Heard().clear();
    Listened() = box.get();
    // In place before the focus arrives, because focusing is itself announced: it makes the first
    // two pairs, both for child 0.
    SetListBoxEventObserver(&Hear);
    Focus();
    QTest::keyClick(box.get(), Qt::Key_Down);
    QTest::keyClick(box.get(), Qt::Key_Up);
    QTest::keyClick(box.get(), Qt::Key_Up);  // at the top: no move, nothing said
    QTest::keyClick(box.get(), Qt::Key_End);
    SetListBoxEventObserver(nullptr);
    Listened() = nullptr;
    const int focus = QAccessible::Focus, selection = QAccessible::Selection;
    const QList<QPair<int, int>> expected{{focus, 0}, {selection, 0}, {focus, 1}, {selection, 1},
                                          {focus, 0}, {selection, 0}, {focus, 9}, {selection, 9}};
    // Each move of the current row gives a focus event and then a selection event. The second Up
    // changes no row and so adds no pair.
    QCOMPARE(Heard(), expected);
    // The row's state says the same.
    QAccessibleInterface* row = Accessible()->child(9);
    QVERIFY(row->state().focused);
    QVERIFY(row->state().selected);
    QVERIFY(!Accessible()->child(0)->state().selected);
    QCOMPARE(Accessible()->focusChild(), row);
  }

  // ---- the filter field ---------------------------------------------------------------------------
  QStringList Shown() const {
    // Lists what the control shows at present, top to bottom: ItemCount and ItemAt count the rows
    // left by the filter, not those of the bound list.
    QStringList names;
    for (int i = 0; i < box->ItemCount(); ++i) names << NameOf(box->ItemAt(i));
    return names;
  }

  void filterShowsTheRowsContainingTheText() {
    FillNamed({"Barbarian", "Bard", "Cleric", "Druid", "Fighter", "Monk", "Paladin", "Ranger", "Rogue"});
    box->setAccessibleName("Available Classes");
    // The list's accessible name is set beforehand, because the field makes its own name from it.
    TListFilter* filter = AddListFilter(box.get());
    QCOMPARE(filter->accessibleName(), QString("Filter Available Classes"));
    box->repaint();
    QCOMPARE(filter->CountText(), QString("9"));
    QTest::keyClicks(filter, "AR");
    box->repaint();
    // The text may stand anywhere in the name and its case does not matter: "AR" finds both names
    // through their "ar".
    QCOMPARE(Shown(), QStringList({"Barbarian", "Bard"}));
    QCOMPARE(filter->CountText(), QString("2/9"));
    QCOMPARE(box->ScrollBar()->maximum(), 0);
    // The rows start under the field, and the shown rows are what a click reaches.
    Record();
    const int strip = TListFilter::FieldHeight;
    QCOMPARE(box->RowRect(0).top(), strip + 1);
    // The helpers count from the control's top edge, so the height of the field is added to reach
    // the same row below it.
    Click(Text(1) + QPoint(0, strip));
    Click(Up(0) + QPoint(0, strip));
    QCOMPARE(log, QStringList({"Select Bard", "OnMax Barbarian false", "OnIncrease Barbarian",
                               "Increase Barbarian", "AfterIncrease Barbarian"}));
    QTest::keyClicks(filter, "x");  // "ARx": nothing
    box->repaint();
    QCOMPARE(box->ItemCount(), 0);
    QCOMPARE(filter->CountText(), QString("0/9"));
    QTest::keyClick(filter, Qt::Key_Escape);
    box->repaint();
    QCOMPARE(filter->text(), QString());
    QCOMPARE(box->ItemCount(), 9);
    QCOMPARE(filter->CountText(), QString("9"));
  }

  void filterFollowsTheListAndKeepsTheCurrentRow() {
    FillNamed({"Alertness", "Dodge", "Mobility", "Spring Attack", "Power Attack", "Cleave"});
    TListFilter* filter = AddListFilter(box.get());
    Focus();
    QTest::keyClicks(box.get(), "p");  // type-ahead: Power Attack
    QCOMPARE(box->CurrentIndex(), 4);
    filter->setText("attack");
    QCOMPARE(Shown(), QStringList({"Spring Attack", "Power Attack"}));
    // The current row stays with its object: Power Attack was row 4 of the whole list and is row 1
    // of the filtered one. Keeping the number 4 would point past the end.
    QCOMPARE(box->CurrentIndex(), 1);
    // The page adds to its list; the next repaint shows the new row and count.
    objects.push_back(std::make_unique<TestObject>("Whirlwind Attack", &log));
    // Added straight to the bound list, without a word to the control or the field. Painting is
    // where both find out.
    list.Add(objects.back().get());
    box->repaint();
    QCOMPARE(Shown(), QStringList({"Spring Attack", "Power Attack", "Whirlwind Attack"}));
    QCOMPARE(filter->CountText(), QString("3/7"));
    // Down in the field goes on to the rows.
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Down);
    QVERIFY(box->hasFocus());
  }

  // ---- screens and palettes ---------------------------------------------------------------------------
  void crispAtTheScreensRatio() {
    // Run with QT_SCALE_FACTOR=2 (its own ctest entry): the text has detail
    // finer than a logical pixel, not 2 x 2 blocks of a scaled-up picture.
    const qreal ratio = box->devicePixelRatioF();
    const QImage shot = Picture();
    QCOMPARE(shot.devicePixelRatio(), ratio);
    // Checked at any ratio: the picture must have as many pixels as the screen uses for the
    // control. The part after the skip needs a ratio of 2.
    QCOMPARE(shot.width(), qRound(box->width() * ratio));
    if (ratio < 2) QSKIP("needs a device pixel ratio of 2");
    KeepPicture("listbox-ratio2.png");
    int fine = 0;
    // Looks at blocks of 2 x 2 device pixels within the first row. In a picture scaled up from
    // logical pixels all four are alike, so each block that differs is real detail.
    for (int y = 4; y + 1 < 60; y += 2)
      for (int x = 4; x + 1 < 2 * W(); x += 2)
        if (shot.pixel(x, y) != shot.pixel(x + 1, y) || shot.pixel(x, y) != shot.pixel(x, y + 1)) ++fine;
    QVERIFY2(fine > 20, qPrintable(QString::number(fine)));
  }

  void darkPaletteKeepsTheRowsReadable() {
    objects[1]->Group = 1;  // greyed
    objects[2]->valid = false;
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    box->setPalette(dark);
    QVERIFY(box->DarkRows());
    const QImage shot = Picture();
    KeepPicture("listbox-dark.png");
    // Each row: a dark cell with ink that differs from it clearly.
    for (int row = 0; row < 3; ++row) {
      // A point near the cell's corner, taken as the background colour against which the ink is
      // measured.
      const QColor cell(shot.pixel(3, row * 32 + 4));
      QVERIFY2(cell.lightness() < 128, qPrintable(QString("row %1").arg(row)));
      // The greatest difference in lightness found along a line through the middle of the name.
      // The loop ends before the number cell, whose different shade would otherwise count as ink.
      int best = 0;
      for (int x = 3; x < W() - 33; ++x)
        best = std::max(best, std::abs(QColor(shot.pixel(x, row * 32 + 17)).lightness() - cell.lightness()));
      QVERIFY2(best > 60, qPrintable(QString("row %1: %2").arg(row).arg(best)));
    }
    // A row painter's dark blue turns light.
    QVERIFY(box->RowInk(QColor(0x00, 0x00, 0x55)).lightness() > 128);
    box->setPalette(QPalette());
    QVERIFY(!box->DarkRows());
    // On a light palette the painter's colour is passed through unchanged; it is adapted for dark
    // rows only.
    QCOMPARE(box->RowInk(QColor(0x00, 0x00, 0x55)), QColor(0x00, 0x00, 0x55));
  }

  void longNamesAreNotCutOff() {
    objects[0]->SetName("Knowledge (architecture and engineering)");
    // Narrower than the fixture's list by 25 pixels, which the name cell loses.
    box->resize(225, ListHeight);
    // The name is drawn inside its own cell: the number cell and the frame stay untouched.
    const QImage shot = Picture();
    const QColor numberCell(0xDD, 0xDD, 0xDD);
    // This column is just inside the number cell, where a name running over its right edge would
    // leave ink.
    for (int y = 2; y < 32; ++y) QCOMPARE(QColor(shot.pixel(W() - 31, y)), numberCell);
    bool inked = false;
    for (int x = 1; x < 4 && !inked; ++x)
      for (int y = 2; y < 32 && !inked; ++y) inked = QColor(shot.pixel(x, y)) != QColor(0xCC, 0xCC, 0xCC);
    // The first three pixel columns must still have the plain cell colour.
    QVERIFY(!inked);  // centred with a margin, not run over the left edge
    KeepPicture("listbox-long-name.png");
  }
};

int main(int argc, char** argv) { return RunGuiTest<TestListBox>(argc, argv); }
#include "test_listbox.moc"
