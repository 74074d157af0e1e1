#include "character/DNDCharacter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "character/DNDCharacterTables.h"
#include "model/DNDRandom.h"
#include "model/DNDUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// One flag for every character: the change events fired while totals are
// rebuilt lead back to a refresh that asks for another recalculation.
bool gRecalculating = false;

std::int32_t RoundHalfEven(double value) {
  double r = std::nearbyint(value);
  if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
    throw EIntOverflow();
  return static_cast<std::int32_t>(r);
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string AlignmentName(std::int32_t alignment) {
  for (int n = 0; n < 9; ++n)
    if (alignment == AlignmentCode(n)) return AlignmentNames[static_cast<std::size_t>(n)];
  return std::string();
}

std::int32_t AlignmentCode(int n) {
  if (n < 0 || n > 8) return 0;
  return static_cast<std::int32_t>(1) << (n + 1);
}

// ---- life cycle -----------------------------------------------------------------

TCharacter::TCharacter() {
  BaseEffects.Abilities.Strength = 10;
  BaseEffects.Abilities.Dexterity = 10;
  BaseEffects.Abilities.Constitution = 10;
  BaseEffects.Abilities.Intelligence = 10;
  BaseEffects.Abilities.Wisdom = 10;
  BaseEffects.Abilities.Charisma = 10;
  WireChanges();
}

TCharacter::~TCharacter() {
  // Listeners must not hear a character that is going away.
  OnChange = nullptr;
  BaseEffects.OnChange = nullptr;
  Classes.OnChange = nullptr;
  DestroyClassesAndFeats();
  ClearItems();
  SkillBonuses.FreeAll();
}

void TCharacter::WireChanges() {
  BaseEffects.OnChange = [this] { Changed(); };
  Classes.OnChange = [this] { Changed(); };
}

void TCharacter::Changed() {
  if (OnChange) OnChange();
}

void TCharacter::DestroyClassesAndFeats() {
  // Taken out of their lists first: an entry destroyed while still listed
  // searches its list to leave it, which grows with the square of the count.
  Classes.FreeAll();
  LearnedFeats.FreeAll();
}

void TCharacter::ClearItems() {
  Inventory.FreeAll();
  for (TItemList& kit : CombatKits) kit.FreeAll();
}

void TCharacter::Reset() {
  ClearEffects();
  SkillBonuses.FreeAll();
  Prerequisites.Clear();  // a character has no requirements of its own
  RollMethod = 0;
  SetName(std::string());
  SetDescription(std::string());
  Gender = 0;
  BaseEffects.ClearEffects();
  Specialisation.clear();
  ProhibitedSchools.clear();
  ReservedText.clear();
  ExcludedDomains.clear();
  Money.Clear();
  ClearItems();
  // Index 0 is the world's placeholder domain; a smaller world gives empty names.
  const TDomainList& domains = World().Domains;
  Domain1 = domains.Count() > 1 ? domains.Items(1)->GetName() : std::string();
  Domain2 = domains.Count() > 2 ? domains.Items(2)->GetName() : std::string();
  DestroyClassesAndFeats();
  Race = nullptr;
  Alignment = 0;
  AbilityIncreases.fill(0);
  TAbilities& base = BaseEffects.Abilities;
  base.Strength = base.Dexterity = base.Constitution = 10;
  base.Intelligence = base.Wisdom = base.Charisma = 10;
  Changed();
}

// ---- editing ----------------------------------------------------------------------

void TCharacter::SetRace(TBaseRace* race) {
  if (race == Race) return;
  const std::int32_t points = AbilityBonusPoints();
  Race = race;
  MarkNewLevelUpPoints(points);  // a race may count as levels
  Changed();
}

TTrainedClass* TCharacter::FindClass(const TBaseClass* cls) const {
  return Classes.FindByClass(cls);
}

TTrainedClass* TCharacter::AddClass(TBaseClass* cls) {
  if (TTrainedClass* existing = Classes.FindByClass(cls)) return existing;
  auto* trained = new TTrainedClass(cls, &Classes);
  if (Classes.Count() == 1) RollStartingMoney();
  Changed();
  return trained;
}

TTrainedClass* TCharacter::ClassRequiring(const TTrainedClass* cls) const {
  if (!cls) return nullptr;
  const std::string name = Lower(cls->GetName());
  for (TTrainedClass* other : Classes)
    if (other != cls && !other->CasterClassName.empty() && Lower(other->CasterClassName) == name)
      return other;
  return nullptr;
}

bool TCharacter::RemoveClass(TTrainedClass* cls) {
  if (!cls || !Classes.Contains(cls)) return false;
  if (const TTrainedClass* other = ClassRequiring(cls)) {
    const std::string name = other->GetName();
    UserInterface().ShowMessage("The " + name + " requires this class. Please remote " + name + " first.");
    return false;
  }
  delete cls;  // leaves the list on its own
  Changed();
  return true;
}

void TCharacter::RollStartingMoney() {
  // Refused before the purse is touched: a refusal changes nothing.
  const std::int32_t gold = RollStartingGold();
  Money.Clear();
  Money.Gold = gold;
}

std::int32_t TCharacter::RollStartingGold() const {
  const TBaseClass* cls = Classes.Empty() ? nullptr : Classes.First()->BaseClass;
  if (!cls) return 0;
  if (cls->GoldDice > TBaseClass::MaxGoldDice) throw DNDException("Gold dice count above 1000");
  std::int32_t sum = 0;
  if (cls->GoldDie >= 1)
    for (std::int32_t i = 0; i < cls->GoldDice; ++i) sum = CheckedAdd(sum, RollDie(cls->GoldDie));
  return CheckedMul(sum, cls->GoldMultiplier);
}

TTrainedSkill* TCharacter::AddSkillRank(TBaseClass* cls, TBaseSkill* skill, const std::string& parameter) {
  TTrainedClass* trained = FindClass(cls);
  if (!trained) return nullptr;
  for (TTrainedSkill* entry : trained->BoughtSkills)
    if (entry->Skill == skill && entry->Parameter == parameter) return entry;
  auto* entry = new TTrainedSkill(skill, &trained->BoughtSkills);
  entry->CrossClass = CrossClassForAll(skill);
  entry->Parameter = parameter;
  Changed();
  return entry;
}

void TCharacter::RefreshCrossClass() {
  for (TTrainedClass* cls : Classes)
    for (TTrainedSkill* entry : cls->BoughtSkills) entry->CrossClass = CrossClassForAll(entry->Skill);
}

TTrainedFeat* TCharacter::FindLearnedFeat(const TBaseFeat* feat, const std::string& parameter,
                                          bool& alreadyFree) const {
  alreadyFree = false;
  if (!feat) return nullptr;
  const bool unique = (feat->ParameterSources & psDoNotForceUniques) == 0;
  if (unique && FreeFeats.Contains(feat)) {
    alreadyFree = true;
    return nullptr;
  }
  // A feat that may be taken again is never found, so it can be learned once more.
  if (!unique) return nullptr;
  return HasFeat(feat, parameter);
}

TTrainedFeat* TCharacter::HasFeat(const TBaseFeat* feat, const std::string& parameter) const {
  TTrainedFeat* found = nullptr;
  for (TTrainedFeat* entry : LearnedFeats)
    if (entry->Feat == feat && entry->Parameter == parameter) found = entry;
  for (TTrainedClass* cls : Classes)
    for (TTrainedFeat* entry : cls->LearnedBonusFeats)
      if (entry->Feat == feat && entry->Parameter == parameter) found = entry;
  return found;
}

TTrainedFeat* TCharacter::LearnFeat(TBaseFeat* feat, const std::string& parameter) {
  bool alreadyFree = false;
  if (TTrainedFeat* found = FindLearnedFeat(feat, parameter, alreadyFree)) return found;
  if (alreadyFree || !feat) return nullptr;
  auto* entry = new TTrainedFeat(feat, &LearnedFeats);
  entry->Parameter = parameter;
  return entry;
}

TTrainedFeat* TCharacter::LearnBonusFeat(TBaseFeat* feat, const std::string& parameter, TTrainedClass* cls) {
  if (!cls) return nullptr;
  bool alreadyFree = false;
  if (TTrainedFeat* found = FindLearnedFeat(feat, parameter, alreadyFree)) return found;
  if (alreadyFree || !feat) return nullptr;
  auto* entry = new TTrainedFeat(feat, &cls->LearnedBonusFeats);
  entry->Parameter = parameter;
  return entry;
}

void TCharacter::AddLanguage(TLanguage* language) {
  if (language && !BaseEffects.FreeLanguages.Contains(language)) BaseEffects.FreeLanguages.Add(language);
}

void TCharacter::RemoveLanguage(TLanguage* language) {
  BaseEffects.FreeLanguages.Extract(language);
}

TTrainedSpell* TCharacter::AddSpell(TBaseClass* cls, TBaseSpell* spell, std::int32_t spellLevel) {
  TTrainedClass* trained = FindClass(cls);
  if (!trained) return nullptr;
  TTrainedSpell* found = nullptr;
  for (TTrainedSpell* entry : trained->KnownSpells)
    if (entry->Spell == spell) found = entry;
  if (found) return found;
  auto* entry = new TTrainedSpell(spell, &trained->KnownSpells);
  entry->SpellLevel = spellLevel;
  Changed();
  return entry;
}

void TCharacter::FillAutomaticSpells(TTrainedClass* cls) {
  if (!cls || !cls->BaseClass || !cls->BaseClass->AllClassSpells) return;
  cls->KnownSpells.FreeAll();
  for (TBaseSpell* spell : World().Spells) {
    if (!CanCastWith(*spell, *cls)) continue;
    auto* entry = new TTrainedSpell(spell, &cls->KnownSpells);
    entry->SpellLevel = SpellLevelFor(*spell, *cls);
  }
}

bool TCharacter::Recalculating() { return gRecalculating; }

void TCharacter::Recalculate() {
  if (gRecalculating) return;
  struct Guard {
    Guard() { gRecalculating = true; }
    ~Guard() { gRecalculating = false; }
  } guard;

  ClearEffects();
  CheckRequirements(*this);  // finds nothing; clears the notice panel
  AddEffects(*this, BaseEffects);
  if (Race) AddEffects(*this, *Race);
  if (Abilities.Intelligence < 3) Abilities.SetIntelligence(3);
  Classes.ApplyAll(*this);
  ApplyMulticlassAttacks();
  if (Abilities.Intelligence < 3) Abilities.SetIntelligence(3);
  // At most five increases exist, whatever a file says about the levels.
  const int increases = std::min<std::int32_t>(AbilityBonusPoints(), 5);
  for (int i = 0; i < increases; ++i) {
    const std::int32_t index = AbilityIncreases[static_cast<std::size_t>(i)];
    if (index < 0 || index > 5) continue;
    Abilities.Set(index, CheckedAdd(Abilities.Get(index), 1));
  }
  std::vector<std::pair<TBaseSkill*, double>> chosenSkills;
  std::unordered_set<const TBaseFeat*> learnedFeats;
  auto learned = [&](const TTrainedFeat* entry) {
    if (!entry->Feat) return;
    learnedFeats.insert(entry->Feat);
    AddEffects(*this, *entry->Feat);
    // A feat whose parameter names a skill (Skill Focus) gives its entries
    // without a skill to that skill.
    TBaseSkill* chosen = entry->Parameter.empty() ? nullptr : World().FindSkill(entry->Parameter);
    if (!chosen) return;
    for (TTrainedSkill* e : entry->Feat->Skills)
      if (!e->Skill || e->Skill->GetName().empty()) chosenSkills.emplace_back(chosen, e->GetDisplayValue());
  };
  for (TTrainedFeat* entry : LearnedFeats) learned(entry);
  for (TTrainedClass* cls : Classes)
    for (TTrainedFeat* entry : cls->LearnedBonusFeats) learned(entry);
  for (TDNDItem* item : CombatKits[0]) AddEffects(*this, *item);
  // A granted feat gives what it says as a learned one does, once: a feat
  // the world grants after the character learned it counts once, unless it
  // may be taken again. Granted feats may grant feats in turn; the list
  // grows while it is read.
  std::unordered_set<const TBaseFeat*> applied;
  for (int i = 0; i < FreeFeats.Count(); ++i) {
    const TBaseFeat* feat = FreeFeats.Items(i);
    if (!feat || !applied.insert(feat).second) continue;
    const bool repeatable = (feat->ParameterSources & psDoNotForceUniques) != 0;
    if (!repeatable && learnedFeats.count(feat)) continue;
    AddEffects(*this, *feat);
  }
  SeparateSkillBonuses(chosenSkills);
}

void TCharacter::SeparateSkillBonuses(const std::vector<std::pair<TBaseSkill*, double>>& chosen) {
  // The gathered entries hold ranks and bonuses together: the ranks are the
  // classes' bought entries, everything else is a bonus.
  SkillBonuses.FreeAll();
  SkillBonuses.AddSkills(Skills);
  Skills.FreeAll();
  for (TTrainedClass* cls : Classes) Skills.AddSkills(cls->BoughtSkills);
  for (TTrainedSkill* ranks : Skills)
    for (TTrainedSkill* bonus : SkillBonuses)
      if (bonus->Skill == ranks->Skill && bonus->Parameter == ranks->Parameter) {
        bonus->Ranks -= ranks->Ranks;
        break;
      }
  for (const auto& [skill, value] : chosen) {
    TTrainedSkill probe(skill, nullptr);
    probe.Ranks = value;
    SkillBonuses.AddSkill(probe);
  }
  // Entries without a skill were only there for a chosen skill; nothing is
  // left of a bonus that is 0.
  std::vector<TTrainedSkill*> empty;
  for (TTrainedSkill* bonus : SkillBonuses)
    if (!bonus->Skill || bonus->Skill->GetName().empty() || std::fabs(bonus->Ranks) < 1e-9) empty.push_back(bonus);
  for (TTrainedSkill* bonus : empty) delete bonus;
}

void TCharacter::ApplyMulticlassAttacks() {
  if (Classes.Count() < 2) return;
  const std::int32_t b = Points.GetToHit(0);
  if (b < 6) return;
  // Above +20 the same steps continue; the fifth attack is never set here.
  Points.SetToHit(1, std::max(Points.GetToHit(1), b - 5));
  if (b >= 11) Points.SetToHit(2, std::max(Points.GetToHit(2), b - 10));
  if (b >= 16) Points.SetToHit(3, std::max(Points.GetToHit(3), b - 15));
}

// ---- levels and abilities -------------------------------------------------------------

std::int32_t TCharacter::ClassLevelTotal() const {
  if (Classes.Empty()) return 0;
  std::int32_t total = 0;
  for (TTrainedClass* cls : Classes) total = CheckedAdd(total, cls->Level);
  if (Race) total = CheckedAdd(total, Race->Points.Level);
  return total;
}

std::int32_t TCharacter::CharacterLevel() const {
  std::int32_t level = ClassLevelTotal();
  if (Race) level = CheckedAdd(level, Race->LevelCost);
  return level;
}

std::int32_t TCharacter::AbilityBonusPoints() const { return ClassLevelTotal() / 4; }

void TCharacter::MarkNewLevelUpPoints(std::int32_t pointsBefore) {
  const std::int32_t now = std::min<std::int32_t>(AbilityBonusPoints(), 5);
  for (std::int32_t i = std::max<std::int32_t>(pointsBefore, 0); i < now; ++i)
    AbilityIncreases[static_cast<std::size_t>(i)] = LevelUpPointNotChosen;
}

std::int32_t TCharacter::AbilityScore(int index) const {
  switch (index) {
    case 0: return Abilities.Strength;
    case 1: return Abilities.Dexterity;
    case 2: return Abilities.Constitution;
    case 3: return Abilities.Intelligence;
    case 4: return Abilities.Wisdom;
    default: return Abilities.Charisma;
  }
}

std::int32_t TCharacter::AbilityModifier(int index) const { return ::AbilityModifier(AbilityScore(index)); }

std::int32_t TCharacter::RaceSize() const { return Race ? Race->Size : 4; }

std::int32_t TCharacter::SizeModifier() const {
  const std::int32_t size = RaceSize();
  if (size < 0 || size > 8) return 0;
  return chartables::kSizeModifier[size];
}

std::int32_t TCharacter::MovementSpeed() const {
  std::int32_t v = Points.Speed;
  const TTrainedClass* monk = nullptr;
  for (TTrainedClass* cls : Classes)
    if (cls->BaseClass && cls->BaseClass->MonkAttacks) {
      monk = cls;
      break;
    }
  // Without a race the usual Medium-size speed of 30 feet stands in.
  const std::int32_t r = Race ? Race->Points.Speed : 30;
  // Above the heavy load a character only staggers along.
  const TLoad load = CarriedLoad();
  if (load == TLoad::Overloaded) return std::min<std::int32_t>(v, 5);
  const TDNDItem* armor = WornArmor();
  // Speed that class levels grant (the barbarian's fast movement) is lost in
  // heavy armour or with a heavy load.
  if (load == TLoad::Heavy || (armor && Lower(armor->ArmorFeat).find("heavy") != std::string::npos))
    for (TTrainedClass* cls : Classes) v = CheckedSub(v, cls->Points.Speed);
  // The armour's two speed columns hold the speed in it for a 30- and a 20-foot
  // wearer; 0 means the armour does not slow. The load has the same columns;
  // the worse of the two counts.
  std::int32_t slowed = !armor ? 0 : (r >= 30 ? armor->SpeedPenalty30 : armor->SpeedPenalty20);
  const std::int32_t byLoad = LoadSpeed(r);
  if (byLoad > 0 && (slowed <= 0 || byLoad < slowed)) slowed = byLoad;
  if (slowed > 0) {
    // The slowing scales from the column the race's speed falls in (a 40-foot
    // race in medium armour: 30); fast movement is lost then.
    const std::int32_t column = r >= 30 ? 30 : 20;
    const std::int32_t slowing = std::max<std::int32_t>(0, CheckedSub(column, slowed));
    // Armour slows to 5 feet at the least, and never speeds anyone up.
    return std::max(std::min<std::int32_t>(v, 5), CheckedSub(v, slowing));
  }
  if (!monk || MonkBonusesLost()) return v;
  const int row = Clamp(monk->Level / 3, 0, 6);
  const std::int32_t table = chartables::kMonkSpeed[row][chartables::MonkSpeedColumn(r)];
  return CheckedAdd(v, CheckedSub(table, r));
}

// ---- armour class, saves, initiative, hit points ---------------------------------------

std::int32_t TCharacter::DexterityToAC() const {
  std::int32_t dex = AbilityModifier(1);
  // A negative maximum (-1) is the item's "no limit".
  if (const TDNDItem* armor = WornArmor())
    if (armor->MaxDexBonus >= 0) dex = std::min(dex, armor->MaxDexBonus);
  const std::int32_t byLoad = LoadMaxDexBonus();
  if (byLoad >= 0) dex = std::min(dex, byLoad);
  return dex;
}

std::int32_t TCharacter::MonkClassArmorClass() const {
  std::int32_t ac = 0;
  for (TTrainedClass* cls : Classes)
    if (cls->BaseClass && cls->BaseClass->WisdomToArmorClass) ac = CheckedAdd(ac, cls->Points.ArmorClass);
  return ac;
}

bool TCharacter::MonkBonusesLost() const {
  bool monk = false;
  for (TTrainedClass* cls : Classes) monk = monk || (cls->BaseClass && cls->BaseClass->WisdomToArmorClass);
  if (!monk) return false;
  const TLoad load = CarriedLoad();
  return WornArmor() != nullptr || load != TLoad::Light;
}

std::int32_t TCharacter::WisdomToAC() const {
  bool monk = false;
  for (TTrainedClass* cls : Classes) monk = monk || (cls->BaseClass && cls->BaseClass->WisdomToArmorClass);
  if (!monk || MonkBonusesLost()) return 0;
  // Wisdom and the class bonus count only while together above 0.
  return std::max(AbilityModifier(4), -MonkClassArmorClass());
}

std::int32_t TCharacter::ArmorAC() const {
  const TDNDItem* armor = WornArmor();
  return armor ? armor->ArmorBonus : 0;
}

std::int32_t TCharacter::ShieldAC() const {
  const TDNDItem* shield = WornShield();
  return shield ? shield->ArmorBonus : 0;
}

std::int32_t TCharacter::ArmorClassMisc() const {
  // Everything gathered beyond the race's base: feats, class levels, items.
  const std::int32_t base = Race ? Race->Points.ArmorClass : 0;
  std::int32_t misc = CheckedAdd(WisdomToAC(), CheckedSub(Points.ArmorClass, base));
  if (MonkBonusesLost()) misc = CheckedSub(misc, MonkClassArmorClass());
  return misc;
}

std::int32_t TCharacter::TotalArmorClass() const {
  std::int32_t ac = DexterityToAC();
  ac = CheckedAdd(ac, Points.ArmorClass);
  if (MonkBonusesLost()) ac = CheckedSub(ac, MonkClassArmorClass());
  ac = CheckedAdd(ac, WisdomToAC());
  ac = CheckedAdd(ac, ShieldAC());
  ac = CheckedAdd(ac, ArmorAC());
  return CheckedAdd(ac, SizeModifier());
}

std::int32_t TCharacter::SaveBonusFromCharisma() const {
  // Divine grace adds a bonus; a low Charisma takes nothing away.
  for (TTrainedClass* cls : Classes)
    if (cls->BaseClass && cls->BaseClass->CharismaToSaves) return std::max<std::int32_t>(0, AbilityModifier(5));
  return 0;
}

std::int32_t TCharacter::FortitudeSave() const {
  return CheckedAdd(CheckedAdd(AbilityModifier(2), Saves.Fortitude), SaveBonusFromCharisma());
}

std::int32_t TCharacter::ReflexSave() const {
  return CheckedAdd(CheckedAdd(AbilityModifier(1), Saves.Reflex), SaveBonusFromCharisma());
}

std::int32_t TCharacter::WillSave() const {
  return CheckedAdd(CheckedAdd(AbilityModifier(4), Saves.Willpower), SaveBonusFromCharisma());
}

std::int32_t TCharacter::InitiativeMisc() const { return Points.Initiative; }

std::int32_t TCharacter::InitiativeBonus() const {
  return CheckedAdd(AbilityModifier(1), InitiativeMisc());
}

std::int32_t TCharacter::HitPointsBase() const {
  std::int32_t total = 0;
  bool first = true;
  for (TTrainedClass* cls : Classes) {
    const int top = std::min<std::int32_t>(cls->Level, TBaseClass::LevelCount);
    for (int k = 1; k <= top; ++k) {
      if (first) {
        total = CheckedAdd(total, std::max(1, cls->BaseClass ? cls->BaseClass->HitDie : 0));
        first = false;
      } else {
        total = CheckedAdd(total, std::max(1, cls->HitPointRoll(k)));
      }
    }
  }
  return total;
}

std::int32_t TCharacter::HitPointsTotal() const {
  const std::int32_t c = AbilityModifier(2);
  std::int32_t total = 0;
  bool first = true;
  for (TTrainedClass* cls : Classes) {
    const int top = std::min<std::int32_t>(cls->Level, TBaseClass::LevelCount);
    for (int k = 1; k <= top; ++k) {
      std::int32_t die = first ? (cls->BaseClass ? cls->BaseClass->HitDie : 0) : cls->HitPointRoll(k);
      first = false;
      total = CheckedAdd(total, std::max(1, CheckedAdd(die, c)));
    }
  }
  // Toughness and items add their hit points on top of the dice.
  return CheckedAdd(total, HitPointsMisc());
}

std::int32_t TCharacter::HitPointsMisc() const { return Points.HitPoints; }

std::int32_t TCharacter::HitPointsFromConstitution() const {
  std::int32_t levels = 0;
  for (TTrainedClass* cls : Classes)
    levels = CheckedAdd(levels, Clamp(cls->Level, 0, TBaseClass::LevelCount));
  return CheckedMul(AbilityModifier(2), levels);
}

// ---- attacks -----------------------------------------------------------------------------

std::int32_t TCharacter::BaseAttack(int i) const { return Points.GetToHit(i); }

std::int32_t TCharacter::UnarmedBaseAttack(int i) const {
  // Every class without an unarmed progression adds -1 at its first level, so two
  // such classes sum to -2: any negative first value means "none", not only -1.
  // A monk in armour strikes at the base attack.
  if (Points.GetBareHandToHit(0) >= 0 && !MonkBonusesLost()) return Points.GetBareHandToHit(i);
  return BaseAttack(i);
}

std::string TCharacter::BaseAttackText() const {
  std::string text;
  for (int i = 0; i < TOtherPoints::AttackCount; ++i) {
    const std::int32_t value = BaseAttack(i);
    if (value < 0) continue;
    if (i > 0) text += "/";
    text += std::to_string(value);
  }
  return text;
}

std::int32_t TCharacter::MeleeAttack() const {
  return CheckedAdd(CheckedAdd(BaseAttack(0), AbilityModifier(0)), SizeModifier());
}

std::int32_t TCharacter::RangedAttack() const {
  return CheckedAdd(CheckedAdd(BaseAttack(0), AbilityModifier(1)), SizeModifier());
}

// ---- skills, feats, languages -----------------------------------------------------------------

namespace {
constexpr int IncreasesNotFound = -1;
}  // namespace

std::int32_t TCharacter::ClassSkillPoints(const TTrainedClass* cls) const {
  if (Classes.Empty() || !cls) return 0;
  // The file keeps no order of levels across classes: they are taken class by
  // class in list order, after the race's own levels.
  std::int32_t before = Race ? Race->Points.Level : 0;
  for (TTrainedClass* other : Classes) {
    if (other == cls) break;
    before = CheckedAdd(before, Clamp(other->Level, 0, TBaseClass::LevelCount));
  }
  int increases = IncreasesNotFound;
  return ClassSkillPoints(cls, Classes.First() == cls, before, increases);
}

std::vector<std::int32_t> TCharacter::SkillPointsByClass() const {
  std::vector<std::int32_t> points;
  points.reserve(static_cast<std::size_t>(Classes.Count()));
  std::int32_t before = Race ? Race->Points.Level : 0;
  int increases = IncreasesNotFound;
  const TTrainedClass* previous = nullptr;
  for (TTrainedClass* cls : Classes) {
    if (previous) before = CheckedAdd(before, Clamp(previous->Level, 0, TBaseClass::LevelCount));
    points.push_back(ClassSkillPoints(cls, !previous, before, increases));
    previous = cls;
  }
  return points;
}

std::int32_t TCharacter::ClassSkillPoints(const TTrainedClass* cls, bool isFirst, std::int32_t before,
                                          int& increases) const {
  auto levelPoints = [&](int k) -> std::int32_t {
    if (!cls->BaseClass || k < 1 || k > TBaseClass::LevelCount) return 0;
    return cls->BaseClass->LevelAt(k).Points.SkillPoints;
  };
  std::int32_t points = 0;
  const int top = std::min<std::int32_t>(cls->Level, TBaseClass::LevelCount);
  if (top >= 1 && increases == IncreasesNotFound) increases = std::min<std::int32_t>(AbilityBonusPoints(), 5);
  for (int k = 1; k <= top; ++k) {
    const std::int32_t perLevel =
        CheckedAdd(IntelligenceModifierAtLevel(CheckedAdd(before, k), increases), levelPoints(k));
    // Only the character's very first level counts four times.
    if (isFirst && k == 1)
      points = CheckedAdd(points, std::max(1, CheckedMul(4, perLevel)));
    else
      points = CheckedAdd(points, std::max(1, perLevel));
  }
  if (isFirst && Race && (Race->RaceFlags & rfBonusSkillPoint))
    points = CheckedAdd(points, CheckedSub(ClassLevelTotal(), 1));
  if (Race && isFirst) points = CheckedAdd(points, Race->Points.SkillPoints);
  return points;
}

std::int32_t TCharacter::TotalSkillPoints() const {
  std::int32_t total = 0;
  for (std::int32_t points : SkillPointsByClass()) total = CheckedAdd(total, points);
  return total;
}

std::int32_t TCharacter::RanksSpentInClass(const TTrainedClass* cls) const {
  if (!cls) return 0;
  std::int32_t total = 0;
  for (TTrainedSkill* entry : cls->BoughtSkills) total = CheckedAdd(total, RoundHalfEven(entry->Ranks));
  return total;
}

std::int32_t TCharacter::RanksSpent() const {
  std::int32_t total = 0;
  for (TTrainedClass* cls : Classes) total = CheckedAdd(total, RanksSpentInClass(cls));
  return total;
}

double TCharacter::RanksHeld(const TBaseSkill* skill) const {
  const TTrainedSkill* entry = Skills.FindBySkill(skill);
  return entry ? entry->Ranks : 0.0;
}

std::int32_t TCharacter::IntelligenceModifierAtLevel(std::int32_t level) const {
  return IntelligenceModifierAtLevel(level, std::min<std::int32_t>(AbilityBonusPoints(), 5));
}

std::int32_t TCharacter::IntelligenceModifierAtLevel(std::int32_t level, int increases) const {
  std::int32_t score = Abilities.Intelligence;
  // An increase counts from the level it is taken at (4, 8, ...), never earlier.
  for (int i = 0; i < increases; ++i)
    if (AbilityIncreases[static_cast<std::size_t>(i)] == 3 && 4 * (i + 1) > level) score = CheckedSub(score, 1);
  return ::AbilityModifier(score);
}

double TCharacter::MaxRanks(const TBaseSkill* skill) const {
  // Ranks are bounded by the whole character's level; a class skill of any class
  // lifts the bound for all of them. Skills no class offers stay closed.
  bool main = false;
  bool cross = false;
  for (TTrainedClass* cls : Classes) {
    if (!cls->BaseClass) continue;
    if (cls->BaseClass->MainSkills.Contains(skill)) main = true;
    if (cls->BaseClass->CrossClassSkills.Contains(skill)) cross = true;
  }
  if (!main && !cross) return 0.0;
  const double bound = static_cast<double>(ClassLevelTotal()) + 3.0;
  return main ? bound : bound / 2.0;
}

bool TCharacter::CrossClassForAll(const TBaseSkill* skill) const {
  for (TTrainedClass* cls : Classes)
    if (!IsCrossClassSkill(*cls, skill)) return false;
  return true;
}

std::int32_t TCharacter::FeatAllowance() const {
  const std::int32_t l = ClassLevelTotal();
  std::int32_t feats = CheckedAdd(CheckedAdd(Points.Feats, std::max(0, l / 3)), 1);
  if (Race) {
    for (TTrainedClass* cls : Classes) {
      if (!cls->BaseClass) continue;
      const int top = std::min<std::int32_t>(cls->Level, TBaseClass::LevelCount);
      for (int k = 1; k <= top; ++k) feats = CheckedAdd(feats, cls->BaseClass->LevelAt(k).Points.Feats);
    }
  }
  return feats;
}

std::int32_t TCharacter::LearnedFeatCount() const { return LearnedFeats.Count(); }

std::int32_t TCharacter::BonusFeatAllowance(const TTrainedClass* cls) const {
  return cls ? cls->Points.BonusFeatCount : 0;
}

std::int32_t TCharacter::BonusFeatsLearned(const TTrainedClass* cls) const {
  return cls ? cls->LearnedBonusFeats.Count() : 0;
}

std::int32_t TCharacter::ClassAbilitiesChosen(const TTrainedClass* cls) const {
  return cls ? cls->OptionalAbilitiesChosen() : 0;
}

std::int32_t TCharacter::GrantedLanguageCount() const {
  std::int32_t granted = 0;
  const TLanguageList& learned = BaseEffects.FreeLanguages;
  // A few learned languages: the plain search. Many: one set of them, so
  // that the count grows with the two lengths rather than their product.
  if (learned.Count() <= 16) {
    for (TLanguage* language : FreeLanguages)
      if (!learned.Contains(language)) ++granted;
    return granted;
  }
  const std::unordered_set<const TPrimalDNDObject*> held(learned.Raw().begin(), learned.Raw().end());
  for (TLanguage* language : FreeLanguages)
    if (!held.count(language)) ++granted;
  return granted;
}

std::int32_t TCharacter::LanguageAllowance() const {
  // Callers subtract every language spoken, so the granted ones are counted in.
  return CheckedAdd(GrantedLanguageCount(), std::max(0, AbilityModifier(3)));
}

std::int32_t TCharacter::SkillKeyModifier(const TBaseSkill* skill) const {
  return skill ? AbilityModifier(skill->KeyAbility) : 0;
}

std::int32_t TCharacter::ArmorCheckPenalty() const {
  std::int32_t penalty = 0;
  // Stored as a negative number; a positive one would be a bonus, never meant.
  for (const TDNDItem* item : {WornArmor(), WornShield()})
    if (item && item->CheckPenalty < 0) penalty = CheckedAdd(penalty, item->CheckPenalty);
  // Armour and load do not stack: the worse figure counts.
  return std::min(penalty, LoadCheckPenalty());
}

std::int32_t TCharacter::SkillSynergyBonus(const TBaseSkill* skill) const {
  if (!skill) return 0;
  std::int32_t bonus = 0;
  for (TBaseSkill* source : World().Skills) {
    if (source == skill) continue;
    // Each field is a skill of its own: Knowledge (arcana) and Knowledge
    // (local) help only what their own entries name, each once. An entry
    // without a field is helped once by any one field with the ranks.
    bool anyField = false;
    std::vector<const std::string*> fields;
    for (int i = 0; i < source->Synergies.Count(); ++i) {
      if (source->Synergies.Items(i) != skill) continue;
      const std::string& field = source->SynergyField(i);
      for (TTrainedSkill* entry : Skills) {
        if (entry->Skill != source || entry->Ranks < 5.0) continue;
        if (field.empty()) {
          anyField = true;
        } else if (entry->Parameter == field &&
                   std::none_of(fields.begin(), fields.end(), [&](const std::string* f) { return *f == field; })) {
          fields.push_back(&field);
        }
      }
    }
    const std::int32_t helps = std::max<std::int32_t>(anyField ? 1 : 0, static_cast<std::int32_t>(fields.size()));
    bonus = CheckedAdd(bonus, CheckedMul(2, helps));
  }
  return bonus;
}

std::int32_t TCharacter::SkillSizeModifier(const TBaseSkill* skill) const {
  if (!skill || Lower(skill->GetName()) != "hide") return 0;
  const std::int32_t size = RaceSize();
  if (size < 0 || size > 8) return 0;
  return (4 - size) * 4;  // Small +4 ... Fine +16, Large -4 ... Colossal -16
}

std::int32_t TCharacter::SkillBonus(const TBaseSkill* skill, const std::string& parameter) const {
  if (!skill) return 0;
  double bonus = 0.0;
  for (TTrainedSkill* entry : SkillBonuses)
    if (entry->Skill == skill && (entry->Parameter.empty() || entry->Parameter == parameter)) bonus += entry->Ranks;
  return RoundHalfEven(bonus);
}

std::int32_t TCharacter::SkillMisc(const TBaseSkill* skill, const std::string& parameter) const {
  if (!skill) return 0;
  std::int32_t misc = CheckedAdd(SkillSynergyBonus(skill), SkillSizeModifier(skill));
  misc = CheckedAdd(misc, SkillBonus(skill, parameter));
  if (skill->ArmorCheckPenalty) {
    const std::int32_t penalty = ArmorCheckPenalty();
    misc = CheckedAdd(misc, Lower(skill->GetName()) == "swim" ? CheckedMul(2, penalty) : penalty);
  }
  return misc;
}

double TCharacter::TrainedSkillTotal(const TTrainedSkill* entry) const {
  if (!entry) return 0.0;
  return SkillKeyModifier(entry->Skill) + entry->Ranks + SkillMisc(entry->Skill, entry->Parameter);
}

double TCharacter::UntrainedSkillTotal(const TBaseSkill* skill) const {
  return SkillKeyModifier(skill) + SkillMisc(skill);
}

bool TCharacter::SkillOnSheet(const TBaseSkill* skill) const {
  if (!skill) return false;
  if (Skills.FindBySkill(skill)) return true;
  if (skill->TrainedOnly) return false;
  for (TTrainedClass* cls : Classes)
    if (cls->BaseClass && (cls->BaseClass->MainSkills.Contains(skill) ||
                           cls->BaseClass->CrossClassSkills.Contains(skill)))
      return true;
  return false;
}

// ---- magic -----------------------------------------------------------------------------------

namespace {
bool ValidSpellLevel(int level) { return level >= 0 && level < TOtherPoints::SpellLevelCount; }
}  // namespace

std::int32_t TCharacter::BonusSpells(const TTrainedClass* cls, int level) const {
  if (!cls || !cls->BaseClass || level < 1 || !ValidSpellLevel(level)) return 0;
  const std::int32_t ability = cls->BaseClass->CastingAbility;
  const std::int32_t m = (ability >= 0 && ability <= 5) ? AbilityModifier(ability) : 0;
  if (m < 1) return 0;
  return chartables::kBonusSpells[std::min(m, 17) - 1][level - 1];
}

std::string TCharacter::SpellsPerDayText(const TTrainedClass* cls, int level) const {
  if (!cls || !ValidSpellLevel(level)) return std::string();
  std::string text = std::to_string(cls->Points.GetArcane(level));
  const std::int32_t bonus = BonusSpells(cls, level);
  if (bonus > 0) text += "+" + std::to_string(bonus);
  return text;
}

std::string TCharacter::SpellSlotExtraText(const TTrainedClass* cls, int level) const {
  if (!cls || !cls->BaseClass || !ValidSpellLevel(level)) return std::string();
  if (cls->Points.GetArcane(level) < 0) return std::string();
  std::string text;
  // Domains give nothing at level 0; a specialist's extra spell is there at
  // every level the class casts.
  if (cls->BaseClass->DomainBonusSpell && level >= 1) text += "+1";
  if (cls->BaseClass->CanSpecialise && !Specialisation.empty()) text += "+1";
  return text;
}

std::int32_t TCharacter::KnownSpellLimit(const TTrainedClass* cls, int level) const {
  if (!cls || !ValidSpellLevel(level)) return -1;
  const std::int32_t known = cls->Points.GetKnownArcane(level);
  // A level with bonus slots only (0 per day) is known only by a caster whose
  // ability gives a bonus spell there (the bard's "2*" entries).
  if (known > 0 && cls->Points.GetArcane(level) == 0 && BonusSpells(cls, level) == 0) return 0;
  return known;
}

std::int32_t TCharacter::SpellDC(const TTrainedClass* cls, int level) const {
  std::int32_t dc = 10 + level;
  if (cls && cls->BaseClass) {
    const std::int32_t ability = cls->BaseClass->CastingAbility;
    if (ability >= 0 && ability <= 5) dc = CheckedAdd(dc, AbilityModifier(ability));
  }
  return dc;
}

bool TCharacter::CanSpecialise() const {
  for (TTrainedClass* cls : Classes)
    if (cls->BaseClass && cls->BaseClass->CanSpecialise) return true;
  return false;
}

bool TCharacter::CanSelectDomains() const {
  for (TTrainedClass* cls : Classes)
    if (cls->BaseClass && cls->BaseClass->CanSelectDomains) return true;
  return false;
}

bool TCharacter::AlignmentForbidden(int n) const {
  if (n < 0 || n > 8) return false;
  for (TTrainedClass* cls : Classes)
    if (cls->BaseClass && (cls->BaseClass->ForbiddenAlignments & (1 << n))) return true;
  return false;
}
