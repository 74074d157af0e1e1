/*
 * Places a character's gathered values at fixed rows and columns of a text page grid. The entry
 * points at the end prepare the character, gather its values and pass them to a builder, which
 * only adds entries to the output; nothing is drawn or checked against the page edges until the
 * output is rendered. Entries are drawn in the order they were added and blanks overwrite too, so
 * the code often lays down a template row first and then puts values over it. One row cursor is
 * shared by the sections, and each section gives it a start value and a meaning of its own.
 */
#include "sheet/DNDCharacterSheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/DNDUserInterface.h"
#include "sheet/DNDOutput.h"
#include "sheet/DNDSheetFormat.h"
#include "sheet/DNDSheetValues.h"

namespace {

// Placed at column 2, this puts Key at column 22, Abil at 33, Rank at 38 and Misc at 43, the
// columns SkillRows uses. The filler has its "=" at 32 and its "+" at 37 and 42 for the same
// reason, so the header, the filler and SkillRows have to change together.
const char* const kSkillHeader = "Skill               Key  Total Abil Rank Misc";
const char* const kSkillFiller = "___________________ ____ _____=____+____+____";

// Holds references to the values and the output, so both must outlive it. It is meant for one
// Build: the sections run in page order, and SkillsContinuation depends on what Skills left in
// OverflowIndex.
class TSheetBuilder {
public:
  TSheetBuilder(const TSheetValues& values, TDNDOutput& output) : V(values), O(output) {}

  void Build() {
    MainPage();
    ClassAbilitiesAndBelongings();
    SpellPages();
    TextPages();
    if (OverflowIndex >= 0) SkillsContinuation();
  }

private:
  const TSheetValues& V;
  TDNDOutput& O;
  // Row cursor. On page 1 it counts from a section's start and gets an offset when used (16 for
  // skills and feats, 54 for weapons); on the later pages it is the page row itself.
  int R = 0;
  // Index of the last skill on page 1 when the rest goes on a page of its own.
  int OverflowIndex = -1;

  // Names of any length must not break the export: what would run past the
  // right edge is cut there. A text that starts beyond the page stays as it
  // is and fails in the grid.
  void Text(int column, int row, const std::string& text) {
    // Column 51 leaves room for 79 + 1 - 51 = 29 characters, columns 51 to 79.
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
  // Leaves R on the top rule, so callers must advance it before they write, or the text lands on
  // the rule.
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
    Text(13, 2, V.Name);
    Text(40, 2, "Alignment:");
    Text(51, 2, V.Alignment);
    Text(40, 3, "    Speed:");
    Text(51, 3, std::to_string(V.Speed) + " feet");
    Line(4);
    Text(2, 3, "Race:");
    Text(13, 3, V.Race);
    Text(49, 5, "Class:");
    int k = 0;
    for (const TSheetClassLevel& cls : V.Classes) {
      // Six classes to a column: k = 5 goes to column 58, row 10, and k = 6 opens a second column
      // at 72, row 5.
      Text(58 + 14 * (k / 6), 5 + k % 6, std::to_string(cls.Level) + " " + cls.Name);
      ++k;
    }
    static const char* const kLabels[] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};
    for (int i = 0; i < 6; ++i) Text(2, 6 + i, kLabels[i]);
    Text(7, 5, "Score");
    for (int i = 0; i < 6; ++i) Text(7, 6 + i, std::to_string(V.Scores[i]));
    Text(13, 5, "Mod");
    for (int i = 0; i < 6; ++i) Text(13, 6 + i, Signed(V.Modifiers[i]));
    O.AddVerticalLine(17, 5, 11);
    Line(12);
  }

