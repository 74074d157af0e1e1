// Who still refers to an entry before it is deleted, and the removal of a
// class ability a character's lists still hold.
#include "CharacterFixture.h"
#include "character/DNDReferences.h"
#include "sheet/DNDCharacterSheet.h"

class ReferencesTest : public CharacterTest {};

TEST_F(ReferencesTest, ReportsEveryKindOfHolderOnceInWorldOrder) {
  // Effects, requirements, a class level, a synergy, a spell's class list.
  elf->FreeFeats.Add(alertness);
  focus->Prerequisites->FreeFeats.Add(alertness);
  fighter->LevelAt(4).SelectableFeats.Add(alertness);
  fighter->LevelAt(6).SelectableFeats.Add(alertness);  // the class still counts once
  TReferenceReport report = FindReferences(World(), nullptr, alertness);
  EXPECT_EQ(report.Count, 3);
  EXPECT_EQ(report.Names, (std::vector<std::string>{"Weapon Focus", "Elf", "Fighter"}));

  climb->Synergies.Add(spellcraft);
  TBaseSpell* light = World().FindOrCreateSpell("Light");
  light->Levels.Add(wizard, "", 0);
  EXPECT_EQ(FindReferences(World(), nullptr, spellcraft).Names,
            (std::vector<std::string>{"Climb", "Fighter", "Wizard"}));
  EXPECT_EQ(FindReferences(World(), nullptr, wizard).Names, (std::vector<std::string>{"Light"}));
}

// Removing the references to a skill takes its synergy entries out with
// their fields, and the other entries keep theirs.
TEST_F(ReferencesTest, RemovingASynergyTargetKeepsTheOtherEntriesFields) {
  TBaseSkill* lore = World().FindOrCreateSkill("Lore");
  lore->Parameters = {"stars", "roads"};
  lore->AddSynergy(climb, "stars");
  lore->AddSynergy(spellcraft, "roads");
  lore->AddSynergy(climb, "");
  lore->AddSynergy(spellcraft, "stars");
  EXPECT_EQ(RemoveReferences(World(), TCatalogueKind::Skill, climb), 2 + 2);  // and two classes' lists
  ASSERT_EQ(lore->Synergies.Count(), 2);
  EXPECT_EQ(lore->SynergyName(0), "Spellcraft (roads)");
  EXPECT_EQ(lore->SynergyName(1), "Spellcraft (stars)");
}

TEST_F(ReferencesTest, CountsBeyondTheNamesShownAndSkipsTheEntryItself) {
  for (const char* name : {"A", "B", "C", "D", "E"})
    World().FindOrCreateFeat(name)->FreeLanguages.Add(elven);
  elven->SetName("Elven");
  TReferenceReport report = FindReferences(World(), nullptr, elven, 3);
  EXPECT_EQ(report.Count, 5);
  EXPECT_EQ(report.Names.size(), 3u);
  EXPECT_EQ(ReferenceQuestion("Elven", report),
            "\"Elven\" is still used by 5 entries (A, B, C, ...). They keep it after it leaves the "
            "list. Delete it anyway?");

  toughness->Prerequisites->FreeFeats.Add(toughness);  // a feat naming itself is no holder
  EXPECT_EQ(FindReferences(World(), nullptr, toughness).Count, 0);
  EXPECT_EQ(FindReferences(World(), nullptr, common).Count, 0);
}

TEST_F(ReferencesTest, TheCharacterCountsOnceForWhatItChoseOrCarries) {
  BuildRichCharacter();
  struct Case {
    const TPrimalDNDObject* Target;
    const char* What;
  };
  const Case cases[] = {
      {human, "race"},        {wizard, "class"},   {climb, "bought skill"},
      {focus, "bonus feat"},  {toughness, "feat"}, {elven, "language"},
      {World().FindSpell("Light"), "known spell"},
  };
  for (const Case& c : cases) {
    TReferenceReport report = FindReferences(World(), &hero, c.Target);
    ASSERT_FALSE(report.Names.empty()) << c.What;
    EXPECT_EQ(report.Names.back(), "the current character") << c.What;
  }
  EXPECT_EQ(FindReferences(World(), &hero, halfling).Count, 0);
  EXPECT_EQ(ReferenceQuestion("Human", FindReferences(World(), &hero, human)),
            "\"Human\" is still used by 1 entry (the current character). They keep it after it "
            "leaves the list. Delete it anyway?");
}

// Under the sanitizers a kept reference reads freed memory in the sheet or
// in the next check.
TEST_F(ReferencesTest, DeletedClassAbilityLeavesTheCharactersListsAtOnce) {
  TClassAbility* kept = AddAbility(fighter, 1, "Shield Bash");
  TClassAbility* doomed = AddAbility(fighter, 1, "Bonus Feat");
  doomed->Optional = true;
  TClassAbility* other = AddAbility(fighter, 2, "Weapon Training");
  hero.SetRace(human);
  hero.AddClass(fighter)->SetLevel(2);
  hero.Recalculate();
  TTrainedClass* trained = hero.Classes.First();
  ASSERT_TRUE(trained->SelectableAbilities.Contains(doomed));

  EXPECT_FALSE(DeleteClassAbility(fighter->LevelAt(2), doomed, &hero));  // not that level's
  EXPECT_TRUE(fighter->LevelAt(1).ClassAbilities.Contains(doomed));

  ASSERT_TRUE(DeleteClassAbility(fighter->LevelAt(1), doomed, &hero));
  EXPECT_FALSE(trained->SelectableAbilities.Contains(doomed));
  EXPECT_FALSE(trained->FreeAbilities.Contains(doomed));
  EXPECT_TRUE(trained->FreeAbilities.Contains(kept));
  EXPECT_TRUE(trained->FreeAbilities.Contains(other));
  EXPECT_EQ(fighter->LevelAt(1).ClassAbilities.Count(), 1);
  // Reading every name left: freed memory here is what the sanitizers catch.
  for (const TClassAbilityList* list : {&trained->FreeAbilities, &trained->SelectableAbilities})
    for (const TClassAbility* a : *list) EXPECT_FALSE(a->GetName().empty());
  std::string sheet;
  EXPECT_TRUE(CharacterSheetText(hero, sheet));
  EXPECT_NE(sheet.find("Shield Bash"), std::string::npos);
  hero.Recalculate();
  EXPECT_EQ(trained->SelectableAbilities.Count(), 0);
}
