/*
 * Stores spells in a stream, reads them back, and answers which spells a class can cast. The
 * records hold no field names or tags, so a load must read fields in exactly the order its save
 * wrote them. Classes and catalogue spells are stored by name and found again through the stream's
 * lookup. A trained spell joins its owner's list when constructed and leaves it when destroyed,
 * and list loading relies on this. The castability questions share one ceiling, the class's
 * highest level with a non-negative Arcane entry, and compare a spell's level entries with it.
 */
#include "model/DNDSpells.h"

#include <algorithm>
#include <cctype>

#include "model/DNDClasses.h"
#include "model/DNDStream.h"
#include "model/DNDUserInterface.h"

// The header's extern declaration gives this const array external linkage; without including it
// the name would stay local to this file. The size 9 must agree in both places.
const std::array<const char*, 9> SchoolNames = {
    "Abjuration", "Conjuration", "Divination",    "Enchantment", "Evocation",
    "Illusion",   "Necromancy",  "Transmutation", "Universal"};

// ---- spell levels ----------------------------------------------------------------------

void TSpellLevel::SaveToStream(TDNDStream& s) const {
  // A null Class is written as an empty name, which ReadClassReference turns back into null, so a
  // domain entry survives saving and loading.
  s.WriteReference(Class);
  s.WriteInteger(Level);
  s.WriteString(Domain);
}

void TSpellLevel::LoadFromStream(TDNDStream& s) {
  Class = s.ReadClassReference();
  Level = s.ReadInteger();
  Domain = s.ReadStringView();
}

// Const, yet it hands out a modifiable entry: FItems is mutable for this.
TSpellLevel* TSpellLevelList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw DNDException("List index out of bounds (" + std::to_string(index) + ")");
  return &FItems[static_cast<std::size_t>(index)];
}

TSpellLevel* TSpellLevelList::Add(const TSpellLevel& level) {
  // Growing the vector can move the entries, so pointers obtained earlier from Items or Add must
  // not be used afterwards.
  FItems.push_back(level);
  return &FItems.back();
}

TSpellLevel* TSpellLevelList::Add(TBaseClass* cls, const std::string& domain, std::int32_t level) {
  TSpellLevel& entry = FItems.emplace_back();
  entry.Class = cls;
  entry.Domain = domain;
  entry.Level = level;
  return &entry;
}

void TSpellLevelList::Delete(int index) {
  // Called only for its range check: a bad index throws here, before erase could get an invalid
  // iterator.
  Items(index);
  FItems.erase(FItems.begin() + index);
}

void TSpellLevelList::Clear() { FItems.clear(); }

void TSpellLevelList::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Count());
  for (const TSpellLevel& l : FItems) l.SaveToStream(s);
}

void TSpellLevelList::LoadFromStream(TDNDStream& s) {
  // Class name, level and domain: at least 12 bytes each.
  std::int32_t count = s.ReadCount("spell level count", 12);
  // Cleared only after the count has passed its check, so a bad count throws with the old entries
  // still in place. A failure later on leaves the entries read up to then.
  Clear();
  FItems.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    TSpellLevel entry;  // a read that fails leaves no half entry behind
    entry.LoadFromStream(s);
    FItems.push_back(std::move(entry));
  }
}

// ---- catalogue spell ---------------------------------------------------------------------

void TBaseSpell::SaveToStream(TDNDStream& s) const {
  TAffected::SaveToStream(s);
  Levels.SaveToStream(s);
  s.WriteString(School);
  s.WriteInteger(SaveEffect);
  s.WriteInteger(SaveType);
  s.WriteInteger(SaveFlags);
  s.WriteInteger(SpellResistance);
  // Nothing here interprets Reserved, but it takes four bytes between its neighbours; leaving it
  // out would shift the fields that follow.
  s.WriteInteger(Reserved);
  s.WriteInteger(SpellResistanceFlags);
  s.WriteInteger(Components);
  s.WriteString(Range);
  s.WriteString(CastingTime);
  s.WriteString(Area);
  s.WriteString(Duration);
  s.WriteString(Target);
  s.WriteString(Effect);
}

