/*
 * Writes a random life story in English for one character, from birth to closest friends. Generate
 * joins six sentences; each is chosen by rolling a number and finding the range it falls in,
 * either in a table through Pick or in a chain of comparisons. The birth sentence can record that
 * a parent died, and the upbringing sentence reads that, so it has to come later. Names of races
 * and skills come from the global world, with a bracketed word when its list is empty. Other
 * bracketed words are part of the fixed texts and stay in the result.
 */
#include "generators/DNDHistory.h"

#include "generators/DNDNames.h"
#include "model/DNDRandom.h"
#include "world/DNDWorld.h"

namespace {
// A table row: the text for every roll up to and including Last.
struct TRow {
  // Inclusive upper bound; the lower bound is the previous row's Last plus one, so rows must be in
  // ascending order.
  int Last;
  const char* Text;
};

// N is deduced from the array, so a row can be added without changing a count. What must match is
// the last row's Last and the top roll of the caller's Random.
template <std::size_t N>
const char* Pick(const TRow (&rows)[N], int roll) {
  // The first row that reaches the roll wins. In Wealth, a roll of 30 passes 5 and 25 and stops at
  // 49, whose text is empty.
  for (const TRow& row : rows)
    if (roll <= row.Last) return row.Text;
  // Reached only by a roll above the last row. Each table here ends at the highest roll its caller
  // asks for, such as 24 for Random(25).
  return "";
}

// The length is repeated as Random(17) in RegionSentence, so both change together. The forested
// area is listed three times, which gives it 3 chances in 17.
const char* const Regions[17] = {
    "in a swampy area",       "on temperate grasslands", "on beautifull grasslands",
    "in a desert",            "in a tundric area",       "in a forested area",
    "in a large jungle",      "in a hilly region",       "in a mountainous region",
    "near a lake",            "near the coast",          "near the sea",
    "near the ocean",         "on arctic hills",         "in a large tropical jungle",
    "in a forested area",     "in a forested area",
};

// Rolled with Random(100), so the distance between two bounds is a percentage. The named town
// takes roll 29 and rolls 40 to 81, 43 in 100 together.
const TRow Places[] = {
    {10, "in a small hamlet"},
    {12, "deep in a forest"},
    {16, "on the streets"},
    {20, "in a tribal community"},
    {25, "in a pacifistic community"},
    {28, "in a dwarven city"},
    {29, "in a town called [townname]"},
    {30, "in a castle"},
    {31, "on a boat"},
    {32, "on a harbour"},
    {33, "on a small isle"},
    {34, "on frozen planes"},
    {35, "in a hamstercage"},
    {36, "in a clerigy"},
    {37, "in a church"},
    {38, "in a monistary"},
    {39, "in a wizardstower"},
    {81, "in a town called [townname]"},
    {84, "in a frontier town"},
    {88, "in a fortress"},
    {89, "on the ethereal plane"},
    {99, "in a citadel"},
};

// Each text starts with a space because it is appended straight to a place. The count is repeated
// as Random(7) in UpbringingSentence.
const char* const Surroundings[7] = {
    " not far from a forbidden forest", " not far from a hostile race",
    " not far from a mysterious structure", " not far from a grand city",
    " which fell under constant attack", " far from other civilisations",
    " infused with magical energies",
};

// The non-empty texts here and in Defence, Faith and Rule end in a comma and a space, so that
// FamilySentence can join them as they are. An empty text leaves that trait out: here for rolls 26
// to 49.
const TRow Wealth[] = {{5, "broke, "}, {25, "poor, "}, {49, ""}, {72, "middleclass, "},
                       {92, "noble, "}, {99, "noble, rich beyond belief, "}};
const TRow Defence[] = {{5, "defensively powerless, "}, {25, "defensively weak, "}, {72, ""},
                        {92, "defensively powerfull, "}, {99, "defensively mighty, "}};
// Only rolls 93 to 99 mention religion, 7 in 100.
const TRow Faith[] = {{92, ""}, {99, "highly religious, "}};
const TRow Rule[] = {{5, "in constant combat with itself, "},
                     {25, "torn by internal squabbles, "},
                     {50, "ruled by the elders, "},
                     {72, "ruled by a single familymember, "},
                     {99, "focused in its intent, "}};
// Closes the family sentence, so every row has text and ends in a full stop. Roll 0 alone gives
// the first row.
const TRow Standing[] = {{0, "and deemed irrelevant by the community."},
                         {5, "and hunted by the community."},
                         {25, "and disrespected by the community."},
                         {40, "and unnoticed by the community."},
                         {72, "and known by the community."},
                         {92, "and respected by the community."},
                         {99, "and held in high regard by the community."}};

// Guild picks from these with Random(8), so the length and that number change together.
const char* const GuildBodies[8] = {
    "a guild of fighters", "the [king's] army",  "a guild of spellcasters", "a craftguild",
    "a guild of thieves",  "a band of adventurers", "a band of thieves",
    "a syndicate of merchants",
};

// Rolled with Random(25). The first mentor covers rolls 0 to 2, while each of the named ones from
// 19 on has a single roll.
const TRow Mentors[] = {
    {2, "an insane mage"},  {5, "a cobbler"},        {8, "a hunter"},
    {11, "a scolar"},       {14, "a respected warrior"}, {16, "a thief"},
    {18, "a monk"},         {19, "old Marten"},      {20, "blind Oswin"},
    {21, "mad Helga"},      {22, "grim Tobias"},     {23, "gentle Ysolde"},
    {24, "wandering Bertram"},
};

// Rolled with Random(26). The first ten attitudes have one roll each and the last eight have two,
// so the kinder ones come up 16 times in 26.
const TRow Attitudes[] = {
    {0, "hatefull"},  {1, "vengefull"}, {2, "stubborn"}, {3, "explosive"}, {4, "careless"},
    {5, "tempramental"}, {6, "vane"},   {7, "apathic"},  {8, "satanic"},   {9, "fearfull"},
    {11, "loving"},   {13, "caring"},   {15, "fun"},     {17, "angelic"},  {19, "amusing"},
    {21, "noble"},    {23, "friendly"}, {25, "forgiving"},
};

// A uniform pick among every entry of a world list (the last one too).
std::string RandomEntryName(const TPrimalDNDList& list, const char* none) {
  // Returns before rolling, since there is no entry to index. An empty list therefore uses one
  // roll fewer than a filled one.
  if (list.Empty()) return none;
  return list.Items(Random(list.Count()))->GetName();
}
}  // namespace

