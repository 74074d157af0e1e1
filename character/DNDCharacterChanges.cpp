/*
 * Boils a character down to a flat summary of names, counts and totals, then compares two such
 * summaries to name the change between them in one short phrase. Summarize only reads the
 * character, and DescribeChange works on the summaries alone, so a caller needs one taken before
 * the change and one after. The first difference found is the one reported, so the order of the
 * tests decides which label wins when several things changed together.
 */
#include "character/DNDCharacterChanges.h"

#include "character/DNDCharacter.h"

namespace {

// Same order as the values Summarize puts into Abilities, since DescribeChange uses one index for
// both.
const char* const AbilityNames[6] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};

// The first name held more often in `a` than in `b`, or empty.
std::string FirstMore(const std::map<std::string, int>& a, const std::map<std::string, int>& b) {
  // The map is sorted, so with several candidates the alphabetically first name is returned.
  for (const auto& [name, count] : a) {
    auto it = b.find(name);
    if (it == b.end() || it->second < count) return name;
  }
  return {};
}

// Adds to what the map already holds, so several lists can share one map: a feat in LearnedFeats
// and again in a class's bonus feats counts 2.
template <class List>
void Count(const List& list, std::map<std::string, int>& into) {
  for (int i = 0; i < list.Count(); ++i) ++into[list.Items(i)->GetName()];
}

}  // namespace

TCharacterSummary Summarize(const TCharacter& c) {
  TCharacterSummary s;
  s.Name = c.GetName();
  s.Campaign = c.CampaignFile;
  s.Race = c.Race ? c.Race->GetName() : std::string();
  // The separator keeps the parts apart, so text moving from one field to the other still changes
  // the string.
  s.Specialisation = c.Specialisation + "|" + c.ProhibitedSchools;
  s.Domains = c.Domain1 + "|" + c.Domain2 + "|" + c.ExcludedDomains;
  s.Personality = c.Personality;
  s.History = c.History;
  s.Goals = c.Goals;
  s.Alignment = c.Alignment;
  s.Gender = c.Gender;
  s.DualWield = c.DualWield;
  s.TwoHandedWield = c.TwoHandedWield;
  const TAbilities& a = c.BaseEffects.Abilities;
  s.Abilities = {a.Strength, a.Dexterity, a.Constitution, a.Intelligence, a.Wisdom, a.Charisma};
  s.AbilityIncreases = c.AbilityIncreases;
  // One total in copper: 1 platinum, 2 gold, 3 silver and 4 copper give 1234. Widening before
  // multiplying keeps large purses from overflowing int.
  s.Copper = static_cast<std::int64_t>(c.Money.Platinum) * 1000 + static_cast<std::int64_t>(c.Money.Gold) * 100 +
             static_cast<std::int64_t>(c.Money.Silver) * 10 + c.Money.Copper;
  Count(c.LearnedFeats, s.Feats);
  Count(c.BaseEffects.FreeLanguages, s.Languages);
  Count(c.Inventory, s.Inventory);
  // All kits share one map, so moving an item between kits leaves the counts as they were.
  for (const TItemList& kit : c.CombatKits) Count(kit, s.Kit);
  for (int i = 0; i < c.Classes.Count(); ++i) {
    const TTrainedClass* cls = c.Classes.Items(i);
    s.Classes.emplace_back(cls->GetName(), cls->Level);
    Count(cls->LearnedBonusFeats, s.Feats);
    Count(cls->KnownSpells, s.Spells);
    Count(cls->ChosenAbilities, s.ClassAbilities);
    for (int k = 0; k < cls->BoughtSkills.Count(); ++k) {
      const TTrainedSkill* skill = cls->BoughtSkills.Items(k);
      ++s.Skills[skill->GetName()];
      // Ranks of a skill bought under several classes are summed.
      s.SkillRanks[skill->GetName()] += skill->Ranks;
    }
  }
  return s;
}

