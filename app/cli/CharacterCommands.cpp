// tamsholt3e-cli character dump|build|show|check
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CliCommands.h"
#include "character/CharacterFileIO.h"
#include "character/CharacterJson.h"
#include "character/DNDCharacterCheck.h"
#include "character/DNDCharacter.h"
#include "model/DNDText.h"
#include "world/DNDWorld.h"

namespace {

// Reports a failure that is not a mistake in the command line, so no usage follows. It returns the
// exit status 1, which lets a caller report and leave in one statement. The reason is converted to
// UTF-8 here, so callers must not convert it first.
int Fail(const std::string& verb, const std::string& reason) {
  std::fprintf(stderr, "tamsholt3e-cli: character %s: %s\n", verb.c_str(), Cp1252ToUtf8(reason).c_str());
  return 1;
}

// Serves both the usage text and the test in RunCharacterCommand() for a known verb. A new verb
// needs an entry here and a branch there.
const std::vector<TVerbUsage>& CharacterVerbs() {
  static const std::vector<TVerbUsage> verbs = {
      {"dump", "tamsholt3e-cli character dump FILE.tc3 [-o OUT.json] [--campaigns DIR]"},
      {"build", "tamsholt3e-cli character build IN.json [-o OUT.tc3] [--campaigns DIR] [--allow-missing]"},
      {"show", "tamsholt3e-cli character show FILE.tc3|IN.json [--campaigns DIR] [--allow-missing]"},
      {"check", "tamsholt3e-cli character check FILE.tc3|IN.json [--campaigns DIR] [--allow-missing]"},
      {"generate", "tamsholt3e-cli character generate --race RACE --class CLASS[:LEVELS] ... -o OUT"},
  };
  return verbs;
}

void CharacterUsage(std::FILE* out = stderr, const std::string& verb = std::string()) {
  PrintVerbUsage(out, CharacterVerbs(), verb,
                 "--allow-missing: a race, class, feat ... the world lacks becomes an empty entry\n"
                 "(as the character file does) instead of an error. The format: docs/character-format.md\n");
}

// A wrong option or a missing input: what is wrong, then the verb's usage.
int UsageFail(const std::string& verb, const std::string& reason) {
  std::fprintf(stderr, "tamsholt3e-cli: character %s: %s\n", verb.c_str(), reason.c_str());
  CharacterUsage(stderr, verb);
  return UsageStatus;
}

// Returns the exit status of the command. Without an output name the bytes go to standard output,
// which is buffered, so a write error may not show before the flush; that is why its result is
// checked.
int WriteOutput(const std::string& verb, const std::optional<std::string>& output, const std::string& bytes) {
  if (!output) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : Fail(verb, "cannot write to standard output");
  }
  std::string error;
  if (!WriteFileSafely(*output, bytes, error)) return Fail(verb, "cannot write " + *output + ": " + error);
  return 0;
}

int Dump(const CliArgs& args) {
  CliOptions o;
  std::string error;
  if (!ParseCliOptions(args, 1, true, true, o, error)) return UsageFail("dump", error);
  if (!CheckInputFile(o.Input, error)) return Fail("dump", error);
  std::string bytes;
  if (!ReadWholeFile(o.Input, bytes)) return Fail("dump", "cannot read " + o.Input);
  // This copy stays as the file has it and is never recalculated, so the dump shows the stored
  // values.
  TCharacter stored;
  stored.CampaignsFolder = o.Campaigns;
  stored.FallbackCampaignsFolders = o.FallbackCampaigns;
  if (!stored.LoadFromBytes(bytes, o.Input)) return 1;  // the reader has said why
  // The same character refreshed: totals equal to its totals are left out.
  TCharacter refreshed;
  refreshed.CampaignsFolder = o.Campaigns;
  refreshed.FallbackCampaignsFolders = o.FallbackCampaigns;
  // Loaded from the same bytes and not from the file again, so both copies start from identical
  // input.
  bool ok = refreshed.LoadFromBytes(bytes, o.Input);
  if (ok) {
    try {
      refreshed.Recalculate();
    } catch (const DNDException&) {
      // A character that cannot be recalculated is still dumped: a null pointer then goes to the
      // writer in place of the refreshed copy, and the command does not fail for it.
      ok = false;
    }
  }
  return WriteOutput("dump", o.Output, CharacterToJsonText(stored, ok ? &refreshed : nullptr));
}

