// Classes, trained classes, class abilities and races.
#include <gtest/gtest.h>

#include "ModelFixtures.h"
#include "model/DNDRandom.h"

namespace {

// Abilities land in the level's list in call order. Group 0 leaves an ability independent;
// abilities sharing another group number replace one another by level, as
// AbilityGroupsWalkedFromTheTopLevel shows. A level outside 1 to 20 makes LevelAt throw.
TClassAbility* AddAbility(TBaseClass& cls, int level, const std::string& name, int group,
                          bool optional = false) {
  auto* a = new TClassAbility;
  a->SetName(name);
  a->AbilityGroup = group;
  a->Optional = optional;
  cls.LevelAt(level).ClassAbilities.Add(a);
  return a;
}

// Keeps the list's order and its duplicates, so a comparison with the result checks both, not just
// membership.
std::vector<std::string> Names(const TClassAbilityList& list) {
  std::vector<std::string> names;
  for (TClassAbility* a : list) names.push_back(a->GetName());
  return names;
}

TEST(BaseClass, NewClassHasNoneInLevelOne) {
  TBaseClass cls;
  // Level 1 starts at -1, meaning "none", and the other levels at 0. Summing the levels therefore
  // leaves -1 wherever no level grants anything, which a total of 0 could not be told apart from.
  const TOtherPoints& one = cls.LevelAt(1).Points;
  const TOtherPoints& two = cls.LevelAt(2).Points;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(one.GetToHit(i), -1);
    EXPECT_EQ(one.GetBareHandToHit(i), -1);
    EXPECT_EQ(one.GetDamage(i), 0);
    EXPECT_EQ(two.GetToHit(i), 0);
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(one.GetArcane(i), -1);
    EXPECT_EQ(one.GetKnownArcane(i), -1);
    EXPECT_EQ(one.GetDivine(i), -1);
    EXPECT_EQ(cls.LevelAt(20).Points.GetArcane(i), 0);
  }
  // Levels are numbered from 1, so 0 and 21 are the nearest invalid values on either side.
  EXPECT_THROW(cls.LevelAt(0), DNDException);
  EXPECT_THROW(cls.LevelAt(21), DNDException);

  // With a null list the trained class stands alone. It starts at level 1, so ApplyTo adds just
  // that level's table and the hero's 0 becomes 0 + -1 = -1.
  TTrainedClass trained(&cls, nullptr);
  FakeCharacter hero;
  trained.ApplyTo(hero);
  EXPECT_EQ(trained.Points.GetToHit(0), -1);
  EXPECT_EQ(hero.Points.GetArcane(0), -1);
}

TEST(BaseClass, ClearEffectsClearsLevelsAndFlagsOnly) {
  TBaseClass cls;
  cls.Points.Feats = 1;  // base effects stay
  cls.LevelAt(3).Points.SkillPoints = 4;
  cls.CharismaToSaves = cls.WisdomToArmorClass = cls.DomainBonusSpell = true;
  cls.CanSpecialise = true;
  cls.ClearEffects();
  EXPECT_EQ(cls.Points.Feats, 1);
  EXPECT_EQ(cls.LevelAt(3).Points.SkillPoints, 0);
  // Clearing gives 0, not the -1 of a newly created class, so a cleared level 1 no longer says
  // "none".
  EXPECT_EQ(cls.LevelAt(1).Points.GetToHit(0), 0);
  EXPECT_FALSE(cls.CharismaToSaves || cls.WisdomToArmorClass || cls.DomainBonusSpell);
  EXPECT_TRUE(cls.CanSpecialise);
}

