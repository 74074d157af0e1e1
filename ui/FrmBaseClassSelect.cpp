/*
 * Shows a small modal list and hands back the name picked from it. Choose does the whole round: it
 * builds the window, fills the list through FillChoices, centres it over the parent's window and
 * reads Selected after exec. FillCasterClasses fills the same list from a character instead.
 */
#include "ui/FrmBaseClassSelect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "character/UniPrestigeScript.h"
#include "ui/kit/QtText.h"

TBaseClassSelect::TBaseClassSelect(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BaseClassSelect"));
  setWindowTitle(QStringLiteral("BaseClassSelect"));
  // A resizable tool window.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  auto* layout = new QVBoxLayout(this);
  auto* label =
      new QLabel(QStringLiteral("Which base spellcasting class does this prestige class improve upon?"), this);
  label->setWordWrap(true);
  layout->addWidget(label);
  ParameterList = new QListWidget(this);
  ParameterList->setObjectName(QStringLiteral("ParameterList"));
  ParameterList->setAccessibleName(label->text());
  layout->addWidget(ParameterList, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // A double click picks the entry, as "&Ok" would.
  connect(ParameterList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(320, 220);
}

int TBaseClassSelect::FillCasterClasses(const TCharacter& character) {
  // The leading :: calls the free function; without it the name would mean this method.
  FillChoices(::FillCasterClasses(character));
  return ParameterList->count();
}

void TBaseClassSelect::FillChoices(const std::vector<std::string>& names) {
  ParameterList->clear();
  for (const std::string& name : names) ParameterList->addItem(ToQt(name));
  // With a row selected from the start, Enter gives a choice at once; an empty list has no current
  // item.
  if (ParameterList->count() > 0) ParameterList->setCurrentRow(0);
}

std::string TBaseClassSelect::Selected() const {
  const QListWidgetItem* item = ParameterList->currentItem();
  return item ? FromQt(item->text()) : std::string();
}

bool TBaseClassSelect::Choose(QWidget* parent, const std::vector<std::string>& choices, std::string& chosen) {
  TBaseClassSelect window(parent);
  window.FillChoices(choices);
  if (parent) {
    const QWidget* frame = parent->window();
    // Puts the window's centre on the frame's. A 1000 x 700 frame at (100, 100) has its centre at
    // (599, 449); taking off (159, 109) for a 320 x 220 window gives (440, 340).
    window.move(frame->geometry().center() - window.rect().center());
  }
  if (window.exec() != QDialog::Accepted) return false;
  // Overwritten even when the result is empty, so callers may use chosen only after true.
  chosen = window.Selected();
  // Nothing selected is no choice at all.
  return !chosen.empty();
}
