// The random name window: its layout, the candidates it draws for each kind
// of name, re-rolling and selecting a name with the mouse.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "generators/DNDNames.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/FrmRandomName.h"

namespace {
// Rolls that make the syllable builder answer "Xarils".
const std::vector<int> Xarils = {23, 0, 12, 22, 0};

// Turns a list entry into the form the labels show: trimmed, lower case, first letter raised, so
// "JAMES" becomes "James". At least one character must be left after trimming, because name[0] is
// written.
QString Capitalised(const std::string& entry) {
  QString name = QString::fromLatin1(entry).trimmed().toLower();
  name[0] = name[0].toUpper();
  return name;
}

// 48 draws: each candidate k from the list entry k, not reversed.
std::vector<int> ListEntriesInOrder() {
  std::vector<int> rolls;
  // Three rolls make one candidate: 1 takes the name from the list, k is the index, 0 leaves it
  // unreversed. Candidate 13 uses 1, 13, 0, and all 48 together use 144 rolls.
  for (int k = 0; k < 48; ++k) rolls.insert(rolls.end(), {1, k, 0});
  return rolls;
}
}  // namespace

// Most checks here replace chance with a script: ScriptRandom queues the rolls, the window draws
// them, and ScriptedRollsLeft tells whether all were used. The 48 candidates fill four columns of
// twelve from top to bottom, so candidate k stands in column k / 12, row k % 12.
class RandomNameTest : public TGuiTest {
  Q_OBJECT

public:
  RandomNameTest() : TGuiTest(5) {}

private slots:
  void layoutOfTheWindow() {
    QWidget main;
    main.setGeometry(100, 100, 589, 492);
    TRandomName w(&main);
    QCOMPARE(w.windowTitle(), QStringLiteral("Random Name"));
    QCOMPARE(w.size(), QSize(487, 343));
    QVERIFY(w.windowFlags() & Qt::Tool);
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    // The hint combines the minimize and the maximize bit, so this demands that neither is set.
    QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(w.ComboBox1->count(), 3);
    QCOMPARE(w.ComboBox1->itemText(0), QStringLiteral("Male names"));
    QCOMPARE(w.ComboBox1->itemText(1), QStringLiteral("Female names"));
    QCOMPARE(w.ComboBox1->itemText(2), QStringLiteral("Neuter names"));
    QCOMPARE(w.ComboBox1->currentIndex(), 0);
    QCOMPARE(w.RerollBtn->text(), QStringLiteral("&Reroll"));
    QCOMPARE(w.HelpText->text(),
             QStringLiteral("Click a name to select it or click reroll to generate other names."));
    for (int c = 0; c < TRandomName::Columns; ++c) {
      for (int r = 0; r < TRandomName::Rows; ++r) {
        QLabel* label = w.NameLabel(c, r);
        // Columns are 120 pixels apart and rows 20. The last label, column 3 and row 11, sits at
        // (385, 270), inside the 487 x 343 window.
        QCOMPARE(label->pos(), QPoint(120 * c + 25, 20 * r + 50));
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        // The constructor has already drawn names; no reroll has happened yet.
        QVERIFY2(!label->text().isEmpty(), "every label gets a name at once");
      }
    }
  }

  void rerollFillsColumnByColumnForTheChosenKind() {
    TRandomName w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The script is set after the window is built, because the constructor draws names of its own
    // and would use up these rolls.
    ScriptRandom(ListEntriesInOrder());
    QTest::mouseClick(w.RerollBtn, Qt::LeftButton);
    // Nothing left over means the reroll took the full 144 rolls, three for each label.
    QCOMPARE(ScriptedRollsLeft(), std::size_t(0));
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 12; ++r)
        QCOMPARE(w.NameLabel(c, r)->text(), Capitalised(MaleNames()[c * 12 + r]));
    QCOMPARE(w.NameLabel(0, 0)->text(), QStringLiteral("James"));
    QCOMPARE(w.NameLabel(0, 1)->text(), QStringLiteral("John"));

