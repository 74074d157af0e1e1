// The world check and the world commands of tamsholt3e-cli.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "character/DNDReferences.h"
#include "world/WorldCheck.h"
#include "WorldTestSupport.h"

namespace {

// Each reference here resolves, and some values are there to keep a finding away. Jump carries
// ArmorCheckPenalty because a skill that is referred to and has only a name would be reported; the
// language Common and the weapon Club pass with a name alone. The comma at the end of "Elf," must
// not be taken for a further race without a name.
TEST(WorldCheck, ACleanWorldHasNothingToFix) {
  TWorld w;
  BuildWorld(R"({"Languages": [{"Name": "Common"}], "Domains": [{"Name": "Sun"}],
                 "Skills": [{"Name": "Jump", "ArmorCheckPenalty": true}],
                 "Feats": [{"Name": "Run", "Skills": [{"Skill": "Jump"}], "DrawFromFeat": "Run",
                            "FreeLanguages": ["Common"]}],
                 "Races": [{"Name": "Elf", "FavoredClass": "Wizard"}],
                 "Classes": [{"Name": "Wizard", "RaceLimit": "Elf,", "MainSkills": ["Jump"]}],
                 "Spells": [{"Name": "Light", "Levels": [{"Class": "Wizard"}, {"Domain": "Sun"}]}],
                 "Weapons": [{"Name": "Club"}],
                 "Items": [{"Name": "Club", "Proficiency": "Club", "ArmorFeat": "Run"}]})",
             w);
  EXPECT_EQ(CheckWorld(w), std::vector<std::string>());
}

// One world holds all the problems, so the test also shows how they are grouped. Sprint is listed
// by Run itself and by its prerequisites, which gives one finding with two places. Spear gives two
// findings, because the class lists it as a weapon while the item names it in its Proficiency
// text.
TEST(WorldCheck, ReportsEveryKindOfProblemOnce) {
  TWorld w;
  BuildWorld(R"({"Skills": [{"Name": "Jump"}],
                 "Feats": [{"Name": "Run", "FreeFeats": ["Sprint"], "Skills": [{"Skill": "Jump"}],
                            "Prerequisites": {"FreeFeats": ["Sprint"], "BonusLanguages": ["Elvish"]},
                            "DrawFromFeat": "Nothing"},
                           {"Name": "Run"}],
                 "Races": [{"Name": "Elf", "FavoredClass": "Wizzard"}],
                 "Classes": [{"Name": "Wizard", "RaceLimit": "Elf,Orc,",
                              "Levels": [{}, {"SelectableWeapons": ["Spear"]}]}],
                 "Spells": [{"Name": "Light", "Levels": [{"Class": "Cleric", "Level": 1},
                                                         {"Domain": "Sun", "Level": 2}]}],
                 "Items": [{"Name": "Spear", "Proficiency": "Spear"}]})",
             w);
  // The vectors are compared whole, so the order is part of the expectation: first the entries
  // referred to, by kind, then the name defined twice, then the names that records hold as text.
  // "Level 2" of Wizard is the second object of Levels, and of "Elf,Orc," only Orc lacks a race.
  const std::vector<std::string> expected = {
      R"(Feat "Sprint" is referred to by Feat "Run", Feat "Run" (prerequisites) but has no entry of its own)",
      R"(Skill "Jump" is referred to by Feat "Run" but its entry holds nothing but its name)",
      R"(Language "Elvish" is referred to by Feat "Run" (prerequisites) but has no entry of its own)",
      R"(Weapon "Spear" is referred to by Class "Wizard" level 2 but has no entry of its own)",
      R"(Feat "Run" is defined 2 times)",
      R"(Feat "Run": DrawFromFeat names no feat ("Nothing"))",
      R"(Race "Elf": FavoredClass names no class ("Wizzard"); did you mean "Wizard"?)",
      R"(Class "Wizard": RaceLimit names no race ("Orc"))",
      R"(Spell "Light": level 1 names no class of the world ("Cleric"))",
      R"(Spell "Light": level 2 names no domain of the world ("Sun"))",
      R"(Item "Spear": Proficiency names no weapon ("Spear"))",
  };
  EXPECT_EQ(CheckWorld(w), expected);
}

