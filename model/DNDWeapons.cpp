/*
 * Stores a weapon entry as its base part followed by three integers; saving and loading must keep
 * the same order, or fields are swapped.
 */
#include "model/DNDWeapons.h"

#include "model/DNDStream.h"

const std::array<const char*, 3> WeaponCategoryNames = {"Simple", "Martial", "Exotic"};

void TWeapon::SaveToStream(TDNDStream& s) const {
  TDNDObject::SaveToStream(s);
  s.WriteInteger(Category);
  s.WriteInteger(Kind);
  s.WriteInteger(SizeClass);
}

void TWeapon::LoadFromStream(TDNDStream& s) {
  TDNDObject::LoadFromStream(s);
  Category = s.ReadInteger();
  Kind = s.ReadInteger();
  SizeClass = s.ReadInteger();
}
