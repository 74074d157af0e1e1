// Derived values of a character: abilities, attacks, skills, feats, hit
// points, saves, armour class, speed and spells.
#include "CharacterFixture.h"

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "character/DNDShop.h"
#include "character/UniPrestigeScript.h"

// ---- abilities ------------------------------------------------------------------------

struct IntFloorCase {
  // base goes into the hero's BaseEffects, raceBonus into the race's own Abilities, and expected
  // is what Recalculate leaves after adding the two and applying the floor.
  int base, raceBonus, expected;
};

// The floor works on the sum, not on the parts: 10 - 8 = 2 becomes 3, while 12 - 1 = 11 is left
// alone. The case {2, 0} shows that it also holds when the race takes nothing away.
TEST_F(CharacterTest, IntelligenceIsRaisedToThreeAfterRaceAndClasses) {
  for (const IntFloorCase& c : std::vector<IntFloorCase>{{10, -8, 3}, {10, 0, 10}, {2, 0, 3}, {12, -1, 11}}) {
    SCOPED_TRACE(testing::Message() << "base " << c.base << " race " << c.raceBonus);
    hero.Reset();
    hero.SetRace(human);
    human->Abilities.Intelligence = c.raceBonus;
    hero.AddClass(fighter);
    hero.BaseEffects.Abilities.Intelligence = c.base;
    hero.Recalculate();
    EXPECT_EQ(hero.Abilities.Intelligence, c.expected);
  }
  // The bonus sits in the race object, which Reset of the hero does not touch, so it has to be put
  // back by hand.
  human->Abilities.Intelligence = 0;
}

// Entry k of AbilityIncreases takes effect at character level 4 x (k + 1), and its value is the
// zero-based index of the ability to raise. With {1, 2, 4, 5, 0}, level 4 raises DEX, 8 CON, 12
// WIS, 16 CHA and 20 STR, which is why level 19 still shows Strength 10.
TEST_F(CharacterTest, AbilityIncreasesFollowTheClassLevels) {
  struct Case {
    int level;
    std::vector<int> expected;  // STR DEX CON INT WIS CHA
  };
  const std::vector<Case> cases = {
      {3, {10, 10, 10, 10, 10, 10}},
      {4, {10, 11, 10, 10, 10, 10}},
      {8, {10, 11, 11, 10, 10, 10}},
      {19, {10, 11, 11, 10, 11, 11}},
      {20, {11, 11, 11, 10, 11, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    hero.Reset();
    // Reset puts the increases back to zeros, and zero means Strength, so the list has to be set
    // again after each Reset.
    hero.AbilityIncreases = {1, 2, 4, 5, 0};
    hero.AddClass(fighter)->SetLevel(c.level);
    hero.Recalculate();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(hero.AbilityScore(i), c.expected[static_cast<std::size_t>(i)]) << i;
  }
  // An index outside the six abilities raises nothing.
  hero.Reset();
  // Level 8 reaches just the first two entries. The zeros behind them name Strength, but they need
  // levels 12, 16 and 20, so a Strength of 10 proves that 7 and -1 were skipped.
  hero.AbilityIncreases = {7, -1, 0, 0, 0};
  hero.AddClass(fighter)->SetLevel(8);
  hero.Recalculate();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(hero.AbilityScore(i), 10);
}

// Without a race the size getters must fall back to fixed values instead of reading a race that is
// not there. The halfling afterwards shows that the same getters do follow the race: size modifier
// 0 becomes 1 and the unarmed die drops from 3 to 2.
TEST_F(CharacterTest, SizeDependentValuesWithoutARaceAreMediumSize) {
  hero.AddClass(fighter);
  hero.Recalculate();
  EXPECT_EQ(hero.SizeModifier(), 0);
  EXPECT_EQ(hero.LoadMultiplier(), 1.0);
  EXPECT_EQ(hero.LightLoad(), 33);
  EXPECT_EQ(hero.UnarmedDamageDie(), 3);
  hero.SetRace(halfling);
  hero.Recalculate();
  EXPECT_EQ(hero.SizeModifier(), 1);
  EXPECT_EQ(hero.UnarmedDamageDie(), 2);
}

// ---- attacks ----------------------------------------------------------------------------

TEST_F(CharacterTest, MulticlassAttacksAreSetFromTheFirstBaseAttack) {
  // before is written straight into the hero's attack slots, so ApplyMulticlassAttacks is tested
  // without the rest of Recalculate. A negative slot means no attack.
  struct Case {
    std::vector<int> before, after;
  };
  // Slots two to four get the first attack less 5, 10 and 15, as long as the result is above 0.
  // From 11 that gives 6 and 1; from 5 it would give 0, so nothing is added. A slot that already
  // holds more than its step, such as 3 where 6 - 5 = 1, keeps its value.
  const std::vector<Case> cases = {
      {{5, -2, -2, -2, -2}, {5, -2, -2, -2, -2}},
      {{6, -2, -2, -2, -2}, {6, 1, -2, -2, -2}},
      {{6, 3, -2, -2, -2}, {6, 3, -2, -2, -2}},
      {{11, -2, -2, -2, -2}, {11, 6, 1, -2, -2}},
      {{16, -2, -2, -2, -2}, {16, 11, 6, 1, -2}},
      {{20, -2, -2, -2, -2}, {20, 15, 10, 5, -2}},
      // Past +20 the same steps continue; the fifth attack stays as it is.
      {{23, -2, -2, -2, -2}, {23, 18, 13, 8, -2}},
  };
  // Two classes are needed here, since the method leaves a character with a single class as it is.
  hero.AddClass(fighter);
  hero.AddClass(wizard);
  for (const Case& c : cases) {
    // All five slots are rewritten for each case, so nothing filled in by the case before can leak
    // into this one.
    for (int i = 0; i < 5; ++i) hero.Points.SetToHit(i, c.before[static_cast<std::size_t>(i)]);
    hero.ApplyMulticlassAttacks();
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(hero.BaseAttack(i), c.after[static_cast<std::size_t>(i)]) << "B=" << c.before[0] << " i=" << i;
  }
}

// With a first attack of 11, two classes would get 6 in the second slot. With one class the -1 has
// to survive, because the class's own attacks stand as they are.
TEST_F(CharacterTest, MulticlassAttacksNeedTwoClasses) {
  hero.AddClass(fighter);
  hero.Points.SetToHit(0, 11);
  hero.Points.SetToHit(1, -1);
  hero.ApplyMulticlassAttacks();
  EXPECT_EQ(hero.BaseAttack(1), -1);
}

// The two classes add 3 + 3 = 6 in the first slot, and the second attack is 6 - 5 = 1. This covers
// the path where Recalculate itself applies the multiclass rule after summing the classes.
TEST_F(CharacterTest, TwoClassesSummingToSixGetASecondAttackThroughRecalculate) {
  TBaseClass* rogue = MakeClass("Rogue", 6, 1, 8);
  hero.AddClass(fighter)->SetLevel(3);
  hero.AddClass(rogue)->SetLevel(3);
  hero.Recalculate();
  EXPECT_EQ(hero.BaseAttack(0), 6);
  EXPECT_EQ(hero.BaseAttack(1), 1);
  EXPECT_LT(hero.BaseAttack(2), 0);
  EXPECT_EQ(hero.BaseAttackText(), "6/1");
  // Strength is at its default of 10 and there is no race, so neither an ability modifier nor size
  // changes the 6.
  EXPECT_EQ(hero.MeleeAttack(), 6);
}

// Negative slots are left out, and a slash goes before a printed value whenever its slot is not
// the first, even if nothing was printed before it. That is why {-1, 3} reads "/3". Zero is a real
// attack bonus and is printed.
TEST_F(CharacterTest, BaseAttackTextPlacesSeparatorsByPosition) {
  struct Case {
    std::vector<int> attacks;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{6, 1, -1, -1, -1}, "6/1"},
      {{-1, 3, -1, -1, -1}, "/3"},
      {{0, -1, -1, -1, -1}, "0"},
      {{16, 11, 6, 1, -1}, "16/11/6/1"},
      {{-1, -1, -1, -1, -1}, ""},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) hero.Points.SetToHit(i, c.attacks[static_cast<std::size_t>(i)]);
    EXPECT_EQ(hero.BaseAttackText(), c.text);
  }
}

