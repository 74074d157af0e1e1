// The wizard by keyboard alone: Tab reaches the rules lists, letters find a
// row, Enter takes it and + raises it, as a player without a mouse does.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QPushButton>
#include <QtTest>

#include "PointsPageSupport.h"
#include "character/DNDCharacterCheck.h"
#include "support/GuiTestMain.h"
#include "ui/PageBase.h"
#include "ui/PageFeats.h"
#include "ui/PageFinished.h"
#include "ui/PageHistory.h"
#include "ui/PageShop.h"
#include "ui/PageSkills.h"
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
    QCOMPARE(w->CurrentPage(), TPageId::Base);  // a new window opens there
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
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, key, modifiers);
  }
  void NextPage(TPageId expected) {
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(w->CurrentPage(), expected);
    // The keys go on in the new page where it has a control to take them.
    QWidget* page = w->Page(expected);
    bool takesKeys = false;
    for (QWidget* child : page->findChildren<QWidget*>())
      takesKeys = takesKeys || (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus));
    if (takesKeys) QVERIFY2(page->isAncestorOf(QApplication::focusWidget()), qPrintable(page->objectName()));
  }
  static QString CurrentName(TDNDListBox* list) {
    const int i = list->CurrentIndex();
    return i >= 0 && i < list->ItemCount() ? ToQt(list->ItemAt(i)->GetName()) : QString();
  }
  // Tab to the list, type the first letters of a row and press Enter.
  static bool Pick(TDNDListBox* list, const char* letters, const QString& name) {
    if (!TabTo(list)) return false;
    QTest::keyClicks(list, QString::fromLatin1(letters));
    if (CurrentName(list) != name) return false;
    QTest::keyClick(list, Qt::Key_Return);
    return true;
  }
  QStringList Findings() {
    QStringList lines;
    for (const std::string& line : CheckCharacter(hero())) lines << ToQt(line);
    return lines;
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

  // A new character to the Finished page with nothing but keys: the
  // alignment, a fighter of the second level, every skill point, the feats
  // and bonus feats, something from the shop, and on page by page.
  void aCharacterToFinishedByKeyboardAlone() {
    TBasePage* base = w->BasePage;
    QVERIFY(TabTo(base->Alignment));
    Press(Qt::Key_Down);
    QVERIFY(hero().Alignment != 0);
    QVERIFY(TabTo(base->AvailableClasses));
    QTest::keyClicks(base->AvailableClasses, "F");
    QTest::keyClick(base->AvailableClasses, Qt::Key_Return);
    QVERIFY(TabTo(base->Classes));
    QTest::keyClick(base->Classes, Qt::Key_Plus);
    QCOMPARE(Classes(), QStringList({"Fighter 2"}));

    // The Next button is in the Tab order too; Space presses it.
    QVERIFY(TabTo(w->NextBtn));
    Press(Qt::Key_Space);
    QCOMPARE(w->CurrentPage(), TPageId::Abilities);
    NextPage(TPageId::Skills);

    TSkillsPage* skills = w->SkillsPage;
    for (auto [letters, name] : {std::pair{"Cl", "Climb"}, {"Ju", "Jump"}, {"Sw", "Swim"}, {"Ri", "Ride"}}) {
      if (skills->ClassSP->text() == QStringLiteral("0")) break;
      QVERIFY2(Pick(skills->AvailableSkills, letters, QString::fromLatin1(name)), name);
      QVERIFY(TabTo(skills->TrainedSkills));
      QTest::keyClicks(skills->TrainedSkills, QString::fromLatin1(letters));
      QCOMPARE(CurrentName(skills->TrainedSkills), QString::fromLatin1(name));
      for (int k = 0; k < 8; ++k) {
        const QString before = skills->ClassSP->text();
        QTest::keyClick(skills->TrainedSkills, Qt::Key_Plus);
        if (skills->ClassSP->text() == before) break;
      }
    }
    QCOMPARE(skills->ClassSP->text(), QStringLiteral("0"));

    NextPage(TPageId::Feats);
    TFeatsPage* feats = w->FeatsPage;
    QVERIFY(Pick(feats->FeatSelector, "Alert", "Alertness"));
    QVERIFY(Pick(feats->FeatSelector, "Tough", "Toughness"));
    QVERIFY(Pick(feats->BonusFeatSelector, "Blind", "Blind-Fight"));
    QVERIFY(Pick(feats->BonusFeatSelector, "Quick", "Quick Draw"));
    QCOMPARE(feats->FPFeats->text(), QStringLiteral("0"));
    QCOMPARE(feats->FPBonusFeats->text(), QStringLiteral("0"));

    NextPage(TPageId::Speech);
    NextPage(TPageId::Class);
    NextPage(TPageId::Shop);
    TShopPage* shop = w->ShopPage;
    QVERIFY(TabTo(shop->ItemType));
    QTest::keyClicks(shop->ItemType, "Adv");
    QCOMPARE(shop->ItemType->currentText(), QStringLiteral("Adventuring gear"));
    QVERIFY(Pick(shop->AvailableItems, "Backp", "Backpack (empty)"));
    QCOMPARE(Names(&hero().Inventory), QStringList({"Backpack (empty)"}));

    for (TPageId page : {TPageId::Equip, TPageId::Magic, TPageId::Spells, TPageId::Appearance,
                         TPageId::History, TPageId::Goals, TPageId::Finished})
      NextPage(page);
    QCOMPARE(Findings(), QStringList());
    QVERIFY(!w->FinishedPage->TodoList->isVisible());
    QVERIFY(w->FinishedPage->FinishedText->text().startsWith(QStringLiteral("Finished rolling")));
    // And back the same way.
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(w->CurrentPage(), TPageId::Goals);
  }

  // Tab reaches every control a page shows, lists and their filter fields
  // included, on every page of a character that has every part.
  void everyControlIsInTheTabOrder() {
    MakeClericWizard(*w);
    AddLevels(*w, "Fighter", 1);
    for (int i = 0; i < TMain::PageCount; ++i) {
      w->ShowPage(TPageId(i));
      QWidget* page = w->Page(TPageId(i));
      QList<QWidget*> controls;
      for (QWidget* child : page->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child) ||
                             qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractSpinBox*>(child) ||
                             qobject_cast<QPlainTextEdit*>(child) || qobject_cast<TDNDListBox*>(child) ||
                             qobject_cast<QListWidget*>(child);
        const bool part = qobject_cast<QComboBox*>(child->parentWidget()) ||
                          qobject_cast<QAbstractSpinBox*>(child->parentWidget());
        if (control && !part && child->isVisible() && child->isEnabled()) controls << child;
      }
      if (controls.isEmpty()) continue;
      controls.first()->setFocus(Qt::TabFocusReason);
      QSet<QWidget*> reached;
      for (int k = 0; k < 120; ++k) {
        QWidget* focused = QApplication::focusWidget();
        reached << focused;
        // Tab types a tab in a text box; Ctrl+Tab leaves it.
        const bool memo = qobject_cast<QPlainTextEdit*>(focused);
        Press(Qt::Key_Tab, memo ? Qt::ControlModifier : Qt::NoModifier);
      }
      for (QWidget* control : controls)
        QVERIFY2(reached.contains(control), qPrintable(page->objectName() + QStringLiteral(": ") +
                                                      control->metaObject()->className() + QLatin1Char(' ') +
                                                      control->accessibleName()));
    }
  }

  // In a text box Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab go on and back.
  void ctrlTabLeavesATextBox() {
    for (int k = 0; k < 14 && w->CurrentPage() != TPageId::History; ++k) Press(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(w->CurrentPage(), TPageId::History);
    QPlainTextEdit* memo = w->HistoryPage->HistoryTxt;
    QVERIFY(TabTo(memo));
    QTest::keyClicks(memo, "Born");
    Press(Qt::Key_Tab);
    QCOMPARE(memo->toPlainText(), QStringLiteral("Born\t"));
    QVERIFY(memo->hasFocus());
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(!memo->hasFocus());
    QCOMPARE(memo->toPlainText(), QStringLiteral("Born\t"));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);  // from the next control, back in
    QVERIFY(memo->hasFocus());
    // Back out the other way: the page's dice button before the box.
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!memo->hasFocus());
    QVERIFY(w->HistoryPage->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Born\t"));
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
