/*
 * Supplies what the wizard's pages share: the hold on refreshes, the base page, and helpers that
 * make labels, dice buttons and text boxes. Deferrals count themselves on the host, and the last
 * one to end runs a single refresh if one was asked for meanwhile. Pages are laid out at the fixed
 * design size, and PageAnchors then fits their children to larger windows. BoxToText and TextToBox
 * convert both line ends and character encoding between a text box and the character.
 */
#include "ui/WizardPage.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>
#include <exception>

#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

TRefreshDeferral::TRefreshDeferral(TPageHost& host)
    : Host(&host), Exceptions(std::uncaught_exceptions()) {
  ++Host->RefreshHolds;
}

// Compares the number of exceptions in flight with the number at construction. A higher count
// means this scope is being left by an exception; one already under way when the deferral was made
// does not suppress the refresh.
TRefreshDeferral::~TRefreshDeferral() { End(std::uncaught_exceptions() == Exceptions); }

void TRefreshDeferral::Release() { End(true); }

// Clearing Host makes a second call do nothing, so Release followed by the destructor lowers the
// count once. With two nested deferrals the count is 2: the inner end brings it to 1 and returns
// with the request still noted, and the outer end reaches 0 and acts on it.
void TRefreshDeferral::End(bool refresh) {
  if (!Host) return;
  TPageHost* host = Host;
  Host = nullptr;
  if (--host->RefreshHolds > 0) return;
  const bool wanted = host->RefreshWanted;
  // Cleared even when no refresh follows, so a request dropped because of an exception does not
  // surface in a later deferral.
  host->RefreshWanted = false;
  if (wanted && refresh) host->RefreshCharacter();
}

TWizardPage::TWizardPage(TPageHost& host, const QString& title, QWidget* parent)
    : QWidget(parent), Host(host) {
  // Its children are placed for this size (PageAnchors).
  resize(PageWidth, PageHeight);
  // Title stays null for a page without a heading, and MakeMemo checks for that.
  if (!title.isEmpty()) Title = MakePageLabel(this, title, 8, 4, 440, 18, true);
}

TAnchors& PageAnchors(QWidget* page) { return TAnchors::Of(page, QSize(PageWidth, PageHeight)); }

QLabel* MakePageLabel(QWidget* parent, const QString& text, int x, int y, int w, int h, bool bold) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, h);
  if (bold) l->setFont(VerdanaFont(11, true));
  return l;
}

namespace {
// A white die with five pips, for the random buttons.
QIcon DiceIcon() {
  QPixmap pm(18, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 3, 3);
  p.setBrush(Qt::black);
  // The pips lie 3.5 either side of the centre at 9, with one on the centre itself.
  for (QPointF c : {QPointF(5.5, 5.5), QPointF(12.5, 5.5), QPointF(9, 9), QPointF(5.5, 12.5),
                    QPointF(12.5, 12.5)})
    p.drawEllipse(c, 1.3, 1.3);
  return QIcon(pm);
}
}  // namespace

QToolButton* MakeDiceButton(QWidget* parent, int x, int y, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setGeometry(x, y, 23, 22);
  b->setAutoRaise(true);
  b->setIcon(DiceIcon());
  b->setToolTip(hint);
  b->setAccessibleName(hint);
  return b;
}

namespace {
// Tab types a tab in a text box; Ctrl+Tab and Ctrl+Shift+Tab leave it for the
// next or previous control, as in the desktop's text views.
class TTabLeavesMemo : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt normally reports Shift+Tab as Key_Backtab, so both keys are accepted. Without Ctrl the
    // key goes on to the text box.
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier))
      return false;
    auto* box = static_cast<QWidget*>(watched);
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    // The focus chain is a ring, so the walk stops when it comes back to the box. If no other
    // control qualifies, the focus stays put.
    for (QWidget* w = back ? box->previousInFocusChain() : box->nextInFocusChain(); w && w != box;
         w = back ? w->previousInFocusChain() : w->nextInFocusChain())
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == box->window()) {
        w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        break;
      }
    // Swallows the key even when the focus did not move, so the box never acts on it.
    return true;
  }
};
}  // namespace

QPlainTextEdit* MakeMemo(QWidget* parent, int x, int y, const QString& hint) {
  auto* m = new QPlainTextEdit(parent);
  m->setGeometry(x, y, 505, 345);
  m->setFont(VerdanaFont(13));
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m->setToolTip(hint);
  // The filter is a child of the box and is deleted with it.
  m->installEventFilter(new TTabLeavesMemo(m));
  // Named after the page's title above it.
  if (auto* page = qobject_cast<TWizardPage*>(parent); page && page->Title)
    m->setAccessibleName(page->Title->text());
  // On a page of 617 by 477 the box grows from 505 by 345 to 605 by 445.
  PageAnchors(parent).Stretch(m);
  return m;
}

std::string BoxToText(const QPlainTextEdit* box) {
  QString text = box->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return FromQt(text);
}

void TextToBox(const std::string& text, QPlainTextEdit* box) {
  QString t = ToQt(text);
  // Converted before the comparison, as the box returns plain line feeds and text with CR LF would
  // always seem different.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // setPlainText resets the cursor and the undo history, so equal text is left alone while the
  // player types.
  if (box->toPlainText() != t) box->setPlainText(t);
}
