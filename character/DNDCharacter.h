#pragma once
// The character being built: what the player chose, and every value derived
// from it. The gathered totals live in the inherited effect parts and are
// rebuilt by Recalculate; the queries below read them.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/DNDClasses.h"
#include "model/DNDItems.h"
#include "model/DNDObjects.h"
#include "model/DNDSpells.h"
#include "model/DNDStream.h"
#include "model/DNDWeapons.h"

class TWorld;

// "Lawful Good" ... "Chaotic Evil" for an alignment code 2^(n+1); empty for 0
// or any other value.
std::string AlignmentName(int32_t alignment);
// Alignment code of alignment n (0 Lawful Good ... 8 Chaotic Evil).
int32_t AlignmentCode(int n);

class TCharacter : public TAffected {
public:
  TCharacter();
  ~TCharacter() override;
  TCharacter(const TCharacter&) = delete;
  TCharacter& operator=(const TCharacter&) = delete;

  static constexpr const char* Magic = "TamsholtCharacterfilev1.00";

  // ---- what the player chose ------------------------------------------
  // File name (no folder) of the campaign world the character belongs to.
  std::string CampaignFile;
  TBaseRace* Race = nullptr;
  // Trained classes in the order they were first added; the character owns them.
  TClassList Classes;
  // Base ability scores and, in its FreeLanguages, the learned languages.
  TAffected BaseEffects;
  int32_t Alignment = 0;
  // Ability index chosen at levels 4, 8, 12, 16 and 20: element 0 is the
  // level-4 choice. A point the player has not chosen yet holds
  // LevelUpPointNotChosen and raises nothing; files from before keep 0 (STR).
  std::array<int32_t, 5> AbilityIncreases{};
  static constexpr int32_t LevelUpPointNotChosen = -1;
  // General feats learned; the character owns the entries.
  TFeatList LearnedFeats;
  std::string Specialisation;
  std::string ProhibitedSchools;
  std::string ExcludedDomains;
  std::string ReservedText;
  std::string Domain1;
  std::string Domain2;
  int32_t Gender = 0;
  int32_t RollMethod = 0;
  // The purse; the character file keeps it in a block after the last row.
  TMoney Money;
  // Carried items; the character owns them (copies, never catalogue items).
  TItemList Inventory;
  // "Combat kit 1" to "Combat kit 4"; only kit 1 counts for effects, armour
  // and weapons.
  std::array<TItemList, 4> CombatKits;
  int32_t DualWield = 0;
  int32_t TwoHandedWield = 0;
  // Set by EquippedWeapon: the off-hand weapon is the second head of a double weapon.
  bool OffHandIsSecondHead = false;
  // Skill entries of the effects of race, class levels, feats and items, as
  // Recalculate gathers them: bonuses to the totals, never ranks. The
  // inherited Skills holds the ranks bought in the classes.
  TSkillList SkillBonuses;
  // The three free texts, lines separated by CR LF. New Character keeps them.
  std::string Personality;
  std::string History;
  std::string Goals;

  // Folder that holds the campaign worlds ("campaigns" beside the program,
  // or the user's own). A character file's campaign name is only ever looked
  // up inside it, then inside each fallback folder (the bundled worlds of an
  // installed program), in order.
  std::string CampaignsFolder = "campaigns";
  std::vector<std::string> FallbackCampaignsFolders;

  // ---- editing ----------------------------------------------------------
  void Reset();
  void SetRace(TBaseRace* race);
  TTrainedClass* AddClass(TBaseClass* cls);
  // Another class whose levels advance this class's spellcasting (its
  // CasterClassName names it, in any letter case), or nullptr.
  TTrainedClass* ClassRequiring(const TTrainedClass* cls) const;
  // Drops the class with everything chosen in it. Refused, with a message,
  // while another class advances its spellcasting.
  bool RemoveClass(TTrainedClass* cls);
  // Fires OnChange, for edits made straight on the character's parts.
  void NotifyChanged() { Changed(); }
  void RollStartingMoney();
  // The first class's starting gold rolled, in gold pieces (0 without a
  // class); the purse is not touched.
  int32_t RollStartingGold() const;
  TTrainedSkill* AddSkillRank(TBaseClass* cls, TBaseSkill* skill, const std::string& parameter);
  void RefreshCrossClass();
  TTrainedFeat* LearnFeat(TBaseFeat* feat, const std::string& parameter);
  TTrainedFeat* LearnBonusFeat(TBaseFeat* feat, const std::string& parameter, TTrainedClass* cls);
  TTrainedFeat* FindLearnedFeat(const TBaseFeat* feat, const std::string& parameter,
                                bool& alreadyFree) const;
  TTrainedFeat* HasFeat(const TBaseFeat* feat, const std::string& parameter) const;
  void AddLanguage(TLanguage* language);
  void RemoveLanguage(TLanguage* language);
  TTrainedSpell* AddSpell(TBaseClass* cls, TBaseSpell* spell, int32_t spellLevel);
  void FillAutomaticSpells(TTrainedClass* cls);
  // Rebuilds the gathered totals. Returns at once while another recalculation
  // runs (of any character); the guard is released also when it throws.
  void Recalculate();
  // True while a recalculation runs: the totals are half-built then.
  static bool Recalculating();
  void ApplyMulticlassAttacks();
  // The trained class for a catalogue class, or nullptr.
  TTrainedClass* FindClass(const TBaseClass* cls) const;