// An entry counts as holding nothing but its name only when no other key of
// its JSON form would be written, whichever key that is.
TEST(WorldCheck, AnyKeyBesideTheNameIsContent) {
  const std::string nameOnly = " but its entry holds nothing but its name";
  // The rows marked true show that a key being present in the input is not enough: five zeros for
  // ToHit and an empty Prerequisites say the same as leaving them out. A single value that
  // differs, even one nested within Prerequisites, makes the entry count as content.
  const struct {
    const char* entry;
    bool onlyName;
  } feats[] = {
      {R"({"Name": "Dodge"})", true},
      {R"({"Name": "Dodge", "Points": {"ToHit": [0, 0, 0, 0, 0]}})", true},
      {R"({"Name": "Dodge", "Prerequisites": {}})", true},
      {R"({"Name": "Dodge", "Points": {"ArmorClass": 1}})", false},
      {R"({"Name": "Dodge", "Points": {"Arcane": [0, 0, 1]}})", false},
      {R"({"Name": "Dodge", "Abilities": {"Wisdom": 1}})", false},
      {R"({"Name": "Dodge", "Saves": {"Reflex": 1}})", false},
      {R"({"Name": "Dodge", "Prerequisites": {"Abilities": {"Dexterity": 13}}})", false},
      {R"({"Name": "Dodge", "Prerequisites": {"Description": "Nimble"}})", false},
      {R"({"Name": "Dodge", "Value": 0.5})", false},
      {R"({"Name": "Dodge", "Tag": 2})", false},
      {R"({"Name": "Dodge", "Description": "+1 AC"})", false},
      {R"({"Name": "Dodge", "Parameters": ["Axe"]})", false},
      {R"({"Name": "Dodge", "DrawFromFeat": "Dodge"})", false},
      {R"({"Name": "Dodge", "BonusFeats": ["Mobility"]})", false},
  };
  for (const auto& row : feats) {
    TWorld w;
    // Mobility lists Dodge in every round, since an entry that nothing refers to would not be
    // reported however empty it is. It also gives the row with BonusFeats a feat to point to.
    BuildWorld(std::string(R"({"Feats": [)") + row.entry +
                   R"(, {"Name": "Mobility", "FreeFeats": ["Dodge"]}]})",
               w);
    const std::vector<std::string> found = CheckWorld(w);
    const bool said = std::find(found.begin(), found.end(),
                                R"(Feat "Dodge" is referred to by Feat "Mobility")" + nameOnly) !=
                      found.end();
    // The comparison works both ways: a missing finding fails a row marked true, and a finding too
    // many fails one marked false.
    EXPECT_EQ(said, row.onlyName) << row.entry;
  }
  const struct {
    const char* entry;
    bool onlyName;
  } skills[] = {
      {R"({"Name": "Jump"})", true},
      {R"({"Name": "Jump", "KeyAbility": "DEX"})", false},
      {R"({"Name": "Jump", "TrainedOnly": true})", false},
      {R"({"Name": "Jump", "Parameters": ["High"]})", false},
      {R"({"Name": "Jump", "Synergies": ["Balance"]})", false},
  };
  for (const auto& row : skills) {
    TWorld w;
    // Run refers to Jump and has a Description, so that the feat brings no doubt of its own into
    // the result.
    BuildWorld(std::string(R"({"Skills": [)") + row.entry +
                   R"(], "Feats": [{"Name": "Run", "Description": "Fast", "Skills": [{"Skill": "Jump"}]}]})",
               w);
    const std::vector<std::string> found = CheckWorld(w);
    // One exact finding is looked for instead of comparing the whole list, because a row may cause
    // others: the one with Synergies names Balance, which has no entry in this world.
    const bool said = std::find(found.begin(), found.end(),
                                R"(Skill "Jump" is referred to by Feat "Run")" + nameOnly) != found.end();
    EXPECT_EQ(said, row.onlyName) << row.entry;
  }
}

