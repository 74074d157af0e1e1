#include "ui/kit/UniDndListbox.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <exception>

#include "model/DNDObjects.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListboxAccessible.h"

namespace {
// One press acts once, whichever list it lands on.
bool pressLatch = false;

const QColor FrameGray(0x80, 0x80, 0x80);
const QColor OtherGroupCell(0x88, 0x88, 0x88);
const QColor OtherGroupText(0xBB, 0xBB, 0xBB);
const QColor InvalidCell(0xFF, 0x00, 0x00);
const QColor ButtonFace(0xC0, 0xC0, 0xC0);

const TDNDListBox* paintingList = nullptr;

// The row colours of one palette.
struct TRowColours {
  QColor Background, Stripe[2], NumberStripe[2], OtherCell, OtherText, Invalid, Ink, Button, HotButton, Arrow;
};

TRowColours LightRows() {
  return {Qt::white,      {QColor(0xCC, 0xCC, 0xCC), QColor(0xDD, 0xDD, 0xDD)},
          {QColor(0xDD, 0xDD, 0xDD), QColor(0xEE, 0xEE, 0xEE)},
          OtherGroupCell, OtherGroupText, InvalidCell, Qt::black, ButtonFace, Qt::white, Qt::black};
}

TRowColours DarkRowColours(const QPalette& palette) {
  return {palette.color(QPalette::Base),
          {QColor(0x3A, 0x3A, 0x3A), QColor(0x46, 0x46, 0x46)},
          {QColor(0x46, 0x46, 0x46), QColor(0x52, 0x52, 0x52)},
          QColor(0x26, 0x26, 0x26),
          QColor(0x8C, 0x8C, 0x8C),
          QColor(0x9A, 0x1E, 0x1E),
          palette.color(QPalette::Text),
          palette.color(QPalette::Button),
          palette.color(QPalette::Button).lighter(150),
          palette.color(QPalette::ButtonText)};
}

// Names that do not fit their cell are drawn smaller, then shortened.
constexpr int SmallestPixelSize = 8;
}  // namespace

TDNDListBox::TDNDListBox(QWidget* parent) : QWidget(parent), scrollBar(new QScrollBar(Qt::Vertical, this)) {
  rowFont = QFont(QStringLiteral("Verdana"));
  rowFont.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
  rowFont.setStyleHint(QFont::SansSerif);
  rowFont.setPixelSize(11);
  setFont(rowFont);
  setMouseTracking(true);
  // Tab reaches it; a click does not take the focus from a field being typed in.
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  scrollBar->setRange(0, 0);
  scrollBar->setSingleStep(1);
  scrollBar->setEnabled(false);
  scrollBar->setFocusPolicy(Qt::NoFocus);
  connect(scrollBar, &QScrollBar::valueChanged, this, &TDNDListBox::ScrollBarChange);
  InstallListBoxAccessibility();
  resize(250, 250);
  // A larger window stretches it by whole rows.
  setSizeIncrement(0, RowHeight);
  scrollBar->setGeometry(width() - ScrollBarWidth(), 0, ScrollBarWidth(), height());
}

TDNDListBox::~TDNDListBox() = default;

// ---- the bound list -------------------------------------------------------------

int TDNDListBox::ListCount() const { return boundList ? boundList->Count() : 0; }

int TDNDListBox::Count() const {
  if (filterText.isEmpty()) return ListCount();
  Refilter();
  return int(shown.size());
}

TPrimalDNDObject* TDNDListBox::Item(int index) const {
  if (!boundList || index < 0) return nullptr;
  if (!filterText.isEmpty()) {
    Refilter();
    if (index >= int(shown.size())) return nullptr;
    index = shown[std::size_t(index)];
  }
  if (index >= boundList->Count()) return nullptr;
  return boundList->Items(index);
}

void TDNDListBox::Refilter() const {
  if (filteredList == boundList && filteredCount == ListCount()) return;
  filteredList = boundList;
  filteredCount = ListCount();
  shown.clear();
  for (int i = 0; i < filteredCount; ++i)
    if (ToQt(boundList->Items(i)->GetName()).contains(filterText, Qt::CaseInsensitive)) shown.push_back(i);
}

