// A screen reader names every control: each page of the main window, the
// preview, the customizer on every tab, each entry editor, the effects
// editor and the resource group window are walked for a visible control a
// user can work that has no accessible name.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "PointsPageSupport.h"
#include "editors/EditorLauncher.h"
#include "editors/FrmCustomize.h"
#include "editors/FrmResourceGroupEditor.h"
#include "support/EditorTestSupport.h"
#include "support/GuiTestMain.h"
#include "editors/FrmClassAbilityEditor.h"
#include "editors/FrmClassTool.h"
#include "editors/FrmParameterEditor.h"
#include "editors/FrmRaceAbilityEditor.h"
#include "editors/FrmSpellLevelEditor.h"
#include "generators/FrmDiceRolls.h"
#include "ui/FrmBaseClassSelect.h"
#include "ui/FrmPreview.h"
#include "ui/FrmRandomCharacter.h"
#include "ui/FrmRandomName.h"
#include "ui/kit/UniDndListbox.h"

using namespace pagetest;

namespace {

// A control of its own, not a part another control is built of (the line
// of a combo box, the corner button of a grid, a tab bar's scroll arrows).
bool Interactive(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QTabBar*>(p) ||
        qobject_cast<QAbstractItemView*>(p) || qobject_cast<QLineEdit*>(p))
      return false;
  if (qobject_cast<QScrollBar*>(w)) return false;
  return qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
         qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
         qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSlider*>(w) ||
         qobject_cast<TDNDListBox*>(w) || qobject_cast<QTabBar*>(w);
}

QString Describe(QWidget* w) {
  QString path = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) path += QLatin1Char('#') + w->objectName();
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (!p->objectName().isEmpty() || p->isWindow()) {
      path += QStringLiteral(" in ") + QString::fromLatin1(p->metaObject()->className()) +
              (p->objectName().isEmpty() ? QString() : QLatin1Char('#') + p->objectName());
      break;
    }
  return path + QStringLiteral(" at %1,%2").arg(w->x()).arg(w->y());
}

// A button is read by its text; any other control needs a name of its own
// or a label that is its buddy (the text a combo box shows is no name).
bool Named(QWidget* w) {
  if (!w->accessibleName().trimmed().isEmpty()) return true;
  if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w)) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a && !a->text(QAccessible::Name).trimmed().isEmpty();
  }
  for (QLabel* label : w->window()->findChildren<QLabel*>())
    if (label->buddy() == w && !label->text().trimmed().isEmpty()) return true;
  return false;
}

void CollectUnnamed(QWidget* root, const QString& where, QStringList& out) {
  for (QWidget* w : root->findChildren<QWidget*>())
    if (w->isVisible() && Interactive(w) && !Named(w)) out << where + QStringLiteral(": ") + Describe(w);
}

// The whole list, one line each (a failure message is cut short).
void Report(QStringList& unnamed) {
  unnamed.removeDuplicates();
  for (const QString& line : unnamed) qWarning().noquote() << "unnamed:" << line;
  QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("%1 controls without a name").arg(unnamed.size())));
}

// Every tab of every tab set in the window, one after the other.
void CollectOnEveryTab(QWidget* window, const QString& where, QStringList& out) {
  CollectUnnamed(window, where, out);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    const int shown = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      CollectUnnamed(tabs->widget(i), where + QLatin1Char('/') + tabs->tabText(i), out);
    }
    tabs->setCurrentIndex(shown);
  }
}

}  // namespace

class AccessNamesTest : public TGuiTest {
  Q_OBJECT

public:
  AccessNamesTest() : TGuiTest(77, TWorldReset::Emptied) {}

protected:
  void Cleanup() override { Dispose(w); }
  std::unique_ptr<TMain> w;

