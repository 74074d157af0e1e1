#pragma once
// Windows that come back at the size and place they were left at: the
// geometry is kept in the settings under the window's own key when it hides
// and given back when it shows again, on a screen that is still there.
#include <QString>

class QWidget;

// `key` names the setting ("<key>Geometry"); empty, the window's class name.
void RememberGeometry(QWidget* window, const QString& key = QString());
