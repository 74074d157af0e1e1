// The laboratory's prices, names and enhancements, and what assembling does
// to the purse.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "character/DNDLaboratory.h"
#include "support/RecordingUserInterface.h"

namespace {

// Orders enhancements for sample items from a laboratory and checks the price, the new name, the
// changed numbers and the purse. An item goes into a TLaboratory, SetPosition picks the quality (0
// none, 1 masterwork, 2 to 6 for +1 to +5), and only then can abilities be ticked, because they
// need at least +1. The plus and the ability weights together may not exceed 10. Assemble then
// takes the price from the purse, unless it is free, and writes the result into the same item,
// which therefore has to outlive the laboratory.
void Longsword(TDNDItem& item) {
  item.SetName("Longsword");
  item.ItemType = itWeapon;
  item.Cost.Gold = 15;
}

void Chainmail(TDNDItem& item) {
  item.SetName("Chainmail");
  item.ItemType = itArmor;
  item.Cost.Gold = 150;
  item.ArmorBonus = 5;
  item.CheckPenalty = -5;
}

void Shield(TDNDItem& item) {
  item.SetName("Large steel shield");
  item.ItemType = itArmor;
  item.Flags = ifShield;
  item.Cost.Gold = 20;
  item.ArmorBonus = 2;
  item.CheckPenalty = -2;
}

void Backpack(TDNDItem& item) {
  item.SetName("Backpack");
  item.ItemType = itAdventuringGear;
  item.Cost.Gold = 2;
}

// (group, index) of an ability by its captions.
std::pair<int, int> Find(const TLaboratory& lab, const std::string& group, const std::string& ability) {
  // Looking abilities up by caption keeps the tests independent of their place in the lists.
  const auto& groups = lab.Groups();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].Caption != group) continue;
    for (std::size_t a = 0; a < groups[g].Abilities.size(); ++a)
      if (groups[g].Abilities[a].Caption == ability) return {static_cast<int>(g), static_cast<int>(a)};
  }
  // A fatal assertion cannot be used in a function that returns a value, so the failure is
  // recorded and a pair no ability has is returned.
  ADD_FAILURE() << "no ability " << group << "/" << ability;
  return {-1, -1};
}

// Returns whether the laboratory accepted the change, which it refuses for an ability that does
// not fit.
bool Tick(TLaboratory& lab, const std::string& group, const std::string& ability, bool on = true) {
  auto [g, a] = Find(lab, group, ability);
  return lab.SetChecked(g, a, on);
}

int EnabledUnchecked(const TLaboratory& lab) {
  int n = 0;
  const auto& groups = lab.Groups();
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t a = 0; a < groups[g].Abilities.size(); ++a)
      if (!lab.Checked(int(g), int(a)) && lab.Enabled(int(g), int(a))) ++n;
  return n;
}

struct Order {
  const char* what;
  void (*make)(TDNDItem&);
  int position;
  std::vector<std::pair<const char*, const char*>> abilities;  // ticked in this order
  int raiseTo;  // position chosen after ticking; -1: none
  // The plus and the ticked weights together, 0 below +1. The gold that follows is both the price
  // asked and the cost the item carries afterwards.
  int total;
  std::int32_t gold;
  const char* name;
  std::int32_t enhancement, armorBonus, checkPenalty;
};

}  // namespace

