// Weapons, armour, wielding and load of a character.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterTables.h"
#include "character/DNDShop.h"
#include "model/DNDUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// Only the letters A to Z change; all other bytes pass through, whatever the locale. The feat,
// armour and weapon kind searches below compare the result with lower-case literals.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsWeapon(const TDNDItem* item) { return item->ItemType == itWeapon; }

// The first world feat whose lower-case name equals (or contains) the text.
const TBaseFeat* FirstWorldFeat(const std::string& text, bool exact) {
  // Only the feat's name is folded, so the text must come in lower case. When several feats match,
  // the order of the world's list decides; no match gives null, which callers must expect.
  for (TBaseFeat* feat : World().Feats) {
    const std::string name = Lower(feat->GetName());
    if (exact ? name == text : name.find(text) != std::string::npos) return feat;
  }
  return nullptr;
}

}  // namespace

// ---- money and items ---------------------------------------------------------------

bool TCharacter::Buy(const TDNDItem* item, bool free) {
  if (!item) return false;
  if (!free) {
    // This check comes before anything changes, so a refusal leaves both purse and inventory as
    // they were.
    if (!Money.CanAfford(item->Cost)) {
      PostNotice();
      PostNotice("You need more money if you want to buy that.");
      return false;
    }
    Money.Pay(item->Cost);
  }
  // The character gets a copy of its own, so the caller keeps the item it passed in. Sell and
  // Equip later delete such copies.
  auto* copy = new TDNDItem;
  copy->CopyFrom(*item);
  Inventory.Add(copy);
  return true;
}

void TCharacter::Sell(TDNDItem* item, bool free) {
  // Only items the character carries can be sold (and refunded).
  if (!item || !Inventory.Contains(item)) return;
  // The refund is the full cost, and it must be read before the item is deleted.
  if (!free) Money.Add(item->Cost);
  // Extract only takes the pointer out of the list. It has to precede the delete, or the list
  // would hold a dangling pointer.
  Inventory.Extract(item);
  delete item;
}

// Equip moves items out of the inventory, so the kits must be added for the sum to cover
// everything carried. The total is in copper.
std::int64_t TCharacter::CarriedWorth() const {
  std::int64_t worth = 0;
  for (const TDNDItem* item : Inventory) worth += item->Cost.TotalCopper();
  for (const TItemList& kit : CombatKits)
    for (const TDNDItem* item : kit) worth += item->Cost.TotalCopper();
  return worth;
}

// The sum in gold is a budget that already includes the goods carried: their worth is taken off
// and the rest becomes the purse. Coins held before are replaced, not added to. A negative sum
// counts as 0, and a refusal leaves the purse unchanged.
bool TCharacter::StartWithMoney(std::int32_t gp) {
  const std::int64_t left = static_cast<std::int64_t>(std::max(gp, 0)) * 100 - CarriedWorth();
  if (left < 0) {
    PostNotice();
    PostNotice("What the character carries is worth more than " + GoldText(gp) + ".");
    return false;
  }
  // Whole gold pieces as the table gives them; what was spent leaves silver and copper.
  Money.Clear();
  // With 100 gp and goods worth 1234 copper, 8766 copper remain: 87 gold, 6 silver and 6 copper.
  Money.Gold = static_cast<std::int32_t>(left / 100);
  Money.Silver = static_cast<std::int32_t>(left / 10 % 10);
  Money.Copper = static_cast<std::int32_t>(left % 10);
  return true;
}

namespace {
// Both kinds of starting money need a class: the roll is the first class's.
bool RefusedWithoutClass(const TCharacter& hero) {
  if (!hero.Classes.Empty()) return false;
  PostNotice();
  PostNotice("Choose a class first: starting money comes with it.");
  return true;
}
}  // namespace

bool TCharacter::TakeRolledGold() {
  if (RefusedWithoutClass(*this)) return false;
  return StartWithMoney(RollStartingGold());
}

bool TCharacter::TakeWealthByLevel() {
  if (RefusedWithoutClass(*this)) return false;
  const std::int32_t wealth = WealthByLevel(CharacterLevel());
  // Where the table yields zero or less for this level, the rolled starting gold is used instead.
  return StartWithMoney(wealth > 0 ? wealth : RollStartingGold());
}

