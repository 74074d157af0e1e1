#pragma once
// Windows that grow without changing their look at the default size: each
// child keeps the rectangle it was given at the design size, and a resize
// moves or stretches it by its anchors, as the anchors of the classic desktop
// toolkits do. A child without anchors stays where it was placed.
//
//   auto& a = TAnchors::Of(page, QSize(517, 377));
//   a.Stretch(list);                  // takes the extra width and height
//   a.Set(okButton, AnchorRight | AnchorBottom);
//
// The host cannot be made smaller than its design size. A child with a
// vertical size increment (QWidget::sizeIncrement: a list of whole rows)
// grows by whole increments only.
#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <initializer_list>
#include <vector>

enum TAnchorFlag : unsigned {
  AnchorNone = 0,
  AnchorRight = 1,    // moves with the right edge
  AnchorBottom = 2,   // moves with the bottom edge
  AnchorWidth = 4,    // takes the extra width
  AnchorHeight = 8,   // takes the extra height
  AnchorStretch = AnchorWidth | AnchorHeight,
};

class TAnchors : public QObject {
  Q_OBJECT

public:
  // The anchors of `host`, made on first use with `design` as the size its
  // children were placed for (the host's minimum from then on).
  static TAnchors& Of(QWidget* host, QSize design);
  // The anchors already made for `host`, or null.
  static TAnchors* Find(QWidget* host);

  // Anchors `child` by `flags`, taken from its geometry now (the design
  // rectangle). `part` shares the extra room between children side by side
  // or one above another: a child gets `part` of it for its stretch and
  // moves by the parts of those before it (`shift`).
  TAnchors& Set(QWidget* child, unsigned flags, double part = 1.0, double shift = 0.0);
  // The same for the horizontal and vertical room apart: x moves by
  // shiftX * dx, the width grows by partW * dx, and so on.
  TAnchors& Place(QWidget* child, double shiftX, double partW, double shiftY, double partH);
  TAnchors& Stretch(QWidget* child) { return Set(child, AnchorStretch); }
  // For a child its window moves itself: its new rectangle at the design
  // size, and its new shares. An anchored child must be moved this way, as
  // its own setGeometry would last only until the next resize.
  TAnchors& Place(QWidget* child, const QRect& design, double shiftX, double partW,
                  double shiftY, double partH);
  TAnchors& Stretch(std::initializer_list<QWidget*> children);

  QSize Design() const { return DesignSize; }
  // Lays the children out for the host's current size (also on every resize).
  void Apply();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TAnchors(QWidget* host, QSize design);
  struct TEntry {
    QWidget* Child;
    QRect Rect;  // at the design size
    double ShiftX, PartW, ShiftY, PartH;
  };
  QWidget* Host;
  QSize DesignSize;
  std::vector<TEntry> Entries;
};
