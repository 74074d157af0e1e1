/*
 * Presents a TDNDListBox to assistive technology as a list whose children are its rows. Qt asks
 * ListBoxFactory for an interface, and the resulting TListBoxAccessible makes a row interface when
 * a row is first asked for and keeps its id. A row stores just the control and an index and asks
 * the control again at each call, so it describes whatever object stands at that index now.
 * Actions run back into the control's own press, increase and decrease methods. The factory has to
 * be installed before Qt first builds an interface for a list box, since Qt caches interfaces per
 * object.
 */
#include "ui/kit/UniDndListboxAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <exception>
#include <map>

#include "model/DNDObjects.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"

namespace {

// One slot for the whole program: setting an observer replaces the one before, and null turns
// observing off.
TListBoxEventObserver eventObserver = nullptr;

// One row, addressed by its list index: the list control keeps no row
// objects, and the bound list may change under it at any time.
class TRowAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleValueInterface {
public:
  TRowAccessible(TDNDListBox* box, int index) : Box(box), Index(index) {}

  // A row goes invalid when the list shrinks past it and valid again when the list grows back:
  // index 5 is invalid in a list of 5 rows and valid in one of 6.
  bool isValid() const override { return Box && Index < Box->ItemCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Box ? Box->window()->windowHandle() : nullptr; }

