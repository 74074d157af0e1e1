/*
 * Adds and pays money, copies one item's data onto another, and writes and reads items and item
 * lists as stream records. Money sums use the checked 32-bit helpers, so a result that does not
 * fit throws instead of wrapping. The fields are written without names, so each LoadFromStream
 * must read in exactly the order its SaveToStream writes. A list passes the stream on to its
 * items, and an item to its base and its Cost.
 */
#include "model/DNDItems.h"

#include "model/DNDStream.h"

const std::array<const char*, 8> ItemTypeNames = {
    "Weapon ",  "Armor ",  "Adventuring gear",        "Class tools",
    "Clothing", "Food/Drink and lodging", "Mounts and related gear", "Ammunition"};

// ---- money ---------------------------------------------------------------------------

void TMoney::Add(const TMoney& o) {
  // All four sums are made before a coin is stored, so an overflow in one leaves the purse
  // unchanged.
  std::int32_t p = CheckedAdd(Platinum, o.Platinum);
  std::int32_t g = CheckedAdd(Gold, o.Gold);
  std::int32_t s = CheckedAdd(Silver, o.Silver);
  std::int32_t c = CheckedAdd(Copper, o.Copper);
  Platinum = p; Gold = g; Silver = s; Copper = c;
}

void TMoney::CopyFrom(const TMoney& o) {
  Platinum = o.Platinum;
  Gold = o.Gold;
  Silver = o.Silver;
  Copper = o.Copper;
}

void TMoney::Clear() { Platinum = Gold = Silver = Copper = 0; }

std::int32_t TMoney::TotalCopper() const {
  std::int32_t total = Copper;
  // 1 pp, 2 gp, 3 sp and 4 cp give 4 + 30 + 200 + 1000 = 1234.
  total = CheckedAdd(total, CheckedMul(10, Silver));
  total = CheckedAdd(total, CheckedMul(100, Gold));
  total = CheckedAdd(total, CheckedMul(1000, Platinum));
  return total;
}

// Compares worth, not coins: 1 gp covers a price of 10 sp. Either total may throw EIntOverflow.
bool TMoney::CanAfford(const TMoney& price) const { return TotalCopper() >= price.TotalCopper(); }

bool TMoney::Pay(const TMoney& price) {
  if (!CanAfford(price)) return false;
  // Taken before Clear, which would lose the purse's worth. A purse of 1 pp paying 3 gp 5 sp keeps
  // 1000 - 350 = 650, stored below as 6 gp and 5 sp.
  std::int32_t n = CheckedSub(TotalCopper(), price.TotalCopper());
  Clear();
  Platinum = n / 1000;
  n %= 1000;
  Gold = n / 100;
  n %= 100;
  Silver = n / 10;
  Copper = n % 10;
  return true;
}

std::string TMoney::ToText() const {
  std::string text;
  auto piece = [&](std::int32_t coin, const char* unit) {
    if (coin > 0) text += " " + std::to_string(coin) + unit;
  };
  piece(Platinum, " pp ");
  piece(Gold, " gp ");
  piece(Silver, " sp ");
  piece(Copper, " cp ");
  return text;
}

void TMoney::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Platinum);
  s.WriteInteger(Gold);
  s.WriteInteger(Silver);
  s.WriteInteger(Copper);
}

void TMoney::LoadFromStream(TDNDStream& s) {
  Platinum = s.ReadInteger();
  Gold = s.ReadInteger();
  Silver = s.ReadInteger();
  Copper = s.ReadInteger();
}

// ---- items ------------------------------------------------------------------------------

std::string TDNDItem::GetName() const { return Name; }