// The possessive is built once by adding 's to whatever name is given, so a name ending in s gets
// it too: James becomes James's.
THistory::THistory(const std::string& name, const std::string& subjectPronoun,
                   const std::string& possessivePronoun, const std::string& objectPronoun)
    : Name(name),
      NamePossessive(name + "'s"),
      SubjectPronoun(subjectPronoun),
      PossessivePronoun(possessivePronoun),
      ObjectPronoun(objectPronoun) {}

// Any number other than 0 and 1, negative ones included, takes the neutral pronouns.
THistory THistory::ForGender(const std::string& name, int gender) {
  if (gender == 0) return THistory(name, "he", "his", "him");
  if (gender == 1) return THistory(name, "she", "her", "her");
  return THistory(name, "it", "it", "it");
}

// BirthSentence must run before UpbringingSentence, which chooses its wording by the parents still
// alive. Moving a step also changes which rolls the later steps receive.
std::string THistory::Generate() {
  // Each step in its own statement: the steps draw their rolls in this order.
  std::string text = BirthSentence();
  text += " " + RegionSentence();
  text += " " + UpbringingSentence();
  text += " " + ChildhoodSentence();
  text += " " + AdulthoodSentence();
  text += " " + FriendsSentence();
  return text;
}

std::string THistory::RandomCreatureName() { return BuildRandomName(); }
std::string THistory::RandomRaceName() { return RandomEntryName(World().Races, "[Race]"); }
std::string THistory::RandomSkillName() { return RandomEntryName(World().Skills, "[Skill]"); }
std::string THistory::RandomMentor() { return Pick(Mentors, Random(25)); }
std::string THistory::RandomAttitude() { return Pick(Attitudes, Random(26)); }

