// Effect sets: abilities, saves, other points, the effect set itself,
// AddEffects and the requirement check.
#include <array>
#include <string>

#include "model/DNDClasses.h"
#include "model/DNDObjects.h"
#include "model/DNDRandom.h"
#include "model/DNDStream.h"
#include "model/DNDUserInterface.h"
#include "model/DNDWeapons.h"

// ---- dice ------------------------------------------------------------------------

int AbilityModifier(std::int32_t score) { return score / 2 - 5; }

// Gives 3 to 18. With 5, 3, 6, 3 the first 3 is dropped and the sum is 5 + 6 + 3 = 14.
int Roll4d6DropLowest() {
  int d[4];
  for (int& x : d) x = RollDie(6);
  // Remembers the place of the lowest die, not its value, so that exactly one die is dropped when
  // several show the same number.
  int low = 0;
  for (int i = 1; i < 4; ++i)
    if (d[i] < d[low]) low = i;
  int sum = 0;
  for (int i = 0; i < 4; ++i)
    if (i != low) sum += d[i];
  return sum;
}

// Finds the lowest die, then the lowest of the other four, and adds the remaining three, for 3 to
// 18. With 2, 4, 2, 6, 5 both 2s go and the sum is 15.
int Roll5d6DropTwoLowest() {
  int d[5];
  for (int& x : d) x = RollDie(6);
  int low = 0;
  for (int i = 1; i < 5; ++i)
    if (d[i] < d[low]) low = i;
  // -1 means that no candidate is found yet. Starting at 0 would go wrong when die 0 is itself the
  // lowest, since no other die could be below it and only one would be dropped.
  int second = -1;
  for (int i = 0; i < 5; ++i) {
    if (i == low) continue;
    if (second < 0 || d[i] < d[second]) second = i;
  }
  int sum = 0;
  for (int i = 0; i < 5; ++i)
    if (i != low && i != second) sum += d[i];
  return sum;
}

// ---- abilities -------------------------------------------------------------------

namespace {
// Returns early on an equal value, which also ends the circle when a listener writes back what it
// was just told. The field is stored before the call, so listeners already read the new value.
template <class F>
void StoreAndNotify(std::int32_t& field, std::int32_t v, const F& notify) {
  if (field == v) return;
  field = v;
  notify();
}
}  // namespace

// These setters tell OnChange about each change of a score. Add, Clear and LoadFromStream write
// the fields directly and tell no one, so code that uses them has to refresh whatever depends on
// the scores.
void TAbilities::SetStrength(std::int32_t v) { StoreAndNotify(Strength, v, [&] { if (OnChange) OnChange(); }); }
void TAbilities::SetDexterity(std::int32_t v) { StoreAndNotify(Dexterity, v, [&] { if (OnChange) OnChange(); }); }
void TAbilities::SetConstitution(std::int32_t v) { StoreAndNotify(Constitution, v, [&] { if (OnChange) OnChange(); }); }
void TAbilities::SetIntelligence(std::int32_t v) { StoreAndNotify(Intelligence, v, [&] { if (OnChange) OnChange(); }); }
void TAbilities::SetWisdom(std::int32_t v) { StoreAndNotify(Wisdom, v, [&] { if (OnChange) OnChange(); }); }
void TAbilities::SetCharisma(std::int32_t v) { StoreAndNotify(Charisma, v, [&] { if (OnChange) OnChange(); }); }

// The numbering 0 to 5 is shared with Set, with the labels in Meets and with the order in the
// stream; a change to one has to be made in all.
std::int32_t TAbilities::Get(int index) const {
  switch (index) {
    case 0: return Strength;
    case 1: return Dexterity;
    case 2: return Constitution;
    case 3: return Intelligence;
    case 4: return Wisdom;
    case 5: return Charisma;
  }
  throw DNDException("Ability index out of Range");
}

// Goes through the setters, so a changed score is announced just as if it had been set by name.
void TAbilities::Set(int index, std::int32_t v) {
  switch (index) {
    case 0: SetStrength(v); return;
    case 1: SetDexterity(v); return;
    case 2: SetConstitution(v); return;
    case 3: SetIntelligence(v); return;
    case 4: SetWisdom(v); return;
    case 5: SetCharisma(v); return;
  }
  throw DNDException("Ability index out of Range");
}

