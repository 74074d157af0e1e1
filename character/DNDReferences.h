#pragma once
// Who still refers to a catalogue entry, asked before the game master
// deletes it; and the removal of a class ability that a character's
// ability lists may still hold.
#include <string>
#include <vector>

#include "model/DNDLookup.h"

class TWorld;
class TCharacter;
class TPrimalDNDObject;
class TAffected;
class TLevel;
class TClassAbility;
class TBaseClass;

struct TReferenceReport {
  // World entries (a class counts once for all its levels) and the
  // character, each once.
  int Count = 0;
  // The names of the first few of them, in world order, the character last
  // as "the current character".
  std::vector<std::string> Names;
};

// Everything of `world` (and `character`, when given) that refers to
// `target`, other than `target` itself.
TReferenceReport FindReferences(const TWorld& world, const TCharacter* character,
                                const TPrimalDNDObject* target, int maxNames = 3);

// Takes `target` out of every place of `world` that refers to it: the lists
// FindReferences reads (effects and requirements, synergies, class skills,
// every class level, spell levels of a class) and the names that stand for
// an entry (a race's FavoredClass, a class's RaceLimit, a feat's
// DrawFromFeat, an item's Proficiency and ArmorFeat, spell levels of a
// domain), `target` being a world entry of `kind`. `target` itself and
// characters are left alone. Answers how many references went.
int RemoveReferences(TWorld& world, TCatalogueKind kind, const TPrimalDNDObject* target);

// Whether the effects or the requirements of `set` name `target`.
bool EffectsReferTo(const TAffected& set, const TPrimalDNDObject* target);

// The question shown before deleting an entry that is still in use.
std::string ReferenceQuestion(const std::string& entryName, const TReferenceReport& report);

// The trained classes of `character` (when given) of class `cls` drop the
// class abilities they list, before the class's abilities are made anew;
// the next recalculation lists the new ones.
void ForgetClassAbilities(TCharacter* character, const TBaseClass& cls);

// Removes `ability` from the level and destroys it; first every reference
// the character's trained classes hold to it is dropped, so that no list
// or check reads it before the next recalculation. Answers false (and
// destroys nothing) when the level does not hold the ability.
bool DeleteClassAbility(TLevel& level, TClassAbility* ability, TCharacter* character);
