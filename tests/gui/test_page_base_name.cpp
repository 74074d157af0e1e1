// The Base page's name dice: the random name window opens for the chosen
// gender, and the clicked name becomes the character's name.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/FrmRandomName.h"
#include "ui/PageBase.h"
#include "ui/kit/Dialogs.h"

// Drives the name dice on the main window's Base page with real clicks and key presses. Each case
// selects a gender, rolls, and answers the modal name window from a queued timer, because the
// click that opens it returns only after it closes. A clicked name must reach the page, the
// character and the window title; Escape must change nothing. One window serves all the cases, so
// the name chosen in one is the starting point of the next.
class BaseNameDiceTest : public TGuiTest {
  Q_OBJECT

public:
  BaseNameDiceTest() : TGuiTest(21) {}

private slots:
  void nameDiceOpensTheWindowForTheGenderAndTakesTheClickedName() {
    struct TCase {
      int Gender;
      const char* Kind;
      bool Click;
    };
    // The cancelled case comes last, so the name it must leave alone is one chosen by a click.
    const TCase cases[] = {{0, "Male names", true},
                           {1, "Female names", true},
                           {2, "Neuter names", true},
                           {1, "Female names", false}};
    TMain w;
    w.show();
    TBasePage* base = w.BasePage;
    QTest::mouseClick(w.BtnNav[0], Qt::LeftButton);
    QCOMPARE(base->SpeedButton7->toolTip(), QStringLiteral("Roll a random name"));
    for (const TCase& c : cases) {
      base->GenderSelector->setFocus();
      // Home returns to row 0, so the number of Down presses equals the gender whatever the
      // previous case left selected.
      QTest::keyClick(base->GenderSelector, Qt::Key_Home);
      for (int i = 0; i < c.Gender; ++i) QTest::keyClick(base->GenderSelector, Qt::Key_Down);
      QCOMPARE(w.Character->Gender, c.Gender);
      const std::string before = w.Character->GetName();
      QString kind, clicked;
      // Queued before the click: it fires inside the modal window's own event loop. The captured
      // locals are still alive then.
      QTimer::singleShot(0, [&] {
        auto* names = qobject_cast<TRandomName*>(QApplication::activeModalWidget());
        QVERIFY(names);
        kind = names->ComboBox1->currentText();
        if (c.Click) {
          // Read before the click, since the click closes the window and its labels go with it.
          clicked = names->NameLabel(1, 4)->text();
          QTest::mouseClick(names->NameLabel(1, 4), Qt::LeftButton);
        } else {
          QTest::keyClick(names, Qt::Key_Escape);
        }
      });
      QTest::mouseClick(base->SpeedButton7, Qt::LeftButton);
      QCOMPARE(kind, QString::fromLatin1(c.Kind));
      QVERIFY(QApplication::activeModalWidget() == nullptr);
      QVERIFY(w.findChildren<TRandomName*>().isEmpty());  // freed in every case
      if (c.Click) {
        QVERIFY(!clicked.isEmpty());
        QCOMPARE(base->Name->text(), clicked);
        QCOMPARE(w.Character->GetName(), clicked.toStdString());
        QVERIFY2(w.windowTitle().startsWith(QStringLiteral("*Tamsholt 3e - ") + clicked + " - "),
                 qPrintable(w.windowTitle()));
      } else {
        QCOMPARE(w.Character->GetName(), before);
        QCOMPARE(base->Name->text(), QString::fromStdString(before));
      }
    }
  }
};

int main(int argc, char** argv) { return RunGuiTest<BaseNameDiceTest>(argc, argv); }
#include "test_page_base_name.moc"
