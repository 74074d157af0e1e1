// The shop's filters and the texts of the item rows.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "character/DNDShop.h"
#include "model/DNDWeapons.h"

namespace {

// Checks the shop's item list, the price and summary texts, and the stacking of identical carried
// items. BuildShopList filters a catalogue into a list of copies; StackItems groups equal items,
// and BuildStackRows turns the groups into display rows, with a parallel vector that leads from
// each row back to a carried item. Catalogue, shop, carried items and rows each own their items,
// so each list is freed by itself. Item adds a new item to a list and returns it, so that a test
// can change it further.
TDNDItem* Item(TItemList& list, const std::string& name, int type, int size) {
  auto* item = new TDNDItem;
  item->SetName(name);
  item->ItemType = type;
  item->Size = size;
  list.Add(item);
  return item;
}

// Keeps the list's order, so the comparisons below check the order of the items as well as the
// choice.
std::vector<std::string> Names(const TItemList& list) {
  std::vector<std::string> names;
  for (const TDNDItem* item : list) names.push_back(item->GetName());
  return names;
}

}  // namespace

TEST(Shop, FiltersByTypeAndSize) {
  TItemList catalogue;
  Item(catalogue, "Dagger", itWeapon, 2);
  // A group other than 0, so that the check further down can tell that the copy's group was set
  // back.
  Item(catalogue, "Small leather", itArmor, 3)->Group = 2;
  Item(catalogue, "Chainmail", itArmor, 4);
  Item(catalogue, "Halfling chain shirt", itArmor, 3);
  Item(catalogue, "Short sword", itWeapon, 3);
  Item(catalogue, "Rope", itAdventuringGear, 4);
  // The largest possible size: shifting it by one to compare it with the filter would overflow. It
  // turns up only where no size is asked for.
  Item(catalogue, "Odd", itArmor, INT32_MAX);

  struct Case {
    int type, size;
    std::vector<std::string> names;
  };
  // The size filter is one above the item's size: 4 finds items of size 3, and 0 takes every size.
  // Type -1 takes every type, so {-1, 4} returns armor and weapon together. Numbers outside the
  // tables find nothing.
  const std::vector<Case> cases = {
      {1, 4, {"Small leather", "Halfling chain shirt"}},  // "Armors", "Small"
      {1, 0, {"Small leather", "Chainmail", "Halfling chain shirt", "Odd"}},
      {0, 0, {"Dagger", "Short sword"}},
      {-1, 4, {"Small leather", "Halfling chain shirt", "Short sword"}},
      {2, 5, {"Rope"}},
      {7, 0, {}},
      {0, 9, {}},
  };
  TItemList shop;
  // Something to be replaced: the first build must not keep it.
  Item(shop, "left over", itWeapon, 0);
  for (const Case& c : cases) {
    BuildShopList(catalogue, c.type, c.size, shop);
    EXPECT_EQ(Names(shop), c.names) << c.type << "/" << c.size;
  }
  // The shop holds copies, in group 0, never the catalogue's own items.
  BuildShopList(catalogue, 1, 4, shop);
  ASSERT_EQ(shop.Count(), 2);
  // Items(1) is the small leather, the item the first shop entry was copied from.
  EXPECT_NE(shop.First(), catalogue.Items(1));
  EXPECT_EQ(shop.First()->Group, 0);
  shop.FreeAll();
  catalogue.FreeAll();

  EXPECT_STREQ(ShopTypeNames[1], "Armors");
  EXPECT_STREQ(ShopSizeNames[1], "Diminuative");
  EXPECT_STREQ(ShopSizeNames[4], "Small");
}

TEST(Shop, PriceText) {
  TDNDItem item;
  EXPECT_EQ(ShopPriceText(item), "Free ");
  item.Cost.Gold = 15;
  item.Cost.Silver = 2;
  // Coins of which there are none are left out, and each remaining part brings its own blanks,
  // hence two between the parts.
  EXPECT_EQ(ShopPriceText(item), " 15 gp  2 sp ");
}

