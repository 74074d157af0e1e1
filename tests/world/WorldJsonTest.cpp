// The world as JSON: round trips, defaults, errors and merging.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"
#include "world/WorldJson.h"
#include "WorldTestSupport.h"

namespace {

TEST(WorldJson, EveryFieldRoundTripsBothWays) {
  RecordingUserInterface ui;
  TempDir dir;
  const std::string fixture = ReadBytes(FixturePath("everyfield.json"));
  TWorld built;
  BuildWorld(fixture, built);
  // The dump is kept as text because the later steps compare against it exactly. The comparison
  // with the fixture parses both sides into nlohmann::json, which sorts its keys, so layout and
  // key order do not count there, only the values.
  const std::string json = WorldToJsonText(built);
  // The dump says what the fixture says (the fixture writes every value
  // that is not a default, so nothing may be lost or added).
  EXPECT_EQ(nlohmann::json::parse(json), nlohmann::json::parse(fixture));

  // JSON -> world file -> JSON.
  const std::string file = dir.File("every.tw3");
  ASSERT_TRUE(built.SaveToFile(file));
  TWorld read;
  // ReadWorldFileRecords is used instead of LoadFromFile because LoadFromFile joins a repeated
  // name to the first entry and adds entries for names that are only referred to. Either would
  // make this dump differ from the one taken before saving.
  ReadWorldFileRecords(file, read);
  EXPECT_EQ(WorldToJsonText(read), json);

  // world file -> JSON -> world file.
  TWorld rebuilt;
  BuildWorld(WorldToJsonText(read), rebuilt);
  // Comparing bytes also covers what a JSON comparison would hide, such as the order of records in
  // each section.
  EXPECT_EQ(WorldBytes(rebuilt), ReadBytes(file));
}

TEST(WorldJson, FileOrderAndDuplicatesSurviveTheRoundTrip) {
  RecordingUserInterface ui;
  TempDir dir;
  // A loaded world that the program saves: forward references move an entry
  // up the master list, and a second entry of one name stays distinct.
  TWorld built;
  // "A" refers to "C" and "C" refers to "D" before those records are reached, so a reader that
  // made entries at the first mention would give A, C, D, B. The second "B" differs from the first
  // by its KeyAbility, which lets the checks below tell the two apart.
  BuildWorld(R"({"Skills": [{"Name": "A", "Synergies": ["C"]}, {"Name": "B"},
                            {"Name": "C", "Synergies": ["D"]}, {"Name": "D"},
                            {"Name": "B", "KeyAbility": "CHA"}]})",
             built);
  const std::string file = dir.File("w.tw3");
  ASSERT_TRUE(built.SaveToFile(file));
  TWorld records;
  ReadWorldFileRecords(file, records);
  // Five entries, not four: the repeated name must not be folded into the earlier record.
  ASSERT_EQ(records.Skills.Count(), 5);
  const char* order[] = {"A", "B", "C", "D", "B"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(records.Skills.Items(i)->GetName(), order[i]);
  // "CHA" is stored as 5. Finding it at index 4 shows that the last entry is the second "B" and
  // not a copy of the first.
  EXPECT_EQ(records.Skills.Items(4)->KeyAbility, 5);
  TWorld again;
  BuildWorld(WorldToJsonText(records), again);
  EXPECT_EQ(WorldBytes(again), ReadBytes(file));
}