TEST(TrainedClass, SetLevelClampsAndKeepsRolls) {
  SeedRandom(7);
  TBaseClass cls;
  // The die is set before the trained class is created, because level 1 has its roll as soon as
  // the object exists.
  cls.HitDie = 8;
  TClassList list;
  int fired = 0;
  list.OnChange = [&] { ++fired; };
  // The constructor enters the object in the list it is given.
  auto* t = new TTrainedClass(&cls, &list);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(t->Level, 1);
  EXPECT_GE(t->HitPointRoll(1), 1);
  EXPECT_LE(t->HitPointRoll(1), 8);
  EXPECT_EQ(t->HitPointRoll(2), 0);

  t->SetLevel(3);
  // Levels 2 and 3 are given up and regained below. Their old rolls must come back, so that
  // lowering and raising a level cannot be used to roll again; a roll of 0 marks a level not
  // reached so far.
  std::array<int, 3> first = {t->HitPointRoll(1), t->HitPointRoll(2), t->HitPointRoll(3)};
  t->SetLevel(1);
  t->SetLevel(5);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t->HitPointRoll(i), first[i - 1]) << i;
  EXPECT_NE(t->HitPointRoll(4), 0);
  EXPECT_NE(t->HitPointRoll(5), 0);
  EXPECT_EQ(t->HitPointRoll(6), 0);

  // SetLevel clamps instead of throwing: 25 becomes 20, while 0 is accepted as it is.
  t->SetLevel(25);
  EXPECT_EQ(t->Level, 20);
  for (int i = 1; i <= 20; ++i) EXPECT_GE(t->HitPointRoll(i), 1);
  t->SetLevel(0);
  EXPECT_EQ(t->Level, 0);
  // The level is the rounded value, 2.6 giving 3, but the stored value keeps its fraction.
  t->SetValue(2.6);
  EXPECT_EQ(t->Level, 3);
  EXPECT_EQ(t->GetStoredValue(), 2.6);

  t->Points.SetSpeed(5);  // the effect set notifies its list
  // The count covers the whole test up to here, so neither joining the list nor the level changes
  // above told the list; only the points setter did.
  EXPECT_EQ(fired, 1);
  // The destructor takes the object out of its list, which leaves no dangling pointer behind.
  delete t;
  EXPECT_EQ(list.Count(), 0);

  TBaseClass noDie;
  TTrainedClass d(&noDie, nullptr);
  // A class without a hit die still gives 1 point at level 1, whereas a trained class without any
  // class gives 0.
  EXPECT_EQ(d.HitPointRoll(1), 1);
  TTrainedClass unassigned(nullptr, nullptr);
  EXPECT_EQ(unassigned.GetName(), "UnAssigned");
  EXPECT_EQ(unassigned.HitPointRoll(1), 0);
}

class ApplyTo : public ::testing::Test {
protected:
  // Members are destroyed in reverse order, so hero goes before cls and w, whose objects it refers
  // to. Keep this order when adding members.
  TWorld w;
  TBaseClass cls;
  FakeCharacter hero;
  TTrainedClass* trained = nullptr;
  void SetUp() override {
    cls.SetName("Wizard");
    trained = new TTrainedClass(&cls, &hero.Classes);
  }
};

