#pragma once
// Shared by the shop, equipment and laboratory window tests: a main window on
// the core rules world in a temporary program folder, and clicks on the rows
// of the item lists by name.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "character/DNDCharacter.h"
#include "lab/FrmLabratory.h"
#include "model/DNDRandom.h"
#include "support/GuiTestMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"

namespace shoptest {

inline QString ProgramPath(const QString& relative) { return GuiTestPath(relative); }

inline int IndexOf(const TDNDListBox* list, const QString& name) {
  const TPrimalDNDList* bound = list->BoundList();
  if (!bound) return -1;
  for (int i = 0; i < bound->Count(); ++i)
    if (ToQt(bound->Items(i)->GetName()) == name) return i;
  return -1;
}

// Scrolls the row into sight through the scroll bar, as a user would, and
// clicks it. False when the list has no such row.
inline bool ClickRow(TDNDListBox* list, const QString& name) {
  const int index = IndexOf(list, name);
  if (index < 0) return false;
  if (index < list->FirstVisible() || index >= list->FirstVisible() + list->VisibleRows())
    list->ScrollBar()->setValue(index);
  const int row = index - list->FirstVisible();
  QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, list->TopStrip() + row * 32 + 16));
  return true;
}

inline QStringList Names(const TPrimalDNDList* list) {
  QStringList names;
  if (list)
    for (int i = 0; i < list->Count(); ++i) names << ToQt(list->Items(i)->GetName());
  return names;
}

// A click on a check box's indicator.
inline void ClickBox(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// Runs `answer` on the laboratory window once it shows modally; closes it
// with Cancel afterwards if the answer left it open, so no test can hang.
inline void AnswerLaboratory(std::function<void(TLabratory&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* lab = qobject_cast<TLabratory*>(QApplication::activeModalWidget());
    if (!lab) {
      qWarning("no laboratory window");
      return;
    }
    answer(*lab);
    if (lab->isVisible()) lab->reject();
  });
}

// Set TAMSHOLT_SHOT_DIR to keep pictures for looking at them.
inline void KeepPicture(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("TAMSHOLT_SHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

inline bool HasColour(const QImage& image, const QRect& area, QRgb colour) {
  for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
    for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

// The pixels of `colour` inside `area`, as positions.
inline QList<QPoint> InkOf(const QImage& image, const QRect& area, QRgb colour) {
  QList<QPoint> ink;
  for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
    for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ink << QPoint(x, y);
  return ink;
}
inline QList<QPoint> InkOf(const QImage& image, const QRect& area, Qt::GlobalColor colour) {
  return InkOf(image, area, QColor(colour).rgb());
}

}  // namespace shoptest
