// Spells, weapons, items and money.
#include <gtest/gtest.h>

#include <climits>

#include "ModelFixtures.h"
#include "model/DNDItems.h"
#include "model/DNDSpells.h"
#include "model/DNDWeapons.h"
#include "support/RecordingUserInterface.h"

namespace {

// ---- spells --------------------------------------------------------------------------

class SpellQuestions : public ::testing::Test {
protected:
  TBaseClass wizard, cleric;
  // Initialised with the address of `wizard`, so it has to be declared after it. The null list
  // means that no list holds it.
  TTrainedClass trained{&wizard, nullptr};
  TBaseSpell spell;
  // Gives spell levels 0 to `highest` one spell a day and the rest -1, which stands for not
  // castable. Castable(-1) therefore closes all ten levels.
  void Castable(int highest) {
    for (int s = 0; s < 10; ++s) trained.Points.SetArcane(s, s <= highest ? 1 : -1);
  }
};

TEST_F(SpellQuestions, NothingCastableWhenAllNegative) {
  spell.Levels.Add(&wizard, "", 0);
  Castable(-1);
  EXPECT_EQ(HighestCastableLevel(trained), -1);
  EXPECT_FALSE(CanCastWith(spell, trained));
  // The answer is 0 even though nothing can be cast, so this number alone can't tell a castable
  // spell from one that isn't; CanCastWith has to be asked.
  EXPECT_EQ(SpellLevelFor(spell, trained), 0);
}

TEST_F(SpellQuestions, LowestLevelForTheClass) {
  spell.Levels.Add(&cleric, "", 0);
  spell.Levels.Add(&wizard, "", 3);
  spell.Levels.Add(&wizard, "", 1);
  Castable(2);
  EXPECT_EQ(HighestCastableLevel(trained), 2);
  EXPECT_TRUE(CanCastWith(spell, trained));
  // The cleric's 0 is lower but belongs to another class; of the wizard's 3 and 1, the lower
  // counts.
  EXPECT_EQ(SpellLevelFor(spell, trained), 1);
  Castable(0);
  EXPECT_FALSE(CanCastWith(spell, trained));  // only the cleric has it at 0
  trained.Points.SetArcane(9, 0);            // 0 per day still counts as castable
  // Levels 1 to 8 are still -1, so the search takes the highest open level and doesn't stop at the
  // first closed one.
  EXPECT_EQ(HighestCastableLevel(trained), 9);
  EXPECT_EQ(SpellLevelFor(spell, trained), 1);
}

TEST_F(SpellQuestions, DomainEntriesAreNeverCastThroughAClass) {
  spell.Levels.Add(nullptr, "Fire", 2);
  Castable(9);
  // This class pointer is null, just like that of the domain entry. Comparing the pointers alone
  // would match them and make the spell castable.
  TTrainedClass unassigned(nullptr, nullptr);
  unassigned.Points.SetArcane(9, 1);
  EXPECT_FALSE(CanCastWith(spell, trained));
  EXPECT_FALSE(CanCastWith(spell, unassigned));
  EXPECT_TRUE(HasDomain(spell, "Fire"));
  EXPECT_FALSE(HasDomain(spell, "fire"));
}

TEST(SpellList, SortByLevel) {
  TSpellList list;
  // Each spell enters the list through its constructor, in the order 3, 1, 2, and without a
  // catalogue spell behind it.
  for (double level : {3.0, 1.0, 2.0}) (new TTrainedSpell(nullptr, &list))->SpellLevel = level;
  list.SortByLevel();
  std::vector<double> levels;
  for (TTrainedSpell* s : list) levels.push_back(s->GetDisplayValue());
  EXPECT_EQ(levels, (std::vector<double>{1, 2, 3}));
  list.FreeAll();
  // Sorting the list after it was emptied must do nothing.
  list.SortByLevel();
  EXPECT_EQ(list.Count(), 0);
}

TEST(ProhibitedChoices, TableByLowerCasedSchool) {
  // Made before the calls so that their messages are recorded in it.
  RecordingUserInterface ui;
  std::vector<std::string> evocation, shouted;
  ProhibitedChoices("evocation", evocation);
  ProhibitedChoices("EVOCATION", shouted);
  EXPECT_EQ(evocation, shouted);
  // Each string is one choice and may name several schools to be given up together. The order is
  // part of the expected result.
  EXPECT_EQ(evocation, (std::vector<std::string>{
                           "Conjuration", "Abjuration, Enchantment", "Abjuration, Illusion",
                           "Enchantment, Illusion", "Transmutation",
                           "Abjuration, Divination, Necromancy",
                           "Illusion, Divination, Necromancy",
                           "Enchantment, Divination, Necromancy"}));
  const std::pair<const char*, std::size_t> sizes[] = {
      {"Abjuration", 6}, {"Conjuration", 8}, {"Divination", 7}, {"Enchantment", 6},
      {"Illusion", 6},   {"Necromancy", 7},  {"Transmutation", 8}};
  for (auto [school, size] : sizes) {
    std::vector<std::string> s;
    ProhibitedChoices(school, s);
    EXPECT_EQ(s.size(), size) << school;
    // No choice may contain the chosen school. The search is case-sensitive, so the names above
    // are spelled as in the table.
    for (const std::string& choice : s)
      EXPECT_EQ(choice.find(school), std::string::npos) << school << " gives up itself";
  }
  std::vector<std::string> t;
  ProhibitedChoices("Transmutation", t);
  EXPECT_EQ(t[0], "Conjuration");
  EXPECT_EQ(t[1], "Evocation");
  EXPECT_TRUE(ui.messages.empty());

  // An unknown school must still empty the caller's vector, or the stale entry would pass for a
  // choice. The message carries the name in lower case.
  std::vector<std::string> universal = {"stale"};
  ProhibitedChoices("Universal", universal);
  EXPECT_TRUE(universal.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "InitProhibited: Illegal Group (universal)");
}

// The levels of a spell are held by value in one block: adding, deleting
// and clearing keep every other entry's fields, and the record is the same
// bytes as ever (count, then class name, level, domain for each).
TEST(SpellLevels, HeldByValueKeepTheirEntriesAndTheirBytes) {
  TWorld w;
  TBaseClass* wizard = w.FindOrCreateClass("Wizard");
  TSpellLevelList levels;
  EXPECT_TRUE(levels.Empty());
  EXPECT_EQ(levels.begin(), levels.end());
  levels.Add(wizard, "", 3);
  TSpellLevel domainLevel;
  domainLevel.Domain = "A domain with a long name";
  domainLevel.Level = 5;
  TSpellLevel* added = levels.Add(domainLevel);
  // Add returns the entry inside the list, not the caller's object that it was copied from.
  EXPECT_EQ(added, levels.Items(1));
  domainLevel.Domain = "changed after";  // the list holds its own copy
  levels.Add(nullptr, "Fire", 1);
  ASSERT_EQ(levels.Count(), 3);
  std::vector<std::string> seen;
  for (const auto& l : levels) seen.push_back(l->Domain.str() + "/" + std::to_string(l->Level));
  EXPECT_EQ(seen, (std::vector<std::string>{"/3", "A domain with a long name/5", "Fire/1"}));

  TDNDStream out;
  levels.SaveToStream(out);
  std::string expected = Bytes({3, 0, 0, 0});
  // The first entry takes 18 bytes: a length and "Wizard", the level, then a zero length for the
  // empty domain. In the next two the missing class is written as an empty name.
  expected += Bytes({6, 0, 0, 0}) + "Wizard" + Bytes({3, 0, 0, 0}) + Bytes({0, 0, 0, 0});
  expected += Bytes({0, 0, 0, 0}) + Bytes({5, 0, 0, 0}) + Bytes({25, 0, 0, 0}) + "A domain with a long name";
  expected += Bytes({0, 0, 0, 0}) + Bytes({1, 0, 0, 0}) + Bytes({4, 0, 0, 0}) + "Fire";
  EXPECT_EQ(out.Data(), expected);

  // The later entries move down one place and must bring their domains along, both the long text
  // and the short one.
  levels.Delete(0);
  ASSERT_EQ(levels.Count(), 2);
  EXPECT_EQ(levels.Items(0)->Domain, "A domain with a long name");
  EXPECT_EQ(levels.Items(1)->Domain, "Fire");
  EXPECT_THROW(levels.Items(2), DNDException);

  // Read back over other entries: the old ones go, the read ones match.
  TDNDStream in(out.Data(), "levels");
  in.SetLookup(w);
  levels.LoadFromStream(in);
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(levels.Count(), 3);
  EXPECT_EQ(levels.Items(0)->Class, wizard);
  // An empty class name is read back as no class, not as a class with an empty name.
  EXPECT_EQ(levels.Items(1)->Class, nullptr);
  EXPECT_EQ(levels.Items(1)->Level, 5);
  TDNDStream again;
  levels.SaveToStream(again);
  EXPECT_EQ(again.Data(), out.Data());

  // A record cut inside its second entry keeps the first whole and no half entry.
  TDNDStream cut(out.Data().substr(0, 4 + 18 + 4 + 4 + 4 + 10), "cut");
  cut.SetLookup(w);
  // The cut leaves 44 bytes: the count, which still says 3, the first entry's 18, and the second
  // up to 10 of its domain's 25 characters. The entries held before the call are gone too, so a
  // failed load doesn't restore them.
  EXPECT_THROW(levels.LoadFromStream(cut), DNDException);
  ASSERT_EQ(levels.Count(), 1);
  EXPECT_EQ(levels.Items(0)->Class, wizard);
  levels.Clear();
  EXPECT_TRUE(levels.Empty());
}

// Spell texts of every length (empty, in place, on the heap) come back as
// they were, and the record saved again is the same bytes.
TEST(SpellRecord, TextsOfEveryLengthKeepTheirBytes) {
  TWorld w;
  TBaseSpell spell;
  spell.SetName("A spell whose name is long");
  spell.School = "Transmutation";
  spell.Range = "Medium (100 ft. + 10 ft./level)";
  spell.CastingTime = "";
  spell.Area = "Fifteen chars!!";
  spell.Duration = "Sixteen chars!!!";
  // The length is passed because a nul sits in the middle; text handling that stops at a nul would
  // save only "a".
  spell.Target = std::string("a\0b", 3);
  spell.Effect = std::string(500, 'e');
  TDNDStream first;
  spell.SaveToStream(first);
  TBaseSpell back;
  // Loading has to replace this longer text entirely.
  back.Range = "stale and long enough to be on the heap";
  TDNDStream in(first.Data(), "spell");
  in.SetLookup(w);
  back.LoadFromStream(in);
  EXPECT_EQ(back.GetName(), "A spell whose name is long");
  EXPECT_EQ(back.School, "Transmutation");
  EXPECT_EQ(back.Range, "Medium (100 ft. + 10 ft./level)");
  EXPECT_TRUE(back.CastingTime.empty());
  EXPECT_EQ(back.Area, "Fifteen chars!!");
  EXPECT_EQ(back.Duration, "Sixteen chars!!!");
  EXPECT_EQ(back.Target, std::string("a\0b", 3));
  EXPECT_EQ(back.Effect, std::string(500, 'e'));
  TDNDStream second;
  back.SaveToStream(second);
  EXPECT_EQ(second.Data(), first.Data());
}

TEST(SpellRecord, RoundTrip) {
  TWorld w;
  TBaseClass* wizard = w.FindOrCreateClass("Wizard");
  TBaseSpell spell;
  spell.SetName("Fireball");
  spell.Levels.Add(wizard, "", 3);
  spell.Levels.Add(nullptr, "Fire", 3);
  spell.School = "Evocation";
  spell.SaveEffect = 2;
  spell.SaveType = 2;
  spell.SaveFlags = 1;
  spell.SpellResistance = 1;
  // Set to a number of its own to show that the field is carried through the record unchanged.
  spell.Reserved = 77;
  spell.SpellResistanceFlags = 2;
  spell.Components = 1 | 2 | 4;
  spell.Range = "Long";
  spell.CastingTime = "1 action";
  spell.Area = "20-ft. radius";
  spell.Duration = "Instantaneous";
  spell.Target = "-";
  spell.Effect = "boom";
  TBaseSpell back;
  // Must be gone after loading: the count below is 2, not 3.
  back.Levels.Add(nullptr, "old", 1);
  RoundTrip(spell, back, w);
  ASSERT_EQ(back.Levels.Count(), 2);
  EXPECT_EQ(back.Levels.Items(0)->Class, wizard);
  EXPECT_EQ(back.Levels.Items(0)->Level, 3);
  EXPECT_EQ(back.Levels.Items(1)->Class, nullptr);
  EXPECT_EQ(back.Levels.Items(1)->Domain, "Fire");
  EXPECT_EQ(back.School, "Evocation");
  EXPECT_EQ(back.SaveType, 2);
  EXPECT_EQ(back.Reserved, 77);
  EXPECT_EQ(back.SpellResistanceFlags, 2);
  EXPECT_EQ(back.Components, 7);
  EXPECT_EQ(back.Range, "Long");
  EXPECT_EQ(back.Area, "20-ft. radius");
  EXPECT_EQ(back.Target, "-");
  EXPECT_EQ(back.Effect, "boom");
  EXPECT_EQ(w.Classes.Count(), 1);  // the domain entry created no class
}

// ---- weapons ----------------------------------------------------------------------------

TEST(Weapon, RecordRoundTrip) {
  TWorld w;
  TWeapon bow;
  bow.SetName("Longbow");
  // A new weapon starts as wcSimple, so a category lost on the way would show.
  bow.Category = wcMartial;
  bow.Kind = wkRanged;
  bow.SizeClass = 4;
  TWeapon back;
  RoundTrip(bow, back, w);
  EXPECT_EQ(back.GetName(), "Longbow");
  EXPECT_EQ(back.Category, wcMartial);
  EXPECT_EQ(back.Kind, wkRanged);
  EXPECT_EQ(back.SizeClass, 4);
}

// ---- money ------------------------------------------------------------------------------------

TMoney Purse(int pp, int gp, int sp, int cp) {
  // Arguments run from the largest coin to the smallest, worth 1000, 100, 10 and 1 copper.
  TMoney m;
  m.Platinum = pp;
  m.Gold = gp;
  m.Silver = sp;
  m.Copper = cp;
  return m;
}

// `after` is the purse expected once Pay returns; when `paid` is false it equals the purse before.
struct PayCase {
  TMoney purse, price;
  bool paid;
  TMoney after;
};

TEST(Money, PayReexpressesThePurse) {
  // Pay works on the total in copper and deals the rest out again from platinum down: 25 sp less 1
  // sp is 240, so 2 gp 4 sp. Even a zero price regroups the coins, turning 2345 cp into 2, 3, 4
  // and 5. One copper short, 307 against 308, leaves the purse as it was.
  const PayCase cases[] = {
      {Purse(0, 10, 5, 0), Purse(0, 1, 0, 0), true, Purse(0, 9, 5, 0)},
      {Purse(0, 0, 25, 0), Purse(0, 0, 1, 0), true, Purse(0, 2, 4, 0)},
      {Purse(0, 3, 0, 7), Purse(0, 3, 0, 7), true, Purse(0, 0, 0, 0)},
      {Purse(0, 3, 0, 7), Purse(0, 3, 0, 8), false, Purse(0, 3, 0, 7)},
      {Purse(0, 0, 0, 2345), Purse(0, 0, 0, 0), true, Purse(2, 3, 4, 5)},
      {Purse(1, 0, 0, 0), Purse(0, 0, 0, 1), true, Purse(0, 9, 9, 9)},
  };
  for (const PayCase& c : cases) {
    TMoney m;
    m.CopyFrom(c.purse);
    EXPECT_EQ(m.Pay(c.price), c.paid) << c.purse.ToText();
    EXPECT_EQ(m.Platinum, c.after.Platinum) << c.purse.ToText();
    EXPECT_EQ(m.Gold, c.after.Gold) << c.purse.ToText();
    EXPECT_EQ(m.Silver, c.after.Silver) << c.purse.ToText();
    EXPECT_EQ(m.Copper, c.after.Copper) << c.purse.ToText();
  }
}

TEST(Money, ToTextPieces) {
  // A coin prints with a space on both sides, so two pieces meet with two spaces between them.
  // Zero and negative counts print nothing.
  const std::pair<TMoney, const char*> cases[] = {
      {Purse(0, 0, 0, 0), ""},
      {Purse(0, 0, 12, 0), " 12 sp "},
      {Purse(0, 2, 4, 0), " 2 gp  4 sp "},
      {Purse(1, 2, 3, 4), " 1 pp  2 gp  3 sp  4 cp "},
      {Purse(-1, 0, 0, 5), " 5 cp "},
  };
  for (const auto& [purse, text] : cases) EXPECT_EQ(purse.ToText(), text);
}

TEST(Money, OverflowIsDetected) {
  // With a 32-bit int this is 2147484 platinum, or 2147484000 copper, just above the largest int
  // of 2147483647. One platinum less would still fit.
  TMoney rich = Purse(INT_MAX / 1000 + 1, 0, 0, 0);
  EXPECT_THROW(rich.TotalCopper(), EIntOverflow);
  EXPECT_THROW(rich.Pay(Purse(0, 0, 0, 1)), EIntOverflow);
  EXPECT_EQ(rich.Platinum, INT_MAX / 1000 + 1);  // unchanged
  TMoney a = Purse(0, INT_MAX, 0, 0);
  EXPECT_THROW(a.Add(Purse(0, 1, 0, 0)), EIntOverflow);
  EXPECT_EQ(a.Gold, INT_MAX);
  TMoney b = Purse(1, 2, 3, 4);
  // Add works coin by coin, giving 2, 3, 4 and 5, which is 2345 copper. The two checks at the end
  // stand on either side of that total.
  b.Add(Purse(1, 1, 1, 1));
  EXPECT_EQ(b.TotalCopper(), 2000 + 300 + 40 + 5);
  EXPECT_TRUE(b.CanAfford(Purse(0, 0, 0, 2345)));
  EXPECT_FALSE(b.CanAfford(Purse(0, 0, 0, 2346)));
}

// ---- items -------------------------------------------------------------------------------------

TEST(Item, DefaultsAndCopyFrom) {
  TWorld w;
  TDNDItem fresh;
  EXPECT_EQ(fresh.MaxDexBonus, -1);
  EXPECT_EQ(fresh.Enhancement, 0);

  // Filled with values unlike those of a new item, so a field that CopyFrom or the record missed
  // would show below.
  TDNDItem sword;
  sword.SetName("Longsword +1");
  sword.SetDescription("sharp");
  sword.Group = 3;
  sword.Tag = 8;
  sword.SetStoredValue(2);
  sword.Points.SetToHit(0, 1);
  sword.Points.SetDamage(0, 1);
  sword.FreeFeats.Add(w.FindOrCreateFeat("Glow"));
  sword.Prerequisites->Abilities.Strength = 13;
  sword.Cost = Purse(0, 315, 0, 0);
  sword.Weight = 4;
  sword.ItemType = itWeapon;
  sword.Size = 4;
  sword.WearLocation = 1;
  sword.Proficiency = "Longsword";
  sword.Flags = ifReachWeapon | ifShield;
  sword.DamageDice = 1;
  sword.DamageDie = 8;
  sword.CritMultiplier = 2;
  sword.SecondDamageDice = 1;
  sword.SecondDamageDie = 6;
  sword.SecondCritMultiplier = 3;
  sword.CritRange = 19;
  sword.RangeIncrement = 10;
  sword.ArmorFeat = "Shield Proficiency";
  sword.ArmorBonus = 1;
  sword.MaxDexBonus = 4;
  sword.CheckPenalty = -1;
  sword.SpellFailure = 5;
  sword.SpeedPenalty30 = 20;
  sword.SpeedPenalty20 = 15;
  sword.MaxCompositeBonus = 2;
  sword.Enhancement = 1;

  TDNDItem copy;
  copy.Points.SetSpeed(30);  // old effects go
  copy.Group = 1;
  copy.CopyFrom(sword);
  EXPECT_EQ(copy.GetName(), "Longsword +1");
  EXPECT_EQ(copy.GetDescription(), "sharp");
  // CopyFrom leaves the target's group, tag, stored value and prerequisites alone: the sword's 3,
  // 8, 2 and strength 13 don't arrive.
  EXPECT_EQ(copy.Group, 1);
  EXPECT_EQ(copy.Tag, 0);
  EXPECT_EQ(copy.GetStoredValue(), 0);
  EXPECT_EQ(copy.Points.GetToHit(0), 1);
  // The effects are replaced, not added up, so the earlier speed of 30 is gone.
  EXPECT_EQ(copy.Points.Speed, 0);
  EXPECT_TRUE(copy.FreeFeats.Contains(w.FindOrCreateFeat("Glow")));
  EXPECT_EQ(copy.Prerequisites->Abilities.Strength, 0);

  // Every equipment number, through the record as well.
  TDNDItem back;
  RoundTrip(copy, back, w);
  // The same checks run on the copy and on the item read from its record, so a failure for `back`
  // alone points to saving or loading.
  for (const TDNDItem* item : {&copy, &back}) {
    EXPECT_EQ(item->Cost.Gold, 315);
    EXPECT_EQ(item->Weight, 4);
    EXPECT_EQ(item->Size, 4);
    EXPECT_EQ(item->WearLocation, 1);
    EXPECT_EQ(item->Proficiency, "Longsword");
    EXPECT_EQ(item->Flags, ifReachWeapon | ifShield);
    EXPECT_EQ(item->DamageDie, 8);
    EXPECT_EQ(item->SecondDamageDie, 6);
    EXPECT_EQ(item->SecondCritMultiplier, 3);
    EXPECT_EQ(item->CritRange, 19);
    EXPECT_EQ(item->RangeIncrement, 10);
    EXPECT_EQ(item->ArmorFeat, "Shield Proficiency");
    EXPECT_EQ(item->MaxDexBonus, 4);
    EXPECT_EQ(item->CheckPenalty, -1);
    EXPECT_EQ(item->SpellFailure, 5);
    EXPECT_EQ(item->SpeedPenalty30, 20);
    EXPECT_EQ(item->SpeedPenalty20, 15);
    EXPECT_EQ(item->MaxCompositeBonus, 2);
    EXPECT_EQ(item->Enhancement, 1);
  }
  EXPECT_EQ(back.Points.GetDamage(0), 1);
}

TEST(ItemList, WorldCatalogueKeepsDroppedItemsAlive) {
  TWorld source;
  source.FindOrCreateItem("Rope")->Weight = 10;
  source.FindOrCreateItem("Torch")->Weight = 1;
  TDNDStream out;
  source.Items.SaveToStream(out);

  TWorld target;
  TDNDItem* old = target.FindOrCreateItem("Old");
  TDNDStream in(out.Data());
  // Set before loading, so that names in the records are looked up in the world that receives the
  // items.
  in.SetLookup(target);
  target.Items.LoadFromStream(in);
  ASSERT_EQ(target.Items.Count(), 2);
  EXPECT_EQ(target.Items.Items(1)->GetName(), "Torch");
  // The lookup must find the loaded rope; a newly created one would not weigh 10.
  EXPECT_EQ(target.FindOrCreateItem("Rope")->Weight, 10);
  EXPECT_EQ(old->GetName(), "Old");  // dropped, not destroyed
}

}  // namespace
