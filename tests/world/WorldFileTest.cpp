// Loading and saving the world file.
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"
#include "world/WorldJson.h"
#include "WorldTestSupport.h"

namespace {

std::string Int32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);  // the test machines are little-endian, like the file
  return s;
}

// One language "L", campaign "C", one group "G": 122 bytes whose layout the
// corruption table below relies on.
const char* kSmallWorld = R"({"CampaignName": "C", "ResourceGroups": ["G"],
                              "Languages": [{"Name": "L"}]})";

std::string SmallWorldBytes() {
  TWorld w;
  BuildWorld(kSmallWorld, w);
  return WorldBytes(w);
}

TEST(WorldFile, EmptyWorldIsEightySixBytes) {
  TempDir dir;
  TWorld w;
  ASSERT_TRUE(w.SaveToFile(dir.File("empty.tw3")));
  std::string expected = Int32(22) + "TamsholtWorldfilev1.00" + Int32(1);
  for (int i = 0; i < 8; ++i) expected += Int32(0);  // eight catalogues
  for (int i = 0; i < 4; ++i) expected += Int32(0);  // four texts
  expected += Int32(0) + Int32(0);                    // items, groups
  ASSERT_EQ(expected.size(), 86u);
  EXPECT_EQ(ReadBytes(dir.File("empty.tw3")), expected);
}

// A file of several megabytes, whose bytes go back to the system as they
// are read: both readers still see every record whole.
TEST(WorldFile, AFileOfManyMegabytesReadsWhole) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld original;
  const std::string text(3000, 'x');
  for (int i = 0; i < 2000; ++i) {
    TBaseSpell* spell = original.FindOrCreateSpell("Spell " + std::to_string(i));
    spell->SetDescription(text + std::to_string(i));
    spell->Points.SetArcane(i % 10, i);
    TDNDItem* item = original.FindOrCreateItem("Item " + std::to_string(i));
    item->SetDescription(std::to_string(i) + text);
  }
  original.CampaignName = "Large";
  const std::string path = dir.File("large.tw3");
  ASSERT_TRUE(original.SaveToFile(path));
  const std::string bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 12u << 20);

  TWorld loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path)) << (ui.messages.empty() ? "" : ui.messages[0]);
  EXPECT_EQ(loaded.Items.Items(1999)->GetDescription(), "1999" + text);
  EXPECT_EQ(loaded.Spells.Items(1999)->Points.GetArcane(9), 1999);
  const std::string again = dir.File("again.tw3");
  ASSERT_TRUE(loaded.SaveToFile(again));
  EXPECT_TRUE(ReadBytes(again) == bytes);

  TWorld records;
  ReadWorldFileRecords(path, records);
  EXPECT_TRUE(WorldBytes(records) == bytes);
  EXPECT_EQ(records.CampaignName, "Large");
}