// The division drops the fraction before 5 is taken away: a score of 15 gives 7 - 5 = 2, and 7
// gives 3 - 5 = -2.
int TAbilities::StrengthModifier() const { return AbilityModifier(Strength); }
int TAbilities::DexterityModifier() const { return AbilityModifier(Dexterity); }
int TAbilities::ConstitutionModifier() const { return AbilityModifier(Constitution); }
int TAbilities::IntelligenceModifier() const { return AbilityModifier(Intelligence); }
int TAbilities::WisdomModifier() const { return AbilityModifier(Wisdom); }
int TAbilities::CharismaModifier() const { return AbilityModifier(Charisma); }

void TAbilities::RollAll() {
  // Stored directly so that OnChange fires once for the whole roll.
  Strength = Roll4d6DropLowest();
  Dexterity = Roll4d6DropLowest();
  Constitution = Roll4d6DropLowest();
  Intelligence = Roll4d6DropLowest();
  Wisdom = Roll4d6DropLowest();
  Charisma = Roll4d6DropLowest();
  // Fires even when the roll happens to give the scores held before, unlike the setters.
  if (OnChange) OnChange();
}

// This object is the requirement and `candidate` the one tested. It stops at the first score that
// is too low, so at most one notice is posted: Str 13 against a candidate's 11 posts "Str 13+" and
// leaves the other scores unmentioned.
bool TAbilities::Meets(const TAbilities& candidate) const {
  static const char* const labels[6] = {"Str ", "Dex ", "Con ", "Int ", "Wis ", "Cha "};
  for (int i = 0; i < 6; ++i) {
    if (candidate.Get(i) < Get(i)) {
      PostNotice(labels[i] + std::to_string(Get(i)) + "+");
      return false;
    }
  }
  return true;
}

// All six sums are ready before the first field is written, so one that overflows leaves every
// score as it was.
void TAbilities::Add(const TAbilities& other) {
  // Read first: `other` may be this very object.
  std::int32_t s = CheckedAdd(Strength, other.Strength);
  std::int32_t d = CheckedAdd(Dexterity, other.Dexterity);
  std::int32_t c = CheckedAdd(Constitution, other.Constitution);
  std::int32_t i = CheckedAdd(Intelligence, other.Intelligence);
  std::int32_t w = CheckedAdd(Wisdom, other.Wisdom);
  std::int32_t h = CheckedAdd(Charisma, other.Charisma);
  Strength = s; Dexterity = d; Constitution = c; Intelligence = i; Wisdom = w; Charisma = h;
}

void TAbilities::Clear() {
  Strength = Dexterity = Constitution = Intelligence = Wisdom = Charisma = 0;
}

void TAbilities::SaveToStream(TDNDStream& stream) const {
  const std::int32_t v[6] = {Strength, Dexterity, Constitution, Intelligence, Wisdom, Charisma};
  stream.WriteIntegers(v, 6);
}

// Reads one by one the six numbers that SaveToStream writes as a block, so the two orders have to
// stay the same.
void TAbilities::LoadFromStream(TDNDStream& stream) {
  Strength = stream.ReadInteger();
  Dexterity = stream.ReadInteger();
  Constitution = stream.ReadInteger();
  Intelligence = stream.ReadInteger();
  Wisdom = stream.ReadInteger();
  Charisma = stream.ReadInteger();
}

// ---- saves -------------------------------------------------------------------------

void TSavingThrows::SetFortitude(std::int32_t v) { StoreAndNotify(Fortitude, v, [&] { if (OnChange) OnChange(v); }); }
// The listener gets the new value here, while the tables of TOtherPoints pass an index; a listener
// shared by both cannot tell them apart.
void TSavingThrows::SetWillpower(std::int32_t v) { StoreAndNotify(Willpower, v, [&] { if (OnChange) OnChange(v); }); }
void TSavingThrows::SetReflex(std::int32_t v) { StoreAndNotify(Reflex, v, [&] { if (OnChange) OnChange(v); }); }

