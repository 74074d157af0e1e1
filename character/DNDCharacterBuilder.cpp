/*
 * Builds a whole character from one request without asking anyone anything, and turns the text
 * form of a class request into its parts. BuildCharacter makes a TBuilder for one build; its Run
 * checks the request, weighs the abilities, takes the levels in the requested order, spends every
 * point, then shops and writes the story. The weights, the prestige targets and the preferred
 * weapon are worked out early and steer the later choices, so the order of the steps matters. The
 * chosen rules read gathered totals, so Recalculate comes between a change and the next question.
 * A failed build leaves the character reset and an error in the result; points that found no use
 * only give warnings.
 */
#include "character/DNDCharacterBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "character/DNDAbilityScores.h"
#include "character/DNDBuilderPreferences.h"
#include "character/DNDCharacter.h"
#include "character/DNDCharacterChoices.h"
#include "character/DNDClassRules.h"
#include "character/DNDShop.h"
#include "character/UniPrestigeScript.h"
#include "generators/DNDHistory.h"
#include "generators/DNDNames.h"
#include "model/DNDRandom.h"
#include "model/DNDUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// Changes only A to Z, whatever the locale. Names from the world and from the preferences go
// through it on both sides of a comparison, so their letter case does not matter.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Case-sensitive: callers pass text already put through Lower and a lower-case part.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Spells per day of a class at one of its levels (the tables hold increments).
int SpellsPerDayAt(const TBaseClass& cls, int classLevel, int spellLevel) {
  // The sum can be negative, 0 or positive. Negative means no access to that spell level; 0 means
  // no slots of its own, yet castable when bonus spells add some, as ChooseSpells relies on. Class
  // levels past the table's end count as its last one.
  int sum = 0;
  for (int k = 1; k <= std::min(classLevel, TBaseClass::LevelCount); ++k)
    sum += cls.LevelAt(k).Points.GetArcane(spellLevel);
  return sum;
}

// A total of 0 counts as casting too, since bonus spells can still give slots at that spell level.
bool CastsSpells(const TBaseClass& cls, int levels) {
  for (int sl = 0; sl < TOtherPoints::SpellLevelCount; ++sl)
    if (SpellsPerDayAt(cls, levels, sl) >= 0) return true;
  return false;
}

// Base attack at the class's top level over the level: 1 for a fighter,
// 0.75 for a cleric, 0.5 for a wizard.
double AttackShare(const TBaseClass& cls, int levels) {
  // At least one level is read, which also keeps the division below from dividing by zero. The
  // cast comes before the division, so 3 attack points over 4 levels give 0.75 and not 0.
  int top = std::clamp(levels, 1, TBaseClass::LevelCount);
  int attack = 0;
  for (int k = 1; k <= top; ++k) attack += cls.LevelAt(k).Points.GetToHit(0);
  return static_cast<double>(attack) / top;
}

// A uniform pick among n entries (n at least 1).
std::size_t RandomIndex(std::size_t n) { return static_cast<std::size_t>(Random(static_cast<int>(n))); }

// A weapon to fight with in melee: not shot or thrown only, not for the
// unarmed attack, no special rules (lances, whips, nets), real damage.
bool IsPlainMeleeWeapon(const TDNDItem& item) {
  // One mask tests four flags at once; a single one of them set is enough to rule the weapon out.
  return item.ItemType == itWeapon &&
         !(item.Flags & (ifRangeWeapon | ifUseUnarmedAttack | ifSpecialRules | ifSubdualDamage));
}

// One entry for each different class of the request, with its levels added up. The class belongs
// to the world; the entry only points to it.
struct TPlannedClass {
  TBaseClass* Class = nullptr;
  int Levels = 0;
};

// Good for one Run only: Planned, Need, Fighting and the targets are added to and not cleared
// first. It keeps references to the character and the request, so both must outlive it.
class TBuilder {
public:
  TBuilder(TCharacter& character, const TBuildRequest& request) : C(character), R(request) {}

  TBuildResult Run();

private:
  // ---- planning
  std::string Plan();
  void WeighAbilities();
  void GatherTargets();
  // ---- steps
  void ChooseAlignment();
  void RollAbilities();
  std::string AddLevels();
  void SetHitPoints();
  void SpendEverything();
  void SpendSkills();
  bool SpendOneFeat();
  void ChooseClassAbilities();
  void ChooseLanguages();
  void ChooseMagic();
  void ChooseSpells();
  void BuyGear();
  void WriteStory();
  // ---- helpers
  bool Met(const TAffected& object);
  int Jitter(int n) { return n > 0 ? Random(n) : 0; }
  double SkillScore(TBaseSkill* skill);
  std::string SkillParameter(TBaseSkill* skill);
  bool PickFeat(TBaseFeat* feat, TTrainedClass* cls, double& score, std::string& parameter);
  void PreferWeapon();
  int CarriedWeight() const;
  bool IsArcaneCaster() const;

  TCharacter& C;
  const TBuildRequest& R;
  // Collects what the rules have to say while the build runs. AddLevels clears it before each
  // level and takes the reason for a refusal from it.
  TCollectingInterface Quiet;
  TBuildResult Result;
  std::vector<TPlannedClass> Planned;
  // Sum of each class's ability weights times its share of the levels, with extra for prestige
  // requirements. Only the order of the values matters, not their size.
  std::array<double, 6> Need{};
  std::array<int, 6> Order{};  // ability indexes by need, most needed first
  double Fighting = 0;         // level-weighted attack share of the plan
  // What the prestige classes of the plan ask for.
  std::map<TBaseSkill*, std::pair<std::string, double>> TargetSkills;
  // Includes the feats these feats ask for in turn, so that the whole chain scores high in
  // PickFeat.
  std::set<TBaseFeat*> TargetFeats;
  // Highest score that a planned class or a target feat asks for; 0 when nothing asks.
  std::array<int, 6> TargetAbilities{};
  // The field settled for a skill, by a prestige requirement or by SkillParameter. It is kept so
  // that later spending adds to the same entry instead of opening a second field.
  std::map<TBaseSkill*, std::string> Parameters;
  // Drawn once per skill and kept, as is the one for feats: a fresh draw at each scoring would
  // make the ranking change between passes of the same build.
  std::map<TBaseSkill*, int> SkillJitter;
  std::map<TBaseFeat*, int> FeatJitter;
  // Preferences of the first planned class only, null when it has none. The domains use them;
  // skills, feats and gear look up each class's own.
  const TClassPreferences* Prefs = nullptr;
  // Once found it stays for the whole build, so weapon feats taken at different times and the
  // weapon bought agree. It is a proficiency name because feat parameters are compared with it.
  std::string PreferredWeapon;  // a weapon proficiency name
};

