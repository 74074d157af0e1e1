// The random history, step by step: scripted rolls reach each table row on
// purpose and the sentences are compared whole.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "generators/DNDHistory.h"
#include "model/DNDRandom.h"
#include "world/DNDWorld.h"

namespace {
using TRolls = std::vector<int>;

// Rolls that make the syllable builder answer "Xarils".
const TRolls Xarils = {23, 0, 12, 22, 0};

// Chains roll groups in the order given, which is the order the generator will draw them. It lets
// a table row set its own rolls beside shared groups such as Xarils, whose five rolls go wherever
// a name is built.
TRolls Join(std::initializer_list<TRolls> parts) {
  TRolls all;
  for (const TRolls& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// One table row under test: the rolls to feed in and the exact text they must give.
struct TCase {
  // One number per draw, in the order the step draws them. It must not be empty, because the
  // failure messages in Check read front().
  TRolls Rolls;
  // Compared character for character, so spelling, doubled blanks and a leading blank all count.
  // An empty string means the row yields no text.
  std::string Expected;
};

// Puts the world and the random source, which outlive a single test, into a known state around
// each test. The tables rely on the world starting empty: race and skill picks then give "[Race]"
// and "[Skill]" without using a roll.
class HistoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Entries left by an earlier test would replace the bracketed words and make picks draw extra
    // rolls, shifting every roll after them.
    World().Clear();
    ClearRandomScript();
    // A fixed seed makes the unscripted loops, such as the 300 picks and the 2000 full runs below,
    // repeat the same draws each time.
    SeedRandom(11);
  }
  // Runs even when an ASSERT has ended the test early, so neither leftover rolls nor added races
  // and skills reach the next test.
  void TearDown() override {
    ClearRandomScript();
    World().Clear();
  }

  // Every case on a fresh generator for Tom; all its rolls must be drawn.
  template <class Step>
  void Check(const std::vector<TCase>& cases, Step step, int gender = 0,
             const std::string& name = "Tom") {
    for (const TCase& c : cases) {
      // A new history per case keeps state such as the parent flags from carrying over. A test
      // that needs state carried between steps has to build its own THistory, as
      // ParentsSentenceNamesWhoIsLeft does.
      THistory history = THistory::ForGender(name, gender);
      ScriptRandom(c.Rolls);
      // step is a pointer to a THistory member function, so the same loop serves each sentence
      // method. The first roll identifies the failing row, though several cases may share it.
      EXPECT_EQ((history.*step)(), c.Expected) << "rolls from " << c.Rolls.front();
      // A roll left over means the step drew fewer than the row calls for, for instance by
      // skipping a name or a second table, even if the text happens to match.
      EXPECT_EQ(ScriptedRollsLeft(), 0u) << "rolls from " << c.Rolls.front();
      // After a failed case, unused rolls would otherwise be drawn by the next one and make it
      // fail too.
      ClearRandomScript();
    }
  }
};
}  // namespace

TEST_F(HistoryTest, FieldsFollowTheGender) {
  // Codes 0, 1 and 2 are male, female and neuter. Code 7 stands for values outside that range,
  // which must fall back to the neuter words instead of failing.
  const struct {
    int Gender;
    const char *He, *His, *Him;
  } cases[] = {{0, "he", "his", "him"}, {1, "she", "her", "her"}, {2, "it", "it", "it"},
               {7, "it", "it", "it"}};
  for (const auto& c : cases) {
    const THistory h = THistory::ForGender("Tess", c.Gender);
    EXPECT_EQ(h.Name, "Tess");
    EXPECT_EQ(h.NamePossessive, "Tess's");
    EXPECT_EQ(h.SubjectPronoun, c.He);
    EXPECT_EQ(h.PossessivePronoun, c.His);
    EXPECT_EQ(h.ObjectPronoun, c.Him);
    // Both parents start alive; BirthSentence is what clears a flag, and UpbringingSentence reads
    // them later.
    EXPECT_TRUE(h.MotherAlive && h.FatherAlive);
  }
}

