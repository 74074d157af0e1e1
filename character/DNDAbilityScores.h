#pragma once
// The ways the six base ability scores are generated: dice methods, point
// buy and the fixed array, and the hand-out of a roll one ability at a time.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class TAbilities;

constexpr int RollMethodCount = 11;
// The items of the method selector, in order.
extern const std::array<const char*, RollMethodCount> RollMethodNames;

enum class THandOut {
  ByPlayer,  // sorted highest first, handed out one click at a time
  InOrder,   // written to STR ... CHA as rolled
  PointBuy,  // nothing rolled; the adjusters and the budget
};

// Any index outside 0 .. 10 is treated as method 0.
THandOut RollMethodHandOut(int method);
bool IsPointBuyMethod(int method);
// 15, 22, 25, 28 or 32 for the point-buy methods; 0 for every other.
int PointBuyBudget(int method);

// Cost of one base score; 99 above 18 so that such a score always breaks
// the budget.
int PointBuyCost(std::int32_t score);
// The six costs summed; never overflows (six times 99 at most).
int PointBuyTotal(const TAbilities& scores);

// One six-sided die, 1 .. 6.
using TDieRoller = std::function<int()>;
// The program's random generator.
int RollD6();

// The sum of the three highest of `count` dice (the dropped dice are the
// lowest; which of equal dice goes does not change the sum).
int SumOfBestThree(const int* dice, int count);
int Roll4d6DropLowestWith(const TDieRoller& d6);
int Roll3d6With(const TDieRoller& d6);
int Roll5d6DropTwoWith(const TDieRoller& d6);

constexpr std::array<int, 6> FixedArray{15, 14, 13, 12, 10, 8};

// Six values in the order generated (the fixed array as it is). Point-buy
// methods generate nothing.
std::optional<std::array<int, 6>> GenerateScores(int method, const TDieRoller& d6 = RollD6);

// A roll handed out by the player: the values sorted highest first, and a
// click on an ability takes the next one. Transient window state.
class TRollAssignment {
public:
  void Start(const std::array<int, 6>& values);
  void Stop();
  bool Active() const { return active; }
  // The holders, highest first.
  const std::array<int, 6>& Values() const { return values; }
  // How many values were handed out (0 .. 6); the holder at this index is next.
  int Counter() const { return counter; }
  bool Complete() const { return active && counter == 6; }
  bool Assigned(int ability) const;
  // The value handed to ability 0 STR ... 5 CHA, or 0 while it has none.
  int AssignedValue(int ability) const;
  // Hands the next value to the ability; false (and nothing changes) when the
  // ability has one already, the index is bad or nothing is left.
  bool Assign(int ability);
  // The handed-out values by ability, once all six are out.
  std::array<int, 6> Scores() const { return assigned; }

private:
  bool active = false;
  std::array<int, 6> values{};
  std::array<int, 6> assigned{};
  int counter = 0;
};
