// Taking, raising and dropping class levels, and the ownership of chosen
// class abilities (run under the sanitizers by make test).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "character/DNDCharacterCheck.h"
#include "character/DNDClassRules.h"
#include "sheet/DNDSheetValues.h"

namespace {

class ClassRulesTest : public CharacterTest {
public:
  void SetUp() override {
    CharacterTest::SetUp();
    for (TBaseClass* c : {fighter, wizard, cleric}) c->MaxLevels = 20;
    // A prestige class of five levels that advances another caster.
    mystic = MakeClass("Mystic Theurge", 4, 0, 2);
    mystic->MaxLevels = 5;
    for (int level = 1; level <= 5; ++level) mystic->LevelAt(level).Points.ExtraCasterLevel = 1;
    hero.SetRace(human);
  }

  // The base class chooser: records the choices and answers with `answer`
  // (empty: cancelled).
  TChooseBaseClass Chooser(std::string answer) {
    return [this, answer](const std::vector<std::string>& choices, std::string& chosen) {
      offered = choices;
      ++chooserCalls;
      if (answer.empty()) return false;
      chosen = answer;
      return true;
    };
  }

  TAddClassResult Click(TBaseClass* cls, std::string answer = "") {
    hero.Recalculate();  // the checks read the totals of the last refresh
    return AddClassLevel(hero, cls, Chooser(std::move(answer)));
  }

  std::string NoticeText() const { return ui.Notice().Text; }

  TBaseClass* mystic = nullptr;
  std::vector<std::string> offered;
  int chooserCalls = 0;
};

TEST_F(ClassRulesTest, AClickAddsAClassThenRaisesIt) {
  EXPECT_EQ(Click(fighter), TAddClassResult::Added);
  ASSERT_EQ(hero.Classes.Count(), 1);
  EXPECT_EQ(hero.Classes.First()->Level, 1);
  EXPECT_EQ(Click(fighter), TAddClassResult::Raised);
  EXPECT_EQ(hero.Classes.First()->Level, 2);
  EXPECT_NE(hero.Classes.First()->HitPointRoll(2), 0) << "the new level is rolled";
  EXPECT_EQ(chooserCalls, 0);
  EXPECT_TRUE(hero.Classes.First()->CasterClassName.empty());
}

TEST_F(ClassRulesTest, LevelTwentyRefusesBeforeThePrerequisites) {
  hero.AddClass(fighter)->SetLevel(20);
  // A prerequisite the character misses: it must not even be evaluated.
  wizard->Prerequisites->Abilities.Intelligence = 30;
  EXPECT_EQ(Click(wizard), TAddClassResult::Refused);
  EXPECT_EQ(NoticeText(), "Your total levels cannot exceed 20.");
  EXPECT_EQ(hero.Classes.Count(), 1);
  wizard->Prerequisites->Abilities.Intelligence = 0;
}

TEST_F(ClassRulesTest, RaceLevelCostCountsTowardsTwenty) {
  human->LevelCost = 2;
  hero.AddClass(fighter)->SetLevel(18);
  EXPECT_EQ(Click(fighter), TAddClassResult::Refused);
  EXPECT_EQ(NoticeText(), "Your total levels cannot exceed 20.");
  human->LevelCost = 0;
}

TEST_F(ClassRulesTest, UnmetPrerequisitesRefuseWithTheirNotices) {
  wizard->Prerequisites->Abilities.Intelligence = 30;
  EXPECT_EQ(Click(wizard), TAddClassResult::Refused);
  EXPECT_TRUE(hero.Classes.Empty());
  EXPECT_NE(NoticeText().find("Int"), std::string::npos) << NoticeText();
  wizard->Prerequisites->Abilities.Intelligence = 0;
}

TEST_F(ClassRulesTest, MaximumLevelsOfAClass) {
  hero.AddClass(wizard)->SetLevel(3);
  ASSERT_EQ(Click(mystic, "Wizard"), TAddClassResult::Added);
  hero.FindClass(mystic)->SetLevel(5);
  EXPECT_EQ(Click(mystic), TAddClassResult::Refused);
  EXPECT_EQ(NoticeText(), "This class cannot raise above level 5");
  EXPECT_EQ(hero.FindClass(mystic)->Level, 5);
  EXPECT_EQ(LevelIncreaseRefusal(hero, *hero.FindClass(mystic)), "This class cannot raise above level 5");
}

TEST_F(ClassRulesTest, LevelArrowRefusals) {
  TTrainedClass* f = hero.AddClass(fighter);
  f->SetLevel(19);
  EXPECT_EQ(LevelIncreaseRefusal(hero, *f), "");
  f->SetLevel(20);
  // At its own maximum the class message comes first.
  EXPECT_EQ(LevelIncreaseRefusal(hero, *f), "This class cannot raise above level 20");
  fighter->MaxLevels = 30;  // a world that allows more than the character may take
  EXPECT_EQ(LevelIncreaseRefusal(hero, *f), "Your total levels cannot exceed 20.");
  fighter->MaxLevels = 20;
}

TEST_F(ClassRulesTest, ABaseCasterIsChosenForAClassThatAdvancesOne) {
  hero.AddClass(fighter)->SetLevel(2);
  hero.AddClass(wizard)->SetLevel(3);
  hero.AddClass(cleric)->SetLevel(1);
  EXPECT_EQ(Click(mystic, "Cleric"), TAddClassResult::Added);
  EXPECT_EQ(offered, (std::vector<std::string>{"Wizard", "Cleric"})) << "casters only, in class order";
  EXPECT_EQ(hero.FindClass(mystic)->CasterClassName, "Cleric");
}

TEST_F(ClassRulesTest, ABaseCasterChoiceCancelledAddsNothing) {
  hero.AddClass(wizard);
  EXPECT_EQ(Click(mystic, ""), TAddClassResult::Cancelled);
  EXPECT_EQ(chooserCalls, 1);
  EXPECT_EQ(hero.FindClass(mystic), nullptr);
}

TEST_F(ClassRulesTest, NoSpellcastingClassForAClassThatAdvancesOne) {
  hero.AddClass(fighter);
  EXPECT_EQ(Click(mystic, "Wizard"), TAddClassResult::Refused);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0],
            "There are no spellcasting classes available. You need at least one spellcasting class to "
            "select this class.");
  EXPECT_EQ(chooserCalls, 0);
  EXPECT_EQ(hero.Classes.Count(), 1);
}