// Covers the 100-sided birth table at the first and last roll of its wider rows, so a border moved
// by one shows up. For example 10 still gives the forgotten birth, while 11 is already the
// mother's death.
TEST_F(HistoryTest, BirthRowsAndParentFlags) {
  // Rows where a parent dies (11 to 30 for the mother, 31 to 34 for the father) draw a second
  // roll: 1 adds the sentence about blame, while 0 and 9 add nothing. The other rows use one roll.
  // With {30, 1} the mother dies and the father blames the child.
  const struct {
    TRolls Rolls;
    const char* Expected;
    // Expected flags after the call. No row clears both, which leaves someone for the upbringing
    // step to name.
    bool Mother, Father;
  } cases[] = {
      {{0}, "Tom cannot remember being told any details about his birth.", true, true},
      {{10}, "Tom cannot remember being told any details about his birth.", true, true},
      {{11, 0}, "Tom's mother died during his birth.", false, true},
      {{30, 1},
       "Tom's mother died during his birth. Tom's father always blamed him for his mothers death.",
       false, true},
      {{31, 1},
       "Tom's father died protecting Tom's mother during birth. Tom's mother always blamed him "
       "for his fathers death.",
       true, false},
      {{34, 9}, "Tom's father died protecting Tom's mother during birth.", true, false},
      {{35}, "Tom's birth was uneventfull.", true, true},
      {{45}, "Tom's birth was uneventfull.", true, true},
      {{46}, "Tom was born during an exclipse.", true, true},
      {{47}, "Tom was born during a fierce battle.", true, true},
      {{48}, "Tom was born during a fierce battle.", true, true},
      {{49}, "Tom's birth was shadowed by the fact his mother didn't remember conception.", true,
       true},
      {{54}, "Tom's birth was shadowed by the fact his mother didn't remember conception.", true,
       true},
      {{55}, "Tom's birth had complications, which almost killed his mother.", true, true},
      {{63}, "Tom's birth had complications, which almost killed his mother.", true, true},
      {{64}, "Tom was born with a sign.", true, true},
      {{65}, "Tom was born with a sign.", true, true},
      {{66}, "Tom was gifted to his parents by faeries.", true, true},
      {{69}, "Tom was gifted to his parents by faeries.", true, true},
      {{70}, "Tom was delivered into this world by druids.", true, true},
      {{79}, "Tom was delivered into this world by druids.", true, true},
      {{80}, "Tom was born during great famine.", true, true},
      {{89}, "Tom was born during great famine.", true, true},
      {{90}, "Tom was born during [a big war].", true, true},
      {{95}, "Tom was born during [a big war].", true, true},
      {{96}, "Tom was born during [a rare celestial event].", true, true},
      {{99}, "Tom was born during [a rare celestial event].", true, true},
  };
  for (const auto& c : cases) {
    // Built anew for each row because BirthSentence changes the flags; a death in one row would
    // otherwise spoil the check of the next.
    THistory h = THistory::ForGender("Tom", 0);
    ScriptRandom(c.Rolls);
    EXPECT_EQ(h.BirthSentence(), c.Expected) << c.Rolls.front();
    EXPECT_EQ(ScriptedRollsLeft(), 0u) << c.Rolls.front();
    // The flags are tested apart from the text, since later steps depend on them and not on the
    // sentence.
    EXPECT_EQ(h.MotherAlive, c.Mother) << c.Rolls.front();
    EXPECT_EQ(h.FatherAlive, c.Father) << c.Rolls.front();
  }
  // 99 is the highest valid roll, so 100 is the first one past the end. ScriptRandom itself stands
  // outside EXPECT_THROW, so the exception has to come from the draw inside BirthSentence.
  ScriptRandom({100});
  THistory h = THistory::ForGender("Tom", 0);
  EXPECT_THROW(h.BirthSentence(), std::out_of_range);
}

TEST_F(HistoryTest, EveryRegion) {
  // The index is the roll. "in a forested area" stands at 5, 15 and 16, so that region takes three
  // of the 17 rolls; the repeats are part of the table and must stay in place.
  const char* const regions[17] = {
      "in a swampy area",    "on temperate grasslands", "on beautifull grasslands",
      "in a desert",         "in a tundric area",       "in a forested area",
      "in a large jungle",   "in a hilly region",       "in a mountainous region",
      "near a lake",         "near the coast",          "near the sea",
      "near the ocean",      "on arctic hills",         "in a large tropical jungle",
      "in a forested area",  "in a forested area"};
  std::vector<TCase> cases;
  // Each case is a single roll, so this also proves that the region step draws exactly once.
  for (int r = 0; r < 17; ++r) cases.push_back({{r}, std::string("Tom grew up ") + regions[r] + "."});
  Check(cases, &THistory::RegionSentence);
}