// Moves an inventory item into one of the kits 0 to 3. On success the passed pointer is dead,
// because the kit holds a fresh copy; on false nothing has moved.
bool TCharacter::Equip(TDNDItem* item, int kit) {
  if (kit < 0 || kit > 3 || !item || !Inventory.Contains(item)) return false;
  TItemList& target = CombatKits[static_cast<std::size_t>(kit)];
  // Only weapons are counted, so armour and shields in the kit do not bring the question any
  // closer.
  int weapons = 0;
  for (TDNDItem* held : target)
    if (IsWeapon(held)) ++weapons;
  if (weapons >= 3 &&
      UserInterface().Ask("Only the first three weapons will be calculated on your character sheet. "
                          "Add this one anyway?",
                          TQuestionKind::ConfirmOkCancel) != TAnswer::Ok)
    return false;
  auto* copy = new TDNDItem;
  copy->CopyFrom(*item);
  target.Add(copy);
  Inventory.Extract(item);
  delete item;
  return true;
}

// The reverse of Equip: the item goes back as a new copy and the passed pointer is deleted. An
// item that is not in the named kit is ignored.
void TCharacter::Unequip(TDNDItem* item, int kit) {
  if (kit < 0 || kit > 3 || !item) return;
  TItemList& source = CombatKits[static_cast<std::size_t>(kit)];
  if (!source.Contains(item)) return;
  auto* copy = new TDNDItem;
  copy->CopyFrom(*item);
  Inventory.Add(copy);
  source.Extract(item);
  delete item;
}

// ---- wielded weapons, armour and shield ------------------------------------------------------

TDNDItem* TCharacter::EquippedWeapon(int n) {
  // The flag describes the latest call only, so a caller that needs it must read it before asking
  // for another weapon.
  OffHandIsSecondHead = false;
  if (n == -1) {
    // There is one unarmed strike per character, created on first use and owned by the character,
    // so callers must not delete it. Its values are filled in again at each call, since size and
    // dice follow the current race and classes.
    if (!UnarmedStrike) UnarmedStrike = std::make_unique<TDNDItem>();
    TDNDItem& strike = *UnarmedStrike;
    strike.Size = RaceSize();
    strike.ItemType = itWeapon;
    strike.Proficiency = "Strike, unarmed";
    strike.SetName("Strike, unarmed");
    strike.DamageDice = UnarmedDamageDice();
    strike.DamageDie = UnarmedDamageDie();
    strike.CritMultiplier = 2;
    strike.CritRange = 20;
    // WeaponAttackText tests this flag to take the unarmed base attacks instead of the normal
    // ones.
    strike.Flags = ifUseUnarmedAttack;
    return &strike;
  }
  if (n < 0) return nullptr;
  // Only weapons advance the count. In a kit of sword, shield and dagger, n = 1 finds the dagger
  // although it is the third entry.
  int count = 0;
  const TItemList& kit = CombatKits[0];
  for (int pos = 0; pos < kit.Count(); ++pos) {
    TDNDItem* item = kit.Items(pos);
    if (!IsWeapon(item)) continue;
    // A double weapon held in both hands serves as its own off-hand weapon.
    if (pos == 0 && n == 1 && TwoHandedWield && (item->Flags & ifDoubleWeapon)) {
      // Here weapons 0 and 1 are the same object; the flag alone tells the second head from the
      // first. The double weapon must be the very first entry of the kit, so armour placed before
      // it prevents this.
      OffHandIsSecondHead = true;
      return item;
    }
    if (count == n) return item;
    ++count;
  }
  return nullptr;
}

// Only kit 0 is worn. Shields share the armour item type, so the flag has to be tested to tell
// them apart; the first match counts.
TDNDItem* TCharacter::WornArmor() const {
  for (TDNDItem* item : CombatKits[0])
    if (item->ItemType == itArmor && !(item->Flags & ifShield)) return item;
  return nullptr;
}

TDNDItem* TCharacter::WornShield() const {
  for (TDNDItem* item : CombatKits[0])
    if (item->ItemType == itArmor && (item->Flags & ifShield)) return item;
  return nullptr;
}

