/*
 * Builds a modal window with a prompt, a list and two buttons, and hands back the text of the
 * chosen row. One of the two setters fills the list and selects its first row, and that selection
 * is what enables OK. The list widget is the only store of the options, so they can be read
 * without the window being shown.
 */
#include "ui/kit/FrmParameterSelect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/DNDObjects.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"

TParameterSelect::TParameterSelect(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("ParameterSelect"));
  setModal(true);
  setSizeGripEnabled(true);
  resize(ClientWidth, ClientHeight);
  setFont(VerdanaFont(11));

  Prompt = new QLabel(
      QStringLiteral("You are required to select one of the options below before I can add this."), this);
  Prompt->setWordWrap(true);
  ParameterList = new QListWidget(this);
  ParameterList->setObjectName(QStringLiteral("ParameterList"));
  ParameterList->setSelectionMode(QAbstractItemView::SingleSelection);
  OkBtn = new QPushButton(QStringLiteral("&Ok"), this);
  OkBtn->setDefault(true);
  OkBtn->setAutoDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
  // Keeps Enter from pressing Cancel when the focus is on that button, so Enter stays with the
  // default button.
  CancelBtn->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(Prompt);
  // The stretch factor gives extra height to the list when the window is enlarged.
  layout->addWidget(ParameterList, 1);
  layout->addLayout(buttons);

  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // A double click is the quick way to take an option.
  connect(ParameterList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // OK without a choice would hand the caller an empty parameter.
  connect(ParameterList, &QListWidget::itemSelectionChanged, this,
          [this] { OkBtn->setEnabled(!ParameterList->selectedItems().isEmpty()); });
  // The handler above runs only on a selection change, so the starting state of an empty list has
  // to be set by hand.
  OkBtn->setEnabled(false);
}

void TParameterSelect::SetOptions(const QStringList& options) {
  ParameterList->clear();
  ParameterList->addItems(options);
  SelectFirst();
}

// Rows follow the order of the skill list, so row 0 is its first entry.
void TParameterSelect::SetSkillNames(const TPrimalDNDList& skills) {
  ParameterList->clear();
  for (TPrimalDNDObject* skill : skills.Raw()) ParameterList->addItem(ToQt(skill->GetName()));
  SelectFirst();
}

// Selecting row 0 fires the selection signal, which enables OK. An empty list gets no current row.
void TParameterSelect::SelectFirst() {
  if (ParameterList->count() > 0) ParameterList->setCurrentRow(0);
}

QString TParameterSelect::SelectedText() const {
  QListWidgetItem* item = ParameterList->currentItem();
  // Current and selected differ in Qt: a Ctrl+click can deselect the current item, and its text
  // must not be returned then.
  return item && item->isSelected() ? item->text() : QString();
}

QStringList TParameterSelect::Options() const {
  QStringList result;
  for (int i = 0; i < ParameterList->count(); ++i) result << ParameterList->item(i)->text();
  return result;
}