TEST(WorldFile, SaveThenLoadGivesBackEveryCatalogue) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld original;
  JsonToWorld(ReadWorldJsonSources(FixturePath("everyfield.json")), original);
  const std::string path = dir.File("every.tw3");
  ASSERT_TRUE(original.SaveToFile(path));

  TWorld loaded;
  int loadedCalls = 0;
  loaded.OnLoaded = [&] { ++loadedCalls; };
  ASSERT_TRUE(loaded.LoadFromFile(path)) << (ui.messages.empty() ? "" : ui.messages[0]);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(loadedCalls, 1);
  EXPECT_EQ(loaded.FileName, path);
  EXPECT_EQ(loaded.CampaignName, original.CampaignName);
  EXPECT_EQ(loaded.Author, "Ann Author");
  EXPECT_EQ(loaded.ResourceGroups, original.ResourceGroups);

  // Same records in the same order: the loaded world writes the same file.
  // (The fixture's second "Dodge" is read into the first by the lookup, so
  // compare catalogue by catalogue where the file order is kept.)
  EXPECT_EQ(loaded.Languages.Count(), 2);
  EXPECT_EQ(loaded.Languages.Items(0)->GetDescription(), "Spoken by all.");
  EXPECT_EQ(loaded.Languages.Items(0)->Tag, 7);
  EXPECT_EQ(loaded.Languages.Items(0)->GetStoredValue(), 2.5);
  // The spells name a class "Bard" that has no record: loading gives it an
  // empty entry after the recorded ones.
  ASSERT_EQ(loaded.Classes.Count(), 3);
  EXPECT_EQ(loaded.Classes.Items(2)->GetName(), "Bard");
  EXPECT_EQ(loaded.Classes.Items(2)->MaxLevels, 0);
  const TBaseClass& fighter = *loaded.Classes.Items(0);
  EXPECT_EQ(fighter.GetName(), "Fighter");
  EXPECT_EQ(fighter.HitDie, 10);
  EXPECT_EQ(fighter.Reserved, 200);
  EXPECT_EQ(fighter.Levels[0].Points.GetToHit(0), 1);
  EXPECT_EQ(fighter.Levels[0].Points.GetToHit(1), -1);
  EXPECT_EQ(fighter.Levels[19].Points.GetArcane(9), 4);
  ASSERT_EQ(fighter.Levels[0].ClassAbilities.Count(), 2);
  EXPECT_TRUE(fighter.Levels[0].ClassAbilities.Items(0)->Optional);
  EXPECT_EQ(fighter.MainSkills.Items(1), loaded.FindSkill("Balance"));
  ASSERT_EQ(loaded.Spells.Count(), 2);
  const TBaseSpell& cure = *loaded.Spells.Items(0);
  ASSERT_EQ(cure.Levels.Count(), 4);
  EXPECT_EQ(cure.Levels.Items(0)->Class, &fighter);
  EXPECT_EQ(cure.Levels.Items(1)->Class, nullptr);
  EXPECT_EQ(cure.Levels.Items(1)->Domain, "Healing");
  ASSERT_EQ(loaded.Items.Count(), 3);
  EXPECT_EQ(loaded.Items.Items(0)->Cost.Copper, 4);
  EXPECT_EQ(loaded.Items.Items(0)->Enhancement, 1);

  // Saving what was loaded gives a file that loads to the same world again.
  const std::string again = dir.File("again.tw3");
  ASSERT_TRUE(loaded.SaveToFile(again));
  TWorld reloaded;
  ASSERT_TRUE(reloaded.LoadFromFile(again));
  EXPECT_EQ(WorldToJsonText(reloaded), WorldToJsonText(loaded));
  EXPECT_EQ(ReadBytes(again), WorldBytes(reloaded));
}

TEST(WorldFile, ReferencesResolveByNameInFileOrder) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld built;
  // Mobility needs Dodge (defined later) and Ghost (defined nowhere).
  BuildWorld(R"({"Feats": [
      {"Name": "Mobility", "Prerequisites": {"FreeFeats": ["Dodge", "Ghost"]}},
      {"Name": "Dodge", "Description": "the real one"}]})",
             built);
  ASSERT_TRUE(built.SaveToFile(dir.File("w.tw3")));

  TWorld w;
  ASSERT_TRUE(w.LoadFromFile(dir.File("w.tw3")));
  ASSERT_EQ(w.Feats.Count(), 3);
  const TBaseFeat* mobility = w.FindFeat("Mobility");
  const TBaseFeat* dodge = w.FindFeat("Dodge");
  const TBaseFeat* ghost = w.FindFeat("Ghost");
  ASSERT_TRUE(mobility && dodge && ghost);
  // The forward reference and the record are one entry.
  EXPECT_EQ(mobility->Prerequisites->FreeFeats.Items(0), dodge);
  EXPECT_EQ(dodge->GetDescription(), "the real one");
  // A name no record carries leaves an empty entry.
  EXPECT_EQ(mobility->Prerequisites->FreeFeats.Items(1), ghost);
  EXPECT_TRUE(ghost->GetDescription().empty());
  EXPECT_TRUE(ghost->FreeFeats.Empty());
}