// Runs the command-line tool; answers its exit status and standard error.
int RunCli(const std::string& arguments, std::string* errorText = nullptr,
           const std::string& errFile = "") {
  // The command goes through the shell as it stands. Callers make use of that by putting "> file"
  // into the arguments to catch standard output; paths are not quoted, so they must not contain
  // spaces or characters special to the shell.
  std::string command = std::string(TEST_BIN_DIR) + "/tamsholt3e-cli " + arguments;
  // Without an error file, standard error stays that of the test program. With one, "2>" empties
  // it on each run, so the text read back belongs to this run alone.
  if (!errFile.empty()) command += " 2>" + errFile;
  const int status = std::system(command.c_str());
  // The text is filled in only when an error file was given as well; otherwise the caller's string
  // keeps its old value.
  if (errorText && !errFile.empty()) *errorText = ReadBytes(errFile);
  // std::system answers a wait status, not the exit code, so the code has to be taken out of it:
  // an exit with 1 comes back as 1. A command that did not exit normally gives -1, which matches
  // neither of the codes 0 and 1 the tests ask for.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WorldCommands, BuildDumpCheckAndInfo) {
  TempDir dir;
  // A directory serves as input too: the JSON files in it together make up one world, here the
  // campaign's data from one file and the feats from another.
  std::filesystem::create_directory(dir.File("in"));
  WriteBytes(dir.File("in/00-campaign.json"),
             R"({"CampaignName": "Tiny", "Author": "Me", "ResourceGroups": ["Core", "Extra"]})");
  WriteBytes(dir.File("in/10-feats.json"), R"({"Feats": [{"Name": "Dodge", "Description": "+1 AC"}, {"Name": "Mobility",
                                               "Prerequisites": {"FreeFeats": ["Dodge"]}}]})");
  const std::string in = dir.File("in");
  const std::string tw3 = dir.File("tiny.tw3");
  const std::string err = dir.File("err.txt");
  // The steps below read tiny.tw3, so a failed build ends the test here and shows what the tool
  // wrote to standard error.
  ASSERT_EQ(RunCli("world build " + in + " -o " + tw3, nullptr, err), 0) << ReadBytes(err);

  // Dump, build the dump, same bytes; dump again, same JSON.
  ASSERT_EQ(RunCli("world dump " + tw3 + " -o " + dir.File("d.json"), nullptr, err), 0);
  ASSERT_EQ(RunCli("world build " + dir.File("d.json") + " -o " + dir.File("d.tw3"), nullptr, err), 0);
  EXPECT_EQ(ReadBytes(dir.File("d.tw3")), ReadBytes(tw3));
  // This dump has no -o and goes to standard output. Comparing it with d.json therefore checks two
  // things: that the world came through the round trip, and that both ways of writing give the
  // same text.
  ASSERT_EQ(RunCli("world dump " + dir.File("d.tw3") + " > " + dir.File("e.json")), 0);
  EXPECT_EQ(ReadBytes(dir.File("e.json")), ReadBytes(dir.File("d.json")));

  // World check writes its findings to standard output, so a world with nothing to fix leaves an
  // empty file and exit status 0.
  EXPECT_EQ(RunCli("world check " + tw3 + " > " + dir.File("out.txt")), 0);
  EXPECT_EQ(ReadBytes(dir.File("out.txt")), "");
  EXPECT_EQ(RunCli("world info " + in + " > " + dir.File("info.txt")), 0);
  const std::string info = ReadBytes(dir.File("info.txt"));
  EXPECT_NE(info.find("Campaign: Tiny\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Resource groups: Core, Extra\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Feats: 2\n"), std::string::npos) << info;

  // A problem: exit 1, one line per finding.
  WriteBytes(dir.File("in/20-bad.json"), R"({"Races": [{"Name": "Elf", "FavoredClass": "Nobody"}]})");
  // The added file belongs to the same directory, so the check now sees a race beside the feats.
  // The world has no class at all, which is why no nearest name follows the finding.
  EXPECT_EQ(RunCli("world check " + in + " > " + dir.File("out.txt"), nullptr, err), 1);
  EXPECT_EQ(ReadBytes(dir.File("out.txt")), "Race \"Elf\": FavoredClass names no class (\"Nobody\")\n");
}

