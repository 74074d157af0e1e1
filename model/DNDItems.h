#pragma once
// Equipment: money, items and item lists.
#include <array>
#include <cstdint>
#include <string>

#include "model/DNDObjects.h"

// 1 platinum = 10 gold = 100 silver = 1000 copper.
class TMoney {
public:
  std::int32_t Platinum = 0;
  std::int32_t Gold = 0;
  std::int32_t Silver = 0;
  std::int32_t Copper = 0;

  void Add(const TMoney& other);  // EIntOverflow when a coin overflows
  void CopyFrom(const TMoney& other);
  void Clear();
  std::int32_t TotalCopper() const;  // EIntOverflow when it does not fit
  bool CanAfford(const TMoney& price) const;
  // Pays and re-expresses the rest in the largest coins; false (and no
  // change) when the purse cannot cover the price.
  bool Pay(const TMoney& price);
  // " 2 gp  4 sp ": each coin above 0 as " n xx ".
  std::string ToText() const;

  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

enum : std::int32_t {
  itWeapon = 0,
  itArmor = 1,
  itAdventuringGear = 2,
  itClassTools = 3,
  itClothing = 4,
  itFoodAndLodging = 5,
  itMounts = 6,
  itAmmunition = 7,
};

extern const std::array<const char*, 8> ItemTypeNames;  // "Weapon " ... "Ammunition"

// Flags bits.
enum : std::int32_t {
  ifDoubleWeapon = 1,
  ifReachWeapon = 2,
  ifSpecialRules = 4,
  ifSubdualDamage = 8,
  ifRangeWeapon = 16,
  ifShield = 32,
  ifThrownWeapon = 64,
  ifNoStrengthEffects = 128,
  ifUseUnarmedAttack = 256,
};

class TDNDItem : public TAffected {
public:
  TMoney Cost;
  std::int32_t Weight = 0;
  std::int32_t ItemType = 0;
  std::int32_t Size = 0;
  std::int32_t WearLocation = 0;
  TText Proficiency;
  std::int32_t Flags = 0;
  std::int32_t DamageDice = 0;
  std::int32_t DamageDie = 0;
  std::int32_t CritMultiplier = 0;
  std::int32_t SecondDamageDice = 0;
  std::int32_t SecondDamageDie = 0;
  std::int32_t SecondCritMultiplier = 0;
  std::int32_t CritRange = 0;
  std::int32_t RangeIncrement = 0;
  TText ArmorFeat;
  std::int32_t ArmorBonus = 0;
  std::int32_t MaxDexBonus = -1;  // -1: no limit
  std::int32_t CheckPenalty = 0;
  std::int32_t SpellFailure = 0;
  std::int32_t SpeedPenalty30 = 0;
  std::int32_t SpeedPenalty20 = 0;
  std::int32_t MaxCompositeBonus = 0;
  std::int32_t Enhancement = 0;

  std::string GetName() const override;
  // Effects, name, description and every equipment number of `other`;
  // Tag, Group, Value and the prerequisites stay.
  void CopyFrom(const TDNDItem& other);

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

// Items by value: count, then each item's name and record. Reading the
// stream world's own shop catalogue drops the old items (they stay alive in
// the catalogue store) and makes the new ones there; any other list
// destroys its old items and owns the new ones (its owner frees them with
// FreeAll).
class TItemList : public TDNDListOf<TDNDItem> {
public:
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};
