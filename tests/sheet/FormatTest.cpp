#include <gtest/gtest.h>

#include "sheet/DNDSheetFormat.h"

TEST(SheetFormat, Numbers) {
  EXPECT_EQ(Signed(2), "+2");
  EXPECT_EQ(Signed(0), "0");
  EXPECT_EQ(Signed(-1), "-1");
  EXPECT_EQ(Pad3(5), "  5");
  EXPECT_EQ(Pad3(-12), "-12");
  EXPECT_EQ(Pad3(1234), "1234");
  EXPECT_EQ(Pad7(150), "____150");
  EXPECT_EQ(Pad7(12345678), "12345678");
  EXPECT_EQ(PadReal3(7), "  7");
  EXPECT_EQ(PadReal3(4.5), "4.5");
  EXPECT_EQ(PadReal3(-0.5), "-0.5");
  EXPECT_EQ(PadReal3(12.25), "12.25");
  EXPECT_EQ(PadReal3(-0.0), "  0");
}

TEST(SheetFormat, SaveText) {
  struct Case {
    int type, effect, resistance;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, ""},         {3, 3, 1, "Will Nega,MR"}, {2, 2, 0, "Ref Half"},
      {0, 0, 2, "MR"},       {1, 1, 0, "Fort Part"},    {0, 5, 1, "Txt,MR"},
      {3, 4, 0, "Will Disb"}, {1, 0, 0, "Fort "},       {9, -1, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveText(c.type, c.effect, c.resistance), c.text)
        << c.type << " " << c.effect << " " << c.resistance;
}

TEST(SheetFormat, ComponentsText) {
  EXPECT_EQ(ComponentsText(0), "");
  EXPECT_EQ(ComponentsText(1 | 2), "v,s");
  EXPECT_EQ(ComponentsText(63), "v,s,m,f,df,xp");
  EXPECT_EQ(ComponentsText(4 | 32), "m,xp");
}

TEST(SheetFormat, WrapKeepsShortLinesAndTheWritersBreaks) {
  EXPECT_TRUE(WrapText("", 78).empty());
  EXPECT_EQ(WrapText("one\r\ntwo\n\nfour\r", 78),
            (std::vector<std::string>{"one", "two", "", "four"}));
  EXPECT_EQ(WrapText("a\tb", 78), std::vector<std::string>{"a b"});
}

// A name in a narrow column: the first line at most `width`, the further
// lines indented and within the same width.
TEST(SheetFormat, HangingWrapIndentsWhatGoesOn) {
  struct TCase {
    const char* text;
    std::size_t width, indent;
    std::vector<std::string> lines;
  };
  const TCase cases[] = {
      {"Power Attack", 29, 2, {"Power Attack"}},
      {"", 29, 2, {""}},
      // 29 characters fit exactly; the 30th moves the last word down.
      {"Weapon Focus (Waraxe, dwarve)", 29, 2, {"Weapon Focus (Waraxe, dwarve)"}},
      {"Weapon Focus (Waraxe, dwarven)", 29, 2, {"Weapon Focus (Waraxe,", "  dwarven)"}},
      {"Weapon Specialization (Longsword)", 29, 2, {"Weapon Specialization", "  (Longsword)"}},
      // Each further line counts its indent: 8 letters fit beside 2 blanks.
      {"aaaa bbbbbbbb cccccccc d", 10, 2, {"aaaa", "  bbbbbbbb", "  cccccccc", "  d"}},
      // A word longer than its line is cut there.
      {"abcdefghijklmn", 6, 2, {"abcdef", "  ghij", "  klmn"}},
      {"trailing blanks   ", 8, 2, {"trailing", "  blanks"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(HangingWrap(c.text, c.width, c.indent), c.lines) << c.text;
}

TEST(SheetFormat, WrapBreaksAtWordBoundaries) {
  // Exactly the width fits; one more character moves the last word down.
  const std::string fits = std::string(70, 'a') + " bbbbbbb";  // 78
  EXPECT_EQ(WrapText(fits, 78), std::vector<std::string>{fits});
  EXPECT_EQ(WrapText(fits + "b  next", 78),
            (std::vector<std::string>{std::string(70, 'a'), "bbbbbbbb  next"}));
  EXPECT_EQ(WrapText("the quick brown fox", 9),
            (std::vector<std::string>{"the quick", "brown fox"}));
  // A word longer than the line is cut; blanks at the break vanish.
  EXPECT_EQ(WrapText("abcdefghij   xy", 4),
            (std::vector<std::string>{"abcd", "efgh", "ij", "xy"}));
  for (const std::string& line : WrapText(std::string(500, 'x') + " " + std::string(90, 'y'), 78))
    EXPECT_LE(line.size(), 78u);
}
