#pragma once
// A skill of the world: name, key ability, the two flags, its synergy skills
// and its parameters. Plain fields are stored however the window closes;
// the lists act at once.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TBaseSkill;
class TDNDListBox;
class TParameterList;
class TPrimalDNDObject;

class TSkillEditor : public QDialog {
  Q_OBJECT
public:
  explicit TSkillEditor(QWidget* parent = nullptr);
  void SetSkill(TBaseSkill* skill);

  QTabWidget* Pages() const { return pages; }
  QLineEdit* NameBox() const { return name; }
  QComboBox* PrimaryAbilityList() const { return primaryAbility; }
  QCheckBox* ArmorCheckPenaltyBox() const { return armorCheckPenalty; }
  QCheckBox* TrainedOnlyBox() const { return trainedOnly; }
  QPushButton* BaseEffectsButton() const { return baseEffects; }
  TDNDListBox* WorldSkills() const { return worldSkills; }
  TDNDListBox* SynergyList() const { return synergies; }
  TParameterList* ParameterList() const { return parameters; }
  QPushButton* OkButton() const { return ok; }

  void done(int result) override;

private:
  void WorldSkillsSelect(TPrimalDNDObject* item);
  void SynergySelect(TPrimalDNDObject* item);
  void BaseEffectsBtnClick();

  TBaseSkill* skill = nullptr;
  QTabWidget* pages;
  QLineEdit* name;
  QComboBox* primaryAbility;
  QCheckBox* armorCheckPenalty;
  QCheckBox* trainedOnly;
  QPushButton* baseEffects;
  TDNDListBox* worldSkills;
  TDNDListBox* synergies;
  TParameterList* parameters;
  QPushButton* ok;
};