TEST(Laboratory, PricesNamesAndEnhancements) {
  // A weapon costs its base price plus 300 for masterwork plus 2000 times the squared total: +1
  // flaming is 15 + 300 + 2000 * 4 = 8315. Armour and shields use 150 and 1000, so +2 chainmail is
  // 150 + 150 + 4000 = 4300.
  const std::vector<Order> orders = {
      {"plain weapon", Longsword, 0, {}, -1, 0, 15, "Longsword", 0, 0, 0},
      {"masterwork", Longsword, 1, {}, -1, 0, 315, "Longsword (masterwork)", 1, 0, 0},
      {"+1 flaming", Longsword, 2, {{"Melee", "Flaming"}}, -1, 2, 8315, "Flaming Longsword +1", 2, 0, 0},
      {"+2 flaming keen", Longsword, 3, {{"Melee", "Keen"}, {"Melee", "Flaming"}}, -1, 4, 32315,
       "Flaming Keen Longsword +2", 3, 0, 0},
      {"melee and range count together", Longsword, 2, {{"Range", "Distance"}, {"Melee", "Shock"}}, -1, 3,
       18315, "Shock Distance Longsword +1", 2, 0, 0},
      {"+5 vorpal", Longsword, 6, {{"Melee", "Vorpal"}}, -1, 10, 200315, "Vorpal Longsword +5", 6, 0, 0},
      {"falls back from +5 to +1", Longsword, 2, {{"Melee", "Vorpal"}, {"Melee", "Brilliant energy"}}, 6, 10,
       200315, "Brilliant energy Vorpal Longsword +1", 2, 0, 0},
      {"masterwork armour", Chainmail, 1, {}, -1, 0, 300, "Chainmail (masterwork)", 0, 5, -4},
      {"+2 armour", Chainmail, 3, {}, -1, 2, 4300, "Chainmail +2", 0, 7, -4},
      {"+1 slick shadow armour", Chainmail, 2, {{"Armor Enchantments", "Shadow"}, {"Armor Enchantments", "Slick"}},
       -1, 3, 9300, "Slick Shadow Chainmail +1", 0, 6, -4},
      {"+1 bashing shield", Shield, 2, {{"Shield Enchantments", "Bashing"}}, -1, 2, 4170,
       "Bashing Large steel shield +1", 0, 3, -1},
      {"masterwork shield", Shield, 1, {}, -1, 0, 170, "Large steel shield (masterwork)", 0, 2, -1},
      {"not a weapon or armour", Backpack, 5, {}, -1, 0, 2, "Backpack", 0, 0, 0},
  };
  for (const Order& o : orders) {
    SCOPED_TRACE(o.what);
    // Made before the laboratory and handed to nobody: messages shown during the order land in it.
    RecordingUserInterface ui;
    TDNDItem item;
    o.make(item);
    TLaboratory lab(item);
    lab.SetPosition(o.position);
    for (auto [group, ability] : o.abilities) EXPECT_TRUE(Tick(lab, group, ability));
    // Raising the plus may break the limit of 10. With Vorpal and Brilliant energy, 9 together, +5
    // would make 14, so the ticks stay and the plus falls back to +1.
    if (o.raiseTo >= 0) lab.SetPosition(o.raiseTo);
    EXPECT_EQ(lab.AbilityTotal(), o.total);
    EXPECT_EQ(lab.Price().Gold, o.gold);

    TMoney purse;
    purse.Platinum = 1000;  // 10000 gp is not enough for the dearest orders
    purse.Gold = 200000;
    const std::int32_t before = purse.TotalCopper();
    ASSERT_TRUE(lab.Assemble(purse, false, item.GetName()));
    EXPECT_TRUE(ui.messages.empty());
    // Compared in copper because paying also changes which coins the rest is made of.
    EXPECT_EQ(before - purse.TotalCopper(), o.gold * 100);
    EXPECT_EQ(item.GetName(), o.name);
    EXPECT_EQ(item.Cost.Gold, o.gold);
    // A weapon's enhancement counts masterwork as 1, so +1 gives 2 and +5 gives 6. Armour gets the
    // plus added to its armour bonus instead, and masterwork brings its check penalty one nearer
    // to 0.
    EXPECT_EQ(item.Enhancement, o.enhancement);
    EXPECT_EQ(item.ArmorBonus, o.armorBonus);
    EXPECT_EQ(item.CheckPenalty, o.checkPenalty);
  }
}

