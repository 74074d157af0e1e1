/*
 * Builds, applies and stores character classes, their 20 levels, and races. A catalogue class
 * holds what each level adds, and its levels are made only when needed. A trained class points to
 * one and, in ApplyTo, adds the effects up to its level both to the character and to its own
 * totals, then rebuilds its ability lists from the same levels. TClassList applies its members in
 * turn with one shared sum of extra caster levels. Save and load methods mirror each other field
 * by field, so their order is the file format.
 */
#include "model/DNDClasses.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cmath>
#include <string_view>

#include "model/DNDRandom.h"
#include "model/DNDStream.h"

namespace {
// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which bytes above 127 can be in a plain char. Both the stored and the looked-up
// caster class names pass through here, so they match whatever their case.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Level numbers run from 1 to 20 but array indexes from 0 to 19. Callers check before they
// subtract 1, so that level 0 cannot wrap to a huge unsigned index.
void CheckLevelNumber(int level) {
  if (level < 1 || level > TBaseClass::LevelCount) throw DNDException("Level out of Range");
}

// Object record (24 bytes) plus the ability's own fields.
constexpr std::size_t MinClassAbilityRecord = 29;
// A race ability adds no fields to the object record, so that record alone is its least size. A
// class ability adds a 4-byte group and a 1-byte flag: 24 + 4 + 1 = 29.
constexpr std::size_t MinObjectRecord = 24;
}  // namespace

// ---- class and race abilities ------------------------------------------------------------

void TClassAbility::SaveToStream(TDNDStream& s) const {
  TDNDObject::SaveToStream(s);
  s.WriteInteger(AbilityGroup);
  s.WriteBool(Optional);
}

void TClassAbility::LoadFromStream(TDNDStream& s) {
  TDNDObject::LoadFromStream(s);
  AbilityGroup = s.ReadInteger();
  Optional = s.ReadBool();
}

namespace {
// Options and Hint both cut at the last place this marker occurs, so they agree on where the text
// ends and the options begin.
const std::string kChooseFrom = "Choose from: ";
}  // namespace

// Cuts the text after the marker at each semicolon and trims the pieces; empty pieces and repeats
// are dropped. "Pick one. Choose from: Elf; Orc; Elf." is reduced to "Elf; Orc; Elf" and gives Elf
// and Orc, in the order of the text.
std::vector<std::string> TClassAbility::Options() const {
  std::vector<std::string> options;
  const std::string_view text = Description.View();
  // Searching from the end lets the same words occur earlier in the description without being
  // taken for the list.
  const std::size_t at = text.rfind(kChooseFrom);
  if (at == std::string_view::npos) return options;
  std::string_view rest(text);
  rest.remove_prefix(at + kChooseFrom.size());
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '.')) rest.remove_suffix(1);
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    // Without a further semicolon `end` is npos and substr takes all that is left. The break below
    // must then come before remove_prefix, because npos + 1 wraps to 0 and the loop would never
    // end.
    std::string_view option = rest.substr(0, end);
    while (!option.empty() && option.front() == ' ') option.remove_prefix(1);
    while (!option.empty() && option.back() == ' ') option.remove_suffix(1);
    // Each option once: the player chooses among names, not places in a list.
    if (!option.empty() && std::find(options.begin(), options.end(), option) == options.end())
      options.emplace_back(option);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return options;
}

// A marker with no usable option after it does not make a choice, so such a description comes back
// whole, marker included. Past the first line the marker is therefore certain to be found.
std::string TClassAbility::Hint() const {
  if (!IsChoice()) return Description;
  std::string hint(Description.View().substr(0, Description.View().rfind(kChooseFrom)));
  while (!hint.empty() && hint.back() == ' ') hint.pop_back();
  return hint;
}

// Without a colon find returns npos and substr keeps the whole name, less its trailing spaces.
std::string TClassAbility::ChoiceTitle() const {
  std::string title(Name.View().substr(0, Name.View().find(':')));
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

// The caller owns the result. A field added to TClassAbility has to be copied here as well, or
// chosen abilities lose it.
TClassAbility* CopyClassAbility(const TClassAbility& a) {
  auto* copy = new TClassAbility;
  copy->Tag = a.Tag;
  copy->Group = a.Group;
  copy->SetStoredValue(a.GetStoredValue());
  copy->SetStep(a.GetStep());
  copy->SetMinimum(a.GetMinimum());
  copy->SetMaximum(a.GetMaximum());
  copy->SetName(a.GetName());
  copy->SetDescription(a.GetDescription());
  copy->AbilityGroup = a.AbilityGroup;
  copy->Optional = a.Optional;
  return copy;
}

void TClassAbilityList::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Count());
  for (TClassAbility* a : *this) a->SaveToStream(s);
}

