#pragma once
// Page 7: moving items between the inventory and combat kit 1, and the two
// wielding switches with a line that says what is wielded.
#include <memory>
#include <vector>

#include "ui/WizardPage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class TDNDItem;
class TDNDListBox;
class TItemList;
class TPrimalDNDObject;

class TEquipPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TEquipPage(TPageHost& host, QWidget* parent = nullptr);
  ~TEquipPage() override;

  void ShowCharacter() override;
  void EnterPage() override;
  void NewCharacter() override;
  void CharacterOpened() override;

  void CharInventory2Select(TPrimalDNDObject* item);
  void CharEquippedSelect(TPrimalDNDObject* item);
  void ComboBox1Change();
  void DualWieldClick();
  void TwoHandedWieldClick();
  // The kit the page works on (0: "Combat kit 1", the one that counts).
  int SelectedKit() const;
  // The inventory list stacks identical items: its rows are copies, each
  // standing for one carried item (null when the row is gone).
  const TItemList& InventoryRows() const { return *Rows; }
  TDNDItem* CarriedItem(const TPrimalDNDObject* row);

  TDNDListBox* CharInventory2 = nullptr;
  TDNDListBox* CharEquipped = nullptr;
  QComboBox* ComboBox1 = nullptr;  // the kit selector, hidden
  QCheckBox* TwoHandedWield = nullptr;
  QCheckBox* DualWield = nullptr;
  QFrame* WeaponPanel = nullptr;
  QLabel* WeaponInfo = nullptr;

private:
  void BindLists();
  void RepaintLists();
  // Validates the switches and shows the boxes and the weapon line; the
  // boxes are set without running their handlers.
  void CheckWielding();
  void ShowSwitches();
  void ShowDescription(TPrimalDNDObject* item);
  void ShowInventory();

  std::unique_ptr<TItemList> Rows;
  std::vector<TDNDItem*> RowMembers;
};
