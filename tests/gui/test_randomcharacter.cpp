// File > "Random Character...": the dialog driven with the mouse and the
// keyboard, and the wizard filled with a finished character the player can
// go on editing.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterCheck.h"
#include "model/DNDRandom.h"
#include "support/EditorTestSupport.h"
#include "support/GuiTestMain.h"
#include "ui/CharacterUndo.h"
#include "ui/FrmMain.h"
#include "ui/FrmRandomCharacter.h"
#include "ui/kit/Dialogs.h"
#include "world/DNDWorld.h"

using namespace editortest;

namespace {

// Opens the File menu with a click on the menu bar and clicks the entry.
void ClickFileMenu(TMain& w, const QString& entry) {
  QMenuBar* bar = w.menuBar();
  QAction* file = bar->actions().first();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
  QMenu* menu = nullptr;
  QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(menu));
  for (QAction* a : menu->actions())
    if (a->text() == entry) {
      const QPoint at = menu->actionGeometry(a).center();
      QTest::mouseMove(menu, at);
      QTest::mouseClick(menu, Qt::LeftButton, {}, at, 50);
      return;
    }
  menu->close();
  QFAIL(qPrintable(QStringLiteral("no File entry ") + entry));
}

// Chooses the entry of a list box by its text with the keyboard.
void ChooseText(QComboBox* list, const QString& text) {
  const int index = list->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  Choose(list, index);
  QCOMPARE(list->currentText(), text);
}

void TypeLevels(QSpinBox* box, int levels) {
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, QString::number(levels));
  QCOMPARE(box->value(), levels);
}

}  // namespace

class RandomCharacterTest : public TGuiTest {
  Q_OBJECT

public:
  RandomCharacterTest() : TGuiTest(3) {}

private slots:
  void theDialogFillsTheWizardWithAFinishedCharacter() {
    TMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A character just started: nothing to lose, nothing asked.
    w.PageCharacter().MarkSaved();
    bool answered = false;
    WhenModal<TRandomCharacter>([&](TRandomCharacter* d) {
      ChooseText(d->RaceSelect, QStringLiteral("Dwarf"));
      ChooseText(d->ClassSelect[0], QStringLiteral("Fighter"));
      TypeLevels(d->LevelEdit[0], 7);
      ChooseText(d->ClassSelect[1], QStringLiteral("Cleric"));
      TypeLevels(d->LevelEdit[1], 2);
      ChooseText(d->AlignmentSelect, QStringLiteral("Lawful Good"));
      ChooseText(d->GenderSelect, QStringLiteral("Female"));
      ChooseText(d->HitPointsSelect, QStringLiteral("Average"));
      Type(d->NameEdit, QStringLiteral("Brunna"));
      Type(d->SeedEdit, QStringLiteral("42"));
      KeepPicture(d, QStringLiteral("random-character"));
      QTest::mouseClick(d->OkBtn, Qt::LeftButton);
      answered = true;
    });
    ClickFileMenu(w, QStringLiteral("Random Character..."));
    QTRY_VERIFY(answered);

    TCharacter& c = w.PageCharacter();
    QCOMPARE(QString::fromStdString(c.GetName()), QStringLiteral("Brunna"));
    QVERIFY(c.Race && c.Race->GetName() == "Dwarf");
    QCOMPARE(c.Classes.Count(), 2);
    QCOMPARE(c.Classes.Items(0)->Level, 7);
    QCOMPARE(c.Classes.Items(1)->Level, 2);
    QCOMPARE(c.Alignment, AlignmentCode(0));
    QCOMPARE(c.Gender, 1);
    c.Recalculate();
    QCOMPARE(CheckCharacter(c), std::vector<std::string>());
    // A new character: saving asks for a file, nothing overwrites the last one.
    QVERIFY(c.Modified());
    QVERIFY(Dialogs::Shown().isEmpty());
    // The pages show it: the class selector holds both classes.
    auto* selector = w.findChild<QComboBox*>(QStringLiteral("ClassSelector"));
    if (selector) QCOMPARE(selector->count(), 2);

    // The same choices and seed make the same character; the player's edits
    // before are asked about first.
    const std::string first = c.SaveToBytes();
    QVERIFY(c.Modified());  // built, not saved
    Dialogs::SetNextAnswer(TAnswer::Ok);
    answered = false;
    WhenModal<TRandomCharacter>([&](TRandomCharacter* d) {
      // The last choices are offered again, all but the seed.
      QCOMPARE(d->RaceSelect->currentText(), QStringLiteral("Dwarf"));
      QCOMPARE(d->ClassSelect[0]->currentText(), QStringLiteral("Fighter"));
      QCOMPARE(d->LevelEdit[0]->value(), 7);
      QCOMPARE(d->ClassSelect[1]->currentText(), QStringLiteral("Cleric"));
      QCOMPARE(d->LevelEdit[1]->value(), 2);
      QCOMPARE(d->ClassSelect[2]->currentText(), QStringLiteral("(none)"));
      QCOMPARE(d->AlignmentSelect->currentText(), QStringLiteral("Lawful Good"));
      QCOMPARE(d->GenderSelect->currentText(), QStringLiteral("Female"));
      QCOMPARE(d->HitPointsSelect->currentText(), QStringLiteral("Average"));
      QCOMPARE(d->NameEdit->text(), QStringLiteral("Brunna"));
      QCOMPARE(d->SeedEdit->text(), QString());
      Type(d->SeedEdit, QStringLiteral("42"));
      QTest::mouseClick(d->OkBtn, Qt::LeftButton);
      answered = true;
    });
    ClickFileMenu(w, QStringLiteral("Random Character..."));
    QTRY_VERIFY(answered);
    QCOMPARE(Dialogs::Shown().size(), 1);
    QVERIFY(Dialogs::Shown().first().startsWith(QStringLiteral("Are you sure you want to create a new character?")));
    QVERIFY(w.PageCharacter().SaveToBytes() == first);

    // One step of the Edit menu: the second build gave the same bytes, so
    // the step undone is the first build's, and the character before it (a
    // new one, blank) is back; redone, the built one is back.
    QCOMPARE(w.Undo->UndoAction->text(), QStringLiteral("&Undo Random character"));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(w.PageCharacter().Classes.Empty());
    focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(w.PageCharacter().Classes.Count(), 2);
    QVERIFY(w.PageCharacter().SaveToBytes() == first);
  }