// Follows the raiser roll through its rows. Named raisers such as the goat, the demon or the
// sister draw five more rolls for the name. Parents, barbarians and an adopting family draw five
// for the family description. The wild animal, the respected person and the deity draw nothing
// more.
TEST_F(HistoryTest, UpbringingRows) {
  // verb (5), lovingly (3), place (100), underground (500), surroundings (2 [+7]), raiser (100)
  const TRolls raisedHamlet = {1, 1, 0, 0, 0};
  // Five family rolls, in order: wealth, defence, religion, inner order, standing. A roll may add
  // no phrase: 20 for religion is silent, so this group gives four phrases. In the cases below
  // religion speaks at 93 and 99 but not at 92, and defence is silent at 26.
  const TRolls middling = {20, 20, 20, 20, 20};
  // Starts with a blank because it is appended straight after the full stop of the raiser
  // sentence.
  const std::string middlingText =
      " Tom's family is poor, defensively weak, torn by internal squabbles, and disrespected by "
      "the community.";
  // In {0, 0, 35, 1, 1, 6, 0}, verb 0 gives "mentored", 0 adds "lovingly", 35 is the hamstercage,
  // 1 puts it underground, 1 asks for surroundings, 6 picks the magical energies and 0 the goat.
  // Rows 68 to 74 (barbarians, extraplanar creatures, demons) leave the place out of the text
  // although its rolls are still drawn. Rows 95 and 96 say "adopted" whatever the verb roll was.
  Check(
      {
          {Join({raisedHamlet, {2}, middling}),
           "he was raised by his parents in a small hamlet." + middlingText},
          {Join({{0, 0, 35, 1, 1, 6, 0}, Xarils}),
           "he was lovingly mentored by a goat named Xarils in a hamstercage deep underground "
           "infused with magical energies."},
          {Join({{4, 2, 12, 499, 1, 0, 1}, Xarils}),
           "he was raised by a hamster named Xarils deep in a forest not far from a forbidden "
           "forest."},
          {Join({raisedHamlet, {65}, middling}),
           "he was raised by his parents in a small hamlet." + middlingText},
          {Join({raisedHamlet, {66}, Xarils}), "he was raised by a pixie named Xarils in a small hamlet."},
          {Join({raisedHamlet, {67}, Xarils}),
           "he was raised by a hill giant named Xarils in a small hamlet."},
          {Join({raisedHamlet, {68}, {0, 0, 0, 0, 0}}),
           "he was raised by a clan of roaming barbarians. Tom's family is broke, defensively "
           "powerless, in constant combat with itself, and deemed irrelevant by the community."},
          {Join({raisedHamlet, {69}, {50, 73, 93, 51, 41}}),
           "he was raised by a clan of barbarians. Tom's family is middleclass, defensively "
           "powerfull, highly religious, ruled by a single familymember, and known by the "
           "community."},
          {Join({raisedHamlet, {70}, Xarils}),
           "he was raised by a extraplanar creature called Xarils."},
          {Join({raisedHamlet, {72}, Xarils}),
           "he was raised by a extraplanar creature called Xarils."},
          {Join({raisedHamlet, {73}, Xarils}), "he was raised by a demon called Xarils."},
          {Join({raisedHamlet, {74}, Xarils}), "he was raised by a demon called Xarils."},
          {Join({raisedHamlet, {75}, middling}),
           "he was raised by his parents in a small hamlet." + middlingText},
          {Join({raisedHamlet, {77}, {73, 26, 0, 26, 26}}),
           "he was raised by his parents in a small hamlet. Tom's family is noble, ruled by the "
           "elders, and unnoticed by the community."},
          {Join({raisedHamlet, {78}, Xarils}),
           "he was raised by his sister named Xarils in a small hamlet."},
          {Join({raisedHamlet, {79}, Xarils}),
           "he was raised by his sister named Xarils in a small hamlet."},
          {Join({raisedHamlet, {80}, Xarils}),
           "he was raised by his brother named Xarils in a small hamlet."},
          {Join({raisedHamlet, {92}, Xarils}),
           "he was raised by his brother named Xarils in a small hamlet."},
          {Join({raisedHamlet, {93}}), "he was raised by a wild animal in a small hamlet."},
          {Join({raisedHamlet, {94}}), "he was raised by a wild animal in a small hamlet."},
          {Join({{1, 1, 29, 0, 0, 95}, {99, 99, 99, 99, 99}}),
           "he was adopted by a family in a town called [townname]. Tom's family is noble, rich "
           "beyond belief, defensively mighty, highly religious, focused in its intent, and held "
           "in high regard by the community."},
          {Join({raisedHamlet, {96}, {72, 92, 92, 73, 92}}),
           "he was adopted by a family in a small hamlet. Tom's family is middleclass, defensively "
           "powerfull, focused in its intent, and respected by the community."},
          {Join({raisedHamlet, {97}}), "he was raised by a highly respected person in a small hamlet."},
          {Join({raisedHamlet, {98}}), "he was raised by a highly respected person in a small hamlet."},
          {Join({raisedHamlet, {99}}), "he was raised by a deity in a small hamlet."},
      },
      &THistory::UpbringingSentence);
}

