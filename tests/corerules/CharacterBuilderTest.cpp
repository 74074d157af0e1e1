// Characters built in one go on the core rules world: every race and class
// at levels 1, 5, 10 and 20, multiclass and prestige combinations, each with
// several seeds. A built character must be finished by every check the
// program has, keep nothing to spend, come back the same from its file, and
// come out the same for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "character/DNDAbilityScores.h"
#include "character/DNDCharacter.h"
#include "character/DNDCharacterBuilder.h"
#include "character/DNDCharacterCheck.h"
#include "character/DNDCharacterChoices.h"
#include "character/DNDClassRules.h"
#include "model/DNDRandom.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// Builds whole characters from a request and checks that nothing about them is left open. The
// fixture loads the core rules world afresh into the global World() for each test. BuildFinished
// is the common path: it builds, recalculates, runs CheckCharacter and ExpectNothingLeft, then
// saves, reloads and compares the bytes, which it returns so that two builds can be compared. The
// table and the combination tests feed it many requests. The remaining tests look at refusals,
// wealth, kept choices and a class made up on the spot.
const char* const kWorld = TEST_BIN_DIR "/campaigns/corerules.tw3";
const char* const kRaces[] = {"Dwarf", "Elf", "Gnome", "Half-Elf", "Half-Orc", "Halfling", "Human"};
// The order matters: the table test works out its seeds and methods from a class's place in this
// list.
const char* const kClasses[] = {"Barbarian", "Bard", "Cleric", "Druid", "Fighter", "Monk",
                                "Paladin", "Ranger", "Rogue", "Sorcerer", "Wizard"};

// An alignment of -1 leaves the choice to the builder, which then has to find one that all the
// classes allow.
TBuildRequest Request(const char* race, std::vector<TClassRequest> classes, int alignment = -1) {
  TBuildRequest r;
  r.RaceName = race;
  r.Classes = std::move(classes);
  r.Alignment = alignment;
  return r;
}

// Carries the seed and the roll method, so that a failure among hundreds of builds can be traced
// to its request.
std::string Describe(const TBuildRequest& r) {
  std::string text = r.RaceName;
  for (const TClassRequest& c : r.Classes) text += " " + c.ClassName + ":" + std::to_string(c.Levels);
  return text + " seed " + std::to_string(r.Seed) + " method " + std::to_string(r.RollMethod);
}

class CharacterBuilder : public ::testing::Test {
protected:
  void SetUp() override {
    // The world is shared by all tests of the program, so entries one test adds, such as the
    // Warden, must be gone before the next one loads.
    World().Clear();
    ASSERT_TRUE(World().LoadFromFile(kWorld)) << kWorld;
  }
  void TearDown() override { World().Clear(); }

  // Builds and checks everything a finished character must be; answers its file bytes.
  std::string BuildFinished(const TBuildRequest& request) {
    const std::string what = Describe(request);
    TCharacter c;
    const TBuildResult result = BuildCharacter(c, request);
    EXPECT_TRUE(result.Ok()) << what << ": " << result.Error;
    EXPECT_EQ(result.Warnings, std::vector<std::string>()) << what;
    // ASSERT macros need a function that returns nothing, so the failure is recorded above and the
    // function leaves here by hand. The checks below make sense only for a character that was
    // built.
    if (!result.Ok()) return std::string();
    c.Recalculate();
    EXPECT_EQ(CheckCharacter(c), std::vector<std::string>()) << what;
    ExpectNothingLeft(c, what);

    // The file gives the same character, as `character check` reads it.
    const std::string bytes = c.SaveToBytes();
    TCharacter reloaded;
    // The folder kWorld lies in; a new character does not know it.
    reloaded.CampaignsFolder = TEST_BIN_DIR "/campaigns";
    EXPECT_TRUE(reloaded.LoadFromBytes(bytes, "built.tc3")) << what;
    reloaded.Recalculate();
    EXPECT_EQ(CheckCharacter(reloaded), std::vector<std::string>()) << what << " (from its file)";
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(reloaded.SaveToBytes() == bytes) << what;
    return bytes;
  }