// Unlike TAbilities::Meets this goes on after a failure, so up to three notices name every save
// that falls short.
bool TSavingThrows::Meets(const TSavingThrows& candidate) const {
  bool result = true;
  if (candidate.Willpower < Willpower) {
    PostNotice("Willpower " + std::to_string(Willpower));
    result = false;
  }
  if (candidate.Fortitude < Fortitude) {
    PostNotice("Fortitude " + std::to_string(Fortitude));
    result = false;
  }
  if (candidate.Reflex < Reflex) {
    PostNotice("Refex " + std::to_string(Reflex));  // the program's own spelling
    result = false;
  }
  return result;
}

// Sums first and stores afterwards, so that an overflow changes nothing and adding an object to
// itself doubles it.
void TSavingThrows::Add(const TSavingThrows& other) {
  std::int32_t f = CheckedAdd(Fortitude, other.Fortitude);
  std::int32_t w = CheckedAdd(Willpower, other.Willpower);
  std::int32_t r = CheckedAdd(Reflex, other.Reflex);
  Fortitude = f; Willpower = w; Reflex = r;
}

void TSavingThrows::Clear() { Fortitude = Willpower = Reflex = 0; }

// The stream order is Fortitude, Reflex, Willpower, which differs from the order used in Add and
// Meets; LoadFromStream follows the one here.
void TSavingThrows::SaveToStream(TDNDStream& stream) const {
  const std::int32_t v[3] = {Fortitude, Reflex, Willpower};
  stream.WriteIntegers(v, 3);
}

void TSavingThrows::LoadFromStream(TDNDStream& stream) {
  Fortitude = stream.ReadInteger();
  Reflex = stream.ReadInteger();
  Willpower = stream.ReadInteger();
}

// ---- other points --------------------------------------------------------------------

#define OTHER_POINTS_SETTER(field)                                        \
  void TOtherPoints::Set##field(std::int32_t v) {                         \
    StoreAndNotify(field, v, [&] { if (OnChange) OnChange(v); });         \
  }
// Each line makes a setter that ignores an equal value and hands the new one to OnChange. The
// argument is both the field and the end of the setter's name, so it has to match the declaration
// exactly.
OTHER_POINTS_SETTER(SkillPoints)
OTHER_POINTS_SETTER(Feats)
OTHER_POINTS_SETTER(BonusFeatCount)
OTHER_POINTS_SETTER(ClassAbilities)
OTHER_POINTS_SETTER(HitPoints)
OTHER_POINTS_SETTER(ArmorClass)
OTHER_POINTS_SETTER(Level)
OTHER_POINTS_SETTER(Speed)
OTHER_POINTS_SETTER(Initiative)
OTHER_POINTS_SETTER(ExtraCasterLevel)
#undef OTHER_POINTS_SETTER

TOtherPoints::TOtherPoints(const TOtherPoints& o)
    : SkillPoints(o.SkillPoints),
      Feats(o.Feats),
      BonusFeatCount(o.BonusFeatCount),
      ClassAbilities(o.ClassAbilities),
      HitPoints(o.HitPoints),
      ArmorClass(o.ArmorClass),
      Level(o.Level),
      Speed(o.Speed),
      Initiative(o.Initiative),
      ExtraCasterLevel(o.ExtraCasterLevel),
      OnChange(o.OnChange),
      FTables(o.FTables ? std::make_unique<TTables>(*o.FTables) : nullptr) {}

TOtherPoints& TOtherPoints::operator=(const TOtherPoints& o) {
  if (this == &o) return *this;
  // Copying the tables can fail for lack of memory, so it is done before anything here changes.
  // What follows is plain stores and moves.
  TOtherPoints copy(o);
  SkillPoints = copy.SkillPoints;
  Feats = copy.Feats;
  BonusFeatCount = copy.BonusFeatCount;
  ClassAbilities = copy.ClassAbilities;
  HitPoints = copy.HitPoints;
  ArmorClass = copy.ArmorClass;
  Level = copy.Level;
  Speed = copy.Speed;
  Initiative = copy.Initiative;
  ExtraCasterLevel = copy.ExtraCasterLevel;
  // The listener comes along with the numbers and replaces the one this object had.
  OnChange = std::move(copy.OnChange);
  FTables = std::move(copy.FTables);
  return *this;
}

TOtherPoints::~TOtherPoints() = default;

