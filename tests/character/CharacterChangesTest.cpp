// The names of the Edit menu's steps, found by comparing a character
// before and after one change.
#include <functional>

#include "CharacterFixture.h"
#include "character/DNDCharacterChanges.h"

namespace {

using ChangesTest = CharacterTest;

// Each case runs the same path: build the rich character, summarize it, apply one change,
// summarize again, and let DescribeChange name the difference between the two summaries.
TEST_F(ChangesTest, EachKindOfChangeIsNamed) {
  struct Case {
    const char* expected;
    // The table is filled before the first character is built, so a change reaches the hero and
    // its items through the fixture reference only when it is called.
    std::function<void(ChangesTest&)> change;
  };
  const std::vector<Case> cases{
      {"Add level: Cleric", [](ChangesTest& t) { t.hero.AddClass(t.cleric); }},
      {"Add level: Wizard", [](ChangesTest& t) { t.hero.FindClass(t.wizard)->SetLevel(2); }},
      {"Remove class: Fighter", [](ChangesTest& t) { t.hero.RemoveClass(t.hero.FindClass(t.fighter)); }},
      {"Race: Elf", [](ChangesTest& t) { t.hero.SetRace(t.elf); }},
      {"Learn feat: Weapon Finesse", [](ChangesTest& t) { t.hero.LearnFeat(t.finesse, ""); }},
      {"Unlearn feat: Alertness", [](ChangesTest& t) { delete t.hero.LearnedFeats.Items(0); }},
      {"Learn language: Common", [](ChangesTest& t) { t.hero.AddLanguage(t.common); }},
      {"Forget language: Elven", [](ChangesTest& t) { t.hero.RemoveLanguage(t.elven); }},
      {"Skill: Climb (cliffs)", [](ChangesTest& t) { t.hero.FindClass(t.fighter)->BoughtSkills.Items(0)->Ranks = 4; }},
      {"Buy: Dagger", [](ChangesTest& t) { t.dagger->Cost.Gold = 2;
         // Costs 2 of the 100 gold, and the step is still named after the purchase and not after
         // the money.
         t.hero.Buy(t.dagger, false); }},
      {"Add item: Dagger", [](ChangesTest& t) { t.dagger->Cost.Gold = 0; t.hero.Buy(t.dagger, true); }},
      {"Equip: Chainmail",
       [](ChangesTest& t) {
         // Equip takes the item out of Inventory, the list being walked here, so the loop has to
         // stop right after it.
         for (TDNDItem* item : t.hero.Inventory)
           if (item->GetName() == "Chainmail") { t.hero.Equip(item, 0); break; }
       }},
      {"Roll abilities", [](ChangesTest& t) { t.SetBase(10, 11, 12, 13, 14, 15); }},
      {"Change WIS", [](ChangesTest& t) { t.hero.BaseEffects.Abilities.Wisdom = 18; }},
      {"Name", [](ChangesTest& t) { t.hero.SetName("Aerin"); }},
      {"Typing: history", [](ChangesTest& t) { t.hero.History += "!"; }},
      {"Change", [](ChangesTest& t) { t.hero.ReservedText = "other"; }},
  };
  for (const Case& c : cases) {
    BuildRichCharacter();
    // Set before the first summary, so that this money is not part of the difference.
    hero.Money.Gold = 100;
    const TCharacterSummary before = Summarize(hero);
    c.change(*this);
    EXPECT_EQ(DescribeChange(before, Summarize(hero)), c.expected);
    // Empties the hero for the next case. The dagger's price outlives the case that set it, which
    // is why the "Add item" case sets it back to 0 itself.
    hero.Reset();
  }
}

}  // namespace
