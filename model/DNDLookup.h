#pragma once
// What the readers of records resolve names against. The model only asks;
// the world answers (TWorld implements it), so a record reader can be handed
// any world, a scratch one included.
#include <cstddef>
#include <string>

class TPrimalDNDList;
class TPrimalDNDObject;
class TBaseRace;
class TBaseClass;
class TBaseSkill;
class TBaseFeat;
class TLanguage;
class TBaseSpell;
class TDomain;
class TWeapon;
class TDNDItem;

enum class TCatalogueKind { Race, Class, Skill, Feat, Language, Spell, Domain, Weapon, Item };

class TNameLookup {
public:
  // The first entry of that kind and (case-sensitive) name; when there is
  // none, a new object of that kind with its defaults and that name. The
  // object is of the class the kind names.
  virtual TPrimalDNDObject* FindOrCreate(TCatalogueKind kind, const std::string& name) = 0;
  // True when `list` is a master list: read names become its own members,
  // not references to them.
  virtual bool IsMasterList(const TPrimalDNDList& list) const = 0;
  // Bytes of the objects FindOrCreate has made so far.
  virtual std::size_t MadeBytes() const = 0;

protected:
  ~TNameLookup() = default;
};

template <class T>
struct TCatalogueKindOf;
template <> struct TCatalogueKindOf<TBaseRace> { static constexpr TCatalogueKind Kind = TCatalogueKind::Race; };
template <> struct TCatalogueKindOf<TBaseClass> { static constexpr TCatalogueKind Kind = TCatalogueKind::Class; };
template <> struct TCatalogueKindOf<TBaseSkill> { static constexpr TCatalogueKind Kind = TCatalogueKind::Skill; };
template <> struct TCatalogueKindOf<TBaseFeat> { static constexpr TCatalogueKind Kind = TCatalogueKind::Feat; };
template <> struct TCatalogueKindOf<TLanguage> { static constexpr TCatalogueKind Kind = TCatalogueKind::Language; };
template <> struct TCatalogueKindOf<TBaseSpell> { static constexpr TCatalogueKind Kind = TCatalogueKind::Spell; };
template <> struct TCatalogueKindOf<TDomain> { static constexpr TCatalogueKind Kind = TCatalogueKind::Domain; };
template <> struct TCatalogueKindOf<TWeapon> { static constexpr TCatalogueKind Kind = TCatalogueKind::Weapon; };
template <> struct TCatalogueKindOf<TDNDItem> { static constexpr TCatalogueKind Kind = TCatalogueKind::Item; };

// The typed form: LookUp<TBaseFeat>(lookup, "Dodge"). T must be complete here.
template <class T>
T* LookUp(TNameLookup& lookup, const std::string& name) {
  return static_cast<T*>(lookup.FindOrCreate(TCatalogueKindOf<T>::Kind, name));
}

// The lookup of a stream nobody handed one: the program's one world,
// supplied by the world layer.
TNameLookup& DefaultNameLookup();
