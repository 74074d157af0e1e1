#pragma once
// A skill of the world: name, key ability, the two flags, its synergy skills
// and its parameters. Plain fields are stored however the window closes;
// the lists act at once.
#include <memory>
#include <vector>

#include "editors/EntryEditor.h"
#include "model/DNDObjects.h"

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
  // Which of the skill's fields gives a synergy added now: "any field"
  // first, then the skill's parameters.
  QComboBox* SynergyFieldList() const { return synergyField; }
  TParameterList* ParameterList() const { return parameters; }

private:
  void StoreFields() override;
  void WorldSkillsSelect(TPrimalDNDObject* item);
  void SynergySelect(TPrimalDNDObject* item);
  void FillSynergyFields();
  void FillSynergyRows();

  TBaseSkill* skill = nullptr;
  QComboBox* primaryAbility;
  QCheckBox* armorCheckPenalty;
  QCheckBox* trainedOnly;
  TDNDListBox* worldSkills;
  TDNDListBox* synergies;
  QComboBox* synergyField;
  // The skill's entries as rows named with their fields ("Spellcraft (arcana)").
  TDNDList synergyRows;
  std::vector<std::unique_ptr<TDNDObject>> synergyRowNames;
  TParameterList* parameters;
};
