/*
 * Turns a method index into six ability scores, with the index choosing the label, the hand-out,
 * the budget and the dice. GenerateScores draws dice from the roller it is given and RollBestThree
 * adds them up. Where the player hands the values out, TRollAssignment takes them through Start,
 * and Assign refuses until that has happened. Point buy skips the dice and works from the cost
 * table and a budget.
 */
#include "character/DNDAbilityScores.h"

#include <algorithm>
#include <functional>

#include "model/DNDObjects.h"
#include "model/DNDRandom.h"

const std::array<const char*, RollMethodCount> RollMethodNames{
    "Default: 4D6 drop lowest",
    "Organic Characters: 4D6 drop lowest, fixed",
    "Customized Average Characters: 3D6",
    "Random Average Characters: 3D6 fixed",
    "High-Powered Characters: 5D6, drop two",
    "Point Buy: 15 points (Low-powered)",
    "Point Buy: 22 points (Challenging)",
    "Point Buy: 25 points (Normal)",
    "Point Buy: 28 points (Tougher)",
    "Point Buy: 32 points (High-Powered)",
    "Default Array: Fixed List",
};

// The cases must stay in step with GenerateScores: 5 to 9 are point buy here and give no values
// there. Methods 0, 2, 4 and 10 reach the default.
THandOut RollMethodHandOut(int method) {
  switch (method) {
    case 1:
    case 3: return THandOut::InOrder;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: return THandOut::PointBuy;
    default: return THandOut::ByPlayer;
  }
}

bool IsPointBuyMethod(int method) { return RollMethodHandOut(method) == THandOut::PointBuy; }

int PointBuyBudget(int method) {
  static constexpr std::array<int, 5> budgets{15, 22, 25, 28, 32};
  // The subtraction relies on the point-buy methods being the unbroken run 5 to 9: method 7 reads
  // index 2, a budget of 25.
  return IsPointBuyMethod(method) ? budgets[static_cast<std::size_t>(method - 5)] : 0;
}

int PointBuyCost(std::int32_t score) {
  // Scores below 8 cost nothing but refund nothing either. A 14 reads index 5 and costs 6.
  if (score <= 8) return 0;
  if (score > 18) return 99;
  static constexpr std::array<int, 10> costs{1, 2, 3, 4, 5, 6, 8, 10, 13, 16};  // 9 .. 18
  return costs[static_cast<std::size_t>(score - 9)];
}

int PointBuyTotal(const TAbilities& a) {
  return PointBuyCost(a.Strength) + PointBuyCost(a.Dexterity) + PointBuyCost(a.Constitution) +
         PointBuyCost(a.Intelligence) + PointBuyCost(a.Wisdom) + PointBuyCost(a.Charisma);
}

int RollD6() { return RollDie(6); }

int SumOfBestThree(const int* dice, int count) {
  std::array<int, 5> sorted{};
  // The clamp keeps the copy inside the five slots, and a negative count sums to 0. Dice 4, 6, 1,
  // 3 sort to 6, 4, 3, 1 and give 13.
  const int n = std::clamp(count, 0, 5);
  std::copy(dice, dice + n, sorted.begin());
  std::sort(sorted.begin(), sorted.begin() + n, std::greater<int>());
  int sum = 0;
  for (int i = 0; i < std::min(n, 3); ++i) sum += sorted[static_cast<std::size_t>(i)];
  return sum;
}

namespace {
template <int N>
int RollBestThree(const TDieRoller& d6) {
  int dice[N];
  for (int& d : dice) d = d6();  // in roll order, so a die sequence reads as written
  return SumOfBestThree(dice, N);
}
}  // namespace

int Roll4d6DropLowestWith(const TDieRoller& d6) { return RollBestThree<4>(d6); }
int Roll3d6With(const TDieRoller& d6) { return RollBestThree<3>(d6); }
int Roll5d6DropTwoWith(const TDieRoller& d6) { return RollBestThree<5>(d6); }

std::optional<std::array<int, 6>> GenerateScores(int method, const TDieRoller& d6) {
  std::array<int, 6> values{};
  switch (method) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: return std::nullopt;
    case 10: return FixedArray;
    case 2:
    case 3:
      for (int& v : values) v = Roll3d6With(d6);
      return values;
    case 4:
      for (int& v : values) v = Roll5d6DropTwoWith(d6);
      return values;
    default:
      for (int& v : values) v = Roll4d6DropLowestWith(d6);
      return values;
  }
}

// ---- hand-out --------------------------------------------------------------------------

void TRollAssignment::Start(const std::array<int, 6>& rolled) {
  values = rolled;
  // Assign walks this array from the front, so the descending order is what makes the first click
  // take the highest value.
  std::sort(values.begin(), values.end(), std::greater<int>());
  assigned.fill(0);
  counter = 0;
  active = true;
}

void TRollAssignment::Stop() {
  active = false;
  assigned.fill(0);
  counter = 0;
}

bool TRollAssignment::Assigned(int ability) const {
  // The range checks come first, so a bad index never reaches the array.
  return ability >= 0 && ability < 6 && assigned[static_cast<std::size_t>(ability)] != 0;
}

int TRollAssignment::AssignedValue(int ability) const {
  return ability >= 0 && ability < 6 ? assigned[static_cast<std::size_t>(ability)] : 0;
}

bool TRollAssignment::Assign(int ability) {
  // Once counter is 6 the next read would run past the values, so a seventh hand-out is refused.
  if (!active || counter >= 6 || ability < 0 || ability >= 6 || Assigned(ability)) return false;
  // Values are 3 .. 18 (or the fixed array), so 0 is free to mean "none yet".
  assigned[static_cast<std::size_t>(ability)] = values[static_cast<std::size_t>(counter)];
  ++counter;
  return true;
}
