/*
 * Builds a small world in the global World() before each test and sets a character, hero, beside
 * it, with helpers that fill both. The catalogue pointers refer to entries of that world, so they
 * hold until it is cleared or another world file is loaded. Changes to hero's parts need a
 * Recalculate before derived values are read. Messages meant for the user are recorded in ui,
 * where tests can look at them. TempFolder stands apart and gives tests a place on disk that goes
 * away with the object.
 */
#pragma once
// A small world of our own, built in code, and a character on it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "character/DNDCharacter.h"
#include "model/DNDRandom.h"
#include "support/RecordingUserInterface.h"
#include "world/DNDWorld.h"

class CharacterTest : public ::testing::Test {
public:
  void SetUp() override {
    // A fixed seed makes random rolls, such as hit points, come out the same on each run.
    SeedRandom(1234);
    // The world is global and outlives a test, so it is emptied before building as well as
    // afterwards.
    World().Clear();
    World().CurrentGroup = 0;
    BuildWorld();
  }
  void TearDown() override {
    World().Clear();
    // A handler set by a test may refer to that test's local variables, which are gone by now.
    // Left in place, it could be called by the next test's load.
    World().OnLoaded = nullptr;
  }

  // Each class level adds `bab` to the first attack (level 1 sets it) and
  // `skillPoints` skill points.
  static TBaseClass* MakeClass(const std::string& name, int hitDie, int bab, int skillPoints) {
    // Finds a class of that name before making one, so a second call with the same name changes
    // the existing class.
    TBaseClass* cls = World().FindOrCreateClass(name);
    cls->HitDie = hitDie;
    // Levels count from 1, and the last one is included. Each level stores its own gain, not a
    // running total.
    for (int level = 1; level <= TBaseClass::LevelCount; ++level) {
      TOtherPoints& p = cls->LevelAt(level).Points;
      p.SetToHit(0, bab);
      p.SkillPoints = skillPoints;
    }
    return cls;
  }

  static TClassAbility* AddAbility(TBaseClass* cls, int level, const std::string& name) {
    auto* ability = new TClassAbility;
    ability->SetName(name);
    // The list gets the pointer itself, so changes made through the returned pointer reach the
    // ability in the class.
    cls->LevelAt(level).ClassAbilities.Add(ability);
    return ability;
  }

  static TDNDItem* MakeWeapon(const std::string& name, int dice, int die, int size) {
    TDNDItem* item = World().FindOrCreateItem(name);
    item->ItemType = itWeapon;
    item->DamageDice = dice;
    item->DamageDie = die;
    item->CritMultiplier = 2;
    item->CritRange = 20;
    item->Size = size;
    // Each weapon is its own proficiency, so a test can grant one weapon without granting others.
    item->Proficiency = name;
    return item;
  }

  // Puts a copy of a catalogue item straight into combat kit 1.
  TDNDItem* Wear(const TDNDItem* catalogue) {
    // EXPECT is used because ASSERT returns without a value, which a function returning a pointer
    // does not allow.
    EXPECT_TRUE(hero.Buy(catalogue, true));
    TDNDItem* bought = hero.Inventory.Last();
    EXPECT_TRUE(hero.Equip(bought, 0));
    // Equipping takes the item out of the inventory, so the result is read from the kit and not
    // from the earlier pointer.
    return hero.CombatKits[0].Last();
  }

  // Writes the scores directly and recalculates nothing, so a caller must do that before reading
  // modifiers or totals.
  void SetBase(int str, int dex, int con, int intl, int wis, int cha) {
    TAbilities& a = hero.BaseEffects.Abilities;
    a.Strength = str;
    a.Dexterity = dex;
    a.Constitution = con;
    a.Intelligence = intl;
    a.Wisdom = wis;
    a.Charisma = cha;
  }

