#include "model/DNDRandom.h"

#include <chrono>
#include <random>

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(5489u);
  return engine;
}
}  // namespace

void SeedRandom(std::uint64_t seed) { Engine().seed(seed); }

void RandomizeFromClock() {
  SeedRandom(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

int Random(int n) {
  if (n <= 0) return 0;
  // Own reduction instead of std::uniform_int_distribution, whose output is
  // not fixed by the standard: seeded rolls stay the same everywhere.
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t r;
  do r = Engine()(); while (r >= limit);
  return static_cast<int>(r % range);
}

int RollDie(int sides) { return Random(sides) + 1; }