void TClassAbilityList::LoadFromStream(TDNDStream& s) {
  std::int32_t count = s.ReadCount("class ability count", MinClassAbilityRecord);
  ReserveMore(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    auto* a = new TClassAbility;
    Add(a);  // held before reading, so that a failed read frees it with the list
    a->LoadFromStream(s);
  }
}

void TRaceAbilityList::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Count());
  for (TRaceAbility* a : *this) a->SaveToStream(s);
}

void TRaceAbilityList::LoadFromStream(TDNDStream& s) {
  std::int32_t count = s.ReadCount("race ability count", MinObjectRecord);
  for (std::int32_t i = 0; i < count; ++i) {
    auto* a = new TRaceAbility;
    // The list takes the entry before its fields are read, so ~TBaseRace still frees it when the
    // read throws.
    Add(a);
    a->LoadFromStream(s);
  }
}

// ---- levels ----------------------------------------------------------------------------------

TLevel::~TLevel() { ClassAbilities.FreeAll(); }

void TLevel::SaveToStream(TDNDStream& s) const {
  TAffected::SaveToStream(s);
  ClassAbilities.SaveToStream(s);
}

void TLevel::LoadFromStream(TDNDStream& s) {
  TAffected::LoadFromStream(s);
  ClassAbilities.LoadFromStream(s);
}

// ---- catalogue class ----------------------------------------------------------------------

namespace {
// A new level; level 1 starts with every attack and spell table entry at
// "none".
std::unique_ptr<TLevel> NewLevel(std::size_t index) {
  auto level = std::make_unique<TLevel>();
  // ApplyTo sums the levels, so the -1 belongs to level 1 alone. An entry that a later level
  // raises by 2 then ends at -1 + 2 = 1, while a -1 in every level would sink to -20 by level 20.
  if (index != 0) return level;
  TOtherPoints& first = level->Points;
  for (int i = 0; i < TOtherPoints::AttackCount; ++i) {
    first.SetToHit(i, -1);
    first.SetBareHandToHit(i, -1);
  }
  for (int i = 0; i < TOtherPoints::SpellLevelCount; ++i) {
    first.SetArcane(i, -1);
    first.SetDivine(i, -1);
    first.SetKnownArcane(i, -1);
  }
  return level;
}

// Two shared objects answer for every level not made in any class, one for level 1 and one for the
// rest. They last for the whole run and are handed out const, since a change to one would show in
// all classes.
const TLevel& NewLevelAt(std::size_t index) {
  static const std::unique_ptr<TLevel> first = NewLevel(0);
  static const std::unique_ptr<TLevel> other = NewLevel(1);
  return index == 0 ? *first : *other;
}

// What a level not made is written as, and the record that, read into one,
// leaves it not made.
const std::string& NewLevelRecord(std::size_t index) {
  // Made by running SaveToStream once on the shared level, so these bytes follow the save format
  // without being kept up by hand.
  static const std::string first = [] {
    TDNDStream s;
    NewLevelAt(0).SaveToStream(s);
    return s.Data();
  }();
  static const std::string other = [] {
    TDNDStream s;
    NewLevelAt(1).SaveToStream(s);
    return s.Data();
  }();
  return index == 0 ? first : other;
}

// The index is unsigned, so a negative number converted to it becomes huge and fails this same
// test.
void CheckLevelIndex(std::size_t index) {
  if (index >= TClassLevels::Count) throw DNDException("Level out of Range");
}
}  // namespace

TClassLevels::~TClassLevels() = default;

// Makes the array of 20 empty pointers first, then the one level asked for. Even a plain read
// through a non-const class makes the level, so code that only looks should use a const reference.
TLevel& TClassLevels::operator[](std::size_t index) {
  CheckLevelIndex(index);
  if (!FLevels) FLevels = std::make_unique<std::array<std::unique_ptr<TLevel>, Count>>();
  std::unique_ptr<TLevel>& level = (*FLevels)[index];
  if (!level) level = NewLevel(index);
  return *level;
}

// Makes nothing. Two levels not made can yield the very same object, so the address of a result
// does not identify a level.
const TLevel& TClassLevels::operator[](std::size_t index) const {
  CheckLevelIndex(index);
  if (FLevels && (*FLevels)[index]) return *(*FLevels)[index];
  return NewLevelAt(index);
}