TBuildResult TBuilder::Run() {
  // Comes before the first random draw, so that the draws of the build follow from the seed.
  SeedRandom(R.Seed);
  C.Reset();
  if (std::string error = Plan(); !error.empty()) {
    C.Reset();
    Result.Error = error;
    return Result;
  }
  C.SetRace(World().FindRace(R.RaceName));
  C.TakeCampaignFromWorld();
  // A gender outside 0 to 2 asks for a random one.
  C.Gender = R.Gender >= 0 && R.Gender <= 2 ? R.Gender : RandomGenderIndex(3);
  C.RollMethod = std::clamp(R.RollMethod, 0, RollMethodCount - 1);
  // Must come before RollAbilities, which hands out the scores by Order, and before AddLevels,
  // which puts new level-up points on Order[0].
  WeighAbilities();
  ChooseAlignment();
  // Alignment codes are 2^(n+1) and so never 0; 0 here means that ChooseAlignment found nothing
  // open to all planned classes.
  if (C.Alignment == 0) {
    C.Reset();
    Result.Error = "No alignment is allowed by all of these classes.";
    return Result;
  }
  // ChooseAlignment takes a requested alignment unchecked, so it is checked here. The mask holds
  // bit n, not the alignment code: alignment 3 is tested with 8, while its code is 16. The clamp
  // keeps the shift valid for a negative request, which is evaluated before the test that
  // dismisses it.
  for (const TPlannedClass& p : Planned)
    if (p.Class->ForbiddenAlignments & (1 << std::clamp(R.Alignment, 0, 8)) && R.Alignment >= 0) {
      C.Reset();
      Result.Error = AlignmentName(AlignmentCode(R.Alignment)) + " is forbidden by " + p.Class->GetName() + ".";
      return Result;
    }
  RollAbilities();
  if (std::string error = AddLevels(); !error.empty()) {
    C.Reset();
    Result.Error = error;
    return Result;
  }
  SetHitPoints();
  // Before ChooseSpells, which leaves out the spells of the prohibited schools picked here.
  ChooseMagic();
  SpendEverything();
  ChooseSpells();
  BuyGear();
  WriteStory();
  // Combat kit 1 counts for effects, so what BuyGear equipped must be gathered before the points
  // left are counted.
  C.Recalculate();
  // What the world offered too little of for the points.
  if (const int left = FeatPointsLeft(C); left > 0)
    Result.Warnings.push_back(std::to_string(left) + " feats found no feat to go to");
  for (TTrainedClass* cls : C.Classes)
    if (const int left = BonusFeatPointsLeft(C, *cls); left > 0)
      Result.Warnings.push_back(std::to_string(left) + " bonus feats of " + cls->GetName() +
                                " found no feat to go to");
  return Result;
}

// ---- planning ---------------------------------------------------------------------------

std::string TBuilder::Plan() {
  // Returns the first problem found, or an empty text when the request can be built. Later steps
  // rely on these checks: they use the race, the classes and the first planned class without
  // testing for null or empty.
  if (!World().FindRace(R.RaceName)) return "No race \"" + R.RaceName + "\" in this world.";
  if (R.Classes.empty()) return "No class chosen.";
  int total = 0;
  for (const TClassRequest& request : R.Classes) {
    TBaseClass* cls = World().FindClass(request.ClassName);
    if (!cls) return "No class \"" + request.ClassName + "\" in this world.";
    if (request.Levels < 1 || request.Levels > MaxCharacterLevel)
      return "The levels of " + request.ClassName + " must be from 1 to 20.";
    total += request.Levels;
    // Adds repeated requests together: Fighter 2, Wizard 1, Fighter 3 is planned as Fighter 5,
    // Wizard 1. The class's own level limit below must see that sum, not the single requests.
    auto held = std::find_if(Planned.begin(), Planned.end(), [cls](const TPlannedClass& p) { return p.Class == cls; });
    if (held != Planned.end())
      held->Levels += request.Levels;
    else
      Planned.push_back({cls, request.Levels});
  }
  const TBaseRace* race = World().FindRace(R.RaceName);
  // A race can use up levels itself: 19 class levels with a level cost of 2 come to 21 and are
  // refused.
  if (total + race->LevelCost > MaxCharacterLevel)
    return "The levels come to " + std::to_string(total + race->LevelCost) + "; a character has at most 20.";
  // A MaxLevels of 0 or less sets no limit.
  for (const TPlannedClass& p : Planned)
    if (p.Class->MaxLevels > 0 && p.Levels > p.Class->MaxLevels)
      return p.Class->GetName() + " has at most " + std::to_string(p.Class->MaxLevels) + " levels.";
  // Only values above 8 are refused; a negative one means that ChooseAlignment may pick.
  if (R.Alignment > 8) return "No such alignment.";
  return std::string();
}

// Collects what the planned classes require, so that abilities, skills and feats can be steered
// towards it from the first level on.
void TBuilder::GatherTargets() {
  for (const TPlannedClass& p : Planned) {
    if (!p.Class->Prerequisites.Made()) continue;
    const TPrerequisites& need = *p.Class->Prerequisites;
    for (TTrainedSkill* skill : need.Skills) {
      // One target per skill, with the highest ranks asked for: 5 from one class and 8 from
      // another leave 8.
      auto& target = TargetSkills[skill->Skill];
      target.first = skill->Parameter;
      target.second = std::max(target.second, skill->Ranks);
      if (!skill->Parameter.empty()) Parameters[skill->Skill] = skill->Parameter;
    }
    for (TBaseFeat* feat : need.FreeFeats) TargetFeats.insert(feat);
    for (int i = 0; i < 6; ++i) TargetAbilities[i] = std::max(TargetAbilities[i], need.Abilities.Get(i));
  }
  // The feats a target feat asks for come first.
  std::vector<TBaseFeat*> open(TargetFeats.begin(), TargetFeats.end());
  // Works through the feats until no new one turns up. A feat is queued only when it was not in
  // the set yet, so shared prerequisites are visited once and even a circle of feats ends. The
  // ability scores that the feats ask for are raised into the targets on the way.
  while (!open.empty()) {
    TBaseFeat* feat = open.back();
    open.pop_back();
    if (!feat->Prerequisites.Made()) continue;
    for (int i = 0; i < 6; ++i)
      TargetAbilities[i] = std::max(TargetAbilities[i], feat->Prerequisites->Abilities.Get(i));
    for (TBaseFeat* before : feat->Prerequisites->FreeFeats)
      if (TargetFeats.insert(before).second) open.push_back(before);
  }
}

