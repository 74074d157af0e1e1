// The character file: exact layout, round trips, the switch to the
// character's own world, the missing world, and damaged files.
#include "CharacterFixture.h"

#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>
#include <vector>

namespace {

// Binary mode keeps "\r\n" and stray high bytes as they are, which the byte-for-byte comparisons
// need. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Gives the four bytes the stream itself writes for an integer, so that tests can find and patch
// numbers in saved bytes without fixing the byte order themselves.
std::string Int(std::int32_t v) {
  TDNDStream s;
  s.WriteInteger(v);
  return s.Data();
}

// Saves the built world as home.tw3 and marks it as the current file. A character that names
// home.tw3 is then loaded against the world already in memory, so the fixture's pointers (human,
// fighter and so on) stay good for comparing.
class FileTest : public CharacterTest {
public:
  void SetUp() override {
    CharacterTest::SetUp();
    campaigns = std::make_unique<TempFolder>();
    homePath = *campaigns / "home.tw3";
    ASSERT_TRUE(World().SaveToFile(homePath));
    World().FileName = homePath;  // as if loaded from there
    hero.CampaignsFolder = campaigns->Path.string();
  }

  // Loads nothing by itself: it just tells the character where world files lie. It has to come
  // before LoadFromBytes or LoadFromFile, which look up the campaign file there.
  void Load(TCharacter& into) { into.CampaignsFolder = campaigns->Path.string(); }

  // A load may add entries to the world for names it does not find. Comparing these eight sizes
  // before and after a refused load shows whether it left any behind.
  std::array<int, 8> WorldCounts() const {
    TWorld& w = World();
    return {w.Races.Count(), w.Classes.Count(), w.Skills.Count(), w.Feats.Count(),
            w.Languages.Count(), w.Spells.Count(), w.Domains.Count(), w.Weapons.Count()};
  }

  std::unique_ptr<TempFolder> campaigns;
  std::string homePath;
};

}  // namespace

// Builds the expected file by hand in the order of the format, so a field that is added, dropped
// or moved in the writer fails here even if the reader was changed to match.
TEST_F(FileTest, ANewCharacterHasTheExpectedBytes) {
  hero.CampaignFile = "home.tw3";
  TDNDStream expected;
  expected.WriteString("TamsholtCharacterfilev1.00");
  expected.WriteString("home.tw3");
  TAffected own;
  own.SaveToStream(expected);
  expected.WriteString("");  // race
  expected.WriteString("");  // reserved
  expected.WriteInteger(0);  // classes
  TAffected base;
  // The base record of a new character starts with 10 in all six abilities, unlike the blank
  // record written before it.
  for (int i = 0; i < 6; ++i) base.Abilities.Set(i, 10);
  base.SaveToStream(expected);
  expected.WriteInteger(0);  // alignment
  // The ability increases carry their own count, so a 5 stands before the five zeros.
  expected.WriteInteger(5);
  for (int i = 0; i < 5; ++i) expected.WriteInteger(0);
  expected.WriteInteger(0);  // feats
  for (int i = 0; i < 9; ++i) expected.WriteString("");
  expected.WriteInteger(0);  // gender
  expected.WriteInteger(0);  // roll method
  for (int i = 0; i < 5; ++i) expected.WriteInteger(0);  // inventory and kits
  expected.WriteInteger(0);
  expected.WriteInteger(0);
  EXPECT_EQ(hero.SaveToBytes(), expected.Data());
  // A string is stored as a four-byte length followed by its characters. The magic has 8 + 9 + 4 +
  // 5 = 26 characters, so the file must open with the integer 26.
  EXPECT_EQ(hero.SaveToBytes().substr(0, 4), Int(26));

  TCharacter loaded;
  Load(loaded);
  // The blank race reference has to come back as a null pointer and not as a new race without a
  // name.
  ASSERT_TRUE(loaded.LoadFromBytes(hero.SaveToBytes(), "new.tc3"));
  EXPECT_EQ(loaded.Race, nullptr);
  EXPECT_TRUE(loaded.Classes.Empty());
  EXPECT_EQ(loaded.CampaignFile, "home.tw3");
}

