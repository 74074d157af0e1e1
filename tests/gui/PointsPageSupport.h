#pragma once
// Shared by the tests of the skill, feat, speech, magic and spell pages: a
// main window on the core rules world in a temporary program folder, a
// 10th-level cleric/wizard, and clicks on rows and arrows of the rules lists.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "model/DNDUserInterface.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

namespace pagetest {

// A fresh window on the core rules world with a first-level human character
// of no class, shown as a user sees it; the world is loaded afresh from the
// program folder (the tests empty the world before each test function).
inline std::unique_ptr<TMain> NewWindow() {
  HidePreviewWindow();
  auto w = std::make_unique<TMain>();
  w->show();
  if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
  return w;
}

inline void Dispose(std::unique_ptr<TMain>& w) {
  if (w) w->Character->MarkSaved();
  w.reset();
}

// Gives the character classes at levels, as the class page would.
inline TTrainedClass* AddLevels(TMain& w, const char* className, int levels) {
  TTrainedClass* c = w.Character->AddClass(World().FindClass(className));
  c->SetLevel(levels);
  w.RefreshClassSelector();
  w.RefreshCharacter();
  return c;
}

// The 10th-level cleric/wizard of the screenshots: cleric 5, wizard 5.
inline void MakeClericWizard(TMain& w) {
  TAbilities& a = w.Character->BaseEffects.Abilities;
  a.Strength = 10;
  a.Dexterity = 12;
  a.Constitution = 12;
  a.Intelligence = 16;
  a.Wisdom = 15;
  a.Charisma = 10;
  AddLevels(w, "Cleric", 5);
  AddLevels(w, "Wizard", 5);
}

// Picks the class in the "Multiclass:" selector with the keyboard.
inline bool ConfigureClass(TMain& w, const QString& name) {
  QComboBox* box = w.ClassSelector;
  const int target = box->findText(name);
  if (target < 0) return false;
  box->setFocus();
  while (box->currentIndex() < target) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > target) QTest::keyClick(box, Qt::Key_Up);
  return w.ConfiguredClass && ToQt(w.ConfiguredClass->GetName()) == name;
}

inline void OpenPage(TMain& w, TPageId page) {
  QTest::mouseClick(w.BtnNav[static_cast<std::size_t>(page)], Qt::LeftButton);
}

inline int IndexOf(const TDNDListBox* list, const QString& name) {
  const TPrimalDNDList* bound = list->BoundList();
  if (!bound) return -1;
  for (int i = 0; i < bound->Count(); ++i)
    if (ToQt(bound->Items(i)->GetName()) == name) return i;
  return -1;
}

// The client height of a row, after scrolling it into sight through the
// scroll bar as a user would; -1 when the list has no such row.
inline int RowTop(TDNDListBox* list, const QString& name) {
  const int index = IndexOf(list, name);
  if (index < 0) return -1;
  if (index < list->FirstVisible() || index >= list->FirstVisible() + list->VisibleRows())
    list->ScrollBar()->setValue(index);
  return list->TopStrip() + (index - list->FirstVisible()) * TDNDListBox::RowHeight;
}

inline bool ClickRow(TDNDListBox* list, const QString& name) {
  const int top = RowTop(list, name);
  if (top < 0) return false;
  QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, top + 16));
  return true;
}

// The up (increase) or down (decrease) arrow of a row.
inline bool ClickArrow(TDNDListBox* list, const QString& name, bool up) {
  const int top = RowTop(list, name);
  if (top < 0) return false;
  const int x = list->TextAreaWidth() + TDNDListBox::ButtonColumnWidth / 2;
  QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(x, top + (up ? 8 : 24)));
  return true;
}

inline QStringList Names(const TPrimalDNDList* list) {
  QStringList names;
  if (list)
    for (int i = 0; i < list->Count(); ++i) names << ToQt(list->Items(i)->GetName());
  return names;
}

inline QString Notice() { return NoticeState().Visible ? ToQt(NoticeState().Text) : QString(); }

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

}  // namespace pagetest
