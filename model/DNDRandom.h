#pragma once
// The one process-wide random generator. Seeded from the clock at start-up;
// tests seed it to get repeatable rolls.
#include <cstdint>

void SeedRandom(std::uint64_t seed);
void RandomizeFromClock();
// A uniform integer from 0 to n - 1; 0 when n <= 0.
int Random(int n);
// A die of `sides` sides: Random(sides) + 1.
int RollDie(int sides);