void TDNDListBox::SetFilterText(const QString& text) {
  if (text == filterText) return;
  TPrimalDNDObject* keep = Item(current);
  filterText = text;
  filteredList = nullptr;
  current = -1;
  // The current row stays on its object while that object is shown.
  for (int i = 0, n = Count(); keep && i < n; ++i)
    if (Item(i) == keep) current = i;
  UpdateScrollRange();
  scrollBar->setValue(0);
  if (current >= 0) EnsureVisible(current);
  update();
}

void TDNDListBox::SetTopStrip(int height) {
  topStrip = std::max(0, height);
  hoverFlags.assign(std::size_t(2 * std::max(0, VisibleRows())), false);
  UpdateScrollRange();
  update();
}

void TDNDListBox::SetBoundList(TPrimalDNDList* list) {
  if (list == boundList) return;
  boundList = list;
  UpdateScrollRange();
  update();
}

void TDNDListBox::SetShowNumberColumn(bool show) {
  showNumberColumn = show;
  update();
}

void TDNDListBox::SetShowButtons(bool show) {
  if (showButtons == show) return;
  showButtons = show;
  SetHotSlot(-1);
  update();
}

void TDNDListBox::SetGroup(int value) {
  group = value;
  update();
}

// ---- geometry ------------------------------------------------------------------------

int TDNDListBox::ScrollBarWidth() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollBar);
}

int TDNDListBox::TextAreaWidth() const {
  int w = width() - ScrollBarWidth() - 1;
  if (showButtons) w -= ButtonColumnWidth;
  return std::max(w, 0);
}

int TDNDListBox::VisibleRows() const { return std::max(0, height() - topStrip) / RowHeight; }

int TDNDListBox::FirstVisible() const { return firstVisible; }

int TDNDListBox::ScrollMaximum() const { return std::max(0, Count() - VisibleRows()); }

int TDNDListBox::HotSlot() const {
  for (std::size_t k = 0; k < hoverFlags.size(); ++k)
    if (hoverFlags[k]) return int(k);
  return -1;
}

TPrimalDNDObject* TDNDListBox::ItemAtRow(int y) const {
  const int count = Count();
  if (count == 0) return nullptr;
  // Below the last row (and above the first while dragging) the nearest object answers.
  const int index = std::clamp((y - topStrip) / RowHeight + scrollBar->value(), 0, count - 1);
  return Item(index);
}

QRect TDNDListBox::SlotRect(int slot) const {
  return QRect(TextAreaWidth(), topStrip + slot * ButtonColumnWidth, ButtonColumnWidth, ButtonColumnWidth);
}

void TDNDListBox::UpdateScrollRange() {
  const int maximum = ScrollMaximum();
  scrollBar->setMinimum(0);
  scrollBar->setMaximum(maximum);  // clamps the position, which reports back
  scrollBar->setPageStep(std::max(1, VisibleRows()));
  scrollBar->setEnabled(maximum != 0);
  scrollBar->setVisible(true);
}

void TDNDListBox::ScrollBarChange(int position) {
  firstVisible = position;
  update();
}

void TDNDListBox::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (created) return;
  created = true;
  // A whole number of rows plus the two frame lines.
  const int rows = height() - topStrip;
  const int fitted = topStrip + rows - rows % RowHeight + 2;
  // With a filter field the list keeps its place in the page's layout; the
  // part of a row left under the last whole row stays blank.
  if (topStrip == 0 && fitted != height() && fitted > 2) resize(width(), fitted);
}

void TDNDListBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scrollBar->setGeometry(width() - ScrollBarWidth(), 0, ScrollBarWidth(), height());
  hoverFlags.assign(std::size_t(2 * VisibleRows()), false);
  UpdateScrollRange();
  emit StripResized(width() - ScrollBarWidth());
}

// ---- painting ---------------------------------------------------------------------------

const TDNDListBox* TDNDListBox::Painting() { return paintingList; }

bool TDNDListBox::DarkRows() const { return palette().color(QPalette::Base).lightness() < 128; }

