// Buying, equipping and wielding; attack, damage and the other weapon texts;
// unarmed strikes and loads.
#include "CharacterFixture.h"

#include <vector>

namespace {

// Adds a composite longbow to the shared fixture and gives the human race the weapons used here,
// so that attack figures carry no penalty for missing proficiency unless a test asks for one.
class EquipmentTest : public CharacterTest {
public:
  void SetUp() override {
    CharacterTest::SetUp();
    bow = MakeWeapon("Composite longbow", 1, 8, 5);
    bow->Flags = ifRangeWeapon;
    bow->RangeIncrement = 110;
    bow->CritMultiplier = 3;
    for (const char* name : {"Longsword", "Dagger", "Greatsword", "Quarterstaff", "Composite longbow"})
      human->FreeWeapons.Add(World().FindOrCreateWeapon(name));
  }
  void TearDown() override {
    human->FreeWeapons.Clear();
    CharacterTest::TearDown();
  }

  // A human fighter of the given level and Strength, nothing equipped.
  void Prepare(int strength, int level = 1, int dexterity = 10) {
    // Starts from an empty hero, so a test can call Prepare several times and nothing worn earlier
    // is left. The two wield switches are cleared by hand as well. Changes a test makes to the
    // fixture's own items are not undone here.
    hero.Reset();
    hero.DualWield = 0;
    hero.TwoHandedWield = 0;
    hero.SetRace(human);
    hero.AbilityIncreases = {5, 5, 5, 5, 5};  // keep Strength as given
    hero.AddClass(fighter)->SetLevel(level);
    SetBase(strength, dexterity, 10, 10, 10, 10);
    // Has to come last: derived values such as the ability scores in use are brought up to date
    // only here.
    hero.Recalculate();
  }

  TDNDItem* bow = nullptr;
};

}  // namespace