void TBuilder::WeighAbilities() {
  GatherTargets();
  int total = 0;
  for (const TPlannedClass& p : Planned) total += p.Levels;
  for (const TPlannedClass& p : Planned) {
    const TBaseClass& cls = *p.Class;
    // Fighter 6 with Wizard 2 gives shares of 0.75 and 0.25, so the larger class has more say in
    // the order of abilities.
    const double share = static_cast<double>(p.Levels) / std::max(1, total);
    std::array<double, 6> w{};
    const double attack = AttackShare(cls, p.Levels);
    Fighting += share * attack;
    // With an attack share of 1 this gives Strength 6, Constitution 5 and Dexterity 2; with 0.5 it
    // gives 3, 4 and 3. Poor fighters thus lean on Dexterity instead of Strength.
    w[0] += 6 * attack;
    w[2] += 3 + 2 * attack;
    w[1] += 2 + 2 * (1 - attack);
    if (CastsSpells(cls, p.Levels) && cls.CastingAbility >= 0 && cls.CastingAbility <= 5)
      w[static_cast<std::size_t>(cls.CastingAbility)] += 10;
    if (cls.WisdomToArmorClass) {
      w[4] += 5;
      w[1] += 3;
    }
    if (cls.CharismaToSaves) w[5] += 3;
    // The key abilities of the class skills, a little each.
    std::array<int, 6> keys{};
    // The range test protects the array index: a skill may have a key ability outside 0 to 5,
    // which then counts for nothing.
    for (TBaseSkill* skill : cls.MainSkills)
      if (skill->KeyAbility >= 0 && skill->KeyAbility <= 5) ++keys[static_cast<std::size_t>(skill->KeyAbility)];
    for (int i = 0; i < 6; ++i) w[i] += 0.25 * keys[i];
    // Many skill points are worth Intelligence.
    w[3] += 0.3 * cls.LevelAt(1).Points.SkillPoints;
    // The first ability named gets 12, the next 10, then 8 and so on, usually enough to outweigh
    // the general rules above.
    if (const TClassPreferences* prefs = FindClassPreferences(cls.GetName()))
      for (std::size_t i = 0; i < prefs->Abilities.size() && i < 6; ++i)
        w[static_cast<std::size_t>(prefs->Abilities[i])] += 12 - 2 * static_cast<double>(i);
    for (int i = 0; i < 6; ++i) Need[i] += share * w[i];
  }
  // A required score of 13 adds 4 + 3 = 7. This is not scaled by the class's share, because even a
  // single planned level needs the full score. Scores up to 10 add nothing.
  for (int i = 0; i < 6; ++i)
    if (TargetAbilities[i] > 10) Need[i] += 4 + (TargetAbilities[i] - 10);
  // Ranks a prestige class asks for are bought with Intelligence.
  if (!TargetSkills.empty()) Need[3] += 3;
  // Small random weights break ties differently for different seeds.
  for (int i = 0; i < 6; ++i) Need[i] += Random(100) / 1000.0;
  for (int i = 0; i < 6; ++i) Order[i] = i;
  // The random part added above stays below 0.1, so it settles near ties and leaves clear
  // differences alone.
  std::stable_sort(Order.begin(), Order.end(), [this](int a, int b) { return Need[a] > Need[b]; });
  Prefs = FindClassPreferences(Planned.front().Class->GetName());
}

// ---- steps --------------------------------------------------------------------------------

void TBuilder::ChooseAlignment() {
  auto allowed = [this](int n) {
    for (const TPlannedClass& p : Planned)
      if (p.Class->ForbiddenAlignments & (1 << n)) return false;
    return true;
  };
  // The request is taken as it stands; Run refuses it afterwards if a class forbids it, and can
  // then name that class.
  if (R.Alignment >= 0) {
    C.Alignment = AlignmentCode(R.Alignment);
    return;
  }
  std::vector<int> choices;
  for (int n = 0; n < 9; ++n)
    if (allowed(n)) choices.push_back(n);
  // With no choice left the alignment stays unset, which Run reports as an error.
  if (!choices.empty()) C.Alignment = AlignmentCode(choices[RandomIndex(choices.size())]);
}

void TBuilder::RollAbilities() {
  TAbilities& base = C.BaseEffects.Abilities;
  const int method = C.RollMethod;
  if (IsPointBuyMethod(method)) {
    // Raise the most needed ability first, towards a profile of wishes.
    static constexpr std::array<int, 6> wish{18, 16, 14, 13, 12, 10};
    for (int i = 0; i < 6; ++i) base.Set(i, 8);
    const int budget = PointBuyBudget(method);
    // Marks abilities whose next point would break the budget. The others go on, since a step from
    // a lower score may still fit.
    std::array<bool, 6> stuck{};
    for (;;) {
      // The ability furthest below its wish, the more needed one on a tie.
      int pick = -1;
      // Starting from 0 with a strict comparison, only abilities below their wish qualify, and a
      // tie keeps the one earlier in Order. With the plain wishes the first ability climbs from 8
      // to 11 before the second, which wants 16, leaves 8.
      int gap = 0;
      for (int rank = 0; rank < 6; ++rank) {
        const int a = Order[rank];
        // A required score lifts the wish: the least needed ability wants 10, but 13 if a planned
        // class asks for 13. Nothing is wished above 18.
        const int want = std::max(wish[rank], std::min(TargetAbilities[a], 18));
        if (!stuck[a] && want - base.Get(a) > gap) {
          gap = want - base.Get(a);
          pick = a;
        }
      }
      if (pick < 0) break;
      // The step is made first and the whole set is priced, then taken back if it costs too much.
      // Each round either raises a score or marks one as stuck, so the loop ends.
      base.Set(pick, base.Get(pick) + 1);
      if (PointBuyTotal(base) > budget) {
        base.Set(pick, base.Get(pick) - 1);
        stuck[pick] = true;
      }
    }
  } else if (std::optional<std::array<int, 6>> rolled = GenerateScores(method)) {
    std::array<int, 6> values = *rolled;
    // Here the rolls stay in ability order and the needs have no say; the other methods give the
    // highest roll to the most needed ability.
    if (RollMethodHandOut(method) == THandOut::InOrder) {
      // These methods write the roll as it falls.
      for (int i = 0; i < 6; ++i) base.Set(i, values[i]);
    } else {
      std::sort(values.begin(), values.end(), std::greater<int>());
      for (int rank = 0; rank < 6; ++rank) base.Set(Order[rank], values[rank]);
    }
  }
  // The level-up points all go to the most needed ability.
  for (int32_t& increase : C.AbilityIncreases) increase = Order[0];
}

