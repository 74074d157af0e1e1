// The window-free rules of the campaign editors.
#include <gtest/gtest.h>

#include "model/DNDClasses.h"
#include "model/DNDItems.h"
#include "model/DNDSpells.h"
#include "model/DNDWeapons.h"
#include "world/DNDEditing.h"
#include "world/DNDWorld.h"

namespace {
// The tests work on the one global World(), so it is emptied on both sides of each test; entries
// left behind would shift the counts and orders that the tests compare exactly.
class EditingTest : public ::testing::Test {
protected:
  void SetUp() override {
    World().Clear();
    World().CurrentGroup = 0;
    // The categories are interleaved on purpose: a pick by category has to skip entries in
    // between, so the expected lists show that world order is kept. Adding or moving a weapon here
    // changes the expected lists in the bulk test.
    const struct {
      const char* Name;
      std::int32_t Category;
    } weapons[] = {{"Club", wcSimple}, {"Longsword", wcMartial}, {"Dagger", wcSimple},
                   {"Bastard Sword", wcExotic}, {"Greataxe", wcMartial}};
    for (const auto& w : weapons) World().FindOrCreateWeapon(w.Name)->Category = w.Category;
  }
  void TearDown() override { World().Clear(); }

  // Keeps the list's own order, so a comparison with the result checks order and duplicates as
  // well as content. Entries are dereferenced unchecked, so the list must hold no null.
  static std::vector<std::string> Names(const TPrimalDNDList& list) {
    std::vector<std::string> out;
    for (const TPrimalDNDObject* o : list.Raw()) out.push_back(o->GetName());
    return out;
  }
};
}  // namespace

TEST_F(EditingTest, AppendRecognisesAnEntryByIdentityAndByName) {
  TAffected feat;
  TWeapon* longsword = World().FindWeapon("Longsword");
  EXPECT_TRUE(AppendUnlessListed(feat.FreeWeapons, longsword));
  EXPECT_FALSE(AppendUnlessListed(feat.FreeWeapons, longsword));
  // The stray object a reference before the weapon section leaves behind.
  TWeapon* stray = NewCatalogueObject<TWeapon>();
  stray->SetName("Longsword");
  // The stray is another object than the listed one, so only the equal name can make this call
  // refuse it.
  EXPECT_FALSE(AppendUnlessListed(feat.FreeWeapons, stray));
  EXPECT_FALSE(AppendUnlessListed(feat.FreeWeapons, nullptr));
  EXPECT_EQ(Names(feat.FreeWeapons), (std::vector<std::string>{"Longsword"}));
}