QColor TDNDListBox::RowInk(QColor light) const {
  if (!DarkRows()) return light;
  // The same hue, as light as the dark one was dark.
  float h, s, l, a;
  light.getHslF(&h, &s, &l, &a);
  return QColor::fromHslF(h < 0 ? 0 : h, s, std::max(1.0f - l, 0.55f), a);
}

QString TDNDListBox::FormatValue(double value) {
  if (value == 0) value = 0;  // no "-0"
  return QString::number(value, 'g', 4);
}

void TDNDListBox::RenderRows() {
  const int w = TextAreaWidth();
  const TRowColours colours = DarkRows() ? DarkRowColours(palette()) : LightRows();
  // Drawn at the screen's ratio, so the text stays sharp on a scaled desktop.
  const qreal ratio = devicePixelRatioF();
  const QSize logical(std::max(w, 1), std::max(height() - topStrip, 1));
  const QSize device(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)));
  if (bitmap.size() != device || bitmap.devicePixelRatio() != ratio) {
    bitmap = QPixmap(device);
    bitmap.setDevicePixelRatio(ratio);
  }
  QPainter p(&bitmap);
  p.fillRect(QRect(QPoint(0, 0), logical), colours.Background);
  p.setPen(FrameGray);
  p.drawRect(0, 0, logical.width() - 1, logical.height() - 1);
  if (!boundList) return;

  const int visible = VisibleRows();
  const int position = scrollBar->value();
  const int n = std::min(visible, Count());
  p.setFont(rowFont);
  paintedRows.clear();
  for (int i = 0; i < n; ++i) {
    TPrimalDNDObject* item = Item(i + position);
    if (!item) break;
    // An object of another group and one that cannot be chosen now look alike.
    const bool unavailable = !UnavailableReason(item).isEmpty();
    paintedRows.emplace_back(item, unavailable);
    const bool otherGroup = item->Group != group || unavailable;
    const bool invalid = !item->IsValid();
    const int top = i * RowHeight + 1;
    const int nameRight = showNumberColumn ? w - 1 - NumberColumnWidth : w - 1;
    const QRect nameCell(1, top, std::max(nameRight - 1, 0), RowHeight);

    // The stripes follow screen rows, so they stay put while scrolling.
    QColor cell = colours.Stripe[i % 2];
    if (otherGroup) cell = colours.OtherCell;
    if (invalid) cell = colours.Invalid;
    p.fillRect(nameCell, cell);
    const QColor ink = otherGroup ? colours.OtherText : colours.Ink;
    p.setPen(ink);

    DrawName(p, ToQt(item->GetName()), nameCell, i);

    QRect last = nameCell;
    if (showNumberColumn) {
      const QRect numberCell(w - 1 - NumberColumnWidth, top, NumberColumnWidth, RowHeight);
      QColor numberColour = colours.NumberStripe[i % 2];
      if (otherGroup) numberColour = colours.OtherCell;
      if (invalid) numberColour = colours.Invalid;
      p.fillRect(numberCell, numberColour);
      const QString number = FormatValue(item->GetDisplayValue());
      const QFontMetrics numberMetrics(rowFont);
      const int numberTop = i * RowHeight + RowHeight / 2 - numberMetrics.height() / 2;
      p.drawText(w - NumberColumnWidth / 2 - numberMetrics.horizontalAdvance(number) / 2,
                 numberTop + numberMetrics.ascent(), number);
      last = numberCell;
    }

    if (OnPaint) {
      p.save();
      canvass = &p;
      paintingList = this;
      try {
        OnPaint(this, last, item);
      } catch (const std::exception& error) {
        // No message box from inside a paint; the row just lacks its extra text.
        qWarning("List row painting failed: %s", error.what());
      }
      paintingList = nullptr;
      canvass = nullptr;
      p.restore();
    }
  }
  const int row = current - position;
  if (focusCue && hasFocus() && current >= 0 && current < Count() && row >= 0 && row < visible) {
    // A dotted frame inside the row, in the ink of the text.
    p.setPen(QPen(colours.Ink, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(2, row * RowHeight + 2, w - 5, RowHeight - 3));
  }
}