// Not just a description: it also corrects the two wielding switches. Whenever a combination is
// refused it shows a message, clears both switches and calls itself again. With both at 0 no
// refusing branch can be reached, so the second call always ends.
std::string TCharacter::CheckWielding() {
  TDNDItem* w0 = EquippedWeapon(0);
  TDNDItem* w1 = EquippedWeapon(1);
  // This must be read right after asking for weapon 1; the later request for weapon 2 resets the
  // flag.
  const bool secondHead = OffHandIsSecondHead;
  auto switchOff = [this] {
    DualWield = 0;
    TwoHandedWield = 0;
  };
  const std::int32_t size = RaceSize();

  // Wielding in both hands wins when both switches are set.
  if (TwoHandedWield) DualWield = 0;
  if (TwoHandedWield && !secondHead) {
    if (w0) {
      // The switch is a double weapon's; a bow or a greatsword takes both hands without it.
      UserInterface().ShowMessage(w0->GetName() + (NeedsBothHands(w0) ? " is always wielded in both hands."
                                                                     : " cannot be wielded with two hands."));
      switchOff();
      return CheckWielding();
    }
    UserInterface().ShowMessage("Need at least one weapon to do this.");
    switchOff();
    return CheckWielding();
  }

  std::string text;
  // A second weapon implies a first one, either an earlier kit entry or the same double weapon, so
  // w0 is not null in this branch.
  if (w1) {
    if (secondHead) {
      // A double weapon must be at least the wielder's size: one of size 3 is refused for a race
      // of size 4.
      if (w0->Size < size) {
        UserInterface().ShowMessage(w0->GetName() + " is too small to wield with two hands.");
        switchOff();
        return CheckWielding();
      }
      text = w0->GetName() + " wielded in both hands.";
    } else if (!DualWield) {
      // One weapon is used at a time; a weapon that takes both hands leaves no hand for the other.
      if (NeedsBothHands(w0))
        text = w0->GetName() + " in use (both hands); " + w1->GetName() + " carried";
      else if (NeedsBothHands(w1))
        text = w0->GetName() + " in use; " + w1->GetName() + " carried (needs both hands)";
      else
        text = w0->GetName() + " + " + w1->GetName();
    } else {
      // The main hand is checked first, and the first weapon that fails ends the loop, so at most
      // one of the two is reported.
      for (TDNDItem* w : {w0, w1}) {
        const bool tooBig = w->Size > size;
        // NeedsBothHands is also true for a weapon that is too big; the separate test serves to
        // pick the fitting message.
        if (tooBig || NeedsBothHands(w)) {
          UserInterface().ShowMessage(w->GetName() + (tooBig ? " is too big to dual-wield."
                                                             : " needs both hands and cannot be dual-wielded."));
          switchOff();
          return CheckWielding();
        }
      }
      text = w0->GetName() + " wielded in main hand + " + w1->GetName() + " wielded in off hand";
    }
  } else {
    text = w0 ? w0->GetName() : std::string("No weapons wielded");
  }
  // A third weapon is only listed. It plays no part in the checks above.
  if (TDNDItem* w2 = EquippedWeapon(2)) text += " + " + w2->GetName();
  return text;
}

bool TCharacter::NeedsBothHands(const TDNDItem* item) const {
  if (!item || !IsWeapon(item)) return false;
  // Any weapon larger than its wielder takes both hands, for example size 5 for a race of size 4.
  // This comes before the ranged test, so it holds for thrown weapons too.
  if (item->Size > RaceSize()) return true;
  // The rules name bows and crossbows two-handed whatever their size; a
  // thrown weapon or a sling is used in one hand, and so is the hand crossbow.
  if (!(item->Flags & ifRangeWeapon) || (item->Flags & ifThrownWeapon)) return false;
  // The proficiency tells the kind of weapon; the item's own name stands in only when that is
  // empty.
  const std::string kind = Lower(item->Proficiency.empty() ? item->GetName() : item->Proficiency.str());
  if (kind.find("bow") == std::string::npos) return false;
  // "crossbow" also contains "bow", so crossbows get this far. A longbow gives true, "crossbow,
  // light" gives true, and "crossbow, hand" gives false.
  return kind.find("crossbow") == std::string::npos || kind.find("hand") == std::string::npos;
}

