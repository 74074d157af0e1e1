#pragma once
// A skill of the world: name, key ability, the two flags, its synergy skills
// and its parameters. Plain fields are stored however the window closes;
// the lists act at once.
#include "editors/EntryEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TBaseSkill;
class TDNDListBox;
class TParameterList;
class TPrimalDNDObject;

class TSkillEditor : public TEntryEditor {
  Q_OBJECT
public:
  explicit TSkillEditor(QWidget* parent = nullptr);
  void SetSkill(TBaseSkill* skill);

  QComboBox* PrimaryAbilityList() const { return primaryAbility; }
  QCheckBox* ArmorCheckPenaltyBox() const { return armorCheckPenalty; }
  QCheckBox* TrainedOnlyBox() const { return trainedOnly; }
  TDNDListBox* WorldSkills() const { return worldSkills; }
  TDNDListBox* SynergyList() const { return synergies; }
  TParameterList* ParameterList() const { return parameters; }

private:
  void StoreFields() override;
  void WorldSkillsSelect(TPrimalDNDObject* item);
  void SynergySelect(TPrimalDNDObject* item);

  TBaseSkill* skill = nullptr;
  QComboBox* primaryAbility;
  QCheckBox* armorCheckPenalty;
  QCheckBox* trainedOnly;
  TDNDListBox* worldSkills;
  TDNDListBox* synergies;
  TParameterList* parameters;
};
