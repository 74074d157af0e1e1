#include "sheet/DNDCharacterSheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "character/DNDCharacter.h"
#include "model/DNDUserInterface.h"
#include "sheet/DNDOutput.h"
#include "sheet/DNDSheetFormat.h"
#include "world/DNDWorld.h"

namespace {

template <class T>
std::vector<T*> Members(const TDNDListOf<T>& list) {
  std::vector<T*> members;
  members.reserve(static_cast<std::size_t>(list.Count()));
  for (T* member : list) members.push_back(member);
  return members;
}

const char* const kSkillHeader = "Skill               Key  Total Abil Rank Misc";
const char* const kSkillFiller = "___________________ ____ _____=____+____+____";
const char* const kAbilityKeys[] = {"str", "dex", "con", "int", "wis", "cha"};

std::string KeyText(int32_t keyAbility) {
  // Any other index counts as Charisma, as the modifier does.
  return kAbilityKeys[keyAbility >= 0 && keyAbility < 6 ? keyAbility : 5];
}

class TSheetBuilder {
public:
  TSheetBuilder(TCharacter& character, TDNDOutput& output) : C(character), O(output) {}

  void Build() {
    MainPage();
    ClassAbilitiesAndBelongings();
    SpellPages();
    TextPages();
    if (OverflowIndex >= 0) SkillsContinuation();
  }

private:
  TCharacter& C;
  TDNDOutput& O;
  int R = 0;
  // World index of the last skill on page 1 when the rest goes on a page of its own.
  int OverflowIndex = -1;

  // Names of any length must not break the export: what would run past the
  // right edge is cut there. A text that starts beyond the page stays as it
  // is and fails in the grid.
  void Text(int column, int row, const std::string& text) {
    if (column >= 1 && column <= TDNDOutput::PageColumns) {
      const auto room = static_cast<std::size_t>(TDNDOutput::PageColumns + 1 - column);
      if (text.size() > room) {
        O.AddText(column, row, 0, text.substr(0, room));
        return;
      }
    }
    O.AddText(column, row, 0, text);
  }
  void Line(int row) { O.AddHorizontalLine(1, TDNDOutput::PageColumns, row); }
  void StartPage() {
    O.NewPage();
    R = 1;
    Line(1);
    Line(TDNDOutput::PageRows);
  }

  // ---- page 1 -----------------------------------------------------------
  void MainPage() {
    Identity();
    CombatBlock();
    Skills();
    BaseAttackBlock();
    FeatsAndLanguages();
    Weapons();
  }

  void Identity() {
    Line(1);
    Text(2, 2, "Character:");
    Text(13, 2, C.GetName());
    Text(40, 2, "Alignment:");
    Text(51, 2, AlignmentName(C.Alignment));
    Text(40, 3, "    Speed:");
    Text(51, 3, std::to_string(C.MovementSpeed()) + " feet");
    Line(4);
    Text(2, 3, "Race:");
    Text(13, 3, C.Race->GetName());
    Text(49, 5, "Class:");
    int k = 0;
    for (TTrainedClass* cls : C.Classes) {
      Text(58 + 14 * (k / 6), 5 + k % 6, std::to_string(cls->Level) + " " + cls->GetName());
      ++k;
    }
    static const char* const kLabels[] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};
    for (int i = 0; i < 6; ++i) Text(2, 6 + i, kLabels[i]);
    Text(7, 5, "Score");
    for (int i = 0; i < 6; ++i) Text(7, 6 + i, std::to_string(C.AbilityScore(i)));
    Text(13, 5, "Mod");
    for (int i = 0; i < 6; ++i) Text(13, 6 + i, Signed(C.AbilityModifier(i)));
    O.AddVerticalLine(17, 5, 11);
    Line(12);
  }