// Gives readers one shared set of zeros as long as this object has no tables, so looking never
// allocates. The reference must not be kept: Clear, Add and assignment can replace or free the
// tables behind it.
const TOtherPoints::TTables& TOtherPoints::Tables() const {
  static const TTables empty;
  return FTables ? *FTables : empty;
}

// Meant for writing. Reading goes through Tables, so an object whose entries are all 0 can do
// without the memory.
TOtherPoints::TTables& TOtherPoints::MadeTables() {
  if (!FTables) FTables = std::make_unique<TTables>();
  return *FTables;
}

// Makes a getter and a setter for each table, both throwing for an index outside it, with the name
// in the message, as in "GetToHit out of Range". OnChange is given the index that changed, not the
// value. Storing 0 before tables exist returns early, but -1 makes them.
#define OTHER_POINTS_TABLE(field, size)                                              \
  std::int32_t TOtherPoints::Get##field(int i) const {                               \
    if (i < 0 || i >= (size)) throw DNDException("Get" #field " out of Range");     \
    return Tables().field[static_cast<std::size_t>(i)];                              \
  }                                                                                  \
  void TOtherPoints::Set##field(int i, std::int32_t v) {                            \
    if (i < 0 || i >= (size)) throw DNDException("Set" #field " out of Range");     \
    if (!FTables && v == 0) return; /* every entry already reads 0 */                \
    StoreAndNotify(MadeTables().field[static_cast<std::size_t>(i)], v,               \
                   [&] { if (OnChange) OnChange(i); });                              \
  }
OTHER_POINTS_TABLE(ToHit, AttackCount)
OTHER_POINTS_TABLE(Damage, AttackCount)
OTHER_POINTS_TABLE(BareHandToHit, AttackCount)
OTHER_POINTS_TABLE(Arcane, SpellLevelCount)
OTHER_POINTS_TABLE(KnownArcane, SpellLevelCount)
OTHER_POINTS_TABLE(Divine, SpellLevelCount)
#undef OTHER_POINTS_TABLE

const std::array<TOtherPointsField, 10> OtherPointsFields = {{
    {"SkillPoints", &TOtherPoints::SkillPoints, &TOtherPoints::SetSkillPoints},
    {"Feats", &TOtherPoints::Feats, &TOtherPoints::SetFeats},
    {"BonusFeatCount", &TOtherPoints::BonusFeatCount, &TOtherPoints::SetBonusFeatCount},
    {"HitPoints", &TOtherPoints::HitPoints, &TOtherPoints::SetHitPoints},
    {"ArmorClass", &TOtherPoints::ArmorClass, &TOtherPoints::SetArmorClass},
    {"Level", &TOtherPoints::Level, &TOtherPoints::SetLevel},
    {"Speed", &TOtherPoints::Speed, &TOtherPoints::SetSpeed},
    {"ClassAbilities", &TOtherPoints::ClassAbilities, &TOtherPoints::SetClassAbilities},
    {"Initiative", &TOtherPoints::Initiative, &TOtherPoints::SetInitiative},
    {"ExtraCasterLevel", &TOtherPoints::ExtraCasterLevel, &TOtherPoints::SetExtraCasterLevel},
}};

// The number beside each name is the bound its getter and setter check, so a loop from 0 up to it
// stays within range. Writing through these setters notifies like any single change.
const std::array<TOtherPointsTable, 5> OtherPointsTables = {{
    {"ToHit", TOtherPoints::AttackCount, &TOtherPoints::GetToHit, &TOtherPoints::SetToHit},
    {"Damage", TOtherPoints::AttackCount, &TOtherPoints::GetDamage, &TOtherPoints::SetDamage},
    {"BareHandToHit", TOtherPoints::AttackCount, &TOtherPoints::GetBareHandToHit, &TOtherPoints::SetBareHandToHit},
    {"Arcane", TOtherPoints::SpellLevelCount, &TOtherPoints::GetArcane, &TOtherPoints::SetArcane},
    {"KnownArcane", TOtherPoints::SpellLevelCount, &TOtherPoints::GetKnownArcane, &TOtherPoints::SetKnownArcane},
}};

