// Ability score generation: the dice with fixed die sequences, the methods,
// the point-buy costs, the hand-out of a roll and the level-up point count.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <vector>

#include "CharacterFixture.h"
#include "character/DNDAbilityScores.h"

namespace {

// Hands out the given dice in order; fails the test when it runs dry.
class DieSequence {
public:
  explicit DieSequence(std::vector<int> dice) : Dice(dice.begin(), dice.end()) {}
  // The roller captures this, so the sequence must live as long as it is used. A temporary
  // DieSequence works inside a single expression, as it lasts until that expression ends.
  TDieRoller Roller() {
    return [this] {
      if (Dice.empty()) {
        // Records the failure without stopping, and the 1 lets the roll under test finish.
        ADD_FAILURE() << "more dice than expected";
        return 1;
      }
      int d = Dice.front();
      Dice.pop_front();
      return d;
    };
  }
  std::size_t Left() const { return Dice.size(); }

private:
  std::deque<int> Dice;
};

// The lowest dice stand at different places, so dropping by position would fail: 3, 5, 2, 4 loses
// its 2 and gives 12; 6, 1, 6, 1, 6 loses both ones and gives 18.
TEST(AbilityDice, DropTheLowestDice) {
  struct Case {
    std::vector<int> dice;
    int (*roll)(const TDieRoller&);
    int expected;
  } cases[] = {
      {{1, 1, 4, 6}, Roll4d6DropLowestWith, 11},  // one of the two ones goes
      {{6, 6, 6, 6}, Roll4d6DropLowestWith, 18},
      {{1, 1, 1, 1}, Roll4d6DropLowestWith, 3},
      {{3, 5, 2, 4}, Roll4d6DropLowestWith, 12},
      {{2, 2, 2, 5, 6}, Roll5d6DropTwoWith, 13},  // two of the three twos go
      {{6, 1, 6, 1, 6}, Roll5d6DropTwoWith, 18},
      {{1, 2, 3}, Roll3d6With, 6},
      {{6, 6, 6}, Roll3d6With, 18},
  };
  for (const Case& c : cases) {
    DieSequence dice(c.dice);
    EXPECT_EQ(c.roll(dice.Roller()), c.expected) << ::testing::PrintToString(c.dice);
    EXPECT_EQ(dice.Left(), 0u) << "every die is rolled";
  }
}

TEST(AbilityDice, MethodsRollTheirDiceSixTimes) {
  struct Case {
    int method;
    int dicePerScore;
  } cases[] = {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 5}};
  for (const Case& c : cases) {
    // Every die of score i shows i, so the scores are 3, 6, ... 18 ...
    std::vector<int> dice;
    // Equal dice make it irrelevant which are dropped: three kept dice showing 3 give 9 whether
    // three, four or five were rolled.
    for (int i = 0; i < 6; ++i)
      for (int d = 0; d < c.dicePerScore; ++d) dice.push_back(i + 1);
    DieSequence seq(dice);
    auto scores = GenerateScores(c.method, seq.Roller());
    ASSERT_TRUE(scores.has_value()) << c.method;
    // ... so the values stay in the order rolled.
    EXPECT_EQ(*scores, (std::array<int, 6>{3, 6, 9, 12, 15, 18})) << c.method;
    EXPECT_EQ(seq.Left(), 0u) << c.method;
  }
  // The point-buy methods give no scores. The empty sequence would also report a failure if one of
  // them rolled a die.
  for (int method = 5; method <= 9; ++method)
    EXPECT_FALSE(GenerateScores(method, DieSequence({}).Roller()).has_value()) << method;
  EXPECT_EQ(GenerateScores(10, DieSequence({}).Roller()), FixedArray);
}

TEST(AbilityDice, SeededRollsStayInRange) {
  // The fixed seed matters for the last check: a sum of 3 needs four ones, a chance of 1 in 1296,
  // so 2000 rolls bring it only about 1.5 times on average.
  SeedRandom(77);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int r = Roll4d6DropLowestWith(RollD6);
    ASSERT_GE(r, 3);
    ASSERT_LE(r, 18);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 16u) << "every sum from 3 to 18 comes up";
}

// Only methods 5 to 9 have a budget; numbers outside 0 to 10 fall back to ByPlayer with none.
TEST(AbilityMethods, HandOutAndBudgets) {
  struct Case {
    int method;
    THandOut handOut;
    int budget;
  } cases[] = {
      {0, THandOut::ByPlayer, 0},  {1, THandOut::InOrder, 0},   {2, THandOut::ByPlayer, 0},
      {3, THandOut::InOrder, 0},   {4, THandOut::ByPlayer, 0},  {5, THandOut::PointBuy, 15},
      {6, THandOut::PointBuy, 22}, {7, THandOut::PointBuy, 25}, {8, THandOut::PointBuy, 28},
      {9, THandOut::PointBuy, 32}, {10, THandOut::ByPlayer, 0},
      {-1, THandOut::ByPlayer, 0}, {11, THandOut::ByPlayer, 0},  // a damaged file's method
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RollMethodHandOut(c.method), c.handOut) << c.method;
    EXPECT_EQ(PointBuyBudget(c.method), c.budget) << c.method;
  }
  // Ties the names to the method numbers at both ends of the list.
  EXPECT_STREQ(RollMethodNames[0], "Default: 4D6 drop lowest");
  EXPECT_STREQ(RollMethodNames[10], "Default Array: Fixed List");
}

