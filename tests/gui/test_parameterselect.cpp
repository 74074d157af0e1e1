// The parameter window, clicked as a player clicks it, and the Dialogs seam
// through which every caller runs it.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "model/DNDObjects.h"
#include "support/GuiTestMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/FrmParameterSelect.h"

namespace {
// The centre of a row of the list, in the list's viewport.
QPoint RowCentre(QListWidget* list, int row) {
  return list->visualItemRect(list->item(row)).center();
}

void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, RowCentre(list, row));
}
}  // namespace

class ParameterSelectTest : public TGuiTest {
  Q_OBJECT

private slots:
  void formTextsAndFirstEntrySelected() {
    TParameterSelect w;
    w.SetOptions({"Longsword", "Rapier", "Greataxe"});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("ParameterSelect"));
    QCOMPARE(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(w.isSizeGripEnabled());
    QCOMPARE(w.Prompt->text(),
             QStringLiteral("You are required to select one of the options below before I can add this."));
    QCOMPARE(w.OkBtn->text(), QStringLiteral("&Ok"));
    QCOMPARE(w.CancelBtn->text(), QStringLiteral("&Cancel"));
    QVERIFY(w.OkBtn->isDefault());
    QCOMPARE(w.ParameterList->count(), 3);
    QCOMPARE(w.SelectedText(), QStringLiteral("Longsword"));
    QVERIFY(w.OkBtn->isEnabled());
    // The prompt wraps inside the window instead of being cut off.
    QVERIFY(w.Prompt->height() > w.Prompt->fontMetrics().height());
  }

  void clickedOptionIsTakenWithOk() {
    TParameterSelect w;
    w.SetOptions({"Longsword", "Rapier", "Greataxe"});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ClickRow(w.ParameterList, 2);
    QCOMPARE(w.SelectedText(), QStringLiteral("Greataxe"));
    QTest::mouseClick(w.OkBtn, Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
    QCOMPARE(w.SelectedText(), QStringLiteral("Greataxe"));
  }

  void cancelAndEscapeReject() {
    for (bool byKey : {false, true}) {
      TParameterSelect w;
      w.SetOptions({"Longsword", "Rapier"});
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      ClickRow(w.ParameterList, 1);
      if (byKey)
        QTest::keyClick(&w, Qt::Key_Escape);
      else
        QTest::mouseClick(w.CancelBtn, Qt::LeftButton);
      QCOMPARE(w.result(), int(QDialog::Rejected));
      QVERIFY(!w.isVisible());
    }
  }

  void keyboardChoiceAndEnter() {
    TParameterSelect w;
    w.SetOptions({"Longsword", "Rapier", "Greataxe"});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ParameterList->setFocus();
    QTest::keyClick(w.ParameterList, Qt::Key_Down);
    QCOMPARE(w.SelectedText(), QStringLiteral("Rapier"));
    QTest::keyClick(w.ParameterList, Qt::Key_Return);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.SelectedText(), QStringLiteral("Rapier"));
  }