TEST(WorldFile, ForwardReferencesKeepTheFileOrder) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld built;
  // Cleave needs Power Attack, further down; Tumble and Jump refer to each other.
  BuildWorld(R"({"Skills": [{"Name": "Balance"}, {"Name": "Tumble", "Synergies": ["Jump"]},
                            {"Name": "Climb"}, {"Name": "Jump", "Synergies": ["Tumble"]}],
                 "Feats": [{"Name": "Cleave", "Prerequisites": {"FreeFeats": ["Power Attack"]}},
                           {"Name": "Dodge"}, {"Name": "Power Attack"}],
                 "Spells": [{"Name": "Light", "FreeFeats": ["Ghost"]}]})",
             built);
  const std::string path = dir.File("w.tw3");
  ASSERT_TRUE(built.SaveToFile(path));
  TWorld w;
  ASSERT_TRUE(w.LoadFromFile(path));
  const char* feats[] = {"Cleave", "Dodge", "Power Attack", "Ghost"};
  ASSERT_EQ(w.Feats.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Feats.Items(i)->GetName(), feats[i]);
  const char* skills[] = {"Balance", "Tumble", "Climb", "Jump"};
  ASSERT_EQ(w.Skills.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Skills.Items(i)->GetName(), skills[i]);
  EXPECT_EQ(w.FindFeat("Cleave")->Prerequisites->FreeFeats.Items(0), w.Feats.Items(2));
  // Without names that no record carries, saving what was loaded gives the
  // same file.
  TWorld plain;
  BuildWorld(R"({"Feats": [{"Name": "Cleave", "Prerequisites": {"FreeFeats": ["Power Attack"]}},
                           {"Name": "Dodge"}, {"Name": "Power Attack"}]})",
             plain);
  ASSERT_TRUE(plain.SaveToFile(path));
  TWorld loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(WorldBytes(loaded), ReadBytes(path));
}

// The name index travels with the loaded catalogues into the global world:
// lookups right after a load find the loaded entries and create nothing.
TEST(WorldFile, LookupsAfterALoadFindTheLoadedEntries) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld built;
  BuildWorld(R"({"Feats": [{"Name": "Cleave", "Prerequisites": {"FreeFeats": ["Power Attack"]}},
                           {"Name": "Dodge"}, {"Name": "Power Attack"}, {"Name": "power attack"}]})",
             built);
  const std::string path = dir.File("w.tw3");
  ASSERT_TRUE(built.SaveToFile(path));
  World().FindOrCreateFeat("Left over from before");
  ASSERT_TRUE(World().LoadFromFile(path));
  ASSERT_EQ(World().Feats.Count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(World().FindOrCreateFeat(World().Feats.Items(i)->GetName()), World().Feats.Items(i)) << i;
  EXPECT_EQ(World().Feats.Count(), 4);
  TBaseFeat* fresh = World().FindOrCreateFeat("Left over from before");
  EXPECT_EQ(World().Feats.Count(), 5);
  EXPECT_EQ(World().FindOrCreateFeat("Left over from before"), fresh);
}

