/*
 * Copies what the character sheet shows out of a TCharacter into one TSheetValues.
 * PrepareCharacterSheet has to run first: it refuses a character without a race or class, then
 * recalculates it and fills its automatic spells. GatherSheetValues then runs a short-lived
 * TGatherer, whose steps read the character C and each fill their part of the shared result V. The
 * game rules stay mostly in the character's own methods; the work here is choosing, grouping,
 * rounding, joining texts and clamping sums.
 */
#include "sheet/DNDSheetValues.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "character/DNDCharacter.h"
#include "character/DNDClassRules.h"
#include "character/DNDShop.h"
#include "model/DNDUserInterface.h"
#include "sheet/DNDSheetFormat.h"
#include "world/DNDWorld.h"

namespace {

// The position is the ability index used throughout this code: 1 is dex for Reflex and initiative,
// 2 con for Fortitude, 4 wis for Will.
const char* const kAbilityKeys[] = {"str", "dex", "con", "int", "wis", "cha"};
const char* const kGenders[] = {"Male", "Female", "Neuter"};

std::string KeyText(int32_t keyAbility) {
  // Any other index counts as Charisma, as the modifier does.
  return kAbilityKeys[keyAbility >= 0 && keyAbility < 6 ? keyAbility : 5];
}

// Spell levels are stored as doubles but grouped as whole numbers. In the default rounding mode
// 0.5 gives 0, 1.5 gives 2 and 2.5 also gives 2.
int64_t RoundedLevel(double level) {
  // Written as a negated range so that NaN, which fails both comparisons, lands here too and gives
  // -1000000000. Casting NaN or a huge value to int64_t would be undefined.
  if (!(level > -1e9 && level < 1e9)) return level > 0 ? 1000000000 : -1000000000;
  return static_cast<int64_t>(std::nearbyint(level));  // halves to even
}

// Good for one Gather call, since that moves V away. It holds only a reference, so the character
// must outlive it.
class TGatherer {
public:
  explicit TGatherer(TCharacter& character) : C(character) {}

  // The order is the text sheet's own: reading a weapon's texts remembers
  // which head of a double weapon is in the off hand.
  TSheetValues Gather() {
    Identity();
    Defence();
    Skills();
    Attacks();
    FeatsAndLanguages();
    Weapons();
    AbilitiesAndGear();
    Spells();
    V.Personality = C.Personality;
    V.History = C.History;
    V.Goals = C.Goals;
    // V is a member, so returning it without the move would copy every vector and string.
    return std::move(V);
  }

private:
  TCharacter& C;
  TSheetValues V;

  void Identity() {
    V.Name = C.GetName();
    V.Race = C.Race ? C.Race->GetName() : std::string();
    V.Alignment = AlignmentName(C.Alignment);
    // An index outside the table gives an empty text rather than reading past the array; the size
    // below is treated the same way.
    V.Gender = C.Gender >= 0 && C.Gender < 3 ? kGenders[C.Gender] : "";
    const int32_t size = C.RaceSize();
    V.Size = size >= 0 && size < static_cast<int32_t>(SizeNames.size()) ? SizeNames[size] : "";
    V.Campaign = World().CampaignName;
    V.Speed = C.MovementSpeed();
    for (TTrainedClass* cls : C.Classes) V.Classes.push_back({cls->Level, cls->GetName()});
    for (int i = 0; i < 6; ++i) {
      V.Scores[i] = C.AbilityScore(i);
      V.Modifiers[i] = C.AbilityModifier(i);
    }
  }

  void Defence() {
    auto& ac = V.ArmorClass;
    ac.Total = C.TotalArmorClass();
    // The base part comes from the race's points, so it is 0 for a character without a race.
    ac.Base = C.Race ? C.Race->Points.ArmorClass : 0;
    ac.Dex = C.DexterityToAC();
    ac.Misc = C.ArmorClassMisc();
    ac.Size = C.SizeModifier();
    ac.Armor = C.ArmorAC();
    ac.Shield = C.ShieldAC();
    V.HitPoints = {C.HitPointsTotal(), C.HitPointsBase(), C.HitPointsFromConstitution(),
                   C.HitPointsMisc()};
    const int32_t charisma = C.SaveBonusFromCharisma();
    // The values follow the field order of TSave: total, base, ability, misc. The misc part holds
    // just the Charisma bonus, the same for all three saves.
    V.Saves[0] = {C.FortitudeSave(), C.Saves.Fortitude, C.AbilityModifier(2), charisma};
    V.Saves[1] = {C.ReflexSave(), C.Saves.Reflex, C.AbilityModifier(1), charisma};
    V.Saves[2] = {C.WillSave(), C.Saves.Willpower, C.AbilityModifier(4), charisma};
    V.Initiative = {C.InitiativeBonus(), C.AbilityModifier(1), C.InitiativeMisc()};
    V.Armor = Worn(C.WornArmor());
    V.Shield = Worn(C.WornShield());
  }

