#pragma once
// Classes with their 20-level progression, trained classes of a character,
// and races.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/DNDObjects.h"
#include "model/DNDSpells.h"

class TClassAbility : public TDNDObject {
public:
  std::int32_t AbilityGroup = 0;  // 0 none, else 1..255
  bool Optional = false;

  // An ability that is a choice among named options lists them at the end
  // of its description, after "Choose from: ", separated by "; " (a final
  // "." is no part of the last). Empty for any other ability.
  std::vector<std::string> Options() const;
  bool IsChoice() const { return !Options().empty(); }
  // The description without the options.
  std::string Hint() const;
  // The name up to its first ":" ("Favored enemy" of "Favored enemy: 2
  // types"); a choice made is kept as this, ": " and the option.
  std::string ChoiceTitle() const;

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

// A new ability with the same fields.
TClassAbility* CopyClassAbility(const TClassAbility& ability);

class TRaceAbility : public TDNDObject {};

// Reading appends to the list (it is not emptied first).
class TClassAbilityList : public TDNDListOf<TClassAbility> {
public:
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

class TRaceAbilityList : public TDNDListOf<TRaceAbility> {
public:
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

// One level of a class: the increments a character gains at that level.
class TLevel : public TAffected {
public:
  ~TLevel() override;
  TClassAbilityList ClassAbilities;  // owned

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

// The 20 levels of a class, each made on its first non-const use: a class
// that only a reference named never has any, and a level not made reads as
// a new one (level 1 with its tables at -1, "none").
class TClassLevels {
public:
  static constexpr std::size_t Count = 20;
  TClassLevels() = default;
  ~TClassLevels();
  TClassLevels(const TClassLevels&) = delete;
  TClassLevels& operator=(const TClassLevels&) = delete;

  // Index 0 is level 1; an index outside 0..19 is a DNDException.
  TLevel& operator[](std::size_t index);
  const TLevel& operator[](std::size_t index) const;
  bool Made(std::size_t index) const;
  static constexpr std::size_t size() { return Count; }

  // Reading every level, made or not; makes none.
  class const_iterator {
  public:
    const_iterator(const TClassLevels* levels, std::size_t index) : FLevels(levels), FIndex(index) {}
    const TLevel& operator*() const { return (*FLevels)[FIndex]; }
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator!=(const const_iterator& other) const { return FIndex != other.FIndex; }
    bool operator==(const const_iterator& other) const { return FIndex == other.FIndex; }

  private:
    const TClassLevels* FLevels;
    std::size_t FIndex;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, Count); }

private:
  std::unique_ptr<std::array<std::unique_ptr<TLevel>, Count>> FLevels;
};

class TBaseClass : public TAffected {
public:
  static constexpr int LevelCount = 20;
  // Far above any rules table; a larger count would stall the roll.
  static constexpr std::int32_t MaxGoldDice = 1000;

  TBaseClass();

  TBaseSkillList CrossClassSkills;
  TBaseSkillList MainSkills;
  // Levels[0] is level 1; LevelAt(n) takes the level number 1..20.
  TClassLevels Levels;
  std::int32_t CastingAbility = 0;
  std::int32_t ForbiddenAlignments = 0;
  bool CanSpecialise = false;
  bool CanSelectDomains = false;
  bool CharismaToSaves = false;
  bool WisdomToArmorClass = false;
  bool DomainBonusSpell = false;
  std::int32_t HitDie = 0;
  std::int32_t GoldDice = 0;
  std::int32_t GoldDie = 0;
  std::int32_t GoldMultiplier = 0;
  std::int32_t MonkSpeed = 0;
  std::int32_t MonkAttacks = 0;
  std::int32_t AllClassSpells = 0;
  std::int32_t MaxLevels = 0;
  bool DivineSpells = false;
  std::int32_t ParentCaster = 0;  // 0 No, 1 Arcane, 2 Divine, 3 Any
  std::uint8_t Reserved = 0;
  TText RaceLimit;
  std::vector<std::string> PrestigeScript;