TEST_F(EquipmentTest, DamageTexts) {
  struct Case {
    const char* what;
    TDNDItem* (*make)(EquipmentTest&);
    int strength;
    std::string text;
  };
  // Enhancement counts masterwork as 1, so 2 stands for +1 and 3 for +2. With Strength 14 the
  // damage bonus is 2 + 2 = 4.
  auto plus2Sword = [](EquipmentTest& t) {
    TDNDItem* w = t.Wear(t.longsword);
    w->Enhancement = 3;
    return w;
  };
  // Masterwork helps the attack roll only; the damage stays at 1d8.
  auto masterwork = [](EquipmentTest& t) {
    TDNDItem* w = t.Wear(t.longsword);
    w->Enhancement = 1;
    return w;
  };
  // The limit caps a bonus but not a penalty: Strength 18 would give +4 and is cut to +2, while
  // Strength 8 takes off its full 1.
  auto bow2 = [](EquipmentTest& t) {
    TDNDItem* w = t.Wear(t.bow);
    w->MaxCompositeBonus = 2;
    return w;
  };
  // Wear returns the worn copy, so the limit set in the case before has not reached the fixture's
  // bow. Without a limit, Strength adds nothing.
  auto plainBow = [](EquipmentTest& t) { return t.Wear(t.bow); };
  // In two hands Strength counts one and a half times: 3 x 1.5 = 4.5, cut to 4.
  auto greatsword = [](EquipmentTest& t) { return t.Wear(t.greatsword); };
  // The thrown flag brings the full Strength bonus back, which the range flag alone would leave
  // out.
  auto thrownDagger = [](EquipmentTest& t) {
    TDNDItem* w = t.Wear(t.dagger);
    w->Flags = ifRangeWeapon | ifThrownWeapon;
    return w;
  };
  // This flag suppresses the +4 of Strength 18 even for a melee weapon.
  auto noStrength = [](EquipmentTest& t) {
    TDNDItem* w = t.Wear(t.longsword);
    w->Flags = ifNoStrengthEffects;
    return w;
  };
  const std::vector<Case> cases = {
      {"+2 longsword", plus2Sword, 14, "1d8+4"},
      {"+2 longsword, weak", plus2Sword, 8, "1d8+1"},  // Str -1 applies
      {"masterwork", masterwork, 10, "1d8"},
      {"composite bow", bow2, 18, "1d8+2"},
      {"composite bow, weak", bow2, 8, "1d8-1"},
      {"plain bow", plainBow, 18, "1d8"},
      {"large greatsword", greatsword, 16, "2d6+4"},
      {"thrown dagger", thrownDagger, 14, "1d4+2"},
      {"no strength effects", noStrength, 18, "1d8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(c.strength);
    c.make(*this);
    EXPECT_EQ(hero.WeaponDamageText(0), c.text);
  }
}

TEST_F(EquipmentTest, SpecializationAddsTwoDamageForItsWeaponOnly) {
  Prepare(10);
  Wear(longsword);
  Wear(dagger);
  // The feat's parameter is compared with the weapon. Strength 10 adds nothing, so the +2 can come
  // only from the feat, and the dagger must go without it.
  hero.LearnFeat(specialization, "Longsword");
  EXPECT_EQ(hero.WeaponDamageText(0), "1d8+2");
  EXPECT_EQ(hero.WeaponDamageText(1), "1d4");
}

TEST_F(EquipmentTest, DualWieldingDamageAndPenalties) {
  Prepare(15);
  Wear(longsword);
  Wear(longsword);
  hero.DualWield = 1;
  EXPECT_EQ(hero.WeaponDamageText(0), "1d8+2");
  EXPECT_EQ(hero.WeaponDamageText(1), "1d8+1");  // half Strength in the off hand
  EXPECT_FALSE(hero.OffHandIsLight());
  // The plain penalties, with no feat and an off-hand weapon that is not light.
  EXPECT_EQ(hero.PrimaryHandPenalty(), -6);
  EXPECT_EQ(hero.OffHandPenalty(), -10);
  // Only Strength and the penalty are in this figure. The attack bonus of the levels is added
  // later, by WeaponAttackText.
  EXPECT_EQ(hero.WeaponAttackBonus(hero.EquippedWeapon(0), 0), 2 - 6);
  EXPECT_EQ(hero.WeaponAttackBonus(hero.EquippedWeapon(1), 1), 2 - 10);

  Prepare(15);
  Wear(longsword);
  Wear(dagger);  // smaller than the wielder: light
  hero.DualWield = 1;
  hero.LearnFeat(twf, "");
  hero.LearnFeat(ambidexterity, "");
  EXPECT_TRUE(hero.OffHandIsLight());
  // A light off-hand weapon takes 2 off both penalties, giving -4 and -8. The first feat takes 2
  // more off each, giving -2 and -6, and ambidexterity takes the last 4 off the off hand.
  EXPECT_EQ(hero.PrimaryHandPenalty(), -2);
  EXPECT_EQ(hero.OffHandPenalty(), -2);
}

TEST_F(EquipmentTest, TwoWeaponFightingSearchMatchesTheImprovedFeatWhenItComesFirst) {
  Prepare(10);
  hero.LearnFeat(twf, "");
  EXPECT_TRUE(hero.HasTwoWeaponFighting());
  EXPECT_FALSE(hero.HasImprovedTwoWeaponFighting());
  // The search stops at the first feat in the world's list that fits, and the improved one fits
  // too. Once it stands in front, the plain feat the hero has learned is not reached. Reordering
  // the world's feats can therefore change this answer.
  World().Feats.Move(World().Feats.IndexOf(itwf), 0);
  EXPECT_FALSE(hero.HasTwoWeaponFighting());
  hero.LearnFeat(itwf, "");
  // One learned feat now answers both questions, because both searches end at the improved one.
  EXPECT_TRUE(hero.HasTwoWeaponFighting());
  EXPECT_TRUE(hero.HasImprovedTwoWeaponFighting());
}

TEST_F(EquipmentTest, AttackBonusFromAbilityEnhancementFocusProficiencyAndSize) {
  struct Case {
    const char* what;
    int enhancement;
    bool focus, proficient;
    int expected;
  };
  const std::vector<Case> cases = {
      {"plain", 0, false, true, 2},       {"masterwork", 1, false, true, 3},
      {"+1", 2, false, true, 3},          {"+2", 3, false, true, 4},
      {"focus", 0, true, true, 3},        {"not proficient", 0, false, false, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(14);
    TDNDItem* sword = Wear(longsword);
    // Strength 14 gives the base of 2. Masterwork and +1 both add 1, and +2 adds 2.
    sword->Enhancement = c.enhancement;
    // Proficiency is looked up by this name and not by the item's own. The human has no Bastard
    // sword, so 4 is taken off: 2 - 4 = -2.
    if (!c.proficient) sword->Proficiency = "Bastard sword";
    // Uses the name as it stands after the line above, because the focus has to match the weapon's
    // Proficiency to count.
    if (c.focus) hero.LearnFeat(focus, sword->Proficiency);
    EXPECT_EQ(hero.WeaponAttackBonus(sword, 0), c.expected);
  }
  // A weapon proficiency feat with the weapon as its parameter also counts.
  Prepare(14);
  TDNDItem* odd = Wear(longsword);
  odd->Proficiency = "Bastard sword";
  hero.LearnFeat(martial, "Bastard sword");
  EXPECT_EQ(hero.WeaponAttackBonus(odd, 0), 2);
  // A halfling gains its size bonus.
  hero.SetRace(halfling);
  hero.Recalculate();
  EXPECT_EQ(hero.WeaponAttackBonus(odd, 0), 3);
}

TEST_F(EquipmentTest, WeaponFinesseNeedsTheExactFeatName) {
  Prepare(10, 1, 16);
  TDNDItem* rapier = Wear(dagger);
  hero.LearnFeat(finesse, "Dagger");
  // Dexterity 16 gives +3 and Strength 10 gives 0, so the result shows which of the two was used.
  EXPECT_EQ(hero.WeaponAttackBonus(rapier, 0), 3);
  // Renames the shared feat that the hero has learned. A name that only begins the same way does
  // not count, and the attack falls back to Strength. The old name is restored at the end.
  finesse->SetName("Weapon Finesse (light)");
  EXPECT_FALSE(hero.HasWeaponFinesse(rapier));
  EXPECT_EQ(hero.WeaponAttackBonus(rapier, 0), 0);
  finesse->SetName("Weapon Finesse");
}

TEST_F(EquipmentTest, AttackTexts) {
  Prepare(14, 11);
  Wear(longsword);
  Wear(dagger);
  const int attacks[5] = {11, 6, 1, -1, -1};
  // Written after the recalculation in Prepare, which sets these values itself. An entry of -1
  // means that there is no such attack, so the text stops after three.
  for (int i = 0; i < 5; ++i) hero.Points.SetToHit(i, attacks[i]);
  // Strength adds 2 to each attack: 11, 6 and 1 become 13, 8 and 3.
  EXPECT_EQ(hero.WeaponAttackText(0), "13/8/3");
  EXPECT_EQ(hero.WeaponAttackText(2), "");

  hero.DualWield = 1;
  hero.LearnFeat(twf, "");
  // Off hand: Strength 2, penalty -10 + 2 (light) + 2 (feat), one attack.
  EXPECT_EQ(hero.WeaponAttackText(1), std::to_string(2 - 6 + 11));
  hero.LearnFeat(itwf, "");
  // The improved feat adds a second off-hand attack from the next entry: 2 - 6 + 11 = 7 and 2 - 6
  // + 6 = 2.
  EXPECT_EQ(hero.WeaponAttackText(1), "7/2");
  EXPECT_EQ(hero.WeaponAttackText(0), "11/6/1");  // penalty -6 + 2 + 2

  // The unarmed strike uses the unarmed attacks when there are any.
  hero.DualWield = 0;
  // Makes the human proficient with the unarmed strike; otherwise the penalty would be part of the
  // figures below.
  human->FreeWeapons.Add(World().FindOrCreateWeapon("Strike, unarmed"));
  hero.Recalculate();
  // The recalculation has just replaced the values set by hand, so they are written once more.
  for (int i = 0; i < 5; ++i) hero.Points.SetToHit(i, attacks[i]);
  const int bare[5] = {5, 2, -1, -1, -1};
  for (int i = 0; i < 5; ++i) hero.Points.SetBareHandToHit(i, bare[i]);
  // Index -1 stands for the unarmed strike. Strength 2 on top of 5 and 2 gives 7 and 4.
  EXPECT_EQ(hero.WeaponAttackText(-1), "7/4");
  // A first entry of -1 means that there are no unarmed attacks, and the strike goes back to the
  // normal ones.
  hero.Points.SetBareHandToHit(0, -1);
  EXPECT_EQ(hero.WeaponAttackText(-1), "13/8/3");
}

TEST_F(EquipmentTest, CriticalRangeWeightAndSizeTexts) {
  Prepare(10);
  TDNDItem* sword = Wear(longsword);
  sword->Weight = 4;
  Wear(dagger);
  EXPECT_EQ(hero.WeaponCriticalText(0), "19-20/x2");
  EXPECT_EQ(hero.WeaponCriticalText(1), "20/x2");
  // A weapon without a range shows a dash. The empty text is kept for a slot with no weapon in it.
  EXPECT_EQ(hero.WeaponRangeText(0), "-");
  EXPECT_EQ(hero.WeaponRangeText(1), "10");
  EXPECT_EQ(hero.WeaponWeightText(0), "4");
  EXPECT_EQ(hero.WeaponSizeText(0), "Medium-size");
  EXPECT_EQ(hero.WeaponSizeText(1), "Tiny");
  // A size with no name gives an empty text instead of an error.
  sword->Size = 12;
  EXPECT_EQ(hero.WeaponSizeText(0), "");
  // Two weapons are worn, so index 2 is one past the end. All six text methods must answer with an
  // empty text there. They can share one loop because they have the same signature.
  for (auto text : {&TCharacter::WeaponDamageText, &TCharacter::WeaponCriticalText, &TCharacter::WeaponRangeText,
                    &TCharacter::WeaponWeightText, &TCharacter::WeaponSizeText, &TCharacter::WeaponAttackText})
    EXPECT_EQ((hero.*text)(2), "");
}

TEST_F(EquipmentTest, DoubleWeaponInBothHandsIsItsOwnOffHandWeapon) {
  Prepare(10);
  TDNDItem* staff = Wear(quarterstaff);
  Wear(dagger);
  hero.TwoHandedWield = 1;
  EXPECT_EQ(hero.EquippedWeapon(0), staff);
  // EquippedWeapon sets this flag as a side effect, so it describes the latest lookup only. Read
  // it right after the call it belongs to.
  EXPECT_FALSE(hero.OffHandIsSecondHead);
  EXPECT_EQ(hero.EquippedWeapon(1), staff);
  EXPECT_TRUE(hero.OffHandIsSecondHead);
  EXPECT_EQ(hero.WeaponDamageText(0), "1d6");
  EXPECT_EQ(hero.WeaponCriticalText(0), "20/x2");
  // The second head has its own die and multiplier, 1d4 and x3 against 1d6 and x2, although both
  // lookups return the same item.
  EXPECT_EQ(hero.WeaponDamageText(1), "1d4");
  EXPECT_EQ(hero.WeaponCriticalText(1), "20/x3");
  // The dagger is the second weapon; only a third one would be named.
  EXPECT_EQ(hero.CheckWielding(), "Quarterstaff wielded in both hands.");
  EXPECT_TRUE(ui.messages.empty());

  hero.TwoHandedWield = 0;
  // With the switch off, slot 1 is the second equipped weapon again.
  EXPECT_EQ(hero.EquippedWeapon(1)->GetName(), "Dagger");
  EXPECT_FALSE(hero.OffHandIsSecondHead);
}

TEST_F(EquipmentTest, CheckWieldingDescribesOrRefuses) {
  // Runs one setup from a fresh hero. An empty message means that the wielding is accepted. With a
  // message, exactly one must have been shown and both switches must be off afterwards.
  auto run = [&](std::vector<TDNDItem*> weapons, int dual, int twoHanded, const std::string& text,
                 const std::string& message) {
    Prepare(10);
    for (TDNDItem* w : weapons) Wear(w);
    hero.DualWield = dual;
    hero.TwoHandedWield = twoHanded;
    // Drops the messages of earlier runs, since the count is checked below.
    ui.messages.clear();
    EXPECT_EQ(hero.CheckWielding(), text);
    if (message.empty()) {
      EXPECT_TRUE(ui.messages.empty());
      // When two-handed use is accepted it wins over dual wielding. The quarterstaff run switches
      // both on and must end with DualWield off.
      if (twoHanded) {
        EXPECT_EQ(hero.DualWield, 0);
      }
    } else {
      // Must be an ASSERT: if there were no message, the next line would read past the end of the
      // list.
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0], message);
      EXPECT_EQ(hero.DualWield, 0);
      EXPECT_EQ(hero.TwoHandedWield, 0);
    }
  };
  run({}, 0, 0, "No weapons wielded", "");
  run({longsword}, 0, 0, "Longsword", "");
  run({longsword, dagger}, 0, 0, "Longsword + Dagger", "");
  // Only the first two weapons get a hand; the third is just listed by name.
  run({longsword, dagger, greatsword}, 1, 0,
      "Longsword wielded in main hand + Dagger wielded in off hand + Greatsword", "");
  // After the refusal the text is the one for both switches off: the first weapon equipped is in
  // use and the other is carried. The run below swaps the order.
  run({greatsword, dagger}, 1, 0, "Greatsword in use (both hands); Dagger carried",
      "Greatsword is too big to dual-wield.");
  run({dagger, greatsword}, 1, 0, "Dagger in use; Greatsword carried (needs both hands)",
      "Greatsword is too big to dual-wield.");
  run({longsword}, 0, 1, "Longsword", "Longsword cannot be wielded with two hands.");
  run({}, 0, 1, "No weapons wielded", "Need at least one weapon to do this.");
  run({quarterstaff, dagger, longsword}, 1, 1, "Quarterstaff wielded in both hands. + Longsword", "");

  // A double weapon, so the longsword's reason for refusal does not apply. What stops this one is
  // its size of 3.
  TDNDItem* shortStaff = MakeWeapon("Short staff", 1, 4, 3);
  shortStaff->Flags = ifDoubleWeapon;
  run({shortStaff}, 0, 1, "Short staff", "Short staff is too small to wield with two hands.");
}