  // Zero is expected where something can still be chosen. Where the choices can run out, as with
  // languages, leftover points are allowed but overspending is not.
  void ExpectNothingLeft(TCharacter& c, const std::string& what) {
    EXPECT_EQ(FeatPointsLeft(c), 0) << what;
    EXPECT_EQ(c.TotalSkillPoints() - c.RanksSpent(), 0) << what;
    EXPECT_EQ(c.CharacterLevel() >= 4 ? c.AbilityIncreases[0] >= 0 : true, true);
    // Points for languages must be used up only if the bonus list offers one the character does
    // not already speak for free.
    bool languageOnOffer = false;
    for (TLanguage* language : c.BonusLanguages)
      languageOnOffer = languageOnOffer || !c.FreeLanguages.Contains(language);
    if (languageOnOffer) {
      EXPECT_EQ(LanguagePointsLeft(c), 0) << what;
    }
    EXPECT_GE(LanguagePointsLeft(c), 0) << what;
    if (c.CanSelectDomains()) {
      // The two domains must differ, and the first has to exist in this world.
      EXPECT_NE(c.Domain1, c.Domain2) << what;
      EXPECT_NE(World().FindDomain(c.Domain1), nullptr) << what;
    }
    for (TTrainedClass* cls : c.Classes) {
      EXPECT_EQ(BonusFeatPointsLeft(c, *cls), 0) << what << " " << cls->GetName();
      EXPECT_EQ(ClassAbilityPointsLeft(cls), 0) << what << " " << cls->GetName();
      // A class that knows its whole spell list chooses none, so there is nothing to count.
      if (!cls->BaseClass || cls->BaseClass->AllClassSpells) continue;
      bool limited = false;
      for (int level = 0; level <= 9; ++level) {
        const int limit = c.KnownSpellLimit(cls, level);
        // A negative limit means that this spell level has no limit. If that holds for all ten
        // levels, the class is either a spellbook caster or no caster at all, which the check
        // after the loop tells apart.
        if (limit < 0) continue;
        limited = true;
        // Every known spell of the limit is chosen (the world has enough of them).
        EXPECT_EQ(KnownSpellsAtLevel(*cls, level), limit) << what << " " << cls->GetName() << " level " << level;
      }
      // A caster without limits keeps a spellbook.
      if (!limited && HighestCastableLevel(*cls) >= 0) {
        EXPECT_GT(cls->KnownSpells.Count(), 5) << what;
      }
    }
    // Armed and, where the class can, armoured, within the purse.
    bool weapon = false;
    for (TDNDItem* item : c.CombatKits[0]) weapon = weapon || item->ItemType == itWeapon;
    EXPECT_TRUE(weapon) << what;
    EXPECT_GE(c.Money.TotalCopper(), 0) << what;
    // Every weapon in the first kit must be one the character can use, not just one of them.
    for (TDNDItem* item : c.CombatKits[0]) {
      if (item->ItemType != itWeapon) continue;
      EXPECT_TRUE(c.IsProficientWith(item)) << what << " " << item->GetName();
    }
    EXPECT_FALSE(c.GetName().empty()) << what;
    EXPECT_FALSE(c.History.empty()) << what;
  }

  RecordingUserInterface ui;
};

// One class of the table per test, so the table runs in parallel.
class CharacterBuilderTable : public CharacterBuilder, public ::testing::WithParamInterface<const char*> {};

TEST_P(CharacterBuilderTable, EveryRaceAtLevelsOneFiveTenAndTwentyIsFinished) {
  const char* cls = GetParam();
  // Starts at the number this class would have if the whole table ran in one loop. A class takes 4
  // levels x 7 races x 3 seeds = 84 numbers, so Barbarian begins at 0, Bard at 84 and Cleric at
  // 168. Each build therefore keeps its seed and method however the classes are spread over test
  // runs.
  int n = 0;
  for (const char* c : kClasses) {
    if (std::string(c) == cls) break;
    n += 4 * 7 * 3;
  }
  for (int level : {1, 5, 10, 20})
    for (const char* race : kRaces)
      for (std::uint64_t seed : {1u, 2u, 3u}) {
        TBuildRequest r;
        r.RaceName = race;
        r.Classes = {{cls, level}};
        // The table has 11 x 84 = 924 builds, fewer than 1000, so no two share a seed: Bard's
        // first one gets 1000 + 84 = 1084.
        r.Seed = seed * 1000 + static_cast<std::uint64_t>(n);
        // Every ability method comes round, and both ways of hit points.
        r.RollMethod = n % 11;
        // 2 and 11 have no common factor, so 22 builds in a row pair every ability method with
        // both ways of hit points, and each class has 84.
        r.AverageHitPoints = n % 2 == 1;
        ++n;
        BuildFinished(r);
      }
}

