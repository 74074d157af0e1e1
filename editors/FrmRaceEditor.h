#pragma once
// A race of the world: name, favoured class, size, flags, level cost and
// its race abilities. Plain fields are stored however the window closes;
// the race ability list acts at once.
#include "editors/EntryEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class TBaseRace;

class TRaceEditor : public TEntryEditor {
  Q_OBJECT
public:
  explicit TRaceEditor(QWidget* parent = nullptr);
  void SetRace(TBaseRace* race);
  TBaseRace* Race() const { return race; }

  QLineEdit* FavoredClassBox() const { return favoredClass; }
  QComboBox* SizeList() const { return size; }
  QCheckBox* BonusSkillPointBox() const { return bonusSkillPoint; }
  QLineEdit* LevelCostBox() const { return levelCost; }
  QTreeWidget* AbilityList() const { return abilities; }
  QMenu* AbilityMenu() const { return menu; }
  QAction* AddAction() const { return addAction; }
  QAction* DeleteAction() const { return deleteAction; }

private:
  void StoreFields() override;
  void AddAbilityClick();
  void DeleteAbilityClick();
  void AbilityDblClick(QTreeWidgetItem* item);
  void AbilityMenuPopup(const QPoint& pos);

  TBaseRace* race = nullptr;
  QLineEdit* favoredClass;
  QComboBox* size;
  QCheckBox* bonusSkillPoint;
  QLineEdit* levelCost;
  QTreeWidget* abilities;
  QMenu* menu;
  QAction* addAction;
  QAction* deleteAction;
};
