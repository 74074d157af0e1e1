// Rules object core: stepping and clamping, lists, lookups, helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <memory>
#include <cmath>

#include "ModelFixtures.h"
#include "model/DNDClasses.h"
#include "model/DNDObjects.h"
#include "model/DNDStream.h"
#include "world/DNDWorld.h"

namespace {

// Exercises the base object, the text type, the pointer lists, the world's lookups and the number
// helpers through their public calls. Many members live on the test's stack, which works because
// lists hold bare pointers and clearing them deletes nothing; FreeAll is the call that destroys.
// Several lookup tests fill the world's index first and then change names or lists directly, so an
// index that failed to notice would answer with the wrong pointer. The stepping cases give the
// settings, a direction and the value due after a single step.
struct StepCase {
  double start, step, minimum, maximum;
  bool increase;
  double expected;
};

class Stepping : public ::testing::TestWithParam<StepCase> {};

// One step adds or subtracts the step and then stops at the bound it would pass: 98 + 5 gives 100,
// not 103, and 2 - 5 gives 0, not -3. The bounds are set before the start value, so the value is
// placed within the range of its own case.
TEST_P(Stepping, LandsOnTheBound) {
  const StepCase& c = GetParam();
  TDNDObject o;
  o.SetStep(c.step);
  o.SetMinimum(c.minimum);
  o.SetMaximum(c.maximum);
  o.SetValue(c.start);
  if (c.increase)
    o.Increase();
  else
    o.Decrease();
  EXPECT_DOUBLE_EQ(o.GetValue(), c.expected);
}

// Each direction has an inner value, a start already on the bound and a step that overshoots. The
// last case adds a half step and a minimum of 1, so 3 - 0.5 must stay 2.5 and not be rounded to a
// whole number.
INSTANTIATE_TEST_SUITE_P(Objects, Stepping,
                         ::testing::Values(StepCase{5, 1, 0, 100, true, 6},
                                           StepCase{100, 1, 0, 100, true, 100},
                                           StepCase{98, 5, 0, 100, true, 100},
                                           StepCase{5, 1, 0, 100, false, 4},
                                           StepCase{0, 1, 0, 100, false, 0},
                                           StepCase{2, 5, 0, 100, false, 0},
                                           StepCase{3, 0.5, 1, 20, false, 2.5}));

// A fresh object reads 0 in a range of 0 to 100, so it already stands at its minimum before
// anything is set.
TEST(Objects, BoundsAndDefaults) {
  TDNDObject o;
  EXPECT_EQ(o.Tag, 0);
  EXPECT_EQ(o.Group, 0);
  EXPECT_EQ(o.GetStep(), 1.0);
  EXPECT_EQ(o.GetMinimum(), 0.0);
  EXPECT_EQ(o.GetMaximum(), 100.0);
  EXPECT_TRUE(o.AtMinimum());
  EXPECT_FALSE(o.AtMaximum());
  o.SetValue(100);
  EXPECT_TRUE(o.AtMaximum());
  EXPECT_FALSE(o.AtMinimum());
  EXPECT_TRUE(o.IsValid());
  EXPECT_EQ(o.GetDisplayValue(), 100);
}

// Texts of every length around the in-place limit keep their bytes through
// every way of making, copying and moving them.
TEST(TextField, KeepsEveryLengthThroughCopiesAndMoves) {
  // The middle three are 14, 15 and 16 bytes long. The text with an inner nul passes its length of
  // 10, since a plain literal would end at the nul; the last is 301 bytes and ends in a byte above
  // 127.
  const std::string cases[] = {"",
                               "a",
                               "Fourteen chars",
                               "Fifteen chars!!",
                               "Sixteen chars!!!",
                               std::string("nul\0inside", 10),
                               std::string(300, 'x') + "\xE9"};
  for (const std::string& c : cases) {
    SCOPED_TRACE(c.size());
    const TText made(c);
    EXPECT_EQ(made.size(), c.size());
    // Expected from the type's own limit, so changing InPlace doesn't break the test.
    EXPECT_EQ(made.OnHeap(), c.size() > TText::InPlace);
    EXPECT_EQ(made.empty(), c.empty());
    EXPECT_EQ(std::string(made), c);
    EXPECT_EQ(made.c_str()[c.size()], '\0');
    EXPECT_TRUE(made == c);
    EXPECT_TRUE(c == made);
    EXPECT_FALSE(made != c);

    TText copy(made);
    EXPECT_EQ(copy.str(), c);
    // A copy has its own bytes both in place and on the heap; shared storage would let a change to
    // one text show in the other.
    EXPECT_NE(copy.data(), made.data());
    TText moved(std::move(copy));
    EXPECT_EQ(moved.str(), c);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): left empty by design

    // Starts on the heap, so the short cases replace a long text and the long ones replace another
    // long text. Self-assignment follows, which would lose the text if the old bytes were released
    // before being read.
    TText assigned("something else, long enough for the heap");
    assigned = made;
    EXPECT_EQ(assigned.str(), c);
    assigned = assigned;
    EXPECT_EQ(assigned.str(), c);
    // The opposite direction: a short target takes over a text of any of the lengths. Clearing it
    // afterwards must also bring it back off the heap.
    TText shortOne("short");
    shortOne = std::move(assigned);
    EXPECT_EQ(shortOne.str(), c);
    shortOne.clear();
    EXPECT_TRUE(shortOne.empty());
    EXPECT_FALSE(shortOne.OnHeap());
  }
}