TEST(WorldFile, WeaponReferencesBeforeTheWeaponSectionKeepTheirOwnObjects) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld built;
  BuildWorld(R"({"Feats": [{"Name": "Martial", "FreeWeapons": ["Longsword", "Phantom"]}],
                 "Weapons": [{"Name": "Longsword", "Category": "Martial"}]})",
             built);
  ASSERT_TRUE(built.SaveToFile(dir.File("w.tw3")));

  TWorld w;
  ASSERT_TRUE(w.LoadFromFile(dir.File("w.tw3")));
  // The weapon list is exactly its own section.
  ASSERT_EQ(w.Weapons.Count(), 1);
  const TWeapon* listed = w.Weapons.Items(0);
  EXPECT_EQ(listed->Category, wcMartial);
  const TBaseFeat* feat = w.FindFeat("Martial");
  ASSERT_EQ(feat->FreeWeapons.Count(), 2);
  // The feat's references were made before the section was read: same
  // names, other objects, and not in the list.
  EXPECT_EQ(feat->FreeWeapons.Items(0)->GetName(), "Longsword");
  EXPECT_NE(feat->FreeWeapons.Items(0), listed);
  EXPECT_EQ(feat->FreeWeapons.Items(0)->Category, wcSimple);
  EXPECT_EQ(feat->FreeWeapons.Items(1)->GetName(), "Phantom");
  EXPECT_FALSE(w.Weapons.Contains(feat->FreeWeapons.Items(1)));
}

TEST(WorldFile, SkillsTakeTheCurrentGroupOthersKeepTheirs) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld built;
  BuildWorld(R"({"Skills": [{"Name": "Climb"}, {"Name": "Swim"}],
                 "Feats": [{"Name": "Dodge", "Group": 1}],
                 "Languages": [{"Name": "Common"}]})",
             built);
  ASSERT_TRUE(built.SaveToFile(dir.File("w.tw3")));

  TWorld w;
  w.CurrentGroup = 2;
  ASSERT_TRUE(w.LoadFromFile(dir.File("w.tw3")));
  ASSERT_EQ(w.Skills.Count(), 2);
  for (const TBaseSkill* s : w.Skills) EXPECT_EQ(s->Group, 2) << s->GetName();
  EXPECT_EQ(w.FindFeat("Dodge")->Group, 1);
  EXPECT_EQ(w.FindLanguage("Common")->Group, 0);
  EXPECT_EQ(w.CurrentGroup, 2);
}

// A loaded world, its dump, and a path for the broken files.
class RefusedLoad : public ::testing::Test {
protected:
  void SetUp() override {
    TWorld source;
    BuildWorld(R"({"CampaignName": "Before", "Feats": [{"Name": "Kept"}]})", source);
    ASSERT_TRUE(source.SaveToFile(dir.File("before.tw3")));
    ASSERT_TRUE(world.LoadFromFile(dir.File("before.tw3")));
    world.OnLoaded = [this] { ++loadedCalls; };
    before = WorldToJsonText(world);
    keptFeat = world.Feats.Items(0);
    ui.messages.clear();
  }

  // Loads `bytes` and expects a refusal that changed nothing.
  void ExpectRefused(const std::string& bytes, const std::string& label) {
    const std::string path = dir.File("broken.tw3");
    WriteBytes(path, bytes);
    ui.messages.clear();
    const std::size_t objects = CatalogueStore().Count();
    EXPECT_FALSE(world.LoadFromFile(path)) << label;
    EXPECT_EQ(CatalogueStore().Count(), objects) << label << ": a refused load keeps what it made";
    ASSERT_EQ(ui.messages.size(), 1u) << label;
    EXPECT_EQ(WorldToJsonText(world), before) << label;
    EXPECT_EQ(world.FileName, dir.File("before.tw3")) << label;
    EXPECT_EQ(world.Feats.Items(0), keptFeat) << label;
    EXPECT_EQ(loadedCalls, 0) << label;
  }

  RecordingUserInterface ui;
  TempDir dir;
  TWorld world;
  std::string before;
  const TBaseFeat* keptFeat = nullptr;
  int loadedCalls = 0;
};

TEST_F(RefusedLoad, WrongMagicShowsTheMessage) {
  std::string bytes = SmallWorldBytes();
  bytes[4 + 8] = 'w';  // "Tamsholtworldfile..."
  ExpectRefused(bytes, "wrong magic");
  EXPECT_EQ(ui.messages[0], "Not a valid World file.");
  ExpectRefused("", "empty file");
  EXPECT_EQ(ui.messages[0], "Not a valid World file.");
  ExpectRefused("{\"Languages\": []}", "a JSON file");
  EXPECT_EQ(ui.messages[0], "Not a valid World file.");
}

