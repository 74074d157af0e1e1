/*
 * Rolls come from one shared engine unless a shared queue of scripted rolls holds entries, which
 * Random uses up first. Seeding leaves that queue alone.
 */
#include "model/DNDRandom.h"

#include <chrono>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(5489u);
  return engine;
}

std::deque<int>& Script() {
  static std::deque<int> script;
  return script;
}
}  // namespace

void SeedRandom(std::uint64_t seed) { Engine().seed(seed); }

void RandomizeFromClock() {
  SeedRandom(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int Random(int n) {
  if (n <= 0) return 0;
  if (!Script().empty()) {
    const int roll = Script().front();
    // The roll leaves the queue before the range check, so one that throws is used up too.
    Script().pop_front();
    if (roll < 0 || roll >= n)
      throw std::out_of_range("scripted roll " + std::to_string(roll) + " outside 0 .. " +
                              std::to_string(n - 1));
    return roll;
  }
  // Own reduction instead of std::uniform_int_distribution, whose output is
  // not fixed by the standard: seeded rolls stay the same everywhere.
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  // The largest multiple of range that fits; draws from there up are repeated so no remainder is
  // favoured. For n = 6, UINT64_MAX % 6 is 3, so the top four values are redrawn.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t r;
  do r = Engine()(); while (r >= limit);
  return static_cast<int>(r % range);
}

int RollDie(int sides) { return Random(sides) + 1; }

void ScriptRandom(std::vector<int> rolls) { Script().assign(rolls.begin(), rolls.end()); }

void ClearRandomScript() { Script().clear(); }

std::size_t ScriptedRollsLeft() { return Script().size(); }
