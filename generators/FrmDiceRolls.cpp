#include "generators/FrmDiceRolls.h"

#include <QLabel>
#include <QPushButton>

#include "generators/DNDDiceRolls.h"
#include "model/DNDRandom.h"
#include "ui/kit/WindowHelpers.h"

TDiceRolls::TDiceRolls(QWidget* main) : QDialog(main) {
  setWindowTitle(QStringLiteral("DiceRolls"));
  setFont(VerdanaFont(11));
  setModal(false);
  setFixedSize(ClientWidth, ClientHeight);
  // Two columns of five dice, each with its result box beside it.
  for (int i = 0; i < DiceCount; ++i) {
    const int x = i < 5 ? 10 : 144;
    const int y = 10 + 30 * (i % 5);
    auto* button = new QPushButton(QStringLiteral("1D%1").arg(DiceRollerSides[i]), this);
    button->setGeometry(x, y, 64, 25);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, i] { DiceBtnClick(i); });
    auto* result = new QLabel(QStringLiteral("-"), this);
    result->setGeometry(x + 70, y, 50, 25);
    result->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    result->setAlignment(Qt::AlignCenter);
    DiceButtons[i] = button;
    Results[i] = result;
  }
  ExitBtn = new QPushButton(QStringLiteral("&Exit"), this);
  ExitBtn->setGeometry((ClientWidth - 75) / 2, 166, 75, 25);
  ExitBtn->setDefault(true);
  // Escape and the close box hide the window too (QDialog's reject), and a
  // later show finds the same results.
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  if (main) move(main->frameGeometry().center() - QPoint(ClientWidth / 2, ClientHeight / 2));
}

void TDiceRolls::DiceBtnClick(int index) {
  Results[index]->setText(QString::number(RollDie(DiceRollerSides[index])));
}