TEST_F(ClassRulesTest, PrestigeScriptRunsOnlyForANewClass) {
  mystic->PrestigeScript = {"special Have you met a mystic?"};
  hero.AddClass(wizard);
  ui.answers = {TAnswer::Cancel};
  EXPECT_EQ(Click(mystic, "Wizard"), TAddClassResult::Refused);
  EXPECT_EQ(hero.FindClass(mystic), nullptr);
  ui.answers = {TAnswer::Ok};
  EXPECT_EQ(Click(mystic, "Wizard"), TAddClassResult::Added);
  EXPECT_EQ(Click(mystic), TAddClassResult::Raised);
  EXPECT_EQ(ui.questions.size(), 2u) << "raising a level asks nothing";
  mystic->PrestigeScript.clear();
}

// The greyed rows of the class list: what a click would tell, from the
// same checks, while nothing reaches the player and nothing changes.
TEST_F(ClassRulesTest, AnUnavailableClassSaysWhatTheClickWouldTell) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    TBaseClass* cls;
    std::string reason;  // "" for a class the click adds
  };
  const std::string script = "Unable to select this class: You must be able to cast level 9 arcane spells.";
  const std::vector<Case> cases = {
      {"nothing missing", [] {}, fighter, ""},
      {"one more level of a held class", [this] { hero.AddClass(fighter)->SetLevel(3); }, fighter, ""},
      {"twenty levels", [this] { hero.AddClass(fighter)->SetLevel(20); }, wizard,
       "Unmet Requirements: Your total levels cannot exceed 20."},
      {"a requirement", [this] { wizard->Prerequisites->Abilities.Intelligence = 30; }, wizard,
       "Unmet Requirements: Int 30+"},
      {"held at its maximum",
       [this] {
         hero.AddClass(wizard);
         hero.AddClass(mystic)->SetLevel(5);
       },
       mystic, "Unmet Requirements: This class cannot raise above level 5"},
      {"the requirement script",
       [this] {
         hero.AddClass(wizard);
         mystic->PrestigeScript = {"arcane 9"};
       },
       mystic, script},
      {"no caster to advance", [this] { hero.AddClass(fighter); }, mystic, NoCasterClassMessage},
      {"a special question counts as answered",
       [this] {
         hero.AddClass(wizard);
         mystic->PrestigeScript = {"special Have you met a mystic?"};
       },
       mystic, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero.Reset();
    hero.SetRace(human);
    c.arrange();
    hero.Recalculate();
    PostNotice();
    PostNotice("shown before");
    ui.messages.clear();
    ui.questions.clear();
    const std::size_t told = ui.notices.size();
    const int classes = hero.Classes.Count();
    EXPECT_EQ(ClassUnavailable(hero, *c.cls), c.reason);
    EXPECT_EQ(ui.notices.size(), told);
    EXPECT_EQ(NoticeText(), "shown before");
    EXPECT_TRUE(ui.Notice().Visible);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(hero.Classes.Count(), classes);
    if (c.reason.empty()) continue;
    // The click itself tells the same.
    ui.answers = {TAnswer::Ok};
    EXPECT_EQ(Click(c.cls, "Wizard"), TAddClassResult::Refused);
    EXPECT_EQ(ui.messages.empty() ? NoticeLine(NoticeText()) : ui.messages.back(), c.reason);
    wizard->Prerequisites->Abilities.Intelligence = 0;
    mystic->PrestigeScript.clear();
  }
  mystic->PrestigeScript.clear();
}

