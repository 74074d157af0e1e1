/*
 * Goes through a character from race to known spells and appends one line of text for each gap or
 * excess it finds, leaving the character's choices to others. Most sections take an allowance less
 * what is used: above zero is left to choose, below zero is too much. The requirement section runs
 * the rules' own checks while a collecting interface catches the notices and messages they post,
 * and turns those texts into findings. Every section appends to the same list, so the order of the
 * sections is the order the user reads.
 */
#include "character/DNDCharacterCheck.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/DNDAbilityScores.h"
#include "character/DNDCharacter.h"
#include "character/DNDClassRules.h"
#include "character/DNDCharacterChoices.h"
#include "character/UniPrestigeScript.h"
#include "model/DNDUserInterface.h"

namespace {

// Both 1 and -1 take the singular: 1 gives "1 point", 3 gives "3 points".
std::string Plural(std::int64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 || n == -1 ? one : many);
}

// Bytes outside A to Z pass unchanged, so accented letters in a class name must match exactly.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

void CheckRequirementsOf(TCharacter& c, std::vector<std::string>& out) {
  // Must exist before the first check below and outlive the last one, since both the notices and
  // the script messages are read back from it.
  TCollectingInterface collect;
  auto unmet = [&](const char* kind, const TAffected& object) {
    // Cleared before each check, or a notice from an earlier feat would be quoted for this one.
    // The result is true when the requirement fails, which lets the caller skip the finer
    // parameter check.
    collect.Notice.clear();
    if (object.CheckRequirements(c)) return false;
    // A check may fail without posting a notice; the general wording then keeps the line from
    // ending after "needs".
    out.push_back("Requirements: " + std::string(kind) + " " + object.GetName() + " needs " +
                  (collect.Notice.empty() ? std::string("more than the character has") : collect.Notice));
    return true;
  };
  // A feat's parameter asks for more than its requirement set: the same
  // parameter in the prerequisite, proficiency with the weapon.
  auto parameter = [&](const TTrainedFeat& entry) {
    for (const std::string& need : UnmetParameterRequirements(c, *entry.Feat, entry.Parameter))
      out.push_back("Requirements: feat " + entry.GetName() + " needs " + need);
  };
  // A feat taken from an offer that is gone (Weapon Specialization after the
  // fighter's 4th level went).
  auto offered = [&](const TTrainedFeat& entry, const TBaseFeatList& offers, const std::string& by) {
    // Compares the feat alone, not its parameter: the offer lists hold base feats.
    if (!offers.Contains(entry.Feat))
      out.push_back("Requirements: feat " + entry.GetName() + " is not offered to " + by);
  };
  for (TTrainedFeat* feat : c.LearnedFeats)
    if (feat->Feat) {
      // The parameter is examined only once the requirement set is met, so a feat that fails
      // outright gets one requirement line. The offer is checked either way, because a feat can
      // meet its requirements and still no longer be offered.
      if (!unmet("feat", *feat->Feat)) parameter(*feat);
      offered(*feat, c.SelectableFeats, "the character");
    }
  for (TTrainedClass* cls : c.Classes)
    for (TTrainedFeat* feat : cls->LearnedBonusFeats)
      if (feat->Feat) {
        if (!unmet("feat", *feat->Feat)) parameter(*feat);
        offered(*feat, cls->BonusFeats, "the " + cls->GetName());
      }
  for (TTrainedClass* cls : c.Classes) {
    if (!cls->BaseClass) continue;
    unmet("class", *cls->BaseClass);
    // The script answers through Message while the requirement sets use Notice, so this text needs
    // its own clearing for each class.
    collect.Message.clear();
    TPrestigeScript script(c);
    // A true result makes a finding only when a message came with it.
    if (script.CheckClass(cls->BaseClass) && !collect.Message.empty()) {
      std::string why = collect.Message;
      const std::string prefix = "Unable to select this class: ";
      // Drops the prefix only where the message starts with it, so the reason follows the class
      // name directly; any other message is kept whole.
      if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
      out.push_back("Requirements: class " + cls->GetName() + ": " + why);
    }
    // Such a class must name another class of the character, compared without regard to case. It
    // cannot name itself, and an empty name matches nothing and is reported.
    if (NeedsBaseCasterClass(cls->BaseClass)) {
      bool found = false;
      for (TTrainedClass* other : c.Classes)
        found = found || (other != cls && !cls->CasterClassName.empty() &&
                          Lower(other->GetName()) == Lower(cls->CasterClassName));
      if (!found) out.push_back("Requirements: class " + cls->GetName() + " improves no spellcasting class of the character");
    }
  }
}

}  // namespace