  void CombatBlock() {
    Text(23, 5, "Total  Base Abil Misc Size Armor");
    static const char* const kLabels[] = {"ac", "hp", "fort", "ref ", "will", "init"};
    for (int i = 0; i < 6; ++i) Text(18, 6 + i, kLabels[i]);
    const int32_t totals[] = {C.TotalArmorClass(), C.HitPointsTotal(), C.FortitudeSave(),
                              C.ReflexSave(),      C.WillSave(),       C.InitiativeBonus()};
    for (int i = 0; i < 6; ++i) Text(24, 6 + i, Pad3(totals[i]));
    for (int i = 0; i < 6; ++i) Text(30, 6 + i, "=");
    const std::string bases[] = {Pad3(C.Race->Points.ArmorClass), Pad3(C.HitPointsBase()),
                                 Pad3(C.Saves.Fortitude),         Pad3(C.Saves.Reflex),
                                 Pad3(C.Saves.Willpower),         "  0"};
    for (int i = 0; i < 6; ++i) Text(31, 6 + i, bases[i]);
    for (int i = 0; i < 6; ++i) Text(35, 6 + i, "+");
    const int32_t abilities[] = {C.DexterityToAC(),     C.HitPointsFromConstitution(),
                                 C.AbilityModifier(2), C.AbilityModifier(1),
                                 C.AbilityModifier(4), C.AbilityModifier(1)};
    for (int i = 0; i < 6; ++i) Text(36, 6 + i, Pad3(abilities[i]));
    for (int row : {6, 7, 8, 9, 10, 11}) Text(40, row, "+");
    const int32_t charisma = C.SaveBonusFromCharisma();
    // Misc carries whatever else the totals hold, so every row adds up.
    Text(41, 6, Pad3(C.ArmorClassMisc()));
    Text(41, 7, Pad3(C.HitPointsMisc()));
    for (int row : {8, 9, 10}) Text(41, row, Pad3(charisma));
    Text(41, 11, Pad3(C.InitiativeMisc()));
    Text(45, 6, "+");
    Text(46, 6, Pad3(C.SizeModifier()));
    Text(50, 6, "+");
    std::string armor = Pad3(C.ArmorAC());
    if (C.ShieldAC() != 0) armor += "/" + std::to_string(C.ShieldAC());
    Text(51, 6, armor);
    O.AddVerticalLine(56, 5, 11);
  }

  // The rows of one skill, from row R + offset on: one per trained entry (two
  // when the name is too long), or one untrained row. The continuation page
  // leaves the "+" out of trained rows.
  void SkillRows(TBaseSkill* skill, int offset, bool trainedPlusSigns) {
    const std::string star = C.CrossClassForAll(skill) ? "*" : "";
    const std::string key = KeyText(skill->KeyAbility);
    const std::string keyModifier = Pad3(C.SkillKeyModifier(skill));
    bool trained = false;
    for (TTrainedSkill* entry : C.Skills) {
      if (entry->Skill != skill) continue;
      trained = true;
      const int row = R + offset;
      if (!star.empty()) Text(1, row, star);
      const std::string name = entry->GetName();
      Text(2, row, name.size() <= 18 ? name : skill->GetName().substr(0, 18));
      Text(22, row, key);
      Text(28, row, PadReal3(C.TrainedSkillTotal(entry)));
      Text(33, row, keyModifier);
      Text(38, row, PadReal3(entry->Ranks));
      Text(43, row, PadReal3(C.SkillMisc(skill, entry->Parameter)));
      Text(32, row, "=");
      if (trainedPlusSigns) {
        Text(37, row, "+");
        Text(42, row, "+");
      }
      ++R;
      if (name.size() > 18) {
        // Cut before the column line at 49 so it cannot run into the feats.
        Text(2, R + offset, entry->Parameter.substr(0, 47));
        ++R;
      }
    }
    if (trained) return;
    const int row = R + offset;
    if (!star.empty()) Text(1, row, star);
    Text(2, row, skill->GetName());
    Text(22, row, key);
    Text(28, row, PadReal3(C.UntrainedSkillTotal(skill)));
    Text(33, row, keyModifier);
    Text(38, row, PadReal3(0));
    Text(43, row, PadReal3(C.SkillMisc(skill)));
    Text(32, row, "=");
    Text(37, row, "+");
    Text(42, row, "+");
    ++R;
  }

  // Index of the next skill after `index` that the sheet lists, or -1.
  int NextSheetSkill(const std::vector<TBaseSkill*>& skills, int index) const {
    for (int i = index + 1; i < static_cast<int>(skills.size()); ++i)
      if (C.SkillOnSheet(skills[i])) return i;
    return -1;
  }