TEST_F(ApplyTo, SumsLevelsIntoCharacterAndClass) {
  TBaseSkill* spellcraft = w.FindOrCreateSkill("Spellcraft");
  TBaseFeat* scribe = w.FindOrCreateFeat("Scribe Scroll");
  cls.FreeFeats.Add(scribe);          // base effects, once
  cls.Points.HitPoints = 1;
  // Setting 0 replaces the -1 of level 1. With level 2's 1 the total is 0 + 1 = 1; the second
  // attack is set nowhere and stays -1.
  cls.LevelAt(1).Points.SetToHit(0, 0);  // the first attack from level 1 on
  cls.LevelAt(2).Points.SetToHit(0, 1);
  cls.LevelAt(1).Points.SetArcane(0, 4);
  cls.LevelAt(2).Points.SetArcane(1, 2);  // level 1 keeps its -1 here
  cls.LevelAt(3).Points.SetArcane(1, 1);
  cls.LevelAt(1).Saves.Willpower = 2;
  cls.LevelAt(3).Saves.Willpower = 1;
  // Skills bought with the class have to reach the character's own skill list, ranks included.
  auto* bought = new TTrainedSkill(spellcraft, &trained->BoughtSkills);
  bought->Ranks = 4;
  trained->SetLevel(3);
  // ApplyTo adds to the character's level and does not overwrite it: 1 + 3 = 4.
  hero.Points.Level = 1;  // a race's level

  trained->ApplyTo(hero);
  EXPECT_EQ(hero.Points.Level, 4);
  EXPECT_EQ(hero.Points.HitPoints, 1);
  EXPECT_EQ(hero.Saves.Willpower, 3);
  EXPECT_EQ(hero.Points.GetToHit(0), 1);
  EXPECT_EQ(trained->Points.GetToHit(0), 1);
  EXPECT_EQ(trained->Points.GetToHit(1), -1);  // no second attack
  EXPECT_EQ(trained->Points.GetArcane(0), 4);
  EXPECT_EQ(trained->Points.GetArcane(1), -1 + 2 + 1);
  EXPECT_EQ(trained->Points.GetArcane(2), -1);
  EXPECT_EQ(trained->Points.HitPoints, 1);
  EXPECT_TRUE(trained->FreeFeats.Contains(scribe));
  EXPECT_TRUE(hero.FreeFeats.Contains(scribe));
  ASSERT_EQ(hero.Skills.Count(), 1);
  EXPECT_EQ(hero.Skills.Items(0)->Ranks, 4);

  // From a cleared state every time: the class's own totals do not grow.
  trained->ApplyTo(hero);
  // Adding onto the earlier totals would give 2 + 2 = 4 here and 1 + 1 = 2 for the hit points.
  EXPECT_EQ(trained->Points.GetArcane(1), 2);
  EXPECT_EQ(trained->Points.HitPoints, 1);
}

TEST_F(ApplyTo, AbilityGroupsWalkedFromTheTopLevel) {
  AddAbility(cls, 3, "Familiar I", 4);
  AddAbility(cls, 7, "Familiar II", 4);
  AddAbility(cls, 1, "Cantrips", 0);
  AddAbility(cls, 2, "Cantrips", 0);
  AddAbility(cls, 5, "Bonus Feat", 9, true);
  AddAbility(cls, 6, "Metamagic", 0, true);

  trained->SetLevel(7);
  trained->ApplyTo(hero);
  // Walking down from level 7, group 4 yields only its highest ability, Familiar II. Group 0 has
  // no such limit, so both Cantrips stay. Optional abilities go to the selectable list instead.
  EXPECT_EQ(Names(trained->FreeAbilities),
            (std::vector<std::string>{"Familiar II", "Cantrips", "Cantrips"}));
  // The order is by falling level: Metamagic is from level 6, Bonus Feat from level 5.
  EXPECT_EQ(Names(trained->SelectableAbilities),
            (std::vector<std::string>{"Metamagic", "Bonus Feat"}));

  // Familiar II and Metamagic are now out of reach, so group 4 falls back to Familiar I. The lists
  // are rebuilt on each call, not appended to.
  trained->SetLevel(5);
  trained->ApplyTo(hero);
  EXPECT_EQ(Names(trained->FreeAbilities),
            (std::vector<std::string>{"Familiar I", "Cantrips", "Cantrips"}));
  EXPECT_EQ(Names(trained->SelectableAbilities), (std::vector<std::string>{"Bonus Feat"}));

  // A group number that is too large stops ApplyTo with an exception; the ability is not just
  // passed over.
  AddAbility(cls, 1, "Broken", 256);
  EXPECT_THROW(trained->ApplyTo(hero), DNDException);
}

TEST_F(ApplyTo, LevelAboveTwentyStopsAfterBaseEffects) {
  cls.Points.Speed = 10;
  cls.LevelAt(1).Points.SkillPoints = 2;
  // Writing the field directly avoids the clamp in SetLevel.
  trained->Level = 21;  // only possible from a file
  try {
    trained->ApplyTo(hero);
    FAIL();
  } catch (const DNDException& e) {
    EXPECT_STREQ(e.what(), "Level higher than maximum levels");
  }
  // The base effects and the level count are added before the level is checked, and the exception
  // does not undo them. No level table has been added by then, so the skill points are still 0.
  EXPECT_EQ(hero.Points.Speed, 10);
  EXPECT_EQ(hero.Points.SkillPoints, 0);
  EXPECT_EQ(hero.Points.Level, 21);
}