// Uses the deity as raiser, roll 99, because that row needs no name and no family rolls. The
// sentence then consists of little more than the place and surroundings being tested.
TEST_F(HistoryTest, EveryPlaceAndSurrounding) {
  // First and last roll of the wider rows, one roll for the single ones. The town appears twice in
  // the table, at 29 and again from 40 to 81.
  const struct {
    int Roll;
    const char* Place;
  } places[] = {
      {0, "in a small hamlet"},     {10, "in a small hamlet"},       {11, "deep in a forest"},
      {12, "deep in a forest"},     {13, "on the streets"},          {16, "on the streets"},
      {17, "in a tribal community"}, {20, "in a tribal community"}, {21, "in a pacifistic community"},
      {25, "in a pacifistic community"}, {26, "in a dwarven city"}, {28, "in a dwarven city"},
      {29, "in a town called [townname]"}, {30, "in a castle"},      {31, "on a boat"},
      {32, "on a harbour"},         {33, "on a small isle"},         {34, "on frozen planes"},
      {35, "in a hamstercage"},     {36, "in a clerigy"},            {37, "in a church"},
      {38, "in a monistary"},       {39, "in a wizardstower"},       {40, "in a town called [townname]"},
      {81, "in a town called [townname]"}, {82, "in a frontier town"}, {84, "in a frontier town"},
      {85, "in a fortress"},        {88, "in a fortress"},           {89, "on the ethereal plane"},
      {90, "in a citadel"},         {99, "in a citadel"},
  };
  std::vector<TCase> cases;
  // The two zeros after the place switch off the underground and surroundings parts, so the
  // sentence ends right after the place.
  for (const auto& p : places)
    cases.push_back({{1, 1, p.Roll, 0, 0, 99}, std::string("he was raised by a deity ") + p.Place + "."});
  // Each text brings its own leading blank, since it is joined directly to the place.
  const char* const surroundings[7] = {
      " not far from a forbidden forest", " not far from a hostile race",
      " not far from a mysterious structure", " not far from a grand city",
      " which fell under constant attack", " far from other civilisations",
      " infused with magical energies"};
  // Here the surroundings roll is 1, which makes the step draw one more roll, s, to choose among
  // seven. These cases therefore have seven rolls where the place cases have six.
  for (int s = 0; s < 7; ++s)
    cases.push_back({{1, 1, 30, 0, 1, s, 99},
                     std::string("he was raised by a deity in a castle") + surroundings[s] + "."});
  Check(cases, &THistory::UpbringingSentence);
}

TEST_F(HistoryTest, ParentsSentenceNamesWhoIsLeft) {
  // The birth step's loss carries into the upbringing of the same run.
  const struct {
    // Rolls for the birth step alone; they are drawn before the upbringing rolls that the loop
    // adds behind them.
    TRolls Birth;
    // Carries a blank on both sides because it is set between "his" and "in" without further
    // spacing.
    const char* Who;
  } cases[] = {
      {{0}, " parents "},
      {{11, 0}, " father "},  // mother died
      {{31, 0}, " mother "},  // father died
  };
  for (const auto& c : cases) {
    // One object has to run both steps, as the parent flags are the link between them. Check
    // cannot be used here because it starts each case with a new history.
    THistory h = THistory::ForGender("Tom", 0);
    // Raiser roll 2 is the parents row, the one whose wording depends on the flags. The five rolls
    // of 20 fill in the family description that follows it.
    ScriptRandom(Join({c.Birth, {1, 1, 0, 0, 0, 2}, {20, 20, 20, 20, 20}}));
    // Called for its effect: it uses up the birth rolls and sets the flags. The text is covered by
    // BirthRowsAndParentFlags. Without this call the upbringing step would read the birth rolls as
    // its own.
    h.BirthSentence();
    EXPECT_EQ(h.UpbringingSentence(),
              std::string("he was raised by his") + c.Who +
                  "in a small hamlet. Tom's family is poor, defensively weak, torn by internal "
                  "squabbles, and disrespected by the community.");
    EXPECT_EQ(ScriptedRollsLeft(), 0u);
  }
}