  // ---- changes -----------------------------------------------------------
  // True when the character differs from its saved state: the file it was
  // last opened from or saved to, or what MarkSaved took (a new character
  // once set up); before any of these, a character as constructed. The
  // character's file bytes decide, so every change counts, whichever page,
  // window or tool made it, and a change taken back is none.
  bool Modified();
  // The character as it stands is its saved state from now on.
  void MarkSaved();
  // No saved state (a recovered copy): modified unless blank.
  void ForgetSaved() { FSavedBytes.reset(); }
  // The bytes of the saved state, as SaveToBytes gave them (none before the
  // first open, save or MarkSaved): what a return to the saved state loads.
  const std::optional<std::string>& SavedBytes() const { return FSavedBytes; }

  // ---- the character file ----------------------------------------------
  // Writes through a temporary file beside `path` and a rename; on failure the
  // old file is untouched, a message is shown and false is returned.
  bool SaveToFile(const std::string& path);
  // Reads a character file into this (freshly reset) character; switches the
  // global world to the character's campaign world when that is not the one
  // loaded. A refused file leaves the character as it was and returns false
  // after showing a message.
  bool LoadFromFile(const std::string& path);
  // The file's bytes, as SaveToFile writes them.
  std::string SaveToBytes();
  // Reads from bytes; `fileName` names the source in messages.
  bool LoadFromBytes(const std::string& bytes, const std::string& fileName);
  // Undo and redo: resets and reads bytes SaveToBytes gave on the world
  // loaded now. False (the character then reset) only if they do not read.
  bool RestoreFromBytes(const std::string& bytes);
  // "Save As": the character belongs to the loaded world from now on
  // (CampaignFile := the file name part of the world's FileName).
  void TakeCampaignFromWorld();
  // Path of the campaign world the character names: CampaignsFolder plus the
  // name without any folder part, or the first fallback folder that holds a
  // file of that name; CampaignsFolder's when none does.
  std::string CampaignPath() const;
  std::string CampaignPathOf(const std::string& campaign) const;

  // ---- levels and abilities ---------------------------------------------
  int32_t ClassLevelTotal() const;
  int32_t CharacterLevel() const;
  int32_t AbilityBonusPoints() const;
  // The level-up points beyond `pointsBefore` (AbilityBonusPoints before a
  // level was added) came with that level: they are the player's to choose.
  void MarkNewLevelUpPoints(int32_t pointsBefore);
  // Total score by index 0 STR ... 5 CHA (any other index: CHA).
  int32_t AbilityScore(int index) const;
  int32_t AbilityModifier(int index) const;
  // Size index of the race; Medium-size (4) without a race.
  int32_t RaceSize() const;
  int32_t SizeModifier() const;
  int32_t MovementSpeed() const;

  // ---- armour class, saves, initiative, hit points ----------------------
  int32_t TotalArmorClass() const;
  // The sheet's "Misc" part of armour class: Wisdom (monk) plus all gathered
  // armour class beyond the race's own base (feats, class levels, items).
  int32_t ArmorClassMisc() const;
  // Dexterity modifier, capped by worn armour and by the load.
  int32_t DexterityToAC() const;
  // A monk's Wisdom modifier; a penalty takes away no more than the class bonus.
  int32_t WisdomToAC() const;
  int32_t ArmorAC() const;
  int32_t ShieldAC() const;
  int32_t FortitudeSave() const;
  int32_t ReflexSave() const;
  int32_t WillSave() const;
  int32_t SaveBonusFromCharisma() const;
  int32_t InitiativeBonus() const;
  int32_t InitiativeMisc() const;
  int32_t HitPointsBase() const;
  int32_t HitPointsTotal() const;
  int32_t HitPointsFromConstitution() const;
  // Gathered Points.HitPoints (Toughness, items), part of HitPointsTotal.
  int32_t HitPointsMisc() const;

  // ---- attacks ---------------------------------------------------------
  int32_t BaseAttack(int i) const;
  int32_t UnarmedBaseAttack(int i) const;
  std::string BaseAttackText() const;
  int32_t MeleeAttack() const;
  int32_t RangedAttack() const;

