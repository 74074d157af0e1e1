/*
 * Offers a grid of drawn names and returns the one the player takes. Button1Click fills the labels
 * for the kind chosen in the drop-down, and the event filter turns a click or a key on a label
 * into LabelClick, which stores the text and accepts the dialog. Choose wraps the whole run:
 * preset the kind, draw, run modally, copy the name out.
 */
#include "ui/FrmRandomName.h"

#include <QComboBox>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "generators/DNDNames.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

TRandomName::TRandomName(QWidget* main)
    : QDialog(main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Random Name"));
  setFont(VerdanaFont(11));
  setFixedSize(ClientWidth, ClientHeight);
  FormCreate();
  if (main) move(main->frameGeometry().center() - QPoint(ClientWidth / 2, ClientHeight / 2));
}

void TRandomName::FormCreate() {
  ComboBox1 = new QComboBox(this);
  ComboBox1->setGeometry(25, 12, 160, 22);
  ComboBox1->setAccessibleName(QStringLiteral("Names of"));
  ComboBox1->addItems(
      {QStringLiteral("Male names"), QStringLiteral("Female names"), QStringLiteral("Neuter names")});
  // The order male, female, neuter is what NameChoiceFromIndex receives as 0, 1, 2 and what
  // callers of Choose pass in.
  ComboBox1->setCurrentIndex(0);
  // Only the user's choice rolls anew; a caller that presets the choice
  // rolls itself.
  connect(ComboBox1, &QComboBox::activated, this, [this] { Button1Click(); });

  for (int c = 0; c < Columns; ++c) {
    for (int r = 0; r < Rows; ++r) {
      auto* label = new QLabel(this);
      label->setGeometry(120 * c + 25, 20 * r + 50, 116, 18);
      label->setCursor(Qt::PointingHandCursor);
      // Reached by Tab too: Enter or Space takes the name.
      label->setFocusPolicy(Qt::TabFocus);
      // QLabel has no clicked signal, so its mouse and key events are caught in eventFilter.
      label->installEventFilter(this);
      // Stored column by column, as NameLabel reads it: column 3, row 11 is 3 * 12 + 11 = 47, the
      // last entry.
      Labels[c * Rows + r] = label;
    }
  }

  HelpText = new QLabel(
      QStringLiteral("Click a name to select it or click reroll to generate other names."), this);
  HelpText->setGeometry(25, 300, 360, 32);
  HelpText->setWordWrap(true);
  RerollBtn = new QPushButton(QStringLiteral("&Reroll"), this);
  RerollBtn->setGeometry(395, 304, 75, 25);
  // Push buttons in a QDialog are auto-default, so without this Enter on the drop-down could press
  // Reroll and replace the names.
  RerollBtn->setAutoDefault(false);
  connect(RerollBtn, &QPushButton::clicked, this, [this] { Button1Click(); });

  Button1Click();
}

bool TRandomName::Choose(QWidget* main, int choice, QString& name) {
  TRandomName window(main);
  // A choice outside the list, such as -1 for no selection, falls back to 2, the neuter names.
  // Setting the index does not emit activated, hence the explicit draw that follows.
  window.ComboBox1->setCurrentIndex(choice >= 0 && choice < window.ComboBox1->count() ? choice : 2);
  window.Button1Click();
  // On cancel `name` is left untouched, so the caller keeps its old value.
  if (window.exec() != QDialog::Accepted) return false;
  name = window.SelectedName;
  return true;
}

void TRandomName::Button1Click() {
  for (QLabel* label : Labels) label->setText(DrawName());
}

QString TRandomName::DrawName() const {
  return ToQt(::DrawName(NameChoiceFromIndex(ComboBox1->currentIndex())));
}

void TRandomName::LabelClick(QLabel* label) {
  SelectedName = label->text();
  accept();
}

// Returning true consumes the event, so an Enter that takes a name goes no further. Other buttons,
// other keys and the focus changes break out of the switch and still reach the base class.
bool TRandomName::eventFilter(QObject* watched, QEvent* event) {
  QLabel* label = nullptr;
  for (QLabel* l : Labels)
    if (watched == l) label = l;
  if (label) {
    switch (event->type()) {
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        LabelClick(label);
        return true;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) break;
        LabelClick(label);
        return true;
      }
      // The name the keyboard is on shows a frame.
      case QEvent::FocusIn: label->setFrameStyle(QFrame::Box | QFrame::Plain); break;
      case QEvent::FocusOut: label->setFrameStyle(QFrame::NoFrame); break;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}
