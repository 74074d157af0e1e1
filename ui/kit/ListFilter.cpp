/*
 * Places a line edit over the top strip of a list and keeps the two in step through signals. Typed
 * text goes to the list as its filter, and the list reports back how many rows are left, which a
 * label inside the field shows. The list is the parent, so it also owns the field.
 */
#include "ui/kit/ListFilter.h"

#include <QKeyEvent>
#include <QLabel>

#include "ui/kit/UniDndListbox.h"
#include "ui/kit/WindowHelpers.h"

TListFilter::TListFilter(TDNDListBox* list) : QLineEdit(list), list(list), count(new QLabel(this)) {
  QFont small = list->font();
  small.setPixelSize(10);
  setFont(small);
  count->setFont(small);
  count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Clicks on the count reach the field below it and set the text cursor.
  count->setAttribute(Qt::WA_TransparentForMouseEvents);
  setPlaceholderText(QStringLiteral("Filter"));
  KeepReadable(this, QPalette::PlaceholderText, QPalette::Base);
  setClearButtonEnabled(false);
  setFrame(true);
  // Makes the rows start below the field; without it the field would cover the first one.
  list->SetTopStrip(FieldHeight);
  setGeometry(0, 0, list->width() - list->ScrollBarExtent(), FieldHeight);
  connect(this, &QLineEdit::textChanged, list, &TDNDListBox::SetFilterText);
  connect(list, &TDNDListBox::ShownCountChanged, this, &TListFilter::ShowCount);
  connect(list, &TDNDListBox::StripResized, this, [this](int w) { setGeometry(0, 0, w, FieldHeight); });
  const QString name = list->accessibleName();
  setAccessibleName(name.isEmpty() ? QStringLiteral("Filter") : QStringLiteral("Filter ") + name);
  setToolTip(QStringLiteral("Shows only the rows whose name contains this text; Escape shows all"));
  // The list reports only changes, so the first count is fetched here.
  ShowCount(list->ItemCount(), list->ListCount());
  // In the Tab order just before its list.
  if (QWidget* before = list->previousInFocusChain(); before && before != this && before->window() == window())
    QWidget::setTabOrder(before, this);
  QWidget::setTabOrder(this, list);
  show();
}

QString TListFilter::CountText() const { return count->text(); }

void TListFilter::ShowCount(int shown, int total) {
  // With 12 of 40 rows left this reads "12/40", and without filter text just "40".
  count->setText(text().isEmpty() ? QString::number(total) : QStringLiteral("%1/%2").arg(shown).arg(total));
  const int room = count->fontMetrics().horizontalAdvance(QStringLiteral("0000/0000")) + 4;
  // The right margin keeps typed text from running under the count.
  setTextMargins(0, 0, room, 0);
  count->setGeometry(width() - room - 2, 0, room, height());
  setAccessibleDescription(QStringLiteral("%1 of %2 rows shown").arg(shown).arg(total));
}

void TListFilter::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  // The label is placed from the field's width, so it has to be moved at each resize.
  ShowCount(list->ItemCount(), list->ListCount());
}

void TListFilter::keyPressEvent(QKeyEvent* event) {
  // With an empty field Escape goes on to the base class, so a surrounding dialog can still react
  // to it.
  if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
    clear();
    return;
  }
  // Down goes on to the rows, so the field and its list are one stop for the keyboard.
  if (event->key() == Qt::Key_Down) {
    // The Tab reason makes the list show its focus frame, which it does not for every kind of
    // focus.
    list->setFocus(Qt::TabFocusReason);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

TListFilter* AddListFilter(TDNDListBox* list) { return new TListFilter(list); }