  void Skills() {
    Text(2, 14, kSkillHeader);
    const int32_t left = C.TotalSkillPoints() - C.RanksSpent();
    if (left > 0) Text(8, 14, "(Left: " + std::to_string(left) + ")");
    R = 0;
    const std::vector<TBaseSkill*> skills = Members(World().Skills);
    for (int i = 0; i < static_cast<int>(skills.size()); ++i) {
      if (!C.SkillOnSheet(skills[i])) continue;
      SkillRows(skills[i], 16, true);
      // Only when something is still to come does it need a page of its own.
      if (R > 31 && NextSheetSkill(skills, i) >= 0) {
        UserInterface().ShowMessage(
            "Too many skills to fit on the main character sheet! Adding a seperate sheet.");
        OverflowIndex = i;
        break;
      }
    }
    for (; R < 32; ++R) Text(2, R + 16, kSkillFiller);
  }

  void BaseAttackBlock() {
    Text(1, 49, "================================================");
    Text(2, 50, "BAB           | Attack   Total  BAB Abil Size ");
    Text(2, 51, "              |");
    Text(2, 51, C.BaseAttackText());
    Text(2, 52, "              | Melee         =    +    +    ");
    Text(29, 52, Pad3(C.MeleeAttack()));
    Text(34, 52, Pad3(C.BaseAttack(0)));
    Text(39, 52, Pad3(C.AbilityModifier(0)));
    Text(44, 52, Pad3(C.SizeModifier()));
    Text(2, 53, "              | Range         =    +    +    ");
    Text(29, 53, Pad3(C.RangedAttack()));
    Text(34, 53, Pad3(C.BaseAttack(0)));
    Text(39, 53, Pad3(C.AbilityModifier(1)));
    Text(44, 53, Pad3(C.SizeModifier()));
    O.AddVerticalLine(49, 14, 55);
  }

  void FeatsAndLanguages() {
    Text(51, 14, "Feats");
    const int64_t free = static_cast<int64_t>(C.FeatAllowance()) - C.LearnedFeatCount();
    int64_t bonus = 0;
    for (TTrainedClass* cls : C.Classes)
      bonus += static_cast<int64_t>(C.BonusFeatAllowance(cls)) - C.BonusFeatsLearned(cls);
    if (bonus > 0)
      Text(58, 14, "(Left: " + std::to_string(free) + " + " + std::to_string(bonus) + ")");
    else if (free > 0)
      Text(58, 14, "(Left: " + std::to_string(free) + ")");
    R = 0;
    auto feat = [&](const std::string& name) {
      Text(51, R + 16, name);
      ++R;
    };
    for (TTrainedFeat* entry : C.LearnedFeats) feat(entry->GetName());
    for (TTrainedClass* cls : C.Classes)
      for (TTrainedFeat* entry : cls->LearnedBonusFeats) feat(entry->GetName());
    for (TBaseFeat* free : C.FreeFeats) feat(free->GetName());
    for (; R < 24; ++R) Text(51, R + 16, "____________________________");
    Text(51, R + 18, "Languages");
    R += 4;
    int i = 0;
    for (TLanguage* language : C.FreeLanguages) {
      Text(51 + 15 * (i % 2), R + 16, language->GetName());
      if (i % 2 == 1) ++R;
      ++i;
    }
    if (i % 2 == 1) ++R;
    for (; R < 37; ++R) Text(51, R + 16, "_____________  _____________");
  }

  void Weapons() {
    Line(54);
    Text(2, 49, "(* Cross Class)");
    Text(2, 55, "Weapon                   Total Attacks  Damage  Critical  Range  Weight  Size");
    R = 2;
    for (int n = -1; n <= 2; ++n) {
      TDNDItem* weapon = C.EquippedWeapon(n);
      if (!weapon) continue;
      const int row = R + 54;
      if (n == 0 || n == 1) {
        if (C.DualWield) Text(1, row, "*");
        if (C.TwoHandedWield) Text(1, row, "#");
      }
      Text(2, row, weapon->GetName());
      Text(27, row, C.WeaponAttackText(n));
      Text(42, row, C.WeaponDamageText(n));
      Text(50, row, C.WeaponCriticalText(n));
      Text(60, row, C.WeaponRangeText(n));
      Text(67, row, C.WeaponWeightText(n));
      Text(75, row, C.WeaponSizeText(n).substr(0, 3));
      ++R;
    }
    Text(1, 60, "=(* Dual Wielding)==(# Twohanded Wield)========================================");
  }

