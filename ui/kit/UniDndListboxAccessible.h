#pragma once
// The rules list control as assistive technology sees it (AT-SPI on Linux):
// a list named by the page's title above it, one child per object with the
// row's text as name, its number as value, and the row's actions ("Press",
// "Increase", "Decrease") doing what the mouse does.

// Installs the accessibility factory once; the list control calls it.
void InstallListBoxAccessibility();

class QAccessibleEvent;
// Sends an event of a list control to assistive technology, and to the
// observer when one is set: on a desktop without a screen reader (and on the
// offscreen platform) Qt drops the events before any update handler.
void ReportListBoxEvent(QAccessibleEvent& event);
using TListBoxEventObserver = void (*)(QAccessibleEvent* event);
void SetListBoxEventObserver(TListBoxEventObserver observer);