TEST_F(FileTest, ARichCharacterSurvivesSaveAndLoad) {
  BuildRichCharacter();
  TempFolder characters;
  const std::string path = characters / "ilse.tc3";
  ASSERT_TRUE(hero.SaveToFile(path));
  const std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes, hero.SaveToBytes());

  TCharacter loaded;
  Load(loaded);
  int changes = 0;
  loaded.OnChange = [&] { ++changes; };
  ASSERT_TRUE(loaded.LoadFromFile(path)) << (ui.messages.empty() ? "" : ui.messages.back());
  EXPECT_GE(changes, 1);
  // Saving the loaded character again compares the whole file at once. The single checks below
  // mostly help to tell which part went wrong.
  EXPECT_EQ(loaded.SaveToBytes(), bytes);  // byte for byte, gathered totals included

  EXPECT_EQ(loaded.GetName(), "Ilse");
  // Comparing pointers works because home.tw3 is already current: the names in the file resolve to
  // the very objects the fixture holds.
  EXPECT_EQ(loaded.Race, human);
  ASSERT_EQ(loaded.Classes.Count(), 2);
  // The order of classes is kept: the fighter was added first, so it is at index 0 and the wizard
  // at index 1.
  TTrainedClass* f = loaded.Classes.Items(0);
  EXPECT_EQ(f->BaseClass, fighter);
  EXPECT_EQ(f->Level, 3);
  EXPECT_EQ(f->CasterClassName, "Wizard");
  EXPECT_EQ(f->HitPointRolls, hero.Classes.Items(0)->HitPointRolls);
  EXPECT_EQ(f->BoughtSkills.Items(0)->Parameter, "cliffs");
  EXPECT_EQ(f->LearnedBonusFeats.Items(0)->Feat, focus);
  EXPECT_EQ(f->ChosenAbilities.Items(0)->AbilityGroup, 3);
  EXPECT_EQ(loaded.Classes.Items(1)->KnownSpells.Count(), 1);
  EXPECT_EQ(loaded.LearnedFeats.Count(), 3);
  EXPECT_TRUE(loaded.BaseEffects.FreeLanguages.Contains(elven));
  EXPECT_EQ(loaded.AbilityIncreases, hero.AbilityIncreases);
  EXPECT_EQ(loaded.Personality, hero.Personality);
  EXPECT_EQ(loaded.History, "Born in the hills.\r\n\r\nLeft at twelve.");
  EXPECT_EQ(loaded.ReservedText, "kept as it is");
  EXPECT_EQ(loaded.Inventory.Count(), 2);
  EXPECT_EQ(loaded.CombatKits[2].Count(), 1);
  // The double weapon still leads kit 1 and is still held in both hands.
  EXPECT_EQ(loaded.TwoHandedWield, 1);
  // ASSERT and not EXPECT, because First() below needs a kit with something in it.
  ASSERT_GE(loaded.CombatKits[0].Count(), 1);
  EXPECT_EQ(loaded.CombatKits[0].First()->GetName(), "Quarterstaff");
  EXPECT_EQ(loaded.CombatKits[0].First()->Enhancement, 2);
  // The values checked from here on are worked out from the stored parts. The hero was
  // recalculated at the end of BuildRichCharacter, so the loaded character gets the same treatment
  // before the two are compared.
  loaded.Recalculate();
  EXPECT_EQ(loaded.EquippedWeapon(1), loaded.CombatKits[0].First());
  EXPECT_TRUE(loaded.OffHandIsSecondHead);
  EXPECT_EQ(loaded.HitPointsTotal(), hero.HitPointsTotal());
  EXPECT_EQ(loaded.TotalSkillPoints(), hero.TotalSkillPoints());
}

