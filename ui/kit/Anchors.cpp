/*
 * Lays out a widget's children from the rectangles they had at the design size. Place records a
 * child's rectangle with its shares of the extra room, and Apply computes the geometry from that
 * record on every resize of the host. Working from the design rectangle and not from the current
 * one keeps rounding errors from adding up. Set translates anchor flags into the same shares.
 */
#include "ui/kit/Anchors.h"

#include <QEvent>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {
const char* const AnchorsProperty = "tamsholtAnchors";
}

TAnchors::TAnchors(QWidget* host, QSize design) : QObject(host), Host(host), DesignSize(design) {
  host->setProperty(AnchorsProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  // A larger minimum that the host already has is kept.
  host->setMinimumSize(host->minimumSize().expandedTo(design));
  host->installEventFilter(this);
}

TAnchors& TAnchors::Of(QWidget* host, QSize design) {
  if (TAnchors* a = Find(host)) return *a;
  // The host becomes the QObject parent and deletes this object. On later calls the existing
  // object is returned and `design` is ignored.
  return *new TAnchors(host, design);
}

TAnchors* TAnchors::Find(QWidget* host) {
  // Gives null for a host without the property, as the cast of a null pointer is null.
  return qobject_cast<TAnchors*>(host->property(AnchorsProperty).value<QObject*>());
}

TAnchors& TAnchors::Set(QWidget* child, unsigned flags, double part, double shift) {
  // `shift` counts for a stretched child; AnchorRight overrides it with the whole extra width.
  const double moveX = (flags & AnchorRight) ? 1.0 : (flags & AnchorWidth) ? shift : 0.0;
  const double moveY = (flags & AnchorBottom) ? 1.0 : (flags & AnchorHeight) ? shift : 0.0;
  return Place(child, moveX, (flags & AnchorWidth) ? part : 0.0, moveY,
               (flags & AnchorHeight) ? part : 0.0);
}

TAnchors& TAnchors::Place(QWidget* child, double shiftX, double partW, double shiftY,
                          double partH) {
  for (TEntry& e : Entries)
    if (e.Child == child) {
      // Keeps the recorded rectangle, because the child's current geometry may already be
      // stretched.
      e = {child, e.Rect, shiftX, partW, shiftY, partH};
      Apply();
      return *this;
    }
  // A child placed while the host is already enlarged was placed for the
  // design size all the same.
  Entries.push_back({child, child->geometry(), shiftX, partW, shiftY, partH});
  // Without this, Apply would use the pointer of a deleted child.
  connect(child, &QObject::destroyed, this, [this, child] {
    std::erase_if(Entries, [child](const TEntry& e) { return e.Child == child; });
  });
  Apply();
  return *this;
}

TAnchors& TAnchors::Place(QWidget* child, const QRect& design, double shiftX, double partW,
                          double shiftY, double partH) {
  for (TEntry& e : Entries)
    if (e.Child == child) e.Rect = design;
  // The overload called below records a new child's geometry as its design rectangle, so that must
  // be set first. For a known child the record was replaced above.
  if (std::none_of(Entries.begin(), Entries.end(), [child](const TEntry& e) { return e.Child == child; }))
    child->setGeometry(design);
  return Place(child, shiftX, partW, shiftY, partH);
}

TAnchors& TAnchors::Stretch(std::initializer_list<QWidget*> children) {
  for (QWidget* c : children) Stretch(c);
  return *this;
}

void TAnchors::Apply() {
  const int dx = std::max(0, Host->width() - DesignSize.width());
  const int dy = std::max(0, Host->height() - DesignSize.height());
  // Rounded edges, so two children sharing the room meet without a gap.
  auto at = [](int base, double share, int room) {
    return base + static_cast<int>(std::lround(share * room));
  };
  for (const TEntry& e : Entries) {
    // With 101 pixels to share, a left child at 8, 225 wide, with half the stretch ends at 233 +
    // 51 = 284, and its neighbour at 246 with half the shift starts at 297. Both round 50.5 to 51,
    // so the gap stays 13.
    const int left = at(e.Rect.x(), e.ShiftX, dx);
    const int right = at(e.Rect.x() + e.Rect.width(), e.ShiftX + e.PartW, dx);
    const int top = at(e.Rect.y(), e.ShiftY, dy);
    const int bottom = at(e.Rect.y() + e.Rect.height(), e.ShiftY + e.PartH, dy);
    int height = bottom - top;
    // With a design height of 322, a step of 20 and 372 available, the extra 50 is cut by 50 % 20
    // = 10, giving 362.
    if (const int step = e.Child->sizeIncrement().height(); step > 0 && height > e.Rect.height())
      height -= (height - e.Rect.height()) % step;
    const QRect r(left, top, right - left, height);
    if (e.Child->geometry() != r) e.Child->setGeometry(r);
  }
}

bool TAnchors::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on, so the host still handles its own resize.
  if (watched == Host && event->type() == QEvent::Resize) Apply();
  return QObject::eventFilter(watched, event);
}