std::string TBuilder::AddLevels() {
  // Answers the question AddClassLevel may ask when a class advances another's spellcasting. Takes
  // the first class held that is not a divine caster, else the first choice offered; the list must
  // not be empty.
  auto choose = [this](const std::vector<std::string>& choices, std::string& chosen) {
    // A prestige class that advances spellcasting picks the class it suits.
    chosen = choices.front();
    for (const std::string& name : choices) {
      TTrainedClass* held = C.FindClass(World().FindClass(name));
      if (held && held->BaseClass && !held->BaseClass->DivineSpells) {
        chosen = name;
        break;
      }
    }
    return true;
  };
  // Walks the request and not the merged plan, because order counts: levels asked for before a
  // prestige class must be taken before it to meet its requirements.
  for (const TClassRequest& request : R.Classes) {
    TBaseClass* cls = World().FindClass(request.ClassName);
    C.Recalculate();
    // Points are spent early only when the class is new and still out of reach. Otherwise they
    // wait until all levels are taken, when the choice is widest.
    if (!C.FindClass(cls) && !Met(*cls)) {
      // A prestige class: the points so far go where it needs them.
      SpendEverything();
      C.Recalculate();
    }
    for (int k = 0; k < request.Levels; ++k) {
      C.Recalculate();
      // Cleared for each level, so that a refusal does not quote the text of an earlier one.
      Quiet.Notice.clear();
      Quiet.Message.clear();
      const TAddClassResult added = AddClassLevel(C, cls, choose);
      if (added == TAddClassResult::Refused || added == TAddClassResult::Cancelled) {
        // A message goes before a notice; with neither, the sentence simply ends.
        std::string why = !Quiet.Message.empty() ? Quiet.Message : Quiet.Notice;
        return "Cannot take " + cls->GetName() + (why.empty() ? std::string(".") : ": " + why);
      }
      // A level-up point the level brings goes where the others went.
      for (int32_t& increase : C.AbilityIncreases)
        if (increase == TCharacter::LevelUpPointNotChosen) increase = Order[0];
    }
  }
  // Which skills are cross-class depends on the classes held, so this waits until all levels are
  // in.
  C.RefreshCrossClass();
  C.Recalculate();
  return std::string();
}

void TBuilder::SetHitPoints() {
  if (!R.AverageHitPoints) return;
  // Runs on across the classes, so the halves even out over the whole character: four levels with
  // a d10 give 5, 6, 5, 6, an average of 5.5. Without AverageHitPoints the rolls stay as they
  // were.
  int n = 0;
  for (TTrainedClass* cls : C.Classes) {
    const int die = cls->BaseClass ? std::max(1, cls->BaseClass->HitDie) : 1;
    for (int k = 1; k <= std::min(cls->Level, TBaseClass::LevelCount); ++k)
      cls->SetHitPointRoll(k, std::max(1, die / 2 + (n++ % 2)));
  }
}

// May run several times in a build, before a prestige class and again at the end; each step spends
// only the points still left. The weapon comes first because feats take it as their parameter.
void TBuilder::SpendEverything() {
  C.Recalculate();
  PreferWeapon();
  ChooseClassAbilities();
  SpendSkills();
  // Feats after skills: some ask for ranks. One at a time, as each may open others.
  for (int guard = 0; guard < 200 && SpendOneFeat(); ++guard) {
  }
  ChooseLanguages();
  C.Recalculate();
}

double TBuilder::SkillScore(TBaseSkill* skill) {
  auto jitter = SkillJitter.find(skill);
  if (jitter == SkillJitter.end()) jitter = SkillJitter.emplace(skill, Random(4)).first;
  // A point of ability modifier is worth 3, and the random part runs from 0 to 3, so chance can at
  // most make up for one point.
  double score = 3.0 * C.AbilityModifier(skill->KeyAbility) + jitter->second;
  if (skill->TrainedOnly) score += 2;
  if (skill->ArmorCheckPenalty) score -= 1;
  // Puts required skills ahead of the others in their group, whatever the preferences say.
  if (TargetSkills.count(skill)) score += 100;
  const std::string name = skill->GetName();
  // Each class held adds its own bonus, 20 for its first skill, 19 for the next, so a skill that
  // two classes name counts twice.
  for (TTrainedClass* cls : C.Classes)
    if (const TClassPreferences* prefs = cls->BaseClass ? FindClassPreferences(cls->BaseClass->GetName()) : nullptr)
      for (std::size_t i = 0; i < prefs->Skills.size(); ++i)
        if (prefs->Skills[i] == name) score += 20 - static_cast<double>(i);
  return score;
}

std::string TBuilder::SkillParameter(TBaseSkill* skill) {
  auto found = Parameters.find(skill);
  if (found != Parameters.end()) return found->second;
  std::string parameter;
  if (!skill->Parameters.empty()) {
    // The preferences may name a field ("Knowledge (arcana)").
    for (TTrainedClass* cls : C.Classes) {
      const TClassPreferences* prefs = cls->BaseClass ? FindClassPreferences(cls->BaseClass->GetName()) : nullptr;
      // The first class whose preferences name a field this skill really has decides; later
      // classes are passed over.
      if (!prefs || !parameter.empty()) continue;
      for (const auto& [name, field] : prefs->SkillFields)
        if (name == skill->GetName() &&
            std::find(skill->Parameters.begin(), skill->Parameters.end(), field) != skill->Parameters.end())
          parameter = field;
    }
    if (parameter.empty())
      parameter = skill->Parameters[RandomIndex(skill->Parameters.size())];
  }
  // Remembered even when empty, so a random field is drawn just once per skill.
  Parameters[skill] = parameter;
  return parameter;
}

void TBuilder::SpendSkills() {
  C.RefreshCrossClass();
  for (TTrainedClass* cls : C.Classes) {
    // Ranks bought in the class before this one count towards what is held, so the totals must be
    // fresh for each class.
    C.Recalculate();
    int left = C.ClassSkillPoints(cls) - C.RanksSpentInClass(cls);
    if (left <= 0 || !cls->BaseClass) continue;
    // Class skills by score, then the cross-class ones.
    std::vector<std::pair<double, TBaseSkill*>> ranked;
    // The large offsets form groups: cross-class skills that a prestige class requires start at
    // 2000, class skills at 1000, and the remaining cross-class skills at -1000. The score only
    // sorts within a group.
    for (TBaseSkill* skill : cls->BaseClass->MainSkills) ranked.emplace_back(1000 + SkillScore(skill), skill);
    for (TBaseSkill* skill : cls->BaseClass->CrossClassSkills)
      if (!cls->BaseClass->MainSkills.Contains(skill))
        ranked.emplace_back(SkillScore(skill) + (TargetSkills.count(skill) ? 2000 : -1000), skill);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // A skill listed twice is bought once; its better-scored entry comes first.
    std::set<TBaseSkill*> done;
    for (const auto& [score, skill] : ranked) {
      if (left <= 0) break;
      if (!done.insert(skill).second) continue;
      const bool cross = C.CrossClassForAll(skill);
      const double gain = cross ? 0.5 : 1.0;
      double room = C.MaxRanks(skill) - C.RanksHeld(skill);
      // A cross-class target skill bought only as far as it is needed.
      if (cross && TargetSkills.count(skill))
        room = std::min(room, TargetSkills[skill].second - C.RanksHeld(skill));
      // A cross-class point gives half a rank: needing 5 ranks with 2 held leaves room for 3,
      // which takes 6 points. The tiny addition stops a rounding error from turning 6 into 5.
      // Never more than the points left.
      const int points = std::min(left, static_cast<int>(std::floor(room / gain + 1e-9)));
      if (points <= 0) continue;
      const std::string parameter = SkillParameter(skill);
      TTrainedSkill* entry = nullptr;
      for (TTrainedSkill* bought : cls->BoughtSkills)
        if (bought->Skill == skill && bought->Parameter == parameter) entry = bought;
      if (entry) {
        // Adds points spent, not ranks gained: for a cross-class skill, 6 points go in here
        // although they give 3 ranks.
        entry->Ranks += points;
      } else {
        entry = C.AddSkillRank(cls->BaseClass, skill, parameter);
        // When no entry can be made the points are kept for the next skill in the ranking.
        if (!entry) continue;
        entry->Ranks = points;
      }
      left -= points;
    }
    if (left > 0 && cls == C.Classes.Last())
      Result.Warnings.push_back(std::to_string(left) + " skill points of " + cls->GetName() +
                                " found no skill to go to");
  }
  C.Recalculate();
}

