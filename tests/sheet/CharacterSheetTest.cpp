#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "model/DNDRandom.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDOutput.h"
#include "sheet/SheetFixture.h"
#include "support/RecordingUserInterface.h"

using sheettest::TSheetPages;

namespace {

const char* const kTooManySkills =
    "Too many skills to fit on the main character sheet! Adding a seperate sheet.";
const std::string kBlankTextRow(79, '_');

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares with the expected sheet beside the test. TAMSHOLT_UPDATE_GOLDEN=1
// rewrites the file instead (review it by hand before committing).
void ExpectGolden(const std::string& text, const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(TEST_DATA_DIR) / name;
  if (std::getenv("TAMSHOLT_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const std::string expected = ReadFile(path);
  if (expected == text) return;
  const TSheetPages want(expected), got(text);
  ASSERT_EQ(got.Count(), want.Count()) << name << ": page count";
  for (int p = 1; p <= want.Count(); ++p)
    for (int r = 1; r <= 60; ++r)
      ASSERT_EQ(got.Line(p, r), want.Line(p, r)) << name << ": page " << p << ", row " << r;
  FAIL() << name << ": the bytes differ outside the lines (line ends or form feeds)";
}

class CharacterSheet : public ::testing::Test {
protected:
  void SetUp() override {
    SeedRandom(11);
    sheettest::BuildTestWorld();
  }

  std::string Sheet(TCharacter& c) {
    std::string text;
    EXPECT_TRUE(CharacterSheetText(c, text));
    return text;
  }

  RecordingUserInterface ui;
};

}  // namespace

// ---- the golden characters ----------------------------------------------------

TEST_F(CharacterSheet, FighterMatchesItsGoldenSheet) {
  TCharacter c;
  sheettest::MakeFighter(c);
  const std::string text = Sheet(c);
  ExpectGolden(text, "fighter.txt");
  EXPECT_TRUE(ui.messages.empty());

  const TSheetPages s(text);
  ASSERT_EQ(s.Count(), 3);  // no spells, no skill overflow
  EXPECT_EQ(s.At(1, 2, 13, 17), "Brunhild Ironfist");
  EXPECT_EQ(s.At(1, 2, 51, 11), "Lawful Good");
  EXPECT_EQ(s.At(1, 3, 51, 7), "20 feet");
  EXPECT_EQ(s.At(1, 5, 58, 9), "3 Fighter");
  // Chain shirt 4 and shield 1 in the armour column; dexterity capped by nothing here.
  EXPECT_EQ(s.At(1, 6, 51, 5), "  4/1");
  // Dwarven constitution 14 + 2.
  EXPECT_EQ(s.At(1, 8, 7, 2), "16");
  EXPECT_EQ(s.At(1, 8, 13, 2), "+3");
  // Three languages: two on the first row, the third below at column 51.
  const int languages = s.FindRow(1, 51, "Languages");
  ASSERT_GT(languages, 0);
  // The learned language comes first, then the race's.
  EXPECT_EQ(s.At(1, languages + 2, 51, 6), "Goblin");
  EXPECT_EQ(s.At(1, languages + 2, 66, 6), "Common");
  EXPECT_EQ(s.At(1, languages + 3, 51, 7), "Dwarven");
  EXPECT_EQ(s.At(1, languages + 4, 51, 13), "_____________");
  // Dual wielding marks the two hands, not the unarmed strike.
  EXPECT_EQ(s.At(1, 56, 1, 16), " Strike, unarmed");
  EXPECT_EQ(s.At(1, 57, 1, 10), "*Longsword");
  EXPECT_EQ(s.At(1, 58, 1, 8), "*Handaxe");
  EXPECT_EQ(s.At(1, 59, 1, 9), " Shortbow");
}

TEST_F(CharacterSheet, SpellcasterMatchesItsGoldenSheet) {
  TCharacter c;
  sheettest::MakeSpellcaster(c);
  const std::string text = Sheet(c);
  ExpectGolden(text, "spellcaster.txt");
  EXPECT_TRUE(ui.messages.empty());

  const TSheetPages s(text);
  ASSERT_EQ(s.Count(), 4);  // main, belongings, the spells of both classes, texts
  EXPECT_EQ(s.At(1, 5, 58, 8), "3 Wizard");
  EXPECT_EQ(s.At(1, 6, 58, 8), "2 Cleric");
  // The spell page: wizard levels 0, 1, 2 in order, then the cleric's automatic spells.
  EXPECT_EQ(s.Trimmed(3, 3),
            " Wizard Spells - Level 0 (DC: 13, castable per day: 4 )");
  const std::pair<int, const char*> headings[] = {
      {2, "St Us"}, {8, "Name"}, {32, "School"}, {40, "Save"}, {54, "Components"}, {76, "Page"}};
  for (const auto& [column, heading] : headings)
    EXPECT_EQ(s.At(3, 5, column, static_cast<int>(std::string(heading).size())), heading);
  EXPECT_EQ(s.At(3, 6, 2, 18), "__ __ Detect Magic");
  EXPECT_EQ(s.At(3, 6, 34, 4), "Divi");
  EXPECT_EQ(s.At(3, 6, 54, 3), "v,s");
  EXPECT_EQ(s.At(3, 6, 76, 4), "____");
  const int level1 = s.FindRow(3, 2, "Wizard Spells - Level 1");
  ASSERT_GT(level1, 0);
  // Intelligence 16 gives one bonus spell of level 1.
  EXPECT_EQ(s.Trimmed(3, level1), " Wizard Spells - Level 1 (DC: 14, castable per day: 2+1 )");
  const int cleric1 = s.FindRow(3, 2, "Cleric Spells - Level 1");
  ASSERT_GT(cleric1, 0);
  // Wisdom 15: one bonus spell, and the domain slot.
  EXPECT_EQ(s.Trimmed(3, cleric1),
            " Cleric Spells - Level 1 (DC: 13, castable per day: 2+1+1 )");
}

TEST_F(CharacterSheet, SkillfulRogueContinuesHerSkillsOnALastPage) {
  TCharacter c;
  sheettest::MakeSkillful(c);
  const std::string text = Sheet(c);
  ExpectGolden(text, "skillful.txt");
  EXPECT_EQ(ui.messages, std::vector<std::string>{kTooManySkills});

  const TSheetPages s(text);
  const int last = s.Count();
  EXPECT_EQ(s.Trimmed(last, 2), " Skill               Key  Total Abil Rank Misc");
  EXPECT_EQ(s.Line(last, 60), std::string(79, '='));
  // 18 characters fit on one row; a longer name gives the parameter a row of its own.
  const int arcana = s.FindRow(1, 2, "Knowledge (arcana)");
  ASSERT_GT(arcana, 0);
  EXPECT_EQ(s.At(1, arcana, 22, 3), "int");
  EXPECT_EQ(s.At(1, arcana + 1, 2, 18), "Knowledge         ");
  EXPECT_EQ(s.At(1, arcana + 2, 2, 13), "architecture ");
  // Skills the rogue knows only as cross-class skills carry the star.
  const int spellcraft = s.FindRow(last, 2, "Spellcraft");
  ASSERT_GT(spellcraft, 0);
  EXPECT_EQ(s.At(last, spellcraft, 1, 1), "*");
  // Trained rows of the last page have no "+" signs; untrained ones do.
  const int tumble = s.FindRow(last, 2, "Tumble");
  ASSERT_GT(tumble, 0);
  EXPECT_EQ(s.At(last, tumble, 28, 15), " 12 =  4    8  ");
  const int swim = s.FindRow(last, 2, "Swim");
  ASSERT_GT(swim, 0);
  EXPECT_EQ(s.At(last, swim, 28, 19), " -1 = -1 +  0 +  0 ");
}

TEST_F(CharacterSheet, StorytellerTextsSpillOntoFurtherPages) {
  TCharacter c;
  sheettest::MakeStoryteller(c);
  const std::string text = Sheet(c);
  ExpectGolden(text, "storyteller.txt");

  const TSheetPages s(text);
  ASSERT_GE(s.Count(), 5);
  EXPECT_EQ(s.Trimmed(3, 2), "Appearance:");
  // The appearance continues on the next page right below its label.
  EXPECT_EQ(s.Trimmed(4, 2), "Appearance:");
  EXPECT_NE(s.Trimmed(4, 3), "");
  // Wrapped rows stay within 78 columns; the writer's empty line survives, and
  // a word longer than a row is cut.
  for (int p = 3; p <= s.Count(); ++p)
    for (int r = 2; r <= 59; ++r) {
      if (s.Line(p, r) == std::string(79, '=')) continue;
      EXPECT_LE(s.Trimmed(p, r).size(), 78u) << p << "/" << r;
    }
  const int last = s.Count();
  EXPECT_EQ(s.Trimmed(last, 2), "Goals:");
  EXPECT_EQ(s.Trimmed(last, 4), "");
  EXPECT_EQ(s.Trimmed(last, 5), "To");
  EXPECT_EQ(s.Trimmed(last, 6), std::string(78, 'r'));
  EXPECT_EQ(s.Trimmed(last, 7), std::string(12, 'r') + "est.");
}

TEST_F(CharacterSheet, SpellListContinuesUnderItsHeaderOnTheNextPage) {
  TCharacter c;
  sheettest::MakeArchmage(c);
  const TSheetPages s(Sheet(c));
  ASSERT_EQ(s.Count(), 5);
  EXPECT_EQ(s.At(3, 58, 2, 24), "__ __ Arcane study 4.5  ");
  EXPECT_EQ(s.Trimmed(3, 59), "");
  EXPECT_EQ(s.Trimmed(4, 3), " Wizard Spells - Level 4 (DC: 20, castable per day: 4+1 )");
  EXPECT_EQ(s.At(4, 6, 2, 24), "__ __ Arcane study 4.6  ");
  EXPECT_EQ(s.At(4, 8, 2, 23), "Wizard Spells - Level 5");
}

// ---- refusals and page structure ---------------------------------------------------

TEST_F(CharacterSheet, RefusesWithoutRaceOrClass) {
  TDNDOutput out;
  TCharacter c;
  EXPECT_FALSE(LayOutCharacterSheet(c, out));
  c.SetRace(sheettest::Race("Human"));
  EXPECT_FALSE(LayOutCharacterSheet(c, out));
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{
                "Please select a race first",
                "I refuse to generate a peasant! Please select a class first! (I'm a hero "
                "generator, not a peasant generator! *mumble* Good for nothing roleplayers "
                "*mumble* with their unique ideas *mumble*)"}));
  EXPECT_TRUE(out.Entries.empty());
  EXPECT_EQ(out.CurrentPage, 0);
}

