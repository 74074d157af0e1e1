#pragma once
// A race of the world: name, favoured class, size, flags, level cost and
// its race abilities. Plain fields are stored however the window closes;
// the race ability list acts at once.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TBaseRace;

class TRaceEditor : public QDialog {
  Q_OBJECT
public:
  explicit TRaceEditor(QWidget* parent = nullptr);
  void SetRace(TBaseRace* race);
  TBaseRace* Race() const { return race; }

  QTabWidget* Pages() const { return pages; }
  QLineEdit* NameBox() const { return name; }
  QLineEdit* FavoredClassBox() const { return favoredClass; }
  QComboBox* SizeList() const { return size; }
  QCheckBox* BonusSkillPointBox() const { return bonusSkillPoint; }
  QLineEdit* LevelCostBox() const { return levelCost; }
  QPushButton* BaseEffectsButton() const { return baseEffects; }
  QTreeWidget* AbilityList() const { return abilities; }
  QMenu* AbilityMenu() const { return menu; }
  QAction* AddAction() const { return addAction; }
  QAction* DeleteAction() const { return deleteAction; }
  QPushButton* OkButton() const { return ok; }

  void done(int result) override;

private:
  void BaseEffectsBtnClick();
  void AddAbilityClick();
  void DeleteAbilityClick();
  void AbilityDblClick(QTreeWidgetItem* item);
  void AbilityMenuPopup(const QPoint& pos);

  TBaseRace* race = nullptr;
  QTabWidget* pages;
  QLineEdit* name;
  QLineEdit* favoredClass;
  QComboBox* size;
  QCheckBox* bonusSkillPoint;
  QLineEdit* levelCost;
  QPushButton* baseEffects;
  QTreeWidget* abilities;
  QMenu* menu;
  QAction* addAction;
  QAction* deleteAction;
  QPushButton* ok;
};