TEST(WorldCommands, FailuresGiveAOneLineReason) {
  TempDir dir;
  const std::string err = dir.File("err.txt");
  WriteBytes(dir.File("typo.json"), R"({"Feats": [{"Name": "Dodge", "Descripton": "x"}]})");
  // The output file exists beforehand with known content, so that a failed build which had emptied
  // or replaced it would show.
  WriteBytes(dir.File("old.tw3"), "previous");
  std::string text;
  EXPECT_EQ(RunCli("world build " + dir.File("typo.json") + " -o " + dir.File("old.tw3"), &text, err), 1);
  // The place gives the entry's name after its index, which makes it easier to find in a long list
  // than "/Feats/0" alone.
  EXPECT_NE(text.find("typo.json: /Feats/0 (\"Dodge\")/Descripton: unknown key"), std::string::npos) << text;
  // One newline in all means one line: the reason, with no second message after it.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(ReadBytes(dir.File("old.tw3")), "previous");

  WriteBytes(dir.File("junk.tw3"), "not a world");
  EXPECT_NE(RunCli("world dump " + dir.File("junk.tw3"), &text, err), 0);
  EXPECT_NE(text.find("Not a valid World file."), std::string::npos) << text;
  EXPECT_NE(RunCli("world check " + dir.File("junk.tw3"), &text, err), 0);
  EXPECT_NE(text.find("Not a valid World file."), std::string::npos) << text;
  EXPECT_NE(RunCli("world dump " + dir.File("missing.tw3"), &text, err), 0);
  EXPECT_NE(text.find("missing.tw3"), std::string::npos) << text;
  // An unknown command and a build without arguments must fail as well; their wording is left
  // open.
  EXPECT_NE(RunCli("world frobnicate", &text, err), 0);
  EXPECT_NE(RunCli("world build", &text, err), 0);
}

// A name without an entry is followed by the entries whose names are close
// to it, as a typing slip would leave it; nothing when none is close.
TEST(WorldCheck, ANameWithoutAnEntryNamesTheNearestEntries) {
  TWorld w;
  // Each kind of reference has a near miss, and some have a name with nothing close beside it:
  // Toughness, Bard and Dwarf get no suggestion. Descriptions keep the two feats from being bare
  // names, so that only the references can cause findings.
  BuildWorld(R"({"Feats": [{"Name": "Evil Eye", "Description": "x"}, {"Name": "Iron Will", "Description": "x"}],
                 "Races": [{"Name": "Elf", "FavoredClass": "Wizzard"}, {"Name": "Gnome", "FavoredClass": "Bard"}],
                 "Classes": [{"Name": "Wizard", "RaceLimit": "Elff,Dwarf,", "Levels": [{"FreeFeats": ["Evil Eyes"]}]},
                             {"Name": "Witch", "SelectableFeats": ["Toughness"]}],
                 "Weapons": [{"Name": "Sickle"}, {"Name": "Spear"}],
                 "Items": [{"Name": "Staff", "Proficiency": "Speer", "ArmorFeat": "Iron Wil"}]})",
             w);
  // A suggestion comes from the entries of the kind that was meant: "Speer" leads to the weapon
  // Spear, and "Wizzard" to the class Wizard but not to Witch. RaceLimit is taken apart at its
  // commas, so "Elff" and "Dwarf" get a finding each.
  const std::vector<std::string> expected = {
      R"(Feat "Evil Eyes" is referred to by Class "Wizard" level 1 but has no entry of its own; did you mean "Evil Eye"?)",
      R"(Feat "Toughness" is referred to by Class "Witch" but has no entry of its own)",
      R"(Race "Elf": FavoredClass names no class ("Wizzard"); did you mean "Wizard"?)",
      R"(Race "Gnome": FavoredClass names no class ("Bard"))",
      R"(Class "Wizard": RaceLimit names no race ("Elff"); did you mean "Elf"?)",
      R"(Class "Wizard": RaceLimit names no race ("Dwarf"))",
      R"(Item "Staff": Proficiency names no weapon ("Speer"); did you mean "Spear"?)",
      R"(Item "Staff": ArmorFeat names no feat ("Iron Wil"); did you mean "Iron Will"?)",
  };
  EXPECT_EQ(CheckWorld(w), expected);

  // Two as close: both, in world order.
  TWorld two;
  // Bodge differs by one letter from Dodge and from Lodge, so neither is nearer than the other.
  BuildWorld(R"({"Feats": [{"Name": "Dodge", "Description": "x"}, {"Name": "Lodge", "Description": "x"},
                           {"Name": "Run", "FreeFeats": ["Bodge"]}]})",
             two);
  EXPECT_EQ(CheckWorld(two), std::vector<std::string>{R"(Feat "Bodge" is referred to by Feat "Run" but has no )"
                                                      R"(entry of its own; did you mean "Dodge" or "Lodge"?)"});
}

