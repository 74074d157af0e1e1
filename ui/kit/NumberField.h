#pragma once
// Number fields: line edits that take whole numbers only. A text that is not
// one is named as it is typed: the field shows a warning mark, and its tip,
// its description for screen readers and a tip under it say why. A window
// asks NumberFieldsAccepted before it stores, so that a bad text is never
// stored as 0.
#include <QString>
#include <cstdint>
#include <limits>

class QAbstractItemView;
class QLineEdit;
class QWidget;

struct TNumberRange {
  std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  bool EmptyAllowed = true;  // an empty field stores the field's default
};

// Makes `box` a number field; `name` names it in the refusal ("Hit die").
void MakeNumberField(QLineEdit* box, const QString& name, TNumberRange range = {});
// Every cell of `view` is edited in a number field (marked as typed); what
// a committed text does is the view's owner's business.
void MakeNumberCells(QAbstractItemView* view, TNumberRange range = {});
// Why the field's text is refused; empty when it is taken or `box` is no
// number field.
QString NumberFieldProblem(const QLineEdit* box);
// The number fields under `window`: when one is refused, a warning names it
// and the reason, it is shown (its page brought up) and focused, and the
// answer is false.
bool NumberFieldsAccepted(QWidget* window);
