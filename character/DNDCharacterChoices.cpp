/*
 * Works out what can be offered, bought or removed for a character and the class being configured,
 * and how many points remain. Nothing is remembered between calls: each answer is read afresh from
 * the character, the class and the world, so callers ask again after a change. The feat functions
 * build on each other: the parameter choice feeds the test for whether a feat can be taken, and
 * one shared prerequisite test serves both the unmet needs of a feat and the feats that would fall
 * with another. The spell functions filter the world's spells and read the class's slot and
 * known-spell tables, where a negative number means no entry for that level.
 */
#include "character/DNDCharacterChoices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "character/DNDCharacter.h"
#include "model/DNDUserInterface.h"
#include "world/DNDWorld.h"

namespace {
// Rules compare names in lower case, letters of the 7-bit range only.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Keeps the order in which texts first appear and compares them exactly, so two spellings that
// differ in case are both offered.
void AddOnce(std::vector<std::string>& options, const std::string& text) {
  for (const std::string& o : options)
    if (o == text) return;
  options.push_back(text);
}

// An empty list has two meanings. For a source such as the world's skills it refuses the feat; for
// the feat's own parameters it means that the feat takes none.
TFeatParameterChoice Offer(std::vector<std::string> options, bool emptyRefuses) {
  TFeatParameterChoice choice;
  if (options.empty()) {
    choice.Kind = emptyRefuses ? TFeatParameterChoice::Refused : TFeatParameterChoice::NoParameter;
    return choice;
  }
  choice.Kind = TFeatParameterChoice::Choose;
  choice.Options = std::move(options);
  return choice;
}

// Matches feats by name without regard to case and collects the parameters they were learned with;
// several entries of the same feat each contribute theirs.
void CollectDrawnParameters(const TFeatList& feats, const std::string& lowerName,
                            std::vector<std::string>& options) {
  for (const TTrainedFeat* learned : feats)
    if (learned->Feat && LowerAscii(learned->Feat->GetName()) == lowerName)
      AddOnce(options, learned->Parameter);
}

}  // namespace

std::string MouseOverText(const TPrimalDNDObject* item) {
  if (!item) return std::string();
  // Trained entries must be tried before the general case at the end, since they are objects with
  // a description of their own too. An entry that points to no catalogue item gives an empty text.
  if (auto* skill = dynamic_cast<const TTrainedSkill*>(item))
    return skill->Skill ? skill->Skill->GetDescription() : std::string();
  if (auto* feat = dynamic_cast<const TTrainedFeat*>(item))
    return feat->Feat ? feat->Feat->GetDescription() : std::string();
  if (auto* spell = dynamic_cast<const TTrainedSpell*>(item))
    return spell->Spell ? spell->Spell->GetDescription() : std::string();
  return item->GetDescription();
}

// ---- points left ----------------------------------------------------------------

std::string TSkillCounters::ClassText() const {
  return HasClass ? std::to_string(ClassLeft) : std::string("-");
}

std::string TSkillCounters::CombinedText() const {
  return HasClass ? std::to_string(CombinedLeft) : std::string("-");
}

TSkillCounters SkillCounters(const TCharacter& character, const TTrainedClass* cls) {
  TSkillCounters counters;
  if (!cls) return counters;
  counters.HasClass = true;
  // The two counters can differ: with 8 points and 8 ranks in this class and 3 points unspent in
  // another, the class has 0 left and the character 3. Buying asks only the class counter.
  counters.ClassLeft = CheckedSub(character.ClassSkillPoints(cls), character.RanksSpentInClass(cls));
  counters.CombinedLeft = CheckedSub(character.TotalSkillPoints(), character.RanksSpent());
  return counters;
}

int FeatPointsLeft(const TCharacter& character) {
  // Below zero when more feats are learned than allowed, for instance after a level was taken
  // away.
  return CheckedSub(character.FeatAllowance(), character.LearnedFeatCount());
}