void TDNDListBox::DrawName(QPainter& p, const QString& name, const QRect& cell, int row) {
  const int w = TextAreaWidth();
  const int room = cell.width() - 8;
  const QFontMetrics metrics(rowFont);
  if (metrics.horizontalAdvance(name) <= room) {
    int x = w / 2 - metrics.horizontalAdvance(name) / 2;
    if (showNumberColumn) x -= NumberColumnWidth / 2;
    const int textTop = row * RowHeight + RowHeight / 2 - metrics.height() / 2;
    p.drawText(x, textTop + metrics.ascent(), name);
    return;
  }
  // Too long for one line: two centred lines, smaller if need be, and only
  // as a last resort shortened (size 0 in the cache).
  const QRect box = cell.adjusted(4, 1, -4, -1);
  if (fittedWidth != box.width()) {
    fittedSizes.clear();
    fittedWidth = box.width();
  }
  auto found = fittedSizes.constFind(name);
  int fitted = 0;
  if (found != fittedSizes.constEnd()) {
    fitted = found.value();
  } else {
    QFont trial = rowFont;
    for (int size = rowFont.pixelSize(); size >= SmallestPixelSize && fitted == 0; --size) {
      trial.setPixelSize(size);
      const QRect needed = QFontMetrics(trial).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, name);
      if (needed.width() <= box.width() && needed.height() <= box.height()) fitted = size;
    }
    fittedSizes.insert(name, fitted);
  }
  QFont font = rowFont;
  if (fitted > 0) {
    font.setPixelSize(fitted);
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, name);
    p.setFont(rowFont);
    return;
  }
  font.setPixelSize(SmallestPixelSize);
  p.setFont(font);
  const QFontMetrics fm(font);
  p.drawText(box, Qt::AlignCenter, fm.elidedText(name, Qt::ElideRight, box.width()));
  p.setFont(rowFont);
}

void TDNDListBox::DrawButtonSlot(QPainter& p, int slot) {
  const QRect r = SlotRect(slot);
  const int index = slot / 2 + scrollBar->value();
  const TRowColours colours = DarkRows() ? DarkRowColours(palette()) : LightRows();
  if (!boundList || slot >= 2 * VisibleRows() || index >= Count()) {
    p.fillRect(r, colours.Background);
    return;
  }
  const bool hot = std::size_t(slot) < hoverFlags.size() && hoverFlags[std::size_t(slot)];
  p.fillRect(r, hot ? colours.HotButton : colours.Button);
  p.setPen(QPen(colours.Arrow, 1));
  p.setBrush(Qt::NoBrush);
  const int gap = ButtonColumnWidth / 4;
  const int c = r.left() + ButtonColumnWidth / 2;
  const int top = r.top();
  const int bottom = r.top() + ButtonColumnWidth;
  QPolygon triangle;
  if (slot % 2 == 0)
    triangle << QPoint(c, top + 5) << QPoint(c - gap, top + 9) << QPoint(c + gap, top + 9);
  else
    triangle << QPoint(c, bottom - 5) << QPoint(c - gap, bottom - 9) << QPoint(c + gap, bottom - 9);
  p.drawPolygon(triangle);
}

void TDNDListBox::paintEvent(QPaintEvent* event) {
  if (!filterText.isEmpty()) filteredList = nullptr;  // names may have changed too
  UpdateScrollRange();
  if (Count() != reportedShown || ListCount() != reportedTotal) {
    reportedShown = Count();
    reportedTotal = ListCount();
    emit ShownCountChanged(reportedShown, reportedTotal);
  }
  const int w = TextAreaWidth();
  const QRect buttonColumn(w, 0, ButtonColumnWidth, height());
  // A hover change asks for its two arrows only; the rows stay as they are.
  const bool onlyButtons = showButtons && buttonColumn.contains(event->rect());
  if (onlyButtons) {
    QPainter p(this);
    const int slotCount = 2 * (VisibleRows() + 1);
    for (int k = 0; k < slotCount; ++k)
      if (event->rect().intersects(SlotRect(k))) DrawButtonSlot(p, k);
    return;
  }
  RenderRows();
  QPainter p(this);
  const QColor background = DarkRows() ? palette().color(QPalette::Base) : QColor(Qt::white);
  // The strip between the rows (or the buttons) and the scroll bar.
  p.fillRect(QRect(w, 0, width() - ScrollBarWidth() - w, height()), background);
  // Under the filter field: at a fractional ratio its edge and the rows'
  // first pixel row may not meet.
  if (topStrip > 0) p.fillRect(QRect(0, 0, w, topStrip), background);
  p.drawPixmap(0, topStrip, bitmap);
  if (showButtons) {
    const int slotCount = 2 * (VisibleRows() + 1);
    for (int k = 0; k < slotCount; ++k) DrawButtonSlot(p, k);
  }
}