TEST(WorldJson, LeftOutKeysTakeTheConstructorDefaults) {
  TWorld w;
  // "K" gives one level with a single to-hit number, "Bare" gives only a name, and "Climb" is
  // referred to without a Skills entry. Each leaves something out that the reader must fill in.
  BuildWorld(R"({"Classes": [{"Name": "K", "Levels": [{"Points": {"ToHit": [1]}}]},
                             {"Name": "Bare"}],
                 "Items": [{"Name": "Rope"}],
                 "Skills": [],
                 "Feats": [{"Name": "F", "Skills": [{"Skill": "Climb"}]}]})",
             w);
  const TBaseClass& k = *w.Classes.Items(0);
  EXPECT_EQ(k.Levels[0].Points.GetToHit(0), 1);
  // A short array sets only the elements it has. [1] changes index 0, and indexes 1 to 4 keep the
  // -1 that a new level 1 starts with.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(k.Levels[0].Points.GetToHit(i), -1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(k.Levels[0].Points.GetArcane(i), -1);
  // Index 1 is level 2, which the JSON does not mention. Its tables start at 0, since the -1 start
  // belongs to level 1 alone.
  EXPECT_EQ(k.Levels[1].Points.GetToHit(0), 0);
  EXPECT_EQ(w.Items.Items(0)->MaxDexBonus, -1);
  const TTrainedSkill& t = *w.Feats.Items(0)->Skills.Items(0);
  // Only "Skill" was given, so the rank count comes from the constructor, which sets 1 and not 0.
  EXPECT_EQ(t.Ranks, 1.0);
  EXPECT_EQ(t.Skill->GetName(), "Climb");

  // Entries at their defaults dump as their names alone; level 1's -1
  // entries are defaults, not values.
  const TJson dumped = WorldToJson(w);
  EXPECT_EQ(dumped["Classes"][1].dump(), R"({"Name":"Bare"})");
  EXPECT_EQ(dumped["Items"][0].dump(), R"({"Name":"Rope"})");
  // An array is written whole as soon as one element differs from its default. The single 1 brings
  // the four -1 entries with it, while the untouched Arcane table is left out.
  EXPECT_EQ(dumped["Classes"][0]["Levels"][0].dump(), R"({"Points":{"ToHit":[1,-1,-1,-1,-1]}})");
  // An empty catalogue has no key in the dump. This also shows that the reference to "Climb" did
  // not add an entry to Skills.
  EXPECT_FALSE(dumped.contains("Skills"));
  EXPECT_EQ(WorldToJsonText(TWorld()), "{}\n");
}