// Asks the requirements against the gathered totals, so Recalculate has to come first after a
// change.
bool TBuilder::Met(const TAffected& object) {
  Quiet.Notice.clear();
  const bool met = object.CheckRequirements(C);
  PostNotice();
  return met;
}

// Looks at the classes held now, not the planned ones: a class that is not divine and can cast at
// its present level.
bool TBuilder::IsArcaneCaster() const {
  for (TTrainedClass* cls : C.Classes)
    if (cls->BaseClass && !cls->BaseClass->DivineSpells && CastsSpells(*cls->BaseClass, cls->Level)) return true;
  return false;
}

// The weapon the character fights with: the best proficient melee weapon
// of the shop. Weapon feats take it as their parameter.
void TBuilder::PreferWeapon() {
  // The weapon of the class with the most levels that names one (the later
  // class on a tie: a prestige class fights as it is about). The preferences
  // are written for a Medium-size wielder: a smaller one takes a weapon held
  // the same way (one-handed stays one-handed) when the named one would not be.
  int most = C.RaceSize() + (Fighting >= 0.7 ? 0 : 1);
  // Reversed first, then sorted stably: with Fighter 5 and a later class also at 5, the later one
  // is asked first.
  std::vector<TPlannedClass> byLevels(Planned.rbegin(), Planned.rend());
  std::stable_sort(byLevels.begin(), byLevels.end(),
                   [](const TPlannedClass& a, const TPlannedClass& b) { return a.Levels > b.Levels; });
  for (auto p = byLevels.begin(); p != byLevels.end() && PreferredWeapon.empty(); ++p)
    if (const TClassPreferences* prefs = FindClassPreferences(p->Class->GetName()); prefs && !prefs->Weapon.empty()) {
      const TDNDItem* item = World().FindItem(prefs->Weapon);
      if (!item) continue;
      // Size 4 is Medium-size. A Small character (3) is allowed up to 3 for a size 4 weapon, and
      // up to 4 for a size 5 one. If the named weapon is too large, this limit stays in force for
      // the search below, so the replacement is held the same way.
      most = std::min(C.RaceSize() + 1, C.RaceSize() + std::max(0, item->Size - 4));
      if (item->Size <= most && C.IsProficientWith(item)) PreferredWeapon = item->Proficiency;
    }
  if (!PreferredWeapon.empty()) return;
  double best = -1;
  for (TDNDItem* item : World().Items) {
    if (!IsPlainMeleeWeapon(*item)) continue;
    if (item->Size > most || !C.IsProficientWith(item)) continue;
    // Average damage: 1d8 gives 4.5, 2d6 gives 7. The critical values and the random part below
    // add mere tenths, which decide between weapons of like damage.
    double damage = item->DamageDice * (item->DamageDie + 1) / 2.0;
    damage += 0.1 * std::max(0, item->CritMultiplier - 2) + 0.1 * std::max(0, 20 - item->CritRange);
    damage += Random(10) / 100.0;
    if (damage > best) {
      best = damage;
      PreferredWeapon = item->Proficiency;
    }
  }
}

// Whether the feat can be learned now, with its parameter and a score.
bool TBuilder::PickFeat(TBaseFeat* feat, TTrainedClass* cls, double& score, std::string& parameter) {
  if (!feat) return false;
  // A feat with this flag may be taken again, with the same parameter too; any other is dropped
  // once it is granted free or held.
  const bool repeatable = (feat->ParameterSources & psDoNotForceUniques) != 0;
  if (!repeatable && C.FreeFeats.Contains(feat)) return false;
  if (!Met(*feat)) return false;
  const TFeatParameterChoice choice = FeatParameterChoice(C, cls, *feat);
  PostNotice();
  if (choice.Kind == TFeatParameterChoice::Refused) return false;
  std::vector<std::string> options = choice.Options;
  // One empty option lets a feat without a parameter pass through the same filters as the rest; if
  // it is filtered out, the feat is refused.
  if (choice.Kind == TFeatParameterChoice::NoParameter) options = {std::string()};
  // A feat that builds on a feat with a parameter takes one of its parameters
  // (Weapon Specialization of the weapon of the Weapon Focus).
  if (feat->Prerequisites.Made())
    for (TBaseFeat* before : feat->Prerequisites->FreeFeats) {
      std::set<std::string> held;
      for (TTrainedFeat* f : C.LearnedFeats)
        if (f->Feat == before && !f->Parameter.empty()) held.insert(f->Parameter);
      for (TTrainedClass* c : C.Classes)
        for (TTrainedFeat* f : c->LearnedBonusFeats)
          if (f->Feat == before && !f->Parameter.empty()) held.insert(f->Parameter);
      // A prerequisite held without a parameter sets no condition. With Weapon Focus held for one
      // weapon, only that weapon remains as an option here.
      if (held.empty()) continue;
      std::erase_if(options, [&held](const std::string& o) { return !o.empty() && !held.count(o); });
    }
  std::erase_if(options, [&](const std::string& o) { return !repeatable && C.HasFeat(feat, o); });
  // The same parameter as the feat it builds on, a weapon the character can use.
  std::erase_if(options, [&](const std::string& o) { return !UnmetParameterRequirements(C, *feat, o).empty(); });
  if (options.empty()) return false;

  const std::string name = Lower(feat->GetName());
  const bool weaponFeat = Contains(name, "weapon focus") || Contains(name, "weapon specialization") ||
                          Contains(name, "improved critical");
  parameter = options.front();
  if (options.size() > 1) {
    // A random option is the fallback. The preferred weapon replaces it where it is offered,
    // except for proficiency feats, since the character is already proficient with that weapon.
    parameter = options[RandomIndex(options.size())];
    if (std::find(options.begin(), options.end(), PreferredWeapon) != options.end() &&
        !Contains(name, "proficiency"))
      parameter = PreferredWeapon;
    if (feat->ParameterSources & psWorldSkills) {
      // The skill with the most ranks.
      double most = -1;
      for (TTrainedSkill* skill : C.Skills)
        if (skill->Skill && skill->Ranks > most &&
            std::find(options.begin(), options.end(), skill->Skill->GetName()) != options.end()) {
          most = skill->Ranks;
          parameter = skill->Skill->GetName();
        }
    }
  }

  // Counts general and bonus feats together, because a feat taken either way makes the next one a
  // repeat.
  int copies = 0;
  for (TTrainedFeat* f : C.LearnedFeats) copies += f->Feat == feat;
  for (TTrainedClass* c : C.Classes)
    for (TTrainedFeat* f : c->LearnedBonusFeats) copies += f->Feat == feat;
  auto jitter = FeatJitter.find(feat);
  if (jitter == FeatJitter.end()) jitter = FeatJitter.emplace(feat, Random(5)).first;
  score = jitter->second;
  // What a feat taken again gives is its effect, nothing more.
  if (copies > 0) {
    // Each copy held costs 5, so repeats soon sink below other feats. The score may turn negative
    // and the feat is still offered: it is taken when nothing better is left.
    score += 0.5 * feat->Points.HitPoints - 5 * copies;
    return true;
  }
  if (TargetFeats.count(feat)) score += 100;
  // For the preferred weapon this adds 16 at a fighting share of 1 and 10 at 0.5; for another
  // weapon the feat is as good as ruled out.
  if (weaponFeat) score += parameter == PreferredWeapon ? 4 + 12 * Fighting : -20;
  score += 2 * feat->Points.Initiative + 0.5 * feat->Points.HitPoints + 4 * feat->Points.ArmorClass;
  score += 2 * (feat->Saves.Fortitude + feat->Saves.Reflex + feat->Saves.Willpower);
  // Offered by a class rather than by everyone: what the class is about
  // (item creation, extra turning, the fighter's specialization).
  bool byClass = false;
  for (TTrainedClass* c : C.Classes)
    if (c->SelectableFeats.Contains(feat) || c->BonusFeats.Contains(feat)) byClass = true;
  // Feats the race's list offers as well are open to everyone and get no bonus.
  if (byClass && !(C.Race && C.Race->SelectableFeats.Contains(feat))) score += 6;
  if (Contains(name, "proficiency")) score -= 6;
  if (Contains(name, "armor proficiency") && (IsArcaneCaster() || Fighting < 0.6)) score -= 10;
  for (TTrainedClass* c : C.Classes)
    if (const TClassPreferences* prefs = c->BaseClass ? FindClassPreferences(c->BaseClass->GetName()) : nullptr)
      for (std::size_t i = 0; i < prefs->Feats.size(); ++i)
        if (Lower(prefs->Feats[i]) == name) score += 30 - static_cast<double>(i);
  return true;
}