// Posts no notice, so the player is not told which number was short. The attack tables are not
// compared here; CheckRequirements looks at their first entries itself.
bool TOtherPoints::Meets(const TOtherPoints& c) const {
  return c.SkillPoints >= SkillPoints && c.Feats >= Feats &&
         c.BonusFeatCount >= BonusFeatCount && c.Speed >= Speed &&
         c.HitPoints >= HitPoints && c.ArmorClass >= ArmorClass && c.Level >= Level;
}

void TOtherPoints::Add(const TOtherPoints& o) {
  // Work on copies so that a failing sum leaves this object unchanged and
  // adding an object to itself doubles it.
  const std::int32_t skillPoints = CheckedAdd(SkillPoints, o.SkillPoints);
  const std::int32_t feats = CheckedAdd(Feats, o.Feats);
  const std::int32_t bonusFeatCount = CheckedAdd(BonusFeatCount, o.BonusFeatCount);
  const std::int32_t classAbilities = CheckedAdd(ClassAbilities, o.ClassAbilities);
  const std::int32_t hitPoints = CheckedAdd(HitPoints, o.HitPoints);
  const std::int32_t armorClass = CheckedAdd(ArmorClass, o.ArmorClass);
  const std::int32_t level = CheckedAdd(Level, o.Level);
  const std::int32_t speed = CheckedAdd(Speed, o.Speed);
  const std::int32_t initiative = CheckedAdd(Initiative, o.Initiative);
  const std::int32_t extraCasterLevel = CheckedAdd(ExtraCasterLevel, o.ExtraCasterLevel);
  // Stays null when the other object has no tables, and this object then keeps its own untouched.
  std::unique_ptr<TTables> tables;
  if (o.FTables) {
    // May be the shared zeros, in which case the sum is simply the other object's numbers.
    const TTables& a = Tables();
    const TTables& b = *o.FTables;
    tables = std::make_unique<TTables>();
    TTables& sum = *tables;
    for (std::size_t i = 0; i < AttackCount; ++i) {
      sum.ToHit[i] = CheckedAdd(a.ToHit[i], b.ToHit[i]);
      sum.BareHandToHit[i] = CheckedAdd(a.BareHandToHit[i], b.BareHandToHit[i]);
      sum.Damage[i] = CheckedAdd(a.Damage[i], b.Damage[i]);
    }
    for (std::size_t i = 0; i < SpellLevelCount; ++i) {
      sum.Arcane[i] = CheckedAdd(a.Arcane[i], b.Arcane[i]);
      sum.KnownArcane[i] = CheckedAdd(a.KnownArcane[i], b.KnownArcane[i]);
      sum.Divine[i] = CheckedAdd(a.Divine[i], b.Divine[i]);
    }
  }
  // Every sum has succeeded by now, and from here on there are only stores and one pointer move.
  // OnChange is not called, so the caller announces the change if anyone needs to know.
  SkillPoints = skillPoints;
  Feats = feats;
  BonusFeatCount = bonusFeatCount;
  ClassAbilities = classAbilities;
  HitPoints = hitPoints;
  ArmorClass = armorClass;
  Level = level;
  Speed = speed;
  Initiative = initiative;
  ExtraCasterLevel = extraCasterLevel;
  // Adding tables of nothing but 0 leaves these as they are.
  if (tables) FTables = std::move(tables);
}

// With the tables gone every entry reads 0, not the -1 that a new first level starts with. No
// listener is told.
void TOtherPoints::Clear() {
  SkillPoints = Feats = BonusFeatCount = ClassAbilities = HitPoints = ArmorClass = 0;
  Level = Speed = Initiative = ExtraCasterLevel = 0;
  FTables.reset();
}