  // ---- page 2 -----------------------------------------------------------
  void ClassAbilitiesAndBelongings() {
    StartPage();
    for (TTrainedClass* cls : C.Classes) {
      ++R;
      Text(1, R, cls->GetName() + " abilities");
      for (const TClassAbilityList* list : {&cls->ChosenAbilities, &cls->FreeAbilities})
        for (TClassAbility* ability : *list) {
          ++R;
          Text(1, R, "- " + ability->GetName());
        }
    }
    ++R;
    Line(R);
    ++R;
    Text(1, R, "Backpack:");
    ++R;
    Text(1, R, "Count  Item                          lb Count  Item                          lb");
    ++R;
    for (int row = R; row <= 50; ++row)
      Text(1, row, "[__] x ___________________________ ____ [__] x ___________________________ ____");
    ItemColumns(C.Inventory, 8, "");
    ItemColumns(C.CombatKits[0], 7, "*");
    Line(51);
    Text(2, 51, "(* Equipped)");
    // What the character carries and what the load does to it, on the line
    // under the backpack.
    Text(16, 51, " Carried: " + C.LoadText() + " ");
    Text(1, 52, "Light Load: ____________   Medium Load: ____________   Heavy Load: ____________");
    const int64_t light = C.LightLoad(), medium = C.MediumLoad(), heavy = C.HeavyLoad();
    Text(13, 52, std::to_string(light));
    Text(41, 52, std::to_string(light + 1) + "-" + std::to_string(medium));
    Text(68, 52, std::to_string(medium + 1) + "-" + std::to_string(heavy));
    Line(53);
    Text(1, 54, "Pouch:");
    for (int row = 56; row <= 59; ++row)
      Text(1, row, "_______ __________  _______ __________  _______ __________  _______ ___________");
    Text(1, 56, "_______ Platinum__  _______ Gold______  _______ Silver____  _______ Copper_____");
    Text(1, 56, Pad7(C.Money.Platinum));
    Text(21, 56, Pad7(C.Money.Gold));
    Text(41, 56, Pad7(C.Money.Silver));
    Text(61, 56, Pad7(C.Money.Copper));
    Line(60);
  }

  // Two items a row; after an odd count the next list starts on a fresh row.
  void ItemColumns(const TItemList& items, int column, const std::string& mark) {
    int j = 0;
    for (TDNDItem* item : items) {
      Text(column + 40 * (j % 2), R, mark + item->GetName().substr(0, 32));
      if (item->Weight > 0) Text(36 + 40 * (j % 2), R, " " + Pad3(item->Weight));
      if (j % 2 == 1) ++R;
      ++j;
    }
    if (mark.empty() && j % 2 == 1) ++R;
  }

  // ---- spell pages --------------------------------------------------------
  void SpellPages() {
    R = 2;
    bool started = false;
    for (TTrainedClass* cls : C.Classes) {
      std::vector<TTrainedSpell*> spells = Members(cls->KnownSpells);
      std::stable_sort(spells.begin(), spells.end(), [](TTrainedSpell* a, TTrainedSpell* b) {
        return a->SpellLevel < b->SpellLevel;
      });
      if (R > 55) StartPage();
      int64_t lastLevel = -1;
      bool forceHeader = false;
      for (TTrainedSpell* entry : spells) {
        if (!started) {
          StartPage();
          started = true;
        }
        if (R > 57) {
          StartPage();
          forceHeader = true;
        }
        ++R;
        const int64_t level = RoundedLevel(entry->SpellLevel);
        if (level != lastLevel || forceHeader) {
          if (R > 54) {
            StartPage();
            ++R;
          }
          forceHeader = false;
          ++R;
          Text(2, R, SpellHeader(cls, level));
          R += 2;
          Text(2, R, "St Us");
          Text(8, R, "Name");
          Text(32, R, "School");
          Text(40, R, "Save");
          Text(54, R, "Components");
          Text(76, R, "Page");
          ++R;
          lastLevel = level;
        }
        SpellRow(entry);
      }
    }
  }