bool TBuilder::SpendOneFeat() {
  C.Recalculate();
  auto best = [&](const TBaseFeatList& offered, TTrainedClass* cls, TBaseFeat*& chosen, std::string& parameter) {
    // Low enough that a feat with a negative score still wins over leaving the point unspent.
    double top = -1e9;
    std::set<TBaseFeat*> seen;
    for (TBaseFeat* feat : offered) {
      if (!seen.insert(feat).second) continue;
      double score = 0;
      std::string p;
      if (PickFeat(feat, cls, score, p) && score > top) {
        top = score;
        chosen = feat;
        parameter = p;
      }
    }
    return chosen != nullptr;
  };
  // Bonus points go first: they can only buy from the class's own list, while a general point
  // could buy something else. Returns after one feat, since learning it may open others or change
  // the scores.
  for (TTrainedClass* cls : C.Classes) {
    if (BonusFeatPointsLeft(C, *cls) <= 0) continue;
    TBaseFeat* chosen = nullptr;
    std::string parameter;
    if (best(cls->BonusFeats, cls, chosen, parameter)) {
      C.LearnBonusFeat(chosen, parameter, cls);
      return true;
    }
  }
  if (FeatPointsLeft(C) > 0) {
    TBaseFeat* chosen = nullptr;
    std::string parameter;
    if (best(C.SelectableFeats, C.Classes.First(), chosen, parameter)) {
      C.LearnFeat(chosen, parameter);
      return true;
    }
  }
  return false;
}

void TBuilder::ChooseClassAbilities() {
  for (TTrainedClass* cls : C.Classes) {
    while (ClassAbilityPointsLeft(cls) > 0) {
      std::vector<const TClassAbility*> open;
      for (TClassAbility* ability : cls->SelectableAbilities)
        if (!cls->IsChosen(ability)) open.push_back(ability);
      // Leaves points over when the class has nothing more to offer; without this the loop would
      // not end.
      if (open.empty()) break;
      ChooseClassAbility(cls, open[RandomIndex(open.size())]);
    }
    // Favoured enemies and the like, picked at random.
    for (const TClassAbility* feature : ChoiceFeatures(*cls))
      while (ChoicesLeft(*cls, *feature) > 0) {
        const std::vector<std::string> open = OpenOptions(*cls, *feature);
        // Stops on an empty list or a refused choice, since the number left would then stay the
        // same for ever.
        if (open.empty() || !ChooseOption(cls, feature, open[RandomIndex(open.size())])) break;
      }
  }
}

void TBuilder::ChooseLanguages() {
  C.Recalculate();
  while (LanguagePointsLeft(C) > 0) {
    std::vector<TLanguage*> open;
    // A language can be listed more than once, for instance by race and class; taking it once
    // gives each the same chance.
    for (TLanguage* language : C.BonusLanguages)
      if (!C.FreeLanguages.Contains(language) &&
          std::find(open.begin(), open.end(), language) == open.end())
        open.push_back(language);
    if (open.empty()) break;
    C.AddLanguage(open[RandomIndex(open.size())]);
    C.Recalculate();
  }
}

void TBuilder::ChooseMagic() {
  if (C.CanSelectDomains()) {
    // Not the alignments the character stands against.
    const std::string alignment = Lower(AlignmentName(C.Alignment));
    // Lawful Good leaves out chaos and evil; a neutral part of an alignment rules out nothing.
    std::vector<std::string> forbidden;
    if (Contains(alignment, "lawful")) forbidden.push_back("chaos");
    if (Contains(alignment, "chaotic")) forbidden.push_back("law");
    if (Contains(alignment, "good")) forbidden.push_back("evil");
    if (Contains(alignment, "evil")) forbidden.push_back("good");
    std::vector<std::string> domains;
    for (const std::string& name : DomainChoices(World()))
      if (std::find(forbidden.begin(), forbidden.end(), Lower(name)) == forbidden.end()) domains.push_back(name);
    // Walks the preferences backwards and moves each to the front on an even chance, so the
    // best-liked domain that won its draw ends up first. That domain becomes the first choice
    // below.
    if (Prefs)
      for (auto it = Prefs->Domains.rbegin(); it != Prefs->Domains.rend(); ++it) {
        auto at = std::find(domains.begin(), domains.end(), *it);
        if (at != domains.end() && Random(2) == 0) std::rotate(domains.begin(), at, at + 1);
      }
    // With fewer than two domains neither is chosen.
    if (domains.size() >= 2) {
      const bool preferred = Prefs && !Prefs->Domains.empty();
      const std::size_t first = preferred ? 0 : RandomIndex(domains.size());
      C.Domain1 = domains[first];
      // Taken out before the second draw, so the two domains differ.
      domains.erase(domains.begin() + static_cast<std::ptrdiff_t>(first));
      C.Domain2 = domains[RandomIndex(domains.size())];
    }
  }
  if (C.CanSpecialise() && Random(2) == 0) {
    std::vector<std::pair<std::string, std::vector<std::string>>> schools;
    for (const char* school : SchoolNames) {
      std::vector<std::string> prohibited;
      ProhibitedChoices(school, prohibited);
      // A school without a set of schools to give up cannot be chosen and is left out.
      if (!prohibited.empty()) schools.emplace_back(school, prohibited);
    }
    if (!schools.empty()) {
      const auto& [school, prohibited] = schools[RandomIndex(schools.size())];
      C.Specialisation = school;
      C.ProhibitedSchools = prohibited[RandomIndex(prohibited.size())];
    }
  }
}