// The file holds names, not pointers. The character must therefore end up with the race and class
// of the world that was read from disk, not with the objects of the local world used to make the
// file.
TEST_F(FileTest, LoadingSwitchesToTheCharactersOwnWorld) {
  // A second world with a race the home world lacks.
  TWorld other;
  TBaseRace* dwarf = other.FindOrCreateRace("Dwarf");
  dwarf->Size = 4;
  TBaseClass* smith = other.FindOrCreateClass("Smith");
  smith->HitDie = 12;
  const std::string otherPath = *campaigns / "deep.tw3";
  ASSERT_TRUE(other.SaveToFile(otherPath));

  TCharacter maker;
  maker.CampaignFile = "deep.tw3";
  maker.Race = dwarf;
  // The new object enters the list passed to its constructor, so no separate Add is needed.
  new TTrainedClass(smith, &maker.Classes);
  const std::string bytes = maker.SaveToBytes();

  int loadedEvents = 0;
  World().OnLoaded = [&] { ++loadedEvents; };
  ASSERT_TRUE(hero.LoadFromBytes(bytes, "dwarf.tc3"));
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(World().FileName, otherPath);
  ASSERT_NE(hero.Race, nullptr);
  // Looked up again in World() because dwarf belongs to the separate local world and would not be
  // the same object.
  EXPECT_EQ(hero.Race, World().FindRace("Dwarf"));
  EXPECT_EQ(hero.Classes.Items(0)->BaseClass, World().FindClass("Smith"));
  EXPECT_EQ(hero.Classes.Items(0)->BaseClass->HitDie, 12);
  // The old world is replaced, not merged. After this load the fixture's own pointers, such as
  // human and fighter, no longer stand for entries of the current world and must not be used.
  EXPECT_EQ(World().FindRace("Human"), nullptr);

  // Loaded again while that world is current, nothing is reloaded, even
  // when the folder is spelt differently.
  TCharacter again;
  // The extra "." and the trailing separator name the same folder. A plain comparison of path
  // strings would see a different file and load the world a second time.
  again.CampaignsFolder = (campaigns->Path / "." / "").string();
  ASSERT_TRUE(again.LoadFromBytes(bytes, "dwarf.tc3"));
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(again.Race, hero.Race);

  // Saved as a character of the world now loaded.
  again.CampaignFile = "elsewhere.tw3";
  // World().FileName holds the full path here, while the character must store just the last part,
  // "deep.tw3".
  again.TakeCampaignFromWorld();
  EXPECT_EQ(again.CampaignFile, "deep.tw3");
}