std::string TCharacter::SetDualWield(bool on) {
  DualWield = on ? 1 : 0;
  // With two-handed wielding on, the second head of a double weapon passes this test, but
  // CheckWielding then clears DualWield again. The other switch has to be off before dual-wielding
  // can take effect.
  if (on && !EquippedWeapon(1)) {
    UserInterface().ShowMessage("Need more than one weapon equipped.");
    DualWield = 0;
    TwoHandedWield = 0;
  }
  return CheckWielding();
}

// The switch is only a request: CheckWielding may turn it off again, so read the field afterwards
// instead of assuming it kept the value.
std::string TCharacter::SetTwoHandedWield(bool on) {
  TwoHandedWield = on ? 1 : 0;
  return CheckWielding();
}

// ---- attack and damage ---------------------------------------------------------------------------

bool TCharacter::OffHandIsLightFor(const TDNDItem* offHand) const {
  // Light means smaller than the wielder: size 3 is light for a race of size 4, size 4 is not.
  // Size 0 needs its own test because nothing could be smaller than a wielder of that size.
  return offHand && (offHand->Size == 0 || offHand->Size < RaceSize());
}

bool TCharacter::OffHandIsLight() {
  // Asking must not disturb what the caller's last EquippedWeapon found.
  const bool saved = OffHandIsSecondHead;
  const bool light = OffHandIsLightFor(EquippedWeapon(1));
  OffHandIsSecondHead = saved;
  return light;
}

// Ranges from -6 to -2, the latter with a light off-hand weapon and the two-weapon feat.
std::int32_t TCharacter::PrimaryHandPenalty() {
  std::int32_t penalty = -6;
  if (OffHandIsLight()) penalty += 2;
  if (HasTwoWeaponFighting()) penalty += 2;
  return penalty;
}

// Ranges from -10 to -2. With both feats but an off-hand weapon that is not light it is -10 + 4 +
// 2 = -4.
std::int32_t TCharacter::OffHandPenalty() {
  std::int32_t penalty = -10;
  if (OffHandIsLight()) penalty += 2;
  if (HasAmbidexterity()) penalty += 4;
  if (HasTwoWeaponFighting()) penalty += 2;
  return penalty;
}

std::int32_t TCharacter::WeaponAttackBonus(const TDNDItem* item, int hand) {
  if (!item) return 0;
  // Ranged weapons and those covered by Weapon Finesse use ability 1; the rest use ability 0, the
  // one that also feeds the damage bonus.
  std::int32_t bonus = (item->Flags & ifRangeWeapon) || HasWeaponFinesse(item) ? AbilityModifier(1)
                                                                                : AbilityModifier(0);
  const std::int32_t e = item->Enhancement;
  if (e > 0) bonus = CheckedAdd(bonus, e);
  // Enhancement is stored one step above the magic bonus. A value of 1 gives +1 to attack and
  // nothing to damage, 2 gives +1 to both, and 3 gives +2 to both; WeaponDamageBonus follows the
  // same scale.
  if (e >= 2) bonus = CheckedSub(bonus, 1);
  if (HasWeaponFocus(item)) bonus = CheckedAdd(bonus, 1);
  // A thrown weapon's line is its thrown attack; a dagger's is its melee one.
  if ((item->Flags & ifRangeWeapon) && (item->Flags & ifThrownWeapon)) bonus = CheckedAdd(bonus, ThrownAttackBonus());
  if (!IsProficientWith(item)) bonus = CheckedSub(bonus, 4);
  bonus = CheckedAdd(bonus, SizeModifier());
  // Only hands 0 and 1 take a penalty; a third weapon or the unarmed strike (-1) keeps its plain
  // bonus.
  if (DualWield) {
    if (hand == 0) bonus = CheckedAdd(bonus, PrimaryHandPenalty());
    if (hand == 1) bonus = CheckedAdd(bonus, OffHandPenalty());
  }
  return bonus;
}

std::int32_t TCharacter::ThrownAttackBonus() const {
  if (!Race) return 0;
  static const std::string prefix = "thrown weapons +";
  std::int32_t bonus = 0;
  for (const TRaceAbility* ability : Race->RaceAbilities) {
    const std::string name = Lower(ability->GetName());
    // The name must begin with the prefix. "Thrown weapons +1" yields 1, and several such
    // abilities add up.
    if (name.rfind(prefix, 0) != 0) continue;
    std::int32_t n = 0;
    // Reading stops at the first non-digit or once n reaches 1000, so n never exceeds 9999 and
    // cannot overflow.
    for (std::size_t i = prefix.size(); i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 1000; ++i)
      n = n * 10 + (name[i] - '0');
    bonus = CheckedAdd(bonus, n);
  }
  return bonus;
}