TEST_F(EditingTest, BulkWeaponsByCategoryInWorldOrderEachOnce) {
  TAffected cls;
  // The steps run on one growing list: Added counts what this step alone appends, while After is
  // the whole list once it is done.
  struct Step {
    std::int32_t Category;
    int Added;
    std::vector<std::string> After;
  };
  // The repeated wcSimple step adds 0 because Club and Dagger are already listed. The last step
  // appends Longsword and Greataxe behind Bastard Sword although Longsword comes earlier in the
  // world: world order holds within one call, and earlier entries are not re-sorted.
  const Step steps[] = {
      {wcSimple, 2, {"Club", "Dagger"}},
      {wcSimple, 0, {"Club", "Dagger"}},
      {wcExotic, 1, {"Club", "Dagger", "Bastard Sword"}},
      {wcMartial, 2, {"Club", "Dagger", "Bastard Sword", "Longsword", "Greataxe"}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(AppendWorldWeapons(World(), cls.FreeWeapons, s.Category), s.Added);
    EXPECT_EQ(Names(cls.FreeWeapons), s.After);
  }
  // Every weapon, and a same-named stray already listed keeps its place.
  TWeapon* stray = NewCatalogueObject<TWeapon>();
  stray->SetName("Dagger");
  cls.SelectableWeapons.Add(stray);
  // Category -1 takes weapons of every category. Of the five in the world, Dagger is matched by
  // name to the stray, which leaves 4 to append behind it.
  EXPECT_EQ(AppendWorldWeapons(World(), cls.SelectableWeapons, -1), 4);
  EXPECT_EQ(Names(cls.SelectableWeapons),
            (std::vector<std::string>{"Dagger", "Club", "Longsword", "Bastard Sword", "Greataxe"}));

  World().FindOrCreateFeat("Dodge");
  World().FindOrCreateFeat("Alertness");
  EXPECT_EQ(AppendWorldFeats(World(), cls.SelectableFeats), 2);
  EXPECT_EQ(AppendWorldFeats(World(), cls.SelectableFeats), 0);
  EXPECT_EQ(Names(cls.SelectableFeats), (std::vector<std::string>{"Dodge", "Alertness"}));
}

TEST_F(EditingTest, EffectSkillsHoldEachSkillAndParameterOnce) {
  TAffected race;
  TBaseSkill* craft = World().FindOrCreateSkill("Craft");
  TBaseSkill* hide = World().FindOrCreateSkill("Hide");
  int changes = 0;
  // Counts the list's change notifications. Of the five AddEffectSkill calls below, the repeated
  // plain Craft and the null skill are refused and must stay silent, which leaves 3.
  race.Skills.OnChange = [&] { ++changes; };
  TTrainedSkill* plain = AddEffectSkill(race, craft, "");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Ranks, 1.0);
  EXPECT_EQ(AddEffectSkill(race, craft, ""), nullptr);
  // The parameter is part of what makes an entry distinct, so Craft with "Bows" is accepted next
  // to plain Craft and is listed as "Craft (Bows)".
  ASSERT_NE(AddEffectSkill(race, craft, "Bows"), nullptr);
  ASSERT_NE(AddEffectSkill(race, hide, ""), nullptr);
  EXPECT_EQ(AddEffectSkill(race, nullptr, ""), nullptr);
  EXPECT_EQ(Names(race.Skills), (std::vector<std::string>{"Craft", "Craft (Bows)", "Hide"}));
  EXPECT_EQ(changes, 3);

  // Decreased to 0: gone; still above 0: kept.
  plain->Ranks = 2;
  // From 2 ranks the first Decrease leaves 1 and the entry stays; the second reaches 0 and the
  // entry is dropped. The call gets no list, so the skill itself has to lead to the one holding
  // it. After the true result only the list is looked at, no longer plain.
  plain->Decrease();
  EXPECT_FALSE(DropSpentEffectSkill(plain));
  plain->Decrease();
  EXPECT_TRUE(DropSpentEffectSkill(plain));
  EXPECT_EQ(Names(race.Skills), (std::vector<std::string>{"Craft (Bows)", "Hide"}));
}

TEST_F(EditingTest, WholeNumbersOfTheNumberBoxes) {
  // Blanks around a number are accepted, but not inside it, and a lone sign, a fraction or
  // trailing letters make the whole text invalid. Both 32-bit limits are valid and one step beyond
  // either is not; the 20-digit text checks that a much larger value is refused too instead of
  // wrapping round.
  const struct {
    const char* Text;
    std::optional<std::int32_t> Value;
  } cases[] = {
      {"12", 12},   {" -3 ", -3},          {"+7", 7},
      {"0", 0},     {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"", std::nullopt},
      {"  ", std::nullopt},         {"-", std::nullopt},           {"1.5", std::nullopt},
      {"12a", std::nullopt},        {"a12", std::nullopt},         {"1 2", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseWholeNumber(c.Text), c.Value) << '"' << c.Text << '"';
    // The lenient form must agree with the strict one on valid text and give 0 for the rest, so
    // its result alone cannot tell "0" from "12a". The quotes in the failure text make blank cases
    // visible.
    EXPECT_EQ(WholeNumberOrZero(c.Text), c.Value.value_or(0)) << '"' << c.Text << '"';
  }
  EXPECT_EQ(InvalidNumberMessage("x1"), "'x1' is not a valid integer value");
}