std::vector<std::string> CheckCharacter(TCharacter& c) {
  std::vector<std::string> out;
  if (!c.Race) out.push_back("Race: none chosen");
  if (c.Classes.Empty()) out.push_back("Class: none chosen");
  if (c.Alignment == 0) {
    out.push_back("Alignment: none chosen");
  } else {
    // Bit n of ForbiddenAlignments stands for the alignment whose code is AlignmentCode(n): a mask
    // of 8 has bit 3 set and forbids AlignmentCode(3). Several classes can each add a line.
    for (int n = 0; n < 9; ++n) {
      if (c.Alignment != AlignmentCode(n)) continue;
      for (TTrainedClass* cls : c.Classes)
        if (cls->BaseClass && (cls->BaseClass->ForbiddenAlignments & (1 << n)))
          out.push_back("Alignment: " + AlignmentName(c.Alignment) + " is forbidden by " + cls->GetName());
    }
  }
  if (c.CharacterLevel() > TBaseClass::LevelCount)
    out.push_back("Levels: " + std::to_string(c.CharacterLevel()) + ", at most " +
                  std::to_string(TBaseClass::LevelCount));

  // Only overspending is reported, and only for methods with a budget: 27 spent of 25 reads "2
  // points overspent", while 23 of 25 adds nothing.
  if (IsPointBuyMethod(c.RollMethod)) {
    const int spent = PointBuyTotal(c.BaseEffects.Abilities);
    const int budget = PointBuyBudget(c.RollMethod);
    if (spent > budget)
      out.push_back("Ability points: " + std::to_string(spent) + " spent, " + std::to_string(budget) +
                    " to spend (" + Plural(spent - budget, "point", "points") + " overspent)");
  }

  // At most five increases are read. Index 0 is the level 4 point and index 4 the level 20 point,
  // so with two points due only levels 4 and 8 are looked at.
  const int points = std::min<std::int32_t>(c.AbilityBonusPoints(), 5);
  for (int i = 0; i < points; ++i)
    if (c.AbilityIncreases[static_cast<std::size_t>(i)] == TCharacter::LevelUpPointNotChosen)
      out.push_back("Level-up points: the level " + std::to_string(4 * (i + 1)) + " point is not chosen");

  // The very first level always counts the whole die, whatever was rolled.
  bool first = true;
  // The flag is shared by all classes, so one level in the whole character is skipped: the first
  // level of the first class that has any. A class of level 0 leaves the skip to the next class.
  for (TTrainedClass* cls : c.Classes) {
    const int top = std::min<std::int32_t>(cls->Level, TBaseClass::LevelCount);
    // Without a base class the die is 0, and the maximum with 1 below still accepts a roll of 1.
    const std::int32_t die = cls->BaseClass ? cls->BaseClass->HitDie : 0;
    for (int k = 1; k <= top; ++k) {
      if (first) {
        first = false;
        continue;
      }
      const std::int32_t roll = cls->HitPointRoll(k);
      const std::string level = cls->GetName() + " level " + std::to_string(k);
      if (roll <= 0)
        out.push_back("Hit points: " + level + " not rolled");
      else if (roll > std::max(1, die))
        out.push_back("Hit points: " + level + " rolled " + std::to_string(roll) + ", above the hit die of " +
                      std::to_string(std::max(1, die)));
    }
  }

  // An empty purse with nothing bought is a purse never rolled.
  if (!c.Classes.Empty()) {
    // Only the first class in the list decides whether there is gold to roll; classes taken later
    // do not matter.
    const TBaseClass* firstClass = c.Classes.Items(0)->BaseClass;
    bool carries = !c.Inventory.Empty();
    for (const TItemList& kit : c.CombatKits) carries = carries || !kit.Empty();
    const TMoney& m = c.Money;
    // All three dice values must be above zero, or the class has nothing to roll. One carried item
    // or a single coin of any kind is enough to drop the line.
    if (firstClass && firstClass->GoldDice > 0 && firstClass->GoldDie > 0 && firstClass->GoldMultiplier > 0 &&
        !carries && m.Platinum == 0 && m.Gold == 0 && m.Silver == 0 && m.Copper == 0)
      out.push_back("Starting gold: not yet rolled");
  }

  // The vector runs parallel to c.Classes, one entry per class in the same order. Points are
  // widened to 64 bits before the ranks are taken off, so the difference and its negation below do
  // not overflow 32 bits.
  const std::vector<std::int32_t> skillPoints = c.SkillPointsByClass();
  for (int i = 0; i < c.Classes.Count(); ++i) {
    TTrainedClass* cls = c.Classes.Items(i);
    const std::int64_t left =
        static_cast<std::int64_t>(skillPoints[static_cast<std::size_t>(i)]) - c.RanksSpentInClass(cls);
    if (left > 0) out.push_back("Skill points: " + Plural(left, "point", "points") + " left in " + cls->GetName());
    if (left < 0)
      out.push_back("Skill points: " + Plural(-left, "point", "points") + " overspent in " + cls->GetName());
  }
  for (TTrainedSkill* held : c.Skills) {
    if (!held->Skill) continue;
    // One line per skill: the first entry is the one the window compares.
    bool firstEntry = true;
    // Looks only at the entries before this one. With Hide, Spot, Hide the third finds the first
    // and is skipped.
    for (TTrainedSkill* other : c.Skills) {
      if (other == held) break;
      if (other->Skill == held->Skill) firstEntry = false;
    }
    if (!firstEntry) continue;
    // Both sides are fractional numbers asked for by skill, not by entry; holding exactly the
    // maximum is allowed.
    const double ranks = c.RanksHeld(held->Skill);
    const double most = c.MaxRanks(held->Skill);
    if (ranks > most)
      out.push_back("Ranks: " + held->Skill->GetName() + " has " + FloatToStr(ranks) + ", at most " +
                    FloatToStr(most));
  }

  const std::int64_t feats = static_cast<std::int64_t>(c.FeatAllowance()) - c.LearnedFeatCount();
  if (feats > 0) out.push_back("Feats: " + std::to_string(feats) + " left to choose");
  if (feats < 0) out.push_back("Feats: " + std::to_string(-feats) + " more than allowed");
  for (TTrainedClass* cls : c.Classes) {
    // Bonus feats are counted against each class's own allowance, so spare ones in one class do
    // not cover too many in another.
    const std::int64_t bonus = static_cast<std::int64_t>(c.BonusFeatAllowance(cls)) - c.BonusFeatsLearned(cls);
    if (bonus > 0) out.push_back("Bonus feats: " + std::to_string(bonus) + " left to choose in " + cls->GetName());
    if (bonus < 0) out.push_back("Bonus feats: " + std::to_string(-bonus) + " more than allowed in " + cls->GetName());
  }

  for (TTrainedClass* cls : c.Classes) {
    // Two separate counts follow: the class's general ability points, then each feature that
    // offers a choice of its own, which is named by its title.
    const std::int64_t abilities =
        static_cast<std::int64_t>(cls->Points.ClassAbilities) - c.ClassAbilitiesChosen(cls);
    if (abilities > 0)
      out.push_back("Class abilities: " + std::to_string(abilities) + " left to choose in " + cls->GetName());
    if (abilities < 0)
      out.push_back("Class abilities: " + std::to_string(-abilities) + " more than allowed in " + cls->GetName());
    for (const TClassAbility* feature : ChoiceFeatures(*cls)) {
      const int left = ChoicesLeft(*cls, *feature);
      const std::string what = "Class abilities: " + feature->ChoiceTitle() + ", ";
      if (left > 0) out.push_back(what + std::to_string(left) + " left to choose in " + cls->GetName());
      if (left < 0) out.push_back(what + std::to_string(-left) + " more than allowed in " + cls->GetName());
    }
  }

  CheckRequirementsOf(c, out);

  // The subtraction runs the other way round here: above zero means too many. Languages still open
  // are not reported.
  const std::int64_t languages = static_cast<std::int64_t>(c.FreeLanguages.Count()) - c.LanguageAllowance();
  if (languages > 0) out.push_back("Languages: " + std::to_string(languages) + " more than allowed");

  for (TTrainedClass* cls : c.Classes) {
    // Classes that know all their spells have them filled in, never chosen.
    if (cls->BaseClass && cls->BaseClass->AllClassSpells) continue;
    for (int level = 0; level <= 9; ++level) {
      // A limit of 0 is a real limit, so a single known spell of that level is already too many.
      // Room left below a limit is not reported.
      const std::int32_t limit = c.KnownSpellLimit(cls, level);
      if (limit < 0) continue;  // no limit for that level
      std::int64_t known = 0;
      // Spell levels are stored as fractional numbers and rounded before comparing, so 2.6 counts
      // as level 3.
      for (TTrainedSpell* spell : cls->KnownSpells)
        if (std::nearbyint(spell->SpellLevel) == level) ++known;
      if (known > limit)
        out.push_back("Known spells: " + cls->GetName() + " level " + std::to_string(level) + " has " +
                      std::to_string(known) + ", at most " + std::to_string(limit));
    }
  }
  return out;
}
