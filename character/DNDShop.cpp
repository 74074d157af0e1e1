// Shop filters and item row texts.
#include "character/DNDShop.h"

#include <algorithm>
#include <map>

#include "model/DNDStream.h"
#include "model/DNDWeapons.h"

const std::array<const char*, 8> ShopTypeNames = {
    "Weapons",  "Armors",  "Adventuring gear",        "Class tools",
    "Clothing", "Food/Drink and lodging", "Mounts and related gear", "Ammunition"};

// "Diminuative" is the filter's own spelling.
const std::array<const char*, 10> ShopSizeNames = {
    "Any",   "Diminuative", "Fine", "Tiny",       "Small",
    "Medium-size", "Large", "Huge", "Gargantuan", "Colossal"};

namespace {

// Changes the letters A to Z only, whatever the locale; other bytes, such as those of accented
// letters in UTF-8, stay as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A CritRange of 19 with multiplier 2 gives "19-20x2"; a range of 20 gives just "x2". The
// multiplier is a parameter because the two heads of a double weapon share the range but not the
// multiplier.
std::string Critical(const TDNDItem& item, std::int32_t multiplier) {
  std::string text;
  if (item.CritRange < 20) text += std::to_string(item.CritRange) + "-20";
  return text + "x" + std::to_string(multiplier);
}

}  // namespace

// The shop must be a different list from the catalogue, because it is emptied before the catalogue
// is read.
void BuildShopList(const TItemList& catalogue, int typeIndex, int sizeIndex, TItemList& shop) {
  shop.FreeAll();
  for (const TDNDItem* item : catalogue) {
    if (typeIndex >= 0 && item->ItemType != typeIndex) continue;
    // Size + 1 is compared in 64 bits: a stored size of INT32_MAX must not wrap.
    if (sizeIndex != 0 && static_cast<long long>(item->Size) + 1 != sizeIndex) continue;
    // The shop owns the copy from Add on; the next FreeAll destroys it, and the catalogue's item
    // is not affected.
    auto* copy = new TDNDItem;
    copy->CopyFrom(*item);
    shop.Add(copy);
  }
}

std::string ShopPriceText(const TDNDItem& item) {
  const std::string text = item.Cost.ToText();
  return text.empty() ? std::string("Free ") : text;
}

std::string WeaponSummaryText(const TDNDItem& item, const TWeaponList& weapons) {
  std::string text;
  if (item.DamageDice != 0) {
    text = std::to_string(item.DamageDice) + "d" + std::to_string(item.DamageDie);
    // The bonus shown is one less than Enhancement: 1 shows nothing, 3 shows "+2".
    if (item.Enhancement > 1) text += "+" + std::to_string(static_cast<long long>(item.Enhancement) - 1);
  }
  if (!text.empty()) text += ", " + Critical(item, item.CritMultiplier);
  // The second head repeats the pattern with its own dice and multiplier, for example "1d6, x2,
  // 1d6, x2". Without second dice its critical is still added.
  if (item.Flags & ifDoubleWeapon) {
    if (item.SecondDamageDice != 0)
      text += ", " + std::to_string(item.SecondDamageDice) + "d" + std::to_string(item.SecondDamageDie);
    if (!text.empty()) text += ", " + Critical(item, item.SecondCritMultiplier);
  }
  for (const TWeapon* weapon : weapons) {
    // The first proficiency with the item's exact name ends the search. A Category outside 0 to 2
    // adds no text, which also keeps the array index in range.
    if (weapon->GetName() != item.Proficiency) continue;
    static const char* const categories[] = {"Simple", "Martial", "Exotic"};
    if (weapon->Category >= 0 && weapon->Category <= 2) {
      if (!text.empty()) text += ", ";
      text += categories[weapon->Category];
    }
    break;
  }
  return text;
}

std::string ArmorSummaryText(const TDNDItem& item) {
  std::string text = std::to_string(item.ArmorBonus) + " ac";
  const std::string feat = Lower(item.ArmorFeat);
  if (feat.find("shield") == std::string::npos) {
    // From one character before the first "(": "armor proficiency (light)" gives " (light)".
    const std::size_t open = feat.find('(');
    // Without a "(" the whole feat name is shown. A "(" in first place also starts at 0, since
    // open - 1 would wrap around to a huge unsigned value.
    const std::size_t from = open == std::string::npos || open == 0 ? 0 : open - 1;
    text += ", " + feat.substr(from);
  }
  return text;
}

std::string ItemSummaryText(const TDNDItem& item, const TWeaponList& weapons) {
  if (item.ItemType == itWeapon) return WeaponSummaryText(item, weapons);
  if (item.ItemType == itArmor) return ArmorSummaryText(item);
  return std::string();
}

std::int32_t WealthByLevel(std::int32_t level) {
  static constexpr std::int32_t kWealth[19] = {900,    2700,   5400,   9000,   13000,  19000,  27000,
                                               36000,  49000,  66000,  88000,  110000, 150000, 200000,
                                               260000, 340000, 440000, 580000, 760000};
  if (level <= 1) return 0;
  // The table starts at 2nd level, hence the - 2: level 5 reads index 3, 9000, and level 25 is
  // held to 20 and reads the last index, 18.
  return kWealth[std::min<std::int32_t>(level, 20) - 2];
}

std::string GoldText(std::int64_t gp) {
  // The sign is kept apart so that it does not count as a digit. For 1234567 commas go in at 4 and
  // then at 1, giving "1,234,567"; working from the right keeps the remaining positions valid.
  std::string digits = std::to_string(gp < 0 ? -gp : gp);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return (gp < 0 ? "-" : "") + digits + " gp";
}

namespace {

// The saved bytes serve as the identity of an item, so a field that SaveToStream does not write
// cannot tell two items apart.
std::string RecordOf(const TDNDItem& item) {
  TDNDStream stream;
  item.SaveToStream(stream);
  return stream.Data();
}

}  // namespace

bool SameItem(const TDNDItem& a, const TDNDItem& b) { return &a == &b || RecordOf(a) == RecordOf(b); }

std::string StackName(const std::string& name, std::int64_t count) {
  return count > 1 ? name + " x" + std::to_string(count) : name;
}

std::vector<TItemStack> StackItems(const TItemList& items) {
  std::vector<TItemStack> stacks;
  // Maps a record to an index into stacks, not to a pointer, because push_back may move the stacks
  // in memory.
  std::map<std::string, std::size_t> byRecord;
  for (TDNDItem* item : items) {
    // For items A, B, A the third emplace finds the first record again and yields index 0, so that
    // stack ends with Count 2, First on the first item and Last on the third.
    const auto [at, added] = byRecord.emplace(RecordOf(*item), stacks.size());
    if (added) stacks.push_back({item, item, 0});
    TItemStack& stack = stacks[at->second];
    stack.Last = item;
    ++stack.Count;
  }
  return stacks;
}

// The rows are copies that the list owns, while members points to the real items and is valid only
// as long as they live. Both are filled in step, so a row's index serves for both.
void BuildStackRows(const TItemList& items, TItemList& rows, std::vector<TDNDItem*>& members) {
  rows.FreeAll();
  members.clear();
  for (const TItemStack& stack : StackItems(items)) {
    auto* row = new TDNDItem;
    row->CopyFrom(*stack.First);
    // The row draws like its items: the same resource group, the count in the name.
    row->Group = stack.First->Group;
    row->SetName(StackName(stack.First->GetName(), stack.Count));
    rows.Add(row);
    members.push_back(stack.Last);
  }
}