TEST_F(EditingTest, DeletingAGroupKeepsTheNumbersOfObjects) {
  World().ResourceGroups = {"Core", "Extra", "House"};
  TBaseFeat* house = World().FindOrCreateFeat("Cleave");
  // Group is an index into ResourceGroups, so 2 means "House" here. Once "Extra" is deleted,
  // "House" sits at index 1 while the feat still says 2; code that looks up a group by this number
  // has to allow for one past the end.
  house->Group = 2;
  // Valid indexes are 0 to 2, so 3 and -1 are the nearest wrong values on either side; both are
  // refused and leave the list alone.
  EXPECT_FALSE(DeleteResourceGroup(World(), 3));
  EXPECT_FALSE(DeleteResourceGroup(World(), -1));
  EXPECT_TRUE(DeleteResourceGroup(World(), 1));
  EXPECT_EQ(World().ResourceGroups, (std::vector<std::string>{"Core", "House"}));
  EXPECT_EQ(house->Group, 2);  // now outside the list
}

TEST_F(EditingTest, RestoredEntryIsAsItWasAndAnUnchangedOneIsLeftAlone) {
  TBaseRace* race = World().FindOrCreateRace("Kobold");
  race->Size = 2;
  auto* ability = new TRaceAbility;
  ability->SetName("Light sensitivity");
  race->RaceAbilities.Add(ability);
  race->FreeWeapons.Add(World().FindWeapon("Club"));
  // The snapshot is a string holding the entry's state, so it stays the same while the entry is
  // edited. RestoreEntry returns false when nothing differs, and the unchanged ability pointer
  // shows that it then rebuilds nothing.
  const std::string before = EntrySnapshot(*race);
  EXPECT_FALSE(RestoreEntry(World(), *race, before));
  EXPECT_EQ(race->RaceAbilities.Items(0), ability);  // nothing made anew

  // The edits touch different sorts of data: the name, a plain field, a list of the race's own
  // abilities, a list of references to world weapons and a nested points record. Each has to come
  // back.
  race->SetName("Changed");
  race->Size = 4;
  race->RaceAbilities.Add(new TRaceAbility);
  race->FreeWeapons.Add(World().FindWeapon("Dagger"));
  race->Points.HitPoints = 3;
  EXPECT_TRUE(RestoreEntry(World(), *race, before));
  EXPECT_EQ(EntrySnapshot(*race), before);
  EXPECT_EQ(race->GetName(), "Kobold");
  // The restore works in place: the same object is found under its old name again, so pointers to
  // the race held elsewhere stay good.
  EXPECT_EQ(World().FindRace("Kobold"), race);
  EXPECT_EQ(race->RaceAbilities.Count(), 1);  // not appended to the list it had
  EXPECT_EQ(Names(race->FreeWeapons), (std::vector<std::string>{"Club"}));
  // Comparing pointers shows that the reference leads to the world's own Club and not to a
  // same-named stray.
  EXPECT_EQ(race->FreeWeapons.Items(0), World().FindWeapon("Club"));

  // A skill's own record leaves its effects out; the snapshot holds them.
  TBaseSkill* skill = World().FindOrCreateSkill("Jump");
  const std::string skillBefore = EntrySnapshot(*skill);
  skill->Points.HitPoints = 2;
  skill->KeyAbility = 3;
  EXPECT_TRUE(RestoreEntry(World(), *skill, skillBefore));
  EXPECT_EQ(skill->Points.HitPoints, 0);
  EXPECT_EQ(skill->KeyAbility, 0);
}

