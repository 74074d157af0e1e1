#include "ui/kit/ItemRowPaint.h"

#include <QPainter>

#include "character/DNDShop.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"

namespace {

// 7 points; without smoothing, so each text keeps its one colour, where
// the screen's pixels are the design's; smoothed on a finer screen.
QFont RowFont(const TDNDListBox* list) {
  QFont f = VerdanaFont(9);
  if (list->devicePixelRatioF() <= 1) f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

void DrawSummary(TDNDListBox* list, QPainter& p, const QRect& r, const TDNDItem& item) {
  const QString text = ToQt(ItemSummaryText(item, World().Weapons));
  if (text.isEmpty()) return;
  p.setPen(list->RowInk(QColor::fromRgb(SummaryColour)));
  const QFontMetrics fm(p.font());
  // Text bottom one pixel above the row bottom (r.bottom() is the last row of pixels).
  p.drawText(QPoint(r.left() + 3, r.bottom() - fm.descent()), text);
}

}  // namespace

void PaintItemPriceRow(TDNDListBox* list, const QRect& r, TPrimalDNDObject* object) {
  auto* item = dynamic_cast<TDNDItem*>(object);
  QPainter* p = list ? list->Canvass() : nullptr;
  if (!item || !p) return;
  p->save();
  p->setFont(RowFont(list));
  p->setBackgroundMode(Qt::TransparentMode);
  const QFontMetrics fm(p->font());
  p->setPen(list->RowInk(QColor::fromRgb(item->Group != list->Group() ? PriceOtherGroupColour : PriceColour)));
  const QString price = ToQt(ShopPriceText(*item));
  p->drawText(QPoint(r.right() - 3 - fm.horizontalAdvance(price), r.top() + fm.ascent()), price);
  DrawSummary(list, *p, r, *item);
  p->restore();
}

void PaintItemSummaryRow(TDNDListBox* list, const QRect& r, TPrimalDNDObject* object) {
  auto* item = dynamic_cast<TDNDItem*>(object);
  QPainter* p = list ? list->Canvass() : nullptr;
  if (!item || !p) return;
  p->save();
  p->setFont(RowFont(list));
  p->setBackgroundMode(Qt::TransparentMode);
  DrawSummary(list, *p, r, *item);
  p->restore();
}