// Bows and crossbows take both hands whatever their size: with a second
// weapon only one of the two is in use, and neither is dual-wielded.
TEST_F(EquipmentTest, BowsNeedBothHands) {
  // The range increment is the same for all of these, so only name, size and flags can make the
  // difference.
  auto ranged = [](const std::string& name, int size, int flags) {
    TDNDItem* item = MakeWeapon(name, 1, 6, size);
    item->Flags = flags;
    item->RangeIncrement = 60;
    return item;
  };
  TDNDItem* shortbow = ranged("Shortbow", 4, ifRangeWeapon);
  TDNDItem* light = ranged("Crossbow, light", 3, ifRangeWeapon | ifNoStrengthEffects);
  // Same size and flags as the light crossbow, yet one hand is enough for it. The two can be told
  // apart only by their kind, which is read from the weapon's name.
  TDNDItem* hand = ranged("Crossbow, hand", 3, ifRangeWeapon | ifNoStrengthEffects);
  TDNDItem* sling = ranged("Sling", 3, ifRangeWeapon);
  TDNDItem* javelin = ranged("Javelin", 4, ifRangeWeapon | ifThrownWeapon);
  TDNDItem* elvenBow = ranged("Elven bow", 3, ifRangeWeapon);
  elvenBow->Proficiency.clear();  // the kind is then the item's name

  Prepare(10);
  struct Case {
    TDNDItem* weapon;
    bool both;
  };
  for (const Case& c : {Case{bow, true}, Case{shortbow, true}, Case{light, true}, Case{elvenBow, true},
                        Case{greatsword, true}, Case{hand, false}, Case{sling, false}, Case{javelin, false},
                        Case{longsword, false}, Case{dagger, false}})
    EXPECT_EQ(hero.NeedsBothHands(c.weapon), c.both) << c.weapon->GetName();
  // Armour and null are valid arguments and are answered with no.
  EXPECT_FALSE(hero.NeedsBothHands(chainmail));
  EXPECT_FALSE(hero.NeedsBothHands(nullptr));
  // A Medium-size weapon takes both of a Small character's hands.
  hero.SetRace(halfling);
  // For weapons that are not bows the answer depends on the wielder: the same longsword needed one
  // hand when the hero was human.
  EXPECT_TRUE(hero.NeedsBothHands(longsword));
  EXPECT_TRUE(hero.NeedsBothHands(light));
  EXPECT_FALSE(hero.NeedsBothHands(sling));

  // Starts again from a human hero, so the halfling above does not affect the sizes here.
  auto wield = [&](std::vector<TDNDItem*> weapons, int dual, int twoHanded) {
    Prepare(10);
    for (TDNDItem* w : weapons) Wear(w);
    hero.DualWield = dual;
    hero.TwoHandedWield = twoHanded;
    ui.messages.clear();
    return hero.CheckWielding();
  };
  EXPECT_EQ(wield({longsword, bow}, 0, 0), "Longsword in use; Composite longbow carried (needs both hands)");
  EXPECT_TRUE(ui.messages.empty());
  // Which weapon is in use depends on the order of equipping alone: the bow equipped first is used
  // and the sword is carried, the other way round from the run before.
  EXPECT_EQ(wield({shortbow, longsword}, 0, 0), "Shortbow in use (both hands); Longsword carried");
  EXPECT_EQ(wield({longsword, shortbow, dagger}, 0, 0),
            "Longsword in use; Shortbow carried (needs both hands) + Dagger");
  EXPECT_EQ(wield({longsword, hand}, 0, 0), "Longsword + Crossbow, hand");
  EXPECT_EQ(wield({bow}, 0, 0), "Composite longbow");

  // Ticking "Wield two weapons" with a bow is refused and switches both off.
  EXPECT_EQ(wield({longsword, shortbow}, 1, 0), "Longsword in use; Shortbow carried (needs both hands)");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Shortbow needs both hands and cannot be dual-wielded.");
  EXPECT_EQ(hero.DualWield, 0);
  EXPECT_EQ(hero.TwoHandedWield, 0);
  EXPECT_EQ(wield({longsword, hand}, 1, 0), "Longsword wielded in main hand + Crossbow, hand wielded in off hand");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(hero.DualWield, 1);

  // "Use weapon in both hands" belongs to double weapons; a bow needs no switch.
  EXPECT_EQ(wield({shortbow}, 0, 1), "Shortbow");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Shortbow is always wielded in both hands.");
  EXPECT_EQ(hero.TwoHandedWield, 0);
}