TEST(TextField, AssignsFromItsOwnBytesAndJoinsAsAString) {
  TText t(std::string(40, 'a') + "tail");
  // The source pointer lies inside the block being replaced, so the four bytes have to be copied
  // out before that block is let go.
  t.Assign(t.data() + 40, 4);  // a part of itself, back in place
  EXPECT_EQ(t.str(), "tail");
  EXPECT_FALSE(t.OnHeap());
  t = std::string(20, 'b');
  // Bytes 2 to 18 of twenty overlap the place they are written to, and 17 bytes are still too many
  // to hold in place.
  t.Assign(t.data() + 2, 17);  // a part of itself, still on the heap
  EXPECT_EQ(t.str(), std::string(17, 'b'));
  EXPECT_TRUE(t.OnHeap());
  const TText name("Cleave");
  EXPECT_EQ(name + " (x)", "Cleave (x)");
  EXPECT_EQ("Great " + name, "Great Cleave");
  EXPECT_LT(TText("Axe"), TText("Bow"));
}

// The four numbers take room only from the first one set to another value
// than its default, and read as the defaults until then.
TEST(Objects, NumbersAreMadeOnlyWhenOneDiffersFromItsDefault) {
  TDNDObject o;
  EXPECT_FALSE(o.HoldsNumbers());
  // Each setter gets exactly its own default here, which must not make the numbers.
  o.SetStoredValue(0.0);
  o.SetStep(1.0);
  o.SetMinimum(0.0);
  o.SetMaximum(100.0);
  EXPECT_FALSE(o.HoldsNumbers());
  EXPECT_EQ(o.GetStoredValue(), 0.0);
  EXPECT_EQ(o.GetValue(), 0.0);

  // Ties a setter to its getter and default through member pointers, so one loop can set each
  // number in turn and check that the other three still read as their defaults.
  struct TCase {
    void (TPrimalDNDObject::*Set)(double);
    double (TPrimalDNDObject::*Get)() const;
    double Default;
  };
  const TCase cases[] = {{&TPrimalDNDObject::SetStoredValue, &TPrimalDNDObject::GetStoredValue, 0.0},
                         {&TPrimalDNDObject::SetStep, &TPrimalDNDObject::GetStep, 1.0},
                         {&TPrimalDNDObject::SetMinimum, &TPrimalDNDObject::GetMinimum, 0.0},
                         {&TPrimalDNDObject::SetMaximum, &TPrimalDNDObject::GetMaximum, 100.0}};
  for (const TCase& c : cases) {
    TDNDObject one;
    (one.*c.Set)(7.5);
    EXPECT_TRUE(one.HoldsNumbers());
    EXPECT_EQ((one.*c.Get)(), 7.5);
    for (const TCase& other : cases)  // the others keep their defaults
      if (other.Get != c.Get) EXPECT_EQ((one.*other.Get)(), other.Default);
    (one.*c.Set)(c.Default);  // back to the default, still held
    EXPECT_EQ((one.*c.Get)(), c.Default);
  }
  // -0 is not the default 0: its sign is kept.
  TDNDObject negative;
  // -0.0 == 0.0 is true, so a plain comparison with the default would drop the sign. The check
  // below uses signbit for the same reason.
  negative.SetStoredValue(-0.0);
  EXPECT_TRUE(negative.HoldsNumbers());
  EXPECT_TRUE(std::signbit(negative.GetStoredValue()));
}

