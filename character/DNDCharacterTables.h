#pragma once
// Rule tables the character's derived values read. Values are those of the
// published rules as the program has always used them (a few oddities included).
#include <cstdint>

namespace chartables {

// Speed of a monk-attack class by level div 3 (rows) and the race's own speed
// band (columns: >60, 51-60, 41-50, 31-40, 21-30, 16-20, 11-15, 6-10, <=5).
inline constexpr int32_t kMonkSpeed[7][9] = {
    {70, 60, 50, 40, 30, 20, 15, 10, 5},
    {90, 80, 65, 50, 40, 25, 20, 15, 10},
    {110, 100, 80, 60, 50, 35, 25, 20, 15},
    {130, 120, 95, 70, 60, 40, 30, 25, 20},
    {150, 140, 115, 80, 70, 45, 35, 30, 25},
    {170, 160, 125, 90, 80, 55, 40, 35, 30},
    {190, 180, 140, 100, 90, 60, 45, 40, 35},
};

inline int MonkSpeedColumn(int32_t raceSpeed) {
  if (raceSpeed > 60) return 0;
  if (raceSpeed > 50) return 1;
  if (raceSpeed > 40) return 2;
  if (raceSpeed > 30) return 3;
  if (raceSpeed > 20) return 4;
  if (raceSpeed > 15) return 5;
  if (raceSpeed > 10) return 6;
  if (raceSpeed > 5) return 7;
  return 8;
}

// Bonus spells by casting modifier (row 0 is modifier +1) and spell level 1 to 9.
inline constexpr int32_t kBonusSpells[17][9] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 0, 0, 0, 0, 0},
    {2, 1, 1, 1, 1, 0, 0, 0, 0},
    {2, 2, 1, 1, 1, 1, 0, 0, 0},
    {2, 2, 2, 1, 1, 1, 1, 0, 0},
    {2, 2, 2, 2, 1, 1, 1, 1, 0},
    {3, 2, 2, 2, 2, 1, 1, 1, 1},
    {3, 3, 2, 2, 2, 2, 1, 1, 1},
    {3, 3, 3, 2, 2, 2, 2, 1, 1},
    {3, 3, 3, 3, 2, 2, 2, 2, 1},
    {4, 3, 3, 3, 3, 2, 2, 2, 2},
    {4, 4, 3, 3, 3, 3, 3, 2, 2},
    {4, 4, 4, 3, 3, 3, 3, 2, 2},
    {4, 4, 4, 4, 3, 3, 3, 3, 2},
    {5, 4, 4, 4, 4, 3, 3, 3, 3},
};

// Carrying capacity by Strength 1 to 29: light, medium, heavy (pounds).
inline constexpr int32_t kLoads[29][3] = {
    {3, 6, 10},       {6, 13, 20},      {10, 20, 30},     {13, 26, 40},
    {16, 33, 50},     {20, 40, 60},     {23, 46, 70},     {26, 53, 80},
    {30, 60, 90},     {33, 66, 100},    {38, 76, 115},    {43, 86, 130},
    {50, 100, 150},   {58, 116, 175},   {66, 133, 200},   {76, 153, 230},
    {86, 173, 260},   {100, 200, 300},  {116, 233, 350},  {133, 266, 400},
    {153, 306, 460},  {173, 346, 520},  {200, 400, 600},  {233, 466, 700},
    {266, 533, 800},  {306, 617, 920},  {346, 693, 1040}, {400, 800, 1200},
    {466, 933, 1400},
};

// Load multiplier by size index, as eighths (Diminutive 1/8 ... Colossal 16).
inline constexpr int32_t kLoadEighths[9] = {1, 2, 4, 6, 8, 16, 32, 64, 128};

// Size modifier to attack and armour class by size index.
inline constexpr int32_t kSizeModifier[9] = {8, 4, 2, 1, 0, -1, -2, -4, -8};

// Unarmed damage of a monk-speed class: size (rows) by level band (columns),
// as {dice, sides}.
inline constexpr int32_t kMonkUnarmed[9][5][2] = {
    {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}},
    {{1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}},
    {{1, 3}, {1, 4}, {1, 6}, {1, 8}, {1, 10}},
    {{1, 4}, {1, 6}, {1, 8}, {1, 10}, {2, 6}},
    {{1, 6}, {1, 8}, {1, 10}, {1, 12}, {1, 20}},
    {{1, 8}, {1, 10}, {1, 12}, {2, 8}, {2, 10}},
    {{1, 10}, {1, 12}, {2, 8}, {2, 10}, {2, 12}},
    {{1, 12}, {2, 8}, {2, 10}, {2, 12}, {4, 8}},
    {{2, 8}, {2, 10}, {2, 12}, {4, 8}, {4, 10}},
};

}  // namespace chartables