// `world build` says what the check finds and writes the world; --strict
// makes each finding an error: exit 1, and no file written or replaced.
TEST(WorldCommands, BuildNamesTheNearestEntryAndStrictRefusesToWrite) {
  TempDir dir;
  const std::string err = dir.File("err.txt");
  const std::string in = dir.File("witch.json");
  WriteBytes(in, R"({"Feats": [{"Name": "Evil Eye", "Description": "x"}],
                     "Classes": [{"Name": "Witch", "Levels": [{"FreeFeats": ["Evil Eyes"]}]}]})");
  // The same finding is expected from both ways of building; what changes is the word before it,
  // the exit status and whether a file is written.
  const std::string finding = R"(Feat "Evil Eyes" is referred to by Class "Witch" level 1 but has no entry of its )"
                              R"(own; did you mean "Evil Eye"?)";
  std::string text;
  const std::string out = dir.File("witch.tw3");
  ASSERT_EQ(RunCli("world build " + in + " -o " + out, &text, err), 0) << text;
  // The whole of standard error is compared, so a build with a warning says nothing beyond it.
  EXPECT_EQ(text, "tamsholt3e-cli: world build: warning: " + finding + "\n");
  EXPECT_TRUE(std::filesystem::exists(out));

  const std::string strictOut = dir.File("strict.tw3");
  WriteBytes(strictOut, "previous");
  // The option is tried before and after the other arguments, since its position must make no
  // difference.
  for (const std::string& order : {"--strict " + in + " -o " + strictOut, in + " -o " + strictOut + " --strict"}) {
    EXPECT_EQ(RunCli("world build " + order, &text, err), 1) << order;
    // Under --strict the finding comes first, as an error, and a closing line gives the number of
    // findings and says that nothing was written.
    EXPECT_EQ(text, "tamsholt3e-cli: world build: error: " + finding + "\n" +
                        "tamsholt3e-cli: world build: 1 thing to fix in " + in + " (--strict); nothing written\n")
        << order;
    EXPECT_EQ(ReadBytes(strictOut), "previous");
  }
  const std::string fresh = dir.File("fresh.tw3");
  EXPECT_EQ(RunCli("world build --strict " + in + " -o " + fresh, &text, err), 1);
  // Where no file stood before, none may be left behind, not even an empty one. This also gives
  // the last check of the test its meaning: the same path exists only after the build that
  // succeeds.
  EXPECT_FALSE(std::filesystem::exists(fresh));

  // A clean world builds under --strict as without it.
  WriteBytes(in, R"({"Feats": [{"Name": "Evil Eye", "Description": "x"}],
                     "Classes": [{"Name": "Witch", "Levels": [{"FreeFeats": ["Evil Eye"]}]}]})");
  EXPECT_EQ(RunCli("world build --strict " + in + " -o " + fresh, &text, err), 0) << text;
  EXPECT_EQ(text, "");
  EXPECT_TRUE(std::filesystem::exists(fresh));
}

}  // namespace

TEST(WorldCheck, ANameWithControlBytesIsPrintedWholeWithTheBytesShown) {
  TWorld w;
  // The length 5 is given because the name has a zero byte inside: R, u, 0, n, 0x1F. Built from
  // the literal alone, the string would end after "Ru".
  TBaseFeat* feat = w.FindOrCreateFeat(std::string("Ru\0n\x1f", 5));
  feat->FreeFeats.Add(w.FindOrCreateFeat("Sprint"));
  // Sprint leaves the world's list while the other feat still refers to it, which is how a
  // reference without an entry comes about here. The check can still print its name, so the test
  // counts on the object outliving its place in the list.
  w.Feats.Delete(w.Feats.IndexOf(w.FindFeat("Sprint")));
  // In a raw string the backslashes are plain characters, so the finding holds the four characters
  // \x00 and \x1F where the name has one byte. Text after the zero byte must still appear.
  const std::vector<std::string> expected = {
      R"(Feat "Sprint" is referred to by Feat "Ru\x00n\x1F" but has no entry of its own)"};
  EXPECT_EQ(CheckWorld(w), expected);
}