TEST_F(EquipmentTest, DualWieldNeedsTwoWeapons) {
  Prepare(10);
  Wear(longsword);
  // Switched on first, to show that the refused dual wielding clears this switch too.
  hero.TwoHandedWield = 1;
  EXPECT_EQ(hero.SetDualWield(true), "Longsword");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Need more than one weapon equipped.");
  EXPECT_EQ(hero.DualWield, 0);
  EXPECT_EQ(hero.TwoHandedWield, 0);
  Wear(dagger);
  EXPECT_EQ(hero.SetDualWield(true), "Longsword wielded in main hand + Dagger wielded in off hand");
  EXPECT_EQ(hero.DualWield, 1);
  // Both hands on one weapon rules out a second one.
  hero.SetTwoHandedWield(true);
  EXPECT_EQ(hero.DualWield, 0);
}

TEST_F(EquipmentTest, BuyingAndSelling) {
  Prepare(10);
  longsword->Cost.Gold = 15;
  hero.Money.Clear();
  hero.Money.Gold = 10;
  // A refused purchase must leave both money and inventory untouched and say why in the notice
  // panel, not in a message box.
  EXPECT_FALSE(hero.Buy(longsword, false));
  EXPECT_TRUE(hero.Inventory.Empty());
  EXPECT_EQ(hero.Money.Gold, 10);
  EXPECT_TRUE(ui.Notice().Visible);
  EXPECT_EQ(ui.Notice().Title, "Unmet Requirements");
  EXPECT_EQ(ui.Notice().Text, "You need more money if you want to buy that.");

  hero.Money.Gold = 150;
  ASSERT_TRUE(hero.Buy(longsword, false));
  // 150 - 15 leaves 135 gold, which is changed into 13 platinum and 5 gold.
  EXPECT_EQ(hero.Money.Platinum, 13);  // the rest in the largest coins
  EXPECT_EQ(hero.Money.Gold, 5);
  TDNDItem* mine = hero.Inventory.Last();
  // The hero gets a copy, so later changes to it do not reach the catalogue item.
  EXPECT_NE(mine, longsword);
  EXPECT_EQ(mine->GetName(), "Longsword");
  EXPECT_EQ(mine->DamageDie, 8);

  hero.Sell(mine, false);
  EXPECT_TRUE(hero.Inventory.Empty());
  EXPECT_EQ(hero.Money.Platinum, 13);
  // The 15 gold are added to the 5 already there. Selling does not change coins into larger ones,
  // so platinum stays at 13.
  EXPECT_EQ(hero.Money.Gold, 20);  // full price, coin by coin

  // With true as the second argument no money moves, neither when buying nor when selling.
  hero.Buy(longsword, true);
  EXPECT_EQ(hero.Money.Gold, 20);
  hero.Sell(hero.Inventory.Last(), true);
  EXPECT_EQ(hero.Money.Gold, 20);
  hero.Sell(longsword, false);  // not the character's: nothing happens
  EXPECT_EQ(hero.Money.Gold, 20);
  // The price was set on the fixture's own item, so it is taken back.
  longsword->Cost.Gold = 0;
}