  // Opens a modal editor with `open` and walks it on every tab.
  void WalkModal(const QString& where, const std::function<void()>& open, QStringList& out) {
    bool seen = false;
    editortest::WhenModal<QDialog>([&](QDialog* dialog) {
      seen = true;
      CollectOnEveryTab(dialog, where, out);
      dialog->reject();
    });
    open();
    QVERIFY2(seen, qPrintable(where));
  }

private slots:
  // A cleric/wizard with a fighter level shows every part of every page.
  void everyPageAndThePreview() {
    w = NewWindow();
    QVERIFY(w);
    MakeClericWizard(*w);
    AddLevels(*w, "Fighter", 1);
    QStringList unnamed;
    for (int i = 0; i < TMain::PageCount; ++i) {
      w->ShowPage(TPageId(i));
      QCoreApplication::processEvents();
      CollectUnnamed(w.get(), w->Page(TPageId(i))->objectName(), unnamed);
    }
    w->SetPreviewVisible(true);
    QVERIFY(w->Preview);
    CollectUnnamed(w->Preview, QStringLiteral("Preview"), unnamed);
    // Its values are read with their labels, as they change.
    QLabel* strength = w->Preview->Value(QStringLiteral("STR"));
    QLabel* hitPoints = w->Preview->Value(QStringLiteral("HP"));
    QCOMPARE(strength->accessibleName(), QStringLiteral("Strength: ") + strength->text());
    QCOMPARE(hitPoints->accessibleName(), QStringLiteral("Hit points: ") + hitPoints->text());
    const QString before = hitPoints->text();
    AddLevels(*w, "Fighter", 2);
    QVERIFY(hitPoints->text() != before);
    QCOMPARE(hitPoints->accessibleName(), QStringLiteral("Hit points: ") + hitPoints->text());
    Report(unnamed);
  }

  // The customizer, then each editor it opens on an entry of its kind.
  void theCustomizerAndEveryEditor() {
    w = NewWindow();
    QVERIFY(w);
    QStringList unnamed;
    {
      TCustomize c(nullptr, TCustomizeHost{});
      c.show();
      QVERIFY(QTest::qWaitForWindowExposed(&c));
      CollectOnEveryTab(&c, QStringLiteral("Customizer"), unnamed);
    }
    const struct {
      TEditorKind Kind;
      TPrimalDNDList* List;
    } kinds[] = {{TEditorKind::Class, &World().Classes},   {TEditorKind::Race, &World().Races},
                 {TEditorKind::Skill, &World().Skills},    {TEditorKind::Feat, &World().Feats},
                 {TEditorKind::Spell, &World().Spells},    {TEditorKind::Domain, &World().Domains},
                 {TEditorKind::Language, &World().Languages}, {TEditorKind::Weapon, &World().Weapons},
                 {TEditorKind::Item, &World().Items}};
    for (const auto& k : kinds) {
      QVERIFY(k.List->Count() > 0);
      TPrimalDNDObject* entry = k.List->Items(0);
      WalkModal(ToQt(entry->GetName()), [&] { OpenEditorFor(nullptr, entry, k.Kind); }, unnamed);
    }
    TPrimalDNDObject* race = World().Races.Items(0);
    WalkModal(QStringLiteral("Effects"),
              [&] { OpenEffectsEditor(nullptr, dynamic_cast<TAffected*>(race)); }, unnamed);
    {
      TResourceGroupEditor groups(nullptr, QStringLiteral("Booklet"));
      groups.show();
      QVERIFY(QTest::qWaitForWindowExposed(&groups));
      CollectOnEveryTab(&groups, QStringLiteral("Resource group"), unnamed);
    }
    Report(unnamed);
  }

  // The smaller windows the pages and editors open.
  void theOtherWindows() {
    w = NewWindow();
    QVERIFY(w);
    QStringList unnamed;
    auto walk = [&](QWidget& window, const QString& where) {
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      CollectOnEveryTab(&window, where, unnamed);
      window.close();
    };
    { TDiceRolls x(w.get()); walk(x, QStringLiteral("Dice rolls")); }
    { TRandomCharacter x(w.get()); walk(x, QStringLiteral("Random character")); }
    { TRandomName x(w.get()); walk(x, QStringLiteral("Random name")); }
    { TBaseClassSelect x(w.get()); walk(x, QStringLiteral("Base class")); }
    { TClassToolWindow x(w.get()); walk(x, QStringLiteral("Class tool")); }
    { TSpellLevelEditor x(w.get()); walk(x, QStringLiteral("Spell level")); }
    { TClassAbilityEditor x(w.get()); walk(x, QStringLiteral("Class ability")); }
    { TRaceabilityEditor x(w.get()); walk(x, QStringLiteral("Race ability")); }
    { TParameterEditor x(w.get()); walk(x, QStringLiteral("Parameter")); }
    Report(unnamed);
  }
};

int main(int argc, char** argv) { return RunGuiTest<AccessNamesTest>(argc, argv); }
#include "test_accessnames.moc"