  // ---- skills, feats, languages -----------------------------------------
  int32_t ClassSkillPoints(const TTrainedClass* cls) const;
  // ClassSkillPoints of every class in list order, in one walk of the list.
  std::vector<int32_t> SkillPointsByClass() const;
  int32_t TotalSkillPoints() const;
  int32_t RanksSpentInClass(const TTrainedClass* cls) const;
  int32_t RanksSpent() const;
  double RanksHeld(const TBaseSkill* skill) const;
  double MaxRanks(const TBaseSkill* skill) const;
  bool CrossClassForAll(const TBaseSkill* skill) const;
  int32_t FeatAllowance() const;
  int32_t LearnedFeatCount() const;
  int32_t BonusFeatAllowance(const TTrainedClass* cls) const;
  int32_t BonusFeatsLearned(const TTrainedClass* cls) const;
  int32_t ClassAbilitiesChosen(const TTrainedClass* cls) const;
  // Granted languages plus the bonus languages (Intelligence modifier, never
  // negative): what is left to choose is this minus FreeLanguages.Count().
  int32_t LanguageAllowance() const;
  // Gathered languages that race, class or items grant (not learned ones).
  int32_t GrantedLanguageCount() const;
  // Intelligence modifier at character level `level` (1-based): increases
  // chosen at later levels are left out.
  int32_t IntelligenceModifierAtLevel(int32_t level) const;
  // Worn armour's and shield's check penalties together, or the load's when
  // worse (0 or negative).
  int32_t ArmorCheckPenalty() const;
  int32_t SkillSynergyBonus(const TBaseSkill* skill) const;
  int32_t SkillSizeModifier(const TBaseSkill* skill) const;
  // Gathered skill bonuses for a skill: entries without a parameter count for
  // every field of it, the others for their own field only.
  int32_t SkillBonus(const TBaseSkill* skill, const std::string& parameter = std::string()) const;
  // The "Misc" part of a skill total: armour check penalty (double for Swim),
  // synergies, the size modifier to Hide and the skill bonuses of effects.
  int32_t SkillMisc(const TBaseSkill* skill, const std::string& parameter = std::string()) const;
  int32_t SkillKeyModifier(const TBaseSkill* skill) const;
  double TrainedSkillTotal(const TTrainedSkill* entry) const;
  double UntrainedSkillTotal(const TBaseSkill* skill) const;
  bool SkillOnSheet(const TBaseSkill* skill) const;

  // ---- magic -----------------------------------------------------------
  // Spells per day as text, with "+bonus" for bonus spells (e.g. "3+1").
  std::string SpellsPerDayText(const TTrainedClass* cls, int level) const;
  // Bonus spells of a level from the casting ability (none at level 0).
  int32_t BonusSpells(const TTrainedClass* cls, int level) const;
  // The extra slots shown after SpellsPerDayText: "+1" for a domain slot
  // (levels 1 and up) and "+1" for a specialist's extra spell.
  std::string SpellSlotExtraText(const TTrainedClass* cls, int level) const;
  int32_t KnownSpellLimit(const TTrainedClass* cls, int level) const;
  int32_t SpellDC(const TTrainedClass* cls, int level) const;
  bool CanSpecialise() const;
  bool CanSelectDomains() const;
  bool AlignmentForbidden(int n) const;

