#pragma once
// "DiceRolls": a small free-standing window for rolling single dice at the
// table. The main window creates it on first use and keeps it, so the last
// results stay visible when it is shown again.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

class TDiceRolls : public QDialog {
  Q_OBJECT

public:
  static constexpr int DiceCount = 10;
  static constexpr int ClientWidth = 274;
  static constexpr int ClientHeight = 204;

  // Centred on `main`, which owns it.
  explicit TDiceRolls(QWidget* main);

  // Rolls the die of button `index` into that button's own result box.
  void DiceBtnClick(int index);

  std::array<QPushButton*, DiceCount> DiceButtons{};
  std::array<QLabel*, DiceCount> Results{};
  QPushButton* ExitBtn = nullptr;
};
