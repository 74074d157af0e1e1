// Effect sets: parts, AddEffects, ClearEffects, requirements, dice, records.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ModelFixtures.h"
#include "model/DNDRandom.h"
#include "model/DNDWeapons.h"
#include "support/RecordingUserInterface.h"

namespace {

TEST(Abilities, SettersNotifyOnlyOnChange) {
  TAbilities a;
  int fired = 0;
  a.OnChange = [&] { ++fired; };
  a.SetStrength(12);
  a.SetStrength(12);
  a.Set(5, 7);
  // Two events for three calls: the repeated 12 is silent, and Set(5, 7) reaches Charisma, the
  // last of the indices 0 to 5.
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(a.Charisma, 7);
  EXPECT_EQ(a.StrengthModifier(), 1);
  // Modifiers round down: 7 gives -3 / 2 = -2, where plain integer division would give -1. For 12
  // the result is 2 / 2 = 1.
  EXPECT_EQ(a.CharismaModifier(), -2);
  EXPECT_THROW(a.Get(6), DNDException);
  a.RollAll();
  EXPECT_EQ(fired, 3);  // once for the whole roll
  // Clear changes the values without telling the listener, unlike RollAll, which tells it once.
  a.Clear();
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(a.Strength, 0);
}

TEST(OtherPoints, IndexedAccessorsCheckTheirRange) {
  TOtherPoints p;
  std::vector<int> notified;
  // The handler receives the index that changed. The second SetArcane(9, 2) changes nothing and is
  // not reported.
  p.OnChange = [&](int i) { notified.push_back(i); };
  p.SetToHit(4, 3);
  p.SetArcane(9, 2);
  p.SetArcane(9, 2);
  EXPECT_EQ(notified, (std::vector<int>{4, 9}));
  // Each call is paired with its exact message, because the text names the accessor that failed.
  // Valid indices are 0 to 4 for the attack tables and 0 to 9 for the spell tables.
  struct { std::function<void()> call; const char* text; } cases[] = {
      {[&] { p.GetToHit(5); }, "GetToHit out of Range"},
      {[&] { p.SetToHit(-1, 0); }, "SetToHit out of Range"},
      {[&] { p.GetDamage(5); }, "GetDamage out of Range"},
      {[&] { p.SetDamage(5, 0); }, "SetDamage out of Range"},
      {[&] { p.GetBareHandToHit(5); }, "GetBareHandToHit out of Range"},
      {[&] { p.SetBareHandToHit(5, 1); }, "SetBareHandToHit out of Range"},
      {[&] { p.GetArcane(10); }, "GetArcane out of Range"},
      {[&] { p.SetArcane(10, 1); }, "SetArcane out of Range"},
      {[&] { p.GetKnownArcane(-1); }, "GetKnownArcane out of Range"},
      {[&] { p.SetKnownArcane(10, 1); }, "SetKnownArcane out of Range"},
      {[&] { p.GetDivine(10); }, "GetDivine out of Range"},
      {[&] { p.SetDivine(10, 1); }, "SetDivine out of Range"},
  };
  for (auto& c : cases) {
    try {
      c.call();
      // A non-fatal failure lets the remaining cases run.
      ADD_FAILURE() << c.text << " not raised";
    } catch (const DNDException& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
  EXPECT_EQ(notified.size(), 2u);  // a failed setter changes nothing
}

TEST(OtherPoints, RecordKeepsDivineAndShortAttackCount) {
  TOtherPoints p;
  p.SkillPoints = 1;
  p.ExtraCasterLevel = 10;
  for (int i = 0; i < 5; ++i) {
    p.SetToHit(i, i + 1);
    p.SetDamage(i, 10 + i);
    p.SetBareHandToHit(i, 20 + i);
  }
  for (int i = 0; i < 10; ++i) {
    p.SetArcane(i, i);
    p.SetKnownArcane(i, -i);
  }
  p.SetDivine(3, 99);
  TDNDStream out;
  p.SaveToStream(out);
  // Ten single fields, the attack count, three tables of 5, the highest spell index and two tables
  // of 10 make 47 integers, or 188 bytes. Divine spells are not among them.
  EXPECT_EQ(out.Data().size(), 4u * (10 + 1 + 15 + 1 + 20));

  TOtherPoints r;
  // The 7 differs from the source's 99, so the check below can tell a kept value from one that was
  // read.
  r.SetDivine(3, 7);
  TWorld w;
  RoundTrip(p, r, w);
  EXPECT_EQ(r.SkillPoints, 1);
  EXPECT_EQ(r.ExtraCasterLevel, 10);
  EXPECT_EQ(r.GetDamage(4), 14);
  EXPECT_EQ(r.GetBareHandToHit(2), 22);
  EXPECT_EQ(r.GetKnownArcane(9), -9);
  EXPECT_EQ(r.GetDivine(3), 7);  // not in the file: kept

  // Attack count 3 fills attacks 0 to 2 only.
  TDNDStream shortOut;
  for (int i = 0; i < 10; ++i) shortOut.WriteInteger(0);
  shortOut.WriteInteger(3);
  for (int i = 0; i < 9; ++i) shortOut.WriteInteger(50);
  // This integer is the highest spell index, not a count, so -1 means that no spell entries
  // follow.
  shortOut.WriteInteger(-1);
  TDNDStream in(shortOut.Data());
  r.LoadFromStream(in);
  EXPECT_EQ(r.GetToHit(2), 50);
  // Attacks 3 and 4 keep the values 4 and 5 from the earlier read, and arcane entry 9 keeps its 9:
  // a short record overwrites only what it contains.
  EXPECT_EQ(r.GetToHit(3), 4);
  EXPECT_EQ(r.GetToHit(4), 5);
  EXPECT_EQ(r.GetArcane(9), 9);
}

// The table of the ten single fields is the file's order, each field once,
// and its setters tell OnChange as the named ones do.
// A damaged record fails where it goes wrong: the offset and the reason of
// the first integer that is missing or out of range.
TEST(OtherPoints, ADamagedRecordFailsAtItsFirstBadInteger) {
  struct Case {
    std::vector<std::int32_t> integers;
    std::string what;
    std::size_t offset;
  };
  // Ten valid single fields come first in each longer case, so the attack count always sits at
  // offset 40.
  std::vector<std::int32_t> fields(10, 1);
  auto with = [&](std::vector<std::int32_t> rest) {
    std::vector<std::int32_t> all = fields;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const std::string end = "unexpected end of file reading an integer";
  // The offset is where the bad integer starts, or where the data ends. Seven integers end at 28.
  // A spell index of 10 after ten fields, the count and three attack values starts at 14 * 4 = 56.
  // Index 2 announces two tables of three entries, but only three integers follow, so the data
  // ends at 18 * 4 = 72.
  const Case cases[] = {
      {std::vector<std::int32_t>(7, 1), end, 28},
      {with({6}), "SetToHit out of Range", 40},
      {with({-1}), "negative attack count -1", 40},
      {with({5, 1, 2, 3, 4}), end, 60},
      {with({1, 1, 2, 3, 10}), "SetArcane out of Range", 56},
      {with({1, 1, 2, 3, 2, 7, 7, 7}), end, 72},
  };
  for (const Case& c : cases) {
    TDNDStream out;
    out.WriteIntegers(c.integers.data(), c.integers.size());
    TDNDStream in(out.Data());
    TOtherPoints p;
    try {
      p.LoadFromStream(in);
      ADD_FAILURE() << c.what;
    } catch (const EDNDReadError& e) {
      EXPECT_EQ(e.What, c.what);
      EXPECT_EQ(e.Offset, c.offset) << c.what;
    }
  }
}

TEST(OtherPoints, TheFieldTableIsTheFileOrder) {
  TOtherPoints p;
  int told = 0;
  p.OnChange = [&](int) { ++told; };
  // Each field gets a value that names its place in the table, so two swapped fields would show up
  // in the stream comparison below.
  for (std::size_t f = 0; f < OtherPointsFields.size(); ++f)
    (p.*OtherPointsFields[f].Set)(static_cast<std::int32_t>(100 + f));
  EXPECT_EQ(told, 10);
  TDNDStream out;
  p.SaveToStream(out);
  TDNDStream in(out.Data());
  for (std::size_t f = 0; f < OtherPointsFields.size(); ++f) {
    EXPECT_EQ(in.ReadInteger(), static_cast<std::int32_t>(100 + f)) << OtherPointsFields[f].Name;
    EXPECT_EQ(p.*OtherPointsFields[f].Value, static_cast<std::int32_t>(100 + f));
  }
  // Fixes two places by name, the fourth and the last, so the table cannot be reordered together
  // with the file format unnoticed.
  EXPECT_EQ(p.HitPoints, 103);
  EXPECT_EQ(p.ExtraCasterLevel, 109);

  for (std::size_t t = 0; t < OtherPointsTables.size(); ++t) {
    const TOtherPointsTable& table = OtherPointsTables[t];
    // The value encodes table and entry: 1004 is entry 4 of table 1, damage, and 4009 is entry 9
    // of table 4, known arcane.
    for (int i = 0; i < table.Count; ++i) (p.*table.Set)(i, static_cast<std::int32_t>(1000 * t + i));
  }
  EXPECT_EQ(p.GetDamage(4), 1004);
  EXPECT_EQ(p.GetBareHandToHit(0), 2000);
  EXPECT_EQ(p.GetKnownArcane(9), 4009);
  // Count is one past the last valid index, so each getter has to refuse it.
  for (const TOtherPointsTable& table : OtherPointsTables)
    EXPECT_THROW((p.*table.Get)(table.Count), DNDException) << table.Name;
}

// Entries of 0 are held by no table; copies, reads and sums must still
// see every entry as it was set.
TEST(OtherPoints, CopiesReadsAndSumsKeepEveryEntry) {
  TOtherPoints p;
  p.SetToHit(1, 3);
  p.SetDivine(9, 4);
  TOtherPoints q(p);
  q.SetToHit(1, 0);
  EXPECT_EQ(p.GetToHit(1), 3);  // the copy has tables of its own
  EXPECT_EQ(q.GetToHit(1), 0);
  EXPECT_EQ(q.GetDivine(9), 4);
  // Assignment must carry zeros as well: p held 3 here and has to end at 0, not keep its old
  // entry.
  p = q;
  EXPECT_EQ(p.GetToHit(1), 0);
  EXPECT_EQ(p.GetDivine(9), 4);

  // A record of zeros read over held entries puts 0 into every one it holds.
  TOtherPoints zeros;
  TOtherPoints held;
  // A reader that skipped zeros in the record would leave this 5 and the 6 below in place.
  held.SetKnownArcane(2, 5);
  held.SetDamage(4, 6);
  TWorld w;
  RoundTrip(zeros, held, w);
  EXPECT_EQ(held.GetKnownArcane(2), 0);
  EXPECT_EQ(held.GetDamage(4), 0);

  // Sums with and without tables, and the sum of a set with itself.
  TOtherPoints none;
  TOtherPoints some;
  some.SetArcane(0, 2);
  // The target holds no table at this point, so the sum has to create one.
  none.Add(some);
  EXPECT_EQ(none.GetArcane(0), 2);
  some.Add(TOtherPoints());
  EXPECT_EQ(some.GetArcane(0), 2);
  // Source and target are the same object, so 2 must become exactly 4.
  some.Add(some);
  EXPECT_EQ(some.GetArcane(0), 4);
  some.Clear();
  EXPECT_EQ(some.GetArcane(0), 0);
  TDNDStream a, b;
  some.SaveToStream(a);
  TOtherPoints().SaveToStream(b);
  // A set that once held entries and was cleared writes the same bytes as one never used; how
  // zeros are held does not show in the file.
  EXPECT_EQ(a.Data(), b.Data());
}

// ---- AddEffects ---------------------------------------------------------------------------

TEST(AddEffects, SumsNumbersAndUnitesLists) {
  TWorld w;
  TAffected target, source;
  TLanguage* common = w.FindOrCreateLanguage("Common");
  TLanguage* elven = w.FindOrCreateLanguage("Elven");
  TBaseFeat* dodge = w.FindOrCreateFeat("Dodge");
  TWeapon* club = w.FindOrCreateWeapon("Club");
  TBaseSkill* climb = w.FindOrCreateSkill("Climb");
  target.FreeLanguages.Add(common);
  // Elven comes before the shared Common. The union keeps the target's order, skips Common and
  // appends Elven at index 1.
  source.FreeLanguages.Add(elven);
  source.FreeLanguages.Add(common);
  source.BonusFeats.Add(dodge);
  source.FreeWeapons.Add(club);
  source.Points.SetToHit(0, 2);
  // In a sum -1 is an ordinary number: 0 + -1 = -1.
  source.Points.SetArcane(9, -1);
  source.Points.SetDivine(1, 4);
  source.Points.Speed = 30;
  source.Abilities.Wisdom = 2;
  source.Saves.Reflex = 1;
  // The ranks are left as created, which is 1, and arrive in the target as 1.
  new TTrainedSkill(climb, &source.Skills);
  target.Points.SetToHit(0, 1);

  int skillEvents = 0;
  // The listener is set after the target has been prepared, so it counts only what AddEffects
  // does.
  target.Skills.OnChange = [&] { ++skillEvents; };
  AddEffects(target, source);
  EXPECT_EQ(target.Points.GetToHit(0), 3);
  EXPECT_EQ(target.Points.GetArcane(9), -1);
  EXPECT_EQ(target.Points.GetDivine(1), 4);
  EXPECT_EQ(target.Points.Speed, 30);
  EXPECT_EQ(target.Abilities.Wisdom, 2);
  EXPECT_EQ(target.Saves.Reflex, 1);
  ASSERT_EQ(target.FreeLanguages.Count(), 2);
  EXPECT_EQ(target.FreeLanguages.Items(1), elven);
  EXPECT_TRUE(target.BonusFeats.Contains(dodge));
  EXPECT_TRUE(target.FreeWeapons.Contains(club));
  ASSERT_EQ(target.Skills.Count(), 1);
  EXPECT_EQ(target.Skills.Items(0)->Ranks, 1);
  EXPECT_EQ(skillEvents, 1);
  EXPECT_EQ(target.Prerequisites->Points.Speed, 0);  // prerequisites not combined
}

TEST(AddEffects, SelfAdditionDoublesNumbersKeepsLists) {
  TWorld w;
  TAffected a;
  a.Points.SetToHit(1, 3);
  a.Points.Level = 2;
  a.Abilities.Strength = 5;
  a.Saves.Willpower = -2;
  a.FreeFeats.Add(w.FindOrCreateFeat("Dodge"));
  auto* s = new TTrainedSkill(w.FindOrCreateSkill("Climb"), &a.Skills);
  s->Ranks = 2;
  // The source changes while it is being read. Numbers must double exactly once, and the lists
  // must not grow while they are walked; the skill is matched with itself, so its ranks go from 2
  // to 4.
  AddEffects(a, a);
  EXPECT_EQ(a.Points.GetToHit(1), 6);
  EXPECT_EQ(a.Points.Level, 4);
  EXPECT_EQ(a.Abilities.Strength, 10);
  EXPECT_EQ(a.Saves.Willpower, -4);
  EXPECT_EQ(a.FreeFeats.Count(), 1);
  ASSERT_EQ(a.Skills.Count(), 1);
  EXPECT_EQ(a.Skills.Items(0)->Ranks, 4);
}

TEST(AddEffects, OverflowRaisesAndLeavesPartUnchanged) {
  TAffected target, source;
  target.Points.HitPoints = INT_MAX;
  target.Points.Speed = 5;
  source.Points.HitPoints = 1;
  source.Points.Speed = 5;
  EXPECT_THROW(AddEffects(target, source), EIntOverflow);
  EXPECT_EQ(target.Points.HitPoints, INT_MAX);
  // Only the hit points overflow, yet speed stays 5 and does not become 10: a part is written
  // either as a whole or not at all.
  EXPECT_EQ(target.Points.Speed, 5);

  // An overflow in the abilities (step 5) comes after points, languages,
  // skills and feats were added and before saves and the last lists.
  TWorld w;
  TAffected t2, s2;
  // The lower limit counts as well: INT_MIN + -1 cannot be represented.
  t2.Abilities.Dexterity = INT_MIN;
  s2.Abilities.Dexterity = -1;
  s2.Abilities.Strength = 1;
  s2.Points.Speed = 10;
  s2.Saves.Reflex = 1;
  s2.FreeLanguages.Add(w.FindOrCreateLanguage("Common"));
  s2.BonusFeats.Add(w.FindOrCreateFeat("Dodge"));
  s2.BonusLanguages.Add(w.FindOrCreateLanguage("Elven"));
  s2.FreeWeapons.Add(w.FindOrCreateWeapon("Club"));
  new TTrainedSkill(w.FindOrCreateSkill("Climb"), &s2.Skills);
  // Nothing is rolled back across parts. A caller that catches the exception holds a half-combined
  // target, with speed and skills added but saves and weapons missing.
  EXPECT_THROW(AddEffects(t2, s2), EIntOverflow);
  EXPECT_EQ(t2.Points.Speed, 10);
  EXPECT_EQ(t2.FreeLanguages.Count(), 1);
  EXPECT_EQ(t2.Skills.Count(), 1);
  EXPECT_EQ(t2.BonusFeats.Count(), 1);
  EXPECT_EQ(t2.Abilities.Strength, 0);  // the ability part is unchanged as a whole
  EXPECT_EQ(t2.Saves.Reflex, 0);
  EXPECT_EQ(t2.BonusLanguages.Count(), 0);
  EXPECT_EQ(t2.FreeWeapons.Count(), 0);
}

TEST(ClearEffects, EmptiesEffectsKeepsPrerequisites) {
  TWorld w;
  TBaseFeat feat;
  // The same kinds of values are set on the feat and on its prerequisites, so clearing the wrong
  // one of the two would be seen.
  feat.Points.Feats = 2;
  feat.Abilities.Charisma = 1;
  feat.FreeLanguages.Add(w.FindOrCreateLanguage("Common"));
  new TTrainedSkill(w.FindOrCreateSkill("Climb"), &feat.Skills);
  feat.Prerequisites->Abilities.Strength = 13;
  feat.Prerequisites->FreeFeats.Add(w.FindOrCreateFeat("Dodge"));
  feat.ClearEffects();
  EXPECT_EQ(feat.Points.Feats, 0);
  EXPECT_EQ(feat.Abilities.Charisma, 0);
  EXPECT_EQ(feat.FreeLanguages.Count(), 0);
  EXPECT_EQ(feat.Skills.Count(), 0);
  EXPECT_EQ(feat.Prerequisites->Abilities.Strength, 13);
  EXPECT_EQ(feat.Prerequisites->FreeFeats.Count(), 1);
  EXPECT_EQ(w.Languages.Count(), 1);  // the referenced objects are untouched
}

// A notifier keeps what it is given, a small callable or a large one, as
// its own through copies and moves; an empty one tests false.
TEST(Event, KeepsSmallAndLargeCallablesThroughCopiesAndMoves) {
  int total = 0;
  std::vector<int> seen;
  // The length also serves as a marker: the large callable adds 40 to its argument, so 2 is
  // recorded as 42.
  const std::string tag(40, 'x');  // too large a capture to be kept in place
  TIntNotifyEvent small = [&total](int v) { total += v; };
  TIntNotifyEvent large = [&seen, tag](int v) { seen.push_back(v + static_cast<int>(tag.size())); };
  TIntNotifyEvent copy = large;
  // Emptying the original must not reach the copy, which owns its callable and is called next.
  large = nullptr;
  EXPECT_FALSE(large);
  ASSERT_TRUE(copy);
  copy(2);
  EXPECT_EQ(seen, std::vector<int>{42});
  TIntNotifyEvent moved = std::move(copy);
  // A moved-from event tests false, so code that checks before calling does not call it.
  EXPECT_FALSE(copy);
  moved(1);
  EXPECT_EQ(seen, (std::vector<int>{42, 41}));

  TIntNotifyEvent smallCopy = small;
  small(3);
  smallCopy(4);
  EXPECT_EQ(total, 7);
  moved = small;  // the large one goes, the small one is copied in
  // Self-assignment must not destroy the callable before copying it. The next call still adds 1
  // and takes the total from 7 to 8, while seen stays at two entries because the large callable is
  // gone.
  moved = moved;
  moved(1);
  EXPECT_EQ(total, 8);
  EXPECT_EQ(seen.size(), 2u);

  // Each copy of a callable with a state of its own counts for itself.
  TNotifyEvent counter = [n = 0, &total]() mutable { total = ++n; };
  TNotifyEvent other = counter;
  counter();
  counter();
  other();
  EXPECT_EQ(total, 1);
  counter();
  EXPECT_EQ(total, 3);

  void (*none)(int) = nullptr;
  // A null function pointer has to become an empty event; stored as a callable, it would test true
  // and crash when called.
  TIntNotifyEvent fromNull = none;
  EXPECT_FALSE(fromNull);

  // A copied effect part keeps telling the same listener.
  TOtherPoints points;
  int told = 0;
  points.OnChange = [&told](int) { ++told; };
  // The callable is copied, but it captures told by reference, so both objects raise the same
  // counter.
  TOtherPoints copied = points;
  copied.SetSpeed(30);
  points.SetSpeed(20);
  EXPECT_EQ(told, 2);
}

TEST(Affected, PartsNotifyTheEffectSet) {
  TAffected a;
  int fired = 0;
  a.OnChange = [&] { ++fired; };
  a.Abilities.SetWisdom(3);
  a.Saves.SetReflex(1);
  a.Points.SetSpeed(20);
  a.Points.SetArcane(0, 1);
  TSkillList other;
  TBaseSkill skill;
  new TTrainedSkill(&skill, &other);
  // The list other does not belong to the effect set, so filling it above fires nothing. Merging
  // it in is the fifth event, after wisdom, reflex, speed and arcane.
  a.Skills.AddSkills(other);
  EXPECT_EQ(fired, 5);
  // skill is declared after other and is destroyed first, so the entry that refers to it is freed
  // while it still exists.
  other.FreeAll();
  // Prerequisites have none of their own, which ends the nesting of effect sets.
  EXPECT_EQ(a.Prerequisites->Prerequisites, nullptr);
}

// ---- requirements ---------------------------------------------------------------------------

class Requirements : public ::testing::Test {
protected:
  // The object is not passed to any call, yet CheckRequirements reports to it, so it has to exist
  // before a check runs.
  RecordingUserInterface ui;
  TWorld w;
  TBaseFeat feat;
  FakeCharacter hero;
  TPrerequisites& need() { return *feat.Prerequisites; }
  // A hidden notice reads as empty text, so a message left from an earlier check cannot satisfy a
  // comparison.
  std::string Notice() const { return ui.Notice().Visible ? ui.Notice().Text : std::string(); }
};

TEST_F(Requirements, ZeroRequirementsAlwaysMet) {
  hero.Abilities.Strength = 3;  // every other total is 0
  EXPECT_TRUE(feat.CheckRequirements(hero));
  EXPECT_FALSE(ui.Notice().Visible);
}

TEST_F(Requirements, FailingSaveSuppressesAbilityReport) {
  need().Saves.Willpower = 2;
  need().Saves.Fortitude = 3;
  need().Saves.Reflex = 1;
  need().Abilities.Strength = 13;
  // Reflex is met by an equal value and is missing from the report. Strength is short as well, 0
  // against 13, but abilities are not reported once a save has failed.
  hero.Saves.Reflex = 1;
  EXPECT_FALSE(feat.CheckRequirements(hero));
  EXPECT_EQ(ui.Notice().Title, "Unmet Requirements");
  EXPECT_EQ(Notice(), "Willpower 2, Fortitude 3");
}

TEST_F(Requirements, FirstMissingAbilityOnly) {
  // Both abilities are too low at first, and the report still stops at Dexterity. Equal values are
  // enough, as the second half shows.
  need().Abilities.Dexterity = 13;
  need().Abilities.Wisdom = 15;
  hero.Abilities.Dexterity = 12;
  EXPECT_FALSE(feat.CheckRequirements(hero));
  EXPECT_EQ(Notice(), "Dex 13+");
  hero.Abilities.Dexterity = 13;
  hero.Abilities.Wisdom = 15;
  EXPECT_TRUE(feat.CheckRequirements(hero));
  EXPECT_FALSE(ui.Notice().Visible);  // reset by the new check
}

TEST_F(Requirements, PointsAreComparedSilently) {
  need().Points.Level = 5;
  hero.Points.Level = 4;
  // A failed points requirement returns false without any notice, so a caller cannot rely on the
  // user having been told why.
  EXPECT_FALSE(feat.CheckRequirements(hero));
  EXPECT_FALSE(ui.Notice().Visible);
  need().Points.Level = 0;
  need().Points.Initiative = 3;  // not compared
  EXPECT_TRUE(feat.CheckRequirements(hero));
}

TEST_F(Requirements, CharacterOnlyItemsAreAllReported) {
  TBaseFeat* power = w.FindOrCreateFeat("Power Attack");
  TBaseFeat* cleave = w.FindOrCreateFeat("Cleave");
  TBaseFeat* dodge = w.FindOrCreateFeat("Dodge");
  TBaseSkill* perform = w.FindOrCreateSkill("Perform");
  need().Points.SetToHit(0, 4);
  need().Points.SetBareHandToHit(0, 2);
  need().FreeFeats.Add(power);
  need().FreeFeats.Add(cleave);
  need().FreeFeats.Add(dodge);
  auto* req = new TTrainedSkill(perform, &need().Skills);
  // Fractional ranks are compared and printed as they are, "(2.5)" in the notice.
  req->Ranks = 2.5;
  req->Parameter = "Lute";
  hero.Points.SetToHit(0, 3);
  hero.Points.SetBareHandToHit(0, 1);
  // A learned feat counts, so Cleave is absent from the list of missing items, while the feats on
  // either side of it are named.
  new TTrainedFeat(cleave, &hero.Learned);
  auto* have = new TTrainedSkill(perform, &hero.Skills);
  have->Ranks = 10;
  have->Parameter = "Drum";  // another parameter does not count
  EXPECT_FALSE(feat.CheckRequirements(hero));
  EXPECT_EQ(Notice(),
            "Base Attack Bonus +4, Base Unarmed Attack Bonus +2, Power Attack, Dodge, "
            "Perform (Lute)(2.5)");

  // Met through a class bonus feat, the effects' free feats, and the
  // attack bonus used for unarmed when unarmed is -1.
  TBaseClass cls;
  auto* trained = new TTrainedClass(&cls, &hero.Classes);
  new TTrainedFeat(power, &trained->LearnedBonusFeats);
  hero.FreeFeats.Add(dodge);
  hero.Points.SetToHit(0, 4);
  // With -1 for unarmed the attack bonus of 4 is compared with the required 2. A fallback that
  // tested for exactly -1 would fail the -2 case further down.
  hero.Points.SetBareHandToHit(0, -1);
  have->Parameter = "Lute";
  have->Ranks = 2.5;
  EXPECT_TRUE(feat.CheckRequirements(hero));
  EXPECT_FALSE(ui.Notice().Visible);
  // Two classes without unarmed attacks sum to -2: still "none", so the attack bonus counts.
  hero.Points.SetBareHandToHit(0, -2);
  EXPECT_TRUE(feat.CheckRequirements(hero));
}

TEST_F(Requirements, CrossClassRanksCountRaw) {
  TBaseSkill* hide = w.FindOrCreateSkill("Hide");
  new TTrainedSkill(hide, &need().Skills);
  need().Skills.Items(0)->Ranks = 4;
  auto* have = new TTrainedSkill(hide, &hero.Skills);
  have->Ranks = 4;
  have->CrossClass = true;
  // A cross-class skill shows half its ranks, 4 / 2 = 2. The check must use the 4 that are stored,
  // or the requirement would fail.
  EXPECT_EQ(have->GetDisplayValue(), 2);
  EXPECT_TRUE(feat.CheckRequirements(hero));
}

TEST_F(Requirements, NonCharacterSkipsCharacterItems) {
  // A plain effect set has no learned feats or classes to look through, so the attack bonus and
  // feat requirements are skipped and count as met.
  TAffected notACharacter;
  need().Points.SetToHit(0, 4);
  need().FreeFeats.Add(w.FindOrCreateFeat("Dodge"));
  EXPECT_TRUE(feat.CheckRequirements(notACharacter));
}

TEST_F(Requirements, ZeroAttackRequirementIsNotTested) {
  need().Points.SetToHit(0, 0);
  // Compared literally, -1 is below 0 and the check would fail. A requirement of 0 means there is
  // none.
  hero.Points.SetToHit(0, -1);
  EXPECT_TRUE(feat.CheckRequirements(hero));
}

// ---- dice -----------------------------------------------------------------------------------------

TEST(Dice, DropTheLowestRolls) {
  for (std::uint64_t seed : {1u, 2u, 3u, 42u, 1000u}) {
    SeedRandom(seed);
    int d[5];
    // The expected results are worked out from the same seed, so the two functions must draw their
    // dice through RollDie one after another, with no draws in between.
    for (int& x : d) x = RollDie(6);
    // The sum of the first four dice less their minimum: 2, 5, 3, 6 gives 16 - 2 = 14. If the
    // lowest value occurs twice, only one of the two is dropped.
    int four = d[0] + d[1] + d[2] + d[3] - std::min(std::min(d[0], d[1]), std::min(d[2], d[3]));
    std::vector<int> five(d, d + 5);
    std::sort(five.begin(), five.end());
    // Sorted upwards, the last three entries are the ones kept.
    int best3 = five[2] + five[3] + five[4];

    SeedRandom(seed);
    EXPECT_EQ(Roll4d6DropLowest(), four) << seed;
    // The generator is seeded again because the call before has already used up four numbers of
    // the sequence.
    SeedRandom(seed);
    EXPECT_EQ(Roll5d6DropTwoLowest(), best3) << seed;
  }
  // Three dice are kept, so each result lies between 3 and 18, whatever the seed.
  for (int i = 0; i < 200; ++i) {
    int r = Roll4d6DropLowest();
    ASSERT_GE(r, 3);
    ASSERT_LE(r, 18);
  }
}

// ---- record ----------------------------------------------------------------------------------------

TEST(AffectedRecord, RoundTripsWithPrerequisites) {
  TWorld w;
  TBaseFeat source;
  source.Tag = 9;
  source.Group = 2;
  source.SetStoredValue(1.5);
  source.SetName("Cleave");
  source.SetDescription("hit again");
  source.Abilities.Strength = 1;
  // The three saves differ, so an exchange of two of them on reading or writing is noticed.
  source.Saves.Fortitude = 1;
  source.Saves.Reflex = 2;
  source.Saves.Willpower = 3;
  source.FreeLanguages.Add(w.FindOrCreateLanguage("Orc"));
  source.SelectableFeats.Add(w.FindOrCreateFeat("A"));
  source.BonusFeats.Add(w.FindOrCreateFeat("B"));
  source.BonusLanguages.Add(w.FindOrCreateLanguage("Elven"));
  source.FreeWeapons.Add(w.FindOrCreateWeapon("Axe"));
  source.SelectableWeapons.Add(w.FindOrCreateWeapon("Bow"));
  source.Prerequisites->FreeFeats.Add(w.FindOrCreateFeat("Power Attack"));
  source.Prerequisites->Abilities.Strength = 13;
  source.Parameters = {"x", "y"};
  source.ParameterSources = psWorldSkills | psDoNotForceUniques;
  source.DrawFromFeat = "Weapon Focus";

  // The target starts out new, so the values checked below can only have come from the record.
  TBaseFeat target;
  RoundTrip(source, target, w);
  EXPECT_EQ(target.Tag, 9);
  EXPECT_EQ(target.Group, 2);
  EXPECT_EQ(target.GetStoredValue(), 1.5);
  EXPECT_EQ(target.GetName(), "Cleave");
  EXPECT_EQ(target.GetDescription(), "hit again");
  EXPECT_EQ(target.Saves.Reflex, 2);
  EXPECT_EQ(target.Saves.Willpower, 3);
  EXPECT_EQ(target.FreeLanguages.Items(0)->GetName(), "Orc");
  EXPECT_EQ(target.SelectableFeats.Items(0)->GetName(), "A");
  EXPECT_EQ(target.BonusFeats.Items(0)->GetName(), "B");
  EXPECT_EQ(target.BonusLanguages.Items(0)->GetName(), "Elven");
  EXPECT_EQ(target.FreeWeapons.Items(0)->GetName(), "Axe");
  EXPECT_EQ(target.SelectableWeapons.Items(0)->GetName(), "Bow");
  // Compares pointers: the feat read back is the world's own object, found by name, not a second
  // one.
  EXPECT_EQ(target.Prerequisites->FreeFeats.Items(0), w.FindOrCreateFeat("Power Attack"));
  EXPECT_EQ(target.Prerequisites->Abilities.Strength, 13);
  EXPECT_EQ(target.Parameters, source.Parameters);
  // The two source flags are single bits that combine to 3.
  EXPECT_EQ(target.ParameterSources, 3);
  EXPECT_EQ(target.DrawFromFeat, "Weapon Focus");

  // The saves are stored Fortitude, Reflex, Willpower.
  TDNDStream out;
  source.Saves.SaveToStream(out);
  // Each save takes four bytes with the lowest byte first. Changing the order or the width would
  // make existing files unreadable.
  EXPECT_EQ(out.Data(), Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
}

}  // namespace