TEST_F(FileTest, AMissingWorldIsNamedWithItsFullPath) {
  hero.CampaignFile = "gone.tw3";
  BuildRichCharacter();
  // BuildRichCharacter sets CampaignFile to home.tw3, so the missing name has to be put in after
  // it.
  hero.CampaignFile = "gone.tw3";
  const std::string bytes = hero.SaveToBytes();

  TCharacter loaded;
  Load(loaded);
  int changes = 0;
  loaded.OnChange = [&] { ++changes; };
  EXPECT_FALSE(loaded.LoadFromBytes(bytes, "x.tc3"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Cannot find " + (*campaigns / "gone.tw3") +
                                ". I need this campaign file to correctly load this character. "
                                "Please locate the file and place it at the specified location.");
  // Even a load that fails for want of its world reports one change, because the character has
  // been altered: it is left blank except for the campaign name, which tells the user what was
  // asked for.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(loaded.CampaignFile, "gone.tw3");
  EXPECT_EQ(loaded.Race, nullptr);
  EXPECT_TRUE(loaded.Classes.Empty());
  EXPECT_EQ(loaded.GetName(), "");
  // The search for the missing file must not disturb the world that is already loaded.
  EXPECT_EQ(World().FileName, homePath);
}

// An installed program looks in the user's campaigns folder first, then
// among the bundled worlds; a world in neither is named by the user's path.
TEST_F(FileTest, AWorldIsLookedForInTheUsersFolderFirstThenInTheFallbacks) {
  TempFolder bundled;
  TWorld other;
  other.FindOrCreateRace("Dwarf");
  ASSERT_TRUE(other.SaveToFile(bundled / "deep.tw3"));
  TCharacter maker;
  maker.CampaignFile = "deep.tw3";
  maker.Race = other.FindRace("Dwarf");
  const std::string bytes = maker.SaveToBytes();

  TCharacter loaded;
  Load(loaded);
  // The fallbacks are tried in order, and a folder that does not exist is passed over. Here the
  // first is missing and the second has the file.
  loaded.FallbackCampaignsFolders = {(*campaigns / "no-such-folder"), bundled.Path.string()};
  EXPECT_EQ(loaded.CampaignPathOf("deep.tw3"), bundled / "deep.tw3");
  ASSERT_TRUE(loaded.LoadFromBytes(bytes, "dwarf.tc3"));
  EXPECT_EQ(World().FileName, bundled / "deep.tw3");

  // The user's own copy wins over the bundled one.
  TWorld own;
  own.FindOrCreateRace("Dwarf");
  // The current world is now the bundled deep.tw3. Adding a file of the same name to the user's
  // folder must bring a switch, so worlds have to be told apart by full path and not by file name.
  ASSERT_TRUE(own.SaveToFile(*campaigns / "deep.tw3"));
  TCharacter again;
  Load(again);
  again.FallbackCampaignsFolders = {bundled.Path.string()};
  ASSERT_TRUE(again.LoadFromBytes(bytes, "dwarf.tc3"));
  EXPECT_EQ(World().FileName, *campaigns / "deep.tw3");

  ui.messages.clear();
  TCharacter lost;
  Load(lost);
  lost.FallbackCampaignsFolders = {bundled.Path.string()};
  lost.CampaignFile = "gone.tw3";
  EXPECT_EQ(lost.CampaignPath(), *campaigns / "gone.tw3");
  maker.CampaignFile = "gone.tw3";
  EXPECT_FALSE(lost.LoadFromBytes(maker.SaveToBytes(), "gone.tc3"));
  ASSERT_EQ(ui.messages.size(), 1u);
  // rfind with position 0 can match just at the start of the string, so a result of 0 means
  // "begins with". The other message checks in this form work the same way.
  EXPECT_EQ(ui.messages[0].rfind("Cannot find " + (*campaigns / "gone.tw3") + ". I need", 0), 0u) << ui.messages[0];
}

TEST_F(FileTest, TheCampaignNameIsOnlyEverAFileInTheCampaignsFolder) {
  // A world outside the campaigns folder must not be reached.
  TempFolder outside;
  ASSERT_TRUE(World().SaveToFile(outside / "evil.tw3"));
  // A relative path that really leads from the campaigns folder to the outside file. Followed as
  // written it would find a valid world, so a refusal proves that the folders were cut off.
  const std::string rel = std::filesystem::relative(outside.Path, campaigns->Path).string();
  struct Case {
    std::string campaign;
    bool loads;
    std::string lookedFor;
  };
  // The folders are dropped at either kind of slash and the last part is looked for in the
  // campaigns folder. "..\\..\\home.tw3" becomes "home.tw3", which exists and loads; rel +
  // "/evil.tw3" becomes "evil.tw3", which is not there.
  const std::vector<Case> cases = {
      {rel + "/evil.tw3", false, "evil.tw3"},
      {(outside.Path / "evil.tw3").string(), false, "evil.tw3"},
      {"..\\..\\home.tw3", true, "home.tw3"},
      {"sub/dir/home.tw3", true, "home.tw3"},
      {"..", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.campaign);
    TCharacter maker;
    maker.CampaignFile = c.campaign;
    ui.messages.clear();
    TCharacter loaded;
    Load(loaded);
    EXPECT_EQ(loaded.LoadFromBytes(maker.SaveToBytes(), "c.tc3"), c.loads);
    if (!c.loads) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].rfind("Cannot find " + (*campaigns / c.lookedFor) + ". I need", 0), 0u)
          << ui.messages[0];
    }
    // Holds for both outcomes: a refused name leaves the world alone, and a name cut down to
    // home.tw3 is the current world already.
    EXPECT_EQ(World().FileName, homePath);
  }
}