void TBaseSpell::LoadFromStream(TDNDStream& s) {
  TAffected::LoadFromStream(s);
  Levels.LoadFromStream(s);
  School = s.ReadStringView();
  SaveEffect = s.ReadInteger();
  SaveType = s.ReadInteger();
  SaveFlags = s.ReadInteger();
  SpellResistance = s.ReadInteger();
  Reserved = s.ReadInteger();
  SpellResistanceFlags = s.ReadInteger();
  Components = s.ReadInteger();
  Range = s.ReadStringView();
  CastingTime = s.ReadStringView();
  Area = s.ReadStringView();
  Duration = s.ReadStringView();
  Target = s.ReadStringView();
  Effect = s.ReadStringView();
}

// ---- trained spell -----------------------------------------------------------------------

TTrainedSpell::TTrainedSpell(TBaseSpell* spell, TSpellList* owner) : Spell(spell), Owner(owner) {
  if (Owner) Owner->Add(this);
}

TTrainedSpell::~TTrainedSpell() {
  // Takes the entry out of the list so that the list keeps no pointer to a destroyed object.
  if (Owner) Owner->Extract(this);
}

std::string TTrainedSpell::GetName() const { return Spell ? Spell->GetName() : std::string(); }
double TTrainedSpell::GetDisplayValue() const { return SpellLevel; }

void TTrainedSpell::SaveToStream(TDNDStream& s) const {
  TDNDObject::SaveToStream(s);
  s.WriteDouble(SpellLevel);
  s.WriteReference(Spell);
}

void TTrainedSpell::LoadFromStream(TDNDStream& s) {
  TDNDObject::LoadFromStream(s);
  SpellLevel = s.ReadDouble();
  // Unlike a class reference, an empty name is looked up too, so a null Spell, saved as an empty
  // name, also goes through the lookup.
  Spell = s.ReadSpellReference();
}

void TSpellList::SortByLevel() {
  // Ascending by level; a stable order keeps equal levels as they were.
  std::vector<TPrimalDNDObject*> sorted = Raw();
  std::stable_sort(sorted.begin(), sorted.end(), [](TPrimalDNDObject* a, TPrimalDNDObject* b) {
    return static_cast<TTrainedSpell*>(a)->SpellLevel < static_cast<TTrainedSpell*>(b)->SpellLevel;
  });
  // The sort works on a copy of the pointers and the result replaces the members in one step; the
  // entries themselves do not move.
  Members() = std::move(sorted);
  Touch();
}

void TSpellList::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Count());
  for (TTrainedSpell* e : *this) e->SaveToStream(s);
}

void TSpellList::LoadFromStream(TDNDStream& s) {
  // The smallest record is 36 bytes: Tag 4, Group 4, stored value 8, two empty strings at 4 each,
  // SpellLevel 8 and an empty spell name 4.
  std::int32_t count = s.ReadCount("spell count", 36);
  FreeAll();
  for (std::int32_t i = 0; i < count; ++i) {
    // The constructor has already added the entry to this list, so no Add follows. If loading it
    // throws, the list still holds the entry.
    auto* e = new TTrainedSpell(nullptr, this);
    e->LoadFromStream(s);
  }
}

// ---- spell questions ----------------------------------------------------------------------

int HighestCastableLevel(const TTrainedClass& cls) {
  // Searches from the top, so a gap lower down does not matter. An entry of 0 counts, a negative
  // one does not: with 3, 1, 0 at levels 0 to 2 and -1 above, the answer is 2.
  for (int s = TOtherPoints::SpellLevelCount - 1; s >= 0; --s)
    if (cls.Points.GetArcane(s) >= 0) return s;
  return -1;
}