// An index out of range gives false here, where operator[] throws.
bool TClassLevels::Made(std::size_t index) const {
  return index < Count && FLevels && (*FLevels)[index];
}

TBaseClass::TBaseClass() = default;

TLevel& TBaseClass::LevelAt(int level) {
  CheckLevelNumber(level);
  return Levels[static_cast<std::size_t>(level - 1)];
}

const TLevel& TBaseClass::LevelAt(int level) const {
  CheckLevelNumber(level);
  return Levels[static_cast<std::size_t>(level - 1)];
}

// Later levels that were not made already read as 0, so skipping them gives the same result
// without making them. TLevel does not override ClearEffects, so the class abilities of each level
// stay.
void TBaseClass::ClearEffects() {
  // Level 1 is made: cleared, its tables hold 0 where a new one holds -1.
  for (std::size_t i = 0; i < TClassLevels::Count; ++i)
    if (i == 0 || Levels.Made(i)) Levels[i].ClearEffects();
  CharismaToSaves = false;
  WisdomToArmorClass = false;
  DomainBonusSpell = false;
}

// A level record is at least an affected record; 100 bytes is far below it.
static constexpr std::size_t MinLevelRecord = 100;

// All 20 level records are written, made or not, so the layout does not depend on which levels
// were used, and saving makes none.
void TBaseClass::SaveToStream(TDNDStream& s) const {
  TAffected::SaveToStream(s);
  CrossClassSkills.SaveToStream(s);
  MainSkills.SaveToStream(s);
  s.WriteInteger(LevelCount);
  for (std::size_t i = 0; i < TClassLevels::Count; ++i) {
    const std::string& fresh = NewLevelRecord(i);
    if (Levels.Made(i))
      Levels[i].SaveToStream(s);
    else
      s.WriteBytes(fresh.data(), fresh.size());
  }
  s.WriteInteger(ForbiddenAlignments);
  s.WriteBool(CanSpecialise);
  s.WriteBool(CanSelectDomains);
  s.WriteInteger(HitDie);
  s.WriteInteger(CastingAbility);
  s.WriteBool(CharismaToSaves);
  s.WriteBool(WisdomToArmorClass);
  s.WriteBool(DomainBonusSpell);
  s.WriteInteger(GoldDice);
  s.WriteInteger(GoldDie);
  s.WriteInteger(GoldMultiplier);
  s.WriteInteger(MonkSpeed);
  s.WriteInteger(MonkAttacks);
  s.WriteInteger(AllClassSpells);
  s.WriteInteger(MaxLevels);
  s.WriteBool(DivineSpells);
  s.WriteInteger(ParentCaster);
  s.WriteByte(Reserved);
  s.WriteString(RaceLimit);
  s.WriteStringList(PrestigeScript);
}

void TBaseClass::LoadFromStream(TDNDStream& s) {
  TAffected::LoadFromStream(s);
  CrossClassSkills.LoadFromStream(s);
  MainSkills.LoadFromStream(s);
  // Taken before the count is read, so that a failure points to where the bad number begins.
  std::size_t at = s.Position();
  std::int32_t count = s.ReadCount("level count", MinLevelRecord);
  // A smaller count is accepted; the levels beyond it keep what they held.
  if (count > LevelCount) s.FailAt("level count " + std::to_string(count) + " above 20", at);
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    // A new level's record read into a level not made leaves it not made.
    if (!Levels.Made(i) && s.SkipIfNext(NewLevelRecord(i))) continue;
    Levels[i].LoadFromStream(s);
  }
  ForbiddenAlignments = s.ReadInteger();
  CanSpecialise = s.ReadBool();
  CanSelectDomains = s.ReadBool();
  HitDie = s.ReadInteger();
  CastingAbility = s.ReadInteger();
  CharismaToSaves = s.ReadBool();
  WisdomToArmorClass = s.ReadBool();
  DomainBonusSpell = s.ReadBool();
  const std::size_t goldAt = s.Position();
  GoldDice = s.ReadInteger();
  if (GoldDice > MaxGoldDice)
    s.FailAt("gold dice count " + std::to_string(GoldDice) + " above 1000", goldAt);
  GoldDie = s.ReadInteger();
  GoldMultiplier = s.ReadInteger();
  MonkSpeed = s.ReadInteger();
  MonkAttacks = s.ReadInteger();
  AllClassSpells = s.ReadInteger();
  MaxLevels = s.ReadInteger();
  DivineSpells = s.ReadBool();
  ParentCaster = s.ReadInteger();
  Reserved = s.ReadByte();
  RaceLimit = s.ReadStringView();
  s.ReadStringList(PrestigeScript);
}