TEST_F(FileTest, AWrongMagicIsRefused) {
  // The third sample skips the four length bytes and overwrites the eight letters after them. The
  // length stays 26 and the rest of the file is sound, so just the comparison of the text can
  // refuse it.
  for (std::string bytes : {std::string(), std::string("junk"), hero.SaveToBytes().replace(4, 8, "Tamshalt")}) {
    ui.messages.clear();
    TCharacter loaded;
    Load(loaded);
    EXPECT_FALSE(loaded.LoadFromBytes(bytes, "bad.tc3"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Not a valid Character file.");
  }
  // A name the world lacks is not an error: the lookup creates the entry.
  TCharacter maker;
  maker.CampaignFile = "home.tw3";
  maker.Race = World().FindOrCreateRace("Gnome");
  const std::string bytes = maker.SaveToBytes();
  // Deleted after the bytes were taken, so the file names a race that the world no longer has.
  // maker.Race must not be used from here on.
  World().Races.Delete(World().Races.IndexOf(maker.Race));
  ASSERT_TRUE(hero.LoadFromBytes(bytes, "gnome.tc3"));
  EXPECT_EQ(hero.Race, World().FindRace("Gnome"));
}

TEST_F(FileTest, EveryTruncationIsRefusedAndChangesNothing) {
  BuildRichCharacter();
  hero.Race = World().FindOrCreateRace("Half-Orc");  // the home world file lacks it
  const std::string bytes = hero.SaveToBytes();
  // With the race gone from the world, a load that reads far enough has to create it. That gives a
  // refused load something to clean up, which the counts below can catch.
  World().Races.Delete(World().Races.IndexOf(hero.Race));

  TCharacter loaded;
  Load(loaded);
  loaded.Reset();
  // The baseline is taken from the loaded side and not from hero: a refused load must leave this
  // character exactly as it was before the attempt.
  const std::string untouched = loaded.SaveToBytes();
  const auto counts = WorldCounts();
  const std::size_t objects = CatalogueStore().Count();
  // Cuts the file at every length from 0 to one byte short, so each field is broken both at its
  // edge and inside. ASSERT stops at the first bad length instead of reporting thousands.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    ui.messages.clear();
    ASSERT_FALSE(loaded.LoadFromBytes(bytes.substr(0, size), "cut.tc3")) << size;
    ASSERT_EQ(ui.messages.size(), 1u) << size;
    // The magic alone takes 4 + 26 = 30 bytes, and a file without it gets a different message. The
    // shortest cuts are therefore held to a single message of any wording.
    if (size > 40) {
      ASSERT_EQ(ui.messages[0].rfind("The character file cut.tc3 is damaged or truncated (", 0), 0u)
          << ui.messages[0];
    }
    ASSERT_EQ(loaded.SaveToBytes(), untouched) << size;
    ASSERT_EQ(WorldCounts(), counts) << size;
    // The store also counts objects that are in no world list, so it catches leftovers that
    // WorldCounts cannot see.
    ASSERT_EQ(CatalogueStore().Count(), objects) << size << ": a refused file keeps what it made";
  }
  // Data after the end is damage too.
  ui.messages.clear();
  EXPECT_FALSE(loaded.LoadFromBytes(bytes + "x", "long.tc3"));
  EXPECT_EQ(loaded.SaveToBytes(), untouched);
  // The same character then takes the whole file, which shows that the sample was valid and that
  // the refusals before it left nothing in the way.
  ASSERT_TRUE(loaded.LoadFromBytes(bytes, "whole.tc3"));
  EXPECT_EQ(loaded.Race->GetName(), "Half-Orc");
}

TEST_F(FileTest, AbilityIncreaseCounts) {
  hero.CampaignFile = "home.tw3";
  hero.Alignment = 0x5A5A5A5A;  // a marker just before the count
  hero.AbilityIncreases = {1, 2, 3, 4, 5};
  const std::string bytes = hero.SaveToBytes();
  const std::string marker = Int(0x5A5A5A5A) + Int(5);
  // The alignment and the count are searched for together, because a lone 5 could turn up
  // elsewhere in the file.
  const std::size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  // Skips the four bytes of the alignment. The values start at countAt + 4 and end 5 * 4 = 20
  // bytes later.
  const std::size_t countAt = at + 4;
  const std::size_t valuesEnd = countAt + 4 + 5 * 4;

  // More than five values: all are read, five kept.
  std::string seven = bytes;
  // Count and replacement are both four bytes long, so valuesEnd still points just behind the
  // fifth value when the two extra ones go in.
  seven.replace(countAt, 4, Int(7));
  seven.insert(valuesEnd, Int(0) + Int(0));
  TCharacter a;
  Load(a);
  ASSERT_TRUE(a.LoadFromBytes(seven, "seven.tc3"));
  EXPECT_EQ(a.AbilityIncreases, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
  // Gender comes later in the file. Had the two extra values been left unread, everything behind
  // them would be read eight bytes too early.
  EXPECT_EQ(a.Gender, 0);

  // Fewer: the rest stay as the reset left them.
  std::string two = bytes;
  // Removes the third to fifth values: it starts 8 bytes into the list and takes 12 bytes.
  two.erase(countAt + 4 + 2 * 4, 3 * 4);
  two.replace(countAt, 4, Int(2));
  TCharacter b;
  Load(b);
  ASSERT_TRUE(b.LoadFromBytes(two, "two.tc3"));
  EXPECT_EQ(b.AbilityIncreases, (std::array<std::int32_t, 5>{1, 2, 0, 0, 0}));

  // Impossible counts are damage.
  for (std::int32_t count : {-1, 1000000}) {
    std::string bad = bytes;
    bad.replace(countAt, 4, Int(count));
    TCharacter c;
    Load(c);
    EXPECT_FALSE(c.LoadFromBytes(bad, "bad.tc3")) << count;
  }
}

TEST_F(FileTest, AFailedSaveLeavesTheOldFile) {
  TempFolder characters;
  const std::string path = characters / "keep.tc3";
  WriteFile(path, "old contents");
  // The target is a folder: the rename cannot replace it.
  const std::string folderTarget = characters / "busy";
  // The folder inside makes the target non-empty, and a rename does not replace a folder that
  // holds something.
  std::filesystem::create_directories(std::filesystem::path(folderTarget) / "inner");
  EXPECT_FALSE(hero.SaveToFile(folderTarget));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("Cannot save the character to " + folderTarget, 0), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(folderTarget) / "inner"));
  // Fails at an earlier step than the case above: the parent folder does not exist, so there is
  // nowhere to write.
  EXPECT_FALSE(hero.SaveToFile(characters / "missing/keep.tc3"));
  EXPECT_EQ(ReadFile(path), "old contents");

  ASSERT_TRUE(hero.SaveToFile(path));
  // The successful save shows that the same path can be replaced, so the old contents did not
  // survive just because saving never works here.
  EXPECT_EQ(ReadFile(path), hero.SaveToBytes());
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(characters.Path)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);  // keep.tc3 and the folder: no temporary file left behind
}