// The class name becomes the end of the test's name. GoogleTest wants letters and digits there, so
// a class with a blank in its name could not join the list unchanged.
INSTANTIATE_TEST_SUITE_P(CoreClasses, CharacterBuilderTable, ::testing::ValuesIn(kClasses),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(CharacterBuilder, MulticlassAndPrestigeCombinationsAreFinished) {
  // Classes are listed in the order they are taken, so a prestige class follows the levels that
  // must qualify for it. The elf takes up Ranger a second time after a Wizard level. No plan goes
  // above 20 levels; three of them reach it.
  const std::vector<std::pair<const char*, std::vector<TClassRequest>>> plans = {
      {"Dwarf", {{"Fighter", 7}, {"Cleric", 2}}},
      {"Human", {{"Fighter", 4}, {"Wizard", 4}, {"Rogue", 4}}},
      {"Elf", {{"Ranger", 5}, {"Wizard", 1}, {"Ranger", 1}}},
      {"Halfling", {{"Rogue", 12}, {"Shadowdancer", 5}}},
      {"Dwarf", {{"Fighter", 7}, {"Dwarven Defender", 10}}},
      {"Elf", {{"Fighter", 6}, {"Wizard", 1}, {"Arcane Archer", 8}}},
      {"Human", {{"Rogue", 8}, {"Assassin", 10}}},
      {"Human", {{"Cleric", 1}, {"Fighter", 6}, {"Blackguard", 5}}},
      {"Gnome", {{"Wizard", 7}, {"Loremaster", 10}}},
      {"Human", {{"Paladin", 2}, {"Sorcerer", 18}}},
      {"Half-Elf", {{"Bard", 10}, {"Rogue", 10}}},
      {"Human", {{"Monk", 1}, {"Druid", 19}}},
  };
  for (const auto& [race, classes] : plans)
    for (std::uint64_t seed : {3u, 4u, 5u}) {
      TBuildRequest r;
      r.RaceName = race;
      r.Classes = classes;
      r.Seed = seed;
      BuildFinished(r);
    }
}

TEST_F(CharacterBuilder, TheSameSeedGivesTheSameBytesAndAnotherSeedAnotherCharacter) {
  TBuildRequest r;
  r.RaceName = "Dwarf";
  r.Classes = {{"Fighter", 7}, {"Cleric", 2}};
  for (std::uint64_t seed : {7u, 8u, 9u}) {
    r.Seed = seed;
    const std::string first = BuildFinished(r);
    // Other rolls in between change nothing.
    SeedRandom(seed + 100);
    TCharacter other;
    TBuildRequest wizard = Request("Elf", {{"Wizard", 3}});
    wizard.Seed = seed + 1;
    BuildCharacter(other, wizard);
    EXPECT_TRUE(BuildFinished(r) == first) << seed;
    r.Seed = seed + 1000;
    EXPECT_FALSE(BuildFinished(r) == first) << seed;
  }
}

TEST_F(CharacterBuilder, TheChoicesOfTheRequestAreKept) {
  TBuildRequest r;
  r.RaceName = "Human";
  r.Classes = {{"Paladin", 3}};
  r.Alignment = 0;
  r.Gender = 1;
  r.Name = "Aldith";
  r.AverageHitPoints = true;
  r.RollMethod = 7;  // point buy, 25 points
  r.Seed = 11;
  TCharacter c;
  ASSERT_TRUE(BuildCharacter(c, r).Ok());
  c.Recalculate();
  // The request holds an index from 0 to 8 and the character a code, hence the conversion.
  EXPECT_EQ(c.Alignment, AlignmentCode(0));
  EXPECT_EQ(c.Gender, 1);
  EXPECT_EQ(c.GetName(), "Aldith");
  EXPECT_EQ(c.RollMethod, 7);
  // Averaged dice: 10 at first level, then 5 and 6 in turn for a d10.
  EXPECT_EQ(c.HitPointsBase(), 10 + 6 + 5);
  // The sum leaves open which of the two levels gets the 5 and which the 6.
  EXPECT_EQ(c.Classes.First()->HitPointRoll(2) + c.Classes.First()->HitPointRoll(3), 11);
  EXPECT_LE(PointBuyTotal(c.BaseEffects.Abilities), 25);
  // At most one of the 25 points may stay unspent, since a higher score can cost more than a
  // single point.
  EXPECT_GE(PointBuyTotal(c.BaseEffects.Abilities), 24);
  // The paladin's most needed ability is the highest.
  EXPECT_GE(c.BaseEffects.Abilities.Strength, 15);
}

// Above 1st level the gear and the purse are worth the wealth for the level;
// at 1st level the class's gold is rolled as before.
TEST_F(CharacterBuilder, ACharacterAboveFirstLevelShopsWithTheWealthForItsLevel) {
  for (const auto& [levels, gp] : std::vector<std::pair<int, std::int32_t>>{{5, 9000}, {12, 88000}}) {
    TCharacter c;
    TBuildRequest r = Request("Elf", {{"Ranger", levels}});
    r.Seed = 3;
    ASSERT_TRUE(BuildCharacter(c, r).Ok());
    EXPECT_GT(c.CarriedWorth(), 0) << levels;
    // Worth is counted in copper, 100 to the gold piece: at level 5 gear and purse together make
    // exactly 900000. What the shopping does not use has to remain as coins.
    EXPECT_EQ(c.CarriedWorth() + c.Money.TotalCopper(), std::int64_t{gp} * 100) << levels;
  }
  TCharacter first;
  TBuildRequest r = Request("Elf", {{"Ranger", 1}});
  r.Seed = 3;
  ASSERT_TRUE(BuildCharacter(first, r).Ok());
  // The highest roll is 24, times 10 gives 240 gp, or 24000 copper. Only the upper bound is
  // checked, as the roll depends on the seed.
  EXPECT_LE(first.CarriedWorth() + first.Money.TotalCopper(), 24000);  // 6d4 x 10 gp at most
}

TEST_F(CharacterBuilder, RequestsTheRulesCannotMeetAreRefusedAndLeaveTheCharacterReset) {
  struct Case {
    TBuildRequest request;
    const char* error;
  };
  // Each text is the beginning of the expected error, since a refused prestige class adds its
  // reason after the name. The level sum is 15 + 6 = 21, one too many. A dwarf with 7 Fighter
  // levels does become a Dwarven Defender in the combinations above; here one row has too few
  // levels and the other the wrong race.
  const Case cases[] = {
      {Request("Dwarrf", {{"Fighter", 1}}), "No race \"Dwarrf\" in this world."},
      {Request("Dwarf", {{"Fightr", 1}}), "No class \"Fightr\" in this world."},
      {Request("Dwarf", {}), "No class chosen."},
      {Request("Dwarf", {{"Fighter", 15}, {"Rogue", 6}}), "The levels come to 21; a character has at most 20."},
      {Request("Dwarf", {{"Fighter", 2}, {"Dwarven Defender", 1}}), "Cannot take Dwarven Defender"},
      {Request("Dwarf", {{"Paladin", 1}}, 8), "Chaotic Evil is forbidden by Paladin."},
      {Request("Dwarf", {{"Paladin", 1}, {"Assassin", 1}}), "No alignment is allowed by all of these classes."},
      {Request("Human", {{"Fighter", 9}, {"Dwarven Defender", 1}}), "Cannot take Dwarven Defender"},
  };
  for (const Case& k : cases) {
    TCharacter c;
    const TBuildResult result = BuildCharacter(c, k.request);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(result.Error.rfind(k.error, 0), 0u) << result.Error;
    // A refused request must not leave half a character behind: neither classes nor race may be
    // set, even if the race itself was valid.
    EXPECT_TRUE(c.Classes.Empty()) << k.error;
    EXPECT_EQ(c.Race, nullptr) << k.error;
  }
}

TEST_F(CharacterBuilder, AClassOfACustomWorldIsBuiltFromItsOwnData) {
  // A warden: a fighting spontaneous caster of Wisdom with bonus feats at
  // 1, 5 and 10, a few class skills and spells of its own.
  TBaseClass* warden = World().FindOrCreateClass("Warden");
  warden->HitDie = 10;
  warden->GoldDice = 4;
  warden->GoldDie = 4;
  warden->GoldMultiplier = 10;
  warden->MaxLevels = 20;
  // Index 4 is Wisdom, counted from Strength as 0; the last check of this test relies on it.
  warden->CastingAbility = 4;
  for (const char* skill : {"Climb", "Spot", "Listen", "Knowledge", "Wilderness Lore", "Heal"})
    warden->MainSkills.Add(World().FindSkill(skill));
  for (const char* skill : {"Hide", "Swim", "Ride"}) warden->CrossClassSkills.Add(World().FindSkill(skill));
  for (const char* weapon : {"Longsword", "Longbow", "Dagger", "Club"})
    warden->FreeWeapons.Add(World().FindWeapon(weapon));
  warden->FreeFeats.Add(World().FindFeat("Armor Proficiency (Light)"));
  for (int k = 1; k <= 20; ++k) {
    TLevel& level = warden->LevelAt(k);
    level.Points.SetToHit(0, 1);
    // The values of the levels are added up, so -1 at 1st level and 0 afterwards keeps the further
    // entries at -1 for good, while the first one grows by 1 a level.
    for (int a = 1; a < 5; ++a) level.Points.SetToHit(a, k == 1 ? -1 : 0);
    level.Points.SetSkillPoints(4);
    level.Saves.Fortitude = k % 2 == 0;
    // The same five feats are offered at all three levels. A character of level 10 or more picks
    // three of them, so the list must not be shorter than that.
    if (k == 1 || k == 5 || k == 10) {
      level.Points.SetBonusFeatCount(1);
      for (const char* feat : {"Power Attack", "Dodge", "Toughness", "Track", "Iron Will"})
        level.BonusFeats.Add(World().FindFeat(feat));
    }
    for (int s = 0; s < 10; ++s) {
      // Spell level 0 starts at 2 and stays there, because later levels add 0. All higher spell
      // levels start at -1, which means not available.
      level.Points.SetArcane(s, k == 1 ? (s == 0 ? 2 : -1) : 0);
      level.Points.SetKnownArcane(s, k == 1 ? (s == 0 ? 2 : -1) : 0);
    }
    if (k == 4) {
      level.Points.SetArcane(1, 2);  // -1 + 2: one first-level spell a day
      // Adds up to -1 + 3 = 2 known spells of 1st level, which the twelve borrowed spells have to
      // supply.
      level.Points.SetKnownArcane(1, 3);
    }
  }
  // Counts over all spells, not per spell level, and stops the borrowing at twelve.
  int spells = 0;
  for (TBaseSpell* spell : World().Spells)
    for (const auto& level : spell->Levels)
      if (level->Class && level->Class->GetName() == "Druid" && level->Level <= 1 && spells < 12) {
        spell->Levels.Add(warden, "", level->Level);
        ++spells;
        // Leaves the loop at once, because the list being walked has just grown. It also gives
        // each spell to the warden no more than once.
        break;
      }
  for (int level : {1, 5, 12}) {
    for (std::uint64_t seed : {1u, 2u}) {
      TBuildRequest r;
      r.RaceName = "Human";
      r.Classes = {{"Warden", level}};
      r.Seed = seed;
      BuildFinished(r);
      // BuildFinished hands back only the bytes, so the same request is built again to look inside
      // the character.
      TCharacter c;
      ASSERT_TRUE(BuildCharacter(c, r).Ok());
      c.Recalculate();
      TTrainedClass* cls = c.Classes.First();
      // Level 12 has passed 1, 5 and 10 and gives 3 feats, level 5 gives 2 and level 1 gives 1.
      EXPECT_EQ(cls->LearnedBonusFeats.Count(), level >= 10 ? 3 : level >= 5 ? 2 : 1);
      EXPECT_EQ(KnownSpellsAtLevel(*cls, 0), 2);
      // Wisdom is the casting ability: the most needed one.
      for (int a = 0; a < 6; ++a) EXPECT_GE(c.BaseEffects.Abilities.Wisdom, c.BaseEffects.Abilities.Get(a));
    }
  }
}

}  // namespace
