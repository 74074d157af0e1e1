// Race limits and requirement scripts of prestige classes, and the choice of
// the casting class a prestige class improves.
#include "CharacterFixture.h"

#include <vector>

#include "character/UniPrestigeScript.h"

namespace {

// Runs the admission check of a prestige class against small heroes and compares the answer, the
// messages and the questions asked. SetUp gives the classes little spell and ability data, so that
// a line such as "sneak 2" passes at rogue level 3 and fails at level 2. A test calls Have, which
// rebuilds the hero and empties the recorded messages and questions, then Check, which writes
// script and race limit into the shared prestige class and runs the checker. True from Check means
// rejected. Check clears nothing in the interface, so a test that checks again without Have must
// clear it.
class PrestigeTest : public CharacterTest {
public:
  void SetUp() override {
    CharacterTest::SetUp();
    halfElf = World().FindOrCreateRace("Half-Elf");
    prestige = World().FindOrCreateClass("Arcane Archer");
    druid = MakeClass("DRUID", 8, 0, 4);
    druid->DivineSpells = true;
    druid->LevelAt(1).Points.SetArcane(0, 3);
    druid->LevelAt(2).Points.SetArcane(1, 1);  // level 1 spells from druid level 2
    // Level 2 spells start here, so "druid 2" passes at druid level 3 and is refused at level 2.
    druid->LevelAt(3).Points.SetArcane(2, 1);
    rogue = MakeClass("Rogue", 6, 0, 8);
    AddAbility(rogue, 1, "Sneak Attack +1d6");
    AddAbility(rogue, 3, "Sneak Attack +2d6");
    barbarian = MakeClass("Barbarian", 12, 1, 4);
    AddAbility(barbarian, 1, "Rage 1/day");
    ranger = MakeClass("Ranger", 10, 1, 6);
    AddAbility(ranger, 1, "Favored Enemy");
    // The wizard reaches level 3 spells at level 5.
    wizard->LevelAt(2).Points.SetArcane(1, 1);
    wizard->LevelAt(3).Points.SetArcane(2, 1);
    wizard->LevelAt(5).Points.SetArcane(3, 1);
    // The cleric's spells are set through the same SetArcane call as the wizard's, yet "arcane 3"
    // must refuse even a 20th level cleric.
    cleric->LevelAt(2).Points.SetArcane(9, 10);  // deep divine spells
  }

  // Adds classes at levels and recalculates, as the class page sees them.
  void Have(std::vector<std::pair<TBaseClass*, int>> classes, TBaseRace* race = nullptr) {
    // Without the reset the classes of the previous table row would stay on the hero and could
    // satisfy a script line.
    hero.Reset();
    hero.SetRace(race);
    for (auto [cls, level] : classes) hero.AddClass(cls)->SetLevel(level);
    hero.Recalculate();
    // Cleared after the recalculation, so that what is recorded from here on comes from the check
    // alone.
    ui.messages.clear();
    ui.questions.clear();
  }

  bool Check(std::vector<std::string> script, std::string raceLimit = "") {
    // Both fields are overwritten on each call, so leaving out the race limit removes the one an
    // earlier call set.
    prestige->PrestigeScript = std::move(script);
    prestige->RaceLimit = std::move(raceLimit);
    TPrestigeScript checker(hero);
    return checker.CheckClass(prestige);
  }

  std::string Message() const { return ui.messages.empty() ? std::string() : ui.messages.back(); }

  TBaseRace* halfElf = nullptr;
  TBaseClass* prestige = nullptr;
  TBaseClass* druid = nullptr;
  TBaseClass* rogue = nullptr;
  TBaseClass* barbarian = nullptr;
  TBaseClass* ranger = nullptr;
};

}  // namespace