// The childhood step joins two parts: a main row from a 100-sided roll and an optional event. The
// roll after the main row decides on the event: 1 adds one and draws its row, while 0 and 2 add
// nothing.
TEST_F(HistoryTest, ChildhoodRowsAndEvents) {
  // Main roll 0 gives no text, so {0, 0} is empty and {0, 1, 3} begins with the blank that
  // normally separates the event from the main row. At 41 and 42 the name rolls come between the
  // main roll and the event roll. Event rows 5 to 15 draw a further roll for the attitude: {99, 1,
  // 15, 25} is worryless, event, attitude row, then entry 25, "forgiving".
  Check(
      {
          {{0, 0}, ""},
          {{0, 1, 3}, " During this time, Tom lost his best friend."},
          {{1, 2}, "In his childhood, Tom loved to explore his home and its surroundings."},
          {{10, 0}, "In his childhood, Tom loved to explore his home and its surroundings."},
          {{11, 0}, "In his childhood, Tom witnessed the horrors of war up close."},
          {{20, 0}, "In his childhood, Tom witnessed the horrors of war up close."},
          {{21, 0}, "In his childhood, Tom met the love of his live."},
          {{30, 0}, "In his childhood, Tom met the love of his live."},
          {{31, 0}, "In his childhood, Tom released an animal from a snare and befriended it."},
          {{40, 0}, "In his childhood, Tom released an animal from a snare and befriended it."},
          {Join({{41}, Xarils, {0}}),
           "In his childhood, Tom saved a magical beast named Xarils and became befriended with "
           "it."},
          {Join({{42}, Xarils, {2}}),
           "In his childhood, Tom saved a magical beast named Xarils and became befriended with "
           "it."},
          {{43, 0},
           "In his childhood, Tom was praised for his skill at [Skill], which caused him to be "
           "both admired and hated."},
          {{50, 0},
           "In his childhood, Tom was praised for his skill at [Skill], which caused him to be "
           "both admired and hated."},
          {{51, 0}, "In his childhood, Tom was bullied a lot."},
          {{55, 0}, "In his childhood, Tom was bullied a lot."},
          {{56, 0}, "In his childhood, Tom had trouble reading and writing."},
          {{60, 0}, "In his childhood, Tom had trouble reading and writing."},
          {{61, 0},
           "In his childhood, Tom was abducted by a band of [nasty critters] and later rescued by "
           "[rescuer]."},
          {{70, 0},
           "In his childhood, Tom was abducted by a band of [nasty critters] and later rescued by "
           "[rescuer]."},
          {{71, 0}, "In his childhood, Tom was caught stealing and was punished severly."},
          {{72, 0}, "In his childhood, Tom was caught stealing and was punished severly."},
          {{73, 0}, "In his childhood, Tom had trouble making friends."},
          {{76, 0}, "In his childhood, Tom had trouble making friends."},
          {{77, 0}, "In his childhood, Tom made a lot of friends."},
          {{78, 0}, "Tom had a worryless childhood."},
          {{99, 2}, "Tom had a worryless childhood."},
          {{99, 1, 0}, "Tom had a worryless childhood. During this time, Tom discovered the delights "
                       "of playing music."},
          {{99, 1, 1}, "Tom had a worryless childhood. During this time, Tom discovered the delights "
                       "of music."},
          {{99, 1, 2}, "Tom had a worryless childhood. During this time, Tom's destiny was influenced "
                       "by an unknown entity."},
          {{99, 1, 4}, "Tom had a worryless childhood. During this time, Tom discovered his bad "
                       "attitude and corrected it himself."},
          {{99, 1, 5, 0}, "Tom had a worryless childhood. During this time, Tom's hatefull attitude "
                          "surfaced, and influenced the way people looked at him."},
          {{99, 1, 15, 25}, "Tom had a worryless childhood. During this time, Tom's forgiving "
                            "attitude surfaced, and influenced the way people looked at him."},
          {{99, 1, 16}, "Tom had a worryless childhood. During this time, Tom saved a younger child "
                        "from death, and tasted his first days of being a hero."},
      },
      &THistory::ChildhoodSentence);
}

TEST_F(HistoryTest, MentorsAndAttitudes) {
  // First and last roll of each fixed mentor. The mentor table has 25 rolls: 0 to 18 for these, 19
  // to 24 for the named ones.
  const struct {
    int Roll;
    const char* Mentor;
  } mentors[] = {{0, "an insane mage"}, {2, "an insane mage"}, {3, "a cobbler"}, {5, "a cobbler"},
                 {6, "a hunter"}, {8, "a hunter"}, {9, "a scolar"}, {11, "a scolar"},
                 {12, "a respected warrior"}, {14, "a respected warrior"}, {15, "a thief"},
                 {16, "a thief"}, {17, "a monk"}, {18, "a monk"}};
  // One history can serve all the picks here, because the results do not depend on its parent
  // flags.
  THistory h = THistory::ForGender("Tom", 0);
  for (const auto& m : mentors) {
    ScriptRandom({m.Roll});
    EXPECT_EQ(h.RandomMentor(), m.Mentor) << m.Roll;
  }
  // The six named mentors are all different.
  std::set<std::string> named;
  // Only the difference between these entries is tested, not their wording, so the names can
  // change without touching this test.
  for (int r = 19; r <= 24; ++r) {
    ScriptRandom({r});
    named.insert(h.RandomMentor());
  }
  // A set drops duplicates, so six entries remain only if all six rolls gave different text.
  EXPECT_EQ(named.size(), 6u);
  // 24 is the last valid roll of the table, so 25 must be refused at the draw.
  ScriptRandom({25});
  EXPECT_THROW(h.RandomMentor(), std::out_of_range);

  // The ten attitudes at 0 to 9 stand once each, the eight from "loving" on stand twice, making 10
  // + 16 = 26 rolls. Taking out a duplicate would shift the later entries and change the odds.
  const char* const attitudes[26] = {
      "hatefull", "vengefull", "stubborn", "explosive", "careless", "tempramental", "vane",
      "apathic",  "satanic",   "fearfull", "loving",    "loving",   "caring",       "caring",
      "fun",      "fun",       "angelic",  "angelic",   "amusing",  "amusing",      "noble",
      "noble",    "friendly",  "friendly", "forgiving", "forgiving"};
  for (int r = 0; r < 26; ++r) {
    ScriptRandom({r});
    EXPECT_EQ(h.RandomAttitude(), attitudes[r]) << r;
  }
  ScriptRandom({26});
  EXPECT_THROW(h.RandomAttitude(), std::out_of_range);
}