  void doubleClickTakesTheOption() {
    TParameterSelect w;
    w.SetOptions({"Longsword", "Rapier"});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The press of a double click comes first, as from a real mouse.
    ClickRow(w.ParameterList, 1);
    QTest::mouseDClick(w.ParameterList->viewport(), Qt::LeftButton, Qt::NoModifier,
                       RowCentre(w.ParameterList, 1));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.SelectedText(), QStringLiteral("Rapier"));
  }

  // Without a selected option OK would hand back an empty parameter.
  void okNeedsASelection() {
    TParameterSelect w;
    w.SetOptions({});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.OkBtn->isEnabled());
    QCOMPARE(w.SelectedText(), QString());

    w.SetOptions({"Rapier"});
    QVERIFY(w.OkBtn->isEnabled());
    ClickRow(w.ParameterList, 0, Qt::ControlModifier);  // deselects
    QCOMPARE(w.SelectedText(), QString());
    QVERIFY(!w.OkBtn->isEnabled());
    QTest::keyClick(&w, Qt::Key_Return);
    QVERIFY(w.isVisible());
  }

  // The second fill: names of catalogue skills and of trained skills (with
  // their parameter), in list order, 8-bit text shown as Unicode.
  void skillListNames() {
    TBaseSkill craft, lore, jump;
    craft.SetName("Craft");
    lore.SetName("Kn\xf6wledge");
    jump.SetName("Jump");
    TBaseSkillList catalogue;
    catalogue.Add(&craft);
    catalogue.Add(&lore);
    catalogue.Add(&jump);

    TSkillList trained;
    auto* a = new TTrainedSkill(&craft, &trained);
    a->Parameter = "Bowmaking";
    new TTrainedSkill(&jump, &trained);

    struct Case {
      const TPrimalDNDList* List;
      QStringList Names;
    };
    for (const Case& c : {Case{&catalogue, {"Craft", QStringLiteral("Kn\u00f6wledge"), "Jump"}},
                          Case{&trained, {"Craft (Bowmaking)", "Jump"}}}) {
      TParameterSelect w;
      w.SetOptions({"left over"});
      w.SetSkillNames(*c.List);
      QCOMPARE(w.Options(), c.Names);
      QCOMPARE(w.SelectedText(), c.Names.first());
    }
    trained.FreeAll();
  }

  // Tests answer the window through the seam: a queued row, a queued cancel,
  // or, with nothing queued, a cancel; every opening is recorded.
  void seamAnswersAndRecords() {
    Dialogs::SetNextParameter(1);
    Dialogs::SetNextParameter(-1);
    Dialogs::SetNextParameter(7);  // no such row
    QString chosen = "untouched";
    QVERIFY(Dialogs::SelectParameter(nullptr, {"a", "b"}, chosen));
    QCOMPARE(chosen, QStringLiteral("b"));
    chosen = "untouched";
    QVERIFY(!Dialogs::SelectParameter(nullptr, {"a", "b"}, chosen));
    QVERIFY(!Dialogs::SelectParameter(nullptr, {"a", "b"}, chosen));
    QVERIFY(!Dialogs::SelectParameter(nullptr, {"c"}, chosen));
    QCOMPARE(chosen, QStringLiteral("untouched"));

    TBaseSkill swim;
    swim.SetName("Swim");
    TBaseSkillList skills;
    skills.Add(&swim);
    Dialogs::SetNextParameter(0);
    QVERIFY(Dialogs::SelectSkillParameter(nullptr, skills, chosen));
    QCOMPARE(chosen, QStringLiteral("Swim"));
    QCOMPARE(Dialogs::OfferedParameters(),
             (QList<QStringList>{{"a", "b"}, {"a", "b"}, {"a", "b"}, {"c"}, {"Swim"}}));
  }

  // Outside test mode the real window runs modally; the player clicks in it.
  void realWindowRunsModally() {
    Dialogs::SetTestMode(false);
    for (bool ok : {true, false}) {
      bool seen = false;
      // Polls until the window is up; gives up by closing whatever is modal
      // so that a fault fails the test instead of hanging it.
      int tries = 0;
      QTimer poll;
      poll.setInterval(10);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* w = qobject_cast<TParameterSelect*>(modal);
        if (!w) {
          if (++tries > 300 && modal) modal->close();
          return;
        }
        poll.stop();
        seen = true;
        ClickRow(w->ParameterList, 1);
        QTest::mouseClick(ok ? w->OkBtn : w->CancelBtn, Qt::LeftButton);
      });
      poll.start();
      QString chosen;
      bool accepted = Dialogs::SelectParameter(nullptr, {"Longsword", "Rapier"}, chosen);
      QVERIFY(seen);
      QCOMPARE(accepted, ok);
      QCOMPARE(chosen, ok ? QStringLiteral("Rapier") : QString());
    }
    Dialogs::SetTestMode(true);
  }
};

int main(int argc, char** argv) { return RunGuiTest<ParameterSelectTest>(argc, argv); }
#include "test_parameterselect.moc"