TEST_F(RefusedLoad, MissingFileIsRefused) {
  EXPECT_FALSE(world.LoadFromFile(dir.File("nowhere.tw3")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("nowhere.tw3"), std::string::npos);
  EXPECT_EQ(WorldToJsonText(world), before);
  EXPECT_EQ(world.FileName, dir.File("before.tw3"));
}

TEST_F(RefusedLoad, EveryTruncationIsRefused) {
  const std::string bytes = SmallWorldBytes();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ExpectRefused(bytes.substr(0, n), "first " + std::to_string(n) + " bytes");
    if (n > 30) {
      // Past the magic: the message names the file and the damage.
      EXPECT_NE(ui.messages[0].find("broken.tw3"), std::string::npos);
      EXPECT_NE(ui.messages[0].find("damaged or truncated"), std::string::npos) << ui.messages[0];
    }
  }
}

TEST_F(RefusedLoad, CorruptedCountsAndLengthsAreRefused) {
  const std::string good = SmallWorldBytes();
  ASSERT_EQ(good.size(), 122u) << "the layout below assumes the small world";
  struct Case {
    const char* label;
    std::size_t offset;
    std::int32_t value;
  };
  const Case cases[] = {
      {"negative language count", 30, -1},
      {"language count beyond the entries", 30, 2},
      {"huge language count", 30, 0x7fffffff},
      {"negative name length", 34, -5},
      {"name length beyond the end", 34, 1000},
      {"record name length into the next section", 55, 9},
      {"skill count without skills", 64, 1},
      {"negative class count", 76, -2},
      {"campaign name too short", 104, 0},
      {"item count without items", 109, 1},
      {"group count beyond the groups", 113, 2},
      {"group count too small leaves data behind", 113, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    bytes.replace(c.offset, 4, Int32(c.value));
    ExpectRefused(bytes, c.label);
  }
  ExpectRefused(good + "x", "a byte after the end");
}

TEST_F(RefusedLoad, ClassLevelCountAboveTwentyIsRefused) {
  TWorld source;
  BuildWorld(R"({"Classes": [{"Name": "K"}]})", source);
  std::string bytes = WorldBytes(source);
  const std::string twenty = Int32(20);
  const std::size_t at = bytes.find(twenty);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 4, Int32(21));
  ExpectRefused(bytes, "21 levels");
  EXPECT_NE(ui.messages[0].find("level count"), std::string::npos) << ui.messages[0];
}

TEST(WorldFile, LoadFromStreamReadsTheSectionsOrNothing) {
  TWorld source;
  BuildWorld(R"({"CampaignName": "S", "Skills": [{"Name": "Swim"}], "Feats": [{"Name": "F"}]})",
             source);
  TDNDStream out;
  source.SaveToStream(out);

  TWorld w;
  BuildWorld(R"({"CampaignName": "Old", "Races": [{"Name": "Elf"}]})", w);
  w.FileName = "old.tw3";
  {
    TDNDStream cut(out.Data().substr(0, out.Data().size() - 3), "cut");
    EXPECT_THROW(w.LoadFromStream(cut), EDNDReadError);
    EXPECT_EQ(w.CampaignName, "Old");
    EXPECT_EQ(w.Races.Count(), 1);
    EXPECT_TRUE(w.Feats.Empty());
  }
  TDNDStream in(out.Data(), "whole");
  w.LoadFromStream(in);
  EXPECT_EQ(w.CampaignName, "S");
  EXPECT_TRUE(w.Races.Empty());
  ASSERT_EQ(w.Feats.Count(), 1);
  EXPECT_EQ(w.Skills.Items(0)->GetName(), "Swim");
  EXPECT_EQ(w.FileName, "old.tw3");
  // The stream still resolves against the world it had.
  EXPECT_EQ(&in.Lookup(), &World());
}

