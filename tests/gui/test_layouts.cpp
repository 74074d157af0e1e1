// Windows that grow: the default size is the design size and looks as it
// was placed, the window cannot be made smaller, and what a larger window
// gains goes to the lists and text boxes, with the controls beside and under
// them moved along.
#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "editors/FrmCustomize.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/PageBase.h"
#include "ui/PageClass.h"
#include "ui/PageEquip.h"
#include "ui/PageFeats.h"
#include "ui/PageHistory.h"
#include "ui/PageShop.h"
#include "ui/PageSkills.h"
#include "ui/PageSpeech.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/UniDndListbox.h"
#include "ui/kit/WindowHelpers.h"

namespace {
// A rules list grows by whole rows only: its height at the design size
// `design` grown by `room`.
int Rows(int design, int room) { return design + room - room % TDNDListBox::RowHeight; }

void ShowAndResize(QWidget& w, QSize size) {
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.resize(size);
  QCoreApplication::processEvents();
}
}  // namespace

class LayoutsTest : public TGuiTest {
  Q_OBJECT

private slots:
  // Two children side by side share the extra width edge to edge, one under
  // them takes all of it, a button moves with the corner; a child that goes
  // away is forgotten.
  void anchorsShareTheRoomWithoutGaps() {
    QWidget host;
    host.resize(200, 100);
    auto* left = new QWidget(&host);
    left->setGeometry(0, 0, 100, 50);
    auto* right = new QWidget(&host);
    right->setGeometry(100, 0, 100, 50);
    auto* under = new QWidget(&host);
    under->setGeometry(0, 50, 200, 20);
    auto* corner = new QWidget(&host);
    corner->setGeometry(150, 75, 50, 25);
    auto* fixed = new QWidget(&host);
    fixed->setGeometry(5, 75, 20, 20);
    TAnchors::Of(&host, QSize(200, 100))
        .Place(left, 0, 0.5, 0, 1)
        .Place(right, 0.5, 0.5, 0, 1)
        .Set(under, AnchorWidth | AnchorBottom)
        .Set(corner, AnchorRight | AnchorBottom);
    QCOMPARE(host.minimumSize(), QSize(200, 100));

    ShowAndResize(host, QSize(301, 141));
    QCOMPARE(host.size(), QSize(301, 141));
    QCOMPARE(left->geometry(), QRect(0, 0, 151, 91));  // half of 101, rounded
    QCOMPARE(right->geometry().left(), left->geometry().right() + 1);
    QCOMPARE(right->geometry().right(), 300);
    QCOMPARE(under->geometry(), QRect(0, 91, 301, 20));
    QCOMPARE(corner->geometry(), QRect(251, 116, 50, 25));
    QCOMPARE(fixed->geometry(), QRect(5, 75, 20, 20));

    // Smaller than designed is refused; back at the design size all is as placed.
    host.resize(120, 60);
    QCOMPARE(host.size(), QSize(200, 100));
    QCoreApplication::processEvents();
    QCOMPARE(left->geometry(), QRect(0, 0, 100, 50));
    QCOMPARE(right->geometry(), QRect(100, 0, 100, 50));
    QCOMPARE(corner->geometry(), QRect(150, 75, 50, 25));

    delete right;
    host.resize(260, 100);
    QCoreApplication::processEvents();
    QCOMPARE(left->geometry(), QRect(0, 0, 130, 50));
    QVERIFY(TAnchors::Find(&host));
    QVERIFY(!TAnchors::Find(left));
  }