TEST_F(EquipmentTest, AFourthWeaponInAKitNeedsConfirmation) {
  Prepare(10);
  for (int i = 0; i < 3; ++i) Wear(dagger);
  EXPECT_TRUE(ui.questions.empty());
  hero.Buy(longsword, true);
  TDNDItem* fourth = hero.Inventory.Last();
  EXPECT_FALSE(hero.Equip(fourth, 0));  // the recorder answers Cancel
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0],
            "Only the first three weapons will be calculated on your character sheet. Add this one anyway?");
  EXPECT_EQ(ui.kinds[0], TQuestionKind::ConfirmOkCancel);
  // After Cancel the sword must still be in the inventory, and the kit must still hold three
  // weapons.
  EXPECT_TRUE(hero.Inventory.Contains(fourth));
  EXPECT_EQ(hero.CombatKits[0].Count(), 3);
  // Queues the answer for the next question. With no answer waiting, the recorder says Cancel.
  ui.answers.push_back(TAnswer::Ok);
  EXPECT_TRUE(hero.Equip(fourth, 0));
  EXPECT_TRUE(hero.Inventory.Empty());
  EXPECT_EQ(hero.CombatKits[0].Count(), 4);
  // Armour does not count as a weapon.
  hero.Buy(chainmail, true);
  EXPECT_TRUE(hero.Equip(hero.Inventory.Last(), 1));
  // Kit 1 now holds armour and takes three weapons without a question. If the armour were counted,
  // the third dagger would ask.
  for (int i = 0; i < 3; ++i) {
    hero.Buy(dagger, true);
    EXPECT_TRUE(hero.Equip(hero.Inventory.Last(), 1));
  }
  EXPECT_EQ(ui.questions.size(), 2u);  // only the two for the fourth weapon
}

