#pragma once
// The one list widget of every window: tall striped rows of rules objects with
// the name centred, an optional number column and optional up/down arrows per
// row. It keeps no selection. A click on a row is an action reported through
// OnSelect; an arrow steps the object's value through its own Increase and
// Decrease. It reads the bound list and never changes or owns it.
// By keyboard it has a current row (drawn with a focus frame while it has
// the focus): the arrows, Page Up/Down, Home and End move it, Enter or Space
// press it, + and - step it, letters jump to the next row starting with them.
#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class QPainter;
class QScrollBar;
class TPrimalDNDObject;
class TPrimalDNDList;
class TDNDListBox;

using TItemEvent = std::function<void(TDNDListBox* control, TPrimalDNDObject* item)>;
// `atMax` enters false; set it true to refuse the increase.
using TItemMaxEvent = std::function<void(TDNDListBox* control, TPrimalDNDObject* item, bool& atMax)>;
// `item` is null when the list is empty or unbound.
using TMouseMoveDNDEvent = std::function<void(TDNDListBox* sender, Qt::KeyboardModifiers shift,
                                              int x, int y, TPrimalDNDObject* item)>;
// `r` is the last cell drawn for the row, in the coordinates of Canvass().
using TDNDOnPaint = std::function<void(TDNDListBox* sender, const QRect& r, TPrimalDNDObject* item)>;
// What stops the object being chosen now; empty when nothing does.
using TItemReason = std::function<QString(TDNDListBox* sender, TPrimalDNDObject* item)>;

class TDNDListBox : public QWidget {
  Q_OBJECT

public:
  static constexpr int RowHeight = 32;
  static constexpr int ButtonColumnWidth = RowHeight / 2;
  static constexpr int NumberColumnWidth = 32;

  explicit TDNDListBox(QWidget* parent = nullptr);
  ~TDNDListBox() override;

  TPrimalDNDList* BoundList() const { return boundList; }
  // Binding a different list (or none) repaints; the same list again does nothing.
  void SetBoundList(TPrimalDNDList* list);

  bool ShowNumberColumn() const { return showNumberColumn; }
  void SetShowNumberColumn(bool show);
  bool ShowButtons() const { return showButtons; }
  void SetShowButtons(bool show);
  // Objects of another resource group are drawn grey (and stay usable).
  int Group() const { return group; }
  void SetGroup(int group);

  // The painter of the row picture; only set while an OnPaint handler runs.
  QPainter* Canvass() const { return canvass; }
  // The list whose OnPaint handler runs now, or null.
  static const TDNDListBox* Painting();
  // True on a dark palette (a dark base colour): the rows take dark stripes
  // and light ink; on a light palette they are drawn in their fixed greys.
  bool DarkRows() const;
  // A colour of a row painter's text, made readable on the rows' stripes.
  QColor RowInk(QColor light) const;

  QScrollBar* ScrollBar() const { return scrollBar; }
  // Index of the first visible object (the scroll position).
  int FirstVisible() const;
  // Width of the row area (W): the client width less the scroll bar, one
  // pixel and, with buttons, the button column.
  int TextAreaWidth() const;
  int VisibleRows() const;
  // The half-row arrow slot under the mouse, or -1.
  int HotSlot() const;
  // The object whose row is at client height `y`, or null; follows the scroll position.
  TPrimalDNDObject* ItemAtRow(int y) const;

  // The number column's text: at most four significant digits.
  static QString FormatValue(double value);

  // The whole control repaints (after the owner changed the bound list's contents).
  void Repaint() { update(); }

  // What a click does to the object at list index `index`, for the mouse and
  // for assistive technology: a row click (OnSelect), the up arrow (OnMax,
  // OnIncrease, Increase, AfterIncrease) and the down arrow. False when
  // there is no such object (or, for a press, no OnSelect).
  bool PressItem(int index);
  bool IncreaseItem(int index);
  bool DecreaseItem(int index);
  // Rows shown (after the filter) and objects in the bound list.
  int ItemCount() const { return Count(); }
  int ListCount() const;
  TPrimalDNDObject* ItemAt(int index) const { return Item(index); }
  // Client rectangle of the row of list index `index`; empty when scrolled out.
  QRect RowRect(int index) const;