  void mainWindowGrowsAndItsListsTakeTheRoom() {
    TMain w;
    const QSize design(TMain::ClientWidth, TMain::ClientHeight);
    QCOMPARE(w.centralWidget()->size(), design);
    QCOMPARE(w.minimumSize(), w.size());
    const QSize start = w.size();

    // The places of the default size, as they were placed.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowPage(TPageId::Skills);
    QCOMPARE(w.Pages->geometry(), QRect(72, 40, 517, 377));
    QCOMPARE(w.SkillsPage->AvailableSkills->geometry(), QRect(8, 50, 225, 290));
    QCOMPARE(w.SkillsPage->CombinedTrainedSkills->geometry(), QRect(246, 178, 265, 162));
    QCOMPARE(w.NextBtn->geometry(), QRect(529, 462, 56, 25));

    const int dx = 300, dy = 200;
    w.resize(start + QSize(dx, dy));
    QCoreApplication::processEvents();
    QCOMPARE(w.centralWidget()->size(), design + QSize(dx, dy));
    QCOMPARE(w.Pages->size(), QSize(517 + dx, 377 + dy));
    QCOMPARE(w.SkillsPage->size(), w.Pages->size());
    QCOMPARE(w.SkillsPage->AvailableSkills->geometry(), QRect(8, 50, 225 + dx / 2, Rows(290, dy)));
    QCOMPARE(w.SkillsPage->TrainedSkills->geometry(), QRect(246 + dx / 2, 22, 265 + dx / 2, Rows(130, dy / 2)));
    QCOMPARE(w.SkillsPage->CombinedTrainedSkills->geometry(),
             QRect(246 + dx / 2, 178 + dy / 2, 265 + dx / 2, Rows(162, dy / 2)));
    QCOMPARE(w.NextBtn->geometry(), QRect(529 + dx, 462 + dy, 56, 25));
    QCOMPARE(w.PrevBtn->geometry(), QRect(471 + dx, 462 + dy, 56, 25));
    QCOMPARE(w.Panel7->geometry(), QRect(72, 464 + dy, 393 + dx, 21));
    // The taller list shows more rows.
    // (Under the filter field at the list's top.)
    const TDNDListBox* skills = w.SkillsPage->AvailableSkills;
    QCOMPARE(skills->VisibleRows(), (Rows(290, dy) - skills->TopStrip()) / TDNDListBox::RowHeight);
    QVERIFY(skills->VisibleRows() >= 290 / TDNDListBox::RowHeight + dy / TDNDListBox::RowHeight - 1);

    // Every other page follows as well when it is shown.
    w.ShowPage(TPageId::Feats);
    // Without bonus feats the available ones take the bonus lists' room too.
    QCOMPARE(w.FeatsPage->FeatSelector->geometry(), QRect(8, 22, 225 + dx / 2, Rows(322, dy)));
    QCOMPARE(w.FeatsPage->LearnedFeats->width(), 265 + dx / 2);
    w.ShowPage(TPageId::Speech);
    QCOMPARE(w.SpeechPage->LearnedLanguages->geometry(), QRect(246 + dx / 2, 22, 265 + dx / 2, Rows(322, dy)));
    w.ShowPage(TPageId::History);
    QCOMPARE(w.HistoryPage->HistoryTxt->geometry(), QRect(4, 28, 505 + dx, 345 + dy));
    QCOMPARE(w.HistoryPage->DiceBtn->geometry(), QRect(486 + dx, 2, 23, 22));

    w.ShowPage(TPageId::Shop);
    QCOMPARE(w.ShopPage->CharInventory->geometry(), QRect(276 + dx / 2, 54, 233 + dx / 2, Rows(258, dy)));
    QCOMPARE(w.ShopPage->BtnLabratory->geometry(), QRect(276 + dx / 2, 317 + dy, 136, 25));
    QCOMPARE(w.ShopPage->MoneyBoxes[3]->geometry(), QRect(28 + 3 * 59, 318 + dy, 36, 22));
    w.ShowPage(TPageId::Equip);
    QCOMPARE(w.EquipPage->CharEquipped->geometry(), QRect(276 + dx / 2, 56, 233 + dx / 2, Rows(258, dy)));
    QCOMPARE(w.EquipPage->DualWield->geometry(), QRect(8, 342 + dy, 260, 20));
    w.ShowPage(TPageId::Base);
    QCOMPARE(w.BasePage->Classes->geometry(), QRect(240 + dx / 2, 85, 265 + dx / 2, Rows(290, dy)));
    QCOMPARE(w.BasePage->ShowLevel->geometry(), QRect(470 + dx, 61, 35, 22));
    w.ShowPage(TPageId::Class);
    QCOMPARE(w.ClassPage->FreeClassAbilityList->geometry(), QRect(344 + 2 * dx / 3, 48, 165 + dx / 3, Rows(290, dy)));

    // It cannot be made smaller than its content.
    w.resize(300, 200);
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), start);
    QCOMPARE(w.NextBtn->geometry(), QRect(529, 462, 56, 25));
    w.ShowPage(TPageId::History);
    QCOMPARE(w.HistoryPage->HistoryTxt->geometry(), QRect(4, 28, 505, 345));
    w.ShowPage(TPageId::Skills);
    QCOMPARE(w.SkillsPage->AvailableSkills->geometry(), QRect(8, 50, 225, 290));
  }

  // The customizer's lists take the room of a larger window on every tab.
  void customizerGrowsAndItsListsTakeTheRoom() {
    TCustomizeHost host;
    TCustomize c(nullptr, host);
    QCOMPARE(c.size(), QSize(640, 480));
    QCOMPARE(c.minimumSize(), QSize(640, 480));
    const int dx = 200, dy = 96;
    ShowAndResize(c, QSize(640 + dx, 480 + dy));
    QCOMPARE(c.Pages->geometry(), QRect(4, 36, 632 + dx, 400 + dy));
    QCOMPARE(c.LoadBtn->geometry(), QRect(504 + dx, 446 + dy, 130, 26));
    for (int i = 0; i < TCustomize::ListPageCount; ++i) {
      QCOMPARE(c.Lists[i]->geometry(), QRect(8, 8, 612 + dx, Rows(318, dy)));
      QCOMPARE(c.NewBtns[i]->geometry(), QRect(8, 334 + dy, 130, 26));
    }
    c.resize(100, 100);
    QCOMPARE(c.size(), QSize(640, 480));
  }

  // The window comes back at the size and place it was left at.
  void mainWindowSizeIsRemembered() {
    QSize larger;
    {
      TMain w;
      larger = w.size() + QSize(150, 220);
      ShowAndResize(w, larger);
      QVERIFY(w.close());
    }
    TMain again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.size(), larger);
    QCOMPARE(again.Pages->size(), QSize(517 + 150, 377 + 220));
  }

  // On a dark palette the headings are lighter than the window and keep
  // the palette's light text; on the default palette they keep their colour.
  void headingsFollowThePalette() {
    TMain w;
    auto headings = [&w] { return w.centralWidget()->findChildren<QLabel*>(QStringLiteral("NavHeading")); };
    QCOMPARE(headings().size(), 3);
    QCOMPARE(headings()[0]->palette().color(QPalette::Window), QColor(0xCC, 0xCC, 0xD2));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    w.setPalette(dark);
    for (QLabel* h : headings()) {
      const QColor back = h->palette().color(QPalette::Window);
      const QColor text = h->palette().color(QPalette::WindowText);
      QVERIFY2(text.lightness() - back.lightness() > 100, qPrintable(back.name() + " " + text.name()));
    }
    QCOMPARE(w.Hint->palette().color(QPalette::Window), QColor(0x20, 0x20, 0x20));
  }

  // Config > "Interface size": the choice is kept for the next start, said
  // once, and the menu ticks it.
  void interfaceSizeIsRemembered() {
    QCOMPARE(InterfaceSizePercent(), 100);
    TMain w;
    const QList<QAction*> sizes = w.InterfaceSize1->actions();
    QCOMPARE(sizes.size(), 5);
    QCOMPARE(sizes[0]->text(), QStringLiteral("100 %"));
    QVERIFY(sizes[0]->isChecked());
    const int shown = Dialogs::Shown().size();
    sizes[2]->trigger();
    QCOMPARE(InterfaceSizePercent(), 150);
    QVERIFY(sizes[2]->isChecked() && !sizes[0]->isChecked());
    QCOMPARE(Dialogs::Shown().size(), shown + 1);
    sizes[2]->trigger();  // no change: nothing to say
    QCOMPARE(Dialogs::Shown().size(), shown + 1);
    TMain again;
    QVERIFY(again.InterfaceSize1->actions()[2]->isChecked());
    // A value from elsewhere that is not one of the sizes counts as 100 %.
    SetInterfaceSizePercent(130);
    QCOMPARE(InterfaceSizePercent(), 100);
  }

  // "Automatic" follows the desktop's font: usual sizes keep the design's
  // look, larger ones grow the program in quarter steps up to double.
  void automaticSizeFromTheDesktopFont_data() {
    QTest::addColumn<qreal>("points");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("percent");
    QTest::newRow("9 pt") << 9.0 << 0 << 100;
    QTest::newRow("10 pt") << 10.0 << 0 << 100;
    QTest::newRow("11 pt") << 11.0 << 0 << 100;
    QTest::newRow("12 pt") << 12.0 << 0 << 125;
    QTest::newRow("14 pt") << 14.0 << 0 << 150;
    QTest::newRow("18 pt") << 18.0 << 0 << 175;
    QTest::newRow("24 pt") << 24.0 << 0 << 200;
    QTest::newRow("6 pt") << 6.0 << 0 << 100;
    QTest::newRow("20 px") << 0.0 << 20 << 150;
  }
  void automaticSizeFromTheDesktopFont() {
    QFETCH(qreal, points);
    QFETCH(int, pixels);
    QFETCH(int, percent);
    QFont font(QStringLiteral("Sans"));
    if (pixels > 0) font.setPixelSize(pixels);
    else font.setPointSizeF(points);
    QCOMPARE(DesktopInterfacePercent(font), percent);
  }

  // Chosen in the menu, "Automatic" is kept with the size this desktop asks
  // for, which the next start applies as the scale factor.
  void automaticSizeIsAppliedAtTheNextStart() {
    TMain w;
    QAction* automatic = w.InterfaceSize1->actions().last();
    QCOMPARE(automatic->text(), QStringLiteral("Automatic"));
    QVERIFY(!automatic->isChecked());
    const int shown = Dialogs::Shown().size();
    automatic->trigger();
    QCOMPARE(Dialogs::Shown().size(), shown + 1);
    QCOMPARE(InterfaceSizePercent(), AutomaticInterfaceSize);
    const int desktop = DesktopInterfacePercent(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QCOMPARE(AppliedInterfacePercent(), desktop);
    TMain again;
    QVERIFY(again.InterfaceSize1->actions().last()->isChecked());

    // What main() does before the application object: the noted size, unless
    // the environment already has a factor.
    QSettings(QStringLiteral("Tamsholt3e")).setValue(QStringLiteral("InterfaceSizeFromDesktop"), 150);
    const QByteArray kept = qgetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCALE_FACTOR");
    QVERIFY(ApplyInterfaceSize());
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
    qputenv("QT_SCALE_FACTOR", "2");
    QVERIFY(ApplyInterfaceSize());
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    // A fixed choice again: it alone counts.
    SetInterfaceSizePercent(125);
    qunsetenv("QT_SCALE_FACTOR");
    QVERIFY(!ApplyInterfaceSize());
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.25"));
    if (kept.isEmpty()) qunsetenv("QT_SCALE_FACTOR");
    else qputenv("QT_SCALE_FACTOR", kept);
  }
};

int main(int argc, char** argv) { return RunGuiTest<LayoutsTest>(argc, argv); }
#include "test_layouts.moc"
