// Prices, names and enhancements of laboratory items.
#include "character/DNDLaboratory.h"

#include "model/DNDUserInterface.h"

namespace {

// The order counts: it fixes both the place of each box in the flat tick list and the order of the
// words in the item's name. An ability found in both groups, such as "Speed", is two separate
// boxes.
const std::vector<TLabGroup> WeaponGroups = {
    {"Melee",
     {{"Defending", 1},      {"Flaming", 1},       {"Frost", 1},          {"Shock", 1},
      {"Ghost touch", 1},    {"Keen", 1},          {"Mighty cleaving", 1}, {"Spell storing", 1},
      {"Throwing", 1},       {"Bane", 2},          {"Disruption", 2},     {"Flaming Burst", 2},
      {"Icy Burst", 2},      {"Shocking Burst", 2}, {"Thundering", 2},    {"Wounding", 2},
      {"Holy", 2},           {"Unholy", 2},        {"Lawful", 2},         {"Chaotic", 2},
      {"Brilliant energy", 4}, {"Dancing", 4},     {"Speed", 4},          {"Vorpal", 5}}},
    {"Range",
     {{"Returning", 1},     {"Distance", 1},       {"Flaming", 1},       {"Shock", 1},
      {"Frost", 1},         {"Flaming burst", 2},  {"Icy burst", 2},     {"Shocking burst", 2},
      {"Bane", 2},          {"Holy", 2},           {"Unholy", 2},        {"Lawful", 2},
      {"Chaotic", 2},       {"Speed", 4},          {"Brilliant energy", 4}}},
};

const std::vector<TLabGroup> ArmorGroups = {
    {"Armor Enchantments",
     {{"light Fortification", 1},   {"Glamered", 1},            {"Slick", 1},
      {"Shadow", 1},                {"Silent moves", 1},        {"Spell Resistance (13)", 2},
      {"Ghost touch", 3},           {"Invulnerability", 3},     {"Moderate fortification", 3},
      {"Spell Resistance (15)", 3}, {"Acid resistance", 3},     {"Cold resistance", 3},
      {"Fire resistance", 3},       {"Lightning resistance", 3}, {"Sonic resistance", 3},
      {"Spell resistance (17)", 4}, {"Etherealness", 5},        {"Heavy Fortification", 5},
      {"Spell resistance (19)", 5}}},
};

const std::vector<TLabGroup> ShieldGroups = {
    {"Shield Enchantments",
     {{"Bashing", 1},              {"Blinding", 1},               {"Light Fortification", 1},
      {"Arrow deflection", 2},     {"Animated", 2},               {"Spell Resistance (13)", 2},
      {"Ghost touch", 3},          {"Moderate fortification", 3}, {"Acid resistance", 3},
      {"Cold resistance", 3},      {"Fire resistance", 3},        {"Lightning resistance", 3},
      {"Sonic resistance", 3},     {"Spell resistance (17)", 4},  {"Reflecting", 5},
      {"Heavy Fortification", 4},  {"Spell resistance (19)", 5},  {"Spell resistance (15)", 3}}},
};

// LabGroups returns a reference, so the page without abilities needs an empty list that outlives
// the call.
const std::vector<TLabGroup> NoGroups;

// Masterwork work lessens the armour check penalty by one, whichever sign
// the world stores it with.
std::int32_t LessenedPenalty(std::int32_t penalty) {
  // Moves towards zero from either side: -5 becomes -4, 5 becomes 4, and 0 stays.
  if (penalty > 0) return penalty - 1;
  if (penalty < 0) return penalty + 1;
  return 0;
}

}  // namespace

TLabPage LabPageFor(const TDNDItem& item) {
  if (item.ItemType == itWeapon) return TLabPage::Weapon;
  // Shields share the item type of armour; only the flag tells them apart.
  if (item.ItemType == itArmor) return (item.Flags & ifShield) ? TLabPage::Shield : TLabPage::Armor;
  return TLabPage::General;
}

const char* LabPageCaption(TLabPage page) {
  switch (page) {
    case TLabPage::Weapon: return "Weapon";
    case TLabPage::Armor: return "Armors";
    case TLabPage::Shield: return "Shield";
    case TLabPage::General: break;
  }
  return "General";
}

