#pragma once
// Page 6: the world's items for sale, the character's inventory and purse,
// and the way into the magic item laboratory.
#include <array>
#include <memory>
#include <vector>

#include "ui/WizardPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCharacter;
class TDNDItem;
class TDNDListBox;
class TItemList;
class TPrimalDNDObject;

class TShopPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TShopPage(TPageHost& host, QWidget* parent = nullptr);
  ~TShopPage() override;

  void ShowCharacter() override;
  void EnterPage() override;
  void NewCharacter() override;
  void CharacterOpened() override;
  void WorldLoaded() override;
  void GroupChanged(int group) override;

  // Copies of the world's items that pass both filters.
  void RebuildShopList();
  void ShowMoney();
  // The inventory list shows the character's items with identical ones
  // stacked: its rows are copies, each standing for one of the items.
  void ShowInventory();
  const TItemList& InventoryRows() const { return *Rows; }
  // The carried item a row of the inventory list stands for, or null.
  TDNDItem* CarriedItem(const TPrimalDNDObject* row);
  void ItemTypeChange();
  void AvailableItemsSelect(TPrimalDNDObject* item);
  void CharInventorySelect(TPrimalDNDObject* item);
  // The two kinds of starting money: the first class's gold rolled, and the
  // wealth for the character's level; each pays for what is already carried.
  void RollGoldClick();
  void WealthByLevelClick();

  QComboBox* ItemType = nullptr;
  QComboBox* ItemSize = nullptr;
  TDNDListBox* AvailableItems = nullptr;
  TDNDListBox* CharInventory = nullptr;
  // PP, GP, SP, CP
  std::array<QLineEdit*, 4> MoneyBoxes{};
  QToolButton* BtnLabratory = nullptr;
  QCheckBox* BuyForFree = nullptr;
  QLabel* InventoryTitle = nullptr;
  QPushButton* RollGold = nullptr;
  QPushButton* WealthByLevel = nullptr;

  const TItemList& ShopList() const { return *Shop; }

private:
  void BuyToLaboratory(const TDNDItem& item);
  void ShowDescription(TPrimalDNDObject* item);
  void StartWith(bool (TCharacter::*take)());

  std::unique_ptr<TItemList> Shop;
  std::unique_ptr<TItemList> Rows;
  std::vector<TDNDItem*> RowMembers;
};