// One roll from 0 to 99 selects the event. The tests run upwards and each one returns, so a test
// only needs its upper bound: roll 47 fails the test for 46 and is caught by the one for 48. A
// death clears one parent's flag at most, never both in the same call.
std::string THistory::BirthSentence() {
  const std::string& N = Name;
  const std::string& Ns = NamePossessive;
  const std::string& his = PossessivePronoun;
  const std::string& him = ObjectPronoun;
  const int roll = Random(100);
  if (roll <= 10) return N + " cannot remember being told any details about " + his + " birth.";
  if (roll <= 30) {
    std::string s = Ns + " mother died during " + his + " birth.";
    // The extra sentence about blame has a chance of 1 in 10; the flag below is cleared with or
    // without it.
    if (Random(10) == 1)
      s += " " + Ns + " father always blamed " + him + " for " + his + " mothers death.";
    MotherAlive = false;
    return s;
  }
  if (roll <= 34) {
    std::string s = Ns + " father died protecting " + Ns + " mother during birth.";
    if (Random(10) == 1)
      s += " " + Ns + " mother always blamed " + him + " for " + his + " fathers death.";
    FatherAlive = false;
    return s;
  }
  if (roll <= 45) return Ns + " birth was uneventfull.";
  if (roll == 46) return N + " was born during an exclipse.";
  if (roll <= 48) return N + " was born during a fierce battle.";
  if (roll <= 54)
    return Ns + " birth was shadowed by the fact " + his + " mother didn't remember conception.";
  if (roll <= 63) return Ns + " birth had complications, which almost killed " + his + " mother.";
  if (roll <= 65) return N + " was born with a sign.";
  if (roll <= 69) return N + " was gifted to " + his + " parents by faeries.";
  if (roll <= 79) return N + " was delivered into this world by druids.";
  if (roll <= 89) return N + " was born during great famine.";
  if (roll <= 95) return N + " was born during [a big war].";
  // What is left is 96 to 99.
  return N + " was born during [a rare celestial event].";
}

std::string THistory::RegionSentence() { return Name + " grew up " + Regions[Random(17)] + "."; }