void TBuilder::ChooseSpells() {
  C.Recalculate();
  for (TTrainedClass* cls : C.Classes) {
    if (!cls->BaseClass || !CastsSpells(*cls->BaseClass, cls->Level)) continue;
    if (cls->BaseClass->AllClassSpells) {
      C.FillAutomaticSpells(cls);
      continue;
    }
    // A limit of 0 or more at one spell level is enough to mark a class that knows a fixed number
    // of spells; the others keep a book.
    bool limited = false;
    for (int level = 0; level < TOtherPoints::SpellLevelCount; ++level)
      limited = limited || C.KnownSpellLimit(cls, level) >= 0;
    // How many to learn of each level: up to the limit, or a wizard's book:
    // every cantrip, three plus the Intelligence modifier first-level spells,
    // and two more of the highest castable level at each new level.
    std::array<int, TOtherPoints::SpellLevelCount> wanted{};
    if (limited) {
      for (int level = 0; level < TOtherPoints::SpellLevelCount; ++level)
        wanted[level] = std::max(0, C.KnownSpellLimit(cls, level));
    } else {
      // Simply more than there are: the draw below stops when the cantrips run out.
      wanted[0] = 1000;
      wanted[1] = 3 + std::max(0, C.AbilityModifier(cls->BaseClass->CastingAbility));
      // With a modifier of +3 and tables that open 2nd-level spells at class level 3 and 3rd-level
      // ones at 5, a 5th-level caster wants 6 + 2 first-level, 4 second-level and 2 third-level
      // spells. Starting at 2 leaves the first class level to the line above.
      for (int k = 2; k <= cls->Level; ++k) {
        int top = 1;
        for (int level = 1; level < TOtherPoints::SpellLevelCount; ++level)
          if (SpellsPerDayAt(*cls->BaseClass, k, level) > 0 ||
              (SpellsPerDayAt(*cls->BaseClass, k, level) == 0 && C.BonusSpells(cls, level) > 0))
            top = level;
        wanted[top] += 2;
      }
    }
    TSpellList choices;
    for (int level = 0; level < TOtherPoints::SpellLevelCount; ++level) {
      // Spells already known count towards the number wanted.
      int missing = wanted[level] - KnownSpellsAtLevel(*cls, level);
      if (missing <= 0) continue;
      TSpellFilter filter;
      filter.Level = level;
      BuildSpellChoices(World(), *cls, filter, choices);
      std::vector<TBaseSpell*> open;
      for (TTrainedSpell* entry : choices) {
        TBaseSpell* spell = entry->Spell;
        // ProhibitedSchools can name several schools in one text, so the spell's school is
        // searched for in it. A spell without a school is not barred.
        if (!spell || (!C.ProhibitedSchools.empty() && !spell->School.empty() &&
                       C.ProhibitedSchools.find(spell->School) != std::string::npos))
          continue;
        bool known = false;
        for (TTrainedSpell* k : cls->KnownSpells) known = known || k->Spell == spell;
        if (!known) open.push_back(spell);
      }
      while (missing > 0 && !open.empty()) {
        const std::size_t pick = RandomIndex(open.size());
        C.AddSpell(cls->BaseClass, open[pick], level);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
        --missing;
      }
    }
    // The entries were made for this choice only. The character was given the spells they point
    // to, so the entries can go.
    choices.FreeAll();
  }
}

int TBuilder::CarriedWeight() const {
  int weight = 0;
  for (const TDNDItem* item : C.Inventory) weight += std::max(0, item->Weight);
  for (const TItemList& kit : C.CombatKits)
    for (const TDNDItem* item : kit) weight += std::max(0, item->Weight);
  return weight;
}