TEST_F(CharacterSheet, OneClassWithoutSpellsHasThreePagesWithBlankTextBoxes) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  sheettest::GiveClass(c, "Fighter", 1, 10);
  const TSheetPages s(Sheet(c));
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.Line(3, 1), std::string(79, '='));
  EXPECT_EQ(s.Trimmed(3, 2), "Appearance:");
  auto blankRows = [&](int from) {
    int n = 0;
    while (from + n <= 60 && s.Line(3, from + n) == kBlankTextRow) ++n;
    return n;
  };
  EXPECT_EQ(blankRows(4), 11);
  EXPECT_EQ(s.Line(3, 16), std::string(79, '='));
  EXPECT_EQ(s.Trimmed(3, 17), "History:");
  EXPECT_EQ(blankRows(19), 21);
  EXPECT_EQ(s.Trimmed(3, 42), "Goals:");
  EXPECT_EQ(blankRows(44), 11);
  EXPECT_EQ(s.Line(3, 60), std::string(79, '='));
}

TEST_F(CharacterSheet, SeventhClassStartsTheSecondClassColumn) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  for (const char* name : {"Bard", "Barbarian", "Druid", "Monk", "Paladin", "Ranger", "Warlock"})
    sheettest::GiveClass(c, name, 1, 8);
  const TSheetPages s(Sheet(c));
  EXPECT_EQ(s.At(1, 5, 58, 6), "1 Bard");
  EXPECT_EQ(s.At(1, 10, 58, 8), "1 Ranger");
  // A name running past the right edge is cut there instead of failing the export.
  EXPECT_EQ(s.Line(1, 5).substr(71), "1 Warloc");
}

