#pragma once
// The shop and equipment pages without their windows: the two filters, the
// list of copies they build, and the texts drawn in the item rows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/DNDItems.h"
#include "model/DNDObjects.h"

// Entries of the type filter; entry i selects ItemType i.
extern const std::array<const char*, 8> ShopTypeNames;
// Entries of the size filter: "Any", then the sizes (entry i selects Size i - 1).
extern const std::array<const char*, 10> ShopSizeNames;

// Empties `shop` (destroying its items) and fills it with copies of the
// catalogue items that pass both filters, in catalogue order. A type index
// below 0 lets every type through; size index 0 ("Any") every size.
void BuildShopList(const TItemList& catalogue, int typeIndex, int sizeIndex, TItemList& shop);

// The price drawn in a shop row: the cost as text, or "Free ".
std::string ShopPriceText(const TDNDItem& item);
// "1d8, 19-20x2, Martial": dice, critical, the second head, the category of
// the weapon proficiency found in `weapons`.
std::string WeaponSummaryText(const TDNDItem& item, const TWeaponList& weapons);
// "4 ac,  (light)"; a shield shows its bonus only.
std::string ArmorSummaryText(const TDNDItem& item);
// The summary line of any item row: the weapon or armour summary, else empty.
std::string ItemSummaryText(const TDNDItem& item, const TWeaponList& weapons);

// Starting wealth, in gold pieces, of a character made at character level
// `level` (the Dungeon Master's wealth by level: 900 at 2nd, 9,000 at 5th).
// 0 at 1st level and below, where the first class's starting gold is rolled;
// the table ends at 20th, whose wealth serves every level above it.
std::int32_t WealthByLevel(std::int32_t level);
// "9,000 gp": whole gold pieces with thousands separated by commas.
std::string GoldText(std::int64_t gp);

// Identical items the character carries are shown as one row with a count;
// the file keeps one record per item, so a stack is only the display's.
// Two items are identical when their records are the same byte for byte
// (name, price, every number and effect).
bool SameItem(const TDNDItem& a, const TDNDItem& b);
// "Arrows (20) x2"; the name alone for a single item.
std::string StackName(const std::string& name, std::int64_t count);
struct TItemStack {
  TDNDItem* First = nullptr;
  // The member a click takes (the row keeps its place while any is left).
  TDNDItem* Last = nullptr;
  int Count = 0;
};
// The stacks of a list, in the order of their first members.
std::vector<TItemStack> StackItems(const TItemList& items);
// Empties `rows` (destroying its items) and fills it with one copy per stack
// of `items`, named by StackName; `members[i]` is the member row i stands for.
void BuildStackRows(const TItemList& items, TItemList& rows, std::vector<TDNDItem*>& members);
