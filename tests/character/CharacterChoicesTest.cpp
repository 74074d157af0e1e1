// What the skill, feat, language and magic pages offer and count, on the
// small world of the character fixture.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "character/DNDCharacterChoices.h"

namespace {
using Strings = std::vector<std::string>;

// Writes each entry as name and level, such as "Web@2", so that one comparison checks which spells
// are offered, at what level and in what order.
Strings Names(const TSpellList& list) {
  Strings names;
  for (const TTrainedSpell* s : list) names.push_back(s->GetName() + "@" + std::to_string(SpellLevelOf(*s)));
  return names;
}
}  // namespace

class ChoicesTest : public CharacterTest {
public:
  void SetUp() override {
    CharacterTest::SetUp();
    hero.SetRace(human);
    // The fourth score is INT. Its 12 gives +1, on which the skill point and language figures of
    // the tests below rest.
    SetBase(10, 10, 10, 12, 10, 10);
  }

  // Recalculates after setting the level, because the points the tests read depend on it. A test
  // that changes the class's level table later has to recalculate again, as KnownSpellLimit does.
  TTrainedClass* Train(TBaseClass* cls, int level) {
    TTrainedClass* c = hero.AddClass(cls);
    c->SetLevel(level);
    hero.Recalculate();
    return c;
  }

  // Works on the world's entry of that name, so a second call with the same name changes the
  // category of the same weapon.
  static TWeapon* Weapon(const std::string& name, int category) {
    TWeapon* w = World().FindOrCreateWeapon(name);
    w->Category = category;
    return w;
  }

  // Overwrites sources, parameters and drawn-from feat on each call, so a name can be used again
  // with other settings. Prerequisites stay as they are.
  TBaseFeat* Feat(const std::string& name, int sources = 0, Strings parameters = {},
                  const std::string& drawFrom = "") {
    TBaseFeat* f = World().FindOrCreateFeat(name);
    f->ParameterSources = sources;
    f->Parameters = std::move(parameters);
    f->DrawFromFeat = drawFrom;
    return f;
  }
};

// ---- feat parameters -----------------------------------------------------------------

TEST_F(ChoicesTest, DrawnParametersComeFromEveryLearnedCopyInOrder) {
  // The fighter is added before the wizard, and this class order decides the order of the options:
  // Dagger comes before Longsword although Longsword was learned first.
  TTrainedClass* f = Train(fighter, 2);
  TTrainedClass* w = Train(wizard, 1);
  focus->ParameterSources = psDoNotForceUniques;  // may be learned twice alike
  hero.LearnFeat(focus, "Rapier");
  hero.LearnFeat(alertness, "");  // another feat: not drawn from
  hero.LearnBonusFeat(focus, "Longsword", w);
  hero.LearnBonusFeat(focus, "Dagger", f);
  // If this returned the first feat, there would be no second Rapier, and the check that it is
  // offered once would prove nothing.
  ASSERT_NE(hero.LearnBonusFeat(focus, "Rapier", w), hero.LearnedFeats.First());  // offered once
  // The name is matched without regard to case.
  TBaseFeat* spec = Feat("Weapon Specialization", psWorldSkills, {"ignored"}, "WEAPON focus");

  // The walk meets Rapier (general), Dagger (fighter), then Longsword and Rapier (wizard). The
  // second Rapier is dropped. Neither the world's skills nor the own parameter "ignored" are used,
  // since the drawn-from feat goes before both.
  TFeatParameterChoice c = FeatParameterChoice(hero, f, *spec);
  EXPECT_EQ(c.Kind, TFeatParameterChoice::Choose);
  // General feats first, then the classes in class order.
  EXPECT_EQ(c.Options, (Strings{"Rapier", "Dagger", "Longsword"}));
  EXPECT_FALSE(ui.Notice().Visible);
}