namespace {

// The bytes of `bytes` with row 3's requirement record asking for Str 30.
std::string WithOwnRequirement(const std::string& bytes) {
  TDNDStream in(bytes);
  // Passes over the two strings in front of the record, the magic and the campaign name, so that
  // Position() gives its first byte.
  in.ReadString();
  in.ReadString();
  const std::size_t rowStart = in.Position();
  TAffected row;
  row.LoadFromStream(in);
  row.Prerequisites->Abilities.Strength = 30;
  TDNDStream out;
  row.SaveToStream(out);
  // The new record may differ in length from the old one. The tail is therefore taken from where
  // reading stopped, not from a fixed offset.
  return bytes.substr(0, rowStart) + out.Data() + bytes.substr(in.Position());
}

}  // namespace

TEST_F(FileTest, TheCharactersOwnRequirementsAreNeverKept) {
  BuildRichCharacter();
  const std::string clean = hero.SaveToBytes();
  const std::string asking = WithOwnRequirement(clean);
  // Without this check the test would pass for nothing if the patch had no effect on the bytes.
  ASSERT_NE(asking, clean);

  TCharacter loaded;
  Load(loaded);
  ASSERT_TRUE(loaded.LoadFromBytes(asking, "asking.tc3"));
  // Made() is asked first because the arrow on the next line can be used even when no record has
  // been made.
  EXPECT_FALSE(loaded.Prerequisites.Made());
  EXPECT_EQ(loaded.Prerequisites->Abilities.Strength, 0);
  // The character is checked against its own requirements. A Strength of 30 kept from the file
  // would fail, since the base Strength is 15.
  EXPECT_TRUE(loaded.CheckRequirements(loaded));
  EXPECT_FALSE(ui.Notice().Visible) << ui.Notice().Text;
  EXPECT_EQ(loaded.SaveToBytes(), clean);  // not written back

  // Whatever put a requirement on the character, a reset takes it away.
  loaded.Prerequisites->Abilities.Strength = 30;
  // The requirement was set directly this time, not read from a file, so this tests Reset alone.
  loaded.Reset();
  EXPECT_TRUE(loaded.CheckRequirements(loaded));
  EXPECT_FALSE(loaded.Prerequisites.Made());
}