  // A character that uses every part of the file.
  void BuildRichCharacter() {
    hero.SetName("Ilse");
    hero.SetDescription("A wanderer");
    hero.CampaignFile = "home.tw3";
    hero.SetRace(human);
    TTrainedClass* f = hero.AddClass(fighter);
    f->SetLevel(3);
    f->CasterClassName = "Wizard";
    hero.AddSkillRank(fighter, climb, "cliffs")->Ranks = 3;
    // A bonus feat is stored with its class, so it does not count among the three feats in
    // LearnedFeats.
    hero.LearnBonusFeat(focus, "Longsword", f);
    auto* chosen = new TClassAbility;
    chosen->SetName("Shield mastery");
    chosen->AbilityGroup = 3;
    f->ChosenAbilities.Add(chosen);
    TTrainedClass* w = hero.AddClass(wizard);
    hero.AddSkillRank(wizard, spellcraft, "")->Ranks = 2;
    hero.AddSpell(wizard, World().FindOrCreateSpell("Light"), 0);
    hero.LearnFeat(alertness, "");
    hero.LearnFeat(toughness, "");
    // Toughness is learned twice on purpose. Its psDoNotForceUniques setting permits that, and the
    // file must keep both.
    hero.LearnFeat(toughness, "");
    hero.AddLanguage(elven);
    hero.Alignment = AlignmentCode(6);
    // Five different values, so a swapped or shifted entry shows up after loading.
    hero.AbilityIncreases = {1, 2, 3, 4, 5};
    SetBase(15, 14, 13, 12, 11, 9);
    hero.Specialisation = "Evocation";
    hero.ProhibitedSchools = "Enchantment, Illusion";
    hero.Domain1 = "Sun";
    hero.Domain2 = "War";
    hero.ReservedText = "kept as it is";
    hero.ExcludedDomains = "fire";
    // Holds a line break and a single byte above 127 that is not valid UTF-8 on its own. Both must
    // pass through the file unchanged.
    hero.Personality = "Quiet\r\nwatchful, caf\xe9 owner";
    hero.History = "Born in the hills.\r\n\r\nLeft at twelve.";
    hero.Goals = "Find the lost library";
    hero.Gender = 1;
    hero.RollMethod = 2;
    hero.Buy(dagger, true);
    hero.Buy(chainmail, true);
    // Worn before the longsword, so the double weapon comes first in kit 1.
    Wear(quarterstaff)->Enhancement = 2;
    Wear(longsword);
    hero.Buy(shield, true);
    // Index 2 is the third kit, so the file has more than one kit with contents.
    hero.Equip(hero.Inventory.Last(), 2);
    hero.TwoHandedWield = 1;
    w->SetHitPointRoll(1, 3);
    // Comes last because the saved file includes gathered totals, which must match all the parts
    // set above.
    hero.Recalculate();
  }