TEST_F(EquipmentTest, OnlyCombatKitOneCounts) {
  Prepare(10, 1, 16);
  // Set before buying, because the hero wears a copy made at that moment.
  chainmail->Abilities.Strength = 4;  // a magic item's effects
  hero.Buy(chainmail, true);
  // Kits are numbered from 0, so this is the second one. Items there are carried along but give no
  // effects.
  EXPECT_TRUE(hero.Equip(hero.Inventory.Last(), 1));
  hero.Buy(longsword, true);
  EXPECT_TRUE(hero.Equip(hero.Inventory.Last(), 3));
  EXPECT_FALSE(hero.Equip(nullptr, 0));
  hero.Recalculate();
  EXPECT_EQ(hero.WornArmor(), nullptr);
  EXPECT_EQ(hero.EquippedWeapon(0), nullptr);
  EXPECT_EQ(hero.Abilities.Strength, 10);
  // Dexterity 16 alone: 10 + 3. The chainmail in the other kit adds nothing and does not limit
  // Dexterity either.
  EXPECT_EQ(hero.TotalArmorClass(), 13);

  // Unequipping puts the item back into the inventory, from where it can go into the first kit.
  hero.Unequip(hero.CombatKits[1].Last(), 1);
  ASSERT_EQ(hero.Inventory.Count(), 1);
  EXPECT_TRUE(hero.Equip(hero.Inventory.Last(), 0));
  hero.Recalculate();
  EXPECT_EQ(hero.Abilities.Strength, 14);
  // Once worn, the chainmail adds 5 but lets only 2 of the 3 points of Dexterity through.
  EXPECT_EQ(hero.TotalArmorClass(), 10 + 2 + 5);
  chainmail->Abilities.Strength = 0;
}