TEST_F(CharacterSheet, ThirteenClassesStillOverflowTheClassColumn) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  for (const char* name : {"Bard", "Barbarian", "Druid", "Monk", "Paladin", "Ranger", "Warlock",
                           "Fighter", "Wizard", "Cleric", "Sorcerer", "Rogue", "Samurai"})
    sheettest::GiveClass(c, name, 1, 8);
  std::string text;
  EXPECT_THROW(CharacterSheetText(c, text), TOutputError);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back(), "Out of range col 1");
}

TEST_F(CharacterSheet, LongNamesAreCutAtTheRightEdge) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  sheettest::GiveClass(c, "Fighter", 1, 10);
  c.LearnFeat(sheettest::Feat("Weapon Focus"), "Crossbow, light, of the northern marches");
  c.AddLanguage(World().FindOrCreateLanguage("Elven"));
  c.AddLanguage(World().FindOrCreateLanguage("Old Imperial Court Dialect"));
  const TSheetPages s(Sheet(c));
  // Feats wrap in their column instead (see LongFeatNamesWrapInTheirColumn).
  EXPECT_EQ(s.Line(1, 16).substr(50), "Weapon Focus (Crossbow,      ");
  EXPECT_EQ(s.Line(1, 17).substr(50), "  light, of the northern     ");
  EXPECT_EQ(s.Line(1, 18).substr(50), "  marches)                   ");
  const int languages = s.FindRow(1, 51, "Languages");
  EXPECT_EQ(s.Line(1, languages + 2).substr(50), "Elven          Old Imperial C");
}

