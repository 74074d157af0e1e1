/*
 * Shows a caller's vector of strings and applies each add, delete and edit to the vector and the
 * widget together. Row n must stay element n, since both are changed by position; that also keeps
 * equal strings apart. Adding goes through the same editing step as a double-click.
 */
#include "editors/ParameterList.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "editors/FrmParameterEditor.h"
#include "ui/kit/QtText.h"

TParameterList::TParameterList(QWidget* parent) : QListWidget(parent) {
  setAccessibleName(QStringLiteral("Parameters"));
  menu = new QMenu(this);
  addAction = menu->addAction(QStringLiteral("&Add"), this, &TParameterList::AddClick);
  menu->addSeparator();
  deleteAction = menu->addAction(QStringLiteral("&Delete"), this, &TParameterList::DeleteClick);
  connect(this, &QListWidget::itemDoubleClicked, this, &TParameterList::EditEntry);
}

void TParameterList::SetParameters(std::vector<std::string>* list) {
  parameters = list;
  Reload();
}

void TParameterList::Reload() {
  clear();
  if (!parameters) return;
  for (const std::string& p : *parameters) addItem(ToQt(p));
}

void TParameterList::contextMenuEvent(QContextMenuEvent* event) {
  if (!parameters) return;
  menu->exec(event->globalPos());
}

void TParameterList::AddClick() {
  if (!parameters) return;
  parameters->push_back("Empty");
  addItem(QStringLiteral("Empty"));
  setCurrentRow(count() - 1);
  EditEntry(item(count() - 1));
}

void TParameterList::DeleteClick() {
  const int row = currentRow();
  // The current row can be unselected, so a selection is required as well before anything is
  // erased.
  if (!parameters || row < 0 || row >= count() || !currentItem()->isSelected()) return;
  parameters->erase(parameters->begin() + row);
  // takeItem hands ownership to the caller, so the item has to be deleted here.
  delete takeItem(row);
}

void TParameterList::EditEntry(QListWidgetItem* entry) {
  if (!parameters || !entry) return;
  const int row = this->row(entry);
  if (row < 0 || row >= static_cast<int>(parameters->size())) return;
  // Copied out first, because the erase and the delete below destroy both the string and the
  // entry.
  const QString text = ToQt((*parameters)[row]);
  parameters->erase(parameters->begin() + row);
  delete takeItem(row);
  const QString edited = EditParameter(this, text);
  parameters->push_back(FromQt(edited));
  addItem(edited);
  setCurrentRow(count() - 1);
}