  static int64_t RoundedLevel(double level) {
    if (!(level > -1e9 && level < 1e9)) return level > 0 ? 1000000000 : -1000000000;
    return static_cast<int64_t>(std::nearbyint(level));  // halves to even
  }

  std::string SpellHeader(TTrainedClass* cls, int64_t level) {
    const bool tabled = level >= 0 && level <= 9;
    const int L = static_cast<int>(std::clamp<int64_t>(level, -1000, 1000));
    std::string perDay;
    std::string known;
    // A level the class has no slots for shows no count, nor a domain slot.
    if (tabled && cls->Points.GetArcane(L) >= 0) {
      perDay = C.SpellsPerDayText(cls, L);
      perDay += C.SpellSlotExtraText(cls, L);
    }
    if (tabled && C.KnownSpellLimit(cls, L) >= 0)
      known = ", known spells: " + std::to_string(C.KnownSpellLimit(cls, L));
    return cls->GetName() + " Spells - Level " + std::to_string(level) +
           " (DC: " + std::to_string(C.SpellDC(cls, L)) + ", castable per day: " + perDay + known +
           " )";
  }

  void SpellRow(TTrainedSpell* entry) {
    const TBaseSpell* spell = entry->Spell;
    Text(2, R, "__ __");
    if (spell) {
      Text(8, R, spell->GetName().substr(0, 25));
      Text(34, R, spell->School.substr(0, 4));
      Text(40, R, SaveText(spell->SaveType, spell->SaveEffect, spell->SpellResistance));
      Text(54, R, ComponentsText(spell->Components));
    }
    Text(76, R, "____");
  }

  // ---- appearance, history, goals ----------------------------------------
  void TextPages() {
    StartPage();
    Line(R);
    struct Box {
      const char* label;
      const std::string* text;
      int blankRows;
      int continueRow;  // first text row after a page break
    };
    const Box boxes[] = {{"Appearance:", &C.Personality, 11, 3},
                         {"History:", &C.History, 21, 4},
                         {"Goals:", &C.Goals, 11, 4}};
    bool first = true;
    for (const Box& box : boxes) {
      if (first) {
        ++R;
        Text(1, R, box.label);
        R += 2;
      } else {
        ++R;
        Line(R);
        ++R;
        Text(1, R, box.label);
        R += 2;
      }
      std::vector<std::string> rows;
      int continueRow = 4;
      if (box.text->empty()) {
        rows.assign(box.blankRows, std::string(79, '_'));
      } else {
        rows = WrapText(*box.text, SheetTextWidth);
        continueRow = box.continueRow;
      }
      for (const std::string& row : rows) {
        Text(1, R, row);
        ++R;
        if (R > 55) {
          StartPage();
          R = 2;
          Text(1, 2, box.label);
          R = continueRow;
        }
      }
      first = false;
    }
  }

  // ---- skills continuation page ------------------------------------------
  void SkillsContinuation() {
    O.NewPage();
    R = 1;
    Line(1);
    R = 2;
    Text(2, 2, kSkillHeader);
    R = 4;
    const std::vector<TBaseSkill*> skills = Members(World().Skills);
    for (int i = OverflowIndex + 1; i < static_cast<int>(skills.size()); ++i) {
      if (!C.SkillOnSheet(skills[i])) continue;
      SkillRows(skills[i], 0, false);
      if (R > 58 && NextSheetSkill(skills, i) >= 0) {
        UserInterface().ShowMessage(
            "Woa! You skill hugger! I'm not adding a SINGLE sheet more! Bleh.");
        break;
      }
    }
    for (; R < 59; ++R) Text(2, R, kSkillFiller);
    Line(60);
  }
};

}  // namespace

bool LayOutCharacterSheet(TCharacter& character, TDNDOutput& output) {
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
  TSheetBuilder(character, output).Build();
  return true;
}

bool BuildCharacterSheet(TCharacter& character, TDNDTextOutput& output) {
  if (!LayOutCharacterSheet(character, output)) return false;
  output.Output();
  return true;
}

bool CharacterSheetText(TCharacter& character, std::string& text) {
  TDNDOutput output;
  if (!LayOutCharacterSheet(character, output)) return false;
  text = output.Render();
  return true;
}