// ---- trained class --------------------------------------------------------------------------

TTrainedClass::TTrainedClass(TBaseClass* baseClass, TClassList* owner)
    : BaseClass(baseClass), Owner(owner) {
  // The maximum must be set before SetLevel, which clamps the level to it.
  SetMinimum(1.0);
  SetMaximum(20.0);
  SetStep(1.0);
  SetLevel(1);
  if (Owner) {
    Owner->Add(this);
    // Captures the list rather than its present listener, so a listener given to the list later is
    // still called.
    OnChange = [list = Owner] {
      if (list->OnChange) list->OnChange();
    };
  }
}

TTrainedClass::~TTrainedClass() {
  // Leaves the list first, so that it does not keep a pointer to a freed class. FreeAbilities and
  // SelectableAbilities are not freed below because their entries belong to the catalogue class.
  if (Owner) Owner->Extract(this);
  BoughtSkills.FreeAll();
  KnownSpells.FreeAll();
  LearnedBonusFeats.FreeAll();
  ChosenAbilities.FreeAll();
}

std::int32_t TTrainedClass::HitPointRoll(int level) const {
  CheckLevelNumber(level);
  return HitPointRolls[static_cast<std::size_t>(level - 1)];
}

// Since 0 marks a missing roll, storing 0 makes the next SetLevel that reaches this level roll it
// again.
void TTrainedClass::SetHitPointRoll(int level, std::int32_t roll) {
  CheckLevelNumber(level);
  HitPointRolls[static_cast<std::size_t>(level - 1)] = roll;
}

// The pointer test finds a chosen copy itself, the other test finds the copy of a catalogue
// ability. Equal names in different groups count as different abilities.
bool TTrainedClass::IsChosen(const TClassAbility* ability) const {
  if (!ability) return false;
  for (TClassAbility* c : ChosenAbilities)
    if (c == ability || (c->AbilityGroup == ability->AbilityGroup && c->GetName() == ability->GetName()))
      return true;
  return false;
}

// The returned copy stays owned by ChosenAbilities, and later changes to the offered ability do
// not reach it.
TClassAbility* TTrainedClass::ChooseAbility(const TClassAbility* offered) {
  if (!offered || IsChosen(offered)) return nullptr;
  TClassAbility* copy = CopyClassAbility(*offered);
  ChosenAbilities.Add(copy);
  return copy;
}

bool TTrainedClass::UnchooseAbility(TClassAbility* chosen) {
  // Extract must succeed before the delete: it takes the pointer out of the list and keeps a
  // catalogue ability passed by mistake from being freed.
  if (!chosen || !ChosenAbilities.Extract(chosen)) return false;
  delete chosen;
  return true;
}

std::int32_t TTrainedClass::OptionalAbilitiesChosen() const {
  std::int32_t n = 0;
  for (const TClassAbility* a : ChosenAbilities)
    if (a->Optional) ++n;
  return n;
}

double TTrainedClass::GetValue() const { return Level; }

void TTrainedClass::SetValue(double value) {
  // Values far outside the level range still land on a 32-bit level.
  double r = std::round(value);
  // Written as a negated test so that NaN, which fails every comparison, also ends up at the lower
  // bound. Converting a double outside the 32-bit range would be undefined.
  if (!(r >= -2147483648.0)) r = -2147483648.0;
  if (r > 2147483647.0) r = 2147483647.0;
  SetLevel(static_cast<std::int32_t>(r));
  SetStoredValue(value);
}

std::string TTrainedClass::GetName() const {
  return BaseClass ? BaseClass->GetName() : std::string("UnAssigned");
}

// Cuts the level to the maximum, then fills in hit points for the levels reached. A level of 0 or
// less is stored as it is and rolls nothing.
void TTrainedClass::SetLevel(std::int32_t level) {
  Level = level;
  if (level > GetMaximum()) Level = static_cast<std::int32_t>(std::lround(GetMaximum()));
  if (!BaseClass) return;
  // The maximum can be changed by callers, so the loop is held to the 20 slots of HitPointRolls on
  // its own account.
  int top = std::min<int>(Level, TBaseClass::LevelCount);
  for (int i = 1; i <= top; ++i) {
    std::int32_t& roll = HitPointRolls[static_cast<std::size_t>(i - 1)];
    // A roll once made is kept: going from level 5 down to 3 and back to 5 brings back the same
    // hit points. A hit die below 1 counts as 1 point without a roll.
    if (roll == 0) roll = BaseClass->HitDie < 1 ? 1 : RollDie(BaseClass->HitDie);
  }
}