TEST(WorldFile, GoodLoadAfterRefusedOneReplacesEverything) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld a, b;
  BuildWorld(R"({"CampaignName": "A", "Feats": [{"Name": "One"}]})", a);
  BuildWorld(R"({"CampaignName": "B", "Races": [{"Name": "Elf"}]})", b);
  ASSERT_TRUE(a.SaveToFile(dir.File("a.tw3")));
  ASSERT_TRUE(b.SaveToFile(dir.File("b.tw3")));
  TWorld w;
  ASSERT_TRUE(w.LoadFromFile(dir.File("a.tw3")));
  TBaseFeat* old = w.Feats.Items(0);
  ASSERT_TRUE(w.LoadFromFile(dir.File("b.tw3")));
  EXPECT_EQ(w.CampaignName, "B");
  EXPECT_TRUE(w.Feats.Empty());
  EXPECT_EQ(w.Races.Count(), 1);
  EXPECT_EQ(w.FileName, dir.File("b.tw3"));
  // The dropped feat is still a valid object for whoever refers to it.
  EXPECT_EQ(old->GetName(), "One");
  EXPECT_EQ(w.FindFeat("One"), nullptr);
}

TEST(WorldFile, FailedSaveLeavesTheOldFileIntact) {
  RecordingUserInterface ui;
  TempDir dir;
  TWorld w;
  BuildWorld(R"({"CampaignName": "New"})", w);

  // The target is a folder with something in it: the rename must fail.
  const std::string folder = dir.File("taken.tw3");
  std::filesystem::create_directory(folder);
  WriteBytes(folder + "/inside", "keep me");
  EXPECT_FALSE(w.SaveToFile(folder));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("taken.tw3"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder + "/inside"), "keep me");
  // No temporary file is left behind.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);

  // A folder that cannot be written to (not for root, who may write anyway).
  if (::geteuid() != 0) {
    const std::string old = dir.File("ro/old.tw3");
    std::filesystem::create_directory(dir.File("ro"));
    WriteBytes(old, "OLD");
    std::filesystem::permissions(dir.File("ro"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
    ui.messages.clear();
    EXPECT_FALSE(w.SaveToFile(old));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ReadBytes(old), "OLD");
    std::filesystem::permissions(dir.File("ro"), std::filesystem::perms::owner_all);
  }

  // A save that works replaces the old file whole.
  const std::string target = dir.File("w.tw3");
  WriteBytes(target, "OLD CONTENT THAT IS LONGER THAN NOTHING");
  ui.messages.clear();
  ASSERT_TRUE(w.SaveToFile(target));
  EXPECT_EQ(ReadBytes(target), WorldBytes(w));
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace

TEST_F(RefusedLoad, AGoldDiceCountAboveAThousandIsRefused) {
  TWorld source;
  BuildWorld(R"({"Classes": [{"Name": "K", "GoldDice": 1000, "GoldDie": 4}]})", source);
  const std::string bytes = WorldBytes(source);
  WriteBytes(dir.File("thousand.tw3"), bytes);
  TWorld reader;
  ASSERT_TRUE(reader.LoadFromFile(dir.File("thousand.tw3")));
  EXPECT_EQ(reader.FindClass("K")->GoldDice, 1000);

  const std::size_t at = bytes.find(Int32(1000) + Int32(4));
  ASSERT_NE(at, std::string::npos);
  std::string huge = bytes;
  huge.replace(at, 4, Int32(2000000000));
  ExpectRefused(huge, "two billion gold dice");
  EXPECT_NE(ui.messages[0].find("gold dice count 2000000000 above 1000 at byte " + std::to_string(at)),
            std::string::npos)
      << ui.messages[0];
}

namespace {
// A world whose one spell names `classes` classes that have no entry.
std::string ClassesNamedOnlyBySpellLevels(int classes) {
  TWorld w;
  TBaseSpell* spell = w.FindOrCreateSpell("S");
  for (int i = 0; i < classes; ++i) {
    auto* cls = NewCatalogueObject<TBaseClass>();
    cls->SetName(std::to_string(i));
    spell->Levels.Add(cls, "", 1);
  }
  return WorldBytes(w);
}
}  // namespace

TEST_F(RefusedLoad, NamesThatMakeFarMoreThanTheFileHoldsAreRefused) {
  // About 15 bytes of file would make a whole class each.
  const std::string hostile = ClassesNamedOnlyBySpellLevels(20000);
  ExpectRefused(hostile, "twenty thousand classes by name");
  EXPECT_NE(ui.messages[0].find("more entries named only by reference than " +
                                std::to_string(hostile.size()) + " bytes can hold"),
            std::string::npos)
      << ui.messages[0];

  // A few such names are no error: each becomes an empty class.
  WriteBytes(dir.File("few.tw3"), ClassesNamedOnlyBySpellLevels(10));
  TWorld few;
  ASSERT_TRUE(few.LoadFromFile(dir.File("few.tw3"))) << ui.messages.back();
  ASSERT_EQ(few.Classes.Count(), 10);
  EXPECT_EQ(few.FindSpell("S")->Levels.Items(9)->Class, few.FindClass("9"));
}

TEST(ClassLevels, AreMadeOnFirstUseAndReadAsNewUntilThen) {
  TWorld w;
  TBaseClass* cls = w.FindOrCreateClass("K");
  const TBaseClass& view = *cls;
  for (std::size_t i = 0; i < TClassLevels::Count; ++i) EXPECT_FALSE(cls->Levels.Made(i)) << i;
  // A level not made reads as a new one: level 1 with its tables at "none".
  EXPECT_EQ(view.Levels[0].Points.GetToHit(0), -1);
  EXPECT_EQ(view.LevelAt(1).Points.GetArcane(9), -1);
  EXPECT_EQ(view.Levels[1].Points.GetToHit(0), 0);
  EXPECT_THROW(view.Levels[20], DNDException);
  EXPECT_FALSE(cls->Levels.Made(0));

  // A file keeps which levels hold something; the rest stay not made.
  cls->LevelAt(3).Points.SkillPoints = 2;
  EXPECT_TRUE(cls->Levels.Made(2));
  EXPECT_EQ(cls->LevelAt(1).Points.GetToHit(0), -1);  // made now, as a new level 1
  TempDir dir;
  ASSERT_TRUE(w.SaveToFile(dir.File("k.tw3")));
  TWorld back;
  ASSERT_TRUE(back.LoadFromFile(dir.File("k.tw3")));
  const TBaseClass* k = back.FindClass("K");
  EXPECT_EQ(k->LevelAt(3).Points.SkillPoints, 2);
  EXPECT_TRUE(k->Levels.Made(2));
  EXPECT_FALSE(k->Levels.Made(0));
  EXPECT_FALSE(k->Levels.Made(19));
  EXPECT_EQ(k->LevelAt(1).Points.GetToHit(0), -1);
  EXPECT_EQ(WorldBytes(back), WorldBytes(w));

  // Clearing leaves level 1 at zero, as it always did.
  cls->ClearEffects();
  EXPECT_EQ(view.LevelAt(1).Points.GetToHit(0), 0);
  EXPECT_EQ(view.LevelAt(3).Points.SkillPoints, 0);
}

TEST_F(RefusedLoad, AFolderIsNamedForWhatItIs) {
  std::filesystem::create_directories(dir.File("folder.tw3"));
  EXPECT_FALSE(world.LoadFromFile(dir.File("folder.tw3")));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"The World file " + dir.File("folder.tw3") +
                                                  " is a folder, not a file."});
  EXPECT_EQ(WorldToJsonText(world), before);
}