  // Undone, a random character gives back the character the player had.
  void undoGivesBackTheCharacterBefore() {
    TMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    TCharacter& c = w.PageCharacter();
    c.SetName("Before");
    c.AddClass(World().FindClass("Rogue"))->SetLevel(2);
    w.RefreshClassSelector();
    w.RefreshCharacter();
    const std::string before = c.SaveToBytes();
    Dialogs::SetNextAnswer(TAnswer::Ok);  // the changed character may go
    bool answered = false;
    WhenModal<TRandomCharacter>([&](TRandomCharacter* d) {
      ChooseText(d->RaceSelect, QStringLiteral("Elf"));
      ChooseText(d->ClassSelect[0], QStringLiteral("Wizard"));
      TypeLevels(d->LevelEdit[0], 3);
      Type(d->SeedEdit, QStringLiteral("7"));
      QTest::mouseClick(d->OkBtn, Qt::LeftButton);
      answered = true;
    });
    ClickFileMenu(w, QStringLiteral("Random Character..."));
    QTRY_VERIFY(answered);
    QCOMPARE(c.Classes.Count(), 1);
    const std::string built = c.SaveToBytes();
    QCOMPARE(w.Undo->UndoAction->text(), QStringLiteral("&Undo Random character"));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(c.SaveToBytes() == before);
    QCOMPARE(c.GetName(), std::string("Before"));
    focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(c.SaveToBytes() == built);
  }

  void cancelLeavesTheCharacterAndABadSeedIsRefused() {
    TMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A character just started: nothing to lose, nothing asked.
    w.PageCharacter().MarkSaved();
    TCharacter& c = w.PageCharacter();
    const std::string before = c.SaveToBytes();
    bool cancelled = false;
    WhenModal<TRandomCharacter>([&](TRandomCharacter* d) {
      Type(d->SeedEdit, QStringLiteral("forty-two"));
      QTest::mouseClick(d->OkBtn, Qt::LeftButton);
      // Still open: the seed is refused with a word.
      QVERIFY(d->isVisible());
      QCOMPARE(Dialogs::Shown().size(), 1);
      QVERIFY(Dialogs::Shown().first().startsWith(QStringLiteral("The seed must be a whole number")));
      QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
      cancelled = true;
    });
    ClickFileMenu(w, QStringLiteral("Random Character..."));
    QTRY_VERIFY(cancelled);
    QVERIFY(c.SaveToBytes() == before);
    QVERIFY(c.Classes.Empty());
  }

  void aRequestTheRulesRefuseIsSaidAndLeavesANewCharacter() {
    TMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A character just started: nothing to lose, nothing asked.
    w.PageCharacter().MarkSaved();
    bool answered = false;
    WhenModal<TRandomCharacter>([&](TRandomCharacter* d) {
      ChooseText(d->RaceSelect, QStringLiteral("Human"));
      ChooseText(d->ClassSelect[0], QStringLiteral("Dwarven Defender"));
      QTest::mouseClick(d->OkBtn, Qt::LeftButton);
      answered = true;
    });
    ClickFileMenu(w, QStringLiteral("Random Character..."));
    QTRY_VERIFY(answered);
    QTRY_COMPARE(Dialogs::Shown().size(), 1);
    QVERIFY(Dialogs::Shown().first().startsWith(QStringLiteral("Cannot take Dwarven Defender")));
    QVERIFY(w.PageCharacter().Classes.Empty());
  }
};

int main(int argc, char** argv) { return RunGuiTest<RandomCharacterTest>(argc, argv); }

#include "test_randomcharacter.moc"