TEST(WorldJson, TextsAreUtf8InJsonAndWindows1252InTheWorld) {
  TWorld w;
  BuildWorld(R"({"CampaignName": "Caf\u00e9 \u20ac", "Languages": [{"Name": "\u0152l"}]})", w);
  // In Windows-1252 each of these characters is one byte: U+00E9 becomes E9 and U+20AC becomes 80.
  // The euro sign shows that this is not Latin-1, where 80 is a control code.
  EXPECT_EQ(w.CampaignName, "Caf\xE9 \x80");
  // The hex escape ends at "l", which is not a hex digit, so this is the two bytes 8C and "l".
  EXPECT_EQ(w.Languages.Items(0)->GetName(), "\x8Cl");
  // Going out, the same text grows again: E9 becomes the two bytes C3 A9, and 80 becomes the three
  // bytes E2 82 AC.
  EXPECT_EQ(WorldToJson(w)["CampaignName"].get<std::string>(), "Caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(WorldJson, ADuplicateKeyIsFoundInAnObjectOfAnyWidth) {
  // Each width must be at least 2, because the repeated key is "k1" and the loop has to have
  // written it once already.
  for (int width : {3, 15, 16, 40}) {
    std::string text = "{\"Feats\": [{";
    // Each member ends with a comma, so the text is valid JSON only once the last member is
    // appended after the loop.
    for (int i = 0; i < width; ++i) text += "\"k" + std::to_string(i) + "\": 1, ";
    text += "\"k1\": 2}]}";
    try {
      ParseWorldJson(text, "wide.json");
      ADD_FAILURE() << width;
    } catch (const EWorldJsonError& e) {
      EXPECT_EQ(e.Place, "/Feats/0/k1") << width;
      EXPECT_EQ(e.What, "duplicate key \"k1\"") << width;
    }
    // Without the repeat the same object parses, its keys in their order.
    text.replace(text.rfind("\"k1\": 2"), 7, "\"z\": 2");
    const TWorldJsonSource source = ParseWorldJson(text, "wide.json");
    const TJson& feat = source.Document["Feats"][0];
    // The keys k0 to k(width-1) plus "z" make width + 1 members; for width 3 that is k0, k1, k2
    // and z.
    ASSERT_EQ(feat.size(), static_cast<std::size_t>(width) + 1);
    EXPECT_EQ(feat.begin().key(), "k0");
    EXPECT_EQ(feat["z"], 2);
  }
}

TEST(WorldJson, BadInputNamesTheFileAndThePlace) {
  struct Case {
    const char* label;
    const char* json;
    const char* place;
    const char* what;
  };
  // The place must match exactly, while the last column need only occur somewhere in the message.
  // Range cases sit just past the limit: 2147483648 is one more than a 32-bit integer holds, six
  // attacks exceed five, 21 levels exceed 20, and 256 does not fit a byte. The misspelled keys are
  // deliberate.
  const Case cases[] = {
      {"unknown top-level key", R"({"Campaign": "x"})", "/Campaign", "unknown key"},
      {"typo in a nested key", R"({"Feats": [{"Name": "F", "Prerequisites": {"Abilites": {}}}]})",
       "/Feats/0/Prerequisites/Abilites", "unknown key"},
      {"wrong type", R"({"Classes": [{"Name": "K", "HitDie": "10"}]})", "/Classes/0/HitDie",
       "expected a whole number"},
      {"decimal for an integer", R"({"Races": [{"Name": "R", "LevelCost": 1.5}]})",
       "/Races/0/LevelCost", "expected a whole number"},
      {"integer out of range", R"({"Races": [{"Name": "R", "LevelCost": 2147483648}]})",
       "/Races/0/LevelCost", "32-bit"},
      {"unknown enumeration name", R"({"Weapons": [{"Name": "W", "Category": "martial"}]})",
       "/Weapons/0/Category", "unknown name"},
      {"unknown flag", R"({"Spells": [{"Name": "S", "Components": ["V", "Q"]}]})",
       "/Spells/0/Components/1", "unknown flag"},
      {"too many attacks", R"({"Feats": [{"Name": "F", "Points": {"ToHit": [1,2,3,4,5,6]}}]})",
       "/Feats/0/Points/ToHit", "more than 5"},
      {"too many levels",
       R"({"Classes": [{"Name": "K", "Levels": [{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}]}]})",
       "/Classes/0/Levels", "more than 20"},
      {"missing name", R"({"Languages": [{"Description": "no name"}]})", "/Languages/0",
       "missing \"Name\""},
      {"skill with a description", R"({"Skills": [{"Name": "S", "Description": "x"}]})",
       "/Skills/0/Description", "unknown key"},
      {"trained skill without its skill", R"({"Feats": [{"Name": "F", "Skills": [{"Ranks": 2}]}]})",
       "/Feats/0/Skills/0", "missing \"Skill\""},
      {"entry that is not an object", R"({"Domains": ["Fire"]})", "/Domains/0", "expected an object"},
      {"catalogue that is not an array", R"({"Domains": {"Name": "Fire"}})", "/Domains",
       "expected an array"},
      {"text outside Windows-1252", R"({"Author": "\u4e2d"})", "/Author", "Windows-1252"},
      {"gold dice count that would stall the roll",
       R"({"Classes": [{"Name": "K", "GoldDice": 2000000000}]})", "/Classes/0/GoldDice",
       "gold dice count above 1000"},
      {"reserved byte out of range", R"({"Classes": [{"Name": "K", "Reserved": 256}]})",
       "/Classes/0/Reserved", "0 to 255"},
      {"duplicate key", R"({"Feats": [{"Name": "A"}, {"Name": "B", "Tag": 1, "Tag": 2}]})",
       "/Feats/1/Tag", "duplicate key"},
  };
  for (const Case& c : cases) {
    TWorld w;
    try {
      BuildWorld(c.json, w);
      // Reached only when BuildWorld returns without throwing. ADD_FAILURE does not leave the
      // test, so the remaining cases still run.
      ADD_FAILURE() << c.label << ": accepted";
    } catch (const EWorldJsonError& e) {
      EXPECT_EQ(e.File, "test.json") << c.label;
      EXPECT_EQ(e.Place, c.place) << c.label << ": " << e.what();
      EXPECT_NE(e.What.find(c.what), std::string::npos) << c.label << ": " << e.what();
    }
  }
  // Not JSON at all: the parser's place (line and column) is in the text.
  try {
    ParseWorldJson("{\"Feats\": [,]}", "broken.json");
    ADD_FAILURE() << "accepted";
  } catch (const EWorldJsonError& e) {
    EXPECT_EQ(e.File, "broken.json");
    EXPECT_NE(e.What.find("line 1"), std::string::npos) << e.what();
  }
  // A number too large for the parser is a refusal too, not a stray library exception.
  try {
    // 1e999 is valid JSON syntax but overflows a double. nlohmann reports that with an
    // out_of_range exception and not a parse_error, so a reader that translates only parse errors
    // would let it escape this catch.
    ParseWorldJson("{\"Feats\": [{\"Name\": \"F\", \"Tag\": 1e999}]}", "huge.json");
    ADD_FAILURE() << "accepted";
  } catch (const EWorldJsonError& e) {
    EXPECT_EQ(e.File, "huge.json");
  }
}

// An error inside a catalogue entry names the entry beside its index, as the
// game master knows it; the place itself stays the JSON pointer.
TEST(WorldJson, AnErrorInAnEntryNamesTheEntryBesideItsIndex) {
  struct Case {
    const char* json;
    const char* place;
    const char* shown;
  };
  // Only the catalogue entry itself is named. In the third case the ability is called "A", yet the
  // text adds ("K") after /Classes/0 and nothing after ClassAbilities/0.
  const Case cases[] = {
      {R"({"Classes": [{"Name": "Fighter"}, {"Name": "Witch", "HitDie": "six"}]})", "/Classes/1/HitDie",
       R"(test.json: /Classes/1 ("Witch")/HitDie: expected a whole number)"},
      {R"({"Feats": [{"Name": "Dodge", "Descripton": "x"}]})", "/Feats/0/Descripton",
       R"(test.json: /Feats/0 ("Dodge")/Descripton: unknown key)"},
      {R"({"Classes": [{"Name": "K", "Levels": [{"ClassAbilities": [{"Name": "A", "AbilityGroup": 300}]}]}]})",
       "/Classes/0/Levels/0/ClassAbilities/0/AbilityGroup",
       R"(test.json: /Classes/0 ("K")/Levels/0/ClassAbilities/0/AbilityGroup: expected 0 to 255)"},
      // Without a name there is nothing to add.
      {R"({"Languages": [{"Description": "no name"}]})", "/Languages/0", "test.json: /Languages/0: missing"},
      {R"({"Domains": ["Fire"]})", "/Domains/0", "test.json: /Domains/0: expected an object"},
  };
  for (const Case& c : cases) {
    TWorld w;
    try {
      BuildWorld(c.json, w);
      ADD_FAILURE() << c.json << ": accepted";
    } catch (const EWorldJsonError& e) {
      EXPECT_EQ(e.Place, c.place) << e.what();
      // rfind with position 0 can match only at the start, so this tests a prefix. That lets the
      // "missing" case leave off the rest of its message.
      EXPECT_EQ(std::string(e.what()).rfind(c.shown, 0), 0u) << e.what();
    }
  }
}

TEST(WorldJson, NumbersOutsideTheNamesAreDumpedButNeverBuilt) {
  // A world file from elsewhere may hold them: the dump shows them as they are.
  TWorld w;
  TWeapon* weapon = w.FindOrCreateWeapon("W");
  // Setting the fields directly goes around the checks that building from JSON makes, which is how
  // numbers without a name get into this world.
  weapon->Category = 7;
  weapon->Kind = 1;
  TDNDItem* item = w.FindOrCreateItem("I");
  item->Flags = 32 | 4096;
  const TJson j = WorldToJson(w);
  EXPECT_EQ(j["Weapons"][0]["Category"], 7);
  EXPECT_EQ(j["Weapons"][0]["Kind"], "Ranged");
  // The flags are split into bits: 32 has the name "Shield", and 4096 has none and stays a number.
  // The value 32 | 4096 is 4128, but that sum does not appear in the dump.
  EXPECT_EQ(j["Items"][0]["Flags"].dump(), R"(["Shield",4096])");

  // Built, they would be shown as other values or not at all: refused with the names allowed.
  struct Case {
    const char* json;
    const char* place;
    const char* what;
  };
  // The same numbers that the dump shows above are refused here on the way in. Several cases are
  // the first value outside the range: KeyAbility 6 follows "CHA" at 5, AbilityGroup 256 follows
  // 255, and spell level 10 follows 9.
  const Case cases[] = {
      {R"({"Weapons": [{"Name": "W", "Category": 7}]})", "/Weapons/0/Category",
       R"(unknown value 7 (expected "Simple", "Martial", "Exotic"))"},
      {R"({"Items": [{"Name": "I", "Flags": ["Shield", 4096]}]})", "/Items/0/Flags/1", "unknown flag bits 4096"},
      {R"({"Skills": [{"Name": "S", "KeyAbility": 6}]})", "/Skills/0/KeyAbility", "unknown value 6"},
      {R"({"Races": [{"Name": "R", "Size": -1}]})", "/Races/0/Size", "unknown value -1"},
      {R"({"Spells": [{"Name": "S", "SaveType": 4}]})", "/Spells/0/SaveType", "unknown value 4"},
      {R"({"Classes": [{"Name": "K", "ForbiddenAlignments": [512]}]})", "/Classes/0/ForbiddenAlignments/0",
       "unknown flag bits 512"},
      {R"({"Classes": [{"Name": "K", "MonkSpeed": 2}]})", "/Classes/0/MonkSpeed", "expected 0 or 1"},
      {R"({"Classes": [{"Name": "K", "AllClassSpells": -1}]})", "/Classes/0/AllClassSpells", "expected 0 or 1"},
      {R"({"Classes": [{"Name": "K", "Levels": [{"ClassAbilities": [{"AbilityGroup": 256}]}]}]})",
       "/Classes/0/Levels/0/ClassAbilities/0/AbilityGroup", "expected 0 to 255"},
      {R"({"Spells": [{"Name": "S", "Levels": [{"Domain": "Fire", "Level": 10}]}]})", "/Spells/0/Levels/0/Level",
       "expected a spell level from 0 to 9"},
  };
  for (const Case& c : cases) {
    TWorld built;
    try {
      BuildWorld(c.json, built);
      ADD_FAILURE() << c.json << ": accepted";
    } catch (const EWorldJsonError& e) {
      EXPECT_EQ(e.Place, c.place) << c.json;
      EXPECT_NE(e.What.find(c.what), std::string::npos) << c.json << ": " << e.what();
    }
  }
}

// Where the dump of a world holds a value the editors have no name, box or
// row for: an enumeration or flag as a bare number, a switch beyond 0 and 1.
std::string ValueTheWindowCannotShow(const TJson& j, const std::string& place = "") {
  // The keys in these sets are matched at any depth, whatever object holds them. A key missing
  // from the dump is at its default and is not looked at.
  static const std::set<std::string> enums = {"KeyAbility", "Size", "CastingAbility", "ParentCaster", "SaveEffect",
                                              "SaveType", "SpellResistance", "Category", "Kind", "SizeClass",
                                              "ItemType"};
  static const std::set<std::string> flags = {"ParameterSources", "RaceFlags", "ForbiddenAlignments", "SaveFlags",
                                              "SpellResistanceFlags", "Components", "Flags"};
  static const std::set<std::string> switches = {"MonkSpeed", "MonkAttacks", "AllClassSpells"};
  // An array is searched element by element, with the index added to the path, and the first hit
  // ends the search.
  if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string found = ValueTheWindowCannotShow(j[i], place + "/" + std::to_string(i));
      if (!found.empty()) return found;
    }
  }
  // Plain values stop the recursion here, and so does an array whose elements gave no hit.
  if (!j.is_object()) return "";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string at = place + "/" + it.key();
    const TJson& v = it.value();
    if (enums.count(it.key()) && !v.is_string()) return at;
    // Flags are dumped as an array in which a bit without a name is a number. The path returned is
    // that of the key, not of the element.
    if (flags.count(it.key()))
      for (const TJson& f : v)
        if (!f.is_string()) return at;
    if (switches.count(it.key()) && v != 0 && v != 1) return at;
    if (it.key() == "AbilityGroup" && (v < 0 || v > 255)) return at;
    // Here place is the path of the enclosing object, such as /Spells/0/Levels/0, so the 0 to 9
    // limit applies to spell levels only and not to a "Level" key in another catalogue.
    if (it.key() == "Level" && place.rfind("/Spells/", 0) == 0 && (v < 0 || v > 9)) return at;
    const std::string found = ValueTheWindowCannotShow(v, at);
    if (!found.empty()) return found;
  }
  return "";
}