bool CanCastWith(const TBaseSpell& spell, const TTrainedClass& cls) {
  // Domain entries carry no class: a class-less entry must not match them.
  if (!cls.BaseClass) return false;
  // With no castable level this is -1, and no entry of level 0 or higher can match.
  int highest = HighestCastableLevel(cls);
  for (const auto& l : spell.Levels)
    if (l->Level <= highest && l->Class == cls.BaseClass) return true;
  return false;
}

int SpellLevelFor(const TBaseSpell& spell, const TTrainedClass& cls) {
  if (!cls.BaseClass) return 0;
  int highest = HighestCastableLevel(cls);
  // Level 0 is a real level, so best alone cannot tell "none yet" from "level 0". With entries 4
  // and 2 for the class and a ceiling of 5, best goes from 4 to 2. A result of 0 can also mean no
  // match; CanCastWith tells the two apart.
  bool found = false;
  int best = 0;
  for (const auto& l : spell.Levels) {
    if (l->Level <= highest && l->Class == cls.BaseClass) {
      if (!found || l->Level < best) best = l->Level;
      found = true;
    }
  }
  return found ? best : 0;
}

// The comparison is exact, letter case included. An empty domain matches an entry whose Domain is
// empty.
bool HasDomain(const TBaseSpell& spell, const std::string& domain) {
  for (const auto& l : spell.Levels)
    if (l->Domain == domain) return true;
  return false;
}

void ProhibitedChoices(const std::string& school, std::vector<std::string>& strings) {
  std::string name = school;
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  strings.clear();
  // One string is one choice; a comma joins schools that are given up together. These lists are
  // shared by the conjuration, evocation and transmutation branches.
  static const std::vector<std::string> wideChoices = {
      "Abjuration, Enchantment",
      "Abjuration, Illusion",
      "Enchantment, Illusion",
  };
  static const std::vector<std::string> tripleChoices = {
      "Abjuration, Divination, Necromancy",
      "Illusion, Divination, Necromancy",
      "Enchantment, Divination, Necromancy",
  };
  auto add = [&](std::initializer_list<const char*> list) {
    for (const char* s : list) strings.emplace_back(s);
  };
  auto addAll = [&](const std::vector<std::string>& list) {
    strings.insert(strings.end(), list.begin(), list.end());
  };
  if (name == "abjuration") {
    add({"Conjuration", "Enchantment", "Evocation", "Illusion", "Transmutation",
         "Divination, Necromancy"});
  } else if (name == "conjuration") {
    add({"Evocation"});
    addAll(wideChoices);
    add({"Transmutation"});
    addAll(tripleChoices);
  } else if (name == "divination") {
    add({"Abjuration", "Conjuration", "Enchantment", "Evocation", "Illusion", "Necromancy",
         "Transmutation"});
  } else if (name == "enchantment") {
    add({"Abjuration", "Conjuration", "Evocation", "Illusion", "Transmutation",
         "Divination, Necromancy"});
  } else if (name == "evocation") {
    add({"Conjuration"});
    addAll(wideChoices);
    add({"Transmutation"});
    addAll(tripleChoices);
  } else if (name == "illusion") {
    add({"Abjuration", "Conjuration", "Enchantment", "Evocation", "Transmutation",
         "Divination, Necromancy"});
  } else if (name == "necromancy") {
    add({"Abjuration", "Conjuration", "Enchantment", "Evocation", "Illusion", "Divination",
         "Transmutation"});
  } else if (name == "transmutation") {
    add({"Conjuration", "Evocation"});
    // The single schools come first here, then the pairs and triples, eight choices in all. The
    // conjuration and evocation branches put Transmutation between the pairs and triples instead.
    addAll(wideChoices);
    addAll(tripleChoices);
  } else {
    // "Universal" from SchoolNames ends up here as well. The message shows the lowercased name,
    // and strings was already cleared above.
    UserInterface().ShowMessage("InitProhibited: Illegal Group (" + name + ")");
  }
}
