/*
 * Builds the counters and rules lists that pages place on themselves, and sends text about the row
 * under the mouse to the host's status panel. MakeRulesList installs a plain mouse-over handler
 * and SetUnavailableReason replaces it, so the second has to run after the first. Both handlers
 * hold a reference to the host, which must therefore outlive the lists.
 */
#include "ui/PageCommon.h"

#include <QLabel>
#include <QPainter>

#include "character/DNDCharacterChoices.h"
#include "ui/WizardPage.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"

QLabel* MakeCounter(QWidget* parent, int x, int y) {
  auto* l = new QLabel(parent);
  l->setGeometry(x, y, 32, 18);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

TDNDListBox* MakeRulesList(QWidget* parent, TPageHost& host, int x, int y, int w, int h,
                           const QString& hint, bool numbers, bool buttons) {
  auto* list = new TDNDListBox(parent);
  list->setGeometry(x, y, w, h);
  list->setToolTip(hint);
  list->SetShowNumberColumn(numbers);
  list->SetShowButtons(buttons);
  list->OnMouseMove = [&host](TDNDListBox*, Qt::KeyboardModifiers, int, int, TPrimalDNDObject* item) {
    host.ShowStatus(ToQt(MouseOverText(item)));
  };
  return list;
}

void SetUnavailableReason(TDNDListBox* list, TPageHost& host,
                          std::function<std::string(TPrimalDNDObject* item)> reason) {
  list->OnUnavailable = [reason](TDNDListBox*, TPrimalDNDObject* item) { return ToQt(reason(item)); };
  // With no row under the mouse `item` is null, and `reason` is not asked.
  list->OnMouseMove = [&host, reason](TDNDListBox*, Qt::KeyboardModifiers, int, int, TPrimalDNDObject* item) {
    const std::string why = item ? reason(item) : std::string();
    const std::string about = MouseOverText(item);
    // The dash appears only between two texts: "A" and "B" give "A - B", while "A" alone stays
    // "A".
    host.ShowStatus(ToQt(why.empty() || about.empty() ? why + about : why + " - " + about));
  };
}

void SetListGroup(TDNDListBox* list, int group) {
  if (list->Group() != group) list->SetGroup(group);
}

QStringList ToQtList(const std::vector<std::string>& texts) {
  QStringList result;
  for (const std::string& t : texts) result << ToQt(t);
  return result;
}

void SetRowTextPen(QPainter& painter, bool otherGroup) {
  QFont font = painter.font();
  font.setPixelSize(9);  // 7 points on the list's 96-dpi scale
  painter.setFont(font);
  const QColor ink = otherGroup ? QColor(0xBB, 0xBB, 0xBB) : QColor(0x00, 0x00, 0x55);
  // Without a list being painted the plain ink is used; otherwise its RowInk decides the final
  // colour.
  const TDNDListBox* list = TDNDListBox::Painting();
  painter.setPen(list ? list->RowInk(ink) : ink);
  painter.setBackgroundMode(Qt::TransparentMode);
}