namespace {
// A deleted feat is found wherever it is still listed, not only the first place.
TEST(WorldCheck, ADeletedFeatIsNamedWithEveryPlaceThatListsIt) {
  TWorld w;
  BuildWorld(R"({"Feats": [{"Name": "Scribe Scroll", "Description": "Scrolls"}, {"Name": "Dodge", "Description": "+1 AC"}],
                 "Races": [{"Name": "Goblin", "SelectableFeats": ["Scribe Scroll", "Dodge"]}],
                 "Classes": [{"Name": "Wizard", "Levels": [{"FreeFeats": ["Scribe Scroll"]}]},
                             {"Name": "Witch", "SelectableFeats": ["Scribe Scroll"]},
                             {"Name": "Sage", "Levels": [{}, {}, {"BonusFeats": ["Scribe Scroll"]}]}]})",
             w);
  // The world is shown to be in order first, so the finding below can come only from the deletion.
  EXPECT_EQ(CheckWorld(w), std::vector<std::string>());
  w.Feats.Delete(0);  // what "Delete" on the feats page does
  // All the places make one finding, races before classes and the classes in world order. A list
  // of the class itself is named without a level, as for Witch; Sage has two empty levels first,
  // so its list belongs to level 3.
  EXPECT_EQ(CheckWorld(w),
            std::vector<std::string>{R"(Feat "Scribe Scroll" is referred to by Race "Goblin", )"
                                     R"(Class "Wizard" level 1, Class "Witch", Class "Sage" level 3 )"
                                     R"(but has no entry of its own)"});
}