const std::vector<TLabGroup>& LabGroups(TLabPage page) {
  switch (page) {
    case TLabPage::Weapon: return WeaponGroups;
    case TLabPage::Armor: return ArmorGroups;
    case TLabPage::Shield: return ShieldGroups;
    case TLabPage::General: break;
  }
  return NoGroups;
}

std::vector<std::string> LabEnhancementNames(TLabPage page) {
  const char* kind = page == TLabPage::Weapon ? " Weapon Bonus"
                     : page == TLabPage::Armor ? " Armor Bonus"
                     : page == TLabPage::Shield ? " Shield Bonus"
                                                : nullptr;
  if (!kind) return {};
  // An entry's index is its position in the laboratory, so the count must stay at MaxPosition + 1.
  std::vector<std::string> names = {"None", "Masterwork"};
  for (int e = 1; e <= 5; ++e) names.push_back("+" + std::to_string(e) + kind);
  return names;
}

// ---- the order -------------------------------------------------------------------------

TLaboratory::TLaboratory(TDNDItem& item) : FItem(&item), FPage(LabPageFor(item)) {
  // The boxes of all groups lie in one flat list, and FGroupStart holds where each group begins.
  // The weapon page has 24 melee and 15 range abilities, so the starts are 0 and 24, with 39 boxes
  // in all. No price is worked out here; that first happens in SetPosition, SetChecked,
  // UpdatePrice or Assemble.
  int count = 0;
  for (const TLabGroup& group : Groups()) {
    FGroupStart.push_back(count);
    count += static_cast<int>(group.Abilities.size());
  }
  FChecked.assign(static_cast<std::size_t>(count), false);
  FEnabled.assign(static_cast<std::size_t>(count), false);
}

// Maps a box to its place in the flat list: on the weapon page, group 1, index 2 is 24 + 2 = 26.
// The -1 for a bad pair makes Checked, Enabled and SetChecked answer false instead of reading
// outside the vectors.
int TLaboratory::Index(int group, int index) const {
  const auto& groups = Groups();
  if (group < 0 || group >= static_cast<int>(groups.size())) return -1;
  if (index < 0 || index >= static_cast<int>(groups[static_cast<std::size_t>(group)].Abilities.size()))
    return -1;
  return FGroupStart[static_cast<std::size_t>(group)] + index;
}

void TLaboratory::SetPosition(int position) {
  if (position < 0) position = 0;
  if (position > MaxPosition) position = MaxPosition;
  FPosition = position;
  UpdatePrice();
}

bool TLaboratory::Checked(int group, int index) const {
  const int i = Index(group, index);
  return i >= 0 && FChecked[static_cast<std::size_t>(i)];
}

bool TLaboratory::Enabled(int group, int index) const {
  const int i = Index(group, index);
  return i >= 0 && FEnabled[static_cast<std::size_t>(i)];
}

bool TLaboratory::SetChecked(int group, int index, bool checked) {
  const int i = Index(group, index);
  if (i < 0) return false;
  const auto at = static_cast<std::size_t>(i);
  // Only an enabled box can be ticked, so the total never passes 10.
  if (checked && !FChecked[at] && !FEnabled[at]) return false;
  // The tick must be stored before UpdatePrice, which counts the weights anew and settles which
  // other boxes still fit.
  FChecked[at] = checked;
  UpdatePrice();
  return true;
}