TEST_F(EquipmentTest, ArmourAndShieldAreTheFirstOfTheirKind) {
  Prepare(10);
  // The shield goes on before the armour, so each must be found by its kind and not by its
  // position. The second chainmail is ignored.
  TDNDItem* s = Wear(shield);
  TDNDItem* a = Wear(chainmail);
  Wear(chainmail);
  EXPECT_EQ(hero.WornShield(), s);
  EXPECT_EQ(hero.WornArmor(), a);
}

TEST_F(EquipmentTest, Loads) {
  struct Case {
    TBaseRace* race;
    int strength, light, medium, heavy;
  };
  // Light and medium are one and two thirds of the heavy load, cut to whole numbers: 260 gives 86
  // and 173. From Strength 30 on, the thirds are taken before multiplying: 4 x 133 = 532, where a
  // third of 1600 would be 533. A halfling carries three quarters of each, rounded: 24.75 becomes
  // 25.
  const std::vector<Case> cases = {
      {human, 10, 33, 66, 100},     {human, 17, 86, 173, 260},     {human, 25, 266, 533, 800},
      {human, 30, 532, 1064, 1600}, {human, 45, 4256, 8528, 12800}, {human, 0, 3, 6, 10},
      {halfling, 10, 25, 50, 75},   {halfling, 11, 28, 57, 86},  // 28.5 and 86.25: halves to even
  };
  for (const Case& c : cases) {
    Prepare(c.strength);
    // Prepare always makes a human, so the race is set afterwards and the hero recalculated once
    // more.
    hero.SetRace(c.race);
    hero.Recalculate();
    EXPECT_EQ(hero.LightLoad(), c.light) << c.race->GetName() << " " << c.strength;
    EXPECT_EQ(hero.MediumLoad(), c.medium) << c.race->GetName() << " " << c.strength;
    EXPECT_EQ(hero.HeavyLoad(), c.heavy) << c.race->GetName() << " " << c.strength;
  }
  Prepare(400);
  // The load is multiplied by 4 for every ten points of Strength, which no longer fits an int
  // here. It must throw instead of giving a wrapped number.
  EXPECT_THROW(hero.HeavyLoad(), EIntOverflow);
}