// "Delete" with its references: the entry leaves its list and every place
// the world check would name goes with it; other entries keep theirs.
TEST(WorldCheck, RemovingTheReferencesOfADeletedEntryLeavesNothingToFix) {
  // Every kind that is deleted below is referred to somewhere in this world, in lists, in single
  // names held as text, or in both. The race limit also names Dwarf, which has no entry: that
  // finding is there from the start and must survive the removal of other references.
  const std::string json = R"({"Languages": [{"Name": "Common"}, {"Name": "Elvish"}], "Domains": [{"Name": "Sun"}],
      "Skills": [{"Name": "Jump", "ArmorCheckPenalty": true}, {"Name": "Tumble", "TrainedOnly": true, "Synergies": ["Jump"]}],
      "Feats": [{"Name": "Run", "DrawFromFeat": "Dodge", "Skills": [{"Skill": "Jump", "Ranks": 2}],
                 "Prerequisites": {"FreeFeats": ["Dodge"], "BonusLanguages": ["Elvish"]}},
                {"Name": "Dodge", "FreeLanguages": ["Common"]}],
      "Races": [{"Name": "Elf", "FavoredClass": "Wizard", "SelectableFeats": ["Run", "Dodge"],
                 "FreeLanguages": ["Common", "Elvish"], "FreeWeapons": ["Club", "Spear"]}],
      "Classes": [{"Name": "Wizard", "RaceLimit": "Elf,Dwarf,", "MainSkills": ["Jump", "Tumble"],
                   "Levels": [{"FreeFeats": ["Dodge"]}, {}, {"BonusFeats": ["Run", "Dodge"], "SelectableWeapons": ["Spear"]}]},
                  {"Name": "Dwarf Lord"}],
      "Spells": [{"Name": "Light", "Levels": [{"Class": "Wizard", "Level": 1}, {"Domain": "Sun", "Level": 2},
                                              {"Class": "Dwarf Lord", "Level": 3}]}],
      "Weapons": [{"Name": "Club"}, {"Name": "Spear"}],
      "Items": [{"Name": "Spear", "Proficiency": "Spear", "ArmorFeat": "Dodge", "FreeFeats": ["Dodge"]}]})";
  struct Case {
    TCatalogueKind Kind;
    const char* Name;
    int Removed;
  };
  // Dodge: Run's prerequisite and DrawFromFeat, Elf, Wizard level 1 and 3,
  // the item's list and ArmorFeat.
  using K = TCatalogueKind;
  // The other counts are found in the same way. Jump: Tumble's synergy, Run's skills and Wizard's
  // main skills. Elvish: Run's prerequisites and Elf. Spear: Elf, Wizard level 3 and the item's
  // Proficiency. Wizard: Elf's favored class and one level of Light. Sun: another level of Light.
  // Elf: the race limit.
  const Case cases[] = {{K::Feat, "Dodge", 7},   {K::Skill, "Jump", 3},   {K::Language, "Elvish", 2},
                        {K::Weapon, "Spear", 3}, {K::Class, "Wizard", 2}, {K::Domain, "Sun", 1},
                        {K::Race, "Elf", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TWorld w;
    // Each case starts from a new world, so a deletion cannot change the counts of the next one.
    BuildWorld(json, w);
    ASSERT_EQ(CheckWorld(w), std::vector<std::string>{R"(Class "Wizard": RaceLimit names no race ("Dwarf"))"});
    // The lists have types of their own, so each is cast to the shared base to give the
    // conditional one type. A kind without a branch ends up at Races; a new kind in the table
    // needs its branch here.
    TPrimalDNDList& list = c.Kind == K::Feat       ? static_cast<TPrimalDNDList&>(w.Feats)
                           : c.Kind == K::Skill    ? static_cast<TPrimalDNDList&>(w.Skills)
                           : c.Kind == K::Language ? static_cast<TPrimalDNDList&>(w.Languages)
                           : c.Kind == K::Weapon   ? static_cast<TPrimalDNDList&>(w.Weapons)
                           : c.Kind == K::Class    ? static_cast<TPrimalDNDList&>(w.Classes)
                           : c.Kind == K::Domain   ? static_cast<TPrimalDNDList&>(w.Domains)
                                                   : static_cast<TPrimalDNDList&>(w.Races);
    TPrimalDNDObject* entry = nullptr;
    // The base list is searched by hand, by name. The names are unique within each list of this
    // world, so it does not matter that the loop goes on after a match.
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items(i)->GetName() == c.Name) entry = list.Items(i);
    ASSERT_TRUE(entry);
    // The pointer is used again after this: RemoveReferences takes the entry that has already left
    // its list, to find what still refers to it.
    list.Delete(list.IndexOf(entry));
    EXPECT_FALSE(CheckWorld(w).empty());
    EXPECT_EQ(RemoveReferences(w, c.Kind, entry), c.Removed);
    // Only the race Dwarf, which never had an entry, is still named (by
    // the wizard, unless the wizard went).
    const std::vector<std::string> dwarf{R"(Class "Wizard": RaceLimit names no race ("Dwarf"))"};
    EXPECT_EQ(CheckWorld(w), c.Kind == K::Class ? std::vector<std::string>() : dwarf);
    EXPECT_EQ(RemoveReferences(w, c.Kind, entry), 0);  // nothing left to take
  }

  // What stays: the other members of each list, in their order.
  TWorld w;
  BuildWorld(json, w);
  // The feat is looked up before the deletion, because afterwards the world's list no longer holds
  // it.
  TBaseFeat* dodge = w.FindFeat("Dodge");
  w.Feats.Delete(w.Feats.IndexOf(dodge));
  RemoveReferences(w, TCatalogueKind::Feat, dodge);
  const TBaseRace* elf = w.FindRace("Elf");
  // A count asserted before Items(0) keeps a wrong result from reading past the end of an empty
  // list.
  ASSERT_EQ(elf->SelectableFeats.Count(), 1);
  EXPECT_EQ(elf->SelectableFeats.Items(0)->GetName(), "Run");
  const TBaseClass* wizard = w.FindClass("Wizard");
  EXPECT_EQ(wizard->Levels[0].FreeFeats.Count(), 0);
  // Levels counts from 0, so this is level 3, which listed Run and Dodge; its weapons are a
  // separate list and stay as they were.
  ASSERT_EQ(wizard->Levels[2].BonusFeats.Count(), 1);
  EXPECT_EQ(wizard->Levels[2].BonusFeats.Items(0)->GetName(), "Run");
  EXPECT_EQ(wizard->Levels[2].SelectableWeapons.Count(), 1);
  const TBaseFeat* run = w.FindFeat("Run");
  // A reference held as text is emptied, while one in a list is taken out of it. The prerequisites
  // lose the feat but keep their language, and the skills of Run stay.
  EXPECT_EQ(run->DrawFromFeat, "");
  EXPECT_EQ(run->Prerequisites->BonusLanguages.Count(), 1);
  EXPECT_EQ(run->Skills.Count(), 1);
  const TDNDItem* spear = w.FindItem("Spear");
  EXPECT_EQ(spear->ArmorFeat, "");
  // Both fields of the item hold names as text; the one that names a weapon must be left alone
  // when a feat goes.
  EXPECT_EQ(spear->Proficiency, "Spear");
  EXPECT_EQ(w.FindSpell("Light")->Levels.Count(), 3);
}
}  // namespace