// The class, spell, weapon, language and domain editors' Cancel: each kind
// of entry comes back byte for byte; a class's level abilities are not
// appended to the ones the edit left.
TEST_F(EditingTest, EveryKindOfEntryIsRestored) {
  TBaseClass* cls = World().FindOrCreateClass("Witch");
  cls->HitDie = 6;
  cls->LevelAt(1).Saves.Willpower = 2;
  auto* hex = new TClassAbility;
  hex->SetName("Hex");
  cls->LevelAt(2).ClassAbilities.Add(hex);
  cls->MainSkills.Add(World().FindOrCreateSkill("Spellcraft"));
  const std::string classBefore = EntrySnapshot(*cls);
  cls->SetName("Hag");
  cls->HitDie = 12;
  cls->LevelAt(1).Saves.Willpower = 0;
  cls->LevelAt(5).Points.SkillPoints = 9;  // a level made only by the edit
  cls->LevelAt(2).ClassAbilities.Add(new TClassAbility);
  // Renames the very ability object that was present at the snapshot, so "Hex" can only come back
  // from the snapshot's text and not from an object kept aside.
  hex->SetName("Evil Eye");
  cls->MainSkills.Clear();
  EXPECT_TRUE(RestoreEntry(World(), *cls, classBefore));
  // Compared before LevelAt(5) is called again below, since LevelAt can make a level and so might
  // alter what a snapshot contains.
  EXPECT_EQ(EntrySnapshot(*cls), classBefore);
  EXPECT_EQ(cls->GetName(), "Witch");
  EXPECT_EQ(cls->HitDie, 6);
  EXPECT_EQ(cls->LevelAt(1).Saves.Willpower, 2);
  EXPECT_EQ(cls->LevelAt(5).Points.SkillPoints, 0);
  // An assertion that stops the test, because the next line reads element 0. The ability is
  // reached through the list and not through hex, which the restore may have replaced.
  ASSERT_EQ(cls->LevelAt(2).ClassAbilities.Count(), 1);
  EXPECT_EQ(cls->LevelAt(2).ClassAbilities.Items(0)->GetName(), "Hex");
  EXPECT_EQ(Names(cls->MainSkills), (std::vector<std::string>{"Spellcraft"}));

  TBaseSpell* spell = World().FindOrCreateSpell("Curse");
  spell->Levels.Add(cls, "", 1);
  spell->School = "Necromancy";
  const std::string spellBefore = EntrySnapshot(*spell);
  // A level entry can name its source by text instead of by class pointer. The edit adds such an
  // entry and also changes the existing one, so the restore must both remove and correct.
  spell->Levels.Add(nullptr, "Evil", 2);
  spell->Levels.Items(0)->Level = 3;
  spell->School = "Evocation";
  spell->Saves.Fortitude = 1;
  EXPECT_TRUE(RestoreEntry(World(), *spell, spellBefore));
  EXPECT_EQ(EntrySnapshot(*spell), spellBefore);
  ASSERT_EQ(spell->Levels.Count(), 1);
  // The class is found again as the same object, which needs it to be in the world under the name
  // the snapshot was taken with; the class restore above has already turned "Hag" back into
  // "Witch".
  EXPECT_EQ(spell->Levels.Items(0)->Class, cls);
  EXPECT_EQ(spell->Levels.Items(0)->Level, 1);

  TWeapon* weapon = World().FindOrCreateWeapon("Sickle");
  weapon->Category = 0;
  TLanguage* language = World().FindOrCreateLanguage("Sylvan");
  TDomain* domain = World().FindOrCreateDomain("Evil");
  const std::string weaponBefore = EntrySnapshot(*weapon);
  const std::string languageBefore = EntrySnapshot(*language);
  const std::string domainBefore = EntrySnapshot(*domain);
  // Has to run before the edits below, as it checks that an untouched weapon reports no restore.
  EXPECT_FALSE(RestoreEntry(World(), *weapon, weaponBefore));
  weapon->SetName("Scythe");
  weapon->Category = 1;
  weapon->Kind = 1;
  language->SetName("Aklo");
  domain->SetName("Good");
  EXPECT_TRUE(RestoreEntry(World(), *weapon, weaponBefore));
  EXPECT_TRUE(RestoreEntry(World(), *language, languageBefore));
  EXPECT_TRUE(RestoreEntry(World(), *domain, domainBefore));
  EXPECT_EQ(weapon->GetName(), "Sickle");
  EXPECT_EQ(weapon->Category, 0);
  EXPECT_EQ(weapon->Kind, 0);
  EXPECT_EQ(language->GetName(), "Sylvan");
  EXPECT_EQ(domain->GetName(), "Evil");
}