  // Level number 1..20; DNDException "Level out of Range" otherwise.
  TLevel& LevelAt(int level);
  const TLevel& LevelAt(int level) const;

  // Clears the 20 levels and the three flags; the base effects stay.
  void ClearEffects() override;
  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

// Extra caster levels by class name in lower case: what the classes that
// name it as their caster class add to its spells per day.
class TExtraCasterLevels {
public:
  explicit TExtraCasterLevels(const TClassList* classes);
  // Raises EIntOverflow when the sum for `lowerName` does not fit.
  std::int32_t For(const std::string& lowerName) const;

private:
  std::unordered_map<std::string, std::int64_t> FSums;
};

class TTrainedClass : public TAffected {
public:
  // Level 1 (rolled), appended to `owner` (when given) and wired to its OnChange.
  TTrainedClass(TBaseClass* baseClass, TClassList* owner);
  ~TTrainedClass() override;

  TBaseClass* BaseClass = nullptr;
  TClassList* Owner = nullptr;
  std::int32_t Level = 0;
  TSkillList BoughtSkills;            // owned
  TSpellList KnownSpells;             // owned
  TFeatList LearnedBonusFeats;        // owned
  // Copies owned by this class, never the catalogue's objects: the file
  // stores them by value, and removing the class frees them.
  TClassAbilityList ChosenAbilities;
  TClassAbilityList FreeAbilities;        // references, rebuilt by ApplyTo
  TClassAbilityList SelectableAbilities;  // references, rebuilt by ApplyTo
  // HitPointRolls[0] is level 1; 0 means not rolled.
  std::array<std::int32_t, TBaseClass::LevelCount> HitPointRolls{};
  std::string CasterClassName;

  // Level number 1..20; DNDException "Level out of Range" otherwise.
  std::int32_t HitPointRoll(int level) const;
  void SetHitPointRoll(int level, std::int32_t roll);

  double GetValue() const override;
  void SetValue(double value) override;
  std::string GetName() const override;  // "UnAssigned" without a class

  // An ability counts as chosen when a chosen copy has its name and group;
  // identity would not survive a reload.
  bool IsChosen(const TClassAbility* ability) const;
  // Adds a copy of an offered ability; nullptr when it is chosen already.
  TClassAbility* ChooseAbility(const TClassAbility* offered);
  // Removes and frees one of ChosenAbilities; false for any other object.
  bool UnchooseAbility(TClassAbility* chosen);
  // The optional abilities chosen, which the class's ClassAbilities points
  // pay for: ChosenAbilities less the options chosen for its free abilities
  // (the entries not marked Optional).
  std::int32_t OptionalAbilitiesChosen() const;

  // Stores the level (above 20 -> 20) and rolls the levels not yet rolled.
  void SetLevel(std::int32_t level);
  // Adds this class to the character and rebuilds its own totals, class
  // abilities and spell progression.
  void ApplyTo(TAffected& character);
  // The same with the extra caster levels of the character's classes
  // gathered once beforehand, for applying every class of a long list.
  void ApplyTo(TAffected& character, const TExtraCasterLevels& extraCasterLevels);

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

bool IsCrossClassSkill(const TTrainedClass& cls, const TBaseSkill* skill);

class TClassList : public TDNDListOf<TTrainedClass> {
public:
  TNotifyEvent OnChange;
  TTrainedClass* FindByClass(const TBaseClass* cls) const;
  void ApplyAll(TAffected& character);
  void FillStrings(std::vector<std::pair<std::string, TTrainedClass*>>& strings) const;
  // Record list; reading destroys the entries held before.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

enum : std::int32_t {
  rfBonusSkillPoint = 1,  // one bonus skill point per level, added to the first class
};

class TBaseRace : public TAffected {
public:
  ~TBaseRace() override;
  TText FavoredClass;
  std::int32_t Size = 0;
  TRaceAbilityList RaceAbilities;  // owned
  std::int32_t RaceFlags = 0;
  std::int32_t LevelCost = 0;

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};