// A feat name longer than the 29 columns from 51 to 79 goes on under itself,
// indented; the feats after it move down, everything else stays in place.
TEST_F(CharacterSheet, LongFeatNamesWrapInTheirColumn) {
  auto sheet = [&](const std::string& weapon, const std::string& sword) {
    TCharacter c;
    c.SetRace(sheettest::Race("Human"));
    sheettest::GiveClass(c, "Fighter", 4, 10);
    c.LearnFeat(sheettest::Feat("Weapon Focus"), weapon);
    c.LearnFeat(sheettest::Feat("Weapon Specialization"), sword);
    c.LearnFeat(sheettest::Feat("Power Attack"), "");
    return TSheetPages(Sheet(c));
  };
  const TSheetPages s = sheet("Waraxe, dwarven", "Longsword");
  const TSheetPages plain = sheet("Club", "Axe");
  const std::vector<std::string> feats = {"Weapon Focus (Waraxe,", "  dwarven)", "Weapon Specialization",
                                          "  (Longsword)", "Power Attack", "Armor Proficiency (light)",
                                          "Shield Proficiency"};
  for (std::size_t i = 0; i < feats.size(); ++i) {
    const int row = 16 + static_cast<int>(i);
    EXPECT_EQ(s.Line(1, row).substr(50), feats[i] + std::string(29 - feats[i].size(), ' ')) << row;
  }
  EXPECT_EQ(s.Line(1, 23).substr(50), std::string(28, '_') + " ");
  EXPECT_EQ(plain.Line(1, 21).substr(50), std::string(28, '_') + " ");
  // Left of the column line and below the feats nothing moved.
  ASSERT_EQ(s.Count(), plain.Count());
  for (int p = 1; p <= s.Count(); ++p)
    for (int r = 1; r <= 60; ++r) {
      if (p == 1 && r >= 16 && r <= 39)
        EXPECT_EQ(s.Line(p, r).substr(0, 50), plain.Line(p, r).substr(0, 50)) << "row " << r;
      else
        EXPECT_EQ(s.Line(p, r), plain.Line(p, r)) << "page " << p << ", row " << r;
    }
  EXPECT_EQ(s.FindRow(1, 51, "Languages"), 42);
}

// The race's abilities head the second page as each class's abilities
// follow it; a heading with nothing under it is left out.
// The domains and the school chosen on the Magic page are printed under the
// class that chose them, and only there.
TEST_F(CharacterSheet, ChosenDomainsAndSchoolArePrintedUnderTheirClass) {
  TCharacter c;
  sheettest::MakeSpellcaster(c);  // wizard 3 / cleric 2, domains Good and Healing
  c.Specialisation = "Evocation";
  c.ProhibitedSchools = "Enchantment, Illusion";
  const TSheetPages s(Sheet(c));
  const int wizard = s.FindRow(2, 1, "Wizard abilities");
  const int cleric = s.FindRow(2, 1, "Cleric abilities");
  ASSERT_GT(wizard, 0);
  ASSERT_GT(cleric, wizard);
  const int school = s.FindRow(2, 1, "- Specialized in Evocation; prohibited: Enchantment, Illusion");
  EXPECT_GT(school, wizard);
  EXPECT_LT(school, cleric);
  EXPECT_GT(s.FindRow(2, 1, "- Chosen domains: Good, Healing"), cleric);

  // Nothing chosen: nothing printed.
  c.Specialisation.clear();
  c.ProhibitedSchools.clear();
  c.Domain1.clear();
  c.Domain2.clear();
  const TSheetPages none(Sheet(c));
  EXPECT_EQ(none.FindRow(2, 1, "- Specialized in"), 0);
  EXPECT_EQ(none.FindRow(2, 1, "- Chosen domains"), 0);
}