void TDNDItem::CopyFrom(const TDNDItem& other) {
  // ClearEffects would empty the source before AddEffects could read it.
  if (&other == this) return;
  ClearEffects();
  AddEffects(*this, other);
  // SetName rather than a plain assignment, so that renaming an indexed item changes NameRevision.
  SetName(other.Name);
  SetDescription(other.GetDescription());
  ItemType = other.ItemType;
  WearLocation = other.WearLocation;
  Weight = other.Weight;
  Size = other.Size;
  Cost.CopyFrom(other.Cost);
  Proficiency = other.Proficiency;
  Flags = other.Flags;
  DamageDice = other.DamageDice;
  DamageDie = other.DamageDie;
  CritMultiplier = other.CritMultiplier;
  SecondDamageDice = other.SecondDamageDice;
  SecondDamageDie = other.SecondDamageDie;
  SecondCritMultiplier = other.SecondCritMultiplier;
  CritRange = other.CritRange;
  RangeIncrement = other.RangeIncrement;
  ArmorFeat = other.ArmorFeat;
  ArmorBonus = other.ArmorBonus;
  MaxDexBonus = other.MaxDexBonus;
  CheckPenalty = other.CheckPenalty;
  SpellFailure = other.SpellFailure;
  SpeedPenalty30 = other.SpeedPenalty30;
  SpeedPenalty20 = other.SpeedPenalty20;
  MaxCompositeBonus = other.MaxCompositeBonus;
  Enhancement = other.Enhancement;
}

void TDNDItem::SaveToStream(TDNDStream& s) const {
  TAffected::SaveToStream(s);
  Cost.SaveToStream(s);
  // The order from here on is that of the record, not of the class declaration; change it only
  // together with LoadFromStream.
  s.WriteInteger(ItemType);
  s.WriteInteger(WearLocation);
  s.WriteInteger(Weight);
  s.WriteInteger(Size);
  s.WriteString(Proficiency);
  for (std::int32_t v : {Flags, DamageDice, DamageDie, CritMultiplier, SecondDamageDice,
                         SecondDamageDie, SecondCritMultiplier, CritRange, RangeIncrement})
    s.WriteInteger(v);
  s.WriteString(ArmorFeat);
  for (std::int32_t v : {ArmorBonus, MaxDexBonus, CheckPenalty, SpellFailure, SpeedPenalty30,
                         SpeedPenalty20, MaxCompositeBonus, Enhancement})
    s.WriteInteger(v);
}

void TDNDItem::LoadFromStream(TDNDStream& s) {
  TAffected::LoadFromStream(s);
  Cost.LoadFromStream(s);
  ItemType = s.ReadInteger();
  WearLocation = s.ReadInteger();
  Weight = s.ReadInteger();
  Size = s.ReadInteger();
  Proficiency = s.ReadStringView();
  // Pointers, so that the loop stores into the fields themselves, in the order SaveToStream lists
  // their values.
  for (std::int32_t* v : {&Flags, &DamageDice, &DamageDie, &CritMultiplier, &SecondDamageDice,
                          &SecondDamageDie, &SecondCritMultiplier, &CritRange, &RangeIncrement})
    *v = s.ReadInteger();
  ArmorFeat = s.ReadStringView();
  for (std::int32_t* v : {&ArmorBonus, &MaxDexBonus, &CheckPenalty, &SpellFailure,
                          &SpeedPenalty30, &SpeedPenalty20, &MaxCompositeBonus, &Enhancement})
    *v = s.ReadInteger();
}

// ---- item list ---------------------------------------------------------------------------

void TItemList::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Count());
  for (TDNDItem* item : *this) {
    s.WriteString(item->GetName());
    item->SaveToStream(s);
  }
}

void TItemList::LoadFromStream(TDNDStream& s) {
  // Name and an affected record: far more than 100 bytes.
  std::int32_t count = s.ReadCount("item count", 100);
  // Decides both how the old items go and where the new ones are made. Items in the catalogue
  // store are destroyed by the store, so deleting them here would destroy them twice.
  const bool catalogue = s.Lookup().IsMasterList(*this);
  if (catalogue)
    Clear();
  else
    FreeAll();
  // With the room made first, Add need not grow the vector, so it cannot fail between making an
  // item and holding it.
  ReserveMore(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    TDNDItem* item = catalogue ? NewCatalogueObject<TDNDItem>() : new TDNDItem;
    Add(item);  // held before reading, so that a failed read loses nothing
    item->SetName(s.ReadString());
    item->LoadFromStream(s);
    if (catalogue) s.ReleaseReadBytes();  // nothing reads a world's bytes twice
  }
}