// The first roll picks a life event. Rolls 10 to 25 lead to an apprenticeship, 26 to 51 to an
// adventure and 52 to 70 to a guild, each with two further rolls; the remaining rows are complete
// after one.
TEST_F(HistoryTest, AdulthoodRows) {
  // Follow {15, 6, 10}: 15 is an apprenticeship, mentor 6 the hunter, clause 10 the last roll for
  // "the value of life"; clause 11 already gives the encounter with a race. In {60, 3, 6}, 60 is
  // the guild row, 3 the craftguild and 6 the first outcome "as an apprentice". Rolls 74, 77 and
  // 99 give an empty sentence, which Generate has to cope with.
  Check(
      {
          {{0}, "Tom left his life behind to learn a trade."},
          {{1}, "Tom met and married his love."},
          {{2}, "Tom left his life behind to live in solitude."},
          {{3}, "Tom fought in a grand and terrible war."},
          {{4}, "At a mature age, Tom set out to explore the world."},
          {{5}, "At a mature age, Tom joined a band of merchants to gain some money."},
          {{6}, "At a mature age, Tom had to run from the law."},
          {{7}, "Tom left his life behind to become a [class]."},
          {{8}, "Tom left his life behind to live with his love."},
          {{9}, "Tom took a large trip, making him aware of the areas afar."},
          // apprenticeship: mentor (25), clause (100)
          {{10, 0, 0}, "Tom became an apprentice of an insane mage, where he was used for horrible "
                       "experiments."},
          {{25, 3, 1}, "Tom became an apprentice of a cobbler, where he learned the value of life."},
          {{15, 6, 10}, "Tom became an apprentice of a hunter, where he learned the value of life."},
          {{15, 9, 11}, "Tom became an apprentice of a scolar, where he first encountered [Race]."},
          {{15, 12, 21}, "Tom became an apprentice of a respected warrior, where his passion for "
                         "adventuring was set aflame."},
          {{15, 16, 60}, "Tom became an apprentice of a thief, who learned him the virtues of [deity]"},
          {{15, 17, 61}, "Tom became an apprentice of a monk, who abused him for lowly tasks."},
          {{15, 17, 81}, "Tom became an apprentice of a monk,who teached him all the basics."},
          // adventure: departure (10), travel (5)
          {{26, 0, 0}, "At a mature age, he and a close friend set out on adventure. During his "
                       "travels Tom saved a [person], who became his close friend."},
          {{40, 1, 1}, "At a mature age, he and a family member set out on adventure. During his "
                       "travels Tom made a lifelong enemy."},
          {{40, 2, 2}, "At a mature age, he and his mentor set out on adventure. During his travels "
                       "Tom encountered and helped [a community]."},
          {{40, 3, 3}, "At a mature age, he was send out on adventure. During his travels Tom fought "
                       "in [a war]."},
          {{51, 9, 4}, "At a mature age, he set out on adventure. During his travels Tom fought in "
                       "name of a [deity/king]."},
          // guild: body (8), outcome (23)
          {{52, 0, 0}, "Tom applied to a guild of fighters and was accepted as a member."},
          {{60, 1, 1}, "Tom applied to the [king's] army and was accepted in its ranks as a pupil."},
          {{60, 2, 5}, "Tom applied to a guild of spellcasters and was accepted in its ranks as a "
                       "pupil."},
          {{60, 3, 6}, "Tom applied to a craftguild and was accepted as an apprentice."},
          {{60, 4, 8}, "Tom applied to a guild of thieves and was accepted as an apprentice."},
          {{60, 5, 9}, "Tom applied to a band of adventurers but was rejected on account of his "
                       "personality."},
          {{60, 6, 10}, "Tom applied to a band of thieves and was accepted as a member, but left "
                        "after a conflict with one of the other members."},
          {{60, 7, 11}, "Tom applied to a syndicate of merchants and was accepted as a member, but "
                        "was casted out after (unknowingly) insulting a high ranking member."},
          {{60, 0, 12}, "Tom applied to a guild of fighters and was accepted as a member, but was "
                        "casted out after insulting a high ranking member."},
          {{60, 0, 13}, "Tom applied to a guild of fighters and was accepted as a member, but was "
                        "casted out after attacking a high ranking member."},
          {{60, 0, 14}, "Tom applied to a guild of fighters but was rejected."},
          {{60, 0, 15}, "Tom applied to a guild of fighters but failed the initiation ritual."},
          {{70, 7, 16}, "Tom applied to a syndicate of merchants and performed above average in his "
                        "initiation ritual."},
          {{70, 7, 22}, "Tom applied to a syndicate of merchants and performed above average in his "
                        "initiation ritual."},
          {{71}, "Tom took a large trip."},
          {{72}, "Tom was abducted by an unknown entity."},
          {{73}, "Tom was held and tortured for many months."},
          {{74}, ""},
          {{75}, "Tom discovered a dark secret."},
          {{76}, "Tom was summoned by a wizard to fight for him."},
          {{77}, ""},
          {{99}, ""},
      },
      &THistory::AdulthoodSentence);
}