// A level-up point is the player's to choose: the level that brings one
// leaves it unchosen, raising nothing, and a choice made stays.
TEST_F(ClassRulesTest, ALevelUpPointALevelBringsIsLeftToChoose) {
  hero.BaseEffects.Abilities.Strength = 10;
  hero.AddClass(fighter)->SetLevel(3);
  EXPECT_EQ(hero.AbilityIncreases, (std::array<std::int32_t, 5>{0, 0, 0, 0, 0}));
  ASSERT_EQ(Click(fighter), TAddClassResult::Raised);
  EXPECT_EQ(hero.AbilityIncreases[0], TCharacter::LevelUpPointNotChosen);
  hero.Recalculate();
  EXPECT_EQ(hero.AbilityScore(0), 10) << "an unchosen point raises nothing";
  hero.AbilityIncreases[0] = 0;  // the player chooses STR
  hero.Recalculate();
  EXPECT_EQ(hero.AbilityScore(0), 11);
  // Levels that bring no point leave the choice alone.
  for (int level = 5; level <= 7; ++level) ASSERT_EQ(Click(fighter), TAddClassResult::Raised);
  EXPECT_EQ(hero.AbilityIncreases[0], 0);
  // A new class's level counts as well, whatever the entry held before.
  hero.AbilityIncreases[1] = 2;
  ASSERT_EQ(hero.CharacterLevel(), 7);
  ASSERT_EQ(Click(wizard), TAddClassResult::Added);
  EXPECT_EQ(hero.AbilityIncreases, (std::array<std::int32_t, 5>{0, TCharacter::LevelUpPointNotChosen, 0, 0, 0}));
  // A race that counts as levels brings its points too; a character without
  // classes has none.
  TBaseRace* giant = World().FindOrCreateRace("Ogre Mage");
  giant->Points.Level = 4;
  hero.SetRace(giant);
  EXPECT_EQ(hero.AbilityIncreases[2], TCharacter::LevelUpPointNotChosen);
  hero.Reset();
  hero.SetRace(human);
  hero.SetRace(giant);
  EXPECT_EQ(hero.AbilityIncreases, (std::array<std::int32_t, 5>{0, 0, 0, 0, 0})) << "a new character stays as it was";
}