  // ---- equipment (shop and equipment pages) -----------------------------
  // Buys a copy of a catalogue item into the inventory; refused (notice "You
  // need more money if you want to buy that.") when the purse is short.
  bool Buy(const TDNDItem* item, bool free);
  // Removes an inventory item (and refunds its cost unless `free`).
  void Sell(TDNDItem* item, bool free);
  // The price of everything carried and equipped, in copper pieces.
  int64_t CarriedWorth() const;
  // Starting money of `gp` gold pieces: the purse holds what is left of it
  // after the price of what the character already carries (so the starting
  // gear is worth `gp` in all). Refused with a notice, the purse unchanged,
  // when what is carried is worth more.
  bool StartWithMoney(int32_t gp);
  // The two kinds of starting money the shop offers: the first class's
  // starting gold rolled, and the wealth for the character level (rolled at
  // 1st level, where the table gives the class's gold).
  bool TakeRolledGold();
  bool TakeWealthByLevel();
  // Moves an inventory item into kit 0..3; asks before a fourth weapon.
  // Returns false when the player cancelled or the arguments are invalid.
  bool Equip(TDNDItem* item, int kit);
  // Moves a kit item back into the inventory.
  void Unequip(TDNDItem* item, int kit);
  // n = -1: the unarmed strike; n >= 0: the n-th weapon of combat kit 1.
  TDNDItem* EquippedWeapon(int n);
  TDNDItem* WornArmor() const;
  TDNDItem* WornShield() const;
  // Validates DualWield and TwoHandedWield (switching both off after a
  // message when impossible) and describes the wielded weapons.
  std::string CheckWielding();
  // A weapon that takes both hands to use: one larger than the character
  // (a two-handed weapon), and every bow and crossbow but the hand crossbow,
  // whatever its size.
  bool NeedsBothHands(const TDNDItem* item) const;
  // The two check boxes of the equipment page: set the switch, then validate.
  std::string SetDualWield(bool on);
  std::string SetTwoHandedWield(bool on);
  int32_t WeaponAttackBonus(const TDNDItem* item, int hand);
  // The race's bonus to attacks with thrown weapons: race abilities named
  // "Thrown weapons +N".
  int32_t ThrownAttackBonus() const;
  int32_t WeaponDamageBonus(const TDNDItem* item, int hand) const;
  std::string WeaponAttackText(int n);
  std::string WeaponDamageText(int n);
  std::string WeaponCriticalText(int n);
  std::string WeaponRangeText(int n);
  std::string WeaponWeightText(int n);
  std::string WeaponSizeText(int n);
  bool HasWeaponFinesse(const TDNDItem* item) const;
  bool IsProficientWith(const TDNDItem* item) const;
  // Proficiency with the weapon proficiency entry of that name.
  bool IsProficientWithWeapon(const std::string& proficiency) const;
  bool HasWeaponFocus(const TDNDItem* item) const;
  bool HasWeaponSpecialization(const TDNDItem* item) const;
  bool HasTwoWeaponFighting() const;
  bool HasImprovedTwoWeaponFighting() const;
  bool HasAmbidexterity() const;
  bool HasImprovedCritical(const TDNDItem* item) const;
  // Learned (general or class bonus) or granted free.
  bool HasFeatOrFree(const TBaseFeat* feat) const;
  // No armour, or armour that is neither medium nor heavy (by its ArmorFeat).
  bool WearsLightOrNoArmour() const;
  // A two-weapon feat (Ambidexterity, Two-Weapon Fighting, Improved
  // Two-Weapon Fighting) that a class level grants free and that is not
  // learned: the 3.0 ranger's, which works in light or no armour only.
  bool FeatOnlyInLightArmour(const TBaseFeat* feat) const;
  bool OffHandIsLight();
  int32_t PrimaryHandPenalty();
  int32_t OffHandPenalty();
  int32_t UnarmedDamageDice() const;
  int32_t UnarmedDamageDie() const;
  // Load multiplier by size, as a real number (1/8 ... 16).
  double LoadMultiplier() const;
  int32_t LightLoad() const;
  int32_t MediumLoad() const;
  int32_t HeavyLoad() const;
  // Pounds carried: every item of the inventory and of the four combat kits.
  int32_t CarriedWeight() const;
  // The load of CarriedWeight by the carrying capacity.
  enum class TLoad { Light, Medium, Heavy, Overloaded };
  TLoad CarriedLoad() const;
  // The load's limits (Table: Carrying Loads): highest Dexterity bonus to
  // armour class (-1 none), check penalty (0 or negative), speed for a 30-
  // and a 20-foot walker (0: not slowed).
  int32_t LoadMaxDexBonus() const;
  int32_t LoadCheckPenalty() const;
  int32_t LoadSpeed(int32_t raceSpeed) const;
  // "53 lb., medium load: Dex at most +3, check -3", as the sheet prints it.
  std::string LoadText() const;
  // A monk (a class with Wisdom to armour class) in armour or with a medium or
  // heavy load: no Wisdom or class bonus to armour class, no fast movement,
  // unarmed attacks at the base attack.
  bool MonkBonusesLost() const;
  // Armour class that the monk's classes grant by level.
  int32_t MonkClassArmorClass() const;

  // What the model's requirement checks ask of a character.
  bool IsCharacter() const override { return true; }
  const TFeatList* CharacterLearnedFeats() const override { return &LearnedFeats; }
  const TClassList* CharacterClasses() const override { return &Classes; }

private:
  std::optional<std::string> FSavedBytes;
  void WireChanges();
  void Changed();
  void DestroyClassesAndFeats();
  void ClearItems();
  void SeparateSkillBonuses(const std::vector<std::pair<TBaseSkill*, double>>& chosen);
  void WriteBody(TDNDStream& stream);
  void ReadBody(TDNDStream& stream);
  void WritePurse(TDNDStream& stream) const;
  void ReadPurse(TDNDStream& stream);
  int32_t Load(int column) const;
  // ClassSkillPoints of a class with `before` levels (race and earlier
  // classes) ahead of it; `increases` is the ability increases taken, found
  // on first need.
  int32_t ClassSkillPoints(const TTrainedClass* cls, bool isFirst, int32_t before, int& increases) const;
  int32_t IntelligenceModifierAtLevel(int32_t level, int increases) const;
  bool OffHandIsLightFor(const TDNDItem* offHand) const;

  std::unique_ptr<TDNDItem> UnarmedStrike;
};