// Row 9 puts the object pronoun into the middle of its text. AdulthoodRows covers "him", and these
// two cases cover the other genders through the optional arguments of Check.
TEST_F(HistoryTest, LargeTripFollowsTheGender) {
  Check({{{9}, "Mira took a large trip, making her aware of the areas afar."}},
        &THistory::AdulthoodSentence, 1, "Mira");
  Check({{{9}, "Kim took a large trip, making it aware of the areas afar."}},
        &THistory::AdulthoodSentence, 2, "Kim");
}

// The first roll picks the kind of friend. Rows with a named friend then draw the five name rolls;
// the chinchilla at 52 and the rows from 60 on stop after one.
TEST_F(HistoryTest, FriendsRows) {
  // "[Race]" costs no roll while the world is empty, so the name rolls follow the first roll
  // directly. Once races exist, a race roll comes in between, as RacesAndSkillsReachTheSentences
  // shows.
  Check(
      {
          {Join({{0}, Xarils}), "Tom's closest friend is a female [Race] named Xarils."},
          {Join({{25}, Xarils}), "Tom's closest friend is a female [Race] named Xarils."},
          {Join({{26}, Xarils}), "Tom's closest friend is a male [Race] named Xarils."},
          {Join({{50}, Xarils}), "Tom's closest friend is a male [Race] named Xarils."},
          {Join({{51}, Xarils}), "Tom's closest friend is a goat named Xarils."},
          {{52}, "Tom's closest friend is an extradimensional chinchilla with choochoo powers."},
          {Join({{53}, Xarils}), "Tom's closest friend is an extraplanar creature called Xarils."},
          {Join({{58}, Xarils}), "Tom's closest friend is an extraplanar creature called Xarils."},
          {Join({{59}, Xarils}), "Tom's closest friend is a pixie called Xarils."},
          {{60}, "Tom has a large number of close friends."},
          {{75}, "Tom has a large number of close friends."},
          {{76}, "Tom has some friends, none close."},
          {{85}, "Tom has some friends, none close."},
          {{86}, "Tom has no close friends."},
          {{99}, "Tom has no close friends."},
      },
      &THistory::FriendsSentence);
}

// Checks both picks against a list of size zero, one and more, with scripted rolls for the borders
// and free draws for the spread.
TEST_F(HistoryTest, RaceAndSkillPicksCoverEveryEntry) {
  THistory h = THistory::ForGender("Tom", 0);
  // None in the world: the bracketed word, and no roll is used.
  ScriptRandom({5});
  EXPECT_EQ(h.RandomRaceName(), "[Race]");
  EXPECT_EQ(h.RandomSkillName(), "[Skill]");
  // The scripted 5 is still waiting, which proves that neither pick drew from an empty list.
  EXPECT_EQ(ScriptedRollsLeft(), 1u);
  // The unused 5 has to go before the next picks, as it lies outside a list of one entry.
  ClearRandomScript();

  // One race: always that race.
  World().FindOrCreateRace("Elf");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(h.RandomRaceName(), "Elf");

  // Several: the last one can come up too, and nothing beyond it.
  World().FindOrCreateRace("Dwarf");
  World().FindOrCreateRace("Gnome");
  World().FindOrCreateSkill("Climb");
  World().FindOrCreateSkill("Swim");
  // Index 2 is the last of three races and index 1 the last of two skills. A range that is one too
  // short would refuse these rolls.
  ScriptRandom({2, 1});
  EXPECT_EQ(h.RandomRaceName(), "Gnome");
  EXPECT_EQ(h.RandomSkillName(), "Swim");
  // With three races the valid rolls are 0 to 2, so 3 is the first one beyond the list.
  ScriptRandom({3});
  EXPECT_THROW(h.RandomRaceName(), std::out_of_range);
  // With two skills the valid rolls are 0 and 1, so 2 must throw.
  ScriptRandom({2});
  EXPECT_THROW(h.RandomSkillName(), std::out_of_range);
  // The loop below needs free draws, so nothing scripted may remain.
  ClearRandomScript();

  // 300 draws over at most three entries make it practically certain that each one turns up, and
  // the seed from SetUp keeps the outcome the same on every run.
  std::set<std::string> races, skills;
  for (int i = 0; i < 300; ++i) {
    races.insert(h.RandomRaceName());
    skills.insert(h.RandomSkillName());
  }
  // Equality of the whole sets shows two things at once: no entry is out of reach, and nothing
  // else, such as the bracketed word, comes up while the lists are filled.
  EXPECT_EQ(races, (std::set<std::string>{"Elf", "Dwarf", "Gnome"}));
  EXPECT_EQ(skills, (std::set<std::string>{"Climb", "Swim"}));
}

