#pragma once
// What the wizard's skill, feat, language and magic pages offer and count for
// the class being configured. The windows show these answers and keep no
// rules of their own, so every number here follows the character's rules.
#include <string>
#include <vector>

class TBaseFeat;
class TPrimalDNDObject;
class TBaseSkill;
class TCharacter;
class TLanguage;
class TSpellList;
class TTrainedClass;
class TTrainedFeat;
class TTrainedSkill;
class TTrainedSpell;
class TWorld;

// The status text of a list row under the mouse: for trained skills, feats
// and spells the description of their catalogue entry, else the object's own.
std::string MouseOverText(const TPrimalDNDObject* item);

// ---- points left ----------------------------------------------------------------

struct TSkillCounters {
  bool HasClass = false;
  int ClassLeft = 0;     // class skill points less the ranks bought in the class
  int CombinedLeft = 0;  // all skill points less all ranks bought
  // "-" without a configured class.
  std::string ClassText() const;
  std::string CombinedText() const;
};
TSkillCounters SkillCounters(const TCharacter& character, const TTrainedClass* cls);

int FeatPointsLeft(const TCharacter& character);
int BonusFeatPointsLeft(const TCharacter& character, const TTrainedClass& cls);
// The allowance less every language known, automatic ones included.
int LanguagePointsLeft(const TCharacter& character);

// ---- skills -----------------------------------------------------------------------

// A new skill can be bought in the class only while class points are left.
bool CanBuySkill(const TCharacter& character, const TTrainedClass* cls);
// One more rank: points left in the class and the skill below its maximum.
bool CanRaiseSkill(const TCharacter& character, const TTrainedClass* cls, const TTrainedSkill& entry);
// The key ability with the character's modifier, drawn in each skill row:
// "+2 STR", " DEX" for 0, "-1 CON"; a key ability outside 0 .. 5 counts as CHA,
// as the modifier does.
std::string SkillKeyText(const TCharacter& character, const TBaseSkill& skill);

// ---- feats ------------------------------------------------------------------------

// "-": the feat is not to be learned.
inline constexpr const char* NotLearned = "-";

struct TFeatParameterChoice {
  enum TKind {
    Refused,      // not to be learned (a missing source, or nothing on offer)
    NoParameter,  // learned with an empty parameter, no question
    Choose,       // the player picks one of Options
  };
  TKind Kind = NoParameter;
  std::vector<std::string> Options;
};

// Where the parameter of `feat` comes from, first match wins: the parameters
// of the learned feats named by DrawFromFeat (none learned: that name is posted
// as a notice), the world's skills, the configured class's simple, martial or
// exotic weapons (`cls` may be none), the feat's own parameters. A source that
// offers nothing refuses the feat; each option is offered once.
TFeatParameterChoice FeatParameterChoice(const TCharacter& character, const TTrainedClass* cls,
                                         const TBaseFeat& feat);

// What stops a click learning `feat` now, from the checks the click runs
// (its requirements, then a parameter source with nothing on offer), as the
// notice panel shows it ("Unmet Requirements: Dodge, Dex 13"); empty when
// nothing does. The points left are not asked: the counters show them.
std::string FeatUnavailable(const TCharacter& character, const TTrainedClass* cls, const TBaseFeat& feat);

// Whether `feat` can take `parameter`: one of its own parameters, a world
// skill for a feat drawing on the skills, a world weapon for one drawing on
// the class weapons.
bool FeatTakesParameter(const TBaseFeat& feat, const std::string& parameter);

// What `feat` learned with `parameter` needs beyond its requirement set, one
// text per unmet need: a prerequisite feat that takes the same parameter must
// be had with it ("Weapon Focus (Longsword)" for Weapon Specialization
// (Longsword)), and Weapon Focus, Weapon Specialization, Improved Critical and
// Weapon Finesse need proficiency with their weapon ("Proficiency (Longsword)").
// A prerequisite granted free counts whatever the parameter.
std::vector<std::string> UnmetParameterRequirements(const TCharacter& character, const TBaseFeat& feat,
                                                    const std::string& parameter);

// The learned feats (general and bonus) that would lack a prerequisite feat
// once `entry` is unlearned, with those that need them in turn, in list
// order (general feats first, then each class's bonus feats).
std::vector<TTrainedFeat*> FeatsNeeding(const TCharacter& character, const TTrainedFeat& entry);

// ---- languages --------------------------------------------------------------------

// Learned (and so removable) languages are those the player added; racial
// ones come with the race.
bool IsLearnedLanguage(const TCharacter& character, const TLanguage* language);

// ---- magic ------------------------------------------------------------------------

// "All" and each school not named in `prohibitedSchools`.
std::vector<std::string> SchoolFilterEntries(const std::string& prohibitedSchools);
// The world's domains but its first (a placeholder), in world order.
std::vector<std::string> DomainChoices(const TWorld& world);
// "All" and each domain choice whose lower-case name does not occur in the
// lower-case `excludedDomains`.
std::vector<std::string> DomainFilterEntries(const TWorld& world, const std::string& excludedDomains);

struct TSpellFilter {
  std::string School;  // empty: every school
  std::string Domain;  // empty: every domain
  int Level = 0;       // always applies
};

// Empties (destroys the entries of) `choices`, then adds an entry for every
// spell of the world, in world order, that the class can cast and that
// passes the filter, at the class's level for it. Entries take the spell's
// resource group, so that the booklet greys them as it greys the spells.
void BuildSpellChoices(const TWorld& world, const TTrainedClass& cls, const TSpellFilter& filter,
                       TSpellList& choices);

// One column of the spell overview: empty texts where the class has no
// spells of that level. Known is the limit where there is one, else how many
// the class knows of a level it casts.
struct TSpellInfoColumn {
  std::string Castable;
  std::string Known;
  std::string DC;
};
TSpellInfoColumn SpellInfoColumn(const TCharacter& character, const TTrainedClass& cls, int level);
// The lowest spell level the class casts at its level; -1 when it casts none.
int LowestCastableLevel(const TTrainedClass& cls);

// A spell entry's level, rounded.
int SpellLevelOf(const TTrainedSpell& entry);
int KnownSpellsAtLevel(const TTrainedClass& cls, int level);
// Adding one more spell of `level` goes beyond a known-spell limit of 0 or
// more; a negative limit, or a level outside 0 .. 9, has no limit to cross.
bool CrossesKnownSpellLimit(const TTrainedClass& cls, int level);

// The two texts drawn in a spell row: "Level n" and the school's first four letters.
std::string SpellRowLevelText(const TTrainedSpell& entry);
std::string SpellRowSchoolText(const TTrainedSpell& entry);
