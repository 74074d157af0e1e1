// The effects editor, the resource group window and the Abilities and Magic
// pages grow with their window and never shrink below their content; the
// customizer and the editors come back at the size and place they were left
// at, on a screen.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "PointsPageSupport.h"
#include "editors/EditorLauncher.h"
#include "editors/FrmAffectedEditor.h"
#include "editors/FrmCustomize.h"
#include "editors/FrmResourceGroupEditor.h"
#include "support/EditorTestSupport.h"
#include "support/GuiTestMain.h"
#include "ui/PageAbilities.h"
#include "ui/PageMagic.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"

namespace {

void ShowAndResize(QWidget& w, QSize size) {
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.resize(size);
  QCoreApplication::processEvents();
}

TAffected* SomeEffects() { return World().FindFeat("Dodge"); }

}  // namespace

class EditorSizesTest : public TGuiTest {
  Q_OBJECT

public:
  EditorSizesTest() : TGuiTest(5, TWorldReset::Emptied) {}

protected:
  void Init() override {
    World().CurrentGroup = 0;
    for (const char* feat : {"Alertness", "Dodge", "Power Attack"}) World().FindOrCreateFeat(feat);
    World().FindOrCreateSkill("Climb");
  }

private slots:
  // Enlarged, the two columns of lists share the extra width and the lists
  // one above the other its height; the Ok button keeps to the corner.
  void effectsEditorGrowsAndItsListsTakeTheRoom() {
    TAffectEditor e;
    e.SetAffected(SomeEffects());
    QCOMPARE(e.size(), QSize(780, 470));
    QCOMPARE(e.minimumSize(), QSize(780, 470));
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    // Looks as before at the default size.
    QCOMPARE(e.Pages->geometry(), QRect(4, 4, 772, 426));
    QCOMPARE(e.OkBtn->geometry(), QRect(692, 436, 80, 26));
    const QRect feats = e.AvailableFeats1->geometry(), free = e.FreeFeats->geometry();
    const QRect bonus = e.BonusFeats->geometry(), skills = e.AvailableSkills->geometry();
    const QRect abilities = e.ClassAbilityView->geometry();
    const int rowsBefore = e.AvailableSkills->VisibleRows();

    const int dx = 200, dy = 128;  // half of dy is two whole rows
    e.resize(780 + dx, 470 + dy);
    QCoreApplication::processEvents();
    QCOMPARE(e.Pages->geometry(), QRect(4, 4, 772 + dx, 426 + dy));
    QCOMPARE(e.OkBtn->geometry(), QRect(692 + dx, 436 + dy, 80, 26));
    QCOMPARE(e.AvailableFeats1->geometry(), feats.adjusted(0, 0, dx / 2, dy / 2));
    QCOMPARE(e.FreeFeats->geometry(), free.adjusted(dx / 2, 0, dx, dy / 2));
    QCOMPARE(e.BonusFeats->geometry(), bonus.adjusted(dx / 2, dy / 2, dx, dy));
    QCOMPARE(e.AvailableSkills->geometry(), skills.adjusted(0, 0, dx / 2, dy));
    QCOMPARE(e.ClassAbilityView->geometry(), abilities.adjusted(0, 0, dx, dy));
    QCOMPARE(e.AvailableSkills->VisibleRows(), rowsBefore + dy / TDNDListBox::RowHeight);
    e.Pages->setCurrentIndex(2);
    editortest::KeepPicture(&e, QStringLiteral("effects-enlarged"));
    // The buttons between the columns stay between them.
    QVERIFY(e.AllFeatsBtn->geometry().left() > e.AvailableFeats3->geometry().right());
    QVERIFY(e.AllFeatsBtn->geometry().right() < e.SelectableFeats->geometry().left());

    e.resize(300, 200);
    QCoreApplication::processEvents();
    QCOMPARE(e.size(), QSize(780, 470));
    QCOMPARE(e.AvailableFeats1->geometry(), feats);
  }

