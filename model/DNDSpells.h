#pragma once
// Spells: the catalogue spell with its levels per class or domain, the
// trained spell of a class, and the spell questions of the magic pages.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/DNDObjects.h"

class TBaseClass;
class TTrainedClass;
class TSpellList;

extern const std::array<const char*, 9> SchoolNames;  // "Abjuration" ... "Universal"

class TSpellLevel {
public:
  TBaseClass* Class = nullptr;  // none when the entry belongs to a domain
  TText Domain;
  std::int32_t Level = 0;

  // Class reference, Level, Domain.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

// The one owning list of the model. Its entries are held by value, one block
// for the spell: an entry's address holds until the next Add or Delete.
class TSpellLevelList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // DNDException "List index out of bounds (i)".
  TSpellLevel* Items(int index) const;
  // A copy of `level`; answers the new entry.
  TSpellLevel* Add(const TSpellLevel& level);
  TSpellLevel* Add(TBaseClass* cls, const std::string& domain, std::int32_t level);
  void Delete(int index);
  void Clear();

  // Iterates the entries' addresses, as a list of objects does.
  class const_iterator {
  public:
    explicit const_iterator(const TSpellLevel* at) : FAt(at) {}
    const TSpellLevel* operator*() const { return FAt; }
    const_iterator& operator++() {
      ++FAt;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return FAt == other.FAt; }
    bool operator!=(const const_iterator& other) const { return FAt != other.FAt; }

  private:
    const TSpellLevel* FAt;
  };
  const_iterator begin() const { return const_iterator(FItems.data()); }
  const_iterator end() const { return const_iterator(FItems.data() + FItems.size()); }

  // Record list; reading replaces the old entries.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);

private:
  mutable std::vector<TSpellLevel> FItems;
};

// Save effects, types and flag bits as the editor names them.
class TBaseSpell : public TAffected {
public:
  TSpellLevelList Levels;
  TText School;
  std::int32_t SaveEffect = 0;
  std::int32_t SaveType = 0;
  std::int32_t SaveFlags = 0;
  std::int32_t SpellResistance = 0;
  std::int32_t Reserved = 0;
  std::int32_t SpellResistanceFlags = 0;
  std::int32_t Components = 0;
  TText Range;
  TText CastingTime;
  TText Area;
  TText Duration;
  TText Target;
  TText Effect;

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

class TTrainedSpell : public TDNDObject {
public:
  // Appends itself to `owner` (when given); destruction removes it.
  TTrainedSpell(TBaseSpell* spell, TSpellList* owner);
  ~TTrainedSpell() override;

  double SpellLevel = 0.0;
  TBaseSpell* Spell = nullptr;
  TSpellList* Owner = nullptr;

  std::string GetName() const override;
  double GetDisplayValue() const override;
  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

class TSpellList : public TDNDListOf<TTrainedSpell> {
public:
  // Ascending SpellLevel.
  void SortByLevel();
  // Record list; reading destroys the entries held before.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

// Highest spell level s (9 down to 0) whose Arcane[s] is 0 or more; -1 if none.
int HighestCastableLevel(const TTrainedClass& cls);
bool CanCastWith(const TBaseSpell& spell, const TTrainedClass& cls);
// Smallest castable level for the class; 0 when none.
int SpellLevelFor(const TBaseSpell& spell, const TTrainedClass& cls);
bool HasDomain(const TBaseSpell& spell, const std::string& domain);
// The prohibited-school choices of a specialist; an unknown school shows
// "InitProhibited: Illegal Group (<school>)" and leaves the list empty.
void ProhibitedChoices(const std::string& school, std::vector<std::string>& strings);