TEST(Laboratory, PagesAndTheirLists) {
  TDNDItem sword, mail, shield, pack;
  Longsword(sword);
  Chainmail(mail);
  Shield(shield);
  Backpack(pack);
  EXPECT_EQ(LabPageFor(sword), TLabPage::Weapon);
  EXPECT_EQ(LabPageFor(mail), TLabPage::Armor);
  // The shield has the same item type as the chainmail; only its flag leads to the other page.
  EXPECT_EQ(LabPageFor(shield), TLabPage::Shield);
  EXPECT_EQ(LabPageFor(pack), TLabPage::General);
  EXPECT_STREQ(LabPageCaption(TLabPage::Armor), "Armors");

  const auto names = LabEnhancementNames(TLabPage::Shield);
  // The names stand in the order of the positions: none, masterwork, then the five bonuses.
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[1], "Masterwork");
  EXPECT_EQ(names[6], "+5 Shield Bonus");
  EXPECT_EQ(LabEnhancementNames(TLabPage::Weapon)[2], "+1 Weapon Bonus");
  EXPECT_TRUE(LabEnhancementNames(TLabPage::General).empty());
  EXPECT_TRUE(LabGroups(TLabPage::General).empty());

  // Counts and weight sums catch a dropped or mistyped ability.
  auto weights = [](TLabPage page, std::size_t group) {
    int sum = 0;
    for (const TLabAbility& a : LabGroups(page)[group].Abilities) sum += a.Weight;
    return std::pair<std::size_t, int>(LabGroups(page)[group].Abilities.size(), sum);
  };
  EXPECT_EQ(weights(TLabPage::Weapon, 0), (std::pair<std::size_t, int>(24, 48)));
  EXPECT_EQ(weights(TLabPage::Weapon, 1), (std::pair<std::size_t, int>(15, 29)));
  EXPECT_EQ(weights(TLabPage::Armor, 0), (std::pair<std::size_t, int>(19, 53)));
  EXPECT_EQ(weights(TLabPage::Shield, 0), (std::pair<std::size_t, int>(18, 51)));
}

// An ability can be ticked only while plus, ticked weights and its own weight stay within 10. With
// +5 and Vorpal, which weighs 5, the limit is reached and nothing else fits.
TEST(Laboratory, AbilitiesAreEnabledOnlyWhileTheyFit) {
  TDNDItem item;
  Longsword(item);
  TLaboratory lab(item);
  // "None" and "Masterwork" allow no abilities.
  EXPECT_EQ(EnabledUnchecked(lab), 0);
  EXPECT_FALSE(Tick(lab, "Melee", "Flaming"));
  lab.SetPosition(1);
  EXPECT_FALSE(Tick(lab, "Melee", "Flaming"));

  lab.SetPosition(6);  // +5: only weights up to 5 fit, all of them do
  EXPECT_EQ(EnabledUnchecked(lab), 24 + 15);
  EXPECT_TRUE(Tick(lab, "Melee", "Vorpal"));
  EXPECT_EQ(EnabledUnchecked(lab), 0);  // every other one is disabled
  auto [g, a] = Find(lab, "Melee", "Vorpal");
  EXPECT_TRUE(lab.Enabled(g, a));  // a ticked box stays usable
  EXPECT_FALSE(Tick(lab, "Melee", "Keen"));

  lab.SetPosition(4);  // +3 and Vorpal: 8, room for weights up to 2
  // Holy weighs 2 and fills the total to exactly 10; unticking it gives the room back.
  EXPECT_TRUE(Tick(lab, "Melee", "Holy"));
  EXPECT_EQ(lab.AbilityTotal(), 10);
  EXPECT_TRUE(Tick(lab, "Melee", "Holy", false));
  EXPECT_EQ(lab.AbilityTotal(), 8);

  // Back to "None": everything unticked and disabled.
  lab.SetPosition(0);
  EXPECT_FALSE(lab.Checked(g, a));
  EXPECT_FALSE(lab.Enabled(g, a));
  EXPECT_EQ(lab.Price().Gold, 15);
  // Going back up does not restore the ticks that position 0 cleared.
  lab.SetPosition(2);
  EXPECT_FALSE(lab.Checked(g, a));
}

TEST(Laboratory, OtherCoinsOfTheCostStayWhereTheyAre) {
  TDNDItem item;
  Longsword(item);
  item.Cost.Silver = 5;
  item.Cost.Platinum = 1;
  TLaboratory lab(item);
  lab.SetPosition(1);
  EXPECT_EQ(lab.Price().Platinum, 1);
  // The 300 for masterwork goes onto the gold alone, without being changed into platinum.
  EXPECT_EQ(lab.Price().Gold, 315);
  EXPECT_EQ(lab.Price().Silver, 5);
}