int BonusFeatPointsLeft(const TCharacter& character, const TTrainedClass& cls) {
  return CheckedSub(character.BonusFeatAllowance(&cls), character.BonusFeatsLearned(&cls));
}

int LanguagePointsLeft(const TCharacter& character) {
  return CheckedSub(character.LanguageAllowance(), character.FreeLanguages.Count());
}

// ---- skills -----------------------------------------------------------------------

bool CanBuySkill(const TCharacter& character, const TTrainedClass* cls) {
  return cls && SkillCounters(character, cls).ClassLeft > 0;
}

bool CanRaiseSkill(const TCharacter& character, const TTrainedClass* cls, const TTrainedSkill& entry) {
  if (!CanBuySkill(character, cls)) return false;
  // The comparison is strict: with a maximum of 4, a skill at 3 can be raised and one at 4 cannot.
  return character.RanksHeld(entry.Skill) < character.MaxRanks(entry.Skill);
}

std::string SkillKeyText(const TCharacter& character, const TBaseSkill& skill) {
  const int key = skill.KeyAbility >= 0 && skill.KeyAbility <= 5 ? skill.KeyAbility : 5;
  const int modifier = character.SkillKeyModifier(&skill);
  std::string text;
  // A negative number brings its own minus sign, so only positive ones need a sign added.
  if (modifier < 0)
    text = std::to_string(modifier) + " ";
  else if (modifier == 0)
    text = " ";
  else
    text = "+" + std::to_string(modifier) + " ";
  return text + AbilityAbbreviations[static_cast<std::size_t>(key)];
}

// ---- feats ------------------------------------------------------------------------

TFeatParameterChoice FeatParameterChoice(const TCharacter& character, const TTrainedClass* cls,
                                         const TBaseFeat& feat) {
  std::vector<std::string> options;
  // A feat that draws from another ignores all its other sources, even when nothing is found.
  if (!feat.DrawFromFeat.empty()) {
    const std::string name = LowerAscii(feat.DrawFromFeat);
    CollectDrawnParameters(character.LearnedFeats, name, options);
    for (const TTrainedClass* c : character.Classes)
      CollectDrawnParameters(c->LearnedBonusFeats, name, options);
    // Posted before the refusal, so that whoever collects notices can name the feat that is
    // lacking; FeatUnavailable relies on this.
    if (options.empty()) PostNotice(feat.DrawFromFeat);
    return Offer(std::move(options), true);
  }
  const std::int32_t sources = feat.ParameterSources;
  if (sources & psWorldSkills) {
    for (const TBaseSkill* skill : World().Skills) AddOnce(options, skill->GetName());
    return Offer(std::move(options), true);
  }
  // The first bit that is set ends the search, because the return sits inside the loop. A feat
  // marked for both simple and martial weapons therefore offers the simple ones alone.
  for (auto [bit, category] : {std::pair{psClassSimpleWeapons, wcSimple},
                               std::pair{psClassMartialWeapons, wcMartial},
                               std::pair{psClassExoticWeapons, wcExotic}}) {
    if (!(sources & bit)) continue;
    // Without a class the list stays empty and the feat is refused.
    if (cls) {
      for (const TWeapon* weapon : cls->SelectableWeapons) {
        // The world's entry decides: the class may still name a weapon of a
        // world loaded before. Looking up must not add entries to the world.
        const TWeapon* current = World().FindWeapon(weapon->GetName());
        if (current && current->Category == category) AddOnce(options, weapon->GetName());
      }
    }
    return Offer(std::move(options), true);
  }
  // Reached only when no source applied. Here an empty list is normal and lets the feat be learned
  // without a question.
  for (const std::string& p : feat.Parameters) AddOnce(options, p);
  return Offer(std::move(options), false);
}