void TBuilder::BuyGear() {
  // Made above 1st level, the character shops with the wealth for its level.
  if (const std::int32_t wealth = WealthByLevel(C.CharacterLevel()); wealth > 0) C.StartWithMoney(wealth);
  C.Recalculate();
  // Gear is bought only up to a light load, so that armour class and speed do not suffer. The
  // limit is read once, before the shopping.
  const int light = C.LightLoad();
  // Accepts null and answers false, so callers can pass the result of a search straight in.
  auto afford = [&](const TDNDItem* item) {
    return item && C.Money.CanAfford(item->Cost) && CarriedWeight() + std::max(0, item->Weight) <= light;
  };
  auto buyAndEquip = [&](const TDNDItem* item) {
    if (!afford(item) || !C.Buy(item, false)) return false;
    // Buy puts a copy into the inventory, and that copy, the last entry, is what gets equipped,
    // not the catalogue item. Kit 0 is combat kit 1, the one that counts.
    C.Equip(C.Inventory.Last(), 0);
    return true;
  };
  auto feat = [&](const std::string& name) {
    for (TBaseFeat* f : World().Feats)
      if (Lower(f->GetName()) == Lower(name)) return C.HasFeatOrFree(f);
    return false;
  };
  // Arcane casters and characters with Wisdom in their armour class go without armour and shield,
  // as armour would hinder their spells or cost them that bonus.
  const bool armoured = !IsArcaneCaster() && !C.WisdomToAC();
  bool twoHanded = false;

  // A ranged weapon with its ammunition (arrows for bows, bolts for
  // crossbows, bullets for slings).
  bool rangedBought = false;
  auto buyRanged = [&](const TDNDItem* ranged) {
    if (!ranged || !buyAndEquip(ranged)) return;
    rangedBought = true;
    // A thrown weapon is its own ammunition.
    if (ranged->Flags & ifThrownWeapon) return;
    const std::string weapon = Lower(ranged->GetName());
    // The order matters: "hand crossbow" contains "crossbow", which contains "bow", so the longer
    // names must be tested first or a crossbow would get arrows.
    const char* ammunition = Contains(weapon, "hand crossbow")        ? "bolts, hand crossbow"
                             : Contains(weapon, "repeating crossbow") ? "bolts, repeating crossbow"
                             : Contains(weapon, "crossbow")           ? "bolts, crossbow"
                             : Contains(weapon, "bow")                ? "arrows"
                             : Contains(weapon, "sling")              ? "bullets, sling"
                                                                      : nullptr;
    if (ammunition)
      for (TDNDItem* item : World().Items)
        if (item->ItemType == itAmmunition && Lower(item->GetName()).rfind(ammunition, 0) == 0) {
          if (afford(item)) C.Buy(item, false);
          break;
        }
  };
  // A character who fights at range (an arcane archer) buys the bow first.
  PreferWeapon();
  // Does nothing unless the preferred weapon is a ranged one. It goes before melee weapon and
  // armour, which could use up the purse.
  for (TDNDItem* item : World().Items)
    if (!rangedBought && item->ItemType == itWeapon && (item->Flags & ifRangeWeapon) &&
        item->Proficiency == PreferredWeapon && item->Size <= C.RaceSize() + 1 && C.IsProficientWith(item))
      buyRanged(item);

  // The melee weapon: the preferred one, else the best one the purse allows.
  const TDNDItem* melee = nullptr;
  double best = -1;
  for (TDNDItem* item : World().Items) {
    if (!IsPlainMeleeWeapon(*item)) continue;
    if (item->Size > C.RaceSize() + 1 || !C.IsProficientWith(item) || !afford(item)) continue;
    double score = item->DamageDice * (item->DamageDie + 1) / 2.0;
    // Outweighs the damage of ordinary weapons, so another one wins only if the preferred weapon
    // is out of reach.
    if (item->Proficiency == PreferredWeapon) score += 100;
    if (score > best) {
      best = score;
      melee = item;
    }
  }
  // Set only if the weapon was really bought, and before the shields are looked at: a weapon
  // larger than the character leaves no hand for one.
  if (melee && buyAndEquip(melee)) twoHanded = melee->Size > C.RaceSize();

  // Armour that fits: the most protection the purse and the load allow.
  if (armoured) {
    const TDNDItem* armor = nullptr;
    const TDNDItem* shield = nullptr;
    double bestArmor = 0;
    double bestShield = 0;
    const int dex = C.AbilityModifier(1);
    for (TDNDItem* item : World().Items) {
      if (item->ItemType != itArmor || !feat(item->ArmorFeat) || !afford(item)) continue;
      if (item->Flags & ifShield) {
        if (twoHanded || item->CheckPenalty < -2) continue;
        if (item->ArmorBonus > bestShield) {
          bestShield = item->ArmorBonus;
          shield = item;
        }
        continue;
      }
      // Armour must have exactly the wearer's size; shields were dealt with above and are not held
      // to it.
      if (item->Size != C.RaceSize()) continue;
      // With Dexterity +3, armour of 8 that caps it at +1 counts 9, and armour of 4 that allows +4
      // counts 7. A negative cap means none. The price takes off very little, 0.15 for 1500 gold
      // pieces, so of two equal suits the cheaper one wins.
      const double ac = item->ArmorBonus + (item->MaxDexBonus >= 0 ? std::min(dex, item->MaxDexBonus) : dex) -
                        item->Cost.TotalCopper() / 1e6;
      if (ac > bestArmor) {
        bestArmor = ac;
        armor = item;
      }
    }
    if (armor) buyAndEquip(armor);
    // Asked again because the armour has just taken money and load that the shield was measured
    // against.
    if (shield && afford(shield)) buyAndEquip(shield);
  }

  // The best ranged weapon the purse allows, unless one is bought already.
  if (!rangedBought) {
    const TDNDItem* ranged = nullptr;
    best = -1;
    for (TDNDItem* item : World().Items) {
      if (item->ItemType != itWeapon || !(item->Flags & ifRangeWeapon) || item->Size > C.RaceSize() + 1) continue;
      // A second weapon may cost a third of what is left at most: with 200 in the purse, one of 75
      // is passed over.
      if (!C.IsProficientWith(item) || !afford(item) || item->Cost.TotalCopper() * 3 > C.Money.TotalCopper())
        continue;
      // 100 feet of range increment are worth one point of average damage.
      const double score = item->DamageDice * (item->DamageDie + 1) / 2.0 + item->RangeIncrement / 100.0;
      if (score > best) {
        best = score;
        ranged = item;
      }
    }
    buyRanged(ranged);
  }

  // The basic kit, and what the classes work with.
  std::vector<std::string> kit{"Backpack (empty)", "Bedroll", "Waterskin", "Flint and steel",
                               "Rations, trail (per day)", "Torch", "Pouch, belt (empty)"};
  // Things a class needs go to the front of the list, as the list is bought in order and the purse
  // may run out before the torches.
  for (TTrainedClass* cls : C.Classes) {
    if (!cls->BaseClass) continue;
    if (CastsSpells(*cls->BaseClass, cls->Level)) {
      if (cls->BaseClass->DivineSpells)
        kit.insert(kit.begin(), "Holy symbol, wooden");
      else
        kit.insert(kit.begin(), "Spell component pouch");
      if (cls->BaseClass->CanSpecialise) kit.insert(kit.begin(), "Spellbook, wizard's (blank)");
    }
    if (const TClassPreferences* prefs = FindClassPreferences(cls->BaseClass->GetName()))
      kit.insert(kit.begin(), prefs->Gear.begin(), prefs->Gear.end());
  }
  // Two classes can ask for the same thing; it is tried once, whether or not it could be paid for.
  std::set<std::string> bought;
  for (const std::string& name : kit)
    if (bought.insert(name).second)
      if (const TDNDItem* item = World().FindItem(name); item && afford(item)) C.Buy(item, false);
}

void TBuilder::WriteStory() {
  // The name must be set before the history is generated, which takes it from the character.
  C.SetName(!R.Name.empty() ? R.Name : DrawName(NameChoiceFromIndex(C.Gender)));
  // The character's free texts separate their lines with CR LF, as the
  // file and the pages keep them.
  std::string traits;
  for (int i = 0; i < 2; ++i) traits += (traits.empty() ? "" : "\r\n") + RandomTrait();
  C.Personality = traits;
  C.History = THistory::ForGender(C.GetName(), C.Gender).Generate();
}

}  // namespace

// Overwrites whatever the character held. The caller should look at the result's Error first: when
// it is set, the character is blank.
TBuildResult BuildCharacter(TCharacter& character, const TBuildRequest& request) {
  TBuilder builder(character, request);
  return builder.Run();
}

// "Fighter:5" gives Fighter at 5 levels and "Fighter" alone gives 1. The last colon splits the
// text. The request is written to even when false is returned, so it should then not be used.
bool ParseClassRequest(const std::string& text, TClassRequest& request) {
  const std::size_t colon = text.rfind(':');
  request.ClassName = text.substr(0, colon);
  request.Levels = 1;
  if (request.ClassName.empty()) return false;
  if (colon == std::string::npos) return true;
  const std::string digits = text.substr(colon + 1);
  // At most two digits, so the conversion cannot overflow; "Fighter:" and "Fighter:005" are both
  // refused.
  if (digits.empty() || digits.size() > 2) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  request.Levels = std::stoi(digits);
  return request.Levels >= 1 && request.Levels <= MaxCharacterLevel;
}