std::string THistory::UpbringingSentence() {
  const std::string& he = SubjectPronoun;
  const std::string& his = PossessivePronoun;
  // Mentored has 1 chance in 5. The adverb below is rolled separately and fits either verb.
  std::string verb = Random(5) == 0 ? "mentored" : "raised";
  if (Random(3) == 0) verb = "lovingly " + verb;
  // The place is rolled before the guardian is known, so it uses up its rolls even in branches
  // that leave it out, such as the barbarian clans.
  std::string place = Pick(Places, Random(100));
  // The additions are independent and keep this order, so a place can read "on a boat deep
  // underground far from other civilisations".
  if (Random(500) == 1) place += " deep underground";
  if (Random(2) == 1) place += Surroundings[Random(7)];

  const std::string by = he + " was " + verb + " by ";
  const int roll = Random(100);
  // Set by the branches that name a household or clan; it adds the description of the family at
  // the end.
  bool family = false;
  std::string s;
  if (roll == 0) {
    s = by + "a goat named " + RandomCreatureName() + " " + place + ".";
  } else if (roll == 1) {
    s = by + "a hamster named " + RandomCreatureName() + " " + place + ".";
  } else if (roll <= 65 || (roll >= 75 && roll <= 77)) {
    // The words carry a space on both sides, as they stand between the pronoun and the place. With
    // one parent dead only the other is named: a mother lost at birth gives "father".
    const char* who = MotherAlive && FatherAlive ? " parents " : MotherAlive ? " mother " : " father ";
    s = by + his + who + place + ".";
    family = true;
  } else if (roll == 66) {
    s = by + "a pixie named " + RandomCreatureName() + " " + place + ".";
  } else if (roll == 67) {
    s = by + "a hill giant named " + RandomCreatureName() + " " + place + ".";
  } else if (roll == 68) {
    s = by + "a clan of roaming barbarians.";
    family = true;
  } else if (roll == 69) {
    s = by + "a clan of barbarians.";
    family = true;
  } else if (roll <= 72) {
    s = by + "a extraplanar creature called " + RandomCreatureName() + ".";
  } else if (roll <= 74) {
    s = by + "a demon called " + RandomCreatureName() + ".";
  } else if (roll <= 79) {
    // The parents' test above already took 75 to 77, so only 78 and 79 arrive here.
    s = by + his + " sister named " + RandomCreatureName() + " " + place + ".";
  } else if (roll <= 92) {
    s = by + his + " brother named " + RandomCreatureName() + " " + place + ".";
  } else if (roll <= 94) {
    s = by + "a wild animal " + place + ".";
  } else if (roll <= 96) {
    // This sentence does not use the common opening, so the verb rolled above has no effect on it.
    s = he + " was adopted by a family " + place + ".";
    family = true;
  } else if (roll <= 98) {
    s = by + "a highly respected person " + place + ".";
  } else {
    s = by + "a deity " + place + ".";
  }
  // FamilySentence starts with its own space, so none is added here.
  if (family) s += FamilySentence();
  return s;
}

// Five separate rolls, one for each trait. For example 60, 50, 10, 60 and 80 give "middleclass, ",
// nothing, nothing, "ruled by a single familymember, " and "and respected by the community." One
// statement for each roll keeps their order fixed.
std::string THistory::FamilySentence() {
  std::string s = " " + NamePossessive + " family is ";
  s += Pick(Wealth, Random(100));
  s += Pick(Defence, Random(100));
  s += Pick(Faith, Random(100));
  s += Pick(Rule, Random(100));
  s += Pick(Standing, Random(100));
  return s;
}

// Combines a main event with an optional second one. Roll 0 leaves the main event empty, so the
// result can be the second part alone, or an empty string.
std::string THistory::ChildhoodSentence() {
  const std::string& N = Name;
  const std::string& his = PossessivePronoun;
  const std::string& him = ObjectPronoun;
  const std::string lead = "In " + his + " childhood, " + N;
  const int roll = Random(100);
  std::string s;
  if (roll == 0)
    s = "";
  else if (roll <= 10)
    s = lead + " loved to explore " + his + " home and its surroundings.";
  else if (roll <= 20)
    s = lead + " witnessed the horrors of war up close.";
  else if (roll <= 30)
    s = lead + " met the love of " + his + " live.";
  else if (roll <= 40)
    s = lead + " released an animal from a snare and befriended it.";
  else if (roll <= 42)
    s = lead + " saved a magical beast named " + RandomCreatureName() +
        " and became befriended with it.";
  else if (roll <= 50)
    s = lead + " was praised for " + his + " skill at " + RandomSkillName() + ", which caused " +
        him + " to be both admired and hated.";
  else if (roll <= 55)
    s = lead + " was bullied a lot.";
  else if (roll <= 60)
    s = lead + " had trouble reading and writing.";
  else if (roll <= 70)
    s = lead + " was abducted by a band of [nasty critters] and later rescued by [rescuer].";
  else if (roll <= 72)
    s = lead + " was caught stealing and was punished severly.";
  else if (roll <= 76)
    s = lead + " had trouble making friends.";
  else if (roll == 77)
    s = lead + " made a lot of friends.";
  else
    s = N + " had a worryless childhood.";

  // Has 1 chance in 3 and is rolled whichever main event was chosen. The added text starts with a
  // space to follow that sentence.
  if (Random(3) == 1) {
    s += " During this time, ";
    // Events 5 to 15 all lead to the attitude sentence, 11 chances in 17, and that branch makes
    // one more roll for the attitude itself.
    const int event = Random(17);
    if (event == 0)
      s += N + " discovered the delights of playing music.";
    else if (event == 1)
      s += N + " discovered the delights of music.";
    else if (event == 2)
      s += NamePossessive + " destiny was influenced by an unknown entity.";
    else if (event == 3)
      s += N + " lost " + his + " best friend.";
    else if (event == 4)
      s += N + " discovered " + his + " bad attitude and corrected it " + him + "self.";
    else if (event <= 15)
      s += NamePossessive + " " + RandomAttitude() +
           " attitude surfaced, and influenced the way people looked at " + him + ".";
    else
      s += N + " saved a younger child from death, and tasted " + his +
           " first days of being a hero.";
  }
  return s;
}