// ---- mouse ----------------------------------------------------------------------------------

void TDNDListBox::SetHotSlot(int slot) {
  if (slot >= int(hoverFlags.size())) return;
  if (slot >= 0 && hoverFlags[std::size_t(slot)]) return;
  for (std::size_t k = 0; k < hoverFlags.size(); ++k) {
    if (hoverFlags[k] && int(k) != slot) {
      hoverFlags[k] = false;
      update(SlotRect(int(k)));
    }
  }
  if (slot >= 0) {
    hoverFlags[std::size_t(slot)] = true;
    update(SlotRect(slot));
  }
}

void TDNDListBox::ActOnPress(int x, int y) {
  y -= topStrip;
  if (y < 0) return;
  const int w = TextAreaWidth();
  const int half = y / ButtonColumnWidth;
  const int row = half / 2;

  if (x < w + (showButtons ? ButtonColumnWidth : 0) && row < Count()) current = row + firstVisible;
  if (OnSelect && x < w && row < Count()) {
    PressItem(row + firstVisible);
    return;
  }
  if (!showButtons || x < w || x > w + ButtonColumnWidth - 1 || row >= Count()) return;
  const int index = row + scrollBar->value();
  if (half % 2 == 1)
    DecreaseItem(index);
  else
    IncreaseItem(index);
}

bool TDNDListBox::PressItem(int index) {
  TPrimalDNDObject* item = Item(index);
  if (!OnSelect || !item) return false;
  OnSelect(this, item);
  return true;
}

bool TDNDListBox::IncreaseItem(int index) {
  TPrimalDNDList* list = boundList;
  TPrimalDNDObject* item = Item(index);
  if (!item) return false;
  // A handler may take the object out of the list (and free it): then it is left alone.
  const int countBefore = Count();
  auto stillThere = [&] { return boundList == list && Count() == countBefore && Item(index) == item; };
  bool atMax = false;
  if (OnMax) OnMax(this, item, atMax);
  if (!atMax) {
    if (OnIncrease) OnIncrease(this, item);
    if (stillThere()) {
      item->Increase();
      if (AfterIncrease) AfterIncrease(this, item);
    }
  }
  update();
  return true;
}

bool TDNDListBox::DecreaseItem(int index) {
  TPrimalDNDList* list = boundList;
  TPrimalDNDObject* item = Item(index);
  if (!item) return false;
  const int countBefore = Count();
  auto stillThere = [&] { return boundList == list && Count() == countBefore && Item(index) == item; };
  if (OnDecrease) OnDecrease(this, item);
  if (stillThere()) {
    item->Decrease();
    if (AfterDecrease) AfterDecrease(this, item);
  }
  update();
  return true;
}

QRect TDNDListBox::RowRect(int index) const {
  const int row = index - scrollBar->value();
  if (!Item(index) || row < 0 || row >= VisibleRows()) return QRect();
  return QRect(0, topStrip + row * RowHeight + 1, TextAreaWidth() + (showButtons ? ButtonColumnWidth : 0), RowHeight);
}

bool TDNDListBox::HandleMouse(QMouseEvent* event) {
  if (!boundList) return false;
  const QPoint pos = event->position().toPoint();
  if (!rect().contains(pos)) return false;
  if (!(event->buttons() & Qt::LeftButton)) {
    pressLatch = false;
    return false;
  }
  if (pressLatch) return false;
  pressLatch = true;
  try {
    ActOnPress(pos.x(), pos.y());
  } catch (const std::exception& error) {
    // A rules error (a level beyond the table, an overflow) ends the action, not the program.
    update();
    Dialogs::Warning(this, ToQt(error.what()));
  }
  return true;
}