// Files each class's extra levels under the class it advances. A class at level 3 whose levels
// each give 1 and whose CasterClassName is "Wizard" leaves 3 under "wizard"; a second such class
// adds to the same entry.
TExtraCasterLevels::TExtraCasterLevels(const TClassList* classes) {
  if (!classes) return;
  for (TTrainedClass* c : *classes) {
    if (!c->BaseClass) continue;
    std::int64_t& sum = FSums[Lower(c->CasterClassName)];
    // LevelAt throws above 20, so the sum stops there; ApplyTo is where a higher level is refused.
    const int top = std::min<int>(c->Level, TBaseClass::LevelCount);
    for (int i = 1; i <= top; ++i) sum += c->BaseClass->LevelAt(i).Points.ExtraCasterLevel;
  }
}

// The name must already be in lower case. The range is tested only for the name asked for, so a
// sum that is too large raises nothing until it is needed.
std::int32_t TExtraCasterLevels::For(const std::string& lowerName) const {
  const auto it = FSums.find(lowerName);
  if (it == FSums.end()) return 0;
  // At most 20 levels of 32-bit numbers a class: the wide sum cannot wrap.
  if (it->second < INT32_MIN || it->second > INT32_MAX) throw EIntOverflow();
  return static_cast<std::int32_t>(it->second);
}

// Gathers the sums afresh for this one class. A character without a class list passes null, which
// leaves them empty and every lookup at 0.
void TTrainedClass::ApplyTo(TAffected& character) {
  ApplyTo(character, TExtraCasterLevels(character.CharacterClasses()));
}

// Adds to what the character already holds, so its effects have to be cleared before the classes
// are applied again, or they count twice.
void TTrainedClass::ApplyTo(TAffected& character, const TExtraCasterLevels& extraCasterLevels) {
  TAffected::ClearEffects();
  character.Points.SetLevel(CheckedAdd(character.Points.Level, Level));
  character.Skills.AddSkills(BoughtSkills);
  if (BaseClass) {
    AddEffects(*this, *BaseClass);
    AddEffects(character, *BaseClass);
  }
  if (Level > TBaseClass::LevelCount) throw DNDException("Level higher than maximum levels");
  FreeAbilities.Clear();
  SelectableAbilities.Clear();
  if (!BaseClass) return;

  // Levels hold increments, so all of them from 1 up are added: +1 attack at each of levels 1 to 4
  // makes +4.
  for (int i = 1; i <= Level; ++i) {
    const TLevel& l = BaseClass->LevelAt(i);
    AddEffects(character, l);
    AddEffects(*this, l);
  }

  // Levels of other classes that advance this class's spellcasting.
  const std::int32_t extra = extraCasterLevels.For(Lower(GetName()));
  if (extra > 0) {
    // The table ends at level 20; extra levels beyond it add nothing.
    int top = std::min<std::int64_t>(static_cast<std::int64_t>(Level) + extra,
                                     TBaseClass::LevelCount);
    // Level 5 with 3 extra levels adds the arcane entries of levels 6, 7 and 8; level 18 with 5
    // extra adds those of 19 and 20. They go into this class's own totals, not into the
    // character's.
    for (int i = Level + 1; i <= top; ++i)
      for (int sl = 0; sl < TOtherPoints::SpellLevelCount; ++sl)
        Points.SetArcane(sl, CheckedAdd(Points.GetArcane(sl), BaseClass->LevelAt(i).Points.GetArcane(sl)));
  }

  // Going from the highest level down makes the first ability met in a group the latest one, and
  // the earlier ones are skipped. With group 7 at levels 1, 5 and 9, a level 6 class gets the one
  // of level 5. Optional abilities and those of group 0 are not thinned out.
  std::bitset<256> seen;
  for (int i = Level; i >= 1; --i) {
    for (TClassAbility* a : BaseClass->LevelAt(i).ClassAbilities) {
      if (a->Optional) {
        SelectableAbilities.Add(a);
      } else if (a->AbilityGroup > 0) {
        // The bitset has bits 0 to 255, and its operator[] does no range check.
        if (a->AbilityGroup > 255) throw DNDException("Ability group out of Range");
        if (seen[static_cast<std::size_t>(a->AbilityGroup)]) continue;
        seen[static_cast<std::size_t>(a->AbilityGroup)] = true;
        FreeAbilities.Add(a);
      } else {
        FreeAbilities.Add(a);
      }
    }
  }
}