TEST_F(FileTest, AClassLevelOutsideOneToTwentyIsDamage) {
  hero.CampaignFile = "home.tw3";
  hero.AddClass(fighter)->SetLevel(7);
  const std::string bytes = hero.SaveToBytes();
  // The level follows the class name reference.
  const std::string marker = std::string("\x07\0\0\0", 4) + "Fighter" + Int(7);
  const std::size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  // The name reference takes 4 length bytes and 7 letters, so the level starts 11 bytes in. The
  // two sevens in the marker are separate things: the length of "Fighter" and the level set above.
  const std::size_t levelAt = at + 11;
  // 21 and 0 lie just outside the range. The last value is the smallest 32-bit integer, written as
  // a subtraction because 2147483648 does not fit an int.
  for (std::int32_t level : {21, 1000, 0, -2147483647 - 1}) {
    std::string bad = bytes;
    bad.replace(levelAt, 4, Int(level));
    ui.messages.clear();
    TCharacter loaded;
    Load(loaded);
    EXPECT_FALSE(loaded.LoadFromBytes(bad, "high.tc3")) << level;
    ASSERT_EQ(ui.messages.size(), 1u);
    // The position in the message is where the level begins, not where reading had got to after
    // it.
    EXPECT_EQ(ui.messages[0], "The character file high.tc3 is damaged or truncated (class level " +
                                  std::to_string(level) + " outside 1 to 20 at byte " +
                                  std::to_string(levelAt) + "). The character was not loaded.");
    EXPECT_TRUE(loaded.Classes.Empty());
  }
  // Both ends of the range are allowed, so the check must not be off by one at 1 or at 20.
  for (std::int32_t level : {1, 20}) {
    std::string good = bytes;
    good.replace(levelAt, 4, Int(level));
    TCharacter loaded;
    Load(loaded);
    ASSERT_TRUE(loaded.LoadFromBytes(good, "good.tc3")) << level;
    EXPECT_EQ(loaded.Classes.Items(0)->Level, level);
  }
}