// Fifteen rolls have a sentence of their own in the switch; the ranges after it hand over to a
// helper that rolls again for details. Of 100 rolls, 16 lead to an apprenticeship, 26 to an
// adventure and 19 to a guild. The remaining 24 give an empty string.
std::string THistory::AdulthoodSentence() {
  const std::string& N = Name;
  const std::string& his = PossessivePronoun;
  const std::string& him = ObjectPronoun;
  const int roll = Random(100);
  switch (roll) {
    case 0: return N + " left " + his + " life behind to learn a trade.";
    case 1: return N + " met and married " + his + " love.";
    case 2: return N + " left " + his + " life behind to live in solitude.";
    case 3: return N + " fought in a grand and terrible war.";
    case 4: return "At a mature age, " + N + " set out to explore the world.";
    case 5: return "At a mature age, " + N + " joined a band of merchants to gain some money.";
    case 6: return "At a mature age, " + N + " had to run from the law.";
    case 7: return N + " left " + his + " life behind to become a [class].";
    case 8: return N + " left " + his + " life behind to live with " + his + " love.";
    // Follows the character's gender like every other sentence.
    case 9: return N + " took a large trip, making " + him + " aware of the areas afar.";
    case 71: return N + " took a large trip.";
    case 72: return N + " was abducted by an unknown entity.";
    case 73: return N + " was held and tortured for many months.";
    case 75: return N + " discovered a dark secret.";
    case 76: return N + " was summoned by a wizard to fight for him.";
    // Not an error: the ranges are tested after the switch.
    default: break;
  }
  if (roll >= 10 && roll <= 25) return Apprenticeship();
  if (roll >= 26 && roll <= 51) return Adventure();
  if (roll >= 52 && roll <= 70) return Guild();
  return "";  // 74 and 77 .. 99
}

// The opening ends in a comma, so each outcome is a clause that continues it. The mentor is rolled
// first, then the outcome; outcomes 11 to 20 roll once more for a race if the world has any.
std::string THistory::Apprenticeship() {
  const std::string& he = SubjectPronoun;
  const std::string& his = PossessivePronoun;
  const std::string& him = ObjectPronoun;
  std::string s = Name + " became an apprentice of " + RandomMentor() + ",";
  const int roll = Random(100);
  if (roll == 0)
    s += " where " + he + " was used for horrible experiments.";
  else if (roll <= 10)
    s += " where " + he + " learned the value of life.";
  else if (roll <= 20)
    s += " where " + he + " first encountered " + RandomRaceName() + ".";
  else if (roll <= 50)
    s += " where " + his + " passion for adventuring was set aflame.";
  else if (roll <= 60)
    s += " who learned " + him + " the virtues of [deity]";
  else if (roll <= 80)
    s += " who abused " + him + " for lowly tasks.";
  else
    s += "who teached " + him + " all the basics.";
  return s;
}