// Scores up to 8 are free, 9 to 14 cost one point per step, 15 and 16 two, 17 and 18 three. Above
// 18 the cost is 99, more than the largest budget of 32.
TEST(PointBuy, CostTable) {
  struct Case {
    int score;
    int cost;
  } cases[] = {{-5, 0}, {1, 0}, {7, 0},   {8, 0},   {9, 1},   {10, 2},  {11, 3}, {12, 4},
               {13, 5}, {14, 6}, {15, 8}, {16, 10}, {17, 13}, {18, 16}, {19, 99}, {100, 99}};
  for (const Case& c : cases) EXPECT_EQ(PointBuyCost(c.score), c.cost) << c.score;

  TAbilities a;
  // With all six at 8 the total starts at 0, so the later sum comes from the three changed scores
  // alone.
  a.Strength = a.Dexterity = a.Constitution = a.Intelligence = a.Wisdom = a.Charisma = 8;
  EXPECT_EQ(PointBuyTotal(a), 0);
  a.Strength = 18;
  a.Dexterity = 19;
  a.Charisma = 15;
  EXPECT_EQ(PointBuyTotal(a), 16 + 99 + 8);
}

TEST(RollAssignment, FixedArrayHandedOutInTheChosenOrder) {
  TRollAssignment a;
  a.Start(FixedArray);
  EXPECT_EQ(a.Values(), FixedArray);
  // Cha, Str, Dex, Con, Int, Wis.
  for (int ability : {5, 0, 1, 2, 3}) {
    ASSERT_TRUE(a.Assign(ability));
    EXPECT_FALSE(a.Complete());
  }
  EXPECT_FALSE(a.Assign(5)) << "an ability takes one value";
  // The refused second Assign used nothing up: five values are out and the sixth is still waiting.
  EXPECT_EQ(a.Counter(), 5);
  ASSERT_TRUE(a.Assign(4));
  EXPECT_TRUE(a.Complete());
  // Charisma was chosen first and holds 15, Strength second with 14, and Wisdom last with the
  // remaining 8.
  EXPECT_EQ(a.Scores(), (std::array<int, 6>{14, 13, 12, 10, 8, 15}));
  EXPECT_FALSE(a.Assign(0)) << "nothing is left";
}

TEST(RollAssignment, SortsHighestFirstAndStops) {
  TRollAssignment a;
  EXPECT_FALSE(a.Assign(0)) << "nothing started";
  a.Start({9, 17, 3, 12, 12, 18});
  EXPECT_EQ(a.Values(), (std::array<int, 6>{18, 17, 12, 12, 9, 3}));
  // A refused index takes no value, which is why ability 3 still receives the highest, 18,
  // afterwards.
  EXPECT_FALSE(a.Assign(6));
  EXPECT_FALSE(a.Assign(-1));
  ASSERT_TRUE(a.Assign(3));
  EXPECT_EQ(a.AssignedValue(3), 18);
  EXPECT_TRUE(a.Assigned(3));
  EXPECT_FALSE(a.Assigned(0));
  a.Stop();
  EXPECT_FALSE(a.Active());
  EXPECT_EQ(a.AssignedValue(3), 0) << "a stopped hand-out applies nothing";
  a.Start({10, 10, 10, 10, 10, 10});
  EXPECT_EQ(a.Counter(), 0) << "a new roll starts again";
}

class LevelUpPoints : public CharacterTest {};

// The levels of all classes and the race are added before dividing by four, rounding down: 10 + 9
// + 1 = 20 gives 5 points, while 15 gives 3.
TEST_F(LevelUpPoints, OnePointPerFourLevelsIncludingTheRaceCount) {
  struct Case {
    int fighterLevels;
    int wizardLevels;
    int raceLevels;
    int points;
  } cases[] = {{0, 0, 0, 0}, {3, 0, 0, 0},  {4, 0, 0, 1},  {7, 0, 0, 1},  {8, 0, 0, 2},
               {6, 6, 0, 3}, {12, 0, 0, 3}, {15, 0, 0, 3}, {16, 0, 0, 4}, {20, 0, 0, 5},
               {3, 0, 1, 1}, {10, 9, 1, 5}};
  for (const Case& c : cases) {
    hero.Reset();
    human->Points.Level = c.raceLevels;
    hero.SetRace(human);
    // A count of zero adds no class at all, rather than a class at level 0.
    if (c.fighterLevels) hero.AddClass(fighter)->SetLevel(c.fighterLevels);
    if (c.wizardLevels) hero.AddClass(wizard)->SetLevel(c.wizardLevels);
    EXPECT_EQ(hero.AbilityBonusPoints(), c.points)
        << c.fighterLevels << "+" << c.wizardLevels << "+" << c.raceLevels;
  }
  // The loop writes to the race object itself and its last case leaves 1 there, so the level is
  // put back to 0.
  human->Points.Level = 0;
}

}  // namespace