void TDNDListBox::mousePressEvent(QMouseEvent* event) {
  // A fresh press of the left button; a latch left over from a press whose
  // release went elsewhere (a dialog opened by a handler) must not eat it.
  if (event->button() == Qt::LeftButton) pressLatch = false;
  if (!HandleMouse(event)) QWidget::mousePressEvent(event);
}

void TDNDListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second click of a double click is a click of its own.
  if (event->button() == Qt::LeftButton) pressLatch = false;
  if (!HandleMouse(event)) QWidget::mouseDoubleClickEvent(event);
}

void TDNDListBox::mouseReleaseEvent(QMouseEvent* event) {
  // Also outside the control: a press dragged out of it ends there.
  if (!(event->buttons() & Qt::LeftButton)) pressLatch = false;
  QWidget::mouseReleaseEvent(event);
}

void TDNDListBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (boundList && showButtons) {
    const int w = TextAreaWidth();
    int slot = (pos.y() - topStrip) / ButtonColumnWidth;
    if (pos.x() < w || pos.x() > w + ButtonColumnWidth - 1 || pos.y() < topStrip) slot = -1;
    SetHotSlot(slot);
  }
  if (OnMouseMove) {
    try {
      OnMouseMove(this, event->modifiers(), pos.x(), pos.y(), ItemAtRow(pos.y()));
    } catch (const std::exception& error) {
      qWarning("List mouse-over report failed: %s", error.what());
    }
  }
  if (!HandleMouse(event)) QWidget::mouseMoveEvent(event);
}

QString TDNDListBox::UnavailableReason(TPrimalDNDObject* item) {
  if (!OnUnavailable || !item) return QString();
  try {
    return OnUnavailable(this, item);
  } catch (const std::exception& error) {
    // Asked while painting: no message box, the row just shows as usable.
    qWarning("List row check failed: %s", error.what());
    return QString();
  }
}

void TDNDListBox::RepaintIfUnavailableChanged() {
  if (!isVisible()) return;  // painted afresh when shown
  const int position = scrollBar->value();
  const int n = boundList ? std::min(VisibleRows(), Count()) : 0;
  bool same = int(paintedRows.size()) == n;
  for (int i = 0; same && i < n; ++i) {
    TPrimalDNDObject* item = Item(i + position);
    same = paintedRows[std::size_t(i)].first == item &&
           paintedRows[std::size_t(i)].second == !UnavailableReason(item).isEmpty();
  }
  if (!same) update();
}

bool TDNDListBox::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && OnUnavailable && boundList) {
    // The row pointed at itself: below the last row none is.
    const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
    const int index = pos.y() >= topStrip ? (pos.y() - topStrip) / RowHeight + scrollBar->value() : -1;
    const QRect row = RowRect(index);
    const QString reason = row.contains(pos) ? UnavailableReason(Item(index)) : QString();
    if (!reason.isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), reason, this, row);
      return true;
    }
  }
  return QWidget::event(event);
}

void TDNDListBox::leaveEvent(QEvent* event) {
  SetHotSlot(-1);
  QWidget::leaveEvent(event);
}

// ---- keyboard -------------------------------------------------------------------------------

void TDNDListBox::EnsureVisible(int index) {
  if (index < 0) return;
  const int rows = std::max(1, VisibleRows());
  const int first = scrollBar->value();
  if (index < first)
    scrollBar->setValue(index);
  else if (index >= first + rows)
    scrollBar->setValue(index - rows + 1);
}

void TDNDListBox::SetCurrentIndex(int index) {
  const int count = Count();
  index = count == 0 ? -1 : std::clamp(index, 0, count - 1);
  const bool moved = index != current;
  current = index;
  EnsureVisible(current);
  update();
  if (moved) ReportCurrent();
}

void TDNDListBox::ReportCurrent() {
  if (!hasFocus() || current < 0 || current >= Count()) return;
  // The screen reader follows the keyboard: the row has the focus and is the selection.
  QAccessibleEvent focus(this, QAccessible::Focus);
  focus.setChild(current);
  ReportListBoxEvent(focus);
  QAccessibleEvent selection(this, QAccessible::Selection);
  selection.setChild(current);
  ReportListBoxEvent(selection);
}

void TDNDListBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  typed.clear();  // a word typed here before is not continued
  // As a desktop does: the frame shows once the keyboard is in use, not
  // when a window merely opens with the focus here.
  const Qt::FocusReason reason = event->reason();
  focusCue = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
  const int count = Count();
  if (current < 0 || current >= count) current = count == 0 ? -1 : std::clamp(firstVisible, 0, count - 1);
  EnsureVisible(current);
  update();
  ReportCurrent();
}

void TDNDListBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  focusCue = false;
  update();
}

void TDNDListBox::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    update();
    Dialogs::Warning(this, ToQt(error.what()));
  }
}

bool TDNDListBox::TypeAhead(const QString& text) {
  const int count = Count();
  if (count == 0) return false;
  if (!typedTimer.isValid() || typedTimer.elapsed() > TypeAheadMs) typed.clear();
  typedTimer.start();
  typed += text;
  // A fresh letter looks past the current row, so pressing it again walks
  // through the rows that start with it; a longer prefix may stay on it.
  const bool sameLetter = typed.size() > 1 && typed.count(typed.at(0), Qt::CaseInsensitive) == typed.size();
  const QString prefix = sameLetter ? QString(typed.at(0)) : typed;
  const int start = (typed.size() == 1 || sameLetter) ? current + 1 : std::max(current, 0);
  for (int k = 0; k < count; ++k) {
    const int index = (start + k) % count;
    if (ToQt(Item(index)->GetName()).startsWith(prefix, Qt::CaseInsensitive)) {
      SetCurrentIndex(index);
      return true;
    }
  }
  return false;
}

void TDNDListBox::keyPressEvent(QKeyEvent* event) {
  const int count = Count();
  if (!boundList || count == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (current < 0 || current >= count) current = std::clamp(firstVisible, 0, count - 1);
  if (!focusCue) {
    focusCue = true;
    update();
  }
  const int page = std::max(1, VisibleRows() - 1);
  const QString text = event->text();
  const bool letter = !text.isEmpty() && text.at(0).isLetterOrNumber() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Any other key ends the typed word: the next letter starts a new one.
  if (!letter) typed.clear();
  switch (event->key()) {
    case Qt::Key_Up: SetCurrentIndex(current - 1); return;
    case Qt::Key_Down: SetCurrentIndex(current + 1); return;
    case Qt::Key_PageUp: SetCurrentIndex(current - page); return;
    case Qt::Key_PageDown: SetCurrentIndex(current + page); return;
    case Qt::Key_Home: SetCurrentIndex(0); return;
    case Qt::Key_End: SetCurrentIndex(count - 1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
      if (!OnSelect) break;
      const int index = current;
      Guarded([&] { PressItem(index); });
      return;
    }
    case Qt::Key_Plus: {
      if (!showButtons) break;
      const int index = current;
      Guarded([&] { IncreaseItem(index); });
      return;
    }
    case Qt::Key_Minus: {
      if (!showButtons) break;
      const int index = current;
      Guarded([&] { DecreaseItem(index); });
      return;
    }
    default: break;
  }
  if (letter) {
    TypeAhead(text);
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- wheel ----------------------------------------------------------------------------------

void TDNDListBox::wheelEvent(QWheelEvent* event) {
  if (!scrollBar->isEnabled()) {
    event->ignore();
    return;
  }
  int rows = 0;
  const QPoint pixels = event->pixelDelta();
  if (!pixels.isNull()) {
    // A touchpad: rows follow the finger, a row per row height travelled.
    wheelPixelRest += pixels.y();
    rows = wheelPixelRest / RowHeight;
    wheelPixelRest -= rows * RowHeight;
  } else {
    // 120 eighths of a degree make one notch; a fine wheel adds up to it.
    wheelAngleRest += event->angleDelta().y() * WheelRows;
    rows = wheelAngleRest / 120;
    wheelAngleRest -= rows * 120;
  }
  if (event->phase() == Qt::ScrollEnd) wheelPixelRest = 0;
  const int before = scrollBar->value();
  scrollBar->setValue(before - rows);
  // At either end the wheel goes on to the page.
  if (rows != 0 && scrollBar->value() == before)
    event->ignore();
  else
    event->accept();
}
