#pragma once
// Small pieces shared by the pages that spend points: the counter box beside
// a title, the list set-up and the row texts drawn in the rules lists.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class QRect;
class QWidget;
class TDNDListBox;
class TPageHost;
class TPrimalDNDObject;

// A sunken box for a points-left number.
QLabel* MakeCounter(QWidget* parent, int x, int y);
// A rules list at a fixed place; the mouse-over text goes to the status panel.
TDNDListBox* MakeRulesList(QWidget* parent, TPageHost& host, int x, int y, int w, int h,
                           const QString& hint, bool numbers = false, bool buttons = false);
// Greys the rows `reason` names a reason for (what stops choosing them now,
// empty for none) and puts the reason of the row under the mouse before its
// mouse-over text on the status panel.
void SetUnavailableReason(TDNDListBox* list, TPageHost& host,
                          std::function<std::string(TPrimalDNDObject* item)> reason);
// Sets the booklet group of the choice lists (and repaints only on a change).
void SetListGroup(TDNDListBox* list, int group);
QStringList ToQtList(const std::vector<std::string>& texts);

// The small row texts: 7 points, dark blue, grey for another group.
void SetRowTextPen(QPainter& painter, bool otherGroup);