TEST_F(ApplyTo, ExtraCasterLevelsAdvanceSpellsPerDayOnly) {
  for (int i = 1; i <= 20; ++i) {
    if (i > 1) {  // level 1 keeps its -1
      cls.LevelAt(i).Points.SetArcane(1, 1);
      cls.LevelAt(i).Points.SetKnownArcane(1, 1);
    }
    cls.LevelAt(i).Points.HitPoints = 1;
  }
  TBaseClass prestige;
  prestige.SetName("Archmage");
  prestige.LevelAt(1).Points.ExtraCasterLevel = 1;
  prestige.LevelAt(2).Points.ExtraCasterLevel = 1;
  prestige.LevelAt(3).Points.ExtraCasterLevel = 1;  // beyond its level: not counted
  auto* p = new TTrainedClass(&prestige, &hero.Classes);
  // At level 2 the prestige class grants 1 + 1 = 2 extra caster levels.
  p->SetLevel(2);
  p->CasterClassName = "WIZARD";  // letter case ignored
  trained->SetLevel(5);

  trained->ApplyTo(hero);
  // Levels 2 to 5 give 4, and the two extra caster levels read rows 6 and 7 of the table for 2
  // more, in total 5. Known spells stay at 3 and hit points at 5, as the extra rows count for
  // spells per day alone.
  EXPECT_EQ(trained->Points.GetArcane(1), -1 + 4 + 2);
  EXPECT_EQ(trained->Points.GetKnownArcane(1), -1 + 4);
  EXPECT_EQ(trained->Points.HitPoints, 5);

  // Past level 20 of the advanced class the table ends.
  trained->SetLevel(19);
  trained->ApplyTo(hero);
  EXPECT_EQ(trained->Points.GetArcane(1), -1 + 18 + 1);

  // Applying the whole list gathers them once: a second prestige class adds its own.
  trained->SetLevel(5);
  // The second prestige class stays at level 1 and grants one extra level, making 3 together with
  // the 2 from p.
  auto* q = new TTrainedClass(&prestige, &hero.Classes);
  q->CasterClassName = "Wizard";
  hero.Classes.ApplyAll(hero);
  EXPECT_EQ(trained->Points.GetArcane(1), -1 + 4 + 3);
}

TEST(ClassList, FindApplyAllFillStrings) {
  TBaseClass a, b;
  a.SetName("Fighter");
  b.SetName("Rogue");
  FakeCharacter hero;
  auto* ta = new TTrainedClass(&a, &hero.Classes);
  auto* tb = new TTrainedClass(&b, &hero.Classes);
  tb->SetLevel(2);
  EXPECT_EQ(hero.Classes.FindByClass(&b), tb);
  EXPECT_EQ(hero.Classes.FindByClass(nullptr), nullptr);
  hero.Classes.ApplyAll(hero);
  EXPECT_EQ(hero.Points.Level, 3);
  // The leftover entry must be gone afterwards: FillStrings replaces the contents instead of
  // appending.
  std::vector<std::pair<std::string, TTrainedClass*>> strings = {{"old", nullptr}};
  hero.Classes.FillStrings(strings);
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[0].first, "Fighter");
  EXPECT_EQ(strings[0].second, ta);
  EXPECT_EQ(strings[1].second, tb);

  TBaseSkill tumble;
  a.CrossClassSkills.Add(&tumble);
  // The answer depends on the class behind the trained entry: the same skill is cross-class for
  // the fighter and not for the rogue.
  EXPECT_TRUE(IsCrossClassSkill(*ta, &tumble));
  EXPECT_FALSE(IsCrossClassSkill(*tb, &tumble));
}

