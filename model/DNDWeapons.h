#pragma once
// Weapon proficiency entries of the catalogue.
#include <array>
#include <cstdint>

#include "model/DNDObjects.h"

enum : std::int32_t { wcSimple = 0, wcMartial = 1, wcExotic = 2 };
enum : std::int32_t { wkMelee = 0, wkRanged = 1 };

extern const std::array<const char*, 3> WeaponCategoryNames;  // "Simple", "Martial", "Exotic"

class TWeapon : public TDNDObject {
public:
  std::int32_t Category = wcSimple;
  std::int32_t Kind = wkMelee;
  std::int32_t SizeClass = 0;  // 0 unarmed, 1 Tiny, 2 Small, 3 Medium-size, 4 Large

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};