void TOtherPoints::SaveToStream(TDNDStream& s) const {
  // One block of 47 integers.
  std::array<std::int32_t, 10 + 1 + 3 * AttackCount + 1 + 2 * SpellLevelCount> v;
  // Ten fields, the attack count, three numbers for each attack, the highest spell level and two
  // numbers for each spell level: 10 + 1 + 1 + 35 table entries = 47.
  std::size_t n = 0;
  // LoadFromStream lists its field pointers in this same order, with ClassAbilities eighth; a
  // change to one list has to be made in the other.
  for (std::int32_t x : {SkillPoints, Feats, BonusFeatCount, HitPoints, ArmorClass, Level, Speed,
                         ClassAbilities, Initiative, ExtraCasterLevel})
    v[n++] = x;
  // Tables that were never made are written as zeros, so saving does not make them.
  const TTables& t = Tables();
  v[n++] = AttackCount;
  for (std::size_t i = 0; i < AttackCount; ++i) {
    v[n++] = t.ToHit[i];
    v[n++] = t.Damage[i];
    v[n++] = t.BareHandToHit[i];
  }
  // Written as the highest spell level, not as a count like the attacks before it, so the reader
  // adds 1 to get the number of entries.
  v[n++] = SpellLevelCount - 1;
  for (std::size_t i = 0; i < SpellLevelCount; ++i) {
    v[n++] = t.Arcane[i];
    v[n++] = t.KnownArcane[i];
  }
  s.WriteIntegers(v.data(), n);
}

void TOtherPoints::LoadFromStream(TDNDStream& s) {
  // The fields and the attack count, each table, then the highest spell
  // level and its tables: read a block at a time, checked as before.
  std::int32_t head[11];
  s.ReadIntegers(head, 11);
  std::int32_t* const fields[10] = {&SkillPoints, &Feats,  &BonusFeatCount, &HitPoints,
                                    &ArmorClass,  &Level,  &Speed,          &ClassAbilities,
                                    &Initiative,  &ExtraCasterLevel};
  // Stored directly, so reading a record does not call OnChange.
  for (std::size_t i = 0; i < 10; ++i) *fields[i] = head[i];
  // The attack count was the last of the eleven 4-byte integers just read, so it begins 4 bytes
  // back.
  std::size_t at = s.Position() - 4;
  const std::int32_t attacks = head[10];
  if (attacks < 0) s.FailAt("negative attack count " + std::to_string(attacks), at);
  // Must come before the next read, since `attack` has room for AttackCount groups of three and no
  // more. Fewer groups are accepted.
  if (attacks > AttackCount) s.FailAt("SetToHit out of Range", at);
  std::int32_t attack[3 * AttackCount];
  s.ReadIntegers(attack, 3 * static_cast<std::size_t>(attacks));
  at = s.Position();
  const std::int32_t highest = s.ReadInteger();
  if (highest >= SpellLevelCount) s.FailAt("SetArcane out of Range", at);
  // The highest level counts from 0, so 0 means one entry and 9 means ten. A negative number means
  // that no spell entries follow.
  const std::size_t levels = highest < 0 ? 0 : static_cast<std::size_t>(highest) + 1;
  std::int32_t spell[2 * SpellLevelCount];
  s.ReadIntegers(spell, 2 * levels);
  // An entry read as 0 into tables not made yet changes nothing.
  if (!FTables) {
    bool any = false;
    // Looks only at the entries just read, because the rest of both arrays is uninitialised.
    for (std::size_t i = 0; i < 3 * static_cast<std::size_t>(attacks); ++i) any = any || attack[i];
    for (std::size_t i = 0; i < 2 * levels; ++i) any = any || spell[i];
    // Nothing but zeros came in, and without tables every entry reads 0 anyway.
    if (!any) return;
  }
  // Entries beyond the counts in the stream keep what they held, so a short record read into a
  // used object changes only part of its tables.
  TTables& t = MadeTables();
  for (std::size_t i = 0; i < static_cast<std::size_t>(attacks); ++i) {
    // The three numbers of an attack lie side by side: attack 0 takes places 0 to 2, attack 1
    // places 3 to 5.
    t.ToHit[i] = attack[3 * i];
    t.Damage[i] = attack[3 * i + 1];
    t.BareHandToHit[i] = attack[3 * i + 2];
  }
  for (std::size_t i = 0; i < levels; ++i) {
    t.Arcane[i] = spell[2 * i];
    t.KnownArcane[i] = spell[2 * i + 1];
  }
}

// ---- effect sets ------------------------------------------------------------------------

TPrerequisitesSlot::~TPrerequisitesSlot() = default;

// The slot owns the new set and the pointer is only lent. A second call frees the first set, so
// pointers to it must not be kept.
TPrerequisites* TPrerequisitesSlot::Make() {
  FObject = std::make_unique<TPrerequisites>();
  return FObject.get();
}