  // The keyboard's row (list index), or -1 before the list has had the focus.
  int CurrentIndex() const { return current; }
  // Moves the current row (clamped), scrolls it into view and tells assistive technology.
  void SetCurrentIndex(int index);
  // Scrolls so that list index `index` is visible.
  void EnsureVisible(int index);
  // The filter: only objects whose name contains `text` (ignoring case) are
  // rows; list indices of this control count the rows shown.
  QString FilterText() const { return filterText; }
  void SetFilterText(const QString& text);
  // Height kept free above the rows (for a filter field); rows start below it.
  int TopStrip() const { return topStrip; }
  void SetTopStrip(int height);
  int ScrollBarExtent() const { return ScrollBarWidth(); }

  // Rows one notch of the mouse wheel scrolls.
  static constexpr int WheelRows = 3;
  // How long typed letters stay one prefix.
  static constexpr int TypeAheadMs = 1000;

  TItemEvent OnSelect;
  TItemEvent OnDecrease;
  TItemEvent OnIncrease;
  TItemEvent AfterDecrease;
  TItemEvent AfterIncrease;
  TItemMaxEvent OnMax;
  TMouseMoveDNDEvent OnMouseMove;
  TDNDOnPaint OnPaint;
  // Asked for the rows shown only, while painting, and for the row under a
  // resting mouse: a row with a reason is drawn greyed (as an object of
  // another group) and stays clickable, the click still telling why; the
  // reason is the row's tooltip.
  TItemReason OnUnavailable;
  // OnUnavailable's answer for `item`; empty without a handler or an item.
  QString UnavailableReason(TPrimalDNDObject* item);
  // Repaints when a row shown would now be greyed otherwise than it was
  // painted, or show another object: after a change that may free or bar
  // choices but leaves the rows' texts alone.
  void RepaintIfUnavailableChanged();

signals:
  void ShownCountChanged(int shown, int total);
  // The width left of the scroll bar, for the field of the top strip.
  void StripResized(int width);

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  int ScrollBarWidth() const;
  int Count() const;
  TPrimalDNDObject* Item(int index) const;
  int ScrollMaximum() const;
  void UpdateScrollRange();
  void ScrollBarChange(int position);
  void RenderRows();
  void DrawName(QPainter& painter, const QString& name, const QRect& cell, int row);
  void DrawButtonSlot(QPainter& painter, int slot);
  QRect SlotRect(int slot) const;
  void SetHotSlot(int slot);
  // The shared press handling; true when the event was used.
  bool HandleMouse(QMouseEvent* event);
  void ActOnPress(int x, int y);
  // Runs a row action as a click does: a rules error is reported, not thrown.
  void Guarded(const std::function<void()>& action);
  void ReportCurrent();
  bool TypeAhead(const QString& text);

  TPrimalDNDList* boundList = nullptr;
  bool showNumberColumn = true;
  bool showButtons = true;
  int group = 0;
  bool created = false;
  QScrollBar* scrollBar;
  QPixmap bitmap;
  QFont rowFont;
  // Pixel size that fits each long name into its two lines, per cell width:
  // finding it lays the text out several times, and rows repaint often.
  QHash<QString, int> fittedSizes;
  int fittedWidth = -1;
  QPainter* canvass = nullptr;
  std::vector<bool> hoverFlags;
  // The objects of the rows last painted and whether each was greyed.
  std::vector<std::pair<const TPrimalDNDObject*, bool>> paintedRows;
  int firstVisible = 0;
  // Rebuilds the rows shown when the list changed under the filter.
  void Refilter() const;
  QString filterText;
  mutable std::vector<int> shown;
  mutable const TPrimalDNDList* filteredList = nullptr;
  mutable int filteredCount = -1;
  int reportedShown = -1, reportedTotal = -1;
  int topStrip = 0;
  int current = -1;
  bool focusCue = false;
  QString typed;
  QElapsedTimer typedTimer;
  // Parts of a wheel notch (eighths of a degree) and of a row (pixels) not yet scrolled.
  int wheelAngleRest = 0;
  int wheelPixelRest = 0;
};
