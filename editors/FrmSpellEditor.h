#pragma once
// A spell of the world: school, components, saves, spell resistance, the
// descriptive texts and the classes and domains that have it at which
// level. "&Ok" stores the fields; "&Cancel", Escape and the close box put
// the spell back as it was when it was shown, its levels and effects
// included.
#include <QDialog>
#include <array>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TBaseSpell;

class TSpellEditor : public QDialog {
  Q_OBJECT
public:
  explicit TSpellEditor(QWidget* parent = nullptr);
  void SetSpell(TBaseSpell* spell);

  QTabWidget* Pages() const { return pages; }
  QLineEdit* NameBox() const { return name; }
  QComboBox* SchoolList() const { return school; }
  QListWidget* ComponentList() const { return components; }
  QComboBox* SaveList() const { return save; }
  QComboBox* SaveTypeList() const { return saveType; }
  QCheckBox* SaveObjectBox() const { return saveFlags[0]; }
  QCheckBox* SaveHarmlessBox() const { return saveFlags[1]; }
  QComboBox* ResistanceList() const { return resistance; }
  QCheckBox* ResistanceObjectBox() const { return resistanceFlags[0]; }
  QCheckBox* ResistanceHarmlessBox() const { return resistanceFlags[1]; }
  // "Range:", "CastTime:", "Area:", "Duration:", "Target:", "Effect:".
  QLineEdit* TextBox(int index) const { return texts[index]; }
  QPushButton* BaseEffectsButton() const { return baseEffects; }
  QTreeWidget* LevelList() const { return levels; }
  QMenu* LevelMenu() const { return menu; }
  QAction* AddAction() const { return addAction; }
  QAction* DeleteAction() const { return deleteAction; }
  QPushButton* OkButton() const { return ok; }
  QPushButton* CancelButton() const { return cancel; }

  void done(int result) override;

private:
  void SaveListChange();
  void BaseEffectsBtnClick();
  void FillLevels();
  void AddLevelClick();
  void DeleteLevelClick();
  void LevelDblClick(QTreeWidgetItem* item);
  void LevelMenuPopup(const QPoint& pos);

  TBaseSpell* spell = nullptr;
  QTabWidget* pages;
  QLineEdit* name;
  QComboBox* school;
  QListWidget* components;
  QComboBox* save;
  QComboBox* saveType;
  std::array<QCheckBox*, 2> saveFlags;
  QComboBox* resistance;
  std::array<QCheckBox*, 2> resistanceFlags;
  std::array<QLineEdit*, 6> texts;
  QPushButton* baseEffects;
  QTreeWidget* levels;
  QMenu* menu;
  QAction* addAction;
  QAction* deleteAction;
  QPushButton* ok;
  QPushButton* cancel = nullptr;
  std::string snapshot;
};
