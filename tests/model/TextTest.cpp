/*
 * Checks that text survives the trip between Cp1252 and UTF-8, and that seeded random rolls repeat
 * and keep to their range.
 */
#include <gtest/gtest.h>

#include "model/DNDRandom.h"
#include "model/DNDText.h"

TEST(Text, Cp1252RoundTripsEveryByte) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  // Starts as true so that the check below proves the call clears the flag.
  bool lossy = true;
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all), &lossy), all);
  EXPECT_FALSE(lossy);
}

TEST(Text, KnownConversions) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");      // e acute
  bool lossy = false;
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD", &lossy), "?");  // no 8-bit form
  EXPECT_TRUE(lossy);
  EXPECT_EQ(Utf8Length("a\xC3\xA9\xE2\x82\xAC"), 3u);
}

TEST(Random, SeededRollsRepeatAndStayInRange) {
  SeedRandom(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random(6));
  SeedRandom(42);
  for (int i = 0; i < 50; ++i) {
    int r = Random(6);
    EXPECT_EQ(r, first[i]);
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 6);
  }
  // A range of 0 holds no valid roll, yet the call must still return 0.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(1), 0);
}