void TLaboratory::ComputeTotal() {
  FTotal = 0;
  // The general page has no boxes, so its total stays 0 whatever the position.
  if (FChecked.empty()) return;
  const int e = EnhancementBonus();
  // Special abilities need a bonus of at least +1. Going back to "None" or "Masterwork" therefore
  // drops every tick, and a later raise does not bring them back.
  if (e == 0) {
    FChecked.assign(FChecked.size(), false);
    FEnabled.assign(FEnabled.size(), false);
    return;
  }
  int s = e;
  const auto& groups = Groups();
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t a = 0; a < groups[g].Abilities.size(); ++a)
      if (FChecked[static_cast<std::size_t>(FGroupStart[g]) + a]) s += groups[g].Abilities[a].Weight;
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t a = 0; a < groups[g].Abilities.size(); ++a) {
      const std::size_t i = static_cast<std::size_t>(FGroupStart[g]) + a;
      // A ticked box keeps its flag, since its weight is already in s. With +1, "Vorpal" (5) and
      // "Dancing" (4) the sum is 10, so every unticked box is disabled.
      if (!FChecked[i]) FEnabled[i] = s + groups[g].Abilities[a].Weight <= MaxTotal;
    }
  // With those same ticks, raising +1 to +3 gives position 4 and a sum of 12. The position drops
  // by 2 to 2, which is +1 again, and the total is 10. The ticks are kept.
  if (s > MaxTotal) {
    // A raised enhancement after the abilities were chosen: the list gives way.
    FPosition -= s - MaxTotal;
    if (FPosition < 2) FPosition = 2;
    FTotal = MaxTotal;
  } else {
    FTotal = s;
  }
}

void TLaboratory::UpdatePrice() {
  // Built in a local, so FPrice keeps its old value when an addition overflows. The item's own
  // cost is the starting point.
  TMoney price;
  price.Add(FItem->Cost);
  // Must run before the sums below: it sets FTotal and may lower FPosition.
  ComputeTotal();
  if (FPage != TLabPage::General) {
    const bool weapon = FPage == TLabPage::Weapon;
    if (FPosition > 0) price.Gold = CheckedAdd(price.Gold, weapon ? 300 : 150);
    // The total counts squared. A +1 weapon with "Flaming" (1) and "Holy" (2) has total 4, so 2000
    // * 16 = 32000 is added to the 300 for masterwork. Masterwork alone has total 0 and adds
    // nothing here.
    price.Gold = CheckedAdd(price.Gold, (weapon ? 2000 : 1000) * FTotal * FTotal);
  }
  FPrice = price;
}

std::string TLaboratory::AssembledName(const std::string& name) const {
  if (FPage == TLabPage::General || FPosition == 0) return name;
  if (FPosition == 1) return name + " (masterwork)";
  // Each caption brings its own trailing space: "Longsword" at position 3 with "Flaming" ticked
  // becomes "Flaming Longsword +2".
  std::string words;
  const auto& groups = Groups();
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t a = 0; a < groups[g].Abilities.size(); ++a)
      if (FChecked[static_cast<std::size_t>(FGroupStart[g]) + a])
        words += std::string(groups[g].Abilities[a].Caption) + " ";
  return words + name + " +" + std::to_string(EnhancementBonus());
}

bool TLaboratory::Assemble(TMoney& purse, bool free, const std::string& name) {
  // Brings the price up to date with the item's present cost, and settles the position before the
  // name and bonuses are derived from it.
  UpdatePrice();
  // Everything that can fail is worked out before the purse is touched.
  const std::string newName = AssembledName(name);
  std::int32_t enhancement = FItem->Enhancement;
  std::int32_t armorBonus = FItem->ArmorBonus;
  std::int32_t checkPenalty = FItem->CheckPenalty;
  if (FPage == TLabPage::Weapon && FPosition >= 1 && enhancement < 1) enhancement = FPosition;
  if ((FPage == TLabPage::Armor || FPage == TLabPage::Shield) && FPosition >= 1) {
    // Magic armour is masterwork armour too.
    checkPenalty = LessenedPenalty(checkPenalty);
    // Position 1 lessens the penalty only; position 3 also adds 2 to the armour bonus.
    if (FPosition >= 2) armorBonus = CheckedAdd(armorBonus, EnhancementBonus());
  }
  // A free order skips the purse only; the item still takes the full price as its cost.
  if (!free) {
    if (!purse.CanAfford(FPrice)) {
      UserInterface().ShowMessage(NotEnoughMoney);
      return false;
    }
    purse.Pay(FPrice);
  }
  FItem->SetName(newName);
  // FPrice already contains the old cost, so that is cleared first or it would count twice.
  FItem->Cost.Clear();
  FItem->Cost.Add(FPrice);
  FItem->Enhancement = enhancement;
  FItem->ArmorBonus = armorBonus;
  FItem->CheckPenalty = checkPenalty;
  return true;
}