// Any JSON the tool builds a world from gives a file the program loads,
// whose dump builds the same file again.
TEST(WorldJson, EveryBuiltWorldReadsBackAsBuilt) {
  RecordingUserInterface ui;
  TempDir dir;
  const TJson base = TJson::parse(ReadBytes(FixturePath("everyfield.json")));
  const char* const places[] = {
      "/Skills/0/KeyAbility", "/Races/0/Size", "/Races/0/RaceFlags", "/Races/0/LevelCost",
      "/Classes/0/CastingAbility", "/Classes/0/ForbiddenAlignments", "/Classes/0/ParentCaster",
      "/Classes/0/MonkSpeed", "/Classes/0/MonkAttacks", "/Classes/0/AllClassSpells", "/Classes/0/Reserved",
      "/Classes/0/GoldDice", "/Classes/0/HitDie", "/Classes/0/MaxLevels", "/Classes/0/Levels/0/ClassAbilities/0/AbilityGroup",
      "/Spells/0/SaveEffect", "/Spells/0/SaveType", "/Spells/0/SpellResistance", "/Spells/0/Components",
      "/Spells/0/SaveFlags", "/Spells/0/Levels/0/Level", "/Weapons/0/Category", "/Weapons/0/Kind",
      "/Weapons/0/SizeClass", "/Items/0/ItemType", "/Items/0/Size", "/Items/0/Flags", "/Items/0/Weight",
      "/Items/0/Cost/Gold", "/Feats/0/ParameterSources", "/Feats/0/Points/ToHit/0", "/Feats/0/Tag",
      "/Feats/0/Value"};
  // The list mixes values on both sides of the limits (255 and 256, 1000 and 1001, both ends of
  // the 32-bit range) with wrong types and names that fit only some of the places. Many
  // combinations are therefore refused, which is expected.
  const TJson values[] = {-2147483648, -1, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 255, 256, 1000, 1001, 2147483647,
                          0.5, true, "CHA", "Huge", "Any", "Ranged", "Exotic", "Ammunition", "See Text",
                          TJson::array({"V", "XP"}), TJson::array({3}), TJson::array({1024}), TJson::array({-1}),
                          TJson::array({"Shield", 256}), "NaN"};
  // The seed is fixed, and the C++ standard defines the numbers mt19937 yields. Taking remainders
  // instead of using a library distribution keeps the choices the same on each standard library,
  // so a failing trial can be repeated.
  std::mt19937 random(22);
  int built = 0;
  for (int trial = 0; trial < 600; ++trial) {
    TJson json = base;
    std::string change;
    // One to three changes per trial. If two of them hit the same place, the later value stays,
    // though the trace lists both.
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
      const char* place = places[random() % std::size(places)];
      const TJson& value = values[random() % std::size(values)];
      json[TJson::json_pointer(place)] = value;
      change += std::string(place) + "=" + value.dump() + " ";
    }
    // The trace is added to each failure reported inside this trial; without it a random failure
    // would not say which values caused it.
    SCOPED_TRACE(change);
    TWorld w;
    try {
      // Only EWorldJsonError counts as a refusal. Another exception type is not caught here and
      // fails the test.
      BuildWorld(json.dump(), w);
    } catch (const EWorldJsonError&) {
      continue;  // refused with its place
    }
    ++built;
    // Whatever the builder accepts must be something the editors can show; an empty string means
    // that no such value was found.
    EXPECT_EQ(ValueTheWindowCannotShow(WorldToJson(w)), "");
    const std::string file = dir.File("built.tw3");
    ASSERT_TRUE(w.SaveToFile(file));
    TWorld back;
    // The normal load has to accept the file, but it may join or add entries. The byte comparison
    // below therefore uses a second, record by record reading of the same file.
    ASSERT_TRUE(back.LoadFromFile(file)) << (ui.messages.empty() ? "" : ui.messages.back());
    TWorld records;
    ReadWorldFileRecords(file, records);
    TWorld again;
    ASSERT_NO_THROW(BuildWorld(WorldToJsonText(records), again));
    EXPECT_TRUE(WorldBytes(again) == ReadBytes(file));
    // EXPECT failures do not stop the loop, so without this one fault could be reported again for
    // hundreds of trials.
    if (HasFailure()) break;
  }
  // Refused trials check nothing further, so a builder that refused everything would pass the
  // loop. This demands that more than 50 of the 600 trials were really built.
  EXPECT_GT(built, 50);
}

