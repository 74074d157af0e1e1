// Number fields of the kit, typed into as a game master types: a text that
// is not a number is marked and its reason given at once, and a window asks
// before it stores.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "support/GuiTestMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/NumberField.h"

namespace {
// A window of two pages with one number field each, the second 0 to 255
// and never empty.
struct TTwoPages {
  // Held by value, and the pages hang below it in Qt's object tree, so the raw pointers that
  // follow are valid just as long as this struct lives.
  QDialog window;
  QTabWidget* pages;
  QLineEdit* speed;
  QLineEdit* group;
  QLineEdit* plain;

  TTwoPages() {
    auto* layout = new QVBoxLayout(&window);
    pages = new QTabWidget(&window);
    layout->addWidget(pages);
    // Created without a parent: addTab takes the page over, and the boxes on it go with the page.
    auto* first = new QWidget;
    speed = new QLineEdit(first);
    plain = new QLineEdit(first);
    // The page has no layout, so without this move the box would lie on top of the Speed box at
    // the same corner.
    plain->move(0, 30);
    pages->addTab(first, QStringLiteral("General"));
    auto* second = new QWidget;
    group = new QLineEdit(second);
    pages->addTab(second, QStringLiteral("Misc"));
    MakeNumberField(speed, QStringLiteral("Speed"));
    // The range is 0 to 255, and the false is what makes an empty text a problem here. Speed is
    // set up without limits and may stay empty.
    MakeNumberField(group, QStringLiteral("Ability Group"), {0, 255, false});
    // Starts with a valid number, since an empty Ability Group would already be refused before a
    // test has typed a thing.
    group->setText(QStringLiteral("3"));
    window.show();
  }
};

// Replaces the whole text by key events. The selection makes the first key overwrite the old text;
// an empty text has no key to send, so Backspace deletes the selection instead.
void Retype(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
  else QTest::keyClicks(box, text);
}

// Takes any visible action on the box for the mark, so a hidden action does not count.
bool Marked(const QLineEdit* box) {
  for (const QAction* a : box->actions())
    if (a->isVisible()) return true;
  return false;
}
}  // namespace

class NumberFieldTest : public TGuiTest {
  Q_OBJECT

private slots:
  void aBadTextIsMarkedWithItsReasonAsItIsTyped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    // An empty second column means that the text is accepted and no mark is expected.
    QTest::newRow("number") << "30" << "";
    QTest::newRow("signed") << "-5" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unit") << "30ft" << "\"30ft\" is not a whole number";
    QTest::newRow("fraction") << "1.5" << "\"1.5\" is not a whole number";
    // Eleven digits are beyond a 32-bit int, whose maximum is 2147483647, so this gets its own
    // reason though it is a whole number.
    QTest::newRow("too large") << "99999999999" << "\"99999999999\" is too large a number";
  }
  void aBadTextIsMarkedWithItsReasonAsItIsTyped() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    TTwoPages w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    Retype(w.speed, text);
    QCOMPARE(NumberFieldProblem(w.speed), problem);
    QCOMPARE(Marked(w.speed), !problem.isEmpty());
    QCOMPARE(w.speed->toolTip(), problem);
    QCOMPARE(w.speed->accessibleDescription(), problem);
    QCOMPARE(NumberFieldProblem(w.plain), QString());  // a plain box is no number field
    // Typing on to a number takes the mark away.
    Retype(w.speed, QStringLiteral("20"));
    QVERIFY(!Marked(w.speed));
    QCOMPARE(w.speed->accessibleDescription(), QString());
  }

  void aRangeAndANeededNumberAreNamed() {
    TTwoPages w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // The box sits on the second page, which must be in front before the box can take the focus.
    w.pages->setCurrentIndex(1);
    Retype(w.group, QStringLiteral("256"));
    QCOMPARE(NumberFieldProblem(w.group), QStringLiteral("\"256\" is more than 255"));
    // 256 and -1 are the first values outside the range on either side.
    Retype(w.group, QStringLiteral("-1"));
    QCOMPARE(NumberFieldProblem(w.group), QStringLiteral("\"-1\" is less than 0"));
    Retype(w.group, QString());
    QCOMPARE(NumberFieldProblem(w.group), QStringLiteral("a number is needed"));
  }

  void theWindowRefusesToStoreAndShowsTheBadField() {
    TTwoPages w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(NumberFieldsAccepted(&w.window));
    w.pages->setCurrentIndex(1);
    Retype(w.group, QStringLiteral("x"));
    w.pages->setCurrentIndex(0);
    // This text is no number either, but the box was never made a number field, so the refusal
    // below must come from the Ability Group on the hidden page.
    Retype(w.plain, QStringLiteral("anything"));
    QVERIFY(!NumberFieldsAccepted(&w.window));
    // Page 0 was in front before the call: the check itself turns to the page of the bad field,
    // focuses it and selects its text for retyping.
    QCOMPARE(w.pages->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), w.group);
    QCOMPARE(w.group->selectedText(), QStringLiteral("x"));
    // The whole list is compared, which also proves that the accepted call at the start showed no
    // message.
    QCOMPARE(Dialogs::Shown(), QStringList{QStringLiteral(
                                   "Ability Group: \"x\" is not a whole number. Nothing was stored: type a number "
                                   "from 0 to 255.")});
    QCOMPARE(Dialogs::ShownIcons().back(), Dialogs::TIcon::Warning);

    // With two bad fields, the one in view is named first.
    Retype(w.speed, QStringLiteral("fast"));
    // The refusal above left the second page in front, so the test turns back to put Speed in
    // view.
    w.pages->setCurrentIndex(0);
    QVERIFY(!NumberFieldsAccepted(&w.window));
    QVERIFY(Dialogs::Shown().last().startsWith(QStringLiteral("Speed: \"fast\" is not a whole number")));
    // Speed has no limits and may be empty, so the advice names no range and offers emptying the
    // field.
    QVERIFY(Dialogs::Shown().last().endsWith(QStringLiteral("type a whole number, or empty the field.")));
    Retype(w.speed, QString());
    Retype(w.group, QStringLiteral("12"));
    QVERIFY(NumberFieldsAccepted(&w.window));
    // Still the two refusals: the accepted call added no message.
    QCOMPARE(Dialogs::Shown().size(), 2);
  }
};

int main(int argc, char** argv) { return RunGuiTest<NumberFieldTest>(argc, argv); }
#include "test_numberfield.moc"