TEST_F(ChoicesTest, NothingToDrawFromPostsTheFeatNameAndRefuses) {
  TTrainedClass* f = Train(fighter, 1);
  hero.LearnFeat(alertness, "");
  // The feat has a parameter of its own, Longsword, but it is no fallback: with no Weapon Focus
  // learned the choice is refused.
  TBaseFeat* spec = Feat("Weapon Specialization", 0, {"Longsword"}, "Weapon Focus");
  PostNotice();

  TFeatParameterChoice c = FeatParameterChoice(hero, f, *spec);
  EXPECT_EQ(c.Kind, TFeatParameterChoice::Refused);
  EXPECT_TRUE(c.Options.empty());
  EXPECT_TRUE(ui.Notice().Visible);
  EXPECT_EQ(ui.Notice().Title, "Unmet Requirements");
  EXPECT_EQ(ui.Notice().Text, "Weapon Focus");
}

// The greyed rows of the feat lists: what the click's checks find, in the
// order the click runs them, while the notice panel keeps what it shows.
TEST_F(ChoicesTest, AnUnavailableFeatSaysWhatIsMissing) {
  // FeatUnavailable returns as text what a click would post as a notice. An empty text means that
  // the feat can be taken.
  TTrainedClass* f = Train(fighter, 1);
  TBaseFeat* mobility = Feat("Mobility");
  // The fixture's Dexterity is 10 and Alertness is not learned yet, so both requirements are
  // missing and both appear in the reason, the ability first.
  mobility->Prerequisites->Abilities.Dexterity = 13;
  mobility->Prerequisites->FreeFeats.Add(alertness);
  TBaseFeat* spec = Feat("Weapon Specialization", 0, {"Longsword"}, "Weapon Focus");
  // No exotic weapon is set up for the fighter, so the source has nothing to offer. This is told
  // apart from a missing requirement by its own text.
  TBaseFeat* exotic = Feat("Exotic Weapon Proficiency", psClassExoticWeapons);
  struct Case {
    const char* name;
    TBaseFeat* feat;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"nothing missing", toughness, ""},
      {"its requirements", mobility, "Unmet Requirements: Dex 13+, Alertness"},
      {"nothing learned to draw the parameter from", spec, "Unmet Requirements: Weapon Focus"},
      {"no weapon of its kind on offer", exotic, "Nothing on offer to take it with"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the call, because asking for the reason must neither post a notice nor show or
    // hide the panel. Both the number of notices and the visibility are compared.
    const TNoticeState before = ui.Notice();
    const std::size_t told = ui.notices.size();
    EXPECT_EQ(FeatUnavailable(hero, f, *c.feat), c.reason);
    EXPECT_EQ(ui.notices.size(), told);
    EXPECT_EQ(ui.Notice().Visible, before.Visible);
  }
  // Once the character has what it lacked, the feat is available.
  SetBase(10, 13, 10, 12, 10, 10);
  hero.LearnFeat(alertness, "");
  // Needed before asking again, so that the raised base Dexterity reaches the scores the
  // requirements are checked against.
  hero.Recalculate();
  EXPECT_EQ(FeatUnavailable(hero, f, *mobility), "");
}

TEST_F(ChoicesTest, WorldSkillsComeBeforeWeaponsAndParameters) {
  TTrainedClass* f = Train(fighter, 1);
  // Added after the fixture's two skills, and so offered last: the options follow the order of the
  // world's list and are not sorted.
  World().FindOrCreateSkill("Jump");
  TBaseFeat* feat = Feat("Skill Focus", psWorldSkills | psClassSimpleWeapons, {"ignored"});
  // Three sources compete here. The world's skills win, and neither weapons nor the own parameter
  // are appended to them.
  TFeatParameterChoice c = FeatParameterChoice(hero, f, *feat);
  EXPECT_EQ(c.Kind, TFeatParameterChoice::Choose);
  EXPECT_EQ(c.Options, (Strings{"Climb", "Spellcraft", "Jump"}));
}

TEST_F(ChoicesTest, WorldSkillsOfAnEmptyWorldRefuse) {
  // With the skill list empty the source has nothing to offer, and the own parameter "fallback" is
  // not used in its place. The class may be null, as this source does not need one.
  World().Skills.Clear();
  TBaseFeat* feat = Feat("Skill Focus", psWorldSkills, {"fallback"});
  EXPECT_EQ(FeatParameterChoice(hero, nullptr, *feat).Kind, TFeatParameterChoice::Refused);
}