TEST_F(EditingTest, NewEntriesStartFromSoundValues) {
  World().FindOrCreateWeapon("Strike, unarmed");
  World().FindOrCreateLanguage("Common");
  TBaseFeat* alertness = World().FindOrCreateFeat("Alertness");
  TBaseFeat* scribe = World().FindOrCreateFeat("Scribe Scroll");
  TBaseFeat* dodge = World().FindOrCreateFeat("Dodge");
  // No race offers a feat yet: every feat is a general one.
  EXPECT_EQ(GeneralFeats(World()), (std::vector<TBaseFeat*>{alertness, scribe, dodge}));
  TBaseRace* human = World().FindOrCreateRace("Human");
  // Added in the reverse of world order, so the result below shows that GeneralFeats follows the
  // world and not the race's list. Scribe Scroll is offered by no race and drops out.
  human->SelectableFeats.Add(dodge);
  human->SelectableFeats.Add(alertness);
  // The feats the races offer, in world order; a class-only feat is not one.
  EXPECT_EQ(GeneralFeats(World()), (std::vector<TBaseFeat*>{alertness, dodge}));

  TBaseRace* goblin = World().FindOrCreateRace("Goblin");
  // The goblin offers no feat yet, so its feats come from what Human offers. The weapon and the
  // language are found in the world by name, which is why they are created at the start of the
  // test.
  SetNewRaceDefaults(World(), *goblin);
  EXPECT_STREQ(SizeNames[static_cast<std::size_t>(goblin->Size)], "Medium-size");
  EXPECT_EQ(goblin->Points.ArmorClass, 10);
  EXPECT_EQ(goblin->Points.Speed, 30);
  EXPECT_EQ(Names(goblin->FreeWeapons), (std::vector<std::string>{"Strike, unarmed"}));
  EXPECT_EQ(Names(goblin->FreeLanguages), (std::vector<std::string>{"Common"}));
  EXPECT_EQ(Names(goblin->SelectableFeats), (std::vector<std::string>{"Alertness", "Dodge"}));

  TBaseClass* witch = World().FindOrCreateClass("Witch");
  SetNewClassDefaults(World(), *witch);
  EXPECT_EQ(witch->CastingAbility, -1);  // unset, not STR
  EXPECT_EQ(Names(witch->SelectableFeats), (std::vector<std::string>{"Alertness", "Dodge"}));

  TDNDItem* item = World().FindOrCreateItem("Sickle");
  SetNewItemDefaults(*item);
  EXPECT_STREQ(SizeNames[static_cast<std::size_t>(item->Size)], "Medium-size");
  TWeapon* weapon = World().FindOrCreateWeapon("Sickle");
  SetNewWeaponDefaults(*weapon);
  EXPECT_EQ(weapon->SizeClass, 3);  // "Unarmed Attacks", "Tiny", "Small", "Medium-size"

  // "Selectable by all": every race and class takes the new feat up once.
  TBaseFeat* evilEye = World().FindOrCreateFeat("Evil Eye");
  // The 3 are Human, Goblin and Witch. The second call finds the feat listed in each of them and
  // adds nothing.
  EXPECT_EQ(OfferFeatToAll(World(), evilEye), 3);
  EXPECT_EQ(OfferFeatToAll(World(), evilEye), 0);
  EXPECT_TRUE(witch->SelectableFeats.Contains(evilEye));
  EXPECT_TRUE(human->SelectableFeats.Contains(evilEye));
}

