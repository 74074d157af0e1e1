// A dark palette, whether the desktop has it at start or switches to it
// while the program runs: every rules list, heading, filter field and link
// is drawn dark with readable text, read from the pixels a user sees.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>

#include "PointsPageSupport.h"
#include "app/FrmAbout.h"
#include "app/FrmHelp.h"
#include "editors/FrmAffectedEditor.h"
#include "editors/FrmCustomize.h"
#include "lab/FrmLabratory.h"
#include "model/DNDItems.h"
#include "ui/kit/ListFilter.h"

namespace {
// A dark desktop palette as a theme gives it: the roles set one by one on
// the default palette, the placeholder colour left as it was.
QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0x2D, 0x2D, 0x30));
  p.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
  p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
  p.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x38));
  p.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
  p.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3D));
  p.setColor(QPalette::ButtonText, QColor(0xE8, 0xE8, 0xE8));
  p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x55));
  p.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x2A));
  p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1A));
  return p;
}

QImage Shot(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

int Lightness(QRgb c) { return QColor(c).lightness(); }

// The most frequent colour of `area`: the background there.
QRgb Background(const QImage& image, QRect area) {
  std::map<QRgb, int> counts;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// How far the lightest or darkest ink of `area` is from its background.
int Contrast(const QImage& image, QRect area) {
  area &= image.rect();
  const int back = Lightness(Background(image, area));
  int most = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      most = std::max(most, std::abs(Lightness(image.pixel(x, y)) - back));
  return most;
}

// A list's first row (it must have one): a dark cell with light text.
void CheckDarkRows(TDNDListBox* list) {
  QVERIFY2(list->ItemCount() > 0, qPrintable(list->accessibleName()));
  const QImage image = Shot(list);
  const QRect row(2, list->TopStrip() + 2, list->width() - list->ScrollBarExtent() - 4, TDNDListBox::RowHeight - 4);
  const QString what = list->accessibleName() + " on " + list->window()->windowTitle();
  QVERIFY2(Lightness(Background(image, row)) < 100, qPrintable(what));
  QVERIFY2(Contrast(image, row) > 120, qPrintable(what));
  // The empty room under the rows is dark too.
  const QRect bottom(4, list->height() - 5, list->width() - list->ScrollBarExtent() - 8, 3);
  if (list->ItemCount() < list->VisibleRows()) QVERIFY2(Lightness(Background(image, bottom)) < 100, qPrintable(what));
}

// The filter field's "Filter" is readable on its dark field.
void CheckFilter(TDNDListBox* list) {
  auto* filter = list->findChild<TListFilter*>();
  QVERIFY(filter);
  QVERIFY(filter->text().isEmpty());
  const QImage image = Shot(filter);
  const QRect word(3, 2, filter->fontMetrics().horizontalAdvance(QStringLiteral("Filter")) + 4, filter->height() - 4);
  QVERIFY2(Lightness(Background(image, word)) < 100, qPrintable(list->accessibleName()));
  QVERIFY2(Contrast(image, word) > 90, qPrintable(list->accessibleName()));
}

void CheckReadableLabel(QLabel* label) {
  const QImage image = Shot(label);
  QVERIFY2(Contrast(image, image.rect()) > 120, qPrintable(label->text()));
}
}  // namespace

class PaletteTest : public TGuiTest {
  Q_OBJECT

  QPalette before;

  void Init() override { before = QApplication::palette(); }
  void Cleanup() override { QApplication::setPalette(before); }

private slots:
  // Every page with lists, on a character that fills them, with the dark
  // palette there from the start and switched to with the window open.
  void mainWindowPagesOnADarkPalette_data() {
    QTest::addColumn<bool>("switchedLater");
    QTest::newRow("dark from the start") << false;
    QTest::newRow("switched to dark") << true;
  }
  void mainWindowPagesOnADarkPalette() {
    QFETCH(bool, switchedLater);
    if (!switchedLater) QApplication::setPalette(DarkPalette());
    auto w = pagetest::NewWindow();
    QVERIFY(w);
    pagetest::MakeClericWizard(*w);
    if (switchedLater) {
      // The windows take up a new application palette from a posted event.
      QApplication::setPalette(DarkPalette());
      QCoreApplication::processEvents();
    }
    struct TCase {
      TPageId Page;
      int Lists;  // how many of the page's lists have rows for this character
    };
    for (TCase c : {TCase{TPageId::Base, 2}, TCase{TPageId::Skills, 1}, TCase{TPageId::Feats, 2},
                    TCase{TPageId::Class, 1}, TCase{TPageId::Shop, 1}, TCase{TPageId::Spells, 2}}) {
      pagetest::OpenPage(*w, c.Page);
      QWidget* page = w->Page(c.Page);
      int checked = 0;
      for (TDNDListBox* list : page->findChildren<TDNDListBox*>()) {
        if (!list->isVisible() || list->ItemCount() == 0) continue;
        CheckDarkRows(list);
        if (QTest::currentTestFailed()) return;
        ++checked;
      }
      QVERIFY2(checked >= c.Lists, qPrintable(QString::number(int(c.Page))));
      for (TListFilter* filter : page->findChildren<TListFilter*>()) {
        auto* list = qobject_cast<TDNDListBox*>(filter->parentWidget());
        if (list->isVisible()) CheckFilter(list);
      }
    }
    const auto headings = w->centralWidget()->findChildren<QLabel*>(QStringLiteral("NavHeading"));
    QCOMPARE(headings.size(), 3);
    for (QLabel* h : headings) CheckReadableLabel(h);
    pagetest::Dispose(w);
  }

  // The customizer's lists and filters, the effects editor's pick lists and
  // the laboratory's link and coin boxes.
  void editorsOnADarkPalette() {
    QApplication::setPalette(DarkPalette());
    auto w = pagetest::NewWindow();
    QVERIFY(w);
    {
      TCustomizeHost host;
      TCustomize customize(w.get(), host);
      customize.show();
      for (int page : {1, 3, 9}) {
        customize.Pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        TDNDListBox* list = customize.Lists[std::size_t(page - 1)];
        CheckDarkRows(list);
        CheckFilter(list);
      }
    }
    {
      TAffectEditor effects(w.get());
      effects.show();
      for (int i = 0; i < effects.Pages->count(); ++i)
        if (effects.Pages->widget(i)->isAncestorOf(effects.AvailableFeats1)) effects.Pages->setCurrentIndex(i);
      QCoreApplication::processEvents();
      CheckDarkRows(effects.AvailableFeats1);
      CheckFilter(effects.AvailableFeats1);
    }
    {
      TMoney purse;
      TLabratory lab(purse, w.get());
      lab.show();
      QVERIFY(QTest::qWaitForWindowExposed(&lab));
      CheckReadableLabel(lab.Link);
      for (QLineEdit* coins : lab.findChildren<QLineEdit*>())
        if (coins->isReadOnly()) QVERIFY(Lightness(Background(Shot(coins), coins->rect().adjusted(3, 3, -3, -3))) < 100);
    }
    {
      TAbout about(w.get());
      about.show();
      QVERIFY(QTest::qWaitForWindowExposed(&about));
      CheckReadableLabel(about.WebLabel());
      CheckReadableLabel(about.MailLabel());
    }
    pagetest::Dispose(w);
  }

  // The guide keeps its light page, so its own dark text stays readable.
  void helpOnADarkPalette() {
    QApplication::setPalette(DarkPalette());
    THelp* help = ShowHelpFile(nullptr, QStringLiteral(TEST_BIN_DIR "/tamsholt3e.html"));
    QVERIFY(help);
    std::unique_ptr<THelp> owner(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    auto* browser = help->findChild<QTextBrowser*>();
    QVERIFY(browser);
    const QImage page = Shot(browser->viewport());
    const QRect top(0, 0, page.width() - 1, 120);
    QVERIFY(Lightness(Background(page, top)) > 200);
    QVERIFY(Contrast(page, top) > 150);
  }

  // The light palette keeps its own look: no colour of its own on a filter
  // field, the laboratory's blue link; back from dark, the same again.
  void lightPaletteKeepsItsLook() {
    auto w = pagetest::NewWindow();
    QVERIFY(w);
    TMoney purse;
    auto lab = std::make_unique<TLabratory>(purse, w.get());
    TAbout about(nullptr);
    TListFilter* filter = w->findChild<TListFilter*>();
    QVERIFY(filter);
    auto same = [&] {
      QVERIFY(!filter->testAttribute(Qt::WA_SetPalette));
      QCOMPARE(filter->palette().color(QPalette::PlaceholderText), w->palette().color(QPalette::PlaceholderText));
      QCOMPARE(lab->Link->palette().color(QPalette::WindowText), QColor(Qt::blue));
      QVERIFY(!about.WebLabel()->text().contains(QStringLiteral("style")));
    };
    same();
    if (QTest::currentTestFailed()) return;
    QApplication::setPalette(DarkPalette());
    QCoreApplication::processEvents();
    QVERIFY(filter->testAttribute(Qt::WA_SetPalette));
    QVERIFY(lab->Link->palette().color(QPalette::WindowText).lightness() > 150);
    QVERIFY(about.WebLabel()->text().contains(QStringLiteral("style")));
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
    same();
    lab.reset();
    pagetest::Dispose(w);
  }
};

int main(int argc, char** argv) { return RunGuiTest<PaletteTest>(argc, argv); }
#include "test_palette.moc"