  // With nothing worn the defaults go back: an empty Name, which marks the slot as empty, and
  // MaxDex -1 for no limit.
  static TSheetArmor Worn(const TDNDItem* item) {
    TSheetArmor armor;
    if (!item) return armor;
    armor.Name = item->GetName();
    armor.Bonus = item->ArmorBonus;
    armor.MaxDex = item->MaxDexBonus;
    armor.CheckPenalty = item->CheckPenalty;
    armor.SpellFailure = item->SpellFailure;
    return armor;
  }

  void Skills() {
    // Not held at zero, so a character with more ranks spent than points shows a negative number.
    V.SkillPointsLeft = C.TotalSkillPoints() - C.RanksSpent();
    for (TBaseSkill* skill : World().Skills) {
      if (!C.SkillOnSheet(skill)) continue;
      TSheetSkillGroup group;
      const bool cross = C.CrossClassForAll(skill);
      const std::string key = KeyText(skill->KeyAbility);
      const int32_t keyModifier = C.SkillKeyModifier(skill);
      // The scan does not stop at the first match, because one skill can be trained several times
      // with different parameters. Each such entry becomes a row of the same group.
      for (TTrainedSkill* entry : C.Skills) {
        if (entry->Skill != skill) continue;
        // Filled by position, so the order here must follow the fields of TSheetSkill.
        group.Rows.push_back({entry->GetName(), skill->GetName(), entry->Parameter, key,
                              C.TrainedSkillTotal(entry), keyModifier, entry->Ranks,
                              C.SkillMisc(skill, entry->Parameter), cross, true});
      }
      // A listed skill without a trained entry still gets one row, with no ranks and Trained
      // false, so a group is never empty.
      if (group.Rows.empty())
        group.Rows.push_back({skill->GetName(), skill->GetName(), "", key,
                              C.UntrainedSkillTotal(skill), keyModifier, 0, C.SkillMisc(skill),
                              cross, false});
      V.Skills.push_back(std::move(group));
    }
  }

  void Attacks() {
    V.BaseAttackText = C.BaseAttackText();
    V.BaseAttack = C.BaseAttack(0);
    V.Melee = C.MeleeAttack();
    V.Ranged = C.RangedAttack();
    V.SizeModifier = C.SizeModifier();
    V.GrappleSize = GrappleSizeModifier(C.RaceSize());
    // Checked sums: a world may carry any numbers.
    const int64_t grapple = static_cast<int64_t>(V.BaseAttack) + C.AbilityModifier(0) + V.GrappleSize;
    // Base attack 6, Strength modifier 3 and size index 5 give 6 + 3 + 4 = 13. A sum beyond
    // int32_t stops at the nearest limit instead of wrapping.
    V.Grapple = static_cast<int32_t>(std::clamp<int64_t>(grapple, INT32_MIN, INT32_MAX));
  }

  void FeatsAndLanguages() {
    V.FeatsLeft = static_cast<int64_t>(C.FeatAllowance()) - C.LearnedFeatCount();
    // Summed over the classes, so one class with a feat too many cancels a free feat of another.
    for (TTrainedClass* cls : C.Classes)
      V.BonusFeatsLeft += static_cast<int64_t>(C.BonusFeatAllowance(cls)) - C.BonusFeatsLearned(cls);
    // Learned feats come first, then class bonus feats, then granted ones. Nothing is merged, so a
    // feat held from two sources is listed twice.
    for (TTrainedFeat* entry : C.LearnedFeats) V.Feats.push_back(entry->GetName());
    for (TTrainedClass* cls : C.Classes)
      for (TTrainedFeat* entry : cls->LearnedBonusFeats) V.Feats.push_back(entry->GetName());
    // The player sees the condition whatever is worn now: armour changes at the table.
    for (TBaseFeat* free : C.FreeFeats)
      V.Feats.push_back(free->GetName() + (C.FeatOnlyInLightArmour(free) ? " (light or no armor only)" : ""));
    for (TLanguage* language : C.FreeLanguages) V.Languages.push_back(language->GetName());
  }