TEST_F(EditingTest, AFeatOfferIsTakenBackFromWhereItReachedOnly) {
  TBaseFeat* dodge = World().FindOrCreateFeat("Dodge");
  TBaseFeat* evilEye = World().FindOrCreateFeat("Evil Eye");
  TBaseRace* human = World().FindOrCreateRace("Human");
  TBaseRace* goblin = World().FindOrCreateRace("Goblin");
  TBaseClass* witch = World().FindOrCreateClass("Witch");
  human->SelectableFeats.Add(evilEye);  // offered before: stays
  goblin->SelectableFeats.Add(dodge);
  TFeatOffer reached;
  // Human already has the feat, so only Goblin and Witch are counted and written into reached. The
  // record holds names, not pointers, and is what allows the offer to be withdrawn exactly.
  EXPECT_EQ(OfferFeatToAll(World(), evilEye, &reached), 2);
  EXPECT_EQ(reached.Races, (std::vector<std::string>{"Goblin"}));
  EXPECT_EQ(reached.Classes, (std::vector<std::string>{"Witch"}));
  EXPECT_EQ(Names(goblin->SelectableFeats), (std::vector<std::string>{"Dodge", "Evil Eye"}));

  // Takes the feat only from the entries named in the record: Goblin keeps its own Dodge, and
  // Human keeps the feat it had before the offer.
  WithdrawFeatOffer(World(), evilEye, reached);
  EXPECT_EQ(Names(goblin->SelectableFeats), (std::vector<std::string>{"Dodge"}));
  EXPECT_TRUE(witch->SelectableFeats.Empty());
  EXPECT_EQ(Names(human->SelectableFeats), (std::vector<std::string>{"Evil Eye"}));
  WithdrawFeatOffer(World(), evilEye, reached);  // a second time finds nothing to take
  EXPECT_EQ(Names(goblin->SelectableFeats), (std::vector<std::string>{"Dodge"}));
}

TEST_F(EditingTest, DuplicateCopiesEveryFieldUnderAFreeName) {
  TBaseRace* gnome = World().FindOrCreateRace("Gnome");
  gnome->Size = 3;
  gnome->Points.Speed = 20;
  gnome->FreeWeapons.Add(World().FindWeapon("Club"));
  auto* ability = new TRaceAbility;
  ability->SetName("Low-light vision");
  gnome->RaceAbilities.Add(ability);
  // DuplicateEntry serves several kinds and returns a base pointer; the cast is valid because the
  // kind passed is Race. The kind must match the entry given.
  auto* copy = static_cast<TBaseRace*>(DuplicateEntry(World(), TCatalogueKind::Race, *gnome));
  ASSERT_NE(copy, gnome);
  EXPECT_EQ(copy->GetName(), "Gnome (copy)");
  EXPECT_EQ(World().FindRace("Gnome (copy)"), copy);
  EXPECT_EQ(copy->Size, 3);
  EXPECT_EQ(copy->Points.Speed, 20);
  // References to catalogue entries are shared between original and copy, whereas abilities belong
  // to one race and are made anew, so editing the copy's ability leaves the gnome's alone.
  EXPECT_EQ(copy->FreeWeapons.Items(0), World().FindWeapon("Club"));
  ASSERT_EQ(copy->RaceAbilities.Count(), 1);
  EXPECT_NE(copy->RaceAbilities.Items(0), ability);  // its own ability
  EXPECT_EQ(copy->RaceAbilities.Items(0)->GetName(), "Low-light vision");
  EXPECT_EQ(gnome->GetName(), "Gnome");
  // "Gnome (copy)" is taken by now, so the next free name counts on from 2. With the original that
  // makes the three races checked below.
  auto* second = DuplicateEntry(World(), TCatalogueKind::Race, *gnome);
  EXPECT_EQ(second->GetName(), "Gnome (copy 2)");
  EXPECT_EQ(World().Races.Count(), 3);

  TWeapon* club = World().FindWeapon("Club");
  auto* clubCopy = static_cast<TWeapon*>(DuplicateEntry(World(), TCatalogueKind::Weapon, *club));
  EXPECT_EQ(clubCopy->GetName(), "Club (copy)");
  EXPECT_EQ(clubCopy->Category, wcSimple);
}