std::string FeatUnavailable(const TCharacter& character, const TTrainedClass* cls, const TBaseFeat& feat) {
  // Catches the notices of both checks below, so asking does not show anything to the user.
  TCollectingInterface collect;
  if (!feat.CheckRequirements(character)) return NoticeLine(collect.Notice);
  // The requirement check can leave text behind even when it passes; without clearing, that text
  // could be given as the reason for a refusal from the parameter source.
  collect.Notice.clear();
  if (FeatParameterChoice(character, cls, feat).Kind != TFeatParameterChoice::Refused) return std::string();
  // Only the draw from another feat posts a notice. Empty skill or weapon sources are silent and
  // get the general text.
  return collect.Notice.empty() ? std::string("Nothing on offer to take it with") : NoticeLine(collect.Notice);
}

bool FeatTakesParameter(const TBaseFeat& feat, const std::string& parameter) {
  if (parameter.empty()) return false;
  for (const std::string& p : feat.Parameters)
    if (p == parameter) return true;
  if ((feat.ParameterSources & psWorldSkills) && World().FindSkill(parameter)) return true;
  // Any of the three weapon bits accepts any weapon of the world, whatever its category and
  // whether or not the class can select it. This is wider than what FeatParameterChoice offers.
  const std::int32_t weapons = psClassSimpleWeapons | psClassMartialWeapons | psClassExoticWeapons;
  return (feat.ParameterSources & weapons) && World().FindWeapon(parameter);
}