  void Weapons() {
    // Slot -1 is the unarmed strike and 0 to 2 are the weapons of the kit. Empty slots are
    // skipped, so a reader must use Slot and not the position in V.Weapons.
    for (int n = -1; n <= 2; ++n) {
      TDNDItem* weapon = C.EquippedWeapon(n);
      if (!weapon) continue;
      TSheetWeapon w;
      w.Slot = n;
      w.DualWieldMark = (n == 0 || n == 1) && C.DualWield;
      w.TwoHandedMark = (n == 0 || n == 1) && C.TwoHandedWield;
      w.Name = weapon->GetName();
      w.Attack = C.WeaponAttackText(n);
      w.Damage = C.WeaponDamageText(n);
      w.Critical = C.WeaponCriticalText(n);
      w.Range = C.WeaponRangeText(n);
      w.Weight = C.WeaponWeightText(n);
      w.Size = C.WeaponSizeText(n);
      // Comes after the marks and the slot are set, because WeaponNotes reads them from w.
      w.Notes = WeaponNotes(*weapon, w);
      V.Weapons.push_back(std::move(w));
    }
  }

  std::string WeaponNotes(const TDNDItem& weapon, const TSheetWeapon& w) const {
    std::vector<std::string> notes;
    // Two-handed wins when both switches are on. A proficient thrown weapon in slot 1 under dual
    // wielding, with no other notes, reads "off hand, thrown".
    if (w.TwoHandedMark) notes.push_back("two-handed");
    else if (w.DualWieldMark) notes.push_back(w.Slot == 0 ? "main hand" : "off hand");
    // A bow or a weapon larger than its wielder takes both hands whatever the switches say.
    if (!w.TwoHandedMark && w.Slot >= 0 && C.NeedsBothHands(&weapon)) notes.push_back("both hands");
    if (weapon.Flags & ifDoubleWeapon) notes.push_back("double");
    if (weapon.Flags & ifReachWeapon) notes.push_back("reach");
    if (weapon.Flags & ifThrownWeapon) notes.push_back("thrown");
    if (weapon.Flags & ifSubdualDamage) notes.push_back("subdual");
    if (weapon.Flags & ifSpecialRules) notes.push_back("special");
    // The slot test keeps this note off the unarmed strike.
    if (w.Slot >= 0 && !C.IsProficientWith(&weapon)) notes.push_back("not proficient");
    std::string text;
    for (const std::string& note : notes) text += (text.empty() ? "" : ", ") + note;
    return text;
  }

  void AbilitiesAndGear() {
    if (C.Race) {
      V.RaceAbilities.Title = C.Race->GetName() + " abilities";
      // The description holds what the ability does ("+2 on saves against
      // poison"): at the table that is what the player looks for.
      for (auto* ability : C.Race->RaceAbilities) {
        std::string text = ability->GetName();
        if (!ability->GetDescription().empty()) text += ": " + ability->GetDescription();
        V.RaceAbilities.Abilities.push_back(std::move(text));
      }
    }
    // Each class gets a list even when it stays empty, so the lists run parallel to V.Classes.
    for (TTrainedClass* cls : C.Classes) {
      TSheetAbilityList list{cls->GetName() + " abilities", {}};
      // A favoured enemy with the bonus it has now.
      for (TClassAbility* ability : cls->ChosenAbilities)
        list.Abilities.push_back(ChosenAbilityText(*cls, *ability));
      // A choice ability whose choices are all made is printed as them alone.
      for (TClassAbility* ability : cls->FreeAbilities)
        if (!ability->IsChoice() || ChoicesLeft(*cls, *ability) > 0) list.Abilities.push_back(ability->GetName());
      // What the Magic page chose: the domains' powers and the school's bonus
      // spell are played from the sheet.
      const TBaseClass* base = cls->BaseClass;
      // The domains are stored on the character, not on the class, so every class that can select
      // domains prints the same ones. The comma appears only when both are set.
      if (base && base->CanSelectDomains) {
        std::string domains = C.Domain1;
        if (!C.Domain2.empty()) domains += (domains.empty() ? "" : ", ") + C.Domain2;
        if (!domains.empty()) list.Abilities.push_back("Chosen domains: " + domains);
      }
      if (base && base->CanSpecialise && !C.Specialisation.empty()) {
        std::string school = "Specialized in " + C.Specialisation;
        if (!C.ProhibitedSchools.empty()) school += "; prohibited: " + C.ProhibitedSchools;
        list.Abilities.push_back(std::move(school));
      }
      V.ClassAbilities.push_back(std::move(list));
    }
    for (const TItemStack& stack : StackItems(C.Inventory)) {
      // Widened before multiplying, so the product is formed in 64 bits and clamped afterwards.
      // Weight 4 and count 20 show as 80.
      const int64_t weight = static_cast<int64_t>(stack.First->Weight) * stack.Count;
      V.Inventory.push_back({stack.First->GetName(),
                             static_cast<int32_t>(std::clamp<int64_t>(weight, INT32_MIN, INT32_MAX)), stack.Count});
    }
    // Equipped items are not stacked: two equal ones make two rows, each with the default count of
    // 1.
    for (TDNDItem* item : C.CombatKits[0]) V.Equipped.push_back({item->GetName(), item->Weight});
    V.LightLoad = C.LightLoad();
    V.MediumLoad = C.MediumLoad();
    V.HeavyLoad = C.HeavyLoad();
    V.Carried = C.LoadText();
    V.Platinum = C.Money.Platinum;
    V.Gold = C.Money.Gold;
    V.Silver = C.Money.Silver;
    V.Copper = C.Money.Copper;
  }

