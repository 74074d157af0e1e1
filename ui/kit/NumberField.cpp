/*
 * Attaches a watcher object to a line edit, which judges the text at each change and keeps the
 * resulting problem text, empty when the number is fine. Item views get the same treatment through
 * a delegate that turns each line edit it creates into a number field. Before storing, a window
 * asks NumberFieldsAccepted, which looks up the watchers below it, leads the user to one refused
 * field and reports it through Dialogs.
 */
#include "ui/kit/NumberField.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolTip>

#include "character/DNDEditorRules.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"

namespace {
const QString WatchName = QStringLiteral("tamsholt-number-field");

// Kept as a child of its field, so the field carries its own rule. Found by
// its name: without meta-object of its own a typed search would take any child.
class TNumberFieldWatch : public QObject {
public:
  // Being a child of box, the watcher is deleted with it. PlainTip must be copied before the first
  // Update, which may replace the tip with the problem.
  TNumberFieldWatch(QLineEdit* box, const QString& name, TNumberRange range)
      : QObject(box), Box(box), Name(name), Range(range), PlainTip(box->toolTip()) {
    setObjectName(WatchName);
    Mark = new QAction(box->style()->standardIcon(QStyle::SP_MessageBoxWarning), QString(), box);
    Mark->setVisible(false);
    box->addAction(Mark, QLineEdit::TrailingPosition);
    // textChanged also fires for text set by the program, so loaded values are judged like typed
    // ones.
    connect(box, &QLineEdit::textChanged, this, [this] { Update(); });
    connect(box, &QLineEdit::textEdited, this, [this] {
      // Said at once while typing, under the field.
      if (!Problem.isEmpty() && Box->hasFocus())
        QToolTip::showText(Box->mapToGlobal(QPoint(0, Box->height())), Problem, Box);
      else if (Problem.isEmpty())
        QToolTip::hideText();
    });
    // Judges the text that was in the field before it was watched.
    Update();
  }

  void Update() {
    // The rule works on the core's 8-bit text, hence the conversion both ways.
    Problem = ToQt(NumberProblem(FromQt(Box->text()), Range.Min, Range.Max, Range.EmptyAllowed));
    Mark->setVisible(!Problem.isEmpty());
    Mark->setToolTip(Problem);
    Box->setToolTip(Problem.isEmpty() ? PlainTip : Problem);
    Box->setAccessibleDescription(Problem);
    Box->setProperty("numberProblem", Problem);
  }

  QLineEdit* Box;
  QString Name;
  TNumberRange Range;
  QString PlainTip;
  QString Problem;
  QAction* Mark;
};

TNumberFieldWatch* WatchOf(const QLineEdit* box) {
  if (!box) return nullptr;
  // The cast rests on the name alone, so no other child of a line edit may carry WatchName.
  return static_cast<TNumberFieldWatch*>(box->findChild<QObject*>(WatchName, Qt::FindDirectChildrenOnly));
}

class TNumberCellDelegate : public QStyledItemDelegate {
public:
  TNumberCellDelegate(QObject* parent, TNumberRange range) : QStyledItemDelegate(parent), Range(range) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class picks the editor by the cell's data type; one that is not a line edit is
    // returned unchanged.
    if (auto* box = qobject_cast<QLineEdit*>(editor)) MakeNumberField(box, QString(), Range);
    return editor;
  }

private:
  TNumberRange Range;
};

// Brings up every page between the window and `widget`.
void ShowPagesOf(QWidget* widget) {
  // Climbs through all parents, so with tabs nested in tabs both the inner and the outer page are
  // switched.
  for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(widget)) tabs->setCurrentIndex(i);
}
}  // namespace

void MakeNumberField(QLineEdit* box, const QString& name, TNumberRange range) {
  // A second call for the same field changes nothing; the first name and range stay.
  if (!box || WatchOf(box)) return;
  new TNumberFieldWatch(box, name, range);
}

void MakeNumberCells(QAbstractItemView* view, TNumberRange range) {
  // A view does not take ownership of its delegate, so the view is made its parent.
  if (view) view->setItemDelegate(new TNumberCellDelegate(view, range));
}

QString NumberFieldProblem(const QLineEdit* box) {
  const TNumberFieldWatch* watch = WatchOf(box);
  return watch ? watch->Problem : QString();
}

bool NumberFieldsAccepted(QWidget* window) {
  // A bad field in view is named before one on another page.
  QLineEdit* first = nullptr;
  for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
    const TNumberFieldWatch* watch = WatchOf(box);
    if (!watch || watch->Problem.isEmpty()) continue;
    // Takes the first refused field, and gives it up only for a visible one while it is hidden
    // itself. With A refused on a hidden page and B and C refused in view, B is chosen.
    if (!first || (box->isVisible() && !first->isVisible())) first = box;
  }
  if (first) {
    QLineEdit* box = first;
    const TNumberFieldWatch* watch = WatchOf(box);
    // The page has to come up before the focus is set, since a hidden widget cannot take it.
    ShowPagesOf(box);
    box->setFocus();
    box->selectAll();
    const QString name = watch->Name.isEmpty() ? QString() : watch->Name + QStringLiteral(": ");
    const TNumberRange& r = watch->Range;
    QString wanted = QStringLiteral("a whole number");
    // Limits are named only when at least one was narrowed. A range of 1 to 20 that allows empty
    // gives "a number from 1 to 20, or empty the field".
    if (r.Min != std::numeric_limits<std::int32_t>::min() || r.Max != std::numeric_limits<std::int32_t>::max())
      wanted = QStringLiteral("a number from %1 to %2").arg(r.Min).arg(r.Max);
    if (r.EmptyAllowed) wanted += QStringLiteral(", or empty the field");
    // The text promises that nothing was stored, so callers have to ask before they write their
    // first value.
    Dialogs::Warning(window, name + watch->Problem + QStringLiteral(". Nothing was stored: type ") + wanted + QLatin1Char('.'));
    return false;
  }
  return true;
}