std::int32_t TCharacter::WeaponDamageBonus(const TDNDItem* item, int hand) const {
  if (!item) return 0;
  const std::int32_t s = AbilityModifier(0);
  const std::int32_t e = item->Enhancement;
  std::int32_t d = e >= 2 ? e - 1 : 0;
  // The flag shuts out Strength altogether, penalty as well as bonus.
  if (!(item->Flags & ifNoStrengthEffects)) {
    if ((item->Flags & ifRangeWeapon) && !(item->Flags & ifThrownWeapon)) {
      // A ranged weapon that is not thrown takes a Strength penalty in full but a bonus only up to
      // its composite limit. With a modifier of 3, a limit of 2 adds 2 and a limit of 0 adds
      // nothing.
      if (s < 0)
        d = CheckedAdd(d, s);
      else if (item->MaxCompositeBonus > 0)
        d = CheckedAdd(d, std::min(item->MaxCompositeBonus, s));
    } else if (s < 0) {
      d = CheckedAdd(d, s);  // a penalty applies in full, in either hand
    } else if (s >= 1) {
      // Halves are rounded down: a modifier of 3 adds 1 in the off hand, 3 in one hand, and 3 + 1
      // = 4 with a weapon larger than the wielder.
      if (hand == 1 && DualWield)
        d = CheckedAdd(d, s / 2);
      else if (item->Size > RaceSize())
        d = CheckedAdd(d, s + s / 2);  // wielded in both hands
      else
        d = CheckedAdd(d, s);
    }
  }
  if (HasWeaponSpecialization(item)) d = CheckedAdd(d, 2);
  return d;
}

// ---- feat tests ------------------------------------------------------------------------------------

bool TCharacter::HasWeaponFinesse(const TDNDItem* item) const {
  const TBaseFeat* feat = FirstWorldFeat("weapon finesse", true);
  // The feat is tested together with the item's proficiency, so having it for one kind of weapon
  // does not cover another.
  return feat && item && HasFeat(feat, item->Proficiency);
}

bool TCharacter::IsProficientWith(const TDNDItem* item) const {
  return item && IsProficientWithWeapon(item->Proficiency);
}

// Weapons granted freely are compared by exact name, case included. Otherwise one proficiency feat
// held for this kind of weapon is enough.
bool TCharacter::IsProficientWithWeapon(const std::string& proficiency) const {
  for (TWeapon* weapon : FreeWeapons)
    if (weapon->GetName() == proficiency) return true;
  for (TBaseFeat* feat : World().Feats)
    if (Lower(feat->GetName()).find("weapon proficiency") != std::string::npos && HasFeat(feat, proficiency))
      return true;
  return false;
}

bool TCharacter::HasWeaponFocus(const TDNDItem* item) const {
  if (!item) return false;
  // Every feat with these words in its name is tried, not just the first, because the character
  // may hold a later one.
  for (TBaseFeat* feat : World().Feats)
    if (Lower(feat->GetName()).find("weapon focus") != std::string::npos && HasFeat(feat, item->Proficiency))
      return true;
  return false;
}

bool TCharacter::HasWeaponSpecialization(const TDNDItem* item) const {
  if (!item) return false;
  for (TBaseFeat* feat : World().Feats)
    if (Lower(feat->GetName()).find("weapon specialization") != std::string::npos &&
        HasFeat(feat, item->Proficiency))
      return true;
  return false;
}

bool TCharacter::HasFeatOrFree(const TBaseFeat* feat) const {
  // A class's free feat (the ranger's two-weapon style) works like a learned one.
  return feat && (FreeFeats.Contains(feat) || HasFeat(feat, std::string()));
}

bool TCharacter::WearsLightOrNoArmour() const {
  const TDNDItem* armor = WornArmor();
  if (!armor) return true;
  const std::string kind = Lower(armor->ArmorFeat);
  // Only the words "medium" and "heavy" count against the armour, so an empty or different text
  // passes as light. A shield has no influence, as WornArmor skips it.
  return kind.find("medium") == std::string::npos && kind.find("heavy") == std::string::npos;
}