// The record of an object with its numbers unmade is the bytes it always
// was; a stored value is written and read back bit for bit.
TEST(Objects, TheRecordKeepsItsBytesWithNumbersMadeOrNot) {
  TDNDObject plain;
  plain.Tag = 1;
  plain.Group = 2;
  plain.SetName("Common");
  plain.SetDescription(std::string(20, 'd'));
  TDNDStream out;
  plain.SaveToStream(out);
  // Tag and Group take four bytes each, low byte first, then eight for the stored value and four
  // for the name's length. Step, minimum and maximum are not in the record.
  std::string expected = Bytes({1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0});
  expected += "Common";
  expected += Bytes({20, 0, 0, 0}) + std::string(20, 'd');
  EXPECT_EQ(out.Data(), expected);

  // A NaN is unequal even to itself, so values are compared as bits below. The low bits 0x123
  // would show whether reading or writing replaced it with another NaN.
  const double payloadNaN = std::bit_cast<double>(0x7ff8000000000123ull);
  for (double value : {0.0, -0.0, 2.5, payloadNaN}) {
    TDNDObject source;
    source.SetStoredValue(value);
    TDNDStream first;
    source.SaveToStream(first);
    TDNDStream in(first.Data(), "record");
    TDNDObject target;
    target.LoadFromStream(in);
    // Loading 0.0 must leave the numbers unmade, while -0.0 and 2.5 must make them.
    EXPECT_EQ(target.HoldsNumbers(), source.HoldsNumbers());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(target.GetStoredValue()), std::bit_cast<std::uint64_t>(value));
    TDNDStream second;
    target.SaveToStream(second);
    EXPECT_EQ(second.Data(), first.Data());
  }
}

TEST(Objects, ACopiedAbilityKeepsItsNumbers) {
  TClassAbility a;
  a.SetName("Evasion");
  a.SetStoredValue(3);
  a.SetStep(0.5);
  a.SetMinimum(-1);
  a.SetMaximum(9);
  // CopyClassAbility hands back a new object that the caller has to delete, hence the unique_ptr.
  std::unique_ptr<TClassAbility> copy(CopyClassAbility(a));
  EXPECT_EQ(copy->GetName(), "Evasion");
  EXPECT_EQ(copy->GetStoredValue(), 3);
  EXPECT_EQ(copy->GetStep(), 0.5);
  EXPECT_EQ(copy->GetMinimum(), -1);
  EXPECT_EQ(copy->GetMaximum(), 9);
  TClassAbility plain;
  std::unique_ptr<TClassAbility> plainCopy(CopyClassAbility(plain));
  // Copying four defaults must not make the numbers in the copy.
  EXPECT_FALSE(plainCopy->HoldsNumbers());
}

// A subclass that keeps its number elsewhere is stepped through the
// virtual accessors (a trained class keeps its level).
TEST(Objects, SteppingGoesThroughVirtualValue) {
  TBaseClass cls;
  TTrainedClass trained(&cls, nullptr);
  // No bounds are set: the trained class brings its own range of 1 to 20. From 19 the second
  // increase stays at 20, and from 2 the second decrease stays at 1.
  trained.SetValue(19);
  trained.Increase();
  trained.Increase();
  EXPECT_EQ(trained.Level, 20);
  trained.SetValue(2);
  trained.Decrease();
  trained.Decrease();
  EXPECT_EQ(trained.Level, 1);
  EXPECT_TRUE(trained.AtMinimum());
}

TEST(Lists, NeverOwnAndKeepOrder) {
  TLanguage a, b, c;
  TLanguageList list;
  // AddUnique returns the member's index, new or old, so adding `a` again answers 0 and not the
  // last position.
  EXPECT_EQ(list.AddUnique(&a), 0);
  EXPECT_EQ(list.AddUnique(&b), 1);
  EXPECT_EQ(list.AddUnique(&a), 0);  // already there: no change, no reorder
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0), &a);
  EXPECT_EQ(list.Items(1), &b);

  TLanguageList other;
  other.Add(&c);
  other.Add(&a);
  // `other` holds c and a; a is skipped as already held, so c lands at index 2.
  list.AddAll(other);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(2), &c);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  a.SetName("still alive");  // members survive clearing
  EXPECT_EQ(a.GetName(), "still alive");
  EXPECT_THROW(list.Items(0), DNDException);
}