TEST(Shop, SummaryTexts) {
  TWeaponList weapons;
  TWeapon longswordKind, clubKind, oddKind;
  longswordKind.SetName("Longsword");
  longswordKind.Category = wcMartial;
  clubKind.SetName("Quarterstaff");
  clubKind.Category = wcSimple;
  oddKind.SetName("Odd");
  oddKind.Category = 7;
  weapons.Add(&longswordKind);
  weapons.Add(&clubKind);
  weapons.Add(&oddKind);

  TDNDItem sword;
  sword.ItemType = itWeapon;
  sword.DamageDice = 1;
  sword.DamageDie = 8;
  sword.CritRange = 19;
  sword.CritMultiplier = 2;
  sword.Proficiency = "Longsword";
  EXPECT_EQ(ItemSummaryText(sword, weapons), "1d8, 19-20x2, Martial");
  sword.Enhancement = 1;  // masterwork shows no bonus
  EXPECT_EQ(ItemSummaryText(sword, weapons), "1d8, 19-20x2, Martial");
  sword.Enhancement = 3;
  // The first point of enhancement is the masterwork, so 3 shows as +2.
  EXPECT_EQ(ItemSummaryText(sword, weapons), "1d8+2, 19-20x2, Martial");
  sword.Proficiency = "longsword";  // names are compared exactly
  // Without a matching weapon kind the category goes, along with the comma before it.
  EXPECT_EQ(ItemSummaryText(sword, weapons), "1d8+2, 19-20x2");
  sword.Proficiency = "Odd";  // no category text for an unknown category
  EXPECT_EQ(ItemSummaryText(sword, weapons), "1d8+2, 19-20x2");

  TDNDItem staff;
  staff.ItemType = itWeapon;
  staff.Flags = ifDoubleWeapon;
  staff.DamageDice = 1;
  staff.DamageDie = 6;
  staff.CritRange = 20;
  staff.CritMultiplier = 2;
  staff.SecondDamageDice = 1;
  staff.SecondDamageDie = 4;
  staff.SecondCritMultiplier = 3;
  staff.Proficiency = "Quarterstaff";
  // Both ends are listed, each with its own dice and multiplier. A critical range of 20 alone
  // prints no range, just "x2".
  EXPECT_EQ(ItemSummaryText(staff, weapons), "1d6, x2, 1d4, x3, Simple");
  // No dice at all: only the category.
  TDNDItem net;
  net.ItemType = itWeapon;
  // Set on purpose: without dice even a given critical range must stay out of the text.
  net.CritRange = 20;
  net.Proficiency = "Quarterstaff";
  EXPECT_EQ(ItemSummaryText(net, weapons), "Simple");

  TDNDItem armor;
  armor.ItemType = itArmor;
  armor.ArmorBonus = 4;
  armor.ArmorFeat = "Armor Proficiency (Light)";
  // The words before the bracket are dropped and their blank stays, which makes two blanks after
  // the comma. A feat that does not begin this way is shown whole in lower case.
  EXPECT_EQ(ItemSummaryText(armor, weapons), "4 ac,  (light)");
  armor.ArmorFeat = "Heavy Armor";
  EXPECT_EQ(ItemSummaryText(armor, weapons), "4 ac, heavy armor");
  armor.ArmorFeat = "(odd)";
  EXPECT_EQ(ItemSummaryText(armor, weapons), "4 ac, (odd)");
  armor.ArmorFeat = "Shield Proficiency";
  armor.ArmorBonus = 2;
  EXPECT_EQ(ItemSummaryText(armor, weapons), "2 ac");

  TDNDItem rope;
  rope.ItemType = itAdventuringGear;
  // The item's type decides: an armor bonus on adventuring gear is not shown.
  rope.ArmorBonus = 3;
  EXPECT_EQ(ItemSummaryText(rope, weapons), "");
}

// Identical items stack; anything that tells two items apart (a price, a
// number, the name) keeps them in rows of their own.
TEST(Shop, IdenticalItemsStack) {
  TItemList carried;
  TDNDItem* arrows = Item(carried, "Arrows (20)", 7, 4);
  arrows->Weight = 3;
  arrows->Cost.Gold = 1;
  TDNDItem* sword = Item(carried, "Longsword", 0, 4);
  auto copyOf = [&](const TDNDItem* of) {
    auto* item = new TDNDItem;
    item->CopyFrom(*of);
    carried.Add(item);
    return item;
  };
  TDNDItem* more = copyOf(arrows);
  TDNDItem* magic = copyOf(sword);
  magic->Enhancement = 2;
  TDNDItem* dearer = copyOf(arrows);
  dearer->Cost.Silver = 1;
  TDNDItem* third = copyOf(arrows);
  // Looks like the label of a stack of two but is a real name, so it must neither join the arrows
  // nor be split.
  Item(carried, "Arrows (20) x2", 7, 4);  // a name is only ever its own

  EXPECT_TRUE(SameItem(*arrows, *more));
  EXPECT_TRUE(SameItem(*arrows, *arrows));
  EXPECT_FALSE(SameItem(*sword, *magic));
  EXPECT_FALSE(SameItem(*arrows, *dearer));

  const std::vector<TItemStack> stacks = StackItems(carried);
  // Seven items make five stacks: arrows, more and third join although other items lie between
  // them. Stacks stand in the order of their first item.
  ASSERT_EQ(stacks.size(), 5u);
  EXPECT_EQ(stacks[0].First, arrows);
  EXPECT_EQ(stacks[0].Last, third);
  EXPECT_EQ(stacks[0].Count, 3);
  EXPECT_EQ(stacks[1].First, sword);
  EXPECT_EQ(stacks[1].Count, 1);
  EXPECT_EQ(stacks[2].First, magic);
  EXPECT_EQ(stacks[3].First, dearer);
  EXPECT_EQ(stacks[4].Count, 1);
  EXPECT_TRUE(StackItems(TItemList()).empty());

  TItemList rows;
  std::vector<TDNDItem*> members;
  BuildStackRows(carried, rows, members);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"Arrows (20) x3", "Longsword", "Longsword", "Arrows (20)",
                                                    "Arrows (20) x2"}));
  ASSERT_EQ(members.size(), 5u);
  // The vector holds the last item of each stack, not the first.
  EXPECT_EQ(members[0], third);
  EXPECT_EQ(members[2], magic);
  // The rows are copies: the price and weight of one item, the carried items untouched.
  EXPECT_NE(rows.Items(0), arrows);
  EXPECT_EQ(rows.Items(0)->Weight, 3);
  EXPECT_EQ(ShopPriceText(*rows.Items(0)), " 1 gp ");
  EXPECT_EQ(rows.Items(2)->Enhancement, 2);
  EXPECT_EQ(arrows->GetName(), "Arrows (20)");
  EXPECT_EQ(carried.Count(), 7);
  // A rebuild replaces the rows.
  carried.Extract(third);
  delete third;
  BuildStackRows(carried, rows, members);
  // Two arrows are left, and the last of them is now the second one. The row's text equals that of
  // the item really named "Arrows (20) x2", so only the members vector tells the two rows apart.
  EXPECT_EQ(rows.Items(0)->GetName(), "Arrows (20) x2");
  EXPECT_EQ(members[0], more);
  rows.FreeAll();
  carried.FreeAll();

  EXPECT_EQ(StackName("Dagger", 1), "Dagger");
  EXPECT_EQ(StackName("Dagger", 12), "Dagger x12");
}