TEST(WorldJson, AFolderIsMergedInFileNameOrder) {
  TempDir dir;
  // The files are written in the order 20, 10, 30, so neither creation order nor chance gives the
  // order expected below. "Author" appears in two files with the same value, which is allowed.
  WriteBytes(dir.File("20-feats.json"), R"({"Feats": [{"Name": "Second"}], "Author": "Me"})");
  WriteBytes(dir.File("10-feats.json"), R"({"Feats": [{"Name": "First"}], "CampaignName": "C"})");
  WriteBytes(dir.File("30-more.json"), R"({"Feats": [{"Name": "Third"}], "Author": "Me"})");
  // This text is not valid JSON, so reading it would make the merge throw.
  WriteBytes(dir.File("notes.txt"), "not read");
  TWorld w;
  JsonToWorld(ReadWorldJsonSources(dir.Path.string()), w);
  ASSERT_EQ(w.Feats.Count(), 3);
  EXPECT_EQ(w.Feats.Items(0)->GetName(), "First");
  EXPECT_EQ(w.Feats.Items(1)->GetName(), "Second");
  EXPECT_EQ(w.Feats.Items(2)->GetName(), "Third");
  EXPECT_EQ(w.CampaignName, "C");
  EXPECT_EQ(w.Author, "Me");

  // References reach across files.
  WriteBytes(dir.File("40-class.json"), R"({"Classes": [{"Name": "K", "FreeFeats": ["First"]}]})");
  TWorld w2;
  JsonToWorld(ReadWorldJsonSources(dir.Path.string()), w2);
  // Comparing pointers shows that the reference is the catalogue entry itself, not another object
  // with the same name.
  EXPECT_EQ(w2.Classes.Items(0)->FreeFeats.Items(0), w2.Feats.Items(0));

  // The same campaign string with another value is an error naming both files.
  WriteBytes(dir.File("50-other.json"), R"({"Author": "Someone else"})");
  TWorld w3;
  try {
    JsonToWorld(ReadWorldJsonSources(dir.Path.string()), w3);
    ADD_FAILURE() << "accepted";
  } catch (const EWorldJsonError& e) {
    // The files are merged by name, so 50-other.json is the one that brings the conflict and is
    // named as the error's file. The message names 20-feats.json, which set "Author" first, and
    // not 30-more.json, which only repeated it.
    EXPECT_NE(e.File.find("50-other.json"), std::string::npos);
    EXPECT_NE(e.What.find("20-feats.json"), std::string::npos) << e.what();
  }
}