  QAccessibleInterface* parent() const override {
    return Box ? QAccessible::queryAccessibleInterface(Box.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    const TPrimalDNDObject* item = Item();
    if (!item) return QString();
    switch (t) {
      case QAccessible::Name: return ToQt(item->GetName());
      case QAccessible::Value:
        return Box->ShowNumberColumn() ? TDNDListBox::FormatValue(item->GetDisplayValue()) : QString();
      case QAccessible::Description: {
        // The two colours of a row that carry meaning.
        QStringList marks;
        // Box needs no check of its own here, since Item() returns an object only while the
        // control exists.
        const QString reason = Box->UnavailableReason(Box->ItemAt(Index));
        // A row of another group that also has a reason is marked once: an invalid one reads
        // "greyed, invalid, <reason>".
        if (item->Group != Box->Group() || !reason.isEmpty()) marks << QStringLiteral("greyed");
        if (!item->IsValid()) marks << QStringLiteral("invalid");
        if (!reason.isEmpty()) marks << reason;
        return marks.join(QStringLiteral(", "));
      }
      default: return QString();
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!Box) return QRect();
    const QRect r = Box->RowRect(Index);
    // An empty row rectangle is passed on as a null one; mapping it would give a row that is not
    // shown a position on the screen.
    return r.isEmpty() ? QRect() : QRect(Box->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!Box) {
      s.invalid = true;  // the control is gone
      return s;
    }
    if (Box->RowRect(Index).isEmpty()) s.offscreen = true;
    s.focusable = true;
    s.selectable = true;
    if (Box->CurrentIndex() == Index) {
      s.selected = true;
      s.focused = Box->hasFocus();
    }
    if (!Box->isVisible()) s.invisible = true;
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    // Without the number column the row offers no value interface, in step with the empty Value
    // text above.
    if (type == QAccessible::ValueInterface && Box && Box->ShowNumberColumn())
      return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
  }

  // ---- actions --------------------------------------------------------------
  QStringList actionNames() const override {
    QStringList names;
    if (!Box || !Item()) return names;
    if (Box->OnSelect) names << pressAction();
    if (Box->ShowButtons()) names << increaseAction() << decreaseAction();
    return names;
  }
  void doAction(const QString& name) override {
    // This check also proves what the calls below rely on: the control and the item exist, and the
    // action is one the list offers at present.
    if (!actionNames().contains(name)) return;
    // The action may destroy the control and this row with it, so the handler below uses a local
    // guarded pointer instead of the member.
    QPointer<TDNDListBox> box = Box;
    try {
      if (name == pressAction())
        box->PressItem(Index);
      else if (name == increaseAction())
        box->IncreaseItem(Index);
      else
        box->DecreaseItem(Index);
    } catch (const std::exception& error) {
      // As for a click: a rules error ends the action, not the program.
      Dialogs::Warning(box, ToQt(error.what()));
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // ---- value: the number column, changed through the actions only ----------------
  QVariant currentValue() const override {
    const TPrimalDNDObject* item = Item();
    return item ? QVariant(item->GetDisplayValue()) : QVariant();
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override {
    const TPrimalDNDObject* item = Item();
    return item ? QVariant(item->GetMaximum()) : QVariant();
  }
  QVariant minimumValue() const override {
    const TPrimalDNDObject* item = Item();
    return item ? QVariant(item->GetMinimum()) : QVariant();
  }
  QVariant minimumStepSize() const override {
    const TPrimalDNDObject* item = Item();
    return item ? QVariant(item->GetStep()) : QVariant();
  }

private:
  // Looked up afresh at each call and null once the control is gone, so callers test the result
  // and do not keep it.
  TPrimalDNDObject* Item() const { return Box ? Box->ItemAt(Index) : nullptr; }

  // Becomes null by itself when the control is destroyed; assistive technology may hold a row
  // longer than that.
  QPointer<TDNDListBox> Box;
  int Index;
};

class TListBoxAccessible : public QAccessibleWidget {
public:
  explicit TListBoxAccessible(TDNDListBox* box) : QAccessibleWidget(box, QAccessible::List) {}
  // The rows were registered with Qt under their ids, so they have to be deleted through Qt as
  // well, or they would outlive the list.
  ~TListBoxAccessible() override {
    for (const auto& [index, id] : Rows) QAccessible::deleteAccessibleInterface(id);
  }

  // The rows are the children; the scroll bar is left out, since every row
  // is reachable without it.
  int childCount() const override { return Box()->ItemCount(); }
  // Returns the row made earlier for this index, or makes and registers one. Ids are kept instead
  // of pointers because Qt may have deleted a row meanwhile: its id then yields null, and a new
  // row takes over the entry.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    auto found = Rows.find(index);
    if (found != Rows.end())
      if (QAccessibleInterface* row = QAccessible::accessibleInterface(found->second)) return row;
    auto* row = new TRowAccessible(Box(), index);
    Rows[index] = QAccessible::registerAccessibleInterface(row);
    return row;
  }
  // Searches the rows made so far without making any. Rows beyond the end of a shortened list stay
  // in the map for later use but count as no child, hence -1.
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (const auto& [index, id] : Rows)
      if (QAccessible::accessibleInterface(id) == c) return index < childCount() ? index : -1;
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    const int index = Box()->CurrentIndex();
    return Box()->hasFocus() && index >= 0 ? child(index) : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint local = Box()->mapFromGlobal(QPoint(x, y));
    for (int i = Box()->FirstVisible(); i < childCount(); ++i) {
      const QRect r = Box()->RowRect(i);
      // Rows are tried from the first visible one downwards, so the first one without a rectangle
      // ends the search.
      if (r.isEmpty()) break;
      if (r.contains(local)) return child(i);
    }
    return nullptr;
  }

private:
  TDNDListBox* Box() const { return static_cast<TDNDListBox*>(widget()); }
  mutable std::map<int, QAccessible::Id> Rows;
};

// Qt tries the class names of an object from its own class up through its base classes. Null for
// the others lets it go on to the next factory or name.
QAccessibleInterface* ListBoxFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TDNDListBox") && object && object->isWidgetType())
    if (auto* box = qobject_cast<TDNDListBox*>(object)) return new TListBoxAccessible(box);
  return nullptr;
}

}  // namespace

void InstallListBoxAccessibility() {
  // The initialiser of a static local runs at the first call only, so each list box may call this.
  static const bool installed = [] {
    QAccessible::installFactory(ListBoxFactory);
    return true;
  }();
  (void)installed;
}

void ReportListBoxEvent(QAccessibleEvent& event) {
  // The observer gets the caller's own event, not a copy, and sees it before Qt does.
  if (eventObserver) eventObserver(&event);
  QAccessible::updateAccessibility(&event);
}

void SetListBoxEventObserver(TListBoxEventObserver observer) { eventObserver = observer; }