// Builds two sentences from two independent rolls: who left, then what happened on the way. The
// first refers to the character by pronoun and the second by name.
std::string THistory::Adventure() {
  const std::string& he = SubjectPronoun;
  const std::string& his = PossessivePronoun;
  const std::string start = "At a mature age, " + he;
  std::string s;
  // Rolls 0 to 3 each have their own departure; 4 to 9, 6 chances in 10, set out alone.
  const int departure = Random(10);
  if (departure == 0)
    s = start + " and a close friend set out on adventure.";
  else if (departure == 1)
    s = start + " and a family member set out on adventure.";
  else if (departure == 2)
    s = start + " and " + his + " mentor set out on adventure.";
  else if (departure == 3)
    s = start + " was send out on adventure.";
  else
    s = start + " set out on adventure.";
  s += " During " + his + " travels " + Name;
  // The default stands for roll 4, so all five outcomes are equally likely.
  switch (Random(5)) {
    case 0: s += " saved a [person], who became " + his + " close friend."; break;
    case 1: s += " made a lifelong enemy."; break;
    case 2: s += " encountered and helped [a community]."; break;
    case 3: s += " fought in [a war]."; break;
    default: s += " fought in name of a [deity/king]."; break;
  }
  return s;
}

// The organisation is rolled first, and its outcome does not depend on which one it was.
std::string THistory::Guild() {
  std::string s = Name + " applied to " + GuildBodies[Random(8)];
  // A range of 23 weights the outcomes: 1 to 5 give a pupil, 6 to 8 an apprentice, 9 to 15 have
  // one roll each, and 16 to 22 fall to the last branch, 7 chances in 23.
  const int roll = Random(23);
  if (roll == 0)
    s += " and was accepted as a member.";
  else if (roll <= 5)
    s += " and was accepted in its ranks as a pupil.";
  else if (roll <= 8)
    s += " and was accepted as an apprentice.";
  else if (roll == 9)
    s += " but was rejected on account of his personality.";
  else if (roll == 10)
    s += " and was accepted as a member, but left after a conflict with one of the other members.";
  else if (roll == 11)
    s += " and was accepted as a member, but was casted out after (unknowingly) insulting a high "
         "ranking member.";
  else if (roll == 12)
    s += " and was accepted as a member, but was casted out after insulting a high ranking member.";
  else if (roll == 13)
    s += " and was accepted as a member, but was casted out after attacking a high ranking member.";
  else if (roll == 14)
    s += " but was rejected.";
  else if (roll == 15)
    s += " but failed the initiation ritual.";
  else
    s += " and performed above average in " + PossessivePronoun + " initiation ritual.";
  return s;
}

// Rolls 0 to 59 describe one particular friend; from 60 on only the number of friends is told, and
// the prepared opening is not used.
std::string THistory::FriendsSentence() {
  const std::string start = NamePossessive + " closest friend is ";
  const int roll = Random(100);
  if (roll <= 25) {
    // Held in a variable so that the race is rolled before the name. C++ does not fix the order of
    // two calls within one chain of +, so joining them directly could swap their rolls.
    const std::string race = RandomRaceName();
    return start + "a female " + race + " named " + RandomCreatureName() + ".";
  }
  if (roll <= 50) {
    const std::string race = RandomRaceName();
    return start + "a male " + race + " named " + RandomCreatureName() + ".";
  }
  if (roll == 51) return start + "a goat named " + RandomCreatureName() + ".";
  if (roll == 52) return start + "an extradimensional chinchilla with choochoo powers.";
  if (roll <= 58) return start + "an extraplanar creature called " + RandomCreatureName() + ".";
  if (roll == 59) return start + "a pixie called " + RandomCreatureName() + ".";
  if (roll <= 75) return Name + " has a large number of close friends.";
  if (roll <= 85) return Name + " has some friends, none close.";
  // Rolls 86 to 99, 14 in 100.
  return Name + " has no close friends.";
}