bool TCharacter::FeatOnlyInLightArmour(const TBaseFeat* feat) const {
  // A feat the character has also learned is free of the armour restriction, even when a class
  // grants it as well.
  if (!feat || !FreeFeats.Contains(feat) || HasFeat(feat, std::string())) return false;
  const std::string name = Lower(feat->GetName());
  if (name != "ambidexterity" && name != "two-weapon fighting" && name != "improved two-weapon fighting")
    return false;
  for (const TTrainedClass* cls : Classes) {
    if (!cls->BaseClass) continue;
    // The class level may lie above the table, so it is capped to keep LevelAt within its rows.
    const std::int32_t top = std::min<std::int32_t>(cls->Level, TBaseClass::LevelCount);
    for (std::int32_t level = 1; level <= top; ++level)
      if (cls->BaseClass->LevelAt(level).FreeFeats.Contains(feat)) return true;
  }
  // A free feat that no level of the character's classes grants comes from elsewhere and is not
  // tied to armour.
  return false;
}

namespace {

// A two-weapon feat as it counts in a fight: the ranger's free ones are
// lost in medium or heavy armour.
bool FightsWith(const TCharacter& c, const TBaseFeat* feat) {
  // A world without the feat passes null here; HasFeatOrFree then gives false and the armour tests
  // are never reached.
  return c.HasFeatOrFree(feat) && (!c.FeatOnlyInLightArmour(feat) || c.WearsLightOrNoArmour());
}

}  // namespace

bool TCharacter::HasTwoWeaponFighting() const {
  return FightsWith(*this, FirstWorldFeat("two-weapon fighting", false));
}

bool TCharacter::HasImprovedTwoWeaponFighting() const {
  return FightsWith(*this, FirstWorldFeat("improved two-weapon fighting", false));
}

bool TCharacter::HasAmbidexterity() const {
  return FightsWith(*this, FirstWorldFeat("ambidexterity", false));
}

bool TCharacter::HasImprovedCritical(const TDNDItem* item) const {
  if (!item) return false;
  for (TBaseFeat* feat : World().Feats)
    if (Lower(feat->GetName()).find("improved critical") != std::string::npos &&
        HasFeat(feat, item->Proficiency))
      return true;
  return false;
}

// ---- weapon texts ------------------------------------------------------------------------------------

std::string TCharacter::WeaponAttackText(int n) {
  TDNDItem* weapon = EquippedWeapon(n);
  if (!weapon) return std::string();
  const std::int32_t b = WeaponAttackBonus(weapon, n);
  std::string text;
  if (n == 1 && DualWield) {
    // The off hand gets a single attack at the first base attack, or two with the improved feat: a
    // total of 7 shows as "7" or "7/2".
    const std::int32_t first = CheckedAdd(b, BaseAttack(0));
    text = std::to_string(first);
    if (HasImprovedTwoWeaponFighting()) text += "/" + std::to_string(CheckedSub(first, 5));
    return text;
  }
  const bool unarmed = (weapon->Flags & ifUseUnarmedAttack) != 0;
  for (int i = 0; i < TOtherPoints::AttackCount; ++i) {
    const std::int32_t base = unarmed ? UnarmedBaseAttack(i) : BaseAttack(i);
    // Negative base attacks are left out of the line, while a base of 0 is shown. Bases 6 and 1
    // with a bonus of 3 give "9/4".
    if (base < 0) continue;
    if (i > 0) text += "/";
    text += std::to_string(CheckedAdd(b, base));
  }
  return text;
}

std::string TCharacter::WeaponDamageText(int n) {
  TDNDItem* weapon = EquippedWeapon(n);
  if (!weapon) return std::string();
  // Set by the EquippedWeapon call just above; it selects the dice of the second head when a
  // double weapon serves as its own off-hand weapon.
  const bool second = OffHandIsSecondHead;
  std::string text = second ? std::to_string(weapon->SecondDamageDice) + "d" + std::to_string(weapon->SecondDamageDie)
                            : std::to_string(weapon->DamageDice) + "d" + std::to_string(weapon->DamageDie);
  const std::int32_t b = WeaponDamageBonus(weapon, n);
  // A negative number brings its own sign, a positive one needs the plus, and zero is not shown:
  // "1d8-1", "1d8+2", "1d8".
  if (b < 0) text += std::to_string(b);
  if (b > 0) text += "+" + std::to_string(b);
  return text;
}