TEST(Lists, RevisionChangesWithEveryStructuralChange) {
  TLanguage a, b;
  TLanguageList list;
  auto r0 = list.Revision();
  list.Add(&a);
  auto r1 = list.Revision();
  list.Add(&b);
  auto r2 = list.Revision();
  // An exchange leaves count and members alike but changes the order, so it must still give a new
  // revision.
  list.Exchange(0, 1);
  auto r3 = list.Revision();
  list.Extract(&a);
  auto r4 = list.Revision();
  EXPECT_NE(r0, r1);
  EXPECT_NE(r1, r2);
  EXPECT_NE(r2, r3);
  EXPECT_NE(r3, r4);
  EXPECT_EQ(list.Extract(&a), nullptr);
  EXPECT_EQ(list.Revision(), r4);  // nothing removed, nothing changed
}

// A list that never held a member reads, swaps, clears and frees as an empty one.
TEST(Lists, AListNeverFilledBehavesAsAnEmptyOne) {
  TLanguage a, b;
  TLanguageList unused, held;
  EXPECT_TRUE(unused.Empty());
  EXPECT_TRUE(unused.Raw().empty());
  EXPECT_EQ(unused.First(), nullptr);
  EXPECT_TRUE(unused.begin() == unused.end());
  EXPECT_EQ(unused.IndexOf(&a), -1);
  EXPECT_EQ(unused.Extract(&a), nullptr);
  EXPECT_THROW(unused.Items(0), DNDException);
  EXPECT_THROW(unused.Delete(0), DNDException);
  const std::uint64_t before = unused.Revision();
  unused.Clear();
  EXPECT_NE(unused.Revision(), before);  // a clear counts as a change, as ever

  held.Add(&a);
  held.Add(&b);
  // Swapping a filled list with one that never held anything has to work both ways: `unused` gets
  // a and b, and `held` ends up empty but can be filled again.
  unused.SwapMembers(held);
  EXPECT_EQ(unused.Raw(), (std::vector<TPrimalDNDObject*>{&a, &b}));
  EXPECT_TRUE(held.Empty());
  held.AddAll(unused);
  EXPECT_EQ(held.Raw(), unused.Raw());
  held.Insert(0, &b);
  EXPECT_EQ(held.Items(0), &b);

  TSkillList skills;
  skills.FreeAll();  // nothing to free
  EXPECT_TRUE(skills.Empty());
  TBaseSkill skill;
  // The constructor puts the new skill into the list it is given, and FreeAll below deletes it, so
  // the test keeps no pointer.
  new TTrainedSkill(&skill, &skills);
  EXPECT_EQ(skills.Count(), 1);
  skills.FreeAll();
  EXPECT_TRUE(skills.Empty());
}

// ---- lookups ------------------------------------------------------------------------

TEST(Lookup, CaseSensitiveAndCreatesOnce) {
  TWorld w;
  w.CurrentGroup = 3;
  // A created object takes the world's current group, here 3. Names match by exact case, and the
  // empty string is a name like any other, so the three names make three skills.
  TBaseSkill* climb = w.FindOrCreateSkill("Climb");
  EXPECT_EQ(climb->GetName(), "Climb");
  EXPECT_EQ(climb->Group, 3);
  EXPECT_EQ(w.FindOrCreateSkill("Climb"), climb);
  TBaseSkill* lower = w.FindOrCreateSkill("climb");
  EXPECT_NE(lower, climb);
  EXPECT_EQ(w.Skills.Count(), 2);
  TBaseSkill* empty = w.FindOrCreateSkill("");
  EXPECT_EQ(empty->GetName(), "");
  EXPECT_EQ(w.FindOrCreateSkill(""), empty);
  EXPECT_EQ(w.Skills.Count(), 3);
  // FindNone answers null even for a name that the world holds.
  EXPECT_EQ(w.FindNone("Climb"), nullptr);
}