  void CombatBlock() {
    Text(23, 5, "Total  Base Abil Misc Size Armor");
    static const char* const kLabels[] = {"ac", "hp", "fort", "ref ", "will", "init"};
    for (int i = 0; i < 6; ++i) Text(18, 6 + i, kLabels[i]);
    const auto& ac = V.ArmorClass;
    const auto& hp = V.HitPoints;
    // The arrays of this block run parallel to kLabels: entry i belongs to row 6 + i, so a new row
    // needs an entry in each of them.
    const int32_t totals[] = {ac.Total,          hp.Total,          V.Saves[0].Total,
                              V.Saves[1].Total, V.Saves[2].Total, V.Initiative.Total};
    for (int i = 0; i < 6; ++i) Text(24, 6 + i, Pad3(totals[i]));
    for (int i = 0; i < 6; ++i) Text(30, 6 + i, "=");
    // Initiative has no base value, so a fixed zero fills its cell.
    const std::string bases[] = {Pad3(ac.Base),         Pad3(hp.Base),
                                 Pad3(V.Saves[0].Base), Pad3(V.Saves[1].Base),
                                 Pad3(V.Saves[2].Base), "  0"};
    for (int i = 0; i < 6; ++i) Text(31, 6 + i, bases[i]);
    for (int i = 0; i < 6; ++i) Text(35, 6 + i, "+");
    const int32_t abilities[] = {ac.Dex,
                                 hp.Con,
                                 V.Saves[0].Ability,
                                 V.Saves[1].Ability,
                                 V.Saves[2].Ability,
                                 V.Initiative.Dex};
    for (int i = 0; i < 6; ++i) Text(36, 6 + i, Pad3(abilities[i]));
    for (int row : {6, 7, 8, 9, 10, 11}) Text(40, row, "+");
    // Misc carries whatever else the totals hold, so every row adds up.
    Text(41, 6, Pad3(ac.Misc));
    Text(41, 7, Pad3(hp.Misc));
    for (int i = 0; i < 3; ++i) Text(41, 8 + i, Pad3(V.Saves[i].Misc));
    Text(41, 11, Pad3(V.Initiative.Misc));
    Text(45, 6, "+");
    Text(46, 6, Pad3(ac.Size));
    Text(50, 6, "+");
    std::string armor = Pad3(ac.Armor);
    // Armor 5 with a shield of 2 ends in "5/2"; without a shield bonus the slash is left out.
    if (ac.Shield != 0) armor += "/" + std::to_string(ac.Shield);
    Text(51, 6, armor);
    // Added after the armor text, so a text reaching column 56 is overwritten by the line there.
    O.AddVerticalLine(56, 5, 11);
  }

  // The rows of one skill, from row R + offset on: one per trained entry (two
  // when the name is too long), or one untrained row. The continuation page
  // leaves the "+" out of trained rows.
  void SkillRows(const TSheetSkillGroup& group, int offset, bool trainedPlusSigns) {
    for (const TSheetSkill& skill : group.Rows) {
      const int row = R + offset;
      if (skill.CrossClass) Text(1, row, "*");
      // The second row is used only for trained skills whose full name exceeds 18 characters: the
      // skill name, cut to 18, goes on the first row and the parameter below it. An untrained name
      // is not shortened, and the key placed afterwards overwrites it from column 22 on.
      const bool twoRows = skill.Trained && skill.Name.size() > 18;
      Text(2, row, twoRows ? skill.SkillName.substr(0, 18) : skill.Name);
      Text(22, row, skill.Key);
      Text(28, row, PadReal3(skill.Total));
      Text(33, row, Pad3(skill.KeyModifier));
      Text(38, row, PadReal3(skill.Ranks));
      Text(43, row, PadReal3(skill.Misc));
      Text(32, row, "=");
      if (trainedPlusSigns || !skill.Trained) {
        Text(37, row, "+");
        Text(42, row, "+");
      }
      ++R;
      if (twoRows) {
        // Cut before the column line at 49 so it cannot run into the feats.
        Text(2, R + offset, skill.Parameter.substr(0, 47));
        ++R;
      }
    }
  }

