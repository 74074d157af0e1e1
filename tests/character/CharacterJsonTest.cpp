// The character as JSON: exact round trips both ways, totals only where a
// refresh would differ, and clear errors for bad input.
#include "CharacterFixture.h"

#include <bit>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <fstream>
#include <random>

#include "character/CharacterJson.h"
#include "character/DNDAbilityScores.h"

namespace {

// Gives the tests both directions of the conversion: Dump goes from file bytes to JSON and Build
// from JSON to file bytes, so a round trip is one call inside the other. SetUp puts the world on
// disk in a temporary campaigns folder and points the hero at it, which lets characters loaded
// from bytes find the world they name.
class JsonTest : public CharacterTest {
public:
  // What `character dump` makes of a character file's bytes.
  TJson Dump(const std::string& bytes) {
    TCharacter stored, refreshed;
    // The folder is set before loading, because the bytes name their world by file name and the
    // loader has to look for it somewhere.
    stored.CampaignsFolder = refreshed.CampaignsFolder = hero.CampaignsFolder;
    // The same bytes are loaded twice so that one copy keeps its stored totals while the other is
    // recalculated. CharacterToJson compares the two and writes a total where they differ. These
    // are EXPECT and not ASSERT because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(stored.LoadFromBytes(bytes, "c.tc3"));
    EXPECT_TRUE(refreshed.LoadFromBytes(bytes, "c.tc3"));
    refreshed.Recalculate();
    return CharacterToJson(stored, &refreshed);
  }
  // What `character build` makes of JSON.
  std::string Build(const TJson& json) {
    TCharacter built;
    // Keys missing from the JSON leave the value that Reset gave, so the character has to be reset
    // before it is filled.
    built.Reset();
    JsonToCharacter(json, built, "in.json");
    return built.SaveToBytes();
  }
  void SetUp() override {
    CharacterTest::SetUp();
    campaigns = std::make_unique<TempFolder>();
    ASSERT_TRUE(World().SaveToFile(*campaigns / "home.tw3"));
    // With its file name set to the saved copy, the loaded world is recognised when a character
    // names home.tw3, and entries that tests add in memory are not lost to a reload.
    World().FileName = *campaigns / "home.tw3";  // the world every character here names
    hero.CampaignsFolder = campaigns->Path.string();
  }
  std::unique_ptr<TempFolder> campaigns;
};

// Gives the message of a refusal, or "no error", which matches none of the expected texts. Other
// exception types are not caught, so they fail the calling test instead of passing as a refusal.
std::string ErrorOf(const TJson& json) {
  TCharacter c;
  c.Reset();
  try {
    JsonToCharacter(json, c, "in.json");
  } catch (const EWorldJsonError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST_F(JsonTest, FileToJsonToFileIsExact) {
  BuildRichCharacter();
  const std::string bytes = hero.SaveToBytes();
  const TJson json = Dump(bytes);
  // A refreshed character needs no totals in its JSON.
  for (const char* key : {"Points", "Abilities", "Saves", "Skills", "FreeLanguages", "Prerequisites"})
    EXPECT_FALSE(json.contains(key)) << key;
  // Each class has totals of its own, and the same rule holds there: equal to a refresh means left
  // out.
  EXPECT_FALSE(json["Classes"][0].contains("Points"));
  EXPECT_EQ(json["Race"], "Human");
  EXPECT_EQ(json["Classes"][0]["BaseClass"], "Fighter");
  EXPECT_EQ(json["Classes"][0]["Level"], 3);
  EXPECT_EQ(json["Alignment"], "Lawful Evil");
  EXPECT_EQ(json["AbilityIncreases"], TJson::parse(R"(["DEX","CON","INT","WIS","CHA"])"));
  // The character file holds Windows-1252 text, where the accented e is the single byte E9. JSON
  // needs UTF-8, so it appears here as the two bytes C3 A9, and the line break keeps both of its
  // characters.
  EXPECT_EQ(json["Personality"], "Quiet\r\nwatchful, caf\xc3\xa9 owner");  // UTF-8 in JSON
  EXPECT_EQ(json["Gender"], "Female");
  EXPECT_EQ(json["TwoHandedWield"], true);
  EXPECT_EQ(json["CombatKits"][0][0]["Flags"], TJson::parse(R"(["DoubleWeapon"])"));
  EXPECT_EQ(json["BaseEffects"]["Abilities"]["Charisma"], 9);
  EXPECT_FALSE(json.contains("Money"));
  // Comparing whole files also covers the fields not looked at above, including the totals left
  // out of the JSON, which Build has to work out again.
  EXPECT_EQ(Build(json), bytes);
}

TEST_F(JsonTest, JsonToFileToJsonIsExact) {
  BuildRichCharacter();
  const TJson json = Dump(hero.SaveToBytes());
  // Starts from JSON, so it catches a key that building loses or changes on the way to the file
  // and back.
  EXPECT_EQ(Dump(Build(json)), json);
}

TEST_F(JsonTest, StaleTotalsAreKeptWhereTheyDifferFromARefresh) {
  BuildRichCharacter();
  // Each change below makes one stored total disagree with what Recalculate would give, without
  // refreshing the hero, so the saved bytes hold the stale values.
  hero.Points.Speed = 99;                                  // not what a refresh gives
  hero.Classes.Items(1)->Abilities.Wisdom = 4;             // a class's own total
  hero.FreeFeats.Add(toughness);                           // a refresh gives none
  hero.FreeLanguages.Clear();                              // a refresh gives Elven
  hero.Prerequisites->Abilities.Wisdom = 3;                // never the character's own
  hero.Classes.Items(0)->Prerequisites->Points.Speed = 5;
  const std::string bytes = hero.SaveToBytes();
  const TJson json = Dump(bytes);
  ASSERT_TRUE(json.contains("Points"));
  EXPECT_EQ(json["Points"]["Speed"], 99);
  EXPECT_EQ(json["FreeFeats"], TJson::parse(R"(["Toughness"])"));
  ASSERT_TRUE(json.contains("FreeLanguages"));
  // A stored empty list must be written as [] when a refresh would fill it. Leaving the key out
  // would mean "as refreshed", and Build would then put Elven back.
  EXPECT_EQ(json["FreeLanguages"], TJson::array());
  EXPECT_FALSE(json.contains("Saves"));
  // Inside a total only the differing members are written, so one changed ability gives one entry
  // and not six.
  EXPECT_EQ(json["Classes"][1]["Abilities"], TJson::parse(R"({"Wisdom":4})"));
  EXPECT_FALSE(json["Classes"][0].contains("Abilities"));
  // The 3 set above is left out of the JSON although it differs. The exact rebuild at the end
  // still holds, so the file bytes do not depend on it. A class's Prerequisites, by contrast, are
  // written.
  EXPECT_FALSE(json.contains("Prerequisites")) << json["Prerequisites"];
  EXPECT_EQ(json["Classes"][0]["Prerequisites"], TJson::parse(R"({"Points":{"Speed":5}})"));
  EXPECT_EQ(Build(json), bytes);
}

TEST_F(JsonTest, AShortHandWrittenCharacterIsBuiltAsAfterARefresh) {
  const TJson json = TJson::parse(R"({
    "CampaignFile": "home.tw3",
    "Name": "Bram",
    "Race": "Human",
    "Classes": [{"BaseClass": "Fighter", "Level": 4, "HitPointRolls": [10, 6, 7, 8]}],
    "BaseEffects": {"Abilities": {"Strength": 16}, "FreeLanguages": ["Elven"]},
    "LearnedFeats": [{"Feat": "Weapon Focus", "Parameter": "Longsword"}],
    "Inventory": [{"Name": "Rope", "ItemType": "Adventuring gear", "Weight": 10}],
    "DualWield": 1
  })");
  // The catalogue entry must exist before the JSON is read. Weight is given in both places and the
  // JSON's 10 wins over 5, while the cost is given here alone and is taken over.
  TDNDItem* rope = World().FindOrCreateItem("Rope");
  rope->Weight = 5;
  rope->Cost.Silver = 3;
  TCharacter c;
  c.Reset();
  JsonToCharacter(json, c, "bram.json");
  EXPECT_EQ(c.GetName(), "Bram");
  EXPECT_EQ(c.Race, human);
  ASSERT_EQ(c.Classes.Count(), 1);
  EXPECT_EQ(c.Classes.Items(0)->Level, 4);
  // Rolls are asked for by level, counted from 1: level 2 gives the second entry, 6. Level 5 is
  // beyond the four given and reads as 0.
  EXPECT_EQ(c.Classes.Items(0)->HitPointRoll(2), 6);
  EXPECT_EQ(c.Classes.Items(0)->HitPointRoll(5), 0);
  EXPECT_EQ(c.BaseEffects.Abilities.Strength, 16);
  EXPECT_EQ(c.BaseEffects.Abilities.Dexterity, 10);  // the character's default
  EXPECT_EQ(c.LearnedFeats.Items(0)->Feat, focus);
  EXPECT_EQ(c.Inventory.Items(0)->ItemType, itAdventuringGear);
  EXPECT_EQ(c.Inventory.Items(0)->MaxDexBonus, -1);
  EXPECT_EQ(c.Inventory.Items(0)->Weight, 10);  // the JSON's, over the catalogue's
  EXPECT_EQ(c.Inventory.Items(0)->Cost.Silver, 3);  // the catalogue's
  EXPECT_EQ(c.DualWield, 1);
  // The gathered totals are there, as a refresh leaves them.
  EXPECT_EQ(c.Points.Level, 4);
  // The JSON has no totals, so reading it ends with a refresh. Four Fighter levels give a base
  // attack of 4, and Strength becomes 16 + 1 = 17.
  EXPECT_EQ(c.BaseAttack(0), 4);
  EXPECT_EQ(c.Abilities.Strength, 17);  // one increase at level 4 (STR by default)
  EXPECT_TRUE(c.FreeLanguages.Contains(elven));
}

TEST_F(JsonTest, BadInputNamesTheFileAndThePlace) {
  struct Case {
    const char* json;
    std::string error;
  };
  const std::vector<Case> cases = {
      {R"({"Nmae": "x"})", "in.json: /Nmae: unknown key \"Nmae\"; did you mean \"Name\"?"},
      {R"({"Classes": [{"BaseClass": "Fighter", "Levl": 2}]})",
       "in.json: /Classes/0/Levl: unknown key \"Levl\"; did you mean \"Level\"?"},
      {R"({"Classes": [{"Level": "two"}]})", "in.json: /Classes/0/Level: expected a whole number, found a string"},
      {R"({"Gender": "Other"})", "in.json: /Gender: unknown name \"Other\" (expected \"Male\", \"Female\", \"Neuter\")"},
      {R"({"Alignment": "Chaotic Stupid"})",
       "in.json: /Alignment: unknown alignment \"Chaotic Stupid\" (expected \"Lawful Good\", \"Neutral Good\", "
       "\"Chaotic Good\", \"Lawful Neutral\", \"Neutral\", \"Chaotic Neutral\", \"Lawful Evil\", \"Neutral Evil\", "
       "\"Chaotic Evil\")"},
      {R"({"Name": "\u4e2d"})", "in.json: /Name: a character Windows-1252 cannot hold"},
      {R"({"RollMethod": 4294967296})", "in.json: /RollMethod: number outside the 32-bit range"},
      {R"({"AbilityIncreases": [0, 0, 0, 0, 0, 0]})", "in.json: /AbilityIncreases: more than 5 entries"},
      {R"({"LearnedFeats": [{"Parameter": "x"}]})", "in.json: /LearnedFeats/0: missing \"Feat\""},
      {R"({"Inventory": [{"Weight": 3}]})", "in.json: /Inventory/0: missing \"Name\""},
      {R"({"Points": {"ToHit": [1, 2, 3, 4, 5, 6]}})", "in.json: /Points/ToHit: more than 5 entries"},
      {R"({"BaseEffects": {"Prerequisites": {"Prerequisites": {}}}})",
       "in.json: /BaseEffects/Prerequisites/Prerequisites: unknown key \"Prerequisites\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(TJson::parse(c.json)), c.error) << c.json;
}

// ---- the command-line tool ------------------------------------------------------------------------

namespace {
// Runs a shell command and gives back what it printed on standard output. A non-zero exit status
// adds "<failed>" at the end, so callers can check text and success in one string. Error output is
// not captured unless the command redirects it with 2>&1.
std::string RunTool(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    if (::pclose(pipe) != 0) output += "\n<failed>";
  }
  return output;
}
}  // namespace

TEST_F(JsonTest, TheCharacterTools) {
  const std::string tool = std::string(TEST_BIN_DIR) + "/tamsholt3e-cli";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "the command-line tool is not built";
  TempFolder folder;
  std::filesystem::create_directories(folder.Path / "campaigns");
  ASSERT_TRUE(World().SaveToFile(folder / "campaigns/home.tw3"));
  World().FileName = folder / "campaigns/home.tw3";
  hero.CampaignsFolder = (folder.Path / "campaigns").string();
  BuildRichCharacter();
  // The tool is another process and sees the world only as it is on disk. Without this second
  // save, the names that BuildRichCharacter added would be missing from the file the tool loads.
  ASSERT_TRUE(World().SaveToFile(folder / "campaigns/home.tw3"));  // with what the character brought in
  ASSERT_TRUE(hero.SaveToFile(folder / "ilse.tc3"));
  const std::string campaigns = " --campaigns " + (folder / "campaigns");

  const std::string dumped = RunTool(tool + " character dump " + (folder / "ilse.tc3") + campaigns);
  ASSERT_EQ(dumped.find("<failed>"), std::string::npos) << dumped;
  // With the hero as its own refreshed copy no total can differ, so the expected JSON has none.
  // The tool has to reach the same result by loading and refreshing the file itself.
  EXPECT_EQ(TJson::parse(dumped), CharacterToJson(hero, &hero));
  {
    // The inner block closes the stream, which flushes the JSON to disk before the tool opens it.
    std::ofstream out(folder / "ilse.json", std::ios::binary);
    out << dumped;
  }
  // A successful build prints nothing. Because RunTool appends its marker on failure, comparing
  // with an empty string checks the exit status too.
  ASSERT_EQ(RunTool(tool + " character build " + (folder / "ilse.json") + " -o " + (folder / "again.tc3") + campaigns), "");
  std::ifstream in(folder / "again.tc3", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string again((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(again, hero.SaveToBytes());

  const std::string shown = RunTool(tool + " character show " + (folder / "ilse.json") + campaigns);
  // Most expected values are taken from the hero, so the tool must agree with the library and not
  // with numbers copied here. Each line is searched for with its line break, so "Speed: 30" cannot
  // match the start of "Speed: 300".
  for (const std::string& line : std::vector<std::string>{"Name: Ilse", "Race: Human", "Classes: 3 Fighter, 1 Wizard", "Character level: 4",
        "Armor class: " + std::to_string(hero.TotalArmorClass()), "Hit points: " + std::to_string(hero.HitPointsTotal()),
        "Base attacks: " + hero.BaseAttackText(), "Skill points left: " + std::to_string(hero.TotalSkillPoints() - hero.RanksSpent()),
        "Speed: 30", "Light load: " + std::to_string(hero.LightLoad()),
        "Weapon 1: Quarterstaff, attack " + hero.WeaponAttackText(0) + ", damage " + hero.WeaponDamageText(0) +
           ", critical 20/x2, range -, weight 0, size Large",
       "Weapon 2: Quarterstaff, attack " + hero.WeaponAttackText(1) + ", damage 1d4+4, critical 20/x3, range -, weight 0, size Large"})
    EXPECT_NE(shown.find(line + "\n"), std::string::npos) << line << "\n" << shown;

  // A world that is not there is named, and nothing is written.
  const std::string missing = RunTool(tool + " character build " + (folder / "ilse.json") + " -o " +
                                  (folder / "none.tc3") + " --campaigns " + (folder / "nowhere") + " 2>&1");
  // The message can be found here because the command sent its error output into the pipe. The
  // second check makes sure that a failed build leaves no output file behind.
  EXPECT_NE(missing.find("Cannot find"), std::string::npos) << missing;
  EXPECT_FALSE(std::filesystem::exists(folder / "none.tc3"));
}

TEST_F(JsonTest, ValuesItsReadersRefuseOrShowAsOthersAreRefused) {
  struct Case {
    const char* json;
    std::string error;
  };
  // Most of these are well-formed numbers or names that fit their type but have no meaning in
  // their field. The Copper case is the smallest 32-bit number, so it is refused for its sign and
  // not for its range, and 256 is the first value past the ability groups. Alignment is stored as
  // a code, not an index, which is why 3 is refused here while 512 is accepted below. The choices
  // of prohibited schools depend on the specialisation: a specialist's own school is not offered,
  // so Conjuration is missing from its own list but present in Transmutation's.
  const std::vector<Case> cases = {
      // The character file's reader refuses a purse that owes coins.
      {R"({"Money": {"Gold": -1}})", "in.json: /Money/Gold: a negative number of coins"},
      {R"({"Money": {"Platinum": 1, "Copper": -2147483648}})", "in.json: /Money/Copper: a negative number of coins"},
      // Numbers no name stands for: the window would show another value.
      {R"({"Gender": 7})", R"(in.json: /Gender: unknown value 7 (expected "Male", "Female", "Neuter"))"},
      {R"({"Gender": -1})", R"(in.json: /Gender: unknown value -1 (expected "Male", "Female", "Neuter"))"},
      {R"({"Alignment": -1})",
       R"(in.json: /Alignment: unknown alignment value -1 (expected "Lawful Good", "Neutral Good", "Chaotic Good", )"
       R"("Lawful Neutral", "Neutral", "Chaotic Neutral", "Lawful Evil", "Neutral Evil", "Chaotic Evil"))"},
      {R"({"Alignment": 3})",
       R"(in.json: /Alignment: unknown alignment value 3 (expected "Lawful Good", "Neutral Good", "Chaotic Good", )"
       R"("Lawful Neutral", "Neutral", "Chaotic Neutral", "Lawful Evil", "Neutral Evil", "Chaotic Evil"))"},
      {R"({"AbilityIncreases": ["STR", 6]})",
       R"(in.json: /AbilityIncreases/1: unknown value 6 (expected "STR", "DEX", "CON", "INT", "WIS", "CHA"))"},
      {R"({"DualWield": 2})", "in.json: /DualWield: expected true or false (or 0 or 1), found 2"},
      {R"({"TwoHandedWield": -1})", "in.json: /TwoHandedWield: expected true or false (or 0 or 1), found -1"},
      {R"({"Inventory": [{"Name": "Odd", "FromCatalogue": false, "ItemType": 8}]})",
       "in.json: /Inventory/0/ItemType: unknown value 8 (expected \"Weapon\", \"Armor\", \"Adventuring gear\", "
       "\"Class tools\", \"Clothing\", \"Food/Drink and lodging\", \"Mounts and related gear\", \"Ammunition\")"},
      {R"({"CombatKits": [[{"Name": "Odd", "FromCatalogue": false, "Flags": [512]}]]})",
       "in.json: /CombatKits/0/0/Flags/0: unknown flag bits 512 (expected \"DoubleWeapon\", \"ReachWeapon\", "
       "\"SpecialRules\", \"SubdualDamage\", \"RangeWeapon\", \"Shield\", \"ThrownWeapon\", \"NoStrengthEffects\", "
       "\"UnarmedAttackBonus\")"},
      {R"({"Classes": [{"BaseClass": "Fighter", "ChosenAbilities": [{"Name": "A", "AbilityGroup": 256}]}]})",
       "in.json: /Classes/0/ChosenAbilities/0/AbilityGroup: expected an ability group from 0 to 255"},
      // The magic page shows one of its schools with one of its choices, or neither.
      {R"({"Specialisation": "Pyromancy", "ProhibitedSchools": "Illusion"})",
       "in.json: /Specialisation: unknown school \"Pyromancy\" (expected \"Abjuration\", \"Conjuration\", "
       "\"Enchantment\", \"Divination\", \"Evocation\", \"Illusion\", \"Necromancy\", \"Transmutation\")"},
      {R"({"Specialisation": "Conjuration", "ProhibitedSchools": "Conjuration"})",
       "in.json: /ProhibitedSchools: unknown choice \"Conjuration\" for a specialist in Conjuration (expected "
       "\"Evocation\", \"Abjuration, Enchantment\", \"Abjuration, Illusion\", \"Enchantment, Illusion\", "
       "\"Transmutation\", \"Abjuration, Divination, Necromancy\", \"Illusion, Divination, Necromancy\", "
       "\"Enchantment, Divination, Necromancy\")"},
      {R"({"Specialisation": "Transmutation"})",
       "in.json: /ProhibitedSchools: none given for a specialist in Transmutation (expected \"Conjuration\", "
       "\"Evocation\", \"Abjuration, Enchantment\", \"Abjuration, Illusion\", \"Enchantment, Illusion\", "
       "\"Abjuration, Divination, Necromancy\", \"Illusion, Divination, Necromancy\", "
       "\"Enchantment, Divination, Necromancy\")"},
      {R"({"ProhibitedSchools": "Illusion"})",
       "in.json: /ProhibitedSchools: prohibited schools without a \"Specialisation\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(TJson::parse(c.json)), c.error) << c.json;

  // The roll method: 0 to 10, by number or by its name on the ability page.
  const std::string method = ErrorOf(TJson::parse(R"({"RollMethod": 11})"));
  // rfind with position 0 tests for a prefix. The list of methods is long, so just its beginning
  // and its last name with the closing parenthesis are checked.
  EXPECT_EQ(method.rfind("in.json: /RollMethod: unknown value 11 (expected \"Default: 4D6 drop lowest\", ", 0), 0u)
      << method;
  EXPECT_NE(method.find("\"Default Array: Fixed List\")"), std::string::npos) << method;
  TCharacter c;
  c.Reset();
  // The raw string needs its own delimiter j, because the text contains a parenthesis followed by
  // a quote after "(Normal", which would end a plain one. The method is given by name and must be
  // stored as its number, 7, and 512 is the code that AlignmentCode gives for index 8.
  JsonToCharacter(TJson::parse(R"j({"RollMethod": "Point Buy: 25 points (Normal)", "Alignment": 512,
                                    "DualWield": 1, "Money": {"Gold": 0}})j"),
                  c, "in.json");
  EXPECT_EQ(c.RollMethod, 7);
  EXPECT_EQ(c.Alignment, AlignmentCode(8));
  EXPECT_EQ(c.DualWield, 1);
}

// Any JSON the tool builds from reads back from its file, refreshes, and
// dumps to JSON that builds the same file again.
TEST_F(JsonTest, EveryBuiltCharacterReadsBackAsBuilt) {
  BuildRichCharacter();
  hero.Money.Gold = 12;
  // Gives the second class a chosen ability, so that the place /Classes/1/ChosenAbilities/0/Tag
  // below lies in an existing entry.
  auto* chosen = new TClassAbility;
  chosen->SetName("Grip");
  hero.Classes.Items(1)->ChosenAbilities.Add(chosen);
  const TJson base = Dump(hero.SaveToBytes());
  // No place lies inside another, so one change in a trial cannot destroy the path of the next. A
  // key missing from the base, such as an unset specialisation, is created when it is assigned.
  const char* const places[] = {
      "/Gender", "/RollMethod", "/Alignment", "/AbilityIncreases/0", "/AbilityIncreases/4", "/Money/Gold",
      "/Money/Platinum", "/DualWield", "/TwoHandedWield", "/Tag", "/Group", "/Value", "/Classes/0/Level",
      "/Classes/1/Level", "/Classes/1/HitPointRolls/0", "/Classes/0/ChosenAbilities/0/AbilityGroup",
      "/Classes/0/ChosenAbilities/0/Optional", "/Classes/1/ChosenAbilities/0/Tag",
      "/Classes/0/BoughtSkills/0/Ranks", "/Classes/1/KnownSpells/0/SpellLevel",
      "/BaseEffects/Abilities/Strength", "/BaseEffects/Abilities/Intelligence", "/CombatKits/0/0/ItemType",
      "/CombatKits/0/0/Size", "/CombatKits/0/0/Flags", "/CombatKits/0/0/Weight", "/CombatKits/0/0/Enhancement",
      "/CombatKits/0/1/Cost/Gold", "/CombatKits/0/1/MaxDexBonus", "/CombatKits/0/0/WearLocation",
      "/Inventory/0/ItemType", "/Inventory/0/Size", "/Inventory/0/Flags", "/Inventory/0/ArmorBonus",
      "/Specialisation", "/ProhibitedSchools"};
  // Values are paired with places without regard to type. The numbers sit on and beside the limits
  // of the fields, such as 10 and 11 for the roll method, 255 and 256 for ability groups, and both
  // ends of the 32-bit range.
  const TJson values[] = {-2147483648, -1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 20, 21, 255, 256, 512, 1000,
                          1001, 2147483647, 0.5, -0.0, true, false, "Female", "CHA", "Neutral", "Armor",
                          "Huge", "Default Array: Fixed List", TJson::array({"Shield"}), TJson::array({3}),
                          TJson::array({1024}), TJson::array({-1}), "NaN", "Infinity", "", "Evocation",
                          "Illusion", "Universal", "Enchantment, Illusion"};
  std::mt19937 random(22);
  int built = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    TJson json = base;
    std::string change;
    // One to three changes are made per trial, so that values which depend on each other, like a
    // specialisation and its prohibited schools, can also meet. If a place is drawn twice, the
    // later value stands.
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
      const char* place = places[random() % std::size(places)];
      const TJson& value = values[random() % std::size(values)];
      json[TJson::json_pointer(place)] = value;
      change += std::string(place) + "=" + value.dump() + " ";
    }
    // Adds the changes of this trial to the failure messages below, without which a failing
    // mutation could not be told from the others.
    SCOPED_TRACE(change);
    TCharacter c;
    c.Reset();
    try {
      JsonToCharacter(json, c, "in.json");
    } catch (const EWorldJsonError&) {
      // A refusal is a good outcome here. The test is about characters that were accepted, and an
      // exception of any other type still fails it.
      continue;  // refused with its place
    } catch (const DNDException&) {
      continue;  // a refresh that fails
    }
    ++built;
    const std::string bytes = c.SaveToBytes();
    // Cleared so that the message shown if loading fails belongs to this trial and not to an
    // earlier one.
    ui.messages.clear();
    TCharacter back;
    back.CampaignsFolder = hero.CampaignsFolder;
    ASSERT_TRUE(back.LoadFromBytes(bytes, "c.tc3")) << (ui.messages.empty() ? "" : ui.messages.back());
    // Refreshing must leave the bytes as they were. If it changed them, the built file would have
    // held totals that disagree with its own data.
    ASSERT_NO_THROW(back.Recalculate());
    EXPECT_EQ(back.SaveToBytes(), bytes);
    // What the window shows: only values it has names and boxes for.
    EXPECT_TRUE(back.Gender >= 0 && back.Gender <= 2) << back.Gender;
    EXPECT_TRUE(back.RollMethod >= 0 && back.RollMethod < RollMethodCount) << back.RollMethod;
    // An alignment of 0 passes as well as the nine codes, and anything else would have no name to
    // show.
    bool alignment = back.Alignment == 0;
    for (int a = 0; a < 9; ++a) alignment = alignment || back.Alignment == AlignmentCode(a);
    EXPECT_TRUE(alignment) << back.Alignment;
    for (std::int32_t index : back.AbilityIncreases) EXPECT_TRUE(index >= 0 && index <= 5) << index;
    EXPECT_TRUE(back.DualWield == 0 || back.DualWield == 1);
    EXPECT_TRUE(back.TwoHandedWield == 0 || back.TwoHandedWield == 1);
    std::vector<std::string> choices;
    if (!back.Specialisation.empty() && back.Specialisation != "Universal")
      ProhibitedChoices(back.Specialisation, choices);
    // A specialist's prohibited schools must match exactly one listed choice, and without a
    // specialisation there must be none. "Universal" skips the lookup and leaves the list empty,
    // so its count is 0: a built character that carries it fails here.
    EXPECT_TRUE(back.Specialisation.empty() ? back.ProhibitedSchools.empty()
                                            : std::count(choices.begin(), choices.end(), back.ProhibitedSchools) == 1)
        << back.Specialisation << " / " << back.ProhibitedSchools;
    // And its dump builds the same file again.
    TCharacter again;
    again.Reset();
    // This goes through the dump and not the mutated JSON, which shows that the tool's own output
    // for an unusual character is accepted again.
    ASSERT_NO_THROW(JsonToCharacter(Dump(bytes), again, "again.json"));
    EXPECT_EQ(again.SaveToBytes(), bytes);
    // Stops at the first bad trial, so the output shows one set of changes and not hundreds.
    if (HasFailure()) break;
  }
  // Guards against a test that passes because nearly everything was refused and the checks above
  // hardly ran.
  EXPECT_GT(built, 100);  // the mutations left many characters to build
}

TEST_F(JsonTest, ThePurseTravelsThroughJsonAndTheCharacterFile) {
  BuildRichCharacter();
  hero.Money.Clear();
  hero.Money.Platinum = 2;
  hero.Money.Copper = 3;
  const TJson json = CharacterToJson(hero, &hero);
  // Only coins that are not zero are written: Platinum and Copper appear, and the cleared Gold
  // does not.
  EXPECT_EQ(json["Money"], TJson::parse(R"({"Platinum":2,"Copper":3})"));
  TCharacter built;
  built.Reset();
  JsonToCharacter(json, built, "in.json");
  EXPECT_EQ(built.Money.Platinum, 2);
  EXPECT_EQ(built.Money.Copper, 3);
  // The character file keeps it too, so a dump of the file shows it again.
  EXPECT_EQ(built.SaveToBytes(), hero.SaveToBytes());
  EXPECT_EQ(Dump(built.SaveToBytes())["Money"], json["Money"]);
}

TEST_F(JsonTest, InputsAreToldApartByTheirMagicNameOrFirstCharacter) {
  TempFolder folder;
  BuildRichCharacter();
  // The extension says nothing about the format here, so this file has to be known by the magic at
  // its start.
  ASSERT_TRUE(hero.SaveToFile(folder / "ilse.dat"));
  {
    // The two leading spaces check that blanks are skipped before the first character is judged.
    // Each unnamed stream is closed at the end of its statement, so the files are complete before
    // they are read.
    std::ofstream(folder / "ilse.txt", std::ios::binary) << "  " << CharacterToJsonText(hero, &hero);
    std::ofstream(folder / "junk.tc3", std::ios::binary) << "not a character";
    std::ofstream(folder / "junk.json", std::ios::binary) << "not a character";
  }
  std::string error;
  for (const char* name : {"ilse.dat", "ilse.txt"}) {
    TCharacter c;
    c.CampaignsFolder = hero.CampaignsFolder;
    EXPECT_TRUE(LoadCharacterInput(folder / name, c, error)) << name << ": " << error;
    EXPECT_EQ(c.SaveToBytes(), hero.SaveToBytes()) << name;
  }
  TCharacter c;
  ui.messages.clear();
  // With neither magic nor a JSON start, the name decides which reader reports the fault. The .tc3
  // reader tells the user through a message, whereas the JSON reader fills the error string,
  // beginning with the file's path.
  EXPECT_FALSE(LoadCharacterInput(folder / "junk.tc3", c, error));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Not a valid Character file.");
  EXPECT_FALSE(LoadCharacterInput(folder / "junk.json", c, error));
  EXPECT_EQ(error.rfind(folder / "junk.json", 0), 0u) << error;
  EXPECT_FALSE(LoadCharacterInput(folder / "none.tc3", c, error));
  // A number the parser cannot hold is an error like any other.
  std::ofstream(folder / "huge.json", std::ios::binary) << R"({"RollMethod": 1E7774})";
  // 1E7774 is valid JSON grammar, but a double ends near 1.8E308. The parser's own failure must
  // come back through the same error string and not escape as an exception.
  EXPECT_FALSE(LoadCharacterInput(folder / "huge.json", c, error));
  EXPECT_EQ(error.rfind(folder / "huge.json", 0), 0u) << error;
}

TEST_F(JsonTest, ACharacterThatCannotBeRefreshedKeepsAllItsTotals) {
  BuildRichCharacter();
  // Kit 1's effects overflow the gathered hit points: no refresh succeeds.
  for (int i = 0; i < 2; ++i) {
    auto* charm = new TDNDItem;
    charm->SetName("Charm");
    // Two charms at the 32-bit maximum add up to 4294967294, about twice what the total can hold.
    // One alone might still fit, so the loop adds two.
    charm->Points.HitPoints = std::numeric_limits<std::int32_t>::max();
    hero.CombatKits[0].Add(charm);
  }
  const std::string bytes = hero.SaveToBytes();
  TCharacter stored;
  stored.CampaignsFolder = hero.CampaignsFolder;
  ASSERT_TRUE(stored.LoadFromBytes(bytes, "c.tc3"));
  // Passing no refreshed copy means there is nothing to compare with, so the totals are written in
  // full, including empty ones such as FreeFeats.
  const TJson json = CharacterToJson(stored, nullptr);
  EXPECT_TRUE(json.contains("Points"));
  EXPECT_EQ(json["FreeFeats"], TJson::array());
  EXPECT_TRUE(json["Classes"][1].contains("Saves"));
  EXPECT_EQ(json["CombatKits"][0].back()["FromCatalogue"], false);
  // The totals in the JSON stand in for the refresh that cannot succeed, so the file is still
  // rebuilt byte for byte.
  EXPECT_EQ(Build(json), bytes);
  // Without any totals the refresh error is not hidden.
  TJson bare = json;
  for (const char* key : {"Points", "Abilities", "Saves", "FreeLanguages", "FreeFeats", "SelectableFeats", "BonusFeats",
                          "Skills", "BonusLanguages", "FreeWeapons", "SelectableWeapons", "Prerequisites"}) {
    // The keys are taken from the character and from both classes, so that no stored total is left
    // and a refresh is the one way to get them. Erasing a key that is not there does nothing.
    bare.erase(key);
    bare["Classes"][0].erase(key);
    bare["Classes"][1].erase(key);
  }
  TCharacter c;
  c.Reset();
  // With the totals gone, the overflow in the refresh has to reach the caller as it is, not as an
  // error about the JSON.
  EXPECT_THROW(JsonToCharacter(bare, c, "bare.json"), DNDException);
}

TEST_F(JsonTest, RealNumbersKeepTheirExactBits) {
  BuildRichCharacter();
  TTrainedSkill* skill = hero.Classes.Items(0)->BoughtSkills.Items(0);
  // The exponent bits are all set and the fraction is not zero, which makes this a NaN, with its
  // sign bit set too. A reader that wrote back the standard NaN would lose these bits.
  const double odd = std::bit_cast<double>(0xffffffff00000000ull);  // a NaN with a payload
  for (double value : {odd, std::numeric_limits<double>::quiet_NaN(), -0.0, 1e300, 0.1,
                       -std::numeric_limits<double>::infinity()}) {
    skill->SetStoredValue(value);
    const std::string bytes = hero.SaveToBytes();
    // The bytes are compared and not the numbers, because a NaN is unequal even to itself and -0.0
    // equals 0.0. JSON has no number for NaN or infinity, so these have to travel in another form.
    EXPECT_EQ(Build(Dump(bytes)), bytes) << value;
  }
  // A string that starts like a NaN but carries no readable payload is refused like any other
  // text.
  EXPECT_EQ(ErrorOf(TJson::parse(R"({"Value": "NaN:zz"})")), "in.json: /Value: expected a number, found a string");
}

// A refused JSON character must leave the loaded world as it was: no entries
// created by its names, and no switch to the world it names.
TEST_F(JsonTest, ARefusedJsonCharacterLeavesTheLoadedWorldAlone) {
  TempFolder folder;
  // A second world file gives the bad input somewhere to switch to. Its contents do not matter,
  // since the test looks at which file name is loaded.
  ASSERT_TRUE(World().SaveToFile(*campaigns / "other.tw3"));
  const std::string home = World().FileName;
  const int races = World().Races.Count();
  const int feats = World().Feats.Count();
  struct Case {
    const char* campaign;
    const char* extra;  // what makes the file bad, or nothing
    bool loads;
  };
  // The faults cover an unknown key with the loaded world, the same key while naming the other
  // world, and a value of the wrong type deep inside a class.
  const Case cases[] = {
      {"home.tw3", R"(, "Nmae": "typo")", false},
      {"other.tw3", R"(, "Nmae": "typo")", false},
      {"home.tw3", R"(, "Classes": [{"BaseClass": "Fighter", "Level": "x"}])", false},
  };
  for (const Case& c : cases) {
    {
      // The race and the feat are names the world does not hold, and they come before the fault in
      // the text. A reader that creates entries as it goes would therefore have made them by the
      // time it meets the error.
      std::ofstream(folder / "bad.json", std::ios::binary)
          << R"({"CampaignFile": ")" << c.campaign
          << R"(", "Race": "Gnome", "LearnedFeats": [{"Feat": "Never Heard Of"}])" << c.extra << "}";
    }
    TCharacter loaded;
    loaded.CampaignsFolder = hero.CampaignsFolder;
    std::string error;
    EXPECT_FALSE(LoadCharacterInput(folder / "bad.json", loaded, error)) << c.campaign << c.extra;
    EXPECT_EQ(World().FileName, home) << c.campaign << c.extra;
    EXPECT_EQ(World().Races.Count(), races) << c.campaign << c.extra;
    EXPECT_EQ(World().Feats.Count(), feats) << c.campaign << c.extra;
    // The counts show that nothing was added in total, and this lookup shows that the name itself
    // is gone.
    EXPECT_EQ(World().FindRace("Gnome"), nullptr) << c.campaign << c.extra;
  }
  // The same file without the fault switches to the world it names.
  std::ofstream(folder / "good.json", std::ios::binary) << R"({"CampaignFile": "other.tw3"})";
  TCharacter loaded;
  loaded.CampaignsFolder = hero.CampaignsFolder;
  std::string error;
  EXPECT_TRUE(LoadCharacterInput(folder / "good.json", loaded, error)) << error;
  // Shows that the unchanged file name in the refused cases was due to the refusal, and that
  // switching does work for a file that loads.
  EXPECT_EQ(World().FileName, *campaigns / "other.tw3");
}

// Both readers take a world file named under another spelling of its path
// for the loaded world: nothing is reloaded, so entries not yet saved stay,
// and a refused file takes back only what its own names made.
TEST_F(JsonTest, BothReadersKnowTheLoadedWorldUnderAnySpelling) {
  TempFolder folder;
  hero.CampaignFile = "home.tw3";
  const std::string bytes = hero.SaveToBytes();
  std::ofstream(folder / "hero.tc3", std::ios::binary) << bytes;
  std::ofstream(folder / "hero.json", std::ios::binary) << R"({"CampaignFile": "home.tw3", "Name": "Ilse"})";
  // Half of the bytes still begin like a character file, so the reader starts on it and fails
  // partway through.
  std::ofstream(folder / "bad.tc3", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(folder / "bad.json", std::ios::binary)
      << R"({"CampaignFile": "home.tw3", "Race": "Gnome", "Nmae": "typo"})";
  // This entry is the witness for a reload: it is in memory but not in home.tw3, so reading the
  // file again would lose it. It is added before the count is taken, so the count includes it.
  World().FindOrCreateLanguage("Unsaved Tongue");  // in the loaded world only
  const int languages = World().Languages.Count();
  const std::string home = World().FileName;
  // The folder is spelled as it is, with "/." added, and by going up and back down. A folder /a/b
  // becomes /a/b/../b in the last case, which differs as text but leads to the same file.
  for (const char* spelling : {"", "/.", "/../" }) {
    std::string campaignsFolder = hero.CampaignsFolder + spelling;
    if (std::string(spelling) == "/../") campaignsFolder += campaigns->Path.filename().string();
    for (const char* file : {"hero.tc3", "hero.json", "bad.tc3", "bad.json"}) {
      // Files that begin with "hero" must load and the others must fail, yet the checks on the
      // world below are the same for both.
      const bool good = std::string(file).rfind("hero", 0) == 0;
      RecordingUserInterface ui;
      TCharacter loaded;
      loaded.CampaignsFolder = campaignsFolder;
      std::string error;
      EXPECT_EQ(LoadCharacterInput(folder / file, loaded, error), good) << file << " in " << campaignsFolder << ": " << error;
      EXPECT_EQ(World().FileName, home) << file << " in " << campaignsFolder;
      EXPECT_EQ(World().Languages.Count(), languages) << file << " in " << campaignsFolder;
      EXPECT_NE(World().FindLanguage("Unsaved Tongue"), nullptr) << file << " in " << campaignsFolder;
      // Gnome is named by bad.json alone. Its removal must not take the unsaved language with it,
      // which rules out undoing the refusal by reading the world from disk again.
      EXPECT_EQ(World().FindRace("Gnome"), nullptr) << file << " in " << campaignsFolder;
    }
  }
}
