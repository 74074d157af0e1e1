#pragma once
// The single dice of the dice roller, in button order.
#include <array>

constexpr std::array<int, 10> DiceRollerSides = {2, 3, 4, 6, 8, 10, 12, 20, 100, 1000};