std::string TCharacter::WeaponCriticalText(int n) {
  TDNDItem* weapon = EquippedWeapon(n);
  if (!weapon) return std::string();
  const bool second = OffHandIsSecondHead;
  std::string text;
  // Both heads share this range; only the multiplier differs. Doubling stops at 1: a low end of 10
  // would give 21 - 22 = -1. Values outside 1 to 20 are not doubled.
  std::int32_t low = weapon->CritRange;
  // Improved Critical doubles the threat range: 20 becomes 19-20, 19-20 17-20.
  if (HasImprovedCritical(weapon) && low >= 1 && low <= 20) low = std::max<std::int32_t>(1, 21 - 2 * (21 - low));
  if (low < 20) text = std::to_string(low) + "-";
  text += "20/x" + std::to_string(second ? weapon->SecondCritMultiplier : weapon->CritMultiplier);
  return text;
}

std::string TCharacter::WeaponRangeText(int n) {
  TDNDItem* weapon = EquippedWeapon(n);
  if (!weapon) return std::string();
  return weapon->RangeIncrement <= 0 ? std::string("-") : std::to_string(weapon->RangeIncrement);
}

std::string TCharacter::WeaponWeightText(int n) {
  TDNDItem* weapon = EquippedWeapon(n);
  if (!weapon) return std::string();
  return std::to_string(weapon->Weight);
}

std::string TCharacter::WeaponSizeText(int n) {
  TDNDItem* weapon = EquippedWeapon(n);
  // Sizes index the name table, so anything outside 0 to 8 gives an empty text instead of reading
  // past it.
  if (!weapon || weapon->Size < 0 || weapon->Size > 8) return std::string();
  return SizeNames[static_cast<std::size_t>(weapon->Size)];
}

// ---- unarmed damage and loads ---------------------------------------------------------------------------

namespace {
// The first class with MonkSpeed decides the unarmed damage; levels in other classes do not add to
// it.
const TTrainedClass* MonkSpeedClass(const TClassList& classes) {
  for (TTrainedClass* cls : classes)
    if (cls->BaseClass && cls->BaseClass->MonkSpeed) return cls;
  return nullptr;
}

// Columns change at levels 4, 8, 12 and 16. Levels below 0 or above 20 are treated as the nearest
// end.
int UnarmedColumn(std::int32_t level) {
  level = std::max(0, std::min(level, 20));
  if (level <= 3) return 0;
  if (level <= 7) return 1;
  if (level <= 11) return 2;
  if (level <= 15) return 3;
  return 4;
}
}  // namespace

std::int32_t TCharacter::UnarmedDamageDice() const {
  const TTrainedClass* monk = MonkSpeedClass(Classes);
  if (!monk) return 1;
  // Sizes outside 0 to 8 use the nearest row, keeping the index inside the table.
  const int row = std::max(0, std::min(RaceSize(), 8));
  return chartables::kMonkUnarmed[row][UnarmedColumn(monk->Level)][0];
}

std::int32_t TCharacter::UnarmedDamageDie() const {
  const TTrainedClass* monk = MonkSpeedClass(Classes);
  // Without such a class the strike is one die: d3 from size 4 upwards, d2 below.
  if (!monk) return RaceSize() >= 4 ? 3 : 2;
  const int row = std::max(0, std::min(RaceSize(), 8));
  return chartables::kMonkUnarmed[row][UnarmedColumn(monk->Level)][1];
}

namespace {
// Expressed in eighths so that Load can work in whole numbers; 8 leaves the load unchanged. No
// race counts as size 4, and a size outside the table as 8.
std::int32_t LoadEighths(const TBaseRace* race) {
  const std::int32_t size = race ? race->Size : 4;
  if (size < 0 || size > 8) return 8;
  return chartables::kLoadEighths[size];
}
}  // namespace

double TCharacter::LoadMultiplier() const { return LoadEighths(Race) / 8.0; }