namespace {

// The weapon feats the engine knows by name, which need proficiency with
// their weapon.
bool NeedsProficiency(const TBaseFeat& feat) {
  // The known names are searched for inside the feat's name, so a longer name such as "Greater
  // Weapon Focus" needs proficiency as well.
  const std::string name = LowerAscii(feat.GetName());
  for (const char* known : {"weapon focus", "weapon specialization", "improved critical", "weapon finesse"})
    if (name.find(known) != std::string::npos) return true;
  return false;
}

// Every learned entry, general feats first, then each class's bonus feats.
std::vector<TTrainedFeat*> AllLearned(const TCharacter& character) {
  // The entries still belong to the character's lists; the vector only points to them. Its order
  // is the one FeatsNeeding returns.
  std::vector<TTrainedFeat*> all;
  for (TTrainedFeat* entry : character.LearnedFeats) all.push_back(entry);
  for (const TTrainedClass* cls : character.Classes)
    for (TTrainedFeat* entry : cls->LearnedBonusFeats) all.push_back(entry);
  return all;
}

// Whether a learned entry other than those in `gone` gives `needed` as the
// feat learned with `parameter` requires it, or the feat is granted free.
bool PrerequisiteHeld(const TCharacter& character, const TBaseFeat* needed, const std::string& parameter,
                      const std::vector<TTrainedFeat*>& learned, const std::vector<const TTrainedFeat*>& gone) {
  // Tested before the learned entries, so a granted feat satisfies the need even when every
  // learned copy is in `gone`.
  if (character.FreeFeats.Contains(needed)) return true;
  // Decided by the needed feat, not by the one that needs it. If Weapon Focus can take Longsword,
  // only Weapon Focus (Longsword) will do; if the needed feat cannot take that text, as Dodge
  // might not, an entry with any parameter counts.
  const bool sameParameter = FeatTakesParameter(*needed, parameter);
  for (const TTrainedFeat* entry : learned) {
    if (entry->Feat != needed) continue;
    // Entries in `gone` are treated as already unlearned although they are still in the
    // character's lists.
    if (std::find(gone.begin(), gone.end(), entry) != gone.end()) continue;
    if (!sameParameter || entry->Parameter == parameter) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> UnmetParameterRequirements(const TCharacter& character, const TBaseFeat& feat,
                                                    const std::string& parameter) {
  std::vector<std::string> unmet;
  if (parameter.empty()) return unmet;
  const std::vector<TTrainedFeat*> learned = AllLearned(character);
  // Prerequisites that cannot take this parameter are passed over here, as the ordinary
  // requirement check answers for them. The empty last argument means that nothing is assumed to
  // be removed.
  for (const TBaseFeat* needed : feat.Prerequisites->FreeFeats)
    if (FeatTakesParameter(*needed, parameter) && !PrerequisiteHeld(character, needed, parameter, learned, {}))
      unmet.push_back(NameWithParameter(needed->GetName(), parameter));
  if (NeedsProficiency(feat) && !character.IsProficientWithWeapon(parameter))
    unmet.push_back(NameWithParameter("Proficiency", parameter));
  return unmet;
}

std::vector<TTrainedFeat*> FeatsNeeding(const TCharacter& character, const TTrainedFeat& entry) {
  const std::vector<TTrainedFeat*> learned = AllLearned(character);
  // Starts with the entry to be removed and grows with each feat that falls because of it. Nothing
  // is unlearned here: the caller gets the list and the character is unchanged.
  std::vector<const TTrainedFeat*> gone{&entry};
  std::vector<TTrainedFeat*> needing;
  // Each round may take away a prerequisite of another feat.
  for (bool more = true; more;) {
    // A round that adds nothing ends the loop. As an entry is added at most once, it always ends.
    // If C needs B and B needs A but C stands first in the list, removing A finds B in the first
    // round and C in the second.
    more = false;
    for (TTrainedFeat* other : learned) {
      if (!other->Feat || std::find(gone.begin(), gone.end(), other) != gone.end()) continue;
      const TBaseFeat& feat = *other->Feat;  // const: reading makes no requirement set
      bool lacking = false;
      // Only what the removal takes away: a prerequisite missing before stays the check's.
      for (const TBaseFeat* needed : feat.Prerequisites->FreeFeats)
        if (!PrerequisiteHeld(character, needed, other->Parameter, learned, gone) &&
            PrerequisiteHeld(character, needed, other->Parameter, learned, {}))
          lacking = true;
      if (!lacking) continue;
      // Added at once, so entries later in the same round already see this feat as gone.
      gone.push_back(other);
      more = true;
    }
  }
  // In list order, whatever the round that found them.
  for (TTrainedFeat* other : learned)
    if (other != &entry && std::find(gone.begin(), gone.end(), other) != gone.end()) needing.push_back(other);
  return needing;
}

// ---- languages --------------------------------------------------------------------

bool IsLearnedLanguage(const TCharacter& character, const TLanguage* language) {
  // Looks in the base effects, which hold the player's own additions, and not in the character's
  // full list that LanguagePointsLeft counts. No language at all is not learned.
  return language && character.BaseEffects.FreeLanguages.Contains(language);
}

// ---- magic ------------------------------------------------------------------------

std::vector<std::string> SchoolFilterEntries(const std::string& prohibitedSchools) {
  // "All" comes first whatever is prohibited, so the list is never empty. School names are
  // compared with case, unlike the domains below.
  std::vector<std::string> entries{"All"};
  for (const char* school : SchoolNames)
    if (prohibitedSchools.find(school) == std::string::npos) entries.push_back(school);
  return entries;
}

std::vector<std::string> DomainChoices(const TWorld& world) {
  std::vector<std::string> names;
  // Starts at 1 to pass over the placeholder; a world with one domain or none gives an empty list.
  for (int i = 1; i < world.Domains.Count(); ++i) names.push_back(world.Domains.Items(i)->GetName());
  return names;
}

std::vector<std::string> DomainFilterEntries(const TWorld& world, const std::string& excludedDomains) {
  // Lowered once outside the loop, then each domain name is lowered and searched for in it.
  const std::string excluded = LowerAscii(excludedDomains);
  std::vector<std::string> entries{"All"};
  for (const std::string& name : DomainChoices(world))
    if (excluded.find(LowerAscii(name)) == std::string::npos) entries.push_back(name);
  return entries;
}

void BuildSpellChoices(const TWorld& world, const TTrainedClass& cls, const TSpellFilter& filter,
                       TSpellList& choices) {
  // Pointers to earlier entries are invalid from here on, so a selection kept from the old list
  // must be dropped by the caller.
  choices.FreeAll();
  for (TBaseSpell* spell : world.Spells) {
    if (!CanCastWith(*spell, cls)) continue;
    if (!filter.School.empty() && spell->School != filter.School) continue;
    if (!filter.Domain.empty() && !HasDomain(*spell, filter.Domain)) continue;
    // The level depends on the class, so the same spell can pass a level filter for one class and
    // fail it for another. It is asked only after the class is known to be able to cast the spell.
    const int level = SpellLevelFor(*spell, cls);
    if (level != filter.Level) continue;
    // Handing the list to the constructor is what files the entry there; the pointer is not stored
    // anywhere else.
    auto* entry = new TTrainedSpell(spell, &choices);
    entry->SpellLevel = level;
    entry->Group = spell->Group;
  }
}

TSpellInfoColumn SpellInfoColumn(const TCharacter& character, const TTrainedClass& cls, int level) {
  TSpellInfoColumn column;
  // Zero still counts as casting: a level with no slots of its own may get one from the extra
  // text, so the column is filled and not left blank.
  if (cls.Points.GetArcane(level) >= 0) {
    // As the sheet prints it: the domain or specialist slot follows as "+1".
    column.Castable = character.SpellsPerDayText(&cls, level) + character.SpellSlotExtraText(&cls, level);
    column.DC = std::to_string(character.SpellDC(&cls, level));
  }
  // A limit of 0 or more is shown as the limit. With a negative limit the number of known spells
  // is shown if the class casts the level, and otherwise the text stays empty.
  if (cls.Points.GetKnownArcane(level) >= 0)
    column.Known = std::to_string(character.KnownSpellLimit(&cls, level));
  else if (cls.Points.GetArcane(level) >= 0)  // no limit: how many the class knows
    column.Known = std::to_string(KnownSpellsAtLevel(cls, level));
  return column;
}

int LowestCastableLevel(const TTrainedClass& cls) {
  // Zero slots are enough: a class with -1 at level 0 and 0 at level 1 gives 1.
  for (int level = 0; level < TOtherPoints::SpellLevelCount; ++level)
    if (cls.Points.GetArcane(level) >= 0) return level;
  return -1;
}

int SpellLevelOf(const TTrainedSpell& entry) {
  const double r = std::nearbyint(entry.SpellLevel);
  // Written as a negation so that a value that is not a number also ends here, since every
  // comparison with it is false. Both bounds are tested before the cast, because converting a
  // double outside the range of int is undefined.
  if (!(r >= -2147483648.0)) return std::numeric_limits<int>::min();
  if (r > 2147483647.0) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

int KnownSpellsAtLevel(const TTrainedClass& cls, int level) {
  int n = 0;
  for (const TTrainedSpell* known : cls.KnownSpells)
    if (known->SpellLevel == level) ++n;
  return n;
}

bool CrossesKnownSpellLimit(const TTrainedClass& cls, int level) {
  // Keeps a level outside the table from being looked up.
  if (level < 0 || level >= TOtherPoints::SpellLevelCount) return false;
  const int limit = cls.Points.GetKnownArcane(level);
  // Equal already crosses, as the question is about one more spell: with a limit of 4, three known
  // spells leave room and four do not.
  return limit >= 0 && KnownSpellsAtLevel(cls, level) >= limit;
}

std::string SpellRowLevelText(const TTrainedSpell& entry) {
  return "Level " + std::to_string(SpellLevelOf(entry));
}

std::string SpellRowSchoolText(const TTrainedSpell& entry) {
  // A school shorter than four letters is returned whole, and an entry without a spell gives an
  // empty text.
  return entry.Spell ? entry.Spell->School.substr(0, 4) : std::string();
}