TEST_F(ChoicesTest, WeaponSourcesOfferTheConfiguredClassWeaponsOfTheirCategory) {
  TWeapon* club = Weapon("Club", wcSimple);
  TWeapon* sword = Weapon("Longsword", wcMartial);
  TWeapon* axe = Weapon("Battleaxe", wcMartial);
  TWeapon* whip = Weapon("Whip", wcExotic);
  fighter->SelectableWeapons.Add(club);
  fighter->SelectableWeapons.Add(sword);
  // Weapons can come from the class itself or from one of its levels. The class's own are offered
  // first, so Longsword comes before Battleaxe.
  fighter->LevelAt(1).SelectableWeapons.Add(axe);
  fighter->LevelAt(1).SelectableWeapons.Add(sword);  // twice in the class: offered once
  wizard->SelectableWeapons.Add(whip);               // another class's weapon
  TTrainedClass* f = Train(fighter, 1);
  Train(wizard, 1);

  struct Case {
    // A mask of source bits. One bit is acted on, so the two-bit rows offer weapons of a single
    // category.
    int Sources;
    TFeatParameterChoice::TKind Kind;
    Strings Options;
  };
  const Case cases[] = {
      {psClassSimpleWeapons, TFeatParameterChoice::Choose, {"Club"}},
      {psClassMartialWeapons, TFeatParameterChoice::Choose, {"Longsword", "Battleaxe"}},
      // The fighter has no exotic weapon: no question, nothing learned.
      {psClassExoticWeapons, TFeatParameterChoice::Refused, {}},
      // The first bit set decides, even when its category is empty.
      {psClassExoticWeapons | psClassMartialWeapons, TFeatParameterChoice::Choose,
       {"Longsword", "Battleaxe"}},
      {psClassSimpleWeapons | psClassExoticWeapons, TFeatParameterChoice::Choose, {"Club"}},
      // "Do not force uniques" is no source: the own parameters are used.
      {psDoNotForceUniques, TFeatParameterChoice::Choose, {"own"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sources);
    // Each row sets up the same feat anew. Its own parameter "own" must show up only in the row
    // without a source bit.
    TFeatParameterChoice choice = FeatParameterChoice(hero, f, *Feat("Weapon Drill", c.Sources, {"own"}));
    EXPECT_EQ(choice.Kind, c.Kind);
    EXPECT_EQ(choice.Options, c.Options);
  }
}

TEST_F(ChoicesTest, WeaponSourcesNeedAConfiguredClassAndTheWorldsEntry) {
  TWeapon* club = Weapon("Club", wcSimple);
  fighter->SelectableWeapons.Add(club);
  TTrainedClass* f = Train(fighter, 1);
  TBaseFeat* feat = Feat("Weapon Drill", psClassSimpleWeapons, {"own"});
  // Without a class there are no weapons to look through, and the choice is refused even though
  // the feat has a parameter of its own.
  EXPECT_EQ(FeatParameterChoice(hero, nullptr, *feat).Kind, TFeatParameterChoice::Refused);

  // The world's entry of that name decides the category, not the object the
  // class still holds from before.
  const int weaponsBefore = World().Weapons.Count();
  // The club is the only weapon the fighter can select. As a martial weapon it no longer fits the
  // simple source, so nothing is left to offer.
  club->Category = wcMartial;
  EXPECT_EQ(FeatParameterChoice(hero, f, *feat).Kind, TFeatParameterChoice::Refused);
  World().Weapons.Clear();
  club->Category = wcSimple;
  EXPECT_EQ(FeatParameterChoice(hero, f, *feat).Kind, TFeatParameterChoice::Refused);
  EXPECT_EQ(World().Weapons.Count(), 0) << "a lookup added a weapon to the world";
  // Makes sure the world had weapons at the start. Otherwise the count of 0 above would say
  // nothing about the lookup.
  EXPECT_NE(weaponsBefore, 0);
}

TEST_F(ChoicesTest, OwnParametersOrNone) {
  // A feat with neither sources nor parameters answers NoParameter, which callers must keep apart
  // from Refused: nothing is missing, there is just nothing to ask.
  EXPECT_EQ(FeatParameterChoice(hero, nullptr, *Feat("Alertness")).Kind,
            TFeatParameterChoice::NoParameter);
  // The second "Orcs" is dropped and the order of first appearance is kept.
  TFeatParameterChoice c = FeatParameterChoice(hero, nullptr, *Feat("Favoured", 0, {"Orcs", "Elves", "Orcs"}));
  EXPECT_EQ(c.Kind, TFeatParameterChoice::Choose);
  EXPECT_EQ(c.Options, (Strings{"Orcs", "Elves"}));
}

TEST_F(ChoicesTest, MouseOverTextsComeFromTheCatalogueEntry) {
  climb->SetDescription("Up the wall");
  focus->SetDescription("+1 to hit");
  TBaseSpell* light = World().FindOrCreateSpell("Light");
  light->SetDescription("A glow");
  common->SetDescription("Spoken by all");
  // Declared before the skill that names it as owner. Locals are destroyed in reverse order, so
  // the list outlives its entry; the feat list below follows the same order.
  TSkillList skills;
  TTrainedSkill trainedClimb(climb, &skills);
  // The trained skill gets a text of its own to show that it is passed over in favour of the
  // catalogue skill's "Up the wall".
  trainedClimb.SetDescription("own text");
  TFeatList feats;
  TTrainedFeat trainedFocus(focus, &feats);
  TTrainedSpell knownLight(light, nullptr);
  // A trained skill without a catalogue entry. It has to give an empty text, just as a null object
  // does.
  TTrainedSkill noSkill(nullptr, nullptr);
  EXPECT_EQ(MouseOverText(&trainedClimb), "Up the wall");
  EXPECT_EQ(MouseOverText(&trainedFocus), "+1 to hit");
  EXPECT_EQ(MouseOverText(&knownLight), "A glow");
  EXPECT_EQ(MouseOverText(common), "Spoken by all");
  EXPECT_EQ(MouseOverText(climb), "Up the wall");
  EXPECT_EQ(MouseOverText(&noSkill), "");
  EXPECT_EQ(MouseOverText(nullptr), "");
}

// ---- counters ---------------------------------------------------------------------------

TEST_F(ChoicesTest, SkillCountersShowADashWithoutAClass) {
  // A null class is a valid argument. Both texts are then a dash, so that "no class" does not look
  // like "0 points left".
  TSkillCounters none = SkillCounters(hero, nullptr);
  EXPECT_FALSE(none.HasClass);
  EXPECT_EQ(none.ClassText(), "-");
  EXPECT_EQ(none.CombinedText(), "-");
}

TEST_F(ChoicesTest, SkillCountersSubtractRanksBoughtInTheClassAndOverall) {
  // INT 12 (+1): fighter 2 levels = 4 x 3 + 3 = 15; the wizard level is not the
  // character's first, so 2 + 1 = 3.
  TTrainedClass* f = Train(fighter, 2);
  TTrainedClass* w = Train(wizard, 1);
  // Ranks are booked under the class that paid for them. Spellcraft is therefore bought twice
  // below, once for each class, and each purchase counts against its own class.
  hero.AddSkillRank(fighter, climb, "")->Ranks = 4;
  hero.AddSkillRank(fighter, spellcraft, "")->Ranks = 2.5;  // rounds to 2
  hero.AddSkillRank(wizard, spellcraft, "")->Ranks = 3;
  hero.Recalculate();
  // Pins the totals first, so that a failure below points to the subtraction and not to the points
  // granted.
  ASSERT_EQ(hero.ClassSkillPoints(f), 15);
  ASSERT_EQ(hero.ClassSkillPoints(w), 3);

  TSkillCounters cf = SkillCounters(hero, f);
  // The fighter spent 4 + 2 = 6 and both classes together 9. The 2.5 is rounded before the classes
  // are added up: the raw sum 9.5 would round to 10 and leave 8.
  EXPECT_EQ(cf.ClassLeft, 15 - 6);
  EXPECT_EQ(cf.CombinedLeft, 18 - 9);
  EXPECT_EQ(cf.ClassText(), "9");
  EXPECT_EQ(cf.CombinedText(), "9");
  EXPECT_EQ(SkillCounters(hero, w).ClassLeft, 3 - 3);
}

TEST_F(ChoicesTest, SkillRefusals) {
  TTrainedClass* f = Train(fighter, 1);  // 12 points, climb max 4
  // A new purchase without ranks yet. It has room up to its maximum of 4 and all 12 points are
  // unspent, so both questions are answered with yes.
  TTrainedSkill* c = hero.AddSkillRank(fighter, climb, "");
  hero.Recalculate();
  EXPECT_TRUE(CanBuySkill(hero, f));
  EXPECT_TRUE(CanRaiseSkill(hero, f, *c));
  // Without a class both are refused, whatever the ranks are.
  EXPECT_FALSE(CanBuySkill(hero, nullptr));
  EXPECT_FALSE(CanRaiseSkill(hero, nullptr, *c));

  c->Ranks = 4;  // at its maximum, points still left
  hero.Recalculate();
  // A skill at its maximum blocks only itself. With 12 - 4 = 8 points left another one can still
  // be bought.
  EXPECT_TRUE(CanBuySkill(hero, f));
  EXPECT_FALSE(CanRaiseSkill(hero, f, *c));

  // One below the maximum again, so that the refusals that follow can come only from the points: 3
  // + 9 uses up all 12.
  c->Ranks = 3;
  hero.AddSkillRank(fighter, spellcraft, "")->Ranks = 9;  // 12 spent: none left
  hero.Recalculate();
  EXPECT_FALSE(CanBuySkill(hero, f));
  EXPECT_FALSE(CanRaiseSkill(hero, f, *c));
}

TEST_F(ChoicesTest, FeatBonusAndLanguagePointsLeft) {
  // Bonus feats are entered per class level. Level 3 has no entry here, so a fighter of level 3
  // gets 1 + 1 = 2.
  fighter->LevelAt(1).Points.BonusFeatCount = 1;
  fighter->LevelAt(2).Points.BonusFeatCount = 1;
  human->FreeLanguages.Add(common);
  TTrainedClass* f = Train(fighter, 3);
  // 3 levels: 0 + 1 + 1 general feats.
  EXPECT_EQ(FeatPointsLeft(hero), 2);
  hero.LearnFeat(alertness, "");
  EXPECT_EQ(FeatPointsLeft(hero), 1);
  // Still 2 after Alertness was learned: general and bonus feats are counted apart, and a feat
  // learned one way uses no point of the other.
  EXPECT_EQ(BonusFeatPointsLeft(hero, *f), 2);
  hero.LearnBonusFeat(focus, "Dagger", f);
  EXPECT_EQ(BonusFeatPointsLeft(hero, *f), 1);

  // INT +1: one bonus language; Common from the race uses none, Elven learned does.
  EXPECT_EQ(LanguagePointsLeft(hero), 1);
  hero.AddLanguage(elven);
  hero.Recalculate();
  EXPECT_EQ(LanguagePointsLeft(hero), 0);
  // Only languages the player chose count as learned. One that comes with the race does not, and
  // null is answered with false.
  EXPECT_TRUE(IsLearnedLanguage(hero, elven));
  EXPECT_FALSE(IsLearnedLanguage(hero, common));
  EXPECT_FALSE(IsLearnedLanguage(hero, nullptr));
}

TEST_F(ChoicesTest, SkillKeyTexts) {
  struct Case {
    int Score;
    int Key;
    const char* Text;
  };
  // A modifier of 0 leaves out the number but keeps the space, as in " DEX". Odd scores below 10
  // round down: 7 gives -2, not -1.
  const Case cases[] = {{15, 0, "+2 STR"}, {10, 1, " DEX"}, {8, 2, "-1 CON"},
                        {12, 3, "+1 INT"}, {7, 4, "-2 WIS"}, {30, 5, "+10 CHA"}};
  for (const Case& c : cases) {
    // Puts all six scores back to 10, so that only the ability under test differs from the others.
    SetBase(10, 10, 10, 10, 10, 10);
    hero.BaseEffects.Abilities.Set(c.Key, c.Score);
    hero.Recalculate();
    TBaseSkill skill;
    skill.KeyAbility = c.Key;
    EXPECT_EQ(SkillKeyText(hero, skill), c.Text);
  }
  // An index outside the six is read as CHA, as for the modifier.
  TBaseSkill odd;
  // Charisma is still 30 from the last row of the table, which is where the +10 comes from.
  odd.KeyAbility = 9;
  EXPECT_EQ(SkillKeyText(hero, odd), "+10 CHA");
}

// ---- magic ----------------------------------------------------------------------------------

class SpellChoicesTest : public ChoicesTest {
public:
  void SetUp() override {
    ChoicesTest::SetUp();
    // The wizard casts levels 0 .. 3 and knows 2 level-1 spells.
    TOtherPoints& p = wizard->LevelAt(1).Points;
    // For castable spells -1 means that the level cannot be cast; for known spells it means that
    // there is no limit. So levels 0 to 3 can be cast, and only level 1 has a limit.
    for (int s = 0; s < 10; ++s) {
      p.SetArcane(s, s <= 3 ? 2 : -1);
      p.SetKnownArcane(s, s == 1 ? 2 : -1);
    }
    Spell("Light", "Evocation", wizard, 0);
    Spell("Shield", "Abjuration", wizard, 1);
    Spell("Burning Hands", "Evocation", wizard, 1, "Fire");
    Spell("Web", "Conjuration", wizard, 2);
    Spell("Fireball", "Evocation", wizard, 3, "Fire");
    Spell("Teleport", "Conjuration", wizard, 5);        // above the wizard's highest level
    Spell("Bless", "Enchantment", cleric, 1);           // another class's spell
    Spell("Flame Strike", "Evocation", nullptr, 5, "Fire");  // a domain's only
    // Listed twice: the lower level counts.
    TBaseSpell* haste = Spell("Haste", "Transmutation", wizard, 3);
    // The second entry puts Haste at level 1 as well, so it shows up among the level 1 spells and
    // is missing from those of level 3.
    haste->Levels.Add(wizard, "", 1);
    // Comes last, so that the recalculation in Train already finds the level table filled in
    // above.
    w = Train(wizard, 1);
  }

  // Adds one level entry for the class and, if a domain is given, a second one for the domain at
  // the same level. Calling it again for a known name adds further entries to that spell.
  static TBaseSpell* Spell(const std::string& name, const std::string& school, TBaseClass* cls,
                           int level, const std::string& domain = "") {
    TBaseSpell* s = World().FindOrCreateSpell(name);
    s->School = school;
    s->Levels.Add(cls, "", level);
    if (!domain.empty()) s->Levels.Add(nullptr, domain, level);
    return s;
  }

  TTrainedClass* w = nullptr;
  TSpellList choices;
  void TearDown() override {
    // The entries belong to this list and refer to the world's spells, so they are freed before
    // the base fixture is taken down.
    choices.FreeAll();
    ChoicesTest::TearDown();
  }
};

TEST_F(SpellChoicesTest, EachFilterNarrowsTheClassSpellsOfOneLevel) {
  struct Case {
    const char* School;
    const char* Domain;
    int Level;
    Strings Offered;
  };
  const Case cases[] = {
      {"", "", 0, {"Light@0"}},
      {"", "", 1, {"Shield@1", "Burning Hands@1", "Haste@1"}},
      // Level 3 never offers a level-2 spell, whatever the other filters say.
      {"", "", 3, {"Fireball@3"}},
      {"", "", 2, {"Web@2"}},
      {"Evocation", "", 1, {"Burning Hands@1"}},
      {"evocation", "", 1, {}},  // the school is matched exactly
      {"", "Fire", 1, {"Burning Hands@1"}},
      {"", "Fire", 3, {"Fireball@3"}},
      {"", "fire", 3, {}},
      {"Abjuration", "Fire", 1, {}},
      {"", "", 5, {}},  // beyond the class's highest castable level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.School) + "/" + c.Domain + "/" + std::to_string(c.Level));
    // The same list is used for all rows without being emptied in between, so every build has to
    // drop the entries of the one before.
    BuildSpellChoices(World(), *w, TSpellFilter{c.School, c.Domain, c.Level}, choices);
    EXPECT_EQ(Names(choices), c.Offered);
    // Each entry must name the list it stands in as its owner.
    for (const TTrainedSpell* s : choices) EXPECT_EQ(s->Owner, &choices);
  }
}

TEST_F(SpellChoicesTest, EntriesTakeTheSpellsGroup) {
  // Burning Hands is the second level 1 spell created, so it is entry 1 in the choices. Its
  // neighbour Shield keeps group 0.
  World().FindSpell("Burning Hands")->Group = 2;
  BuildSpellChoices(World(), *w, TSpellFilter{"", "", 1}, choices);
  ASSERT_EQ(choices.Count(), 3);
  EXPECT_EQ(choices.Items(0)->Group, 0);
  EXPECT_EQ(choices.Items(1)->Group, 2);
}

TEST_F(SpellChoicesTest, RebuildingReplacesTheEntriesAndLeavesTheClassAlone) {
  // Shield is known already and is still among the three spells offered: the choices do not leave
  // out what the class has learned.
  hero.AddSpell(wizard, World().FindSpell("Shield"), 1);
  BuildSpellChoices(World(), *w, TSpellFilter{"", "", 1}, choices);
  ASSERT_EQ(choices.Count(), 3);
  BuildSpellChoices(World(), *w, TSpellFilter{"", "", 0}, choices);
  EXPECT_EQ(Names(choices), (Strings{"Light@0"}));
  // The rebuild throws away its own entries only; the spell the wizard knows is still there.
  EXPECT_EQ(w->KnownSpells.Count(), 1);
}

TEST_F(SpellChoicesTest, FilterEntries) {
  EXPECT_EQ(SchoolFilterEntries(""),
            (Strings{"All", "Abjuration", "Conjuration", "Divination", "Enchantment", "Evocation",
                     "Illusion", "Necromancy", "Transmutation", "Universal"}));
  // Schools named in the text are taken out of the list and the others keep their order.
  EXPECT_EQ(SchoolFilterEntries("Abjuration, Divination, Necromancy"),
            (Strings{"All", "Conjuration", "Enchantment", "Evocation", "Illusion", "Transmutation",
                     "Universal"}));
  // All nine schools plus "All": the lower-case name matches none of them, so nothing is taken
  // out.
  EXPECT_EQ(SchoolFilterEntries("conjuration").size(), 10u);  // case-sensitive

  // The fixture's domains: "(none)", Fire, Sun, War.
  EXPECT_EQ(DomainChoices(World()), (Strings{"Fire", "Sun", "War"}));
  EXPECT_EQ(DomainFilterEntries(World(), ""), (Strings{"All", "Fire", "Sun", "War"}));
  // Unlike schools, domains are found in the text without regard to case, and words around the
  // name do no harm.
  EXPECT_EQ(DomainFilterEntries(World(), "no FIRE, no war"), (Strings{"All", "Sun"}));
  World().Domains.Clear();
  EXPECT_TRUE(DomainChoices(World()).empty());
  // "All" stays even when there are no domains, so the filter is never empty.
  EXPECT_EQ(DomainFilterEntries(World(), ""), (Strings{"All"}));
}

TEST_F(SpellChoicesTest, InfoColumnsAreEmptyWhereTheClassHasNoSpells) {
  SetBase(10, 10, 10, 14, 10, 10);  // INT +2: bonus spells at levels 1 and 2
  hero.Recalculate();
  struct Case {
    int Level;
    const char* Castable;
    const char* Known;
    const char* DC;
  };
  // Without a limit the known row counts the spells known of a level cast.
  hero.AddSpell(wizard, World().FindSpell("Light"), 0);
  // With INT 14 the DC is 10 + 2 + level. Bonus spells follow the plus sign, and level 0 gets
  // none. Where a limit is set, as the 2 at level 1, the known row shows that limit and not the
  // number known, which is 0 there.
  const Case cases[] = {{0, "2", "1", "12"}, {1, "2+1", "2", "13"}, {2, "2+1", "0", "14"},
                        {3, "2", "0", "15"},  {4, "", "", ""},       {9, "", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Level);
    TSpellInfoColumn col = SpellInfoColumn(hero, *w, c.Level);
    EXPECT_EQ(col.Castable, c.Castable);
    EXPECT_EQ(col.Known, c.Known);
    EXPECT_EQ(col.DC, c.DC);
  }
  EXPECT_EQ(LowestCastableLevel(*w), 0);
  // Switches off levels 0 and 1 on the trained class itself, so the search has to go on to level
  // 2.
  for (int level = 0; level < 2; ++level) w->Points.SetArcane(level, -1);
  EXPECT_EQ(LowestCastableLevel(*w), 2);
  for (int level = 0; level < 10; ++level) w->Points.SetArcane(level, -1);
  // With no level left to cast, the answer is -1 and not 0, because 0 is a spell level of its own.
  EXPECT_EQ(LowestCastableLevel(*w), -1);
}

TEST_F(SpellChoicesTest, KnownSpellLimit) {
  // The question is whether one more spell would go past the limit. With a limit of 2 the answer
  // is no at 0 and 1 known, and yes at 2.
  EXPECT_FALSE(CrossesKnownSpellLimit(*w, 1));
  hero.AddSpell(wizard, World().FindSpell("Shield"), 1);
  hero.AddSpell(wizard, World().FindSpell("Light"), 0);
  EXPECT_EQ(KnownSpellsAtLevel(*w, 1), 1);
  EXPECT_FALSE(CrossesKnownSpellLimit(*w, 1));
  hero.AddSpell(wizard, World().FindSpell("Haste"), 1);
  EXPECT_EQ(KnownSpellsAtLevel(*w, 1), 2);
  EXPECT_TRUE(CrossesKnownSpellLimit(*w, 1));
  // A negative limit is no limit, however many spells are known.
  EXPECT_FALSE(CrossesKnownSpellLimit(*w, 0));
  // Levels outside 0 to 9 have no limit to look up and are answered with no.
  EXPECT_FALSE(CrossesKnownSpellLimit(*w, -1));
  EXPECT_FALSE(CrossesKnownSpellLimit(*w, 10));
  // A limit of 0 is crossed by the first spell.
  wizard->LevelAt(1).Points.SetKnownArcane(2, 0);
  // Carries the limit just written to the class's level table over to the trained wizard.
  hero.Recalculate();
  EXPECT_TRUE(CrossesKnownSpellLimit(*w, 2));
}

TEST_F(SpellChoicesTest, RowTexts) {
  TTrainedSpell fireball(World().FindSpell("Fireball"), nullptr);
  fireball.SpellLevel = 3;
  EXPECT_EQ(SpellRowLevelText(fireball), "Level 3");
  EXPECT_EQ(SpellRowSchoolText(fireball), "Evoc");
  // A school without a short form of its own is shown as it is, where Evocation became "Evoc".
  World().FindSpell("Fireball")->School = "Foo";
  EXPECT_EQ(SpellRowSchoolText(fireball), "Foo");
  // Without a catalogue spell the school is empty, but the level still comes from the entry's own
  // SpellLevel.
  TTrainedSpell none(nullptr, nullptr);
  none.SpellLevel = 2.5;  // halves to even
  EXPECT_EQ(SpellRowLevelText(none), "Level 2");
  EXPECT_EQ(SpellRowSchoolText(none), "");
}