// `b` is the summary before the change, `a` the one after.
std::string DescribeChange(const TCharacterSummary& b, const TCharacterSummary& a) {
  // Classes: a new one or a level more is an added level.
  for (const auto& [name, level] : a.Classes) {
    // Stays 0 for a class not held before, so its first level also reads as an added one.
    int before = 0;
    for (const auto& [n, l] : b.Classes) if (n == name) before = l;
    if (level > before) return "Add level: " + name;
    if (level < before) return "Remove level: " + name;
  }
  for (const auto& [name, level] : b.Classes) {
    bool kept = false;
    for (const auto& [n, l] : a.Classes) kept = kept || n == name;
    if (!kept) return "Remove class: " + name;
  }
  if (a.Race != b.Race) return "Race: " + a.Race;
  // Gains are tested before losses, so swapping one feat for another reads as learning the new
  // one.
  if (std::string n = FirstMore(a.Feats, b.Feats); !n.empty()) return "Learn feat: " + n;
  if (std::string n = FirstMore(b.Feats, a.Feats); !n.empty()) return "Unlearn feat: " + n;
  if (std::string n = FirstMore(a.Spells, b.Spells); !n.empty()) return "Learn spell: " + n;
  if (std::string n = FirstMore(b.Spells, a.Spells); !n.empty()) return "Forget spell: " + n;
  if (std::string n = FirstMore(a.Languages, b.Languages); !n.empty()) return "Learn language: " + n;
  if (std::string n = FirstMore(b.Languages, a.Languages); !n.empty()) return "Forget language: " + n;
  if (std::string n = FirstMore(a.ClassAbilities, b.ClassAbilities); !n.empty()) return "Choose: " + n;
  if (std::string n = FirstMore(b.ClassAbilities, a.ClassAbilities); !n.empty()) return "Unchoose: " + n;
  for (const auto& [name, ranks] : a.SkillRanks) {
    auto it = b.SkillRanks.find(name);
    if (it == b.SkillRanks.end() || it->second != ranks) return "Skill: " + name;
  }
  // The loop above sees only skills still present; this one finds those that are gone.
  for (const auto& [name, ranks] : b.SkillRanks)
    if (!a.SkillRanks.count(name)) return "Skill: " + name;
  // Items: into a kit from the inventory is equipping; new ones are bought
  // when the purse paid for them.
  const std::string toKit = FirstMore(a.Kit, b.Kit), fromKit = FirstMore(b.Kit, a.Kit);
  const std::string added = FirstMore(a.Inventory, b.Inventory), removed = FirstMore(b.Inventory, a.Inventory);
  // Tested before buying and selling, or the item leaving the inventory would read as removed or
  // sold.
  if (!toKit.empty() && removed == toKit) return "Equip: " + toKit;
  if (!fromKit.empty() && added == fromKit) return "Unequip: " + fromKit;
  if (!added.empty()) return (a.Copper < b.Copper ? "Buy: " : "Add item: ") + added;
  if (!removed.empty()) return (a.Copper > b.Copper ? "Sell: " : "Remove item: ") + removed;
  // Here the kit changed without the same item name crossing the inventory.
  if (!toKit.empty()) return "Equip: " + toKit;
  if (!fromKit.empty()) return "Unequip: " + fromKit;
  // `last` counts only when exactly one score differs: DEX alone gives index 1 and "Change DEX".
  int abilities = 0, last = 0;
  for (int i = 0; i < 6; ++i)
    if (a.Abilities[i] != b.Abilities[i]) ++abilities, last = i;
  if (abilities > 1) return "Roll abilities";
  if (abilities == 1) return std::string("Change ") + AbilityNames[last];
  if (a.AbilityIncreases != b.AbilityIncreases) return "Level-up ability";
  if (a.Copper != b.Copper) return "Money";
  if (a.Name != b.Name) return "Name";
  if (a.Alignment != b.Alignment) return "Alignment";
  if (a.Gender != b.Gender) return "Gender";
  if (a.Specialisation != b.Specialisation) return "Specialisation";
  if (a.Domains != b.Domains) return "Domains";
  if (a.DualWield != b.DualWield || a.TwoHandedWield != b.TwoHandedWield) return "Wielding";
  if (a.Campaign != b.Campaign) return "Campaign";
  if (a.Personality != b.Personality) return "Typing: personality";
  if (a.History != b.History) return "Typing: history";
  if (a.Goals != b.Goals) return "Typing: goals";
  // Reached when nothing compared differs, for instance when only the order of the classes
  // changed.
  return "Change";
}