std::int32_t TCharacter::Load(int column) const {
  // At least 1, because the table is indexed by s - 1.
  std::int32_t s = std::max<std::int32_t>(1, Abilities.Strength);
  // Above 29 each ten points of Strength multiply the load by four.
  int reductions = 0;
  if (s > 29) {
    // Brings s into 20 to 29: 30 becomes 20 with one step, 45 becomes 25 with two steps and a
    // factor of 16.
    reductions = (s - 20) / 10;
    s -= reductions * 10;
  }
  // Must precede the shift, which it limits to 30 bits.
  if (reductions > 15) throw EIntOverflow();
  const std::int64_t factor = static_cast<std::int64_t>(1) << (2 * reductions);
  const std::int64_t eighths = static_cast<std::int64_t>(chartables::kLoads[s - 1][column]) * factor * LoadEighths(Race);
  std::int64_t q = eighths / 8;
  const std::int64_t r = eighths % 8;
  // 20 eighths are 2.5 and stay at 2; 28 eighths are 3.5 and become 4.
  if (r > 4 || (r == 4 && (q % 2) != 0)) ++q;  // halves to even
  if (q > std::numeric_limits<std::int32_t>::max()) throw EIntOverflow();
  return static_cast<std::int32_t>(q);
}

std::int32_t TCharacter::LightLoad() const { return Load(0); }
std::int32_t TCharacter::MediumLoad() const { return Load(1); }
std::int32_t TCharacter::HeavyLoad() const { return Load(2); }

// Counts the inventory and all kits, not only the one in use. Coins are not weighed, and a
// negative weight counts as 0.
std::int32_t TCharacter::CarriedWeight() const {
  std::int32_t pounds = 0;
  for (const TDNDItem* item : Inventory) pounds = CheckedAdd(pounds, std::max<std::int32_t>(0, item->Weight));
  for (const TItemList& kit : CombatKits)
    for (const TDNDItem* item : kit) pounds = CheckedAdd(pounds, std::max<std::int32_t>(0, item->Weight));
  return pounds;
}

TCharacter::TLoad TCharacter::CarriedLoad() const {
  const std::int32_t pounds = CarriedWeight();
  // The limits are inclusive: a weight equal to the light load is still light.
  if (pounds <= LightLoad()) return TLoad::Light;
  if (pounds <= MediumLoad()) return TLoad::Medium;
  if (pounds <= HeavyLoad()) return TLoad::Heavy;
  return TLoad::Overloaded;
}

std::int32_t TCharacter::LoadMaxDexBonus() const {
  switch (CarriedLoad()) {
    // -1 means no cap, so it must be tested for before the value is used as a limit. LoadText
    // returns earlier for a light load and never prints it.
    case TLoad::Light: return -1;
    case TLoad::Medium: return 3;
    case TLoad::Heavy: return 1;
    case TLoad::Overloaded: break;
  }
  return 0;  // "loses any Dexterity bonus to AC"
}

std::int32_t TCharacter::LoadCheckPenalty() const {
  switch (CarriedLoad()) {
    case TLoad::Light: return 0;
    case TLoad::Medium: return -3;
    case TLoad::Heavy:
    case TLoad::Overloaded: break;
  }
  return -6;
}

// 0 stands for a speed the load does not change. Under a medium or heavy load a speed of 30
// becomes 20 and one of 20 becomes 15; above the heavy load it is 5 for everyone.
std::int32_t TCharacter::LoadSpeed(std::int32_t raceSpeed) const {
  const TLoad load = CarriedLoad();
  if (load == TLoad::Light) return 0;
  if (load == TLoad::Overloaded) return 5;
  return raceSpeed >= 30 ? 20 : 15;
}

std::string TCharacter::LoadText() const {
  std::string text = std::to_string(CarriedWeight()) + " lb., ";
  switch (CarriedLoad()) {
    case TLoad::Light: return text + "light load";
    // Medium and heavy loads go on to the shared ending, giving "medium load: Dex at most +3,
    // check -3"; the other two return at once.
    case TLoad::Medium: text += "medium load"; break;
    case TLoad::Heavy: text += "heavy load"; break;
    case TLoad::Overloaded: return text + "above the heavy load: no Dex to AC, speed 5";
  }
  return text + ": Dex at most +" + std::to_string(LoadMaxDexBonus()) + ", check " +
         std::to_string(LoadCheckPenalty());
}