  TSheetSpellSlots Slots(TTrainedClass* cls, int64_t level) const {
    TSheetSpellSlots slots;
    slots.Level = level;
    // Only levels 0 to 9 are looked up for slots and known limits. Any other level keeps the
    // defaults, an empty PerDay and a KnownLimit of -1.
    const bool tabled = level >= 0 && level <= 9;
    // A rounded level can be as large as a billion, so the int passed on is kept within 1000
    // either way; slots.Level still holds the full value.
    const int L = static_cast<int>(std::clamp<int64_t>(level, -1000, 1000));
    // A level the class has no slots for shows no count, nor a domain slot.
    if (tabled && cls->Points.GetArcane(L) >= 0)
      slots.PerDay = C.SpellsPerDayText(cls, L) + C.SpellSlotExtraText(cls, L);
    // Any negative limit becomes -1, the one value that means no fixed number.
    if (tabled) slots.KnownLimit = std::max(C.KnownSpellLimit(cls, L), -1);
    slots.DC = C.SpellDC(cls, L);
    return slots;
  }

  // Each class gets an entry, even one without slots or spells, which keeps Spellcasting in step
  // with V.Classes.
  void Spells() {
    for (TTrainedClass* cls : C.Classes) {
      TSheetSpellClass magic;
      magic.Name = cls->GetName();
      for (int level = 0; level <= 9; ++level)
        if (cls->Points.GetArcane(level) >= 0) magic.Table.push_back(Slots(cls, level));
      // Sorts a copy of the pointers, so the class's own list keeps its order.
      std::vector<TTrainedSpell*> spells;
      for (TTrainedSpell* entry : cls->KnownSpells) spells.push_back(entry);
      // The stable sort leaves spells of equal level in the order in which the class holds them.
      std::stable_sort(spells.begin(), spells.end(), [](TTrainedSpell* a, TTrainedSpell* b) {
        return a->SpellLevel < b->SpellLevel;
      });
      for (TTrainedSpell* entry : spells) {
        const int64_t level = RoundedLevel(entry->SpellLevel);
        // Looking at the last group is enough because the spells are sorted. Levels 2, 1 and 1.5
        // sort to 1, 1.5, 2 and round to 1, 2, 2, which makes two groups.
        if (magic.Groups.empty() || magic.Groups.back().Slots.Level != level)
          magic.Groups.push_back({Slots(cls, level), {}});
        TSheetSpell spell;
        // An entry without a spell still gets its row, with Known false and empty texts.
        if (const TBaseSpell* s = entry->Spell) {
          spell.Known = true;
          spell.Name = s->GetName();
          spell.School = s->School;
          spell.Save = SaveText(s->SaveType, s->SaveEffect, s->SpellResistance);
          spell.Components = ComponentsText(s->Components);
        }
        magic.Groups.back().Spells.push_back(std::move(spell));
      }
      V.Spellcasting.push_back(std::move(magic));
    }
  }
};

}  // namespace

int32_t GrappleSizeModifier(int32_t size) {
  // Diminutive, Fine, Tiny, Small, Medium-size, Large, Huge, Gargantuan, Colossal.
  static const int32_t kModifiers[] = {-12, -16, -8, -4, 0, 4, 8, 12, 16};
  // The table follows the size index and does not rise steadily: index 0 gives -12 and index 1
  // gives -16. An index out of range gives 0, like index 4.
  return size >= 0 && size < 9 ? kModifiers[size] : 0;
}

bool PrepareCharacterSheet(TCharacter& character) {
  // Checked before the classes, so a character lacking both sees only the race message. Both
  // refusals return before anything in the character is changed.
  if (!character.Race) {
    UserInterface().ShowMessage("Please select a race first");
    return false;
  }
  if (character.Classes.Empty()) {
    UserInterface().ShowMessage(
        "I refuse to generate a peasant! Please select a class first! (I'm a hero generator, not "
        "a peasant generator! *mumble* Good for nothing roleplayers *mumble* with their unique "
        "ideas *mumble*)");
    return false;
  }
  character.Recalculate();
  for (TTrainedClass* cls : character.Classes) character.FillAutomaticSpells(cls);
  return true;
}

TSheetValues GatherSheetValues(TCharacter& character) { return TGatherer(character).Gather(); }