  void Skills() {
    Text(2, 14, kSkillHeader);
    // Fills the blanks between "Skill" and "Key" in the header, so it must be added after the
    // header.
    if (V.SkillPointsLeft > 0) Text(8, 14, "(Left: " + std::to_string(V.SkillPointsLeft) + ")");
    R = 0;
    const int count = static_cast<int>(V.Skills.size());
    for (int i = 0; i < count; ++i) {
      // R = 0 is page row 16, so the 32 rows of the block are page rows 16 to 47. The check below
      // comes after a whole group, which keeps a group's rows together on one page.
      SkillRows(V.Skills[i], 16, true);
      // Only when something is still to come does it need a page of its own.
      if (R > 31 && i + 1 < count) {
        UserInterface().ShowMessage(
            "Too many skills to fit on the main character sheet! Adding a seperate sheet.");
        // Skill i is already on this page; the continuation page starts with i + 1.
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
    // Written over the template row just added; in the other order the template's blanks would
    // wipe it out.
    Text(2, 51, V.BaseAttackText);
    Text(2, 52, "              | Melee         =    +    +    ");
    Text(29, 52, Pad3(V.Melee));
    Text(34, 52, Pad3(V.BaseAttack));
    // Modifiers follow the order of the labels in Identity, so 0 is Str for melee and 1, used
    // below, is Dex for ranged attacks.
    Text(39, 52, Pad3(V.Modifiers[0]));
    Text(44, 52, Pad3(V.SizeModifier));
    Text(2, 53, "              | Range         =    +    +    ");
    Text(29, 53, Pad3(V.Ranged));
    Text(34, 53, Pad3(V.BaseAttack));
    Text(39, 53, Pad3(V.Modifiers[1]));
    Text(44, 53, Pad3(V.SizeModifier));
    // Separates skills and base attack from feats and languages. Weapons later writes its rule
    // over row 54 and its header over row 55, so there the bar does not show.
    O.AddVerticalLine(49, 14, 55);
  }

  void FeatsAndLanguages() {
    Text(51, 14, "Feats");
    // With bonus feats left both numbers are shown, even when the first is zero, as in "(Left: 0 +
    // 1)".
    if (V.BonusFeatsLeft > 0)
      Text(58, 14,
           "(Left: " + std::to_string(V.FeatsLeft) + " + " + std::to_string(V.BonusFeatsLeft) + ")");
    else if (V.FeatsLeft > 0)
      Text(58, 14, "(Left: " + std::to_string(V.FeatsLeft) + ")");
    R = 0;
    // A name longer than the column goes on under itself, indented, so
    // nothing of it is lost and the columns beside it stay where they are.
    for (const std::string& feat : V.Feats)
      for (const std::string& line : HangingWrap(feat, TDNDOutput::PageColumns + 1 - 51, 2)) {
        Text(51, R + 16, line);
        ++R;
      }
    // Blank lines fill up to 24 rows, page rows 16 to 39. The heading then stands on row 42 and
    // the languages start on row 44; a longer feat list pushes both down.
    for (; R < 24; ++R) Text(51, R + 16, "____________________________");
    Text(51, R + 18, "Languages");
    R += 4;
    int i = 0;
    for (const std::string& language : V.Languages) {
      // Even entries go to column 51 and odd ones to 66; the row advances only after the
      // right-hand one.
      Text(51 + 15 * (i % 2), R + 16, language);
      if (i % 2 == 1) ++R;
      ++i;
    }
    // Closes a half-filled row, so that the blank lines do not overwrite its language.
    if (i % 2 == 1) ++R;
    for (; R < 37; ++R) Text(51, R + 16, "_____________  _____________");
  }

  void Weapons() {
    Line(54);
    // Replaces part of the "=" row that BaseAttackBlock put on row 49, so it has to come after
    // that block.
    Text(2, 49, "(* Cross Class)");
    Text(2, 55, "Weapon                   Total Attacks  Damage  Critical  Range  Weight  Size");
    R = 2;
    for (const TSheetWeapon& weapon : V.Weapons) {
      // The first weapon has R = 2, page row 56; rows 56 to 59 lie between the header and the
      // closing line on row 60.
      const int row = R + 54;
      if (weapon.DualWieldMark) Text(1, row, "*");
      // Shares column 1 with the dual wield mark and is added later, so "#" wins when both are
      // set.
      if (weapon.TwoHandedMark) Text(1, row, "#");
      Text(2, row, weapon.Name);
      Text(27, row, weapon.Attack);
      Text(42, row, weapon.Damage);
      Text(50, row, weapon.Critical);
      Text(60, row, weapon.Range);
      Text(67, row, weapon.Weight);
      Text(75, row, weapon.Size.substr(0, 3));
      ++R;
    }
    Text(1, 60, "=(* Dual Wielding)==(# Twohanded Wield)========================================");
  }

  // ---- page 2 -----------------------------------------------------------
  void ClassAbilitiesAndBelongings() {
    StartPage();
    AbilityList(V.RaceAbilities);
    for (const TSheetAbilityList& cls : V.ClassAbilities) AbilityList(cls);
    ++R;
    Line(R);
    ++R;
    Text(1, R, "Backpack:");
    ++R;
    Text(1, R, "Count  Item                          lb Count  Item                          lb");
    ++R;
    // Uses its own counter and leaves R on the first template row, where the items are then
    // written over the blanks.
    for (int row = R; row <= 50; ++row)
      Text(1, row, "[__] x ___________________________ ____ [__] x ___________________________ ____");
    // The second list starts one column further left, so its "*" stands in column 7 and the names
    // of both lists line up at column 8.
    ItemColumns(V.Inventory, 8, "");
    ItemColumns(V.Equipped, 7, "*");
    Line(51);
    Text(2, 51, "(* Equipped)");
    // What the character carries and what the load does to it, on the line
    // under the backpack.
    Text(16, 51, " Carried: " + V.Carried + " ");
    Text(1, 52, "Light Load: ____________   Medium Load: ____________   Heavy Load: ____________");
    Text(13, 52, std::to_string(V.LightLoad));
    // Each range begins one above the limit before it: limits of 33, 66 and 100 give "33", "34-66"
    // and "67-100".
    Text(41, 52, std::to_string(V.LightLoad + 1) + "-" + std::to_string(V.MediumLoad));
    Text(68, 52, std::to_string(V.MediumLoad + 1) + "-" + std::to_string(V.HeavyLoad));
    Line(53);
    Text(1, 54, "Pouch:");
    for (int row = 56; row <= 59; ++row)
      Text(1, row, "_______ __________  _______ __________  _______ __________  _______ ___________");
    // Replaces the first of the four blank rows with the coin names; the amounts then go over the
    // blanks in front of each name.
    Text(1, 56, "_______ Platinum__  _______ Gold______  _______ Silver____  _______ Copper_____");
    Text(1, 56, Pad7(V.Platinum));
    Text(21, 56, Pad7(V.Gold));
    Text(41, 56, Pad7(V.Silver));
    Text(61, 56, Pad7(V.Copper));
    Line(60);
  }

  // A heading with nothing under it is left out; a line longer than the
  // page goes on under itself.
  void AbilityList(const TSheetAbilityList& list) {
    if (list.Abilities.empty()) return;
    // R stands on the last row written, so each list steps down before writing and leaves R on its
    // own last line.
    ++R;
    Text(1, R, list.Title);
    for (const std::string& ability : list.Abilities)
      for (const std::string& line : HangingWrap("- " + ability, TDNDOutput::PageColumns, 2)) {
        ++R;
        Text(1, R, line);
      }
  }

  // Two items a row; after an odd count the next list starts on a fresh row.
  void ItemColumns(const std::vector<TSheetItem>& items, int column, const std::string& mark) {
    int j = 0;
    for (const TSheetItem& item : items) {
      // A stack's count in the row's count box.
      if (item.Count > 1) {
        std::string count = std::to_string(item.Count);
        if (count.size() < 2) count = " " + count;
        // Right-aligns the count to end at column 3, inside the brackets: "12" starts at column 2.
        // "123" starts at column 1 and covers the bracket, and longer counts start there too and
        // run on to the right.
        Text(std::max(1, 4 - static_cast<int>(count.size())) + 40 * (j % 2), R, count);
      }
      // Up to 32 characters fill columns 8 to 39. A weight is added afterwards from column 36 and
      // covers the end of a long name; its leading blank keeps the two apart.
      Text(column + 40 * (j % 2), R, mark + item.Name.substr(0, 32));
      if (item.Weight > 0) Text(36 + 40 * (j % 2), R, " " + Pad3(item.Weight));
      if (j % 2 == 1) ++R;
      ++j;
    }
    // Only the unmarked list closes its half row, because the marked one is followed by nothing
    // that uses R.
    if (mark.empty() && j % 2 == 1) ++R;
  }

  // ---- spell pages --------------------------------------------------------
  void SpellPages() {
    // Drops the row left over from the belongings page, so the check for a full page cannot fire
    // before a spell page exists.
    R = 2;
    bool started = false;
    for (const TSheetSpellClass& cls : V.Spellcasting) {
      if (R > 55) StartPage();
      int64_t lastLevel = -1;
      bool forceHeader = false;
      for (const TSheetSpellGroup& group : cls.Groups)
        for (const TSheetSpell& spell : group.Spells) {
          // The page is opened by the first spell itself, so a character without spells gets no
          // empty spell page.
          if (!started) {
            StartPage();
            started = true;
          }
          // R is the row of the last spell, so spells go down to row 58. After a break the heading
          // is repeated even though the level has not changed.
          if (R > 57) {
            StartPage();
            forceHeader = true;
          }
          ++R;
          if (group.Slots.Level != lastLevel || forceHeader) {
            // Keeps a heading together with its first spell: from R = 54 the heading lands on row
            // 55, the column titles on 57 and the spell on 58, the last row in use.
            if (R > 54) {
              StartPage();
              ++R;
            }
            forceHeader = false;
            ++R;
            Text(2, R, SpellHeader(cls.Name, group.Slots));
            R += 2;
            Text(2, R, "St Us");
            Text(8, R, "Name");
            Text(32, R, "School");
            Text(40, R, "Save");
            Text(54, R, "Components");
            Text(76, R, "Page");
            ++R;
            lastLevel = group.Slots.Level;
          }
          SpellRow(spell);
        }
    }
  }

  static std::string SpellHeader(const std::string& className, const TSheetSpellSlots& slots) {
    std::string known;
    // A negative limit means there is none to show, and the "known spells" part is left out.
    if (slots.KnownLimit >= 0) known = ", known spells: " + std::to_string(slots.KnownLimit);
    return className + " Spells - Level " + std::to_string(slots.Level) +
           " (DC: " + std::to_string(slots.DC) + ", castable per day: " + slots.PerDay + known +
           " )";
  }

  void SpellRow(const TSheetSpell& spell) {
    Text(2, R, "__ __");
    // An entry that is not known still takes a row, with blanks to fill in by hand.
    if (spell.Known) {
      Text(8, R, spell.Name.substr(0, 25));
      Text(34, R, spell.School.substr(0, 4));
      Text(40, R, spell.Save);
      Text(54, R, spell.Components);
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
    // With all three texts empty the boxes fit one page exactly: the blank rows run over 4 to 14,
    // 19 to 39 and 44 to 54, leaving R at 55, just short of a page break. More blank rows would
    // spill onto another page.
    const Box boxes[] = {{"Appearance:", &V.Personality, 11, 3},
                         {"History:", &V.History, 21, 4},
                         {"Goals:", &V.Goals, 11, 4}};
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
        // Text runs down to row 55. On the next page the label is repeated on row 2 and the text
        // resumes at the box's own continuation row.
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
    const int count = static_cast<int>(V.Skills.size());
    for (int i = OverflowIndex + 1; i < count; ++i) {
      // With an offset of 0, R is the page row itself.
      SkillRows(V.Skills[i], 0, false);
      // There is no second continuation page: what does not fit by row 58 is left off the sheet,
      // and the player is told.
      if (R > 58 && i + 1 < count) {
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

// Preparation must come before gathering, since the values are read from the prepared character. A
// refusal returns before anything is added to the output.
bool LayOutCharacterSheet(TCharacter& character, TDNDOutput& output) {
  if (!PrepareCharacterSheet(character)) return false;
  LayOutCharacterSheet(GatherSheetValues(character), output);
  return true;
}

// Makes no check for race or class; it lays out whatever the values hold. A position outside the
// page shows up only when the output is rendered.
void LayOutCharacterSheet(const TSheetValues& values, TDNDOutput& output) {
  TSheetBuilder(values, output).Build();
}

// True means the sheet was laid out, not that a file was written: a cancelled dialog or a failed
// save also ends in true. WrittenPath tells the difference.
bool BuildCharacterSheet(TCharacter& character, TDNDTextOutput& output) {
  if (!LayOutCharacterSheet(character, output)) return false;
  output.Output();
  return true;
}

// `text` is assigned only after rendering succeeds, so it keeps its old content after a refusal or
// an exception.
bool CharacterSheetText(TCharacter& character, std::string& text) {
  TDNDOutput output;
  if (!LayOutCharacterSheet(character, output)) return false;
  text = output.Render();
  return true;
}