TEST_F(ClassRulesTest, RaceChangeBeyondTwentyLevels) {
  TBaseRace* drow = World().FindOrCreateRace("Drow");
  drow->LevelCost = 2;
  hero.AddClass(fighter)->SetLevel(19);
  EXPECT_EQ(RaceChangeRefusal(hero, drow),
            "This race costs several levels to have, which would take you over the 20 maximum. "
            "Please remove 1 character level(s) before selecting this race.");
  EXPECT_EQ(RaceChangeRefusal(hero, elf), "");
  hero.FindClass(fighter)->SetLevel(18);
  EXPECT_EQ(RaceChangeRefusal(hero, drow), "");
  // From the costly race back to a cheap one is always allowed.
  hero.SetRace(drow);
  hero.FindClass(fighter)->SetLevel(20);
  EXPECT_EQ(RaceChangeRefusal(hero, human), "");
  // Without a race the first one is taken whatever it costs.
  hero.SetRace(nullptr);
  EXPECT_EQ(RaceChangeRefusal(hero, drow), "");
}

TEST_F(ClassRulesTest, RemovalRefusedWhileAnotherClassAdvancesIt) {
  hero.AddClass(wizard);
  ASSERT_EQ(Click(mystic, "wIZARD"), TAddClassResult::Added);
  TTrainedClass* w = hero.FindClass(wizard);
  EXPECT_EQ(hero.ClassRequiring(w), hero.FindClass(mystic)) << "names compare in any case";
  EXPECT_FALSE(hero.RemoveClass(w));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "The Mystic Theurge requires this class. Please remote Mystic Theurge first.");
  EXPECT_EQ(hero.Classes.Count(), 2);

  int changes = 0;
  hero.OnChange = [&] { ++changes; };
  EXPECT_TRUE(hero.RemoveClass(hero.FindClass(mystic)));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(hero.RemoveClass(w));
  EXPECT_TRUE(hero.Classes.Empty());
  EXPECT_FALSE(hero.RemoveClass(nullptr));
  hero.OnChange = nullptr;
}

TEST_F(ClassRulesTest, RemovingAClassTheCharacterDoesNotHoldIsRefused) {
  TClassList elsewhere;
  auto* stray = new TTrainedClass(fighter, &elsewhere);
  EXPECT_FALSE(hero.RemoveClass(stray));
  EXPECT_EQ(elsewhere.Count(), 1);
  delete stray;
}

// ---- chosen class abilities -------------------------------------------------------------

class ChosenAbilitiesTest : public ClassRulesTest {
public:
  void SetUp() override {
    ClassRulesTest::SetUp();
    fighter->LevelAt(1).Points.ClassAbilities = 2;
    for (const char* name : {"Shield Wall", "Cleave Master", "Iron Will"}) {
      TClassAbility* a = AddAbility(fighter, 1, name);
      a->Optional = true;
      a->AbilityGroup = 7;
      a->SetDescription(std::string("about ") + name);
    }
    cls = hero.AddClass(fighter);
    hero.Recalculate();
  }
  TClassAbility* Offered(int i) const { return cls->SelectableAbilities.Items(i); }

  TTrainedClass* cls = nullptr;
};

TEST_F(ChosenAbilitiesTest, ChosenUpToTheAllowanceAsOwnCopies) {
  ASSERT_EQ(cls->SelectableAbilities.Count(), 3);
  EXPECT_EQ(ClassAbilityPointsLeft(cls), 2);
  EXPECT_TRUE(ChooseClassAbility(cls, Offered(0)));
  EXPECT_FALSE(ChooseClassAbility(cls, Offered(0))) << "chosen twice";
  EXPECT_TRUE(ChooseClassAbility(cls, Offered(2)));
  EXPECT_EQ(ClassAbilityPointsLeft(cls), 0);
  EXPECT_FALSE(ChooseClassAbility(cls, Offered(1))) << "no points left";
  ASSERT_EQ(cls->ChosenAbilities.Count(), 2);
  TClassAbility* copy = cls->ChosenAbilities.Items(0);
  EXPECT_NE(copy, Offered(0));
  EXPECT_EQ(copy->GetName(), "Shield Wall");
  EXPECT_EQ(copy->GetDescription(), "about Shield Wall");
  EXPECT_EQ(copy->AbilityGroup, 7);
  EXPECT_TRUE(copy->Optional);
  EXPECT_FALSE(ChooseClassAbility(nullptr, Offered(1)));
}

