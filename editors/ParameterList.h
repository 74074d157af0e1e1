#pragma once
// The parameter strings of a skill or feat as a plain list that edits the
// object's strings at once: context menu "&Add" / "&Delete" and a
// double-click that edits the entry in the parameter editor. An edited
// entry moves to the end.
#include <QListWidget>
#include <string>
#include <vector>

class QMenu;
class QAction;

class TParameterList : public QListWidget {
  Q_OBJECT
public:
  explicit TParameterList(QWidget* parent = nullptr);

  void SetParameters(std::vector<std::string>* parameters);

  QMenu* ContextMenu() const { return menu; }
  QAction* AddAction() const { return addAction; }
  QAction* DeleteAction() const { return deleteAction; }

  void AddClick();
  void DeleteClick();

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void EditEntry(QListWidgetItem* item);
  void Reload();

  std::vector<std::string>* parameters = nullptr;
  QMenu* menu;
  QAction* addAction;
  QAction* deleteAction;
};
