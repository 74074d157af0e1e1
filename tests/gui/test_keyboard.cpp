// The wizard by keyboard alone: Tab reaches the rules lists, letters find a
// row, Enter takes it and + raises it, as a player without a mouse does.
#include <QApplication>
#include <QtTest>

#include "PointsPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageBase.h"
#include "ui/kit/UniDndListbox.h"

using namespace pagetest;

class KeyboardTest : public TGuiTest {
  Q_OBJECT

public:
  KeyboardTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    w = NewWindow();
    QVERIFY(w);
    OpenPage(*w, TPageId::Base);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
  }
  void Cleanup() override { Dispose(w); }

  std::unique_ptr<TMain> w;

  TCharacter& hero() { return *w->Character; }
  QStringList Classes() {
    QStringList names;
    for (TTrainedClass* c : hero().Classes) names << QStringLiteral("%1 %2").arg(ToQt(c->GetName())).arg(c->Level);
    return names;
  }
  // Presses Tab until `target` has the focus; false when it never comes.
  static bool TabTo(QWidget* target) {
    for (int k = 0; k < 60 && !target->hasFocus(); ++k) {
      QWidget* focused = QApplication::focusWidget();
      if (!focused) return false;
      QTest::keyClick(focused, Qt::Key_Tab);
    }
    return target->hasFocus();
  }

private slots:
  void aClassByKeyboardAlone() {
    TBasePage* page = w->BasePage;
    QVERIFY(TabTo(page->AvailableClasses));
    QTest::keyClicks(page->AvailableClasses, "F");
    QCOMPARE(ToQt(page->AvailableClasses->ItemAt(page->AvailableClasses->CurrentIndex())->GetName()),
             QStringLiteral("Fighter"));
    QTest::keyClick(page->AvailableClasses, Qt::Key_Return);
    QCOMPARE(Classes(), QStringList({"Fighter 1"}));
    QVERIFY(TabTo(page->Classes));
    QTest::keyClick(page->Classes, Qt::Key_Plus);
    QTest::keyClick(page->Classes, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(Classes(), QStringList({"Fighter 3"}));
    QTest::keyClick(page->Classes, Qt::Key_Minus);
    QCOMPARE(Classes(), QStringList({"Fighter 2"}));
    QCOMPARE(page->ShowLevel->text(), QStringLiteral("2"));
  }

  // Every list on every page is named for assistive technology.
  void everyListHasAName() {
    AddLevels(*w, "Wizard", 3);
    for (TDNDListBox* list : w->findChildren<TDNDListBox*>())
      QVERIFY2(!list->accessibleName().isEmpty(), qPrintable(list->parentWidget()->metaObject()->className()));
  }
};

int main(int argc, char** argv) { return RunGuiTest<KeyboardTest>(argc, argv); }
#include "test_keyboard.moc"