TEST_F(ChosenAbilitiesTest, UnchooseFreesTheCopyAndGivesThePointBack) {
  ChooseClassAbility(cls, Offered(0));
  ChooseClassAbility(cls, Offered(1));
  EXPECT_FALSE(cls->UnchooseAbility(Offered(0))) << "the catalogue's object is not the chosen one";
  EXPECT_TRUE(cls->UnchooseAbility(cls->ChosenAbilities.Items(0)));
  EXPECT_EQ(ClassAbilityPointsLeft(cls), 1);
  EXPECT_FALSE(cls->IsChosen(Offered(0)));
  EXPECT_TRUE(cls->IsChosen(Offered(1)));
  EXPECT_EQ(fighter->LevelAt(1).ClassAbilities.Count(), 3) << "the catalogue keeps its abilities";
}

TEST_F(ChosenAbilitiesTest, SameNameInAnotherGroupIsAnotherAbility) {
  TClassAbility* other = AddAbility(fighter, 1, "Shield Wall");
  other->Optional = true;
  other->AbilityGroup = 8;
  hero.Recalculate();
  ASSERT_TRUE(ChooseClassAbility(cls, Offered(0)));
  EXPECT_FALSE(cls->IsChosen(other));
  EXPECT_TRUE(ChooseClassAbility(cls, other));
}

TEST_F(ChosenAbilitiesTest, RemovalResetAndReloadLeaveTheCatalogueIntact) {
  ChooseClassAbility(cls, Offered(0));
  TempFolder campaigns;
  ASSERT_TRUE(World().SaveToFile(campaigns / "home.tw3"));
  World().FileName = campaigns / "home.tw3";  // as if loaded from there
  hero.CampaignsFolder = campaigns.Path.string();
  hero.CampaignFile = "home.tw3";
  const std::string bytes = hero.SaveToBytes();

  // A reload gives new copies; the duplicate test still holds for them.
  hero.Reset();
  ASSERT_TRUE(hero.LoadFromBytes(bytes, "hero.tc3")) << ::testing::PrintToString(ui.messages);
  hero.Recalculate();
  cls = hero.FindClass(fighter);
  ASSERT_NE(cls, nullptr);
  ASSERT_EQ(cls->ChosenAbilities.Count(), 1);
  EXPECT_TRUE(cls->IsChosen(Offered(0)));
  EXPECT_FALSE(ChooseClassAbility(cls, Offered(0))) << "chosen twice after a load";
  EXPECT_TRUE(ChooseClassAbility(cls, Offered(1)));

  // Removal and reset free the copies only (the sanitizers would catch a
  // catalogue ability freed here, or a copy leaked).
  EXPECT_TRUE(hero.RemoveClass(cls));
  cls = hero.AddClass(fighter);
  hero.Recalculate();
  ChooseClassAbility(cls, Offered(2));
  hero.Reset();
  ASSERT_EQ(fighter->LevelAt(1).ClassAbilities.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(fighter->LevelAt(1).ClassAbilities.Items(i)->Optional);
  EXPECT_EQ(fighter->LevelAt(1).ClassAbilities.Items(2)->GetName(), "Iron Will");
}

}  // namespace

// ---- free abilities that are a choice among named options ---------------------------------