TEST(WorldJson, ReferencesWithoutAnEntryStayOutOfTheCatalogue) {
  TWorld w;
  BuildWorld(R"({"Feats": [{"Name": "F", "FreeFeats": ["Ghost"], "FreeWeapons": ["Spear"]},
                           {"Name": "G", "FreeFeats": ["Ghost", "F"]}]})",
             w);
  // Building from JSON differs here from LoadFromFile, which adds an empty entry for a name
  // without a record. "Ghost" exists only through the references to it.
  ASSERT_EQ(w.Feats.Count(), 2);
  EXPECT_TRUE(w.Weapons.Empty());
  const TBaseFeat* ghost = w.Feats.Items(0)->FreeFeats.Items(0);
  EXPECT_EQ(ghost->GetName(), "Ghost");
  // One object per missing name; existing names find their entry.
  EXPECT_EQ(w.Feats.Items(1)->FreeFeats.Items(0), ghost);
  EXPECT_EQ(w.Feats.Items(1)->FreeFeats.Items(1), w.Feats.Items(0));
}

}  // namespace

namespace {

// The bundled world, when it has been built: its dump builds back to the
// very same bytes.
TEST(WorldJson, CoreRulesRoundTripExactly) {
  const std::string path = std::string(TEST_BIN_DIR) + "/campaigns/corerules.tw3";
  // GTEST_SKIP returns from the test and marks it as skipped, so a build without the bundled world
  // does not fail.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "corerules.tw3 not built";
  TWorld records;
  // The records are read as they stand in the file, since entries joined or added by a normal load
  // could change the bytes compared below.
  ReadWorldFileRecords(path, records);
  const std::string json = WorldToJsonText(records);
  TWorld rebuilt;
  BuildWorld(json, rebuilt);
  EXPECT_EQ(WorldBytes(rebuilt), ReadBytes(path));
  EXPECT_EQ(WorldToJsonText(rebuilt), json);
}

}  // namespace