TEST(Lookup, NewObjectsHaveTheirClassDefaults) {
  TWorld w;
  EXPECT_EQ(w.FindOrCreateWeapon("Club")->Category, wcSimple);
  EXPECT_EQ(w.FindOrCreateItem("Rope")->MaxDexBonus, -1);
  EXPECT_EQ(w.FindOrCreateClass("Fighter")->LevelAt(1).Points.GetToHit(0), -1);
  EXPECT_EQ(w.Items.Count(), 1);
  EXPECT_EQ(w.Weapons.Count(), 1);
}

TEST(Lookup, DuplicateNamesAnswerTheFirst) {
  TWorld w;
  TBaseFeat a, b;
  a.SetName("Dodge");
  b.SetName("Dodge");
  w.Feats.Add(&a);
  w.Feats.Add(&b);
  EXPECT_EQ(w.FindOrCreateFeat("Dodge"), &a);
  // Swapping the two changes which one comes first, and the lookup must follow although no name
  // changed and the world was not told.
  w.Feats.Exchange(0, 1);  // changed directly
  EXPECT_EQ(w.FindOrCreateFeat("Dodge"), &b);
  EXPECT_EQ(w.Feats.Count(), 2);
}

TEST(Lookup, FollowsRenamesAndDirectChanges) {
  TWorld w;
  TBaseFeat* alertness = w.FindOrCreateFeat("Alertness");
  TBaseFeat* dodge = w.FindOrCreateFeat("Dodge");
  ASSERT_EQ(w.FindOrCreateFeat("Alertness"), alertness);  // index warm

  // The list itself is untouched by a rename, so the lookup has to notice the changed name on the
  // object.
  alertness->SetName("Toughness");
  EXPECT_EQ(w.FindOrCreateFeat("Toughness"), alertness);
  EXPECT_EQ(w.FindFeat("Alertness"), nullptr);

  // An earlier entry renamed to a later entry's name wins from now on.
  alertness->SetName("Dodge");
  EXPECT_EQ(w.FindOrCreateFeat("Dodge"), alertness);

  // Removed from the list behind the world's back: looked up again, created anew.
  w.Feats.Extract(alertness);
  // With the renamed feat gone, the search reaches the one that had this name from the start, and
  // no new feat is made.
  EXPECT_EQ(w.FindOrCreateFeat("Dodge"), dodge);
  TBaseFeat outsider;
  outsider.SetName("Run");
  w.Feats.Insert(0, &outsider);
  EXPECT_EQ(w.FindOrCreateFeat("Run"), &outsider);
  // The two are `dodge` and `outsider`; a lookup that missed either would have created a third.
  EXPECT_EQ(w.Feats.Count(), 2);
}

TEST(Lookup, ObjectAddedDirectlyAndRenamed) {
  TWorld w;
  w.FindOrCreateFeat("A");  // index built
  TBaseFeat extra;
  w.Feats.Add(&extra);
  extra.SetName("B");  // renamed before any lookup saw it
  EXPECT_EQ(w.FindOrCreateFeat("B"), &extra);
  extra.SetName("C");  // renamed after
  EXPECT_EQ(w.FindOrCreateFeat("C"), &extra);
  EXPECT_EQ(w.FindFeat("B"), nullptr);
  EXPECT_EQ(w.Feats.Count(), 2);
  // The same name in another kind's list is another object.
  EXPECT_NE(static_cast<void*>(w.FindOrCreateSkill("C")), static_cast<void*>(&extra));
}

TEST(Lookup, ReloadDropsButKeepsObjectsAlive) {
  TWorld w;
  TBaseRace* elf = w.FindOrCreateRace("Elf");
  w.Clear();
  EXPECT_EQ(w.Races.Count(), 0);
  EXPECT_EQ(elf->GetName(), "Elf");  // still a valid object
  // The old race is still alive, so a new object can't share its address and the comparison below
  // is reliable.
  TBaseRace* again = w.FindOrCreateRace("Elf");
  EXPECT_NE(again, elf);
}

TEST(World, SwapContentsExchangesListsAndTexts) {
  TWorld a, b;
  a.FindOrCreateSkill("Climb");
  a.CampaignName = "A";
  a.FileName = "a.tw3";
  a.ResourceGroups = {"Core"};
  b.CurrentGroup = 4;
  b.CampaignName = "B";
  // Lists, names and resource groups change sides, while CurrentGroup stays with its world: b
  // keeps 4.
  a.SwapContents(b);
  EXPECT_EQ(a.Skills.Count(), 0);
  EXPECT_EQ(b.Skills.Count(), 1);
  EXPECT_EQ(a.CampaignName, "B");
  EXPECT_EQ(b.CampaignName, "A");
  EXPECT_EQ(b.FileName, "a.tw3");
  EXPECT_EQ(b.ResourceGroups.size(), 1u);
  EXPECT_EQ(b.CurrentGroup, 4);  // the group one works in is not content
  // Lookups see the swapped lists.
  EXPECT_EQ(b.FindOrCreateSkill("Climb"), b.Skills.Items(0));
  // FindSkill asks without creating, so `a` stays empty here.
  EXPECT_EQ(a.FindSkill("Climb"), nullptr);
}