TEST(ClassAbilityOptions, TheDescriptionListsThemAfterChooseFrom) {
  struct TCase {
    const char* description;
    std::vector<std::string> options;
    const char* hint;
  };
  const TCase cases[] = {
      {"+1 against the type. Choose from: Aberrations; Humanoids (orc); Undead",
       {"Aberrations", "Humanoids (orc)", "Undead"}, "+1 against the type."},
      // Blanks around the names, a final full stop and empty places are no options.
      {"Choose from:  Bat ;Cat;; Owl .", {"Bat", "Cat", "Owl"}, ""},
      // A name given twice is one option.
      {"Pick. Choose from: Bat; Bat; Cat", {"Bat", "Cat"}, "Pick."},
      // The last marker counts: the hint may quote the words.
      {"Say \"Choose from: x\" aloud. Choose from: Toad", {"Toad"}, "Say \"Choose from: x\" aloud."},
      {"No list here", {}, "No list here"},
      {"Choose from: ", {}, "Choose from: "},
      {"choose from: lower case is no marker", {}, "choose from: lower case is no marker"},
  };
  for (const TCase& c : cases) {
    TClassAbility a;
    a.SetName("Favored enemy: 2 types");
    a.SetDescription(c.description);
    EXPECT_EQ(a.Options(), c.options) << c.description;
    EXPECT_EQ(a.IsChoice(), !c.options.empty()) << c.description;
    EXPECT_EQ(a.Hint(), c.hint) << c.description;
  }
  TClassAbility a;
  for (const auto& [name, title] : std::vector<std::pair<std::string, std::string>>{
           {"Favored enemy: 2 types", "Favored enemy"}, {"Summon familiar", "Summon familiar"},
           {"Odd : name: here", "Odd"}, {"", ""}}) {
    a.SetName(name);
    EXPECT_EQ(a.ChoiceTitle(), title) << name;
  }
}

class ChoiceAbilitiesTest : public ClassRulesTest {
public:
  void SetUp() override {
    ClassRulesTest::SetUp();
    // A ranger-like class: a choice at 1st, 5th and 10th level in group 1, an
    // optional ability paid with a point, and a one-off choice without a group.
    ranger = MakeClass("Stalker", 4, 0, 0);
    ranger->MaxLevels = 20;
    const char* const names[] = {"Foe: 1 type", "Foe: 2 types", "Foe: 3 types"};
    const int levels[] = {1, 5, 10};
    for (int i = 0; i < 3; ++i) {
      TClassAbility* a = AddAbility(ranger, levels[i], names[i]);
      a->AbilityGroup = 1;
      a->SetDescription("Bonus against the foe. Choose from: Giants; Undead; Vermin; Dragons");
    }
    TClassAbility* pet = AddAbility(ranger, 1, "Pet");
    pet->SetDescription("Choose from: Owl; Toad");
    TClassAbility* extra = AddAbility(ranger, 1, "Trick");
    extra->Optional = true;
    ranger->LevelAt(1).Points.ClassAbilities = 1;
    cls = hero.AddClass(ranger);
    hero.Recalculate();
  }
  TClassAbility* Free(const std::string& name) const {
    for (TClassAbility* a : cls->FreeAbilities)
      if (a->GetName() == name) return a;
    return nullptr;
  }
  void SetLevel(int level) {
    cls->SetLevel(level);
    hero.Recalculate();
  }
  std::vector<std::string> Chosen() const {
    std::vector<std::string> names;
    for (TClassAbility* a : cls->ChosenAbilities) names.push_back(ChosenAbilityText(*cls, *a));
    return names;
  }

  TBaseClass* ranger = nullptr;
  TTrainedClass* cls = nullptr;
};