TEST_F(PrestigeTest, RaceLimit) {
  struct Case {
    TBaseRace* race;
    std::string limit;
    bool rejected;
  };
  // Whole names are compared without regard to case: "Elf," does not admit a Half-Elf, while
  // "ELF,HUMAN," admits an Elf. A hero without a race passes, and so does every race when the
  // limit is empty.
  for (const Case& c : std::vector<Case>{{halfElf, "Elf,", true},
                                         {elf, "Elf,", false},
                                         {elf, "ELF,HUMAN,", false},
                                         {human, "Elf,Half-Elf,", true},
                                         {halfElf, "Elf,Half-Elf,", false},
                                         {nullptr, "Elf,", false},
                                         {human, "", false}}) {
    SCOPED_TRACE(testing::Message() << (c.race ? c.race->GetName() : "no race") << " / " << c.limit);
    Have({{fighter, 1}}, c.race);
    // The script is empty, so only the race limit can reject here.
    EXPECT_EQ(Check({}, c.limit), c.rejected);
    if (c.rejected) {
      EXPECT_EQ(Message(), "Unable to select this class: Your race must be one of the following: (" + c.limit + ")");
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
  }
}

TEST_F(PrestigeTest, ScriptKeywords) {
  struct Case {
    const char* what;
    std::vector<std::pair<TBaseClass*, int>> classes;
    std::string line;
    std::string message;  // empty: passes
  };
  const std::string no = "Unable to select this class: ";
  // A number that cannot be read counts as 0, but level 0 still asks for a caster: the 1st level
  // wizard passes "arcane 3 ", the fighter fails "arcane three". Unknown keywords let the hero
  // through. The favored enemy row puts the ranger second, so the ability has to be found in any
  // of the hero's classes.
  const std::vector<Case> cases = {
      {"wizard casts level 3", {{wizard, 5}}, "arcane 3", ""},
      {"wizard too low", {{wizard, 4}}, "arcane 3", no + "You must be able to cast level 3 arcane spells."},
      {"a cleric is not arcane", {{cleric, 20}}, "arcane 3", no + "You must be able to cast level 3 arcane spells."},
      {"cleric divine", {{cleric, 2}}, "divine 9", ""},
      {"wizard not divine", {{wizard, 5}}, "divine 1", no + "You must be able to cast level 1 divine spells."},
      {"druid in any case", {{druid, 3}}, "druid 2", ""},
      {"druid too low", {{druid, 2}}, "DRUID 2", no + "You must be druid, and able to cast level 2 druid spells."},
      {"cleric is no druid", {{cleric, 20}}, "druid 1", no + "You must be druid, and able to cast level 1 druid spells."},
      {"sneak attack", {{rogue, 3}}, "sneak 2", ""},
      {"sneak attack too small", {{rogue, 2}}, "sneak 2", no + "You need to be able to do a sneak attack of at least +2d6."},
      {"rage in capitals", {{barbarian, 1}}, "RAGE", ""},
      {"no rage", {{fighter, 1}}, "rage", no + "You need the barbarian 'rage' ability."},
      {"favored enemy", {{fighter, 2}, {ranger, 1}}, "favored", ""},
      {"no favored enemy", {{fighter, 1}}, "favored x", no + "You need a favored enemy, like the ranger."},
      {"unknown keyword", {{fighter, 1}}, "alignment lawful", ""},
      {"trailing blank reads as 0", {{wizard, 1}}, "arcane 3 ", ""},
      {"not a number reads as 0", {{fighter, 1}}, "arcane three", no + "You must be able to cast level 0 arcane spells."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Have(c.classes);
    // The expected answer follows from the message: a row with a text must be rejected, a row
    // without one must pass silently.
    EXPECT_EQ(Check({c.line}), !c.message.empty());
    EXPECT_EQ(Message(), c.message);
  }
}

TEST_F(PrestigeTest, KnownSpellsCompareTrimmedAndInLowerCase) {
  // The leading blank is deliberate: the stored name has to be trimmed too, not just the script's.
  TBaseSpell* missile = World().FindOrCreateSpell(" Magic Missile");
  Have({{wizard, 1}});
  // Being a wizard is not enough; the spell must be among those the hero knows, which the AddSpell
  // call below brings about.
  EXPECT_TRUE(Check({"spell magic missile"}));
  EXPECT_EQ(Message(), "Unable to select this class: You must be able to cast the spell 'magic missile' ");
  hero.AddSpell(wizard, missile, 1);
  ui.messages.clear();
  EXPECT_FALSE(Check({"spell   MAGIC missile  "}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrestigeTest, SpecialQuestionsAndTheFirstFailingLine) {
  Have({{fighter, 1}});
  // One answer is enough, since only the "special" line asks a question.
  ui.answers = {TAnswer::Ok};
  EXPECT_TRUE(Check({"special Have you killed a dragon?", "rage", "favored"}));
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0], "Have you killed a dragon?");
  EXPECT_EQ(ui.kinds[0], TQuestionKind::ConfirmOkCancel);  // a confirmation, not a warning
  // Only the first failing line speaks.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Unable to select this class: You need the barbarian 'rage' ability.");

  ui.messages.clear();
  ui.questions.clear();
  ui.answers = {TAnswer::Cancel};
  // Cancelling the first question ends the script, so the second one is never asked.
  EXPECT_TRUE(Check({"special Sworn to the order?", "special Second?"}));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_TRUE(ui.messages.empty());  // cancelling rejects silently

  ui.answers = {TAnswer::Ok, TAnswer::Ok};
  EXPECT_FALSE(Check({"special One?", "special Two?"}));
  // The questions were not cleared since the cancelled check: 1 from there and 2 from here make 3.
  EXPECT_EQ(ui.questions.size(), 3u);
}

TEST_F(PrestigeTest, SneakAttackDiceFromTheAbilityName) {
  struct Case {
    std::string name;
    int dice;
  };
  // The first number in the name counts, wherever it stands: "+3d6" gives 3 and not 6, and "7d6
  // sneak" gives 7. A name without digits gives 0.
  for (const Case& c : std::vector<Case>{{"sneak attack +3d6", 3},
                                         {"Sneak Attack +10d6", 10},
                                         {"Sneak attack", 0},
                                         {"sneak attack +x", 0},
                                         {"sneak +2", 2},
                                         {"7d6 sneak", 7}}) {
    EXPECT_EQ(SneakAttackDice(c.name), c.dice) << c.name;
  }
}

TEST_F(PrestigeTest, CasterClassesOffered) {
  Have({{fighter, 3}, {wizard, 1}, {cleric, 1}});
  // The fighter is left out although it comes first; the casters keep the order in which the hero
  // took them.
  EXPECT_EQ(FillCasterClasses(hero), (std::vector<std::string>{"Wizard", "Cleric"}));
  Have({{fighter, 3}});
  EXPECT_TRUE(FillCasterClasses(hero).empty());

  EXPECT_FALSE(NeedsBaseCasterClass(prestige));
  // A single level that raises the caster level is enough, even one as late as the 7th.
  prestige->LevelAt(7).Points.ExtraCasterLevel = 1;
  EXPECT_TRUE(NeedsBaseCasterClass(prestige));
}