int Build(const CliArgs& args) {
  CliOptions o;
  std::string error;
  if (!ParseCliOptions(args, 1, true, true, o, error, true)) return UsageFail("build", error);
  if (!CheckInputFile(o.Input, error)) return Fail("build", error);
  // Refused before anything is loaded; without -o the output name could also turn out to be the
  // input itself.
  if (IsCharacterFile(o.Input)) return Fail("build", o.Input + " is a character file already");
  TCharacter character;
  character.CampaignsFolder = o.Campaigns;
  character.FallbackCampaignsFolders = o.FallbackCampaigns;
  if (!LoadCharacterInput(o.Input, character, error, {o.AllowMissing})) return Fail("build", error);
  // Without -o the result lands beside the input: "party/hero.json" gives "party/hero.tc3".
  std::string out = o.Output ? *o.Output : std::filesystem::path(o.Input).replace_extension(".tc3").string();
  // Saved before Recalculate(), so the file holds the character as it was loaded, and it exists
  // whatever the checks below find.
  if (!character.SaveToFile(out)) return 1;
  // An unfinished character is saved, as the window saves one, but not quietly.
  try {
    // Findings and even a failed recalculation are just warnings here; the exit status stays 0
    // because the file has been written.
    character.Recalculate();
    for (const std::string& line : CheckCharacter(character))
      std::fprintf(stderr, "tamsholt3e-cli: character build: warning: %s\n", Cp1252ToUtf8(line).c_str());
  } catch (const DNDException& e) {
    std::fprintf(stderr, "tamsholt3e-cli: character build: warning: %s\n", Cp1252ToUtf8(e.Message()).c_str());
  }
  return 0;
}

// Zero gets no sign and a negative number brings its own: 3 gives "+3", 0 gives "0", -1 gives
// "-1".
std::string Signed(std::int32_t n) { return (n > 0 ? "+" : "") + std::to_string(n); }
std::string SignedReal(double x) { return (x > 0 ? "+" : "") + FloatToStr(x); }

// "Skill Hide: total +9, ranks 8, at most 8" for every skill the sheet lists.
template <class Add>
void AddSkillLines(TCharacter& c, Add add) {
  for (TTrainedSkill* entry : c.Skills) {
    // An entry can be without a skill, and the name and totals below need one.
    if (!entry->Skill) continue;
    // The same skill may be entered more than once with different parameters, so the parameter is
    // part of the name and each entry gets its own line.
    const std::string name = entry->Skill->GetName() + (entry->Parameter.empty() ? "" : " (" + entry->Parameter + ")");
    add("Skill " + name, "total " + SignedReal(c.TrainedSkillTotal(entry)) + ", ranks " + FloatToStr(entry->Ranks) +
                             ", at most " + FloatToStr(c.MaxRanks(entry->Skill)));
  }
  // The second pass adds world skills that have no entry of their own. They are matched by
  // pointer, so an entry must refer to the world's own object to count as trained.
  for (TBaseSkill* skill : World().Skills) {
    bool trained = false;
    for (TTrainedSkill* entry : c.Skills) trained = trained || entry->Skill == skill;
    if (trained || !c.SkillOnSheet(skill)) continue;
    add("Skill " + skill->GetName(), "total " + SignedReal(c.UntrainedSkillTotal(skill)) + ", ranks 0, at most " +
                                         FloatToStr(c.MaxRanks(skill)));
  }
}