// Built on first use, so it is ready even when another source file's static objects need it during
// start-up.
const TPrerequisites& EmptyPrerequisites() {
  static const TPrerequisites empty;
  return empty;
}

namespace {
// The record of a new requirement set: what a set not made is written as,
// and the record that, read into a set not made, leaves it not made.
const std::string& EmptyPrerequisitesRecord() {
  // Written by the set's own SaveToStream, so it is byte for byte what a set that was made but
  // never filled would write.
  static const std::string record = [] {
    TDNDStream s;
    EmptyPrerequisites().SaveToStream(s);
    return s.Data();
  }();
  return record;
}
}  // namespace

TAffected::TAffected() : Prerequisites(true) { Wire(); }

// Leaves the requirement slot switched off: CheckRequirements then accepts everyone, and saving
// and loading end before the requirement part.
TAffected::TAffected(NoPrerequisites) : Prerequisites(false) { Wire(); }

// The skills are the one list here whose entries the set owns. The feats, languages and weapons
// belong elsewhere, so ClearEffects empties those lists without freeing anything.
TAffected::~TAffected() { Skills.FreeAll(); }

// Brings the changes of all four parts together in the set's one OnChange. The number that saves
// and points pass is dropped, because it can be a value or an index. The functions hold `this`, so
// they are only right for the object that made them.
void TAffected::Wire() {
  Saves.OnChange = [this](int) { FireChange(); };
  Abilities.OnChange = [this] { FireChange(); };
  Skills.OnChange = [this] { FireChange(); };
  Points.OnChange = [this](int) { FireChange(); };
}

void TAffected::FireChange() {
  if (OnChange) OnChange();
}

// Removes what the set grants but not what it requires, and leaves the fields of the base object
// alone.
void TAffected::ClearEffects() {
  Points.Clear();
  Skills.FreeAll();
  Abilities.Clear();
  Saves.Clear();
  FreeFeats.Clear();
  SelectableFeats.Clear();
  BonusFeats.Clear();
  FreeLanguages.Clear();
  BonusLanguages.Clear();
  SelectableWeapons.Clear();
  FreeWeapons.Clear();
}

// Adds the numbers and joins the lists. The source's requirements are not carried over, so they
// have to be checked before its effects are applied.
void AddEffects(TAffected& target, const TAffected& source) {
  target.Points.Add(source.Points);
  target.FreeLanguages.AddAll(source.FreeLanguages);
  target.Skills.AddSkills(source.Skills);
  target.FreeFeats.AddAll(source.FreeFeats);
  target.SelectableFeats.AddAll(source.SelectableFeats);
  target.BonusFeats.AddAll(source.BonusFeats);
  target.Abilities.Add(source.Abilities);
  target.Saves.Add(source.Saves);
  target.BonusLanguages.AddAll(source.BonusLanguages);
  target.FreeWeapons.AddAll(source.FreeWeapons);
  target.SelectableWeapons.AddAll(source.SelectableWeapons);
}

namespace {
// Compares the catalogue feat that an entry points to, since each trained entry is an object of
// its own. A null list counts as empty, which lets callers pass a character's list without testing
// it.
bool FeatListHas(const TFeatList* list, const TBaseFeat* feat) {
  if (!list) return false;
  for (TTrainedFeat* f : *list)
    if (f->Feat == feat) return true;
  return false;
}
}  // namespace

