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
  std::string Domain;
  std::int32_t Level = 0;

  // Class reference, Level, Domain.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

// The one owning list of the model: it destroys its entries.
class TSpellLevelList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // DNDException "List index out of bounds (i)".
  TSpellLevel* Items(int index) const;
  // Takes ownership; answers the position.
  int Add(std::unique_ptr<TSpellLevel> level);
  TSpellLevel* Add(TBaseClass* cls, const std::string& domain, std::int32_t level);
  void Delete(int index);
  void Clear();

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  // Record list; reading destroys the old entries first.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);

private:
  std::vector<std::unique_ptr<TSpellLevel>> FItems;
};

// Save effects, types and flag bits as the editor names them.
class TBaseSpell : public TAffected {
public:
  TSpellLevelList Levels;
  std::string School;
  std::int32_t SaveEffect = 0;
  std::int32_t SaveType = 0;
  std::int32_t SaveFlags = 0;
  std::int32_t SpellResistance = 0;
  std::int32_t Reserved = 0;
  std::int32_t SpellResistanceFlags = 0;
  std::int32_t Components = 0;
  std::string Range;
  std::string CastingTime;
  std::string Area;
  std::string Duration;
  std::string Target;
  std::string Effect;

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