TEST_F(FileTest, SpellsNamedFarBeyondTheFilesSizeAreRefused) {
  hero.CampaignFile = "home.tw3";
  TTrainedClass* w = hero.AddClass(wizard);
  // A spell costs the file little more than a short name, yet loading would have to make a whole
  // catalogue object for it. The names "0" to "19999" all differ, so none can share an entry.
  for (int i = 0; i < 20000; ++i) {
    auto* spell = NewCatalogueObject<TBaseSpell>();  // in no world list
    spell->SetName(std::to_string(i));
    new TTrainedSpell(spell, &w->KnownSpells);
  }
  const std::string bytes = hero.SaveToBytes();
  const auto counts = WorldCounts();
  // Counted after the 20000 spells were made for saving, so that just objects left by the load
  // would show as a difference.
  const std::size_t objects = CatalogueStore().Count();
  TCharacter loaded;
  Load(loaded);
  EXPECT_FALSE(loaded.LoadFromBytes(bytes, "spells.tc3"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("more entries named only by reference"), std::string::npos)
      << ui.messages[0];
  EXPECT_EQ(WorldCounts(), counts);
  EXPECT_EQ(CatalogueStore().Count(), objects);
}

TEST_F(FileTest, AFolderOrAPipeIsNamedForWhatItIs) {
  TempFolder folder;
  const std::string pipe = folder / "pipe.tc3";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string inner = folder / "inner.tc3";
  // A folder may bear the extension of a character file, so the name alone says nothing about what
  // it is.
  std::filesystem::create_directories(inner);
  TCharacter loaded;
  Load(loaded);
  EXPECT_FALSE(loaded.LoadFromFile(inner));
  // Opening a pipe to read normally waits until some program opens it to write. If the load did
  // that, this test would hang rather than fail.
  EXPECT_FALSE(loaded.LoadFromFile(pipe));  // returns at once: nobody writes to the pipe
  EXPECT_FALSE(loaded.SaveToFile(pipe));    // returns soon: nobody reads it
  // Comparing the whole list also checks that each of the three calls gave exactly one message, in
  // this order.
  EXPECT_EQ(ui.messages, (std::vector<std::string>{
                             "The character file " + inner + " is a folder, not a file.",
                             "The character file " + pipe + " is a named pipe, not a file.",
                             "Cannot save the character to " + pipe + ": no program is reading pipe.tc3."}));
}

// The character knows its own changes: any difference from the bytes it was
// opened, saved or marked with, whoever made it; a change taken back is none.
TEST_F(FileTest, ModifiedIsADifferenceFromTheSavedState) {
  TCharacter fresh;
  EXPECT_FALSE(fresh.Modified());  // new and untouched
  // No saved state exists until the character is opened, saved or marked, yet Modified() must
  // still give an answer for a new one.
  EXPECT_FALSE(fresh.SavedBytes());
  fresh.Gender = 1;
  EXPECT_TRUE(fresh.Modified());
  // Putting the old value back has to clear the answer, which a flag set on change could not do.
  // It takes a comparison of contents.
  fresh.Gender = 0;
  EXPECT_FALSE(fresh.Modified());

  BuildRichCharacter();
  hero.Money.Gold = 100;
  EXPECT_TRUE(hero.Modified());
  const std::string path = *campaigns / "ilse.tc3";
  ASSERT_TRUE(hero.SaveToFile(path));
  EXPECT_FALSE(hero.Modified());
  ASSERT_TRUE(hero.SavedBytes());
  std::ifstream in(path, std::ios::binary);
  // The remembered bytes are those that went into the file, so later comparisons are with what is
  // really on disk.
  EXPECT_EQ(*hero.SavedBytes(), std::string(std::istreambuf_iterator<char>(in), {}));

  // Changes made straight on the parts, with no notice, count as well.
  struct Change {
    // The label goes into the failure messages, since all the changes run through the same loop.
    // Each one gets a freshly loaded character, so one change cannot hide another.
    const char* label;
    std::function<void(TCharacter&)> make;
  };
  const Change changes[] = {
      {"a purchase", [&](TCharacter& c) { EXPECT_TRUE(c.Buy(longsword, false)); }},
      {"a sale", [](TCharacter& c) { c.Sell(c.Inventory.Items(0), false); }},
      {"a text", [](TCharacter& c) { c.Goals += "!"; }},
      {"a coin", [](TCharacter& c) { c.Money.Copper += 1; }},
      {"a rank", [](TCharacter& c) { c.Classes.Items(0)->BoughtSkills.Items(0)->Ranks += 1; }},
      {"a name", [](TCharacter& c) { c.SetName("Ilsa"); }},
  };
  for (const Change& change : changes) {
    TCharacter loaded;
    Load(loaded);
    ASSERT_TRUE(loaded.LoadFromFile(path)) << change.label;
    EXPECT_FALSE(loaded.Modified()) << change.label << ": just opened";
    change.make(loaded);
    EXPECT_TRUE(loaded.Modified()) << change.label;
    // Back to the saved bytes: not modified, as an undo to the saved state would leave it.
    TCharacter undone;
    Load(undone);
    // The edit left SavedBytes() at the state that was opened. Loading from those bytes sets a
    // saved state too, so the result counts as unmodified.
    ASSERT_TRUE(undone.LoadFromBytes(*loaded.SavedBytes(), "undo"));
    EXPECT_FALSE(undone.Modified()) << change.label;
  }
  // An item taken for free and given back for nothing is no change.
  TCharacter loaded;
  Load(loaded);
  ASSERT_TRUE(loaded.LoadFromFile(path));
  ASSERT_TRUE(loaded.Buy(longsword, true));
  EXPECT_TRUE(loaded.Modified());
  // The item just bought is the last in the inventory. Removing it restores both the list and its
  // order, and the free flag on both calls leaves the money alone.
  loaded.Sell(loaded.Inventory.Last(), true);
  EXPECT_FALSE(loaded.Modified());
}

// The game master's route: a character saved, its world rebuilt with a feat
// granting +1 Will at the class's first level, the character opened again.
TEST_F(FileTest, AFeatTheRebuiltWorldGrantsReachesTheCharacterOpenedAgain) {
  hero.CampaignFile = "home.tw3";
  hero.SetRace(human);
  hero.AddClass(fighter);
  hero.Recalculate();
  // Taken before the feat exists, so the final check measures just what the rebuilt world adds.
  const int will = hero.WillSave();
  TempFolder characters;
  const std::string path = characters / "hero.tc3";
  // The file is written before the feat is made and cannot mention it. The bonus can reach the
  // character through the class in the world alone.
  ASSERT_TRUE(hero.SaveToFile(path));

  TBaseFeat* steel = World().FindOrCreateFeat("Steel Mind");
  steel->Saves.Willpower = 1;
  fighter->LevelAt(1).FreeFeats.Add(steel);
  ASSERT_TRUE(World().SaveToFile(homePath));
  // Emptied and read back from disk, as in a new session. Pointers such as steel and fighter are
  // stale afterwards, which is why the feat is looked up by name below.
  World().Clear();
  ASSERT_TRUE(World().LoadFromFile(homePath));

  TCharacter loaded;
  Load(loaded);
  ASSERT_TRUE(loaded.LoadFromFile(path)) << (ui.messages.empty() ? "" : ui.messages.back());
  // Granted feats are gathered from the class levels again here, so the Will save must rise by
  // exactly the feat's 1.
  loaded.Recalculate();
  EXPECT_TRUE(loaded.FreeFeats.Contains(World().FindFeat("Steel Mind")));
  EXPECT_EQ(loaded.WillSave(), will + 1);
}