    // Choosing another kind in the drop-down rolls anew from that list.
    ScriptRandom(ListEntriesInOrder());
    w.ComboBox1->setFocus();
    // Down moves the selector from the first kind to the second. That change alone has to draw the
    // new names, since the button is not pressed.
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("Female names"));
    QCOMPARE(ScriptedRollsLeft(), std::size_t(0));
    for (int k = 0; k < 48; ++k)
      QCOMPARE(w.NameLabel(k / 12, k % 12)->text(), Capitalised(FemaleNames()[k]));

    // Neuter names all come from the syllable builder, whatever the first roll.
    std::vector<int> rolls;
    for (int k = 0; k < 48; ++k) {
      // The first roll alternates between 1 and 2, and the five syllable rolls follow, six for
      // each name and 288 in all. Both values must lead to "Xarils".
      rolls.push_back(1 + k % 2);
      rolls.insert(rolls.end(), Xarils.begin(), Xarils.end());
    }
    ScriptRandom(rolls);
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("Neuter names"));
    QCOMPARE(ScriptedRollsLeft(), std::size_t(0));
    for (int k = 0; k < 48; ++k) QCOMPARE(w.NameLabel(k / 12, k % 12)->text(), QStringLiteral("Xarils"));
  }

  // Uses real random rolls, so it checks the form of a name and not its text: 3 kinds, 20 rounds
  // and 48 labels make 2880 names.
  void unscriptedCandidatesLookLikeNames() {
    TRandomName w(nullptr);
    for (int choice = 0; choice < 3; ++choice) {
      w.ComboBox1->setCurrentIndex(choice);
      for (int round = 0; round < 20; ++round) {
        // Called directly because selecting index 0 on the first pass changes nothing and so would
        // not roll by itself.
        w.Button1Click();
        for (int k = 0; k < 48; ++k) {
          const QString name = w.NameLabel(k / 12, k % 12)->text();
          QVERIFY2(name.size() >= 2 && name.size() <= 15, qPrintable(name));
          QVERIFY2(name[0].isUpper(), qPrintable(name));
          // Rules out a second capital; characters without case, such as a hyphen, pass.
          QVERIFY2(name.mid(1) == name.mid(1).toLower(), qPrintable(name));
        }
      }
    }
  }

  void clickingANameSelectsItAndClosesWithOk() {
    TRandomName w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLabel* label = w.NameLabel(2, 7);
    // Read before the click, which closes the window.
    const QString name = label->text();
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(w.SelectedName, name);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
  }

  // Without a mouse: Tab from the selector reaches the names, Enter takes one.
  void aNameChosenByKeyboard() {
    TRandomName w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    // Key clicks go to the application's focus widget, and there is none until the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLabel* second = w.NameLabel(0, 1);
    // Sends each Tab to whichever widget has the focus at that moment and stops at the second
    // name. The limit of five keeps a broken tab order from looping for ever.
    for (int k = 0; k < 5 && !second->hasFocus(); ++k) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    // The focused name is marked by a plain box frame, so a keyboard user can see where he is.
    QCOMPARE(second->frameStyle(), int(QFrame::Box | QFrame::Plain));
    const QString name = second->text();
    QTest::keyClick(second, Qt::Key_Return);
    QCOMPARE(w.SelectedName, name);
    QCOMPARE(w.result(), int(QDialog::Accepted));
  }

  void closingWithoutAClickSelectsNothing() {
    TRandomName w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Escape rejects the dialog, and SelectedName must still be empty.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(w.SelectedName.isEmpty());
  }

  void chooseShowsTheWindowModallyForTheGender() {
    struct TCase {
      int Choice;
      const char* Kind;
      bool Click;
    };
    // The last case repeats the female names but leaves with Escape, to cover the cancelled path.
    const TCase cases[] = {{0, "Male names", true}, {1, "Female names", true},
                           {2, "Neuter names", true}, {1, "Female names", false}};
    for (const TCase& c : cases) {
      QString kind, clicked;
      // Choose does not return until its window closes, so the click or Escape is queued
      // beforehand. The timer fires once the dialog's own event loop is running; without it the
      // test would wait there for ever.
      QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TRandomName*>(QApplication::activeModalWidget());
        QVERIFY(w);
        kind = w->ComboBox1->currentText();
        if (c.Click) {
          // The last label of the grid; its text is read while the window is still open.
          clicked = w->NameLabel(3, 11)->text();
          QTest::mouseClick(w->NameLabel(3, 11), Qt::LeftButton);
        } else {
          QTest::keyClick(w, Qt::Key_Escape);
        }
      });
      // A marker that shows whether Choose wrote to the name: after Escape it must return false
      // and leave this text alone.
      QString name = QStringLiteral("unchanged");
      QCOMPARE(TRandomName::Choose(nullptr, c.Choice, name), c.Click);
      QCOMPARE(kind, QString::fromLatin1(c.Kind));
      QCOMPARE(name, c.Click ? clicked : QStringLiteral("unchanged"));
      // The dialog must be gone before the next case, whose timer looks for the active modal
      // window again.
      QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
  }

  void screenshot() {
    TRandomName w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Pictures are saved only when the variable names a folder, which must already exist because
    // saving does not create it. Otherwise the test just shows the window.
    const QString dir = qEnvironmentVariable("TAMSHOLT_SHOTS");
    if (!dir.isEmpty()) {
      QVERIFY(w.grab().save(dir + QStringLiteral("/randomname-male.png")));
      w.ComboBox1->setCurrentIndex(2);
      w.Button1Click();
      QVERIFY(w.grab().save(dir + QStringLiteral("/randomname-neuter.png")));
    }
  }
};

int main(int argc, char** argv) { return RunGuiTest<RandomNameTest>(argc, argv); }
#include "test_randomname.moc"
