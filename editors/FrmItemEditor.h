#pragma once
// A shop item of the world: name, price, type, size and weight, and the
// weapon and armour numbers. Stored however the window closes; Flags is
// rebuilt from the nine boxes of the weapon and armour pages.
#include <array>

#include "editors/EntryEditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDNDItem;

class TItemEditor : public TEntryEditor {
  Q_OBJECT
public:
  // The number boxes, in the order of the pages.
  enum TNumber {
    nPlatinum, nGold, nSilver, nCopper, nWeight,
    nDamageDice, nDamageDie, nCritMultiplier, nSecondDamageDice, nSecondDamageDie, nSecondCritMultiplier,
    nCritRange, nRangeIncrement, nMaxCompositeBonus,
    nArmorBonus, nMaxDexBonus, nCheckPenalty, nSpellFailure, nSpeedPenalty30, nSpeedPenalty20,
    NumberCount
  };
  // The flag boxes: the eight of the "Weapon" page, then "Shield".
  static constexpr int FlagCount = 9;

  explicit TItemEditor(QWidget* parent = nullptr);
  void SetItem(TDNDItem* item);

  QLineEdit* DescriptionBox() const { return description; }
  QLineEdit* NumberBox(TNumber number) const { return numbers[number]; }
  QComboBox* TypeList() const { return type; }
  QComboBox* SizeList() const { return size; }
  QComboBox* WearLocationList() const { return wearLocation; }
  QLineEdit* ProficiencyBox() const { return proficiency; }
  QCheckBox* FlagBox(int index) const { return flags[index]; }
  QComboBox* ArmorFeatList() const { return armorFeat; }

private:
  void StoreFields() override;
  void MakeNumberFields();

  TDNDItem* item = nullptr;
  QLineEdit* description;
  std::array<QLineEdit*, NumberCount> numbers;
  QComboBox* type;
  QComboBox* size;
  QComboBox* wearLocation;
  QLineEdit* proficiency;
  std::array<QCheckBox*, FlagCount> flags;
  QComboBox* armorFeat;
};