TEST_F(EquipmentTest, UnarmedDamage) {
  TBaseClass* monk = MakeClass("Monk", 8, 0, 4);
  monk->MonkSpeed = 1;
  struct Case {
    TBaseRace* race;
    int monkLevel;  // 0: no monk
    std::string damage;
  };
  const std::vector<Case> cases = {
      {human, 0, "1d3"},   {halfling, 0, "1d2"}, {human, 1, "1d6"},
      {human, 12, "1d12"}, {human, 20, "1d20"},  {halfling, 16, "2d6"},
  };
  for (const Case& c : cases) {
    Prepare(10);
    hero.SetRace(c.race);
    // The monk levels come on top of the fighter level from Prepare. Only they decide the die: 12
    // monk levels give 1d12 on a character of level 13.
    if (c.monkLevel) hero.AddClass(monk)->SetLevel(c.monkLevel);
    hero.Recalculate();
    TDNDItem* strike = hero.EquippedWeapon(-1);
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->GetName(), "Strike, unarmed");
    // The strike takes its size from the race, which is why a halfling without monk levels does
    // 1d2 and a human 1d3.
    EXPECT_EQ(strike->Size, c.race->Size);
    EXPECT_EQ(strike->Flags, ifUseUnarmedAttack);
    EXPECT_EQ(hero.WeaponDamageText(-1), c.damage) << c.race->GetName() << " " << c.monkLevel;
    EXPECT_EQ(hero.WeaponCriticalText(-1), "20/x2");
  }
}