TEST_F(CharacterSheet, RaceAbilitiesArePrintedUnderTheRace) {
  TCharacter c;
  sheettest::MakeFighter(c);
  const TSheetPages s(Sheet(c));
  const std::vector<std::string> rows = {
      std::string(79, '='),
      "Dwarf abilities",
      "- Darkvision: 60 ft.",
      "- Stonecunning: +2 on Search checks to notice unusual stonework; a check for it",
      "  whenever passing within 10 ft.",
      "- Poison resistance: +2 on saves against poison",
      "- Orc and goblin foes",
      std::string(79, '='),
      "Backpack:"};
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(s.Trimmed(2, 1 + static_cast<int>(i)), rows[i]) << "row " << i + 1;
  EXPECT_EQ(s.FindRow(2, 1, "Fighter abilities"), 0) << "the fighter of this world has none";

  // No race abilities and no class abilities: the backpack follows the top line.
  TCharacter human;
  human.SetRace(sheettest::Race("Human"));
  sheettest::GiveClass(human, "Fighter", 1, 10);
  const TSheetPages h(Sheet(human));
  EXPECT_EQ(h.Line(2, 2), std::string(79, '='));
  EXPECT_EQ(h.Trimmed(2, 3), "Backpack:");

  // A class with abilities keeps its heading, after the race's.
  TCharacter rogue;
  sheettest::MakeSkillful(rogue);
  const TSheetPages r(Sheet(rogue));
  EXPECT_EQ(r.Trimmed(2, 2), "Rogue abilities");
  EXPECT_EQ(r.Trimmed(2, 3), "- Sneak Attack +3d6");
}

// Identical items in the backpack are one row: the count in its box, the
// weight of them all, so the column still adds up to what is carried.
TEST_F(CharacterSheet, IdenticalItemsStackInTheBackpack) {
  TCharacter c;
  sheettest::MakeFighter(c);  // a backpack, a bedroll and a rope
  for (int i = 0; i < 3; ++i) sheettest::GiveItem(c, "Rations, trail (per day)", false);
  sheettest::GiveItem(c, "Bedroll", false);
  ASSERT_EQ(c.Inventory.Count(), 7);
  const TSheetPages s(Sheet(c));
  const int row = s.FindRow(2, 8, "Backpack");
  ASSERT_GT(row, 0);
  const std::string blank = "[__] x ";
  EXPECT_EQ(s.At(2, row, 1, 15), blank + "Backpack");
  EXPECT_EQ(s.At(2, row, 37, 3), "  2");
  EXPECT_EQ(s.At(2, row, 41, 14), "[ 2] x Bedroll");
  EXPECT_EQ(s.At(2, row, 77, 3), " 10");
  EXPECT_EQ(s.At(2, row + 1, 1, 28), blank + "Rope, hempen (50 ft.)");
  EXPECT_EQ(s.At(2, row + 1, 37, 3), " 10");
  EXPECT_EQ(s.At(2, row + 1, 41, 31), "[ 3] x Rations, trail (per day)");
  EXPECT_EQ(s.At(2, row + 1, 77, 3), "  3");
  // The equipped items follow on the next row, one each.
  EXPECT_EQ(s.At(2, row + 2, 1, 19), "[__] x*Chain shirt_");
  EXPECT_EQ(s.FindRow(2, 48, "Rations"), row + 1);
  EXPECT_NE(s.Line(2, 51).find(" Carried: " + c.LoadText() + " "), std::string::npos);

  // A stack of a hundred fills its box and the bracket before it.
  for (int i = 0; i < 97; ++i) sheettest::GiveItem(c, "Rations, trail (per day)", false);
  const TSheetPages many(Sheet(c));
  EXPECT_EQ(many.At(2, row + 1, 40, 32), " 100] x Rations, trail (per day)");
  EXPECT_EQ(many.At(2, row + 1, 76, 4), " 100");
}

TEST_F(CharacterSheet, TwoHandedDoubleWeaponFillsBothHands) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  sheettest::SetAbilities(c, {14, 10, 10, 10, 10, 10});
  sheettest::GiveClass(c, "Wizard", 1, 4);
  sheettest::GiveItem(c, "Quarterstaff", true);
  sheettest::GiveItem(c, "Dagger", true);
  c.TwoHandedWield = 1;
  const TSheetPages s(Sheet(c));
  EXPECT_EQ(s.At(1, 56, 1, 16), " Strike, unarmed");
  // The second head serves as the off-hand weapon and takes the dagger's place.
  EXPECT_EQ(s.At(1, 57, 1, 13), "#Quarterstaff");
  EXPECT_EQ(s.At(1, 58, 1, 13), "#Quarterstaff");
  EXPECT_EQ(s.Line(1, 59), std::string(79, ' '));
}

