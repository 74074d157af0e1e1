// The syllable name builder, the name window's candidates, the traits and
// the small picks of the base page's dice, driven by scripted rolls.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "generators/DNDNames.h"
#include "model/DNDRandom.h"

namespace {
class ScriptedRolls : public ::testing::Test {
protected:
  void SetUp() override { ClearRandomScript(); SeedRandom(7); }
  void TearDown() override { ClearRandomScript(); }
};

bool IsVowel(char c) { return std::string("AEIOUYaeiouy").find(c) != std::string::npos; }

// Capital X, two syllables "tri" and "ls", then the vowel fix of the second
// letter drawing "a": Xtrils becomes Xarils.
const std::vector<int> XarilsRolls = {23, 0, 12, 22, 0};
}  // namespace

using BuildRandomNameTest = ScriptedRolls;

TEST_F(BuildRandomNameTest, ScriptedRollsGiveTheExpectedName) {
  struct TCase {
    const char* What;
    std::vector<int> Rolls;
    const char* Expected;
  };
  const TCase cases[] = {
      {"two consonants at the start: the second becomes a vowel", XarilsRolls, "Xarils"},
      // B + "ls" + "sin": the doubled s is redrawn until it differs (s again,
      // then e); then B and l are both consonants.
      {"doubled letters redrawn until they differ", {1, 0, 22, 9, 18, 4, 0}, "Basein"},
      // Z + "rd" + "np" + "lt": after the first vowel fix the run of
      // consonants d n p l t turns n, p and l into vowels (a, u, i).
      {"a run of consonants keeps turning predecessors", {25, 1, 10, 31, 26, 1, 0, 3, 4}, "Zedauit"},
      // K, opening "cyn" (index 0), index 0 again is redrawn as a letter
      // (39: z), 39 again is redrawn as "ick"; the vowel fix may double a vowel.
      {"openings, letters and a repeated index redrawn", {10, 1, 0, 1, 0, 39, 25, 39, 4, 5},
       "Kyynzick"},
      // A vowel first: no fix at the start; four-letter opening "deir".
      {"a vowel first needs no fix", {4, 0, 0, 2, 1}, "Edeirly"},
  };
  for (const TCase& c : cases) {
    ScriptRandom(c.Rolls);
    EXPECT_EQ(BuildRandomName(), c.Expected) << c.What;
    EXPECT_EQ(ScriptedRollsLeft(), 0u) << c.What << ": not every scripted roll was drawn";
  }
}

TEST_F(BuildRandomNameTest, EveryNameHasTheShapeOfAName) {
  for (int i = 0; i < 5000; ++i) {
    const std::string name = BuildRandomName();
    ASSERT_GE(name.size(), 3u) << name;
    ASSERT_LE(name.size(), 15u) << name;
    ASSERT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
    ASSERT_TRUE(IsVowel(name[0]) || IsVowel(name[1])) << name;
    for (std::size_t p = 1; p < name.size(); ++p) ASSERT_TRUE(std::islower(name[p])) << name;
    // The vowel fix never leaves three consonants side by side.
    for (std::size_t p = 2; p < name.size(); ++p)
      ASSERT_FALSE(!IsVowel(name[p]) && !IsVowel(name[p - 1]) && !IsVowel(name[p - 2])) << name;
    // Only a vowel put in by the vowel fix can repeat its neighbour.
    for (std::size_t p = 1; p < name.size(); ++p) {
      if (name[p] == name[p - 1]) {
        ASSERT_TRUE(IsVowel(name[p])) << name;
      }
    }
  }
}

TEST_F(BuildRandomNameTest, LongestNameHasFifteenLetters) {
  // A, opening "rave", "ick", opening "deir", "ick"; the k before d turns
  // into a vowel.
  ScriptRandom({0, 2, 0, 0, 4, 0, 2, 4, 0});
  EXPECT_EQ(BuildRandomName(), "Araveicadeirick");
  EXPECT_EQ(ScriptedRollsLeft(), 0u);
}

TEST(NameListsTest, BothListsHaveTheFormOfTheNameWindowLists) {
  struct TCase {
    const char* What;
    const std::vector<std::string>& List;
    std::size_t Count;
    std::vector<std::string> First;
  };
  const TCase cases[] = {
      {"female", FemaleNames(), 4275, {"MARY\t", "PATRICIA\t", "LINDA\t", "BARBARA\t"}},
      {"male", MaleNames(), 1219,
       {"JAMES\t", "JOHN\t", "ROBERT\t", "MICHAEL\t", "WILLIAM\t", "DAVID\t", "RICHARD\t",
        "CHARLES\t", "JOSEPH\t", "THOMAS\t"}},
  };
  for (const TCase& c : cases) {
    ASSERT_EQ(c.List.size(), c.Count) << c.What;
    for (std::size_t i = 0; i < c.First.size(); ++i) EXPECT_EQ(c.List[i], c.First[i]) << c.What;
    std::set<std::string> seen;
    for (const std::string& entry : c.List) {
      ASSERT_GE(entry.size(), 3u) << c.What << " " << entry;
      ASSERT_LE(entry.size(), 12u) << c.What << " " << entry;
      ASSERT_EQ(entry.back(), '\t') << c.What << " " << entry;
      for (std::size_t i = 0; i + 1 < entry.size(); ++i)
        ASSERT_TRUE(entry[i] >= 'A' && entry[i] <= 'Z') << c.What << " " << entry;
      ASSERT_TRUE(seen.insert(entry).second) << c.What << " duplicate " << entry;
    }
  }
}