// Per casting class and spell level: spells per day, known spells and DC;
// then the spells the class knows.
template <class Add>
void AddSpellLines(TCharacter& c, Add add) {
  for (TTrainedClass* cls : c.Classes) {
    c.FillAutomaticSpells(cls);
    for (int level = 0; level <= 9; ++level) {
      // A negative number means no casting at this level. Zero still counts as casting, so such a
      // level gets its line with the DC.
      const bool casts = cls->Points.GetArcane(level) >= 0;
      const std::int32_t limit = c.KnownSpellLimit(cls, level);
      int known = 0;
      // SpellLevel is a real number and is rounded to the nearest whole level. Halves go to the
      // even neighbour in the default rounding mode, so 0.5 counts as level 0 and 1.5 as level 2.
      for (TTrainedSpell* spell : cls->KnownSpells)
        if (std::nearbyint(spell->SpellLevel) == level) ++known;
      // A level is left out when it has no casting, no limit and no known spell. With no casting,
      // no limit and one known spell the line reads just "known 1"; with a limit of 4 and three
      // known it ends in "known 3 of 4".
      if (!casts && limit < 0 && known == 0) continue;
      std::string text;
      if (casts)
        text = c.SpellsPerDayText(cls, level) + c.SpellSlotExtraText(cls, level) + " per day, DC " + std::to_string(c.SpellDC(cls, level)) + ", ";
      text += "known " + std::to_string(known) + (limit >= 0 ? " of " + std::to_string(limit) : std::string());
      add(cls->GetName() + " spells level " + std::to_string(level), text);
    }
    std::string names;
    // Entries without a spell have no name to print, though the counts above include them.
    for (TTrainedSpell* spell : cls->KnownSpells)
      if (spell->Spell)
        names += (names.empty() ? "" : ", ") + spell->Spell->GetName() + " (" + FloatToStr(spell->SpellLevel) + ")";
    if (!names.empty()) add(cls->GetName() + " known spells", names);
  }
}