TEST(ClassRecord, RoundTripAndShortLevelCount) {
  TWorld w;
  TBaseClass& cls = *w.FindOrCreateClass("Monk");
  cls.CrossClassSkills.Add(w.FindOrCreateSkill("Hide"));
  cls.MainSkills.Add(w.FindOrCreateSkill("Tumble"));
  // The last attack of the last level is used, so a record that stops short of the end of the
  // level table is noticed.
  cls.LevelAt(20).Points.SetToHit(4, 7);
  AddAbility(cls, 20, "Perfect Self", 12);
  cls.ForbiddenAlignments = 0x1F0;
  cls.CanSelectDomains = true;
  cls.HitDie = 8;
  cls.CastingAbility = 4;
  cls.WisdomToArmorClass = true;
  cls.GoldDice = 5;
  cls.GoldDie = 4;
  cls.GoldMultiplier = 1;
  cls.MonkSpeed = 1;
  cls.MonkAttacks = 1;
  cls.MaxLevels = 20;
  cls.DivineSpells = true;
  cls.ParentCaster = 3;
  cls.Reserved = 9;
  cls.RaceLimit = "Human,Elf,";
  cls.PrestigeScript = {"a", "b"};

  TBaseClass back;
  RoundTrip(cls, back, w);
  EXPECT_EQ(back.CrossClassSkills.Items(0)->GetName(), "Hide");
  EXPECT_EQ(back.MainSkills.Items(0)->GetName(), "Tumble");
  EXPECT_EQ(back.LevelAt(20).Points.GetToHit(4), 7);
  EXPECT_EQ(Names(back.LevelAt(20).ClassAbilities), (std::vector<std::string>{"Perfect Self"}));
  EXPECT_EQ(back.LevelAt(20).ClassAbilities.Items(0)->AbilityGroup, 12);
  EXPECT_EQ(back.ForbiddenAlignments, 0x1F0);
  EXPECT_TRUE(back.CanSelectDomains);
  // Left at its default, this flag shows that it does not pick up the value of another flag.
  EXPECT_FALSE(back.CanSpecialise);
  EXPECT_EQ(back.HitDie, 8);
  EXPECT_EQ(back.CastingAbility, 4);
  EXPECT_TRUE(back.WisdomToArmorClass);
  EXPECT_EQ(back.GoldDice, 5);
  EXPECT_EQ(back.GoldDie, 4);
  EXPECT_EQ(back.MonkAttacks, 1);
  EXPECT_EQ(back.MaxLevels, 20);
  EXPECT_TRUE(back.DivineSpells);
  EXPECT_EQ(back.ParentCaster, 3);
  EXPECT_EQ(back.Reserved, 9);
  EXPECT_EQ(back.RaceLimit, "Human,Elf,");
  EXPECT_EQ(back.PrestigeScript, cls.PrestigeScript);

  // A record with one level: levels 2 to 20 stay as created.
  TBaseClass one;
  one.LevelAt(1).Points.SetToHit(0, 3);
  TDNDStream out;
  // The qualified call writes the effect part alone, without the fields the class adds. The lists,
  // the level count and one level then follow in record order.
  one.TAffected::SaveToStream(out);
  one.CrossClassSkills.SaveToStream(out);
  one.MainSkills.SaveToStream(out);
  out.WriteInteger(1);
  one.LevelAt(1).SaveToStream(out);
  TDNDStream tail;
  one.SaveToStream(tail);
  // The fields after the 20 levels are the last 8 + 4*7 + 1 + 4 + 1 + 4 + 4 bytes.
  const std::size_t tailSize = 4 + 1 + 1 + 4 + 4 + 1 + 1 + 1 + 7 * 4 + 1 + 4 + 1 + 4 + 4;
  std::string bytes = out.Data() + tail.Data().substr(tail.Data().size() - tailSize);
  TBaseClass target;
  // The 9 tells a level that was left alone from one that was reset to 0.
  target.LevelAt(2).Points.SetToHit(0, 9);
  TDNDStream in(bytes);
  in.SetLookup(w);
  target.LoadFromStream(in);
  // Reaching the end exactly shows that the reader follows the stored count and does not expect 20
  // levels.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(target.LevelAt(1).Points.GetToHit(0), 3);
  EXPECT_EQ(target.LevelAt(2).Points.GetToHit(0), 9);
}

