#pragma once
// "Character Preview": a small always-on-top tool window with the numbers a
// player looks at most while building. The main window opens and closes it,
// calls Update at the end of every refresh and hears Closed.
#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class TCharacter;

// The texts the preview shows, already formatted.
struct TPreviewValues {
  std::array<QString, 6> Abilities;  // STR .. CHA modifiers
  QString AC, HP, Init;
  QString Fort, Ref, Will;
  QString BAB, Melee, Range;
  // "Carried: 53 lb., medium load: ...": the tooltip of the armour class,
  // which the load may limit; the window keeps its size and labels.
  QString Load;
};

// "+" before a positive number, as on the sheet.
QString SignedText(int value);
// The preview's values of a character with a race; false without a race.
bool PreviewValuesOf(const TCharacter& character, TPreviewValues& values);

class TPreview : public QWidget {
  Q_OBJECT

public:
  static constexpr int ClientWidth = 471;
  static constexpr int ClientHeight = 72;

  explicit TPreview(QWidget* parent);

  // Repaints, then fills the value labels from `character` when it has a
  // race; without one (or without a character) the labels keep their texts.
  void Update(const TCharacter* character);
  void SetValues(const TPreviewValues& values);

  // Value labels, in the order STR DEX CON INT WIS CHA AC HP INIT FORT REF
  // WILL BAB MELEE RANGE.
  std::array<QLabel*, 15> ValueLabels{};
  QLabel* Value(const QString& fixedLabel) const;

signals:
  // The window was closed where it stood.
  void Closed(int left, int top);

protected:
  void closeEvent(QCloseEvent* event) override;
};