// FreeAbilities and SelectableAbilities are left out because ApplyTo rebuilds them from the class.
void TTrainedClass::SaveToStream(TDNDStream& s) const {
  TAffected::SaveToStream(s);
  s.WriteReference(BaseClass);
  s.WriteInteger(Level);
  BoughtSkills.SaveToStream(s);
  LearnedBonusFeats.SaveToStream(s);
  KnownSpells.SaveToStream(s);
  ChosenAbilities.SaveToStream(s);
  for (std::int32_t roll : HitPointRolls) s.WriteInteger(roll);
  s.WriteString(CasterClassName);
}

void TTrainedClass::LoadFromStream(TDNDStream& s) {
  TAffected::LoadFromStream(s);
  BaseClass = s.ReadClassReference();
  const std::size_t at = s.Position();
  // Set directly, because SetLevel would roll hit points that the stored rolls further on replace.
  Level = s.ReadInteger();
  // Refused here rather than on every later refresh.
  if (Level < 1 || Level > TBaseClass::LevelCount)
    s.FailAt("class level " + std::to_string(Level) + " outside 1 to 20", at);
  BoughtSkills.LoadFromStream(s);
  LearnedBonusFeats.LoadFromStream(s);
  KnownSpells.LoadFromStream(s);
  ChosenAbilities.LoadFromStream(s);
  for (std::int32_t& roll : HitPointRolls) roll = s.ReadInteger();
  CasterClassName = s.ReadString();
}

bool IsCrossClassSkill(const TTrainedClass& cls, const TBaseSkill* skill) {
  return cls.BaseClass && cls.BaseClass->CrossClassSkills.Contains(skill);
}

// ---- class list -------------------------------------------------------------------------------

TTrainedClass* TClassList::FindByClass(const TBaseClass* cls) const {
  // Compares pointers and returns the first match, so null finds the first entry that has no
  // class.
  for (TTrainedClass* c : *this)
    if (c->BaseClass == cls) return c;
  return nullptr;
}

void TClassList::ApplyAll(TAffected& character) {
  // A copy: ApplyTo does not change the list, but a listener might.
  std::vector<TPrimalDNDObject*> members = Raw();
  // Gathered once before any class is applied, so each member works with the same sums whatever
  // its place in the list.
  const TExtraCasterLevels extra(character.CharacterClasses());
  for (TPrimalDNDObject* c : members) static_cast<TTrainedClass*>(c)->ApplyTo(character, extra);
}

void TClassList::FillStrings(std::vector<std::pair<std::string, TTrainedClass*>>& strings) const {
  strings.clear();
  // The pointers still belong to the list and are good only as long as its entries live.
  for (TTrainedClass* c : *this) strings.emplace_back(c->GetName(), c);
}

void TClassList::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Count());
  for (TTrainedClass* c : *this) c->SaveToStream(s);
}

void TClassList::LoadFromStream(TDNDStream& s) {
  // A trained class begins with an affected record too, so the least size used for levels also
  // serves here.
  std::int32_t count = s.ReadCount("class count", MinLevelRecord);
  // Comes after the count, so that a read that throws there leaves the old classes in place.
  FreeAll();
  for (std::int32_t i = 0; i < count; ++i) {
    // The constructor puts the new class into this list before its record is read, so it is not
    // lost when the read throws. Without a base class it rolls nothing; class, level and rolls
    // come from the stream.
    auto* c = new TTrainedClass(nullptr, this);
    c->LoadFromStream(s);
  }
}

// ---- race ------------------------------------------------------------------------------------

TBaseRace::~TBaseRace() { RaceAbilities.FreeAll(); }

void TBaseRace::SaveToStream(TDNDStream& s) const {
  TAffected::SaveToStream(s);
  s.WriteString(FavoredClass);
  s.WriteInteger(Size);
  RaceAbilities.SaveToStream(s);
  s.WriteInteger(RaceFlags);
  s.WriteInteger(LevelCost);
}

void TBaseRace::LoadFromStream(TDNDStream& s) {
  TAffected::LoadFromStream(s);
  FavoredClass = s.ReadStringView();
  Size = s.ReadInteger();
  // Abilities are appended, so a race that is read a second time needs its old ones freed first.
  RaceAbilities.LoadFromStream(s);
  RaceFlags = s.ReadInteger();
  LevelCost = s.ReadInteger();
}