  void BuildWorld() {
    World().FindOrCreateDomain("(none)");
    World().FindOrCreateDomain("Fire");
    World().FindOrCreateDomain("Sun");
    World().FindOrCreateDomain("War");

    human = World().FindOrCreateRace("Human");
    human->Size = 4;
    human->Points.ArmorClass = 10;
    human->Points.Speed = 30;
    elf = World().FindOrCreateRace("Elf");
    elf->Size = 4;
    elf->Points.Speed = 30;
    halfling = World().FindOrCreateRace("Halfling");
    halfling->Size = 3;
    halfling->Points.Speed = 20;

    fighter = MakeClass("Fighter", 10, 1, 2);
    wizard = MakeClass("Wizard", 4, 0, 2);
    wizard->CastingAbility = 3;
    wizard->CanSpecialise = true;
    for (int s = 0; s <= 3; ++s) wizard->LevelAt(1).Points.SetArcane(s, s == 0 ? 3 : -1);
    cleric = MakeClass("Cleric", 8, 0, 2);
    cleric->CastingAbility = 4;
    cleric->DivineSpells = true;
    cleric->CanSelectDomains = true;
    cleric->LevelAt(1).Points.SetArcane(0, 3);
    cleric->LevelAt(1).Points.SetArcane(1, 1);

    climb = World().FindOrCreateSkill("Climb");
    climb->KeyAbility = 0;
    spellcraft = World().FindOrCreateSkill("Spellcraft");
    spellcraft->KeyAbility = 3;
    spellcraft->TrainedOnly = true;
    // The two skills mirror each other: Climb is a main skill for the fighter and cross-class for
    // the wizard, Spellcraft the reverse. Tests can try both cases with either class.
    fighter->MainSkills.Add(climb);
    wizard->CrossClassSkills.Add(climb);
    wizard->MainSkills.Add(spellcraft);
    fighter->CrossClassSkills.Add(spellcraft);

    finesse = World().FindOrCreateFeat("Weapon Finesse");
    focus = World().FindOrCreateFeat("Weapon Focus");
    specialization = World().FindOrCreateFeat("Weapon Specialization");
    martial = World().FindOrCreateFeat("Martial Weapon Proficiency");
    twf = World().FindOrCreateFeat("Two-Weapon Fighting");
    itwf = World().FindOrCreateFeat("Improved Two-Weapon Fighting");
    ambidexterity = World().FindOrCreateFeat("Ambidexterity");
    toughness = World().FindOrCreateFeat("Toughness");
    toughness->ParameterSources = psDoNotForceUniques;
    alertness = World().FindOrCreateFeat("Alertness");

    common = World().FindOrCreateLanguage("Common");
    elven = World().FindOrCreateLanguage("Elven");

    longsword = MakeWeapon("Longsword", 1, 8, 4);
    // Replaces the 20 that MakeWeapon gives every weapon.
    longsword->CritRange = 19;
    dagger = MakeWeapon("Dagger", 1, 4, 2);
    dagger->RangeIncrement = 10;
    greatsword = MakeWeapon("Greatsword", 2, 6, 5);
    quarterstaff = MakeWeapon("Quarterstaff", 1, 6, 5);
    quarterstaff->Flags = ifDoubleWeapon;
    // The second head does 1d4 with a multiplier of 3 against 1d6 and 2 for the first, so a test
    // can tell which head was used.
    quarterstaff->SecondDamageDice = 1;
    quarterstaff->SecondDamageDie = 4;
    quarterstaff->SecondCritMultiplier = 3;
    chainmail = World().FindOrCreateItem("Chainmail");
    chainmail->ItemType = itArmor;
    chainmail->ArmorBonus = 5;
    chainmail->MaxDexBonus = 2;
    shield = World().FindOrCreateItem("Large steel shield");
    shield->ItemType = itArmor;
    // A shield is an armor item too; just this flag sets it apart from the chainmail.
    shield->Flags = ifShield;
    shield->ArmorBonus = 2;
  }

  // Declared before hero, so it is built first and destroyed last, and is there for the
  // character's whole life.
  RecordingUserInterface ui;
  TCharacter hero;

  TBaseRace* human = nullptr;
  TBaseRace* elf = nullptr;
  TBaseRace* halfling = nullptr;
  TBaseClass* fighter = nullptr;
  TBaseClass* wizard = nullptr;
  TBaseClass* cleric = nullptr;
  TBaseSkill* climb = nullptr;
  TBaseSkill* spellcraft = nullptr;
  TBaseFeat* finesse = nullptr;
  TBaseFeat* focus = nullptr;
  TBaseFeat* specialization = nullptr;
  TBaseFeat* martial = nullptr;
  TBaseFeat* twf = nullptr;
  TBaseFeat* itwf = nullptr;
  TBaseFeat* ambidexterity = nullptr;
  TBaseFeat* toughness = nullptr;
  TBaseFeat* alertness = nullptr;
  TLanguage* common = nullptr;
  TLanguage* elven = nullptr;
  TDNDItem* longsword = nullptr;
  TDNDItem* dagger = nullptr;
  TDNDItem* greatsword = nullptr;
  TDNDItem* quarterstaff = nullptr;
  TDNDItem* chainmail = nullptr;
  TDNDItem* shield = nullptr;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
  TempFolder() {
    static int counter = 0;
    // The process number keeps test programs running side by side apart, and the counter keeps
    // folders within one program apart: the first ends in "-1", the next in "-2".
    Path = std::filesystem::temp_directory_path() /
           ("tamsholt-character-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(Path);
  }
  ~TempFolder() {
    // The calls that take an error code do not throw on file errors, which matters in a
    // destructor. Rights are restored first, since a folder made read-only by a test could not be
    // emptied.
    std::error_code ec;
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(Path, ec);
  }
  // Just joins the names; nothing is created on disk.
  std::string operator/(const std::string& name) const { return (Path / name).string(); }
  std::filesystem::path Path;
};