TEST(ClassRecord, TrainedClassRoundTrip) {
  TWorld w;
  TBaseClass* cls = w.FindOrCreateClass("Cleric");
  cls->HitDie = 8;
  TClassList list;
  auto* t = new TTrainedClass(cls, &list);
  t->SetLevel(4);
  t->CasterClassName = "Wizard";
  // The constructor attaches the object to the list passed in, so the pointer need not be kept.
  new TTrainedSkill(w.FindOrCreateSkill("Heal"), &t->BoughtSkills);
  new TTrainedFeat(w.FindOrCreateFeat("Extra Turning"), &t->LearnedBonusFeats);
  auto* spell = new TTrainedSpell(w.FindOrCreateSpell("Bless"), &t->KnownSpells);
  spell->SpellLevel = 1;
  auto* chosen = new TClassAbility;
  chosen->SetName("Turn Undead");
  t->ChosenAbilities.Add(chosen);
  auto* unassigned = new TTrainedClass(nullptr, &list);
  unassigned->Level = 7;  // stored directly, not rolled

  TClassList back;
  RoundTrip(list, back, w);
  ASSERT_EQ(back.Count(), 2);
  TTrainedClass* b = back.Items(0);
  // The same pointer, not an equal copy: reading looks the class up in the world. The class count
  // below confirms that no second Cleric was created.
  EXPECT_EQ(b->BaseClass, cls);
  EXPECT_EQ(b->Level, 4);
  // All 20 rolls are compared, including the zeros above level 4.
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(b->HitPointRoll(i), t->HitPointRoll(i)) << i;
  EXPECT_EQ(b->CasterClassName, "Wizard");
  EXPECT_EQ(b->BoughtSkills.Items(0)->GetName(), "Heal");
  EXPECT_EQ(b->LearnedBonusFeats.Items(0)->GetName(), "Extra Turning");
  EXPECT_EQ(b->KnownSpells.Items(0)->GetName(), "Bless");
  EXPECT_EQ(b->KnownSpells.Items(0)->SpellLevel, 1);
  EXPECT_EQ(Names(b->ChosenAbilities), (std::vector<std::string>{"Turn Undead"}));
  EXPECT_EQ(back.Items(1)->BaseClass, nullptr);
  EXPECT_EQ(back.Items(1)->Level, 7);
  // Reading a level does not roll for it: the entry without a class comes back with level 7 and no
  // rolls.
  EXPECT_EQ(back.Items(1)->HitPointRoll(1), 0);
  EXPECT_EQ(w.Classes.Count(), 1);
  // A level no refresh could use is a read error.
  unassigned->Level = 30;
  TClassList refused;
  EXPECT_THROW(RoundTrip(list, refused, w), EDNDReadError);
  refused.FreeAll();
  list.FreeAll();
  back.FreeAll();
}

TEST(Race, RecordRoundTrip) {
  TWorld w;
  TBaseRace race;
  race.SetName("Gnome");
  race.FavoredClass = "Illusionist";
  race.Size = 3;
  race.RaceFlags = rfBonusSkillPoint;
  race.LevelCost = 1;
  race.Abilities.Constitution = 2;
  auto* ability = new TRaceAbility;
  ability->SetName("Low-light vision");
  race.RaceAbilities.Add(ability);
  TBaseRace back;
  RoundTrip(race, back, w);
  EXPECT_EQ(back.FavoredClass, "Illusionist");
  EXPECT_EQ(back.Size, 3);
  EXPECT_EQ(back.RaceFlags, 1);
  EXPECT_EQ(back.LevelCost, 1);
  EXPECT_EQ(back.Abilities.Constitution, 2);
  ASSERT_EQ(back.RaceAbilities.Count(), 1);
  EXPECT_EQ(back.RaceAbilities.Items(0)->GetName(), "Low-light vision");
  // Size is an index into SizeNames, where 3 stands for "Small".
  EXPECT_STREQ(SizeNames[static_cast<std::size_t>(back.Size)], "Small");
}

}  // namespace