// Shows where the extra roll falls in each sentence once the world has entries to pick from.
TEST_F(HistoryTest, RacesAndSkillsReachTheSentences) {
  World().FindOrCreateRace("Elf");
  World().FindOrCreateRace("Halfling");
  World().FindOrCreateSkill("Tumble");
  // 0 is the female friend row, 1 picks Halfling from the two races, and the name rolls come last.
  Check({{Join({{0, 1}, Xarils}), "Tom's closest friend is a female Halfling named Xarils."}},
        &THistory::FriendsSentence);
  // 15 is the apprenticeship, 9 the scolar, 20 the last clause roll that names a race, and the
  // final 1 picks Halfling.
  Check({{{15, 9, 20, 1}, "Tom became an apprentice of a scolar, where he first encountered Halfling."},},
        &THistory::AdulthoodSentence);
  // Three rolls are needed where {43, 0} was enough in an empty world: the row, the skill pick and
  // the event. A list with a single skill therefore still uses up a roll.
  Check({{{43, 0, 0},
          "In his childhood, Tom was praised for his skill at Tumble, which caused him to be both "
          "admired and hated."}},
        &THistory::ChildhoodSentence);
}

// Fixes the order of the steps: birth, region, upbringing, childhood, adulthood, friends. The
// rolls must be scripted in that same order.
TEST_F(HistoryTest, GenerateJoinsTheStepsAndKeepsBlanksOfEmptySteps) {
  THistory h = THistory::ForGender("Tom", 0);
  ScriptRandom(Join({{11, 0},                           // mother died
                     {3},                               // desert
                     {1, 1, 0, 0, 0, 2, 20, 20, 20, 20, 20},  // raised by the one parent left
                     {0, 0},                            // no childhood
                     {77},                              // no adulthood
                     {86}}));
  // Childhood and adulthood are both empty here, but the blank between steps is still written, so
  // three blanks stand before the friends sentence. The mother's death in the first step also
  // turns "parents" into "father" in the third.
  EXPECT_EQ(h.Generate(),
            "Tom's mother died during his birth. Tom grew up in a desert. he was raised by his "
            "father in a small hamlet. Tom's family is poor, defensively weak, torn by internal "
            "squabbles, and disrespected by the community.   Tom has no close friends.");
  EXPECT_EQ(ScriptedRollsLeft(), 0u);
}

// The neuter form has the same word for subject, possessive and object, and the sentences insert
// it unchanged. One full run passes through all three uses.
TEST_F(HistoryTest, NeuterCharacterReadsItEverywhere) {
  THistory h = THistory::ForGender("Kim", 2);
  // Childhood {1, 1, 3} takes the exploring row plus the lost friend event, both with a
  // possessive. Adulthood 9 is the large trip, which supplies the object pronoun.
  ScriptRandom(Join({{0}, {0}, {1, 1, 0, 0, 0, 2, 20, 20, 20, 20, 20}, {1, 1, 3}, {9}, {60}}));
  EXPECT_EQ(h.Generate(),
            "Kim cannot remember being told any details about it birth. Kim grew up in a swampy "
            "area. it was raised by it parents in a small hamlet. Kim's family is poor, "
            "defensively weak, torn by internal squabbles, and disrespected by the community. In "
            "it childhood, Kim loved to explore it home and its surroundings. During this time, "
            "Kim lost it best friend. Kim took a large trip, making it aware of the areas afar. "
            "Kim has a large number of close friends.");
}

TEST_F(HistoryTest, EmptyNameAndUnscriptedRunsNeverFail) {
  THistory unnamed = THistory::ForGender("", 1);
  ScriptRandom({0});
  // An empty name is accepted and simply leaves nothing before the blank, so the sentence starts
  // with it.
  EXPECT_EQ(unnamed.BirthSentence(), " cannot remember being told any details about her birth.");
  ClearRandomScript();
  // With a race in the world, the free runs also go through the real race pick, while skills still
  // take the bracketed word.
  World().FindOrCreateRace("Elf");
  // i % 3 takes the three genders in turn. The random source is not seeded again inside the loop,
  // so each run continues the sequence and reaches other rows.
  for (int i = 0; i < 2000; ++i) {
    THistory h = THistory::ForGender("Tom", i % 3);
    const std::string text = h.Generate();
    // ASSERT stops at the first bad run, which avoids up to 2000 repeats of the same message.
    ASSERT_FALSE(text.empty());
    // No run may end with both parents dead, since the parents row of the upbringing step needs at
    // least one of them to name.
    ASSERT_TRUE(h.MotherAlive || h.FatherAlive);
  }
}