// This object holds the requirement and `character` is tested against it. From the attack bonus
// on, each failure posts its notice and the check goes on, so the player sees all that is missing
// among attacks, feats and skills.
bool TAffected::CheckRequirements(const TAffected& character) const {
  PostNotice();
  if (!Prerequisites) return true;
  const TPrerequisites& r = *Prerequisites;
  // The && stops at the first group that fails: with a save too low, the abilities and points are
  // not looked at and post no notice.
  bool result = r.Saves.Meets(character.Saves) && r.Abilities.Meets(character.Abilities) &&
                r.Points.Meets(character.Points);
  // Anything other than a character is judged by its saves, abilities and points alone.
  if (!character.IsCharacter()) return result;

  const TOtherPoints& p = character.Points;
  // Entry 0 is the first attack, which serves as the base attack bonus. A requirement of 0 or -1
  // asks for nothing.
  if (r.Points.GetToHit(0) > 0 && p.GetToHit(0) < r.Points.GetToHit(0)) {
    PostNotice("Base Attack Bonus +" + std::to_string(r.Points.GetToHit(0)));
    result = false;
  }
  if (r.Points.GetBareHandToHit(0) > 0) {
    // Negative, not only -1: classes without unarmed attacks add -1 each.
    std::int32_t unarmed =
        p.GetBareHandToHit(0) < 0 ? p.GetToHit(0) : p.GetBareHandToHit(0);
    // With an unarmed entry of -2 and a base attack of +4 it is the +4 that counts, so a
    // requirement of +3 is met and one of +5 is not.
    if (unarmed < r.Points.GetBareHandToHit(0)) {
      PostNotice("Base Unarmed Attack Bonus +" + std::to_string(r.Points.GetBareHandToHit(0)));
      result = false;
    }
  }
  const TClassList* classes = character.CharacterClasses();
  // A feat counts wherever it came from: learned by the character, taken as a bonus feat of one of
  // the classes, or granted free. The search moves on to the next source only while the feat has
  // not been found.
  for (TBaseFeat* feat : r.FreeFeats) {
    bool present = FeatListHas(character.CharacterLearnedFeats(), feat);
    if (!present && classes)
      for (TTrainedClass* c : *classes)
        if (FeatListHas(&c->LearnedBonusFeats, feat)) { present = true; break; }
    if (!present) present = character.FreeFeats.Contains(feat);
    if (!present) {
      PostNotice(feat->GetName());
      result = false;
    }
  }
  // One entry must match in skill and parameter and have enough ranks by itself. Ranks are not
  // added up across entries, so two entries of 3 do not meet a requirement of 5.
  for (TTrainedSkill* need : r.Skills) {
    bool met = false;
    for (TTrainedSkill* have : character.Skills)
      if (have->Skill == need->Skill && have->Parameter == need->Parameter &&
          have->Ranks >= need->Ranks) {
        met = true;
        break;
      }
    if (!met) {
      PostNotice(need->GetName() + "(" + FloatToStr(need->Ranks) + ")");
      result = false;
    }
  }
  return result;
}

void TAffected::SaveToStream(TDNDStream& s) const {
  TDNDObject::SaveToStream(s);
  Points.SaveToStream(s);
  Abilities.SaveToStream(s);
  Saves.SaveToStream(s);
  FreeLanguages.SaveToStream(s);
  FreeFeats.SaveToStream(s);
  SelectableFeats.SaveToStream(s);
  BonusFeats.SaveToStream(s);
  Skills.SaveToStream(s);
  BonusLanguages.SaveToStream(s);
  FreeWeapons.SaveToStream(s);
  SelectableWeapons.SaveToStream(s);
  // A set without a requirement slot writes a shorter record with no mark of it. Only an object
  // built the same way can read it back in step.
  if (!Prerequisites) return;
  // Both branches write the same layout, so a reader cannot tell whether the requirements were
  // ever made.
  if (Prerequisites.Made())
    Prerequisites->SaveToStream(s);
  else
    s.WriteBytes(EmptyPrerequisitesRecord().data(), EmptyPrerequisitesRecord().size());
}

void TAffected::LoadFromStream(TDNDStream& s) {
  TDNDObject::LoadFromStream(s);
  Points.LoadFromStream(s);
  Abilities.LoadFromStream(s);
  Saves.LoadFromStream(s);
  FreeLanguages.LoadFromStream(s);
  FreeFeats.LoadFromStream(s);
  SelectableFeats.LoadFromStream(s);
  BonusFeats.LoadFromStream(s);
  Skills.LoadFromStream(s);
  BonusLanguages.LoadFromStream(s);
  FreeWeapons.LoadFromStream(s);
  SelectableWeapons.LoadFromStream(s);
  // Makes the same test as SaveToStream. The choice rests on how this object was built, not on
  // anything in the stream.
  if (!Prerequisites) return;
  // An empty record read into a new set changes nothing: no need to make it.
  if (Prerequisites.Made() || !s.SkipIfNext(EmptyPrerequisitesRecord()))
    Prerequisites->LoadFromStream(s);
}