int Show(const CliArgs& args) {
  CliOptions o;
  std::string error;
  if (!ParseCliOptions(args, 1, false, true, o, error, true)) return UsageFail("show", error);
  if (!CheckInputFile(o.Input, error)) return Fail("show", error);
  TCharacter c;
  c.CampaignsFolder = o.Campaigns;
  c.FallbackCampaignsFolders = o.FallbackCampaigns;
  if (!LoadCharacterInput(o.Input, c, error, {o.AllowMissing})) return Fail("show", error);
  // The sheet is collected first and printed after the try block, so an exception part way gives
  // an error message and not half a sheet.
  std::vector<std::pair<std::string, std::string>> lines;
  try {
    // Must come before the values below are read, so that they belong to the character as loaded.
    c.Recalculate();
    auto add = [&lines](const std::string& name, const std::string& value) { lines.emplace_back(name, value); };
    add("Name", c.GetName());
    add("Campaign", c.CampaignFile);
    add("Race", c.Race ? c.Race->GetName() : std::string());
    std::string classes;
    for (TTrainedClass* cls : c.Classes)
      classes += (classes.empty() ? "" : ", ") + std::to_string(cls->Level) + " " + cls->GetName();
    add("Classes", classes);
    add("Character level", std::to_string(c.CharacterLevel()));
    add("Alignment", AlignmentName(c.Alignment));
    static const char* kAbilities[] = {"Strength", "Dexterity", "Constitution", "Intelligence", "Wisdom", "Charisma"};
    for (int i = 0; i < 6; ++i) {
      add(kAbilities[i], std::to_string(c.AbilityScore(i)));
      add(std::string(kAbilities[i]) + " modifier", Signed(c.AbilityModifier(i)));
    }
    add("Armor class", std::to_string(c.TotalArmorClass()));
    add("Hit points", std::to_string(c.HitPointsTotal()));
    add("Fortitude save", Signed(c.FortitudeSave()));
    add("Reflex save", Signed(c.ReflexSave()));
    add("Will save", Signed(c.WillSave()));
    add("Initiative", Signed(c.InitiativeBonus()));
    add("Base attacks", c.BaseAttackText());
    add("Melee attack", Signed(c.MeleeAttack()));
    add("Ranged attack", Signed(c.RangedAttack()));
    // This and the other "left" lines are allowance minus use and go negative when too much is
    // spent: 40 points with 44 ranks give -4.
    add("Skill points left", std::to_string(c.TotalSkillPoints() - c.RanksSpent()));
    add("Feats left", std::to_string(c.FeatAllowance() - c.LearnedFeatCount()));
    std::int32_t bonus = 0;
    // Summed over the classes, so one class with a feat to spare and another with one too many
    // come out as 0.
    for (TTrainedClass* cls : c.Classes) bonus += c.BonusFeatAllowance(cls) - c.BonusFeatsLearned(cls);
    add("Bonus feats left", std::to_string(bonus));
    add("Languages left", std::to_string(c.LanguageAllowance() - c.FreeLanguages.Count()));
    add("Speed", std::to_string(c.MovementSpeed()));
    // The first and last character of the text are cut off: six characters leave the middle four.
    // The empty text is handled first, because substr(1) would throw on it.
    add("Money", c.Money.ToText().empty() ? std::string("none") : c.Money.ToText().substr(1, c.Money.ToText().size() - 2));
    add("Light load", std::to_string(c.LightLoad()));
    add("Medium load", std::to_string(c.MediumLoad()));
    add("Heavy load", std::to_string(c.HeavyLoad()));
    add("Load carried", c.LoadText());
    // Index -1 stands for the unarmed attack, and 0 to 2 are printed as "Weapon 1" to "Weapon 3".
    // Indexes that give no weapon are skipped.
    for (int n = -1; n <= 2; ++n) {
      TDNDItem* weapon = c.EquippedWeapon(n);
      if (!weapon) continue;
      const std::string name = n < 0 ? "Unarmed" : "Weapon " + std::to_string(n + 1);
      add(name, weapon->GetName() + ", attack " + c.WeaponAttackText(n) + ", damage " + c.WeaponDamageText(n) +
                    ", critical " + c.WeaponCriticalText(n) + ", range " + c.WeaponRangeText(n) + ", weight " +
                    c.WeaponWeightText(n) + ", size " + c.WeaponSizeText(n));
    }
    AddSkillLines(c, add);
    AddSpellLines(c, add);
  } catch (const DNDException& e) {
    return Fail("show", o.Input + ": " + e.Message());
  }
  for (const auto& [name, value] : lines) std::printf("%s: %s\n", name.c_str(), Cp1252ToUtf8(value).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// One line per thing still to do; exit status 1 when there is any.
int Check(const CliArgs& args) {
  CliOptions o;
  std::string error;
  if (!ParseCliOptions(args, 1, false, true, o, error, true)) return UsageFail("check", error);
  if (!CheckInputFile(o.Input, error)) return Fail("check", error);
  TCharacter c;
  c.CampaignsFolder = o.Campaigns;
  c.FallbackCampaignsFolders = o.FallbackCampaigns;
  if (!LoadCharacterInput(o.Input, c, error, {o.AllowMissing})) return Fail("check", error);
  std::vector<std::string> findings;
  try {
    c.Recalculate();
    findings = CheckCharacter(c);
  } catch (const DNDException& e) {
    return Fail("check", o.Input + ": " + e.Message());
  }
  // The findings go to standard output and the closing count to standard error, so a script that
  // reads the output gets nothing but findings.
  for (const std::string& line : findings) std::printf("%s\n", Cp1252ToUtf8(line).c_str());
  // Flushed before the count is written, which keeps the two streams in order on a terminal and
  // makes a failed write an error even when there are no findings.
  if (std::fflush(stdout) != 0) return Fail("check", "cannot write to standard output");
  if (findings.empty()) return 0;
  std::fprintf(stderr, "tamsholt3e-cli: character check: %zu thing%s to do in %s\n", findings.size(),
               findings.size() == 1 ? "" : "s", o.Input.c_str());
  return 1;
}

}  // namespace

int RunCharacterCommand(const CliArgs& args) {
  if (args.empty()) {
    CharacterUsage();
    return UsageStatus;
  }
  const std::string& verb = args[0];
  // Its own usage says more than one line.
  if (verb == "generate") return GenerateCharacters(args);
  // Asking for help is not enough; the first word must also be a help option or a known verb. An
  // unknown verb followed by --help therefore still ends in the error below. Requested help goes
  // to standard output with status 0, while usage after a mistake goes to standard error with
  // UsageStatus.
  if (AsksForHelp(args, 0) && (verb == "--help" || verb == "-h" || IsVerb(CharacterVerbs(), verb))) {
    CharacterUsage(stdout, verb);
    return 0;
  }
  if (verb == "dump") return Dump(args);
  if (verb == "build") return Build(args);
  if (verb == "show") return Show(args);
  if (verb == "check") return Check(args);
  // The list of verbs is written out again here and must be kept in step with the branches above.
  std::fprintf(stderr, "tamsholt3e-cli: character: %s\n",
               UnknownWord("verb", verb, {"dump", "build", "show", "check", "generate"}).c_str());
  CharacterUsage();
  return UsageStatus;
}
