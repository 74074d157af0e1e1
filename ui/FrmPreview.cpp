/*
 * Shows fifteen character values in a small tool window that stays on top of the others. The
 * constructor lays out the labels from a table of groups, and after that only their texts change.
 * A refresh of the main window calls Update, which has PreviewValuesOf turn the character into
 * strings and passes them to SetValues. One index from 0 to 14 ties names, spoken names, value
 * labels and texts together, so their order must stay the same in all of them.
 */
#include "ui/FrmPreview.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>

#include "ui/kit/WindowHelpers.h"

namespace {
const char* const FixedNames[15] = {"STR", "DEX", "CON",  "INT", "WIS",   "CHA",  "AC",   "HP",
                                    "INIT", "FORT", "REF", "WILL", "BAB", "MELEE", "RANGE"};
// What a screen reader says before each value.
const char* const SpokenNames[15] = {"Strength", "Dexterity", "Constitution", "Intelligence", "Wisdom",
                                     "Charisma", "Armor class", "Hit points", "Initiative", "Fortitude save",
                                     "Reflex save", "Will save", "Base attack bonus", "Melee attack",
                                     "Ranged attack"};

struct TGroupLayout {
  int X, Width;
  // The columns of a group times three must not run past the fifteen names.
  int FirstLabel, Columns;  // labels FirstLabel.. in columns of three rows
  int LabelWidth, ValueWidth;
};

// Abilities, Defence, Saves, Attacks.
const TGroupLayout Groups[4] = {
    {3, 150, 0, 2, 32, 36},
    {156, 96, 6, 1, 36, 52},
    {255, 96, 9, 1, 38, 50},
    {354, 114, 12, 1, 46, 62},
};
}  // namespace

// Zero gets no sign and a negative number brings its own: 2 gives "+2", 0 gives "0", -1 gives
// "-1".
QString SignedText(int value) {
  return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

TPreview::TPreview(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Character Preview"));
  // Closing only hides the window, so the pointer the main window holds stays valid until it
  // deletes the preview itself.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(ClientWidth, ClientHeight);
  QFont small = VerdanaFont(9);
  QFont smallBold = VerdanaFont(9, true);
  for (const TGroupLayout& g : Groups) {
    auto* box = new QFrame(this);
    box->setFrameStyle(QFrame::Panel | QFrame::Raised);
    box->setGeometry(g.X, 3, g.Width, ClientHeight - 6);
    for (int c = 0; c < g.Columns; ++c) {
      for (int r = 0; r < 3; ++r) {
        // Labels run down a column first: in the abilities group c = 1, r = 1 gives index 4, WIS,
        // at x = 6 + 70 = 76 and y = 26.
        int index = g.FirstLabel + c * 3 + r;
        int x = 6 + c * (g.LabelWidth + g.ValueWidth + 2);
        int y = 6 + r * 20;
        auto* fixed = new QLabel(QString::fromLatin1(FixedNames[index]), box);
        fixed->setFont(smallBold);
        fixed->setGeometry(x, y, g.LabelWidth, 16);
        fixed->setAccessibleName(QString::fromLatin1(SpokenNames[index]));
        auto* value = new QLabel(QStringLiteral("STR"), box);
        value->setFont(small);
        value->setGeometry(x + g.LabelWidth, y, g.ValueWidth, 16);
        value->setObjectName(QString::fromLatin1(FixedNames[index]));
        ValueLabels[index] = value;
      }
    }
  }
}

// The match is exact and case-sensitive; an unknown label gives nullptr.
QLabel* TPreview::Value(const QString& fixedLabel) const {
  for (int i = 0; i < 15; ++i)
    if (fixedLabel == QLatin1String(FixedNames[i])) return ValueLabels[i];
  return nullptr;
}

void TPreview::Update(const TCharacter* character) {
  update();
  if (!character) return;
  TPreviewValues values;
  // Without a race there are no values, and the labels keep what they showed before.
  if (PreviewValuesOf(*character, values)) SetValues(values);
}

void TPreview::SetValues(const TPreviewValues& v) {
  const QString* texts[15] = {&v.Abilities[0], &v.Abilities[1], &v.Abilities[2], &v.Abilities[3],
                              &v.Abilities[4], &v.Abilities[5], &v.AC,           &v.HP,
                              &v.Init,         &v.Fort,         &v.Ref,          &v.Will,
                              &v.BAB,          &v.Melee,        &v.Range};
  for (int i = 0; i < 15; ++i) {
    ValueLabels[i]->setText(*texts[i]);
    // Read with its label: "Strength: 14 (+2)", not a bare number.
    ValueLabels[i]->setAccessibleName(QString::fromLatin1(SpokenNames[i]) + QStringLiteral(": ") + *texts[i]);
  }
  ValueLabels[6]->setToolTip(v.Load);
}

void TPreview::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed(x(), y());
}
