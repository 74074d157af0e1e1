#pragma once
// The magic item laboratory without its window: which page an item gets, the
// enhancement lists and special abilities with their weights, the price, and
// what assembling does to the item and the purse. The window binds its combo
// box and check boxes to a TLaboratory and shows its answers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/DNDItems.h"

enum class TLabPage { Weapon, Armor, Shield, General };

// The page that fits the item: weapons, armours, shields, everything else.
TLabPage LabPageFor(const TDNDItem& item);
// "Weapon", "Armors", "Shield", "General".
const char* LabPageCaption(TLabPage page);

struct TLabAbility {
  const char* Caption;  // also the word put in front of the item's name
  int Weight;           // bonus equivalent
};

struct TLabGroup {
  const char* Caption;
  std::vector<TLabAbility> Abilities;
};

// The ability groups of a page, in the order of their name words (the weapon
// page has "Melee" and "Range"; the general page none).
const std::vector<TLabGroup>& LabGroups(TLabPage page);
// The seven entries of a page's enhancement list ("None", "Masterwork",
// "+1 Weapon Bonus" ...); empty for the general page.
std::vector<std::string> LabEnhancementNames(TLabPage page);

class TLaboratory {
public:
  static constexpr int MaxTotal = 10;
  static constexpr int MaxPosition = 6;
  static constexpr const char* NotEnoughMoney = "You need more money if you want to buy that.";

  // Works on `item` (not owned), which must outlive the laboratory. Every
  // list starts at "None" with every ability unchecked and disabled.
  explicit TLaboratory(TDNDItem& item);

  TDNDItem& Item() const { return *FItem; }
  TLabPage Page() const { return FPage; }
  const std::vector<TLabGroup>& Groups() const { return LabGroups(FPage); }

  // Position in the enhancement list: 0 "None", 1 "Masterwork", 2.. "+1".. "+5".
  int Position() const { return FPosition; }
  // Clamped to 0..6; the price follows (and may move the list back down).
  void SetPosition(int position);
  // e: 0 for "None" and "Masterwork", position - 1 above.
  int EnhancementBonus() const { return FPosition >= 2 ? FPosition - 1 : 0; }

  bool Checked(int group, int index) const;
  bool Enabled(int group, int index) const;
  // A disabled box cannot be ticked (false); unticking always works.
  bool SetChecked(int group, int index, bool checked);

  // Recomputes the price, the ability total and which boxes may be ticked;
  // lowers the enhancement list when the total would pass 10. EIntOverflow
  // when the price does not fit.
  void UpdatePrice();
  const TMoney& Price() const { return FPrice; }
  // Enhancement plus the weights of the ticked abilities, at most 10.
  int AbilityTotal() const { return FTotal; }

  // The item's name as it will be after assembling from `name`.
  std::string AssembledName(const std::string& name) const;
  // Pays (unless free) and turns the item into the ordered one. Not enough
  // money: the message, and nothing paid or changed (false).
  bool Assemble(TMoney& purse, bool free, const std::string& name);

private:
  int Index(int group, int index) const;  // -1 when out of range
  void ComputeTotal();

  TDNDItem* FItem;
  TLabPage FPage;
  int FPosition = 0;
  std::vector<bool> FChecked;  // all abilities of the page's groups, in order
  std::vector<bool> FEnabled;
  std::vector<int> FGroupStart;
  TMoney FPrice;
  int FTotal = 0;
};