// ---- helpers -------------------------------------------------------------------------

TEST(Helpers, FloatToStrGeneralFormat) {
  // At most 15 significant digits are shown, which turns 0.1 + 0.2 into 0.3. Negative zero loses
  // its sign, and exponents have no plus sign or padding.
  const std::pair<double, const char*> cases[] = {
      {5, "5"},           {2.5, "2.5"},       {-1.5, "-1.5"}, {0, "0"},
      {-0.0, "0"},        {0.1 + 0.2, "0.3"}, {1e20, "1E20"}, {1e-5, "1E-5"},
      {123456.75, "123456.75"}, {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FloatToStr(value), text) << value;
}

TEST(Helpers, CheckedArithmeticDetectsOverflow) {
  EXPECT_EQ(CheckedAdd(INT_MAX - 1, 1), INT_MAX);
  EXPECT_THROW(CheckedAdd(INT_MAX, 1), EIntOverflow);
  EXPECT_THROW(CheckedAdd(INT_MIN, -1), EIntOverflow);
  EXPECT_THROW(CheckedSub(INT_MIN, 1), EIntOverflow);
  // 65536 * 65536 is 2^32, whose low 32 bits are all zero, so looking at the sign of a wrapped
  // result would miss it.
  EXPECT_THROW(CheckedMul(1 << 16, 1 << 16), EIntOverflow);
  EXPECT_EQ(CheckedMul(-1000, 1000), -1000000);
}

TEST(Helpers, AbilityModifierTruncatesTowardZero) {
  // These fit score / 2 - 5, with the division cut toward zero before the 5 is taken off: 9 gives
  // 4 - 5 = -1, and -1 gives 0 - 5 = -5. Halving score - 10 instead would give 0 for 9.
  const std::pair<int, int> cases[] = {{10, 0}, {11, 0}, {12, 1}, {9, -1}, {1, -5},
                                       {0, -5}, {-1, -5}, {-3, -6}, {18, 4}};
  for (auto [score, mod] : cases) EXPECT_EQ(AbilityModifier(score), mod) << score;
}

}  // namespace

TEST(Lists, AddAllKeepsOrderAndSkipsWhatIsHeldAtAnyLength) {
  std::vector<std::unique_ptr<TLanguage>> pool;
  for (int i = 0; i < 300; ++i) pool.push_back(std::make_unique<TLanguage>());
  struct Case {
    int held, added, offset;  // `added` members from `offset` on, each twice
  };
  // The offset sets the overlap. The first case holds 0 to 2 and adds 2 to 5, so it ends with 6
  // members; the others end with 200, 200 and 204.
  for (const Case c : {Case{3, 4, 2}, Case{100, 150, 50}, Case{10, 200, 0}, Case{200, 9, 195}}) {
    TDNDList list, other;
    for (int i = 0; i < c.held; ++i) list.Add(pool[static_cast<std::size_t>(i)].get());
    for (int i = 0; i < c.added; ++i) {
      other.Add(pool[static_cast<std::size_t>(c.offset + i)].get());
      other.Add(pool[static_cast<std::size_t>(c.offset + i)].get());
    }
    // A plain search from the front builds the reference result, independent of how AddAll looks
    // for members.
    std::vector<TPrimalDNDObject*> expected = list.Raw();
    for (TPrimalDNDObject* o : other.Raw())
      if (std::find(expected.begin(), expected.end(), o) == expected.end()) expected.push_back(o);
    const std::uint64_t revision = list.Revision();
    list.AddAll(other);
    EXPECT_EQ(list.Raw(), expected) << c.held << " " << c.added;
    // The revision must move exactly when something was appended.
    EXPECT_EQ(list.Revision() != revision, expected.size() != static_cast<std::size_t>(c.held));
  }
}