TEST_F(CharacterSheet, SpellHeaderWithKnownSpellLimit) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  sheettest::SetAbilities(c, {10, 10, 10, 10, 10, 14});
  sheettest::GiveClass(c, "Sorcerer", 1, 4);
  sheettest::GiveSpell(c, "Sorcerer", "Light", 0);
  sheettest::GiveSpell(c, "Sorcerer", "Sleep", 1);
  const TSheetPages s(Sheet(c));
  ASSERT_EQ(s.Count(), 4);
  EXPECT_EQ(s.Trimmed(3, 3),
            " Sorcerer Spells - Level 0 (DC: 12, castable per day: 6, known spells: 4 )");
  EXPECT_EQ(s.Trimmed(3, 8),
            " Sorcerer Spells - Level 1 (DC: 13, castable per day: 6+1, known spells: 2 )");
  // Name at 8, school at 34, save at 40, components at 54, page at 76.
  EXPECT_EQ(s.Trimmed(3, 11), " __ __ Sleep" + std::string(21, ' ') + "Ench  Will Nega,MR  v,s,m" +
                                  std::string(17, ' ') + "____");
}

TEST_F(CharacterSheet, KnownSpellsKeepTheirOrder) {
  TCharacter c;
  sheettest::MakeSpellcaster(c);
  std::vector<std::string> before;
  for (TTrainedSpell* spell : c.Classes.First()->KnownSpells) before.push_back(spell->GetName());
  Sheet(c);
  std::vector<std::string> after;
  for (TTrainedSpell* spell : c.Classes.First()->KnownSpells) after.push_back(spell->GetName());
  EXPECT_EQ(after, before);
}

TEST_F(CharacterSheet, ListsThatOutgrowThePageFailTheExport) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  sheettest::GiveClass(c, "Fighter", 1, 10);
  for (int i = 0; i < 46; ++i) c.LearnFeat(sheettest::Feat("Skill Focus"), std::to_string(i));
  std::string text;
  EXPECT_THROW(CharacterSheetText(c, text), TOutputError);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().rfind("Out of range row ", 0), 0u) << ui.messages.back();
}

TEST_F(CharacterSheet, SkillsBeyondTheContinuationPageAreLeftOut) {
  for (int i = 0; i < 100; ++i)
    sheettest::Class("Rogue")->MainSkills.Add(sheettest::Skill("Lore " + std::to_string(100 + i)));
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  sheettest::GiveClass(c, "Rogue", 1, 6);
  const TSheetPages s(Sheet(c));
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{
                kTooManySkills, "Woa! You skill hugger! I'm not adding a SINGLE sheet more! Bleh."}));
  const int last = s.Count();
  EXPECT_NE(s.At(last, 58, 2, 5), "_____");
  EXPECT_EQ(s.Line(last, 59), std::string(79, ' '));
}

TEST_F(CharacterSheet, ExportWritesTheChosenFile) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("sheet-export-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TCharacter c;
  sheettest::MakeFighter(c);
  TDNDTextOutput out;
  out.SuggestedName = SheetFileName(c.GetName());
  std::string suggested;
  out.ChooseFile = [&](const std::string&, const std::string& name) {
    suggested = name;
    return (dir / name).string();
  };
  EXPECT_TRUE(BuildCharacterSheet(c, out));
  EXPECT_EQ(suggested, "Brunhild Ironfist.txt");
  EXPECT_EQ(ReadFile(dir / "Brunhild Ironfist.txt"), Sheet(c));
  std::filesystem::remove_all(dir);
}

TEST_F(CharacterSheet, ALongSkillParameterStopsBeforeTheFeatsColumn) {
  TCharacter c;
  c.SetRace(sheettest::Race("Human"));
  sheettest::GiveClass(c, "Fighter", 1, 10);
  c.LearnFeat(sheettest::Feat("Weapon Focus"), "Longsword");
  const std::string parameter(60, 'p');
  sheettest::GiveRanks(c, "Fighter", "Craft", 1, parameter);
  const TSheetPages s(Sheet(c));
  const int row = s.FindRow(1, 2, "Craft");
  ASSERT_GT(row, 0);
  const std::string line = s.Line(1, row + 1);
  EXPECT_EQ(line.substr(1, 47), std::string(47, 'p'));  // columns 2 to 48
  EXPECT_EQ(line[48], '|');
  EXPECT_EQ(line.find('p', 48), std::string::npos) << line;
}
