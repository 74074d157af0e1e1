#pragma once
// The one process-wide random generator. Seeded from the clock at start-up;
// tests seed it to get repeatable rolls, or script the exact rolls to reach
// one table row on purpose.
#include <cstddef>
#include <cstdint>
#include <vector>

void SeedRandom(std::uint64_t seed);
void RandomizeFromClock();
// A uniform integer from 0 to n - 1; 0 when n <= 0.
int Random(int n);
// A die of `sides` sides: Random(sides) + 1.
int RollDie(int sides);

// Tests: the next Random(n) calls with n >= 1 answer these rolls in order;
// once they are used up the generator takes over again. A scripted roll
// outside 0 .. n - 1 throws std::out_of_range, so a script written for
// another table fails loudly instead of picking a wrong row.
void ScriptRandom(std::vector<int> rolls);
void ClearRandomScript();
std::size_t ScriptedRollsLeft();