TEST(Laboratory, PositiveCheckPenaltiesAreLessenedToo) {
  TDNDItem item;
  Chainmail(item);
  item.CheckPenalty = 5;
  TLaboratory lab(item);
  lab.SetPosition(1);
  TMoney purse;
  ASSERT_TRUE(lab.Assemble(purse, true, item.GetName()));
  // The penalty moves one step towards 0 from either side, so 5 becomes 4 just as -5 becomes -4.
  EXPECT_EQ(item.CheckPenalty, 4);
}

TEST(Laboratory, AMasterworkOrderKeepsAHigherEnhancement) {
  TDNDItem item;
  Longsword(item);
  item.Enhancement = 3;
  TLaboratory lab(item);
  lab.SetPosition(1);
  TMoney purse;
  ASSERT_TRUE(lab.Assemble(purse, true, item.GetName()));
  // Masterwork raises a weapon's enhancement to 1 but never lowers it.
  EXPECT_EQ(item.Enhancement, 3);
}

TEST(Laboratory, PayingFreeAndShortPurses) {
  RecordingUserInterface ui;
  {
    // Paying re-expresses the rest in the largest coins.
    TDNDItem item;
    Longsword(item);
    TLaboratory lab(item);
    lab.SetPosition(2);
    Tick(lab, "Melee", "Flaming");
    TMoney purse;
    purse.Gold = 10000;
    ASSERT_TRUE(lab.Assemble(purse, false, "Longsword"));
    // 10000 less 8315 leaves 1685 gold, which is 168 platinum and 5 gold.
    EXPECT_EQ(purse.Platinum, 168);
    EXPECT_EQ(purse.Gold, 5);
    EXPECT_EQ(purse.Silver + purse.Copper, 0);
  }
  {
    // For free: the purse is untouched, the item still carries the price.
    TDNDItem item;
    Longsword(item);
    TLaboratory lab(item);
    lab.SetPosition(6);
    TMoney purse;
    purse.Copper = 7;
    ASSERT_TRUE(lab.Assemble(purse, true, "Longsword"));
    EXPECT_EQ(purse.Copper, 7);
    EXPECT_EQ(purse.TotalCopper(), 7);
    EXPECT_EQ(item.Cost.Gold, 50315);
    EXPECT_EQ(item.GetName(), "Longsword +5");
  }
  {
    // One copper short: the message, and nothing paid or changed.
    TDNDItem item;
    Longsword(item);
    TLaboratory lab(item);
    lab.SetPosition(1);
    TMoney purse;
    purse.Gold = 314;
    // 314 gold, 9 silver and 9 copper make 31499 copper against a price of 31500.
    purse.Silver = 9;
    purse.Copper = 9;
    EXPECT_FALSE(lab.Assemble(purse, false, "Longsword"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "You need more money if you want to buy that.");
    EXPECT_EQ(purse.Gold, 314);
    EXPECT_EQ(purse.Copper, 9);
    EXPECT_EQ(item.GetName(), "Longsword");
    EXPECT_EQ(item.Cost.Gold, 15);
    EXPECT_EQ(item.Enhancement, 0);
    // The exact price is enough.
    purse.Copper = 10;
    // The refused try left the order as it was, so the same laboratory can be asked again.
    EXPECT_TRUE(lab.Assemble(purse, false, "Longsword"));
    EXPECT_EQ(purse.TotalCopper(), 0);
  }
}

TEST(Laboratory, APriceThatDoesNotFitIsAnErrorBeforeAnythingIsPaid) {
  TDNDItem item;
  Longsword(item);
  // Adding the 300 for masterwork passes the 32-bit limit by 200. Choosing the position already
  // throws, and Assemble must throw too before it touches the purse or the item.
  item.Cost.Gold = INT32_MAX - 100;
  TLaboratory lab(item);
  EXPECT_THROW(lab.SetPosition(1), EIntOverflow);
  TMoney purse;
  purse.Gold = 1000;
  EXPECT_THROW(lab.Assemble(purse, false, "Longsword"), EIntOverflow);
  EXPECT_EQ(purse.Gold, 1000);
  EXPECT_EQ(item.GetName(), "Longsword");
  EXPECT_EQ(item.Cost.Gold, INT32_MAX - 100);
}