// The first unarmed slot decides for the whole row. If it is negative, both indexes read the
// normal attacks, even though the second unarmed slot holds a usable 7. Zero does not count as
// missing.
TEST_F(CharacterTest, UnarmedBaseAttackFallsBackWhenTheFirstValueIsNegative) {
  hero.Points.SetToHit(0, 5);
  hero.Points.SetToHit(1, 0);
  // -2 is what two classes without unarmed attacks sum to.
  for (int bare : {-1, -2, 0, 3}) {
    hero.Points.SetBareHandToHit(0, bare);
    // 7 differs from the normal second attack of 0, so the result tells which of the two rows was
    // read.
    hero.Points.SetBareHandToHit(1, 7);
    if (bare < 0) {
      EXPECT_EQ(hero.UnarmedBaseAttack(0), 5) << bare;
      EXPECT_EQ(hero.UnarmedBaseAttack(1), 0) << bare;
    } else {
      EXPECT_EQ(hero.UnarmedBaseAttack(0), bare);
      EXPECT_EQ(hero.UnarmedBaseAttack(1), 7);
    }
  }
}

// ---- skills ------------------------------------------------------------------------------

TEST_F(CharacterTest, SkillPointsOfTheFirstClassWithAndWithoutTheRaceBonus) {
  struct Case {
    int intelligence, level, raceFlags, raceSkillPoints;
    bool withRace;
    int expected;
  };
  // Points are counted level by level and the floor of 1 applies to each level. With Intelligence
  // 3 the modifier is -4, so both levels come out negative and count 1, giving 2. The race's
  // points are added on top: 4 x 2 + 2 + 4 = 14 in the case without the flag.
  const std::vector<Case> cases = {
      {12, 1, 0, 0, false, 12},               // max(1, 4 x (1 + 2))
      {12, 3, 0, 0, false, 18},               // + 2 x (1 + 2)
      {12, 1, rfBonusSkillPoint, 4, true, 16},  // + 4 at level 1
      {12, 3, rfBonusSkillPoint, 4, true, 24},  // + 1 per further level
      {10, 2, 0, 4, true, 14},                // race points without the flag
      {3, 2, 0, 0, false, 2},                 // each level at least 1
  };
  // The last argument is the class's skill points per level, the 2 in the sums above.
  TBaseClass* expert = MakeClass("Expert", 6, 0, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "INT " << c.intelligence << " level " << c.level);
    hero.Reset();
    human->RaceFlags = c.raceFlags;
    human->Points.SkillPoints = c.raceSkillPoints;
    if (c.withRace) hero.SetRace(human);
    hero.BaseEffects.Abilities.Intelligence = c.intelligence;
    TTrainedClass* cls = hero.AddClass(expert);
    cls->SetLevel(c.level);
    hero.Recalculate();
    EXPECT_EQ(hero.ClassSkillPoints(cls), c.expected);
    // With a single class the total and the class's own share must agree.
    EXPECT_EQ(hero.TotalSkillPoints(), c.expected);
  }
  human->RaceFlags = 0;
  human->Points.SkillPoints = 0;
}

// The race's extra point per further level goes to the first class for the whole character. The
// fighter has one level, yet gets 2 extra points because the wizard levels count, and the wizard's
// own share has no race part at all.
TEST_F(CharacterTest, OnlyTheFirstClassGetsTheRaceSkillPoints) {
  human->RaceFlags = rfBonusSkillPoint;
  human->Points.SkillPoints = 4;
  hero.SetRace(human);
  TTrainedClass* first = hero.AddClass(fighter);
  TTrainedClass* second = hero.AddClass(wizard);
  second->SetLevel(2);
  hero.Recalculate();
  EXPECT_EQ(hero.ClassSkillPoints(first), 8 + 2 + 4);  // 4 x 2, ClassLevelTotal - 1, race
  EXPECT_EQ(hero.ClassSkillPoints(second), 2 + 2);  // not the character's first level: no x4
  EXPECT_EQ(hero.TotalSkillPoints(), 18);
  human->RaceFlags = 0;
  human->Points.SkillPoints = 0;
}