using DrawNameTest = ScriptedRolls;

TEST_F(DrawNameTest, ListNamesAndSyllableNames) {
  const int lastMale = static_cast<int>(MaleNames().size()) - 1;
  const int lastFemale = static_cast<int>(FemaleNames().size()) - 1;
  auto with = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct TCase {
    const char* What;
    TNameChoice Choice;
    std::vector<int> Rolls;
    const char* Expected;
  };
  const TCase cases[] = {
      {"male list, first entry", TNameChoice::Male, {1, 0, 0}, "James"},
      {"male list, reversed", TNameChoice::Male, {2, 0, 1}, "Semaj"},
      {"male list, last entry", TNameChoice::Male, {1, lastMale, 9}, "Alonso"},
      {"female list", TNameChoice::Female, {2, 2, 0}, "Linda"},
      {"female list, reversed", TNameChoice::Female, {1, 2, 1}, "Adnil"},
      {"female list, last entry", TNameChoice::Female, {1, lastFemale, 0}, "Allyn"},
      {"one time in three the builder", TNameChoice::Male, with({0}, XarilsRolls), "Xarils"},
      {"one time in three the builder, female", TNameChoice::Female, with({0}, XarilsRolls),
       "Xarils"},
      {"neuter always the builder", TNameChoice::Neuter, with({1}, XarilsRolls), "Xarils"},
      {"neuter always the builder", TNameChoice::Neuter, with({2}, XarilsRolls), "Xarils"},
  };
  for (const TCase& c : cases) {
    ScriptRandom(c.Rolls);
    EXPECT_EQ(DrawName(c.Choice), c.Expected) << c.What;
    EXPECT_EQ(ScriptedRollsLeft(), 0u) << c.What;
  }
}

TEST_F(DrawNameTest, PicksReachOnlyRealEntries) {
  // One past the last entry is no roll of the list.
  ScriptRandom({1, static_cast<int>(MaleNames().size())});
  EXPECT_THROW(DrawName(TNameChoice::Male), std::out_of_range);
}

TEST(NameChoiceTest, DropDownIndexes) {
  EXPECT_EQ(NameChoiceFromIndex(0), TNameChoice::Male);
  EXPECT_EQ(NameChoiceFromIndex(1), TNameChoice::Female);
  EXPECT_EQ(NameChoiceFromIndex(2), TNameChoice::Neuter);
  EXPECT_EQ(NameChoiceFromIndex(-1), TNameChoice::Neuter);
}

using TraitTest = ScriptedRolls;

TEST_F(TraitTest, ThirtyTraitsFromFirstToLast) {
  const std::pair<int, const char*> cases[] = {
      {0, "Big Spender"}, {4, "has debt"}, {9, "Phobia: fear"}, {25, "Allergic for Flowers"},
      {29, "Blind"}};
  for (const auto& [roll, trait] : cases) {
    ScriptRandom({roll});
    EXPECT_EQ(RandomTrait(), trait);
  }
  ScriptRandom({30});
  EXPECT_THROW(RandomTrait(), std::out_of_range);
  std::set<std::string> distinct(Traits, Traits + TraitCount);
  EXPECT_EQ(distinct.size(), 30u);
}

TEST(AppendLineTest, AddsOneLineAtTheEnd) {
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"", "Bigot"},
      {"Tall", "Tall\nBigot"},
      {"Tall\n", "Tall\nBigot"},
      {"Tall\nGrey eyes", "Tall\nGrey eyes\nBigot"},
  };
  for (const auto& c : cases) EXPECT_EQ(AppendLine(c.Text, "Bigot"), c.Expected) << c.Text;
}

using BaseDiceTest = ScriptedRolls;

TEST_F(BaseDiceTest, GenderDiceLeavesNeuterToTheRareRoll) {
  const struct {
    std::vector<int> Rolls;
    int Expected;
  } cases[] = {
      {{0, 0}, 0},
      {{1, 0}, 1},
      {{1, 499}, 1},
      {{0, 1}, 2},  // the one in 500
  };
  for (const auto& c : cases) {
    ScriptRandom(c.Rolls);
    EXPECT_EQ(RandomGenderIndex(3), c.Expected);
  }
  // Only male or female come from the first roll.
  ScriptRandom({2, 0});
  EXPECT_THROW(RandomGenderIndex(3), std::out_of_range);
}

TEST_F(BaseDiceTest, EntryPickReachesTheLastEntry) {
  ScriptRandom({4});
  EXPECT_EQ(RandomEntryIndex(5), 4);
  ScriptRandom({5});
  EXPECT_THROW(RandomEntryIndex(5), std::out_of_range);
  ClearRandomScript();
  EXPECT_EQ(RandomEntryIndex(0), -1);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(RandomEntryIndex(3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}