  void resourceGroupWindowGrows() {
    TResourceGroupEditor g(nullptr, QStringLiteral("Core"));
    QCOMPARE(g.size(), QSize(300, 80));
    ShowAndResize(g, QSize(460, 80));
    QCOMPARE(g.NameEdit->geometry(), QRect(60, 10, 232 + 160, 22));
    QCOMPARE(g.OkBtn->geometry(), QRect(212 + 160, 46, 80, 26));
    g.resize(100, 40);
    QCoreApplication::processEvents();
    QCOMPARE(g.size(), QSize(300, 80));
  }

  // The panels take the room of a larger main window; the scores stay.
  void abilitiesAndMagicPagesGrow() {
    std::unique_ptr<TMain> w = pagetest::NewWindow();
    QVERIFY(w);
    pagetest::AddLevels(*w, "Wizard", 1);
    pagetest::AddLevels(*w, "Cleric", 1);
    const int dx = 180, dy = 90;
    w->resize(w->size() + QSize(dx, dy));
    QCoreApplication::processEvents();
    w->ShowPage(TPageId::Abilities);
    TAbilitiesPage* abilities = w->AbilitiesPage;
    QCOMPARE(abilities->BonusPanel->geometry(), QRect(224, 32, 289 + dx, 345 + dy));
    QCOMPARE(abilities->AssignPanel->geometry(), QRect(224, 32, 289 + dx, 345 + dy));
    QCOMPARE(abilities->Button4->geometry(), QRect(261 + dx, 4, 22, 20));
    QCOMPARE(abilities->Button1->geometry(), QRect(444 + dx, 4, 69, 22));
    QCOMPARE(abilities->CopyBtn->geometry(), QRect(4, 346 + dy, 98, 24));
    pagetest::KeepPicture(w.get(), QStringLiteral("abilities-enlarged"));
    w->ShowPage(TPageId::Magic);
    QVERIFY(w->MagicPage->SpecializationPanel->isVisible());
    QCOMPARE(w->MagicPage->SpecializationPanel->geometry(), QRect(4, 0, 505 + dx, 100));
    QCOMPARE(w->MagicPage->DomainPanel->geometry(), QRect(4, 110, 505 + dx, 100));
    pagetest::KeepPicture(w.get(), QStringLiteral("magic-enlarged"));
    pagetest::Dispose(w);
  }

  // An editor opened again comes back as it was left.
  void editorSizeIsRememberedAcrossOpenings() {
    const QSize larger(900, 560);
    editortest::WhenModal<TAffectEditor>([&](TAffectEditor* e) {
      QCOMPARE(e->size(), QSize(780, 470));  // nothing remembered yet
      e->resize(larger);
      QCoreApplication::processEvents();
      e->close();
    });
    OpenEffectsEditor(nullptr, SomeEffects());
    QSize again;
    editortest::WhenModal<TAffectEditor>([&](TAffectEditor* e) {
      again = e->size();
      e->close();
    });
    OpenEffectsEditor(nullptr, SomeEffects());
    QCOMPARE(again, larger);
  }

  // The customizer too; left off every screen, it comes back onto one.
  void customizerComesBackOnAScreen() {
    const QSize larger(820, 600);
    {
      TCustomize c(nullptr, TCustomizeHost{});
      ShowAndResize(c, larger);
      c.move(40000, 30000);
      QCoreApplication::processEvents();
      QVERIFY(!QGuiApplication::primaryScreen()->availableGeometry().intersects(c.frameGeometry()));
      c.close();
    }
    TCustomize c(nullptr, TCustomizeHost{});
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    QCOMPARE(c.size(), larger);
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QVERIFY2(screen->availableGeometry().intersects(c.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(c.x()).arg(c.y())));
  }
};

int main(int argc, char** argv) { return RunGuiTest<EditorSizesTest>(argc, argv); }
#include "test_editorsizes.moc"