TEST_F(CharacterTest, SkillPointsOfEveryClassInOneWalkMatchEachClassAlone) {
  // Intelligence 13 raised at levels 4 and 8: +1 for levels 1 to 3, +2 after.
  human->RaceFlags = rfBonusSkillPoint;
  human->Points.SkillPoints = 4;
  hero.SetRace(human);
  hero.BaseEffects.Abilities.Intelligence = 13;
  // 3 is the index of Intelligence. The first increase takes 13 to 14 at character level 4 and
  // lifts the modifier to +2; the second takes 14 to 15 at level 8 and leaves the modifier where
  // it was.
  hero.AbilityIncreases = {3, 3, 0, 0, 0};
  TTrainedClass* first = hero.AddClass(fighter);
  first->SetLevel(3);
  hero.AddClass(wizard)->SetLevel(2);
  TTrainedClass* rogue = hero.AddClass(MakeClass("Rogue", 6, 0, 8));
  rogue->SetLevel(4);
  hero.Recalculate();
  // Fighter: 4 x 3 + 3 + 3, 9 levels - 1, race 4; wizard levels 4 and 5:
  // 2 x 4; rogue levels 6 to 9: 4 x 10.
  const std::vector<std::int32_t> expected = {30, 8, 40};
  // The result follows the order of hero.Classes. Points use the modifier that applied when the
  // level was gained, so the fighter's three levels stay at +1 although the finished character has
  // +2.
  EXPECT_EQ(hero.SkillPointsByClass(), expected);
  for (int i = 0; i < hero.Classes.Count(); ++i)
    EXPECT_EQ(hero.ClassSkillPoints(hero.Classes.Items(i)), expected[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(hero.TotalSkillPoints(), 78);
  human->RaceFlags = 0;
  human->Points.SkillPoints = 0;
}

// Both calls must cope with an empty class list, and ClassSkillPoints also takes a null class and
// answers 0.
TEST_F(CharacterTest, NoClassMeansNoSkillPoints) {
  hero.Recalculate();
  EXPECT_EQ(hero.TotalSkillPoints(), 0);
  EXPECT_EQ(hero.ClassSkillPoints(nullptr), 0);
}

// 2.5 goes down to 2 and 3.5 up to 4, both to the even neighbour. Rounding halves up would give 3
// + 4 = 7 instead of 6.
TEST_F(CharacterTest, RanksSpentRoundHalvesToEven) {
  TTrainedClass* cls = hero.AddClass(fighter);
  hero.AddSkillRank(fighter, climb, "")->Ranks = 2.5;
  hero.AddSkillRank(fighter, spellcraft, "")->Ranks = 3.5;
  EXPECT_EQ(hero.RanksSpentInClass(cls), 2 + 4);
  EXPECT_EQ(hero.RanksSpent(), 6);
}

// The limit for a main skill is the class levels plus 3. A skill that is merely listed as
// cross-class gets half of that, and one that no class lists gets 0.
TEST_F(CharacterTest, MaxRanksHalvesUnlessSomeClassHasTheSkillAsMain) {
  TTrainedClass* w = hero.AddClass(wizard);
  w->SetLevel(3);
  hero.Recalculate();
  EXPECT_DOUBLE_EQ(hero.MaxRanks(climb), 3.0);       // (3 + 3) / 2
  EXPECT_DOUBLE_EQ(hero.MaxRanks(spellcraft), 6.0);  // main skill
  EXPECT_DOUBLE_EQ(hero.MaxRanks(World().FindOrCreateSkill("Swim")), 0.0);
  // Climb is a main skill of the fighter, so one fighter level is enough to lift the halving for
  // the wizard levels as well. Recalculate is not called again, so MaxRanks has to work from the
  // classes as they stand.
  hero.AddClass(fighter);
  EXPECT_DOUBLE_EQ(hero.MaxRanks(climb), 7.0);       // 3 cross + 1 main + 3, not halved
  TTrainedClass* lone = w;
  lone->SetLevel(4);
  EXPECT_DOUBLE_EQ(hero.MaxRanks(spellcraft), 4 + 1 + 3);
}

// An entry is identified by class, skill and field together. Asking again for the same three
// returns the existing entry, another field makes a new one, and a class the hero does not have
// gives null.
TEST_F(CharacterTest, CrossClassStatusOfBoughtSkills) {
  EXPECT_TRUE(hero.CrossClassForAll(climb));  // no class at all
  hero.AddClass(wizard);
  TTrainedSkill* bought = hero.AddSkillRank(wizard, climb, "");
  ASSERT_NE(bought, nullptr);
  EXPECT_TRUE(bought->CrossClass);
  EXPECT_EQ(hero.AddSkillRank(wizard, climb, ""), bought);
  EXPECT_NE(hero.AddSkillRank(wizard, climb, "ropes"), bought);
  EXPECT_EQ(hero.AddSkillRank(cleric, climb, ""), nullptr);  // class not taken

  hero.AddClass(fighter);
  EXPECT_FALSE(hero.CrossClassForAll(climb));
  EXPECT_FALSE(hero.AddSkillRank(fighter, climb, "")->CrossClass);
  // CrossClass is stored when the skill is bought, so taking the fighter later does not change the
  // wizard's entry by itself. RefreshCrossClass brings stored flags in line with the classes now
  // held.
  EXPECT_TRUE(bought->CrossClass);
  hero.RefreshCrossClass();
  EXPECT_FALSE(bought->CrossClass);
}

// Climb is cross-class for the wizard, so 4 bought ranks are worth 2.0. A skill without an entry
// counts 0 and is no error.
TEST_F(CharacterTest, RanksHeldCountCrossClassRanksHalf) {
  hero.AddClass(wizard);
  hero.AddSkillRank(wizard, climb, "")->Ranks = 4;
  hero.Recalculate();
  EXPECT_DOUBLE_EQ(hero.RanksHeld(climb), 2.0);
  EXPECT_DOUBLE_EQ(hero.RanksHeld(spellcraft), 0.0);
}

// A skill is on the sheet if a class lists it and it can be used untrained, or if the hero has
// ranks in it. The second half of the test moves two trained-only skills onto the sheet by buying
// them.
TEST_F(CharacterTest, SkillOnSheet) {
  TBaseSkill* swim = World().FindOrCreateSkill("Swim");
  TBaseSkill* forgery = World().FindOrCreateSkill("Forgery");
  forgery->TrainedOnly = true;
  hero.AddClass(wizard);
  hero.Recalculate();
  EXPECT_TRUE(hero.SkillOnSheet(climb));        // listed by the class
  EXPECT_FALSE(hero.SkillOnSheet(swim));        // listed by nobody
  EXPECT_FALSE(hero.SkillOnSheet(spellcraft));  // trained only, no ranks
  hero.AddSkillRank(wizard, spellcraft, "");
  hero.AddSkillRank(wizard, forgery, "");
  hero.Recalculate();
  EXPECT_TRUE(hero.SkillOnSheet(spellcraft));
  EXPECT_TRUE(hero.SkillOnSheet(forgery));
  // No rank was set by hand: a new entry already counts one rank, and Intelligence 10 adds nothing
  // to it.
  EXPECT_DOUBLE_EQ(hero.TrainedSkillTotal(hero.Skills.FindBySkill(spellcraft)), 1.0);
}

// A synergy is +2 from 5 ranks. Its entry may name the one field of the
// helping skill that gives it; one without a field is helped by any field,
// once, as a world that names no field always had it.
TEST_F(CharacterTest, ASynergyNamingAFieldIsGivenByThatFieldAlone) {
  TBaseSkill* lore = World().FindOrCreateSkill("Lore");
  lore->Parameters = {"stars", "roads", "kings"};
  // Lore helps climb through any of its fields, but spellcraft through "stars" alone.
  lore->AddSynergy(climb, "");
  lore->AddSynergy(spellcraft, "stars");
  TBaseSkill* jump = World().FindOrCreateSkill("Jump");
  jump->Synergies.Add(climb);  // a world's plain list, no field kept
  // As main skills of the wizard, their ranks count in full. As cross-class skills they would
  // count half, and 5 bought ranks would miss the threshold of 5.
  wizard->MainSkills.Add(lore);
  wizard->MainSkills.Add(jump);
  // Bonuses from different skills add up: 5 ranks in lore and 5 in jump give climb 2 + 2 = 4. Two
  // fields of lore with 5 and 6 ranks are one helping skill and give 2. Below 5 there is nothing,
  // as 4 and 4.5 show.
  struct Case {
    std::vector<std::pair<const char*, double>> lore;  // field and ranks
    double jump;
    int climb, spellcraft;
  } cases[] = {
      {{{"roads", 5}}, 0, 2, 0},
      {{{"stars", 8}}, 0, 2, 2},
      {{{"stars", 4}}, 0, 0, 0},
      {{{"roads", 5}, {"kings", 6}}, 0, 2, 0},  // one skill, counted once
      {{{"roads", 4}}, 5, 2, 0},
      {{{"roads", 5}}, 5, 4, 0},
      {{}, 4.5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lore.size() << " fields, jump " << c.jump);
    hero.Reset();
    // Level 5 allows 5 + 3 = 8 ranks in a main skill, the highest number among the cases.
    hero.AddClass(wizard)->SetLevel(5);
    for (const auto& [field, ranks] : c.lore) hero.AddSkillRank(wizard, lore, field)->Ranks = ranks;
    if (c.jump > 0) hero.AddSkillRank(wizard, jump, "")->Ranks = c.jump;
    hero.Recalculate();
    EXPECT_EQ(hero.SkillSynergyBonus(climb), c.climb);
    EXPECT_EQ(hero.SkillSynergyBonus(spellcraft), c.spellcraft);
    // Synergy runs one way: lore helps the other skills and gets nothing back.
    EXPECT_EQ(hero.SkillSynergyBonus(lore), 0);
  }
}

// ---- feats and languages -------------------------------------------------------------------

TEST_F(CharacterTest, LearningFeats) {
  // LearnFeat returns the existing entry when feat and parameter are both already known, so a
  // repeated call does not add a second one.
  TTrainedFeat* first = hero.LearnFeat(alertness, "");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(hero.LearnFeat(alertness, ""), first);
  EXPECT_EQ(hero.LearnedFeatCount(), 1);

  // A parameter makes another entry; parameters compare exactly.
  TTrainedFeat* sword = hero.LearnFeat(focus, "Longsword");
  EXPECT_NE(hero.LearnFeat(focus, "Dagger"), sword);
  EXPECT_EQ(hero.HasFeat(focus, "Longsword"), sword);
  EXPECT_EQ(hero.HasFeat(focus, "longsword"), nullptr);

  // "Do not force uniques": learned again and again.
  TTrainedFeat* t1 = hero.LearnFeat(toughness, "");
  TTrainedFeat* t2 = hero.LearnFeat(toughness, "");
  EXPECT_NE(t1, t2);
  // One alertness, two focus entries with different weapons and two toughness entries.
  EXPECT_EQ(hero.LearnedFeatCount(), 5);
  EXPECT_EQ(hero.HasFeat(toughness, ""), t2);  // the last entry
}

// Granted feats and learned feats are kept apart. LearnFeat refuses what is already granted, and
// HasFeat looks at learned entries, so it does not report the grant.
TEST_F(CharacterTest, FeatsGrantedForFreeAreRefusedAndNotSeenByHasFeat) {
  human->FreeFeats.Add(alertness);
  human->FreeFeats.Add(toughness);
  hero.SetRace(human);
  // The grant is read from the race during Recalculate; without this call the hero would not yet
  // hold the free feats.
  hero.Recalculate();
  bool alreadyFree = false;
  // The null result alone could mean that the feat is simply unknown. The out parameter is what
  // tells a granted feat from a missing one.
  EXPECT_EQ(hero.FindLearnedFeat(alertness, "", alreadyFree), nullptr);
  EXPECT_TRUE(alreadyFree);
  EXPECT_EQ(hero.LearnFeat(alertness, ""), nullptr);
  EXPECT_EQ(hero.LearnedFeatCount(), 0);
  EXPECT_EQ(hero.HasFeat(alertness, ""), nullptr);
  // A feat that may be taken again is learnable even when granted.
  EXPECT_NE(hero.LearnFeat(toughness, ""), nullptr);
  human->FreeFeats.Clear();
}

// A bonus feat is stored in the class's own list and does not use up a general feat, so
// LearnedFeatCount stays 0. HasFeat searches the class lists as well.
TEST_F(CharacterTest, BonusFeatsLiveInTheirClass) {
  TTrainedClass* cls = hero.AddClass(fighter);
  TTrainedFeat* bonus = hero.LearnBonusFeat(focus, "Longsword", cls);
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(cls->LearnedBonusFeats.Count(), 1);
  EXPECT_EQ(hero.BonusFeatsLearned(cls), 1);
  EXPECT_EQ(hero.LearnedFeatCount(), 0);
  EXPECT_EQ(hero.HasFeat(focus, "Longsword"), bonus);
  // Learning it as a general feat finds the class entry.
  EXPECT_EQ(hero.LearnFeat(focus, "Longsword"), bonus);
  EXPECT_EQ(hero.LearnedFeatCount(), 0);
}

// The two class levels give one feat each. Without a race the allowance is 2 + 6 / 3 + 1 = 5; once
// a race is set the 2 from the class levels are added a second time, giving 7.
TEST_F(CharacterTest, FeatAllowanceCountsClassLevelFeatsTwiceWithARace) {
  fighter->LevelAt(1).Points.Feats = 1;
  fighter->LevelAt(2).Points.Feats = 1;
  hero.AddClass(fighter)->SetLevel(6);
  hero.Recalculate();
  EXPECT_EQ(hero.FeatAllowance(), 2 + 2 + 1);  // gathered, 6 div 3, 1
  hero.SetRace(human);
  hero.Recalculate();
  EXPECT_EQ(hero.FeatAllowance(), 2 + 2 + 1 + 2);
}

// Bonus languages equal the Intelligence modifier but do not go below 0: 8 has a modifier of -1
// and still gives 0, while 19 gives 4.
TEST_F(CharacterTest, LanguageAllowanceAndLearnedLanguages) {
  // Without granted languages the allowance is the bonus languages alone.
  for (auto [intelligence, expected] : std::vector<std::pair<int, int>>{{8, 0}, {10, 0}, {14, 2}, {19, 4}}) {
    hero.BaseEffects.Abilities.Intelligence = intelligence;
    hero.Recalculate();
    EXPECT_EQ(hero.LanguageAllowance(), expected) << intelligence;
  }
  hero.AddLanguage(elven);
  // Adding a known language again has no effect. Learned languages live in BaseEffects, and
  // Recalculate merges them with the granted ones into hero.FreeLanguages.
  hero.AddLanguage(elven);
  EXPECT_EQ(hero.BaseEffects.FreeLanguages.Count(), 1);
  human->FreeLanguages.Add(common);
  hero.SetRace(human);
  hero.Recalculate();
  EXPECT_EQ(hero.FreeLanguages.Count(), 2);
  // The loop above left Intelligence at 19, which is where the 4 comes from.
  EXPECT_EQ(hero.LanguageAllowance(), 1 + 4);  // Common is granted on top
  // Removing a language that was not learned must simply do nothing.
  hero.RemoveLanguage(common);  // racial: not in the learned list
  hero.RemoveLanguage(elven);
  EXPECT_EQ(hero.BaseEffects.FreeLanguages.Count(), 0);
  human->FreeLanguages.Clear();
}

TEST_F(CharacterTest, GrantedLanguagesAmongManyLearnedOnes) {
  // Enough learned languages that they are looked up as a set; the race
  // grants Common, also learned, and Elven, not learned.
  TWorld& w = World();
  hero.AddLanguage(common);
  for (int i = 0; i < 40; ++i) hero.AddLanguage(w.FindOrCreateLanguage("Tongue " + std::to_string(i)));
  human->FreeLanguages.Add(common);
  human->FreeLanguages.Add(elven);
  hero.SetRace(human);
  hero.Recalculate();
  // 41 learned languages plus Elven make 42; Common comes from both sides but is listed once. It
  // also counts as learned, so Elven is the one language left in the granted count.
  EXPECT_EQ(hero.FreeLanguages.Count(), 42);
  EXPECT_EQ(hero.GrantedLanguageCount(), 1);
  human->FreeLanguages.Clear();
}

// ---- hit points, saves, armour class, speed ---------------------------------------------------------

TEST_F(CharacterTest, HitPointsUseTheStoredRollsAfterTheVeryFirstLevel) {
  TTrainedClass* f = hero.AddClass(fighter);
  f->SetLevel(2);
  f->SetHitPointRoll(1, 2);  // ignored: the first level takes the full die
  f->SetHitPointRoll(2, 7);
  TTrainedClass* w = hero.AddClass(wizard);
  w->SetLevel(2);
  w->SetHitPointRoll(1, 3);  // a later class's first level uses its roll
  w->SetHitPointRoll(2, 0);  // not rolled counts as 1
  // base is the sum of the dice alone, total includes Constitution, and fromCon is the modifier
  // times the four levels.
  struct Case {
    int con, base, total, fromCon;
  };
  // The dice are 10 + 7 + 3 + 1 = 21. For the total, the modifier is added to each stored roll
  // before the floor of 1: at CON 14 that is 12 + 9 + 5 + 2 = 28, not 21 + 8, because the unrolled
  // 0 becomes 2. At CON 3 it is 6 + 3 + 1 + 1 = 11. So fromCon is not the difference between total
  // and base.
  for (const Case& c : std::vector<Case>{{14, 21, 28, 8}, {3, 21, 11, -16}, {10, 21, 21, 0}}) {
    hero.BaseEffects.Abilities.Constitution = c.con;
    hero.Recalculate();
    EXPECT_EQ(hero.HitPointsBase(), c.base) << c.con;
    EXPECT_EQ(hero.HitPointsTotal(), c.total) << c.con;
    EXPECT_EQ(hero.HitPointsFromConstitution(), c.fromCon) << c.con;
  }
}

TEST_F(CharacterTest, SavesAddTheCharismaModifierForSomeClasses) {
  TBaseClass* paladin = MakeClass("Paladin", 10, 1, 2);
  paladin->LevelAt(1).Saves.Fortitude = 2;
  // The values run STR, DEX, CON, INT, WIS, CHA, so the modifiers used below are DEX +1, CON +2,
  // WIS -1 and CHA +2.
  SetBase(10, 12, 14, 10, 8, 14);
  hero.AddClass(paladin);
  hero.Recalculate();
  EXPECT_EQ(hero.SaveBonusFromCharisma(), 0);
  EXPECT_EQ(hero.FortitudeSave(), 2 + 2);
  EXPECT_EQ(hero.ReflexSave(), 1);
  EXPECT_EQ(hero.WillSave(), -1);
  // The flag is read when a save is asked for, so no Recalculate is needed. It adds the same +2 to
  // all saves, here Fortitude 4 to 6 and Will -1 to 1.
  paladin->CharismaToSaves = true;
  EXPECT_EQ(hero.FortitudeSave(), 2 + 2 + 2);
  EXPECT_EQ(hero.WillSave(), -1 + 2);
  hero.BaseEffects.Abilities.Charisma = 8;  // divine grace is a bonus only
  hero.Recalculate();
  EXPECT_EQ(hero.SaveBonusFromCharisma(), 0);
  EXPECT_EQ(hero.ReflexSave(), 1);
}

TEST_F(CharacterTest, ArmorClassWithArmourShieldSizeAndWisdom) {
  // Dexterity 16 gives +3 and Wisdom 14 gives +2.
  SetBase(10, 16, 10, 10, 14, 10);
  hero.SetRace(human);
  hero.AddClass(fighter);
  hero.Recalculate();
  EXPECT_EQ(hero.TotalArmorClass(), 10 + 3);
  Wear(chainmail);
  hero.Recalculate();
  // The chainmail caps the Dexterity bonus at 2, so one of the 3 points is lost while it is worn.
  EXPECT_EQ(hero.DexterityToAC(), 2);
  EXPECT_EQ(hero.ArmorAC(), 5);
  EXPECT_EQ(hero.TotalArmorClass(), 10 + 2 + 5);
  Wear(shield);
  // Armour class is worked out from what is worn at the time of the call, so the shield counts
  // without another Recalculate.
  EXPECT_EQ(hero.ShieldAC(), 2);
  EXPECT_EQ(hero.TotalArmorClass(), 19);
  // An armour without a limit (-1) keeps the whole bonus.
  hero.WornArmor()->MaxDexBonus = -1;
  EXPECT_EQ(hero.DexterityToAC(), 3);
  // Wisdom to armour class is the monk's, and lost in armour.
  fighter->WisdomToArmorClass = true;
  EXPECT_EQ(hero.WisdomToAC(), 0);
  EXPECT_EQ(hero.TotalArmorClass(), 10 + 3 + 5 + 2);
  fighter->WisdomToArmorClass = false;
  hero.SetRace(halfling);
  hero.Recalculate();
  // The last 1 is the size modifier of the halfling. The base 10 comes from the race's data, so
  // changing the race can take it away.
  EXPECT_EQ(hero.TotalArmorClass(), 3 + 5 + 2 + 1);  // halflings bring no base 10 here
}

TEST_F(CharacterTest, ArmourSpeedColumnsScaleFromTheRaceSpeed) {
  // In spite of the name, the two columns hold the speed that is left in this armour: 20 for a
  // base of 30 and 15 for a base of 20.
  chainmail->SpeedPenalty30 = 20;
  chainmail->SpeedPenalty20 = 15;
  TBaseRace* centaur = World().FindOrCreateRace("Centaur");
  centaur->Points.Speed = 50;
  TBaseRace* snail = World().FindOrCreateRace("Snail");
  snail->Points.Speed = 10;
  // No speed is set for this race. Its 0 must stay 0 and not turn negative under the armour.
  TBaseRace* statue = World().FindOrCreateRace("Statue");
  struct Case {
    TBaseRace* race;
    int speed;
  };
  // Races between or outside the columns lose a matching amount: the centaur drops by 10 from 50,
  // as a base of 30 does, and the snail by 5 from 10, as a base of 20 does.
  for (const Case& c : std::vector<Case>{{human, 20}, {halfling, 15}, {centaur, 40}, {snail, 5}, {statue, 0}}) {
    hero.Reset();
    hero.SetRace(c.race);
    hero.AddClass(fighter);
    Wear(chainmail);
    hero.Recalculate();
    EXPECT_EQ(hero.MovementSpeed(), c.speed) << c.race->GetName();
  }
  // Zero columns (a shield, or armour of an older world) slow nobody.
  chainmail->SpeedPenalty30 = chainmail->SpeedPenalty20 = 0;
  hero.Reset();
  hero.SetRace(human);
  hero.AddClass(fighter);
  Wear(chainmail);
  hero.Recalculate();
  EXPECT_EQ(hero.MovementSpeed(), 30);
}

// The monk's bonus grows with the level and depends on the base speed. A human gets nothing at
// level 1, 10 at level 3 and 60 at level 20, while the halfling at level 9 goes from 20 to 40.
TEST_F(CharacterTest, MonkSpeedTable) {
  TBaseClass* monk = MakeClass("Monk", 8, 0, 4);
  // This flag is what switches the speed table on, as the last check of the test confirms.
  monk->MonkAttacks = 1;
  struct Case {
    TBaseRace* race;
    int level, speed;
  };
  for (const Case& c : std::vector<Case>{{human, 1, 30}, {human, 3, 40}, {human, 20, 90}, {halfling, 9, 40}}) {
    hero.Reset();
    hero.SetRace(c.race);
    hero.AddClass(monk)->SetLevel(c.level);
    hero.Recalculate();
    EXPECT_EQ(hero.MovementSpeed(), c.speed) << c.race->GetName() << " " << c.level;
  }
  monk->MonkAttacks = 0;
  monk->MonkSpeed = 1;  // the unarmed table, not the speed
  // The hero is still the level 9 halfling of the last case. Without MonkAttacks the speed falls
  // back to the race's 20.
  hero.Recalculate();
  EXPECT_EQ(hero.MovementSpeed(), 20);
}

// ---- spells --------------------------------------------------------------------------------------

TEST_F(CharacterTest, SpellsPerDayWithBonusSpells) {
  TBaseClass* sorcerer = MakeClass("Sorcerer", 4, 0, 2);
  // The number is the zero-based index of the casting ability, here Charisma.
  sorcerer->CastingAbility = 5;
  TLevel& first = sorcerer->LevelAt(1);
  // -1 means no spells of that level, while 0 means none from the class but room for bonus spells,
  // shown as "0+3".
  const int perDay[10] = {5, 2, 1, -1, -1, -1, -1, 0, -1, 0};
  for (int s = 0; s < 10; ++s) first.Points.SetArcane(s, perDay[s]);
  TTrainedClass* cls = hero.AddClass(sorcerer);
  struct Case {
    int charisma, level;
    std::string text;
  };
  // The bonus is written after a plus sign and left out when it is 0. Charisma 12 gives one bonus
  // spell at level 1 but none at level 2, where the modifier of 1 is below the spell level. Level
  // 0 gets no bonus, and a negative modifier takes nothing away.
  const std::vector<Case> cases = {
      {12, 1, "2+1"}, {12, 0, "5"},   {12, 2, "1"},   {8, 1, "2"},
      {50, 1, "2+5"}, {50, 9, "0+3"}, {38, 7, "0+3"}, {37, 7, "0+2"},
  };
  for (const Case& c : cases) {
    hero.BaseEffects.Abilities.Charisma = c.charisma;
    hero.Recalculate();
    EXPECT_EQ(hero.SpellsPerDayText(cls, c.level), c.text) << "CHA " << c.charisma << " level " << c.level;
  }
  hero.BaseEffects.Abilities.Charisma = 12;
  hero.Recalculate();
  // 10 plus spell level 3 plus the Charisma modifier of 1.
  EXPECT_EQ(hero.SpellDC(cls, 3), 14);
  sorcerer->CastingAbility = 9;  // no such ability: no modifier
  EXPECT_EQ(hero.SpellsPerDayText(cls, 1), "2");
  EXPECT_EQ(hero.SpellDC(cls, 3), 13);
  // Spell levels run from 0 to 9, so asking for 10 gives an empty text instead of reading past the
  // table.
  EXPECT_EQ(hero.SpellsPerDayText(cls, 10), "");
}

TEST_F(CharacterTest, AutomaticSpellsAreAllCastableSpellsOfTheClass) {
  TBaseClass* druid = MakeClass("Druid", 8, 0, 4);
  druid->AllClassSpells = 1;
  // Slots exist for spell levels 0 and 1. That keeps fireball, a level 3 spell, out of the
  // automatic list.
  druid->LevelAt(1).Points.SetArcane(0, 3);
  druid->LevelAt(1).Points.SetArcane(1, 1);
  TBaseSpell* light = World().FindOrCreateSpell("Light");
  light->Levels.Add(druid, "", 0);
  TBaseSpell* bless = World().FindOrCreateSpell("Bless");
  bless->Levels.Add(druid, "", 1);
  TBaseSpell* fireball = World().FindOrCreateSpell("Fireball");
  fireball->Levels.Add(druid, "", 3);
  TBaseSpell* sunburst = World().FindOrCreateSpell("Sunburst");
  // This entry belongs to a domain and has no class. Its level would be castable, so the missing
  // class is the one thing that keeps it out.
  sunburst->Levels.Add(nullptr, "Sun", 1);

  TTrainedClass* cls = hero.AddClass(druid);
  // A hand-picked spell beforehand shows that FillAutomaticSpells replaces the list: fireball is
  // gone afterwards.
  hero.AddSpell(druid, fireball, 3);
  hero.Recalculate();
  hero.FillAutomaticSpells(cls);
  ASSERT_EQ(cls->KnownSpells.Count(), 2);
  EXPECT_EQ(cls->KnownSpells.Items(0)->Spell, light);
  EXPECT_EQ(cls->KnownSpells.Items(0)->SpellLevel, 0);
  EXPECT_EQ(cls->KnownSpells.Items(1)->Spell, bless);
  EXPECT_EQ(cls->KnownSpells.Items(1)->SpellLevel, 1);

  // A class without the flag keeps what the player chose.
  TTrainedClass* w = hero.AddClass(wizard);
  TTrainedSpell* chosen = hero.AddSpell(wizard, fireball, 3);
  // The spell alone identifies the entry, so another level still returns the first one. A class
  // the hero lacks gives null.
  EXPECT_EQ(hero.AddSpell(wizard, fireball, 2), chosen);
  EXPECT_EQ(hero.AddSpell(cleric, fireball, 2), nullptr);
  hero.FillAutomaticSpells(w);
  EXPECT_EQ(w->KnownSpells.Count(), 1);
}

// ---- money, reset, recalculation -------------------------------------------------------------------

TEST_F(CharacterTest, StartingMoneyIsRolledForTheFirstClassOnly) {
  fighter->GoldDice = 4;
  fighter->GoldDie = 1;  // every roll is 1
  fighter->GoldMultiplier = 10;
  // A roll replaces the whole purse, so this silver has to be gone after the first class is added.
  hero.Money.Silver = 7;
  hero.AddClass(fighter);
  EXPECT_EQ(hero.Money.Gold, 40);
  EXPECT_EQ(hero.Money.Silver, 0);
  wizard->GoldDice = 3;
  wizard->GoldDie = 1;
  wizard->GoldMultiplier = 100;
  // A roll here would give 3 x 1 x 100 = 300. The 40 shows that a second class leaves the purse
  // alone.
  hero.AddClass(wizard);
  EXPECT_EQ(hero.Money.Gold, 40);
  fighter->GoldDie = 0;  // a die below 1 adds nothing
  hero.RollStartingMoney();
  EXPECT_EQ(hero.Money.Gold, 0);
  fighter->GoldDie = 6;
  // 4 dice of 6 give 4 to 24, times 10. The rolls are random, so just the range and the multiple
  // of 10 can be checked.
  for (int i = 0; i < 20; ++i) {
    hero.RollStartingMoney();
    EXPECT_GE(hero.Money.Gold, 40);
    EXPECT_LE(hero.Money.Gold, 240);
    EXPECT_EQ(hero.Money.Gold % 10, 0);
  }
}

// A dice count no world may hold is refused at once and leaves the purse alone.
TEST_F(CharacterTest, StartingMoneyRefusesAHugeDiceCount) {
  fighter->GoldDie = 1;
  fighter->GoldMultiplier = 1;
  // The limit itself is allowed: with die and multiplier at 1, the gold of 1000 equals the number
  // of dice.
  fighter->GoldDice = TBaseClass::MaxGoldDice;
  hero.AddClass(fighter);
  EXPECT_EQ(hero.Money.Gold, 1000);
  hero.Money.Silver = 3;
  fighter->GoldDice = TBaseClass::MaxGoldDice + 1;
  // The count is checked before the purse is cleared. The 3 silver, which a completed roll would
  // wipe, proves that order.
  EXPECT_THROW(hero.RollStartingMoney(), DNDException);
  EXPECT_EQ(hero.Money.Gold, 1000);
  EXPECT_EQ(hero.Money.Silver, 3);
}

// Levels below 2 give 0 and levels above 20 keep the value of level 20, so no level, however
// large, reads outside the table.
TEST(Wealth, ByLevelFollowsTheTable) {
  // Character level, wealth in gold pieces; 1st level rolls the class's gold instead.
  const std::vector<std::pair<std::int32_t, std::int32_t>> table = {
      {-3, 0},      {0, 0},       {1, 0},       {2, 900},     {3, 2700},    {4, 5400},    {5, 9000},
      {6, 13000},   {7, 19000},   {8, 27000},   {9, 36000},   {10, 49000},  {11, 66000},  {12, 88000},
      {13, 110000}, {14, 150000}, {15, 200000}, {16, 260000}, {17, 340000}, {18, 440000}, {19, 580000},
      {20, 760000}, {21, 760000}, {INT32_MAX, 760000}};
  for (const auto& [level, gp] : table) EXPECT_EQ(WealthByLevel(level), gp) << level;
  // GoldText groups thousands with a comma and leaves shorter numbers plain.
  EXPECT_EQ(GoldText(9000), "9,000 gp");
  EXPECT_EQ(GoldText(760000), "760,000 gp");
  EXPECT_EQ(GoldText(150), "150 gp");
  EXPECT_EQ(GoldText(0), "0 gp");
}

// A ranger made at 5th level: the first class's 150 gp rolled when the class
// came, 9,000 gp by the wealth for the level.
TEST_F(CharacterTest, StartingWealthByLevelReplacesTheRolledGold) {
  fighter->GoldDice = 6;
  fighter->GoldDie = 1;  // every roll is 1
  fighter->GoldMultiplier = 25;
  hero.SetRace(human);
  // Four fighter levels and one wizard level make character level 5. The gold comes from the
  // fighter, the first class: 6 x 1 x 25 = 150.
  hero.AddClass(fighter)->SetLevel(4);
  hero.AddClass(wizard);
  EXPECT_EQ(hero.Money.Gold, 150);
  ASSERT_TRUE(hero.TakeWealthByLevel());
  EXPECT_EQ(hero.Money.Platinum, 0);
  EXPECT_EQ(hero.Money.Gold, 9000);
  EXPECT_EQ(hero.Money.TotalCopper(), 900000);
  // Going back to rolled gold replaces the 9000 instead of adding to it. The die of 1 makes the
  // new roll predictable.
  ASSERT_TRUE(hero.TakeRolledGold());
  EXPECT_EQ(hero.Money.Gold, 150);
  EXPECT_EQ(hero.Money.TotalCopper(), 15000);

  // A race with a level cost counts toward the character level.
  human->LevelCost = 2;
  ASSERT_TRUE(hero.TakeWealthByLevel());
  EXPECT_EQ(hero.Money.Gold, 19000);
  // The cost must be gone before the next step, or the character would not count as 1st level
  // there.
  human->LevelCost = 0;

  // At 1st level the table gives the class's gold.
  ASSERT_TRUE(hero.RemoveClass(hero.Classes.Last()));
  hero.Classes.First()->SetLevel(1);
  hero.Money.Clear();
  ASSERT_TRUE(hero.TakeWealthByLevel());
  EXPECT_EQ(hero.Money.Gold, 150);
}

// What is already carried was bought out of the starting money.
TEST_F(CharacterTest, StartingWealthPaysForWhatIsCarried) {
  hero.SetRace(human);
  // Level 2 gives 900 gp, or 90000 copper, the sum that all the deductions below start from.
  hero.AddClass(fighter)->SetLevel(2);
  longsword->Cost.Gold = 15;
  longsword->Cost.Silver = 5;
  chainmail->Cost.Gold = 150;
  ASSERT_TRUE(hero.Buy(longsword, true));
  ASSERT_TRUE(hero.Buy(longsword, true));
  ASSERT_TRUE(hero.Buy(chainmail, true));
  // Equipping moves things into combat kits, so the worth has to cover the kits as well as the
  // inventory.
  ASSERT_TRUE(hero.Equip(hero.Inventory.Last(), 0));
  ASSERT_TRUE(hero.Equip(hero.Inventory.First(), 3));  // a hidden kit is carried too
  // In copper: two longswords at 1550 and a chainmail at 15000.
  EXPECT_EQ(hero.CarriedWorth(), 18100);
  ASSERT_TRUE(hero.TakeWealthByLevel());
  // 900 gp less 181 gp: 719 gp, in the coins the table uses.
  EXPECT_EQ(hero.Money.Platinum, 0);
  EXPECT_EQ(hero.Money.Gold, 719);
  EXPECT_EQ(hero.Money.Silver, 0);
  EXPECT_EQ(hero.Money.Copper, 0);
  longsword->Cost.Copper = 3;
  ASSERT_TRUE(hero.Buy(longsword, true));
  ASSERT_TRUE(hero.TakeWealthByLevel());
  // Just the new sword costs 1553. The two bought earlier still count 1550 each, so an item keeps
  // the price it had when it was bought. The rest is 70347 copper, paid out as 703 gold, 4 silver
  // and 7 copper.
  EXPECT_EQ(hero.Money.TotalCopper(), 90000 - 18100 - 1553);
  EXPECT_EQ(hero.Money.Gold, 703);
  EXPECT_EQ(hero.Money.Silver, 4);
  EXPECT_EQ(hero.Money.Copper, 7);

  // Gear above the wealth: refused with a notice, the purse as it was.
  chainmail->Cost.Gold = 1000;
  ASSERT_TRUE(hero.Buy(chainmail, true));
  // The silver gives the purse a mark that a rewrite would remove, so the checks below can tell an
  // untouched purse from a new one of similar worth.
  hero.Money.Silver = 1;
  const TMoney before = hero.Money;
  EXPECT_FALSE(hero.TakeWealthByLevel());
  EXPECT_EQ(hero.Money.TotalCopper(), before.TotalCopper());
  EXPECT_EQ(hero.Money.Silver, 1);
  EXPECT_EQ(ui.Notice().Text, "What the character carries is worth more than 900 gp.");
  longsword->Cost.Clear();
  chainmail->Cost.Clear();
}

// Without a class there is nothing to roll: the purse stays as it is.
TEST_F(CharacterTest, StartingMoneyWithoutAClassLeavesThePurse) {
  hero.SetRace(human);
  hero.Money.Clear();
  hero.Money.Gold = 40;
  EXPECT_FALSE(hero.TakeRolledGold());
  EXPECT_EQ(hero.Money.Gold, 40);
  EXPECT_EQ(ui.Notice().Text, "Choose a class first: starting money comes with it.");
  // The level table would give 0 here. Refusing instead keeps the 40 gold from being wiped.
  EXPECT_FALSE(hero.TakeWealthByLevel());
  EXPECT_EQ(hero.Money.Gold, 40);
}

TEST_F(CharacterTest, ResetKeepsWieldingCampaignAndTexts) {
  int changes = 0;
  hero.OnChange = [&] { ++changes; };
  hero.SetName("Aldo");
  hero.SetRace(human);
  hero.AddClass(fighter);
  hero.LearnFeat(alertness, "");
  hero.Buy(longsword, true);
  Wear(dagger);
  hero.Alignment = AlignmentCode(4);
  hero.AbilityIncreases = {1, 1, 1, 1, 1};
  hero.BaseEffects.Abilities.Strength = 17;
  hero.Specialisation = "Evocation";
  hero.DualWield = 1;
  hero.TwoHandedWield = 1;
  hero.CampaignFile = "home.tw3";
  hero.History = "Born\r\nRaised";
  // The setup calls above may fire change events too, so the count starts again right before
  // Reset, which must report all its changes as one event.
  changes = 0;
  hero.Reset();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(hero.GetName(), "");
  EXPECT_EQ(hero.Race, nullptr);
  EXPECT_TRUE(hero.Classes.Empty());
  EXPECT_TRUE(hero.LearnedFeats.Empty());
  EXPECT_TRUE(hero.Inventory.Empty());
  EXPECT_TRUE(hero.CombatKits[0].Empty());
  EXPECT_EQ(hero.Alignment, 0);
  EXPECT_EQ(hero.AbilityIncreases, (std::array<std::int32_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(hero.BaseEffects.Abilities.Strength, 10);
  EXPECT_EQ(hero.Specialisation, "");
  // The domains go back to the first real names of the world's list, not to empty text.
  EXPECT_EQ(hero.Domain1, "Fire");
  EXPECT_EQ(hero.Domain2, "Sun");
  EXPECT_EQ(hero.DualWield, 1);
  EXPECT_EQ(hero.TwoHandedWield, 1);
  EXPECT_EQ(hero.CampaignFile, "home.tw3");
  EXPECT_EQ(hero.History, "Born\r\nRaised");
  EXPECT_TRUE(hero.Modified());  // what it keeps is not a new character's
}

// The first entry of the list is the placeholder and is skipped: the second becomes Domain1 and
// the third Domain2. A missing entry gives an empty name, and an empty list gives two.
TEST_F(CharacterTest, ResetOnAWorldWithFewDomainsGivesEmptyNames) {
  World().Domains.Clear();
  World().FindOrCreateDomain("(none)");
  World().FindOrCreateDomain("Fire");
  hero.Reset();
  EXPECT_EQ(hero.Domain1, "Fire");
  EXPECT_EQ(hero.Domain2, "");
  World().Domains.Clear();
  hero.Reset();
  EXPECT_EQ(hero.Domain1, "");
}

// One guard is shared by all characters. While one recalculates, a nested call for the same or
// another character returns at once, which keeps change handlers from recursing without end.
TEST_F(CharacterTest, RecalculateIgnoresNestedCallsFromAnyCharacter) {
  TCharacter other;
  int calls = 0;
  hero.BaseEffects.Abilities.Intelligence = 1;  // the floor fires a change event
  hero.OnChange = [&] {
    ++calls;
    hero.Recalculate();
    other.Recalculate();
  };
  hero.Recalculate();
  EXPECT_GT(calls, 0);
  EXPECT_EQ(hero.Abilities.Intelligence, 3);
  // 0 is the value before a first recalculation, whereas a completed one gives 10.
  EXPECT_EQ(other.Abilities.Strength, 0);  // its call returned at once
  // The handler refers to local variables of this test, while hero outlives the test body, so it
  // has to be detached.
  hero.OnChange = nullptr;
  other.Recalculate();
  EXPECT_EQ(other.Abilities.Strength, 10);
}

// If the exception left the guard set, later calls would return at once and the level would not
// reach 5.
TEST_F(CharacterTest, AFailedRecalculationReleasesTheGuard) {
  TTrainedClass* cls = hero.AddClass(fighter);
  // Writing the field directly goes around SetLevel, so the bad value first meets a check inside
  // Recalculate.
  cls->Level = 25;  // only a file can hold this
  try {
    hero.Recalculate();
    FAIL() << "expected the level error";
  } catch (const DNDException& e) {
    EXPECT_STREQ(e.what(), "Level higher than maximum levels");
  }
  cls->Level = 5;
  hero.Recalculate();
  EXPECT_EQ(hero.Points.Level, 5);
  EXPECT_EQ(hero.BaseAttack(0), 5);
}

TEST_F(CharacterTest, ClassFlagsAndAlignments) {
  // ForbiddenAlignments has one bit per alignment index, so this forbids index 4.
  cleric->ForbiddenAlignments = 1 << 4;
  EXPECT_FALSE(hero.CanSpecialise());
  hero.AddClass(cleric);
  EXPECT_TRUE(hero.CanSelectDomains());
  EXPECT_FALSE(hero.CanSpecialise());
  EXPECT_TRUE(hero.AlignmentForbidden(4));
  EXPECT_FALSE(hero.AlignmentForbidden(3));
  hero.AddClass(wizard);
  EXPECT_TRUE(hero.CanSpecialise());
  // A code is a single bit one place above its index: index 0 gives 2 and index 8 gives 512. This
  // differs from the bits of ForbiddenAlignments, so the two must not be mixed.
  EXPECT_EQ(AlignmentCode(0), 2);
  EXPECT_EQ(AlignmentCode(8), 512);
  EXPECT_EQ(AlignmentName(512), "Chaotic Evil");
  EXPECT_EQ(AlignmentName(0), "");
  // 3 has two bits set and therefore names no single alignment.
  EXPECT_EQ(AlignmentName(3), "");
}

// The race's own level counts toward ClassLevelTotal, 3 + 1 = 4, and its level cost is added for
// CharacterLevel alone, 4 + 2 = 6. Neither counts in ClassLevelTotal before there is a class.
TEST_F(CharacterTest, LevelsCountTheRace) {
  human->Points.Level = 1;
  human->LevelCost = 2;
  EXPECT_EQ(hero.ClassLevelTotal(), 0);
  hero.SetRace(human);
  EXPECT_EQ(hero.ClassLevelTotal(), 0);  // no class: no levels at all
  hero.AddClass(fighter)->SetLevel(3);
  EXPECT_EQ(hero.ClassLevelTotal(), 4);
  EXPECT_EQ(hero.CharacterLevel(), 6);
  EXPECT_EQ(hero.AbilityBonusPoints(), 1);
  human->Points.Level = 0;
  human->LevelCost = 0;
}

TEST_F(CharacterTest, ExtraCasterLevelsStopAtLevelTwenty) {
  // Each wizard level adds one level-1 spell per day.
  for (int level = 2; level <= 20; ++level) wizard->LevelAt(level).Points.SetArcane(1, 1);
  TBaseClass* archmage = MakeClass("Archmage", 4, 0, 2);
  // Each archmage level raises the linked caster class by one level for its spells.
  for (int level = 1; level <= 20; ++level) archmage->LevelAt(level).Points.ExtraCasterLevel = 1;
  TTrainedClass* w = hero.AddClass(wizard);
  w->SetLevel(17);
  TTrainedClass* a = hero.AddClass(archmage);
  a->SetLevel(2);
  a->CasterClassName = "wizard";  // letter case does not matter
  hero.Recalculate();
  // The wizard's first level holds -1, levels 2 to 17 add 16, and the two archmage levels add 2
  // more.
  EXPECT_EQ(w->Points.GetArcane(1), -1 + 16 + 2);
  a->SetLevel(6);  // would reach level 23 of the wizard table
  hero.Recalculate();
  // 17 + 6 would be 23, but the table ends at 20, so levels 2 to 20 add 19 and the rest is
  // dropped.
  EXPECT_EQ(w->Points.GetArcane(1), -1 + 19);
  // The archmage raises another class and is not offered as a caster class itself.
  EXPECT_EQ(FillCasterClasses(hero), std::vector<std::string>{"Wizard"});
}

TEST_F(CharacterTest, AnAbilityGroupAbove255IsAClearError) {
  // The ability belongs to level 2, so the group is checked when that level is gathered. At level
  // 1 the same class recalculates without an error.
  AddAbility(fighter, 2, "Odd ability")->AbilityGroup = 300;
  hero.AddClass(fighter)->SetLevel(2);
  EXPECT_THROW(hero.Recalculate(), DNDException);
  hero.Classes.First()->SetLevel(1);
  EXPECT_NO_THROW(hero.Recalculate());
}

// A feat the race, a class level or a feat grants gives what it says,
// once, as a learned feat does.
TEST_F(CharacterTest, GrantedFeatsGiveTheirEffects) {
  TBaseFeat* steel = World().FindOrCreateFeat("Steel Mind");
  steel->Saves.Willpower = 1;
  TBaseFeat* keen = World().FindOrCreateFeat("Keen Eye");
  keen->FreeFeats.Add(steel);  // granted by a granted feat
  keen->Points.Initiative = 2;
  hero.SetRace(human);
  TTrainedClass* f = hero.AddClass(fighter);
  hero.Recalculate();
  // Both values are measured first, so the checks below compare differences and do not depend on
  // the fighter's own numbers.
  const int will = hero.WillSave();
  const int initiative = hero.Points.Initiative;

  // Learned before the world granted it: once.
  ASSERT_TRUE(hero.LearnFeat(steel, ""));
  hero.Recalculate();
  EXPECT_EQ(hero.WillSave(), will + 1);
  // The feat is now both learned and granted, and still has to count once.
  fighter->LevelAt(1).FreeFeats.Add(steel);
  hero.Recalculate();
  EXPECT_EQ(hero.WillSave(), will + 1);
  // A feat that may be taken again counts for the grant and for the learning.
  steel->ParameterSources |= psDoNotForceUniques;
  hero.Recalculate();
  EXPECT_EQ(hero.WillSave(), will + 2);
  steel->ParameterSources &= ~psDoNotForceUniques;

  hero.LearnedFeats.FreeAll();
  hero.Recalculate();
  EXPECT_EQ(hero.WillSave(), will + 1);  // the grant alone
  // Granted twice (the race as well): still once.
  human->FreeFeats.Add(steel);
  hero.Recalculate();
  EXPECT_EQ(hero.WillSave(), will + 1);
  human->FreeFeats.Clear();
  fighter->LevelAt(1).FreeFeats.Clear();
  hero.Recalculate();
  EXPECT_EQ(hero.WillSave(), will);

  // From level 2 of the class on, with the feat it grants in turn.
  fighter->LevelAt(2).FreeFeats.Add(keen);
  f->SetLevel(2);
  hero.Recalculate();
  // Level 2 of the fighter may change the Will save by itself, so a new reference is taken here
  // and not derived from the level 1 value.
  const int willAt2 = hero.WillSave();
  EXPECT_EQ(hero.Points.Initiative, initiative + 2);
  EXPECT_TRUE(hero.FreeFeats.Contains(steel));
  f->SetLevel(1);
  hero.Recalculate();
  EXPECT_EQ(hero.Points.Initiative, initiative);
  EXPECT_EQ(hero.WillSave(), will);
  fighter->LevelAt(2).FreeFeats.Clear();
  f->SetLevel(2);
  hero.Recalculate();
  // With the grant gone, the 1 point from the feat that came through the other feat must go too.
  EXPECT_EQ(hero.WillSave(), willAt2 - 1);
}