TEST_F(ChoiceAbilitiesTest, OneChoiceForEachLevelThatGivesOne) {
  ASSERT_NE(Free("Foe: 1 type"), nullptr);
  const std::pair<int, int> allowed[] = {{1, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {20, 3}};
  for (const auto& [level, n] : allowed) {
    SetLevel(level);
    const std::vector<TClassAbility*> features = ChoiceFeatures(*cls);
    ASSERT_EQ(features.size(), 2u) << level;  // the foe of the level, and the pet
    EXPECT_EQ(ChoicesAllowed(*cls, *features[0]), n) << level;
    EXPECT_EQ(ChoicesAllowed(*cls, *Free("Pet")), 1) << level;
  }
}

TEST_F(ChoiceAbilitiesTest, ChosenAmongTheOpenOptionsWhileChoicesAreLeft) {
  SetLevel(5);
  TClassAbility* foe = Free("Foe: 2 types");
  ASSERT_NE(foe, nullptr);
  EXPECT_EQ(ChoicesLeft(*cls, *foe), 2);
  EXPECT_FALSE(ChooseOption(cls, foe, "Beholders")) << "not an option";
  EXPECT_TRUE(ChooseOption(cls, foe, "Undead"));
  EXPECT_FALSE(ChooseOption(cls, foe, "Undead")) << "chosen already";
  EXPECT_EQ(OpenOptions(*cls, *foe), (std::vector<std::string>{"Giants", "Vermin", "Dragons"}));
  EXPECT_TRUE(ChooseOption(cls, foe, "Giants"));
  EXPECT_EQ(ChoicesLeft(*cls, *foe), 0);
  EXPECT_FALSE(ChooseOption(cls, foe, "Vermin")) << "none left";
  EXPECT_FALSE(ChooseOption(nullptr, foe, "Vermin"));
  EXPECT_FALSE(ChooseOption(cls, nullptr, "Vermin"));

  // Kept as chosen abilities of the group, not paid with the optional points.
  ASSERT_EQ(cls->ChosenAbilities.Count(), 2);
  const TClassAbility* kept = cls->ChosenAbilities.Items(0);
  EXPECT_EQ(kept->GetName(), "Foe: Undead");
  EXPECT_EQ(kept->GetDescription(), "Bonus against the foe.");
  EXPECT_EQ(kept->AbilityGroup, 1);
  EXPECT_FALSE(kept->Optional);
  EXPECT_EQ(ClassAbilityPointsLeft(cls), 1);
  EXPECT_EQ(hero.ClassAbilitiesChosen(cls), 0);

  // The pet is a choice of its own; the foes' choices do not count for it.
  TClassAbility* pet = Free("Pet");
  EXPECT_EQ(ChoicesLeft(*cls, *pet), 1);
  EXPECT_TRUE(ChooseOption(cls, pet, "Owl"));
  EXPECT_FALSE(ChooseOption(cls, pet, "Toad"));
  EXPECT_EQ(ChoicesMade(*cls, *foe).size(), 2u);
  EXPECT_EQ(ChoicesMade(*cls, *pet).size(), 1u);

  // Given up, a choice is open again.
  EXPECT_TRUE(cls->UnchooseAbility(cls->ChosenAbilities.Items(0)));
  EXPECT_EQ(ChoicesLeft(*cls, *foe), 1);
  EXPECT_TRUE(ChooseOption(cls, foe, "Undead"));
}

// 3.0: each favoured enemy's bonus rises by one with every later one; a
// one-off choice carries no bonus.
TEST_F(ChoiceAbilitiesTest, EarlierChoicesRiseWithEachLaterOne) {
  ChooseOption(cls, Free("Foe: 1 type"), "Undead");
  ChooseOption(cls, Free("Pet"), "Toad");
  EXPECT_EQ(Chosen(), (std::vector<std::string>{"Foe: Undead (+1)", "Pet: Toad"}));
  SetLevel(5);
  ChooseOption(cls, Free("Foe: 2 types"), "Giants");
  EXPECT_EQ(Chosen(), (std::vector<std::string>{"Foe: Undead (+2)", "Pet: Toad", "Foe: Giants (+1)"}));
  SetLevel(10);
  EXPECT_EQ(Chosen()[0], "Foe: Undead (+3)");
  EXPECT_EQ(Chosen()[2], "Foe: Giants (+2)");
  // Levels taken away: the choice beyond the allowance has no bonus and is reported.
  SetLevel(4);
  EXPECT_EQ(Chosen(), (std::vector<std::string>{"Foe: Undead (+1)", "Pet: Toad", "Foe: Giants"}));
  EXPECT_EQ(ChoicesLeft(*cls, *Free("Foe: 1 type")), -1);
}

// On the sheet a choice ability stands for its choices once they are all
// made ("Pet: Toad", not "Pet" beside it); while one is open it is printed
// so the player sees what is still to choose.
TEST_F(ChoiceAbilitiesTest, TheSheetPrintsTheChoicesInsteadOfTheirAbility) {
  auto printed = [&] {
    const TSheetValues values = GatherSheetValues(hero);
    return values.ClassAbilities.at(0).Abilities;
  };
  EXPECT_EQ(printed(), (std::vector<std::string>{"Foe: 1 type", "Pet"}));
  ChooseOption(cls, Free("Pet"), "Toad");
  EXPECT_EQ(printed(), (std::vector<std::string>{"Pet: Toad", "Foe: 1 type"}));
  ChooseOption(cls, Free("Foe: 1 type"), "Undead");
  EXPECT_EQ(printed(), (std::vector<std::string>{"Pet: Toad", "Foe: Undead (+1)"}));
  SetLevel(5);  // a second foe to choose
  EXPECT_EQ(printed(), (std::vector<std::string>{"Pet: Toad", "Foe: Undead (+2)", "Foe: 2 types"}));
  ChooseOption(cls, Free("Foe: 2 types"), "Giants");
  EXPECT_EQ(printed(), (std::vector<std::string>{"Pet: Toad", "Foe: Undead (+2)", "Foe: Giants (+1)"}));
}

TEST_F(ChoiceAbilitiesTest, TheCheckListsChoicesLeftAndTooMany) {
  auto findings = [&] {
    std::vector<std::string> lines;
    for (const std::string& line : CheckCharacter(hero))
      if (line.rfind("Class abilities:", 0) == 0) lines.push_back(line);
    return lines;
  };
  SetLevel(5);
  EXPECT_EQ(findings(), (std::vector<std::string>{"Class abilities: 1 left to choose in Stalker",
                                                  "Class abilities: Foe, 2 left to choose in Stalker",
                                                  "Class abilities: Pet, 1 left to choose in Stalker"}));
  ChooseOption(cls, Free("Foe: 2 types"), "Undead");
  ChooseOption(cls, Free("Foe: 2 types"), "Vermin");
  ChooseOption(cls, Free("Pet"), "Owl");
  ChooseClassAbility(cls, cls->SelectableAbilities.Items(0));
  EXPECT_EQ(findings(), std::vector<std::string>());
  SetLevel(3);
  EXPECT_EQ(findings(), std::vector<std::string>{"Class abilities: Foe, 1 more than allowed in Stalker"});
}

// The choices live in the file's chosen abilities: the layout is the one
// every chosen ability has, and a reload keeps them in their order.
TEST_F(ChoiceAbilitiesTest, AReloadKeepsTheChoices) {
  SetLevel(5);
  ChooseOption(cls, Free("Foe: 2 types"), "Vermin");
  ChooseOption(cls, Free("Foe: 2 types"), "Giants");
  TempFolder campaigns;
  ASSERT_TRUE(World().SaveToFile(campaigns / "home.tw3"));
  World().FileName = campaigns / "home.tw3";
  hero.CampaignsFolder = campaigns.Path.string();
  hero.CampaignFile = "home.tw3";
  const std::string bytes = hero.SaveToBytes();
  hero.Reset();
  ASSERT_TRUE(hero.LoadFromBytes(bytes, "hero.tc3")) << ::testing::PrintToString(ui.messages);
  hero.Recalculate();
  cls = hero.FindClass(ranger);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(Chosen(), (std::vector<std::string>{"Foe: Vermin (+2)", "Foe: Giants (+1)"}));
  EXPECT_EQ(ChoicesLeft(*cls, *Free("Foe: 2 types")), 0);
  EXPECT_EQ(hero.SaveToBytes(), bytes);
}
