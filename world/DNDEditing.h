#pragma once
// The rules of the campaign editors that need no window: pick lists, bulk
// additions, effect skills and the number texts of the editors' boxes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/DNDLookup.h"
#include "model/DNDObjects.h"

class TBaseClass;
class TBaseRace;
class TDNDItem;
class TWorld;

// Appends `object` unless the list already holds it or an entry of the same
// name: a file may leave two world objects of one name (a weapon referred to
// before its own section), and a list must not show that name twice.
// Answers whether it was appended.
bool AppendUnlessListed(TPrimalDNDList& list, TPrimalDNDObject* object);

// Appends, in world order, the world's weapons of `category` (all of them
// when `category` is negative) not yet in `target`; answers how many.
int AppendWorldWeapons(const TWorld& world, TWeaponList& target, std::int32_t category);
// Every feat of the world not yet in `target`; answers how many.
int AppendWorldFeats(const TWorld& world, TBaseFeatList& target);

// A new effect skill of one rank with that parameter, or none when the
// object already holds that skill with that parameter.
TTrainedSkill* AddEffectSkill(TAffected& target, TBaseSkill* skill, const std::string& parameter);
// After a decrease: an effect skill whose value is no longer above 0 is
// destroyed and leaves its list. Answers whether it was destroyed.
bool DropSpentEffectSkill(TTrainedSkill* entry);

// A number box's text: a whole decimal number that fits 32 bits, with
// optional sign and surrounding blanks; none for anything else.
std::optional<std::int32_t> ParseWholeNumber(const std::string& text);
// The same, 0 for a text that is not a whole number.
std::int32_t WholeNumberOrZero(const std::string& text);
// The message of a text that is not a whole number.
std::string InvalidNumberMessage(const std::string& text);

// An entry's whole record as an editor opens it: the effects part (which a
// skill's own record leaves out) and the entry's own record.
std::string EntrySnapshot(const TDNDObject& entry);
// Puts the entry back as EntrySnapshot found it, names resolved in `world`.
// An entry that has not changed is left alone, so that nothing held by it is
// made anew; answers whether it was put back. A race's abilities and a
// class's level abilities are made anew: whoever held one must let go first.
bool RestoreEntry(TWorld& world, TDNDObject& entry, const std::string& snapshot);

// The resource group list after deleting entry `index` (nothing for an
// index outside the list); objects keep their numbers.
bool DeleteResourceGroup(TWorld& world, int index);

// ---- new entries ----------------------------------------------------------------------
// The feats a new race or class may take: those the world's races offer (the
// general feats: no item creation or class-only feat), in world order;
// every feat of the world when no race offers any.
std::vector<TBaseFeat*> GeneralFeats(const TWorld& world);
// The sound start of a new entry: a race is Medium-size with speed 30 and
// armour class 10, strikes unarmed, speaks Common (each when the world has
// it) and may take every general feat; a class may take every general feat
// and has no casting ability; an item is Medium-size; a weapon is a
// Medium-size weapon.
void SetNewRaceDefaults(const TWorld& world, TBaseRace& race);
void SetNewClassDefaults(const TWorld& world, TBaseClass& cls);
void SetNewItemDefaults(TDNDItem& item);
void SetNewWeaponDefaults(TWeapon& weapon);
// The races and classes, by name, an offer of a feat reached.
struct TFeatOffer {
  std::vector<std::string> Races, Classes;
};
// A new feat offered to every race and class of the world at once;
// answers how many took it up, and adds their names to `reached`.
int OfferFeatToAll(TWorld& world, TBaseFeat* feat, TFeatOffer* reached = nullptr);
// Takes the offer back: the feat leaves the selectable feats of the races
// and classes it reached (those since deleted are passed over).
void WithdrawFeatOffer(TWorld& world, TBaseFeat* feat, const TFeatOffer& reached);
// A copy of world entry `entry` of `kind`, named "<name> (copy)" or, when
// that is taken, "<name> (copy 2)" and so on, appended to its world list.
TPrimalDNDObject* DuplicateEntry(TWorld& world, TCatalogueKind kind, const TDNDObject& entry);
