// The typeset sheet read back from its PDF with poppler's pdftotext and
// pdfinfo: every value of the text sheet is on it, rows keep their values
// together, the pages have the paper's size and nothing runs off the
// printable area.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "model/DNDRandom.h"
#include "model/DNDText.h"
#include "print/PrintCharacters.h"
#include "print/TypesetSheet.h"
#include "sheet/DNDCharacterSheet.h"
#include "sheet/DNDSheetFormat.h"
#include "sheet/DNDSheetValues.h"
#include "support/RecordingUserInterface.h"

namespace fs = std::filesystem;

namespace {

// Single quotes keep the shell from splitting the path at blanks or expanding it. The path must
// not hold a single quote itself.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs a shell command; its exit status, standard output in `out`.
int Shell(const std::string& command, std::string& out, const fs::path& folder) {
  // Each call overwrites the same file, so the output is read back before the next command runs.
  const fs::path file = folder / "shell-out.txt";
  // Standard error goes into the same file, which is how the command-line test finds error texts
  // in `out`.
  const int status = std::system((command + " >" + Quoted(file) + " 2>&1").c_str());
  out = printtest::ReadText(file.string());
  // system() returns a wait status, not the exit code, so it has to be unpacked. A command ended
  // by a signal gives -1, which no expected code equals.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, and bytes above 127 are negative where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return text;
}

// Blanks and line ends collapsed to single blanks.
std::string Collapsed(const std::string& text) {
  // A blank is added only after a non-blank, so leading ones vanish and at most one trailing blank
  // stays: " a \n b " becomes "a b ".
  std::string out;
  for (char ch : text) {
    const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  return out;
}

// Words of the text sheet that are its own labels and rulings, not values.
const std::set<std::string> kTextSheetLabels = {
    "character", "alignment", "speed", "race", "class", "score", "mod", "total", "base", "abil",
    "misc", "size", "armor", "ac", "hp", "fort", "ref", "will", "init", "skill", "key", "rank",
    "left", "bab", "attack", "melee", "range", "feats", "languages", "cross", "weapon", "attacks",
    "damage", "critical", "weight", "dual", "wielding", "twohanded", "wield", "abilities",
    "backpack", "count", "item", "lb", "equipped", "light", "load", "medium", "heavy", "pouch",
    "platinum", "gold", "silver", "copper", "spells", "level", "dc", "castable", "per", "day",
    "known", "st", "us", "name", "school", "save", "components", "page", "appearance",
    "history", "goals", "x"};

// The values of a text sheet: its words, split at blanks, rulings and the
// separators of its compact forms ("19-20/x2", "v,s,m", "4/1"), less its labels.
std::set<std::string> TextSheetValues(const std::string& sheet) {
  std::set<std::string> values;
  std::string word;
  // Trims the ends of the collected word and stores it unless it is empty or a label. "(+4)" loses
  // the bracket at its end, then the bracket and plus at its front, and is stored as "4". A minus
  // is kept, so "-1" stays "-1".
  auto flush = [&] {
    while (!word.empty() && std::string("+:.)(").find(word.back()) != std::string::npos) word.pop_back();
    while (!word.empty() && std::string("+(").find(word.front()) != std::string::npos) word.erase(0, 1);
    // Labels are compared in lower case, but the value keeps its own case, so a failure message
    // shows it as the sheet has it.
    if (!word.empty() && !kTextSheetLabels.count(Lower(word))) values.insert(word);
    word.clear();
  };
  // The sheet is converted first so that its words match the UTF-8 of pdftotext. The separators
  // are ASCII and cannot occur inside a multi-byte character. "19-20/x2" splits at the slash into
  // "19-20" and "x2".
  for (char ch : Cp1252ToUtf8(sheet)) {
    if (std::string(" \r\n\f|=_*#[]/,").find(ch) != std::string::npos)
      flush();
    else
      word += ch;
  }
  // The last word may have no separator after it and would be lost without this call.
  flush();
  return values;
}

// True when some line of `layout` holds all `cells` in this order.
bool LineHolds(const std::string& layout, const std::vector<std::string>& cells) {
  std::istringstream in(layout);
  for (std::string line; std::getline(in, line);) {
    // Moves past each match, so the cells must follow one another without overlap: two cells "12"
    // need two 12s on the line. A cell is matched as a substring, so "4" is also found in "14";
    // the neighbouring cells narrow that down.
    std::size_t at = 0;
    bool all = true;
    for (const std::string& cell : cells) {
      // An empty value leaves nothing to look for on the line, so the cell makes no demand.
      if (cell.empty()) continue;
      const std::size_t found = line.find(cell, at);
      if (found == std::string::npos) {
        all = false;
        break;
      }
      at = found + cell.size();
    }
    if (all) return true;
  }
  return false;
}

// Sheet values are in the 8-bit code page while pdftotext writes UTF-8, so texts that may hold
// accented letters are converted before they are looked for.
std::string U(const std::string& text) { return Cp1252ToUtf8(text); }

// What Read learns about one PDF. Pages stays 0 and PageSize empty when pdfinfo's output lacks
// them, which then fails the caller's comparison.
struct TPdf {
  int Pages = 0;
  std::string PageSize;  // "595 x 842"
  std::string Layout;    // pdftotext -layout
  std::string Bbox;      // pdftotext -bbox
};

// Gives each test its own folder and character. The world is shared by the whole process, so it is
// emptied after each test.
class TypesetSheet : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = fs::temp_directory_path() / ("typeset-" + std::to_string(::getpid()) + "-" + test);
    // Clears what an aborted run with the same process id may have left behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A fixed seed makes whatever draws on the random numbers come out the same in every run.
    SeedRandom(11);
  }
  void TearDown() override {
    fs::remove_all(folder);
    World().Clear();
  }

  // The character of a case, loaded afresh.
  void Load(const std::string& source, bool everySpell) {
    std::string path = source;
    if (source == "worked example") {
      path = (folder / "aerin.json").string();
      // The temporary stream closes at the end of this statement, so the file is complete before
      // it is loaded.
      std::ofstream(path) << printtest::WorkedExampleJson();
    } else {
      path = printtest::DataFile(source);
    }
    std::string error;
    ASSERT_TRUE(printtest::LoadJsonCharacter(path, hero, error)) << source << ": " << error;
    if (everySpell) {
      // Guards the wizard cases against passing on a short sheet: if the class name matched
      // nothing, no spell would be learned and the count would be 0.
      ASSERT_GT(printtest::LearnEverySpell(hero, "Wizard"), 300);
    }
  }

  // Writes the sheet and reads it back at once. The file name is the same each time, so a second
  // call replaces the first PDF, while the returned texts stay valid. EXPECT is used because
  // ASSERT cannot stand in a function that returns a value.
  TPdf Pdf(const TSheetValues& values, TSheetPaper paper) {
    const fs::path file = folder / "sheet.pdf";
    QString error;
    EXPECT_TRUE(WriteCharacterSheetPdf(values, QString::fromStdString(file.string()), paper, error))
        << error.toStdString();
    return Read(file);
  }

  TPdf Read(const fs::path& file) {
    TPdf pdf;
    std::string info;
    EXPECT_EQ(Shell("pdfinfo " + Quoted(file), info, folder), 0) << info;
    std::smatch m;
    // The match refers into `info`, so that string must stay unchanged while `m` is in use.
    if (std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)"))) pdf.Pages = std::stoi(m[1]);
    if (std::regex_search(info, m, std::regex("Page size:\\s+([0-9.]+ x [0-9.]+) pts")))
      pdf.PageSize = m[1];
    // The final dash makes pdftotext write to standard output, where Shell picks it up.
    EXPECT_EQ(Shell("pdftotext -layout " + Quoted(file) + " -", pdf.Layout, folder), 0);
    EXPECT_EQ(Shell("pdftotext -bbox " + Quoted(file) + " -", pdf.Bbox, folder), 0);
    return pdf;
  }

  RecordingUserInterface ui;
  TCharacter hero;
  fs::path folder;
};

// One character to print. Both page limits are inclusive, and equal limits ask for an exact
// number.
struct TCase {
  const char* name;
  const char* source;
  bool everySpell;
  int minPages, maxPages;
};

const TCase kCases[] = {
    {"1st-level fighter", "fighter.json", false, 2, 2},
    {"worked example's elf ranger", "worked example", false, 2, 2},
    {"cleric/wizard with domains", "clericwizard.json", false, 2, 2},
    {"20th-level wizard with every spell", "archmage.json", true, 4, 9},
};

}  // namespace

// Checks in two steps. First each word of the text sheet must occur somewhere in the PDF; then the
// gathered values must stand together in their rows, which catches a number that is present but in
// the wrong place.
TEST_F(TypesetSheet, HoldsEveryValueOfTheTextSheet) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Load(c.source, c.everySpell);
    std::string text;
    // Producing the text comes before gathering, in the place where the other tests call
    // PrepareCharacterSheet.
    ASSERT_TRUE(CharacterSheetText(hero, text));
    const TSheetValues values = GatherSheetValues(hero);
    const TPdf pdf = Pdf(values, TSheetPaper::A4);
    EXPECT_GE(pdf.Pages, c.minPages);
    EXPECT_LE(pdf.Pages, c.maxPages);
    EXPECT_EQ(pdf.PageSize, "595 x 842");

    // Both sides are put in lower case, since the PDF sets some headings in capitals. Short values
    // such as "4" are easily found by chance here, hence the row checks below.
    const std::string found = Lower(Collapsed(pdf.Layout));
    for (const std::string& value : TextSheetValues(text))
      EXPECT_NE(found.find(Lower(value)), std::string::npos) << "missing from the PDF: " << value;

    // Rows keep their values on one line, in the order of their columns.
    const std::string& L = pdf.Layout;
    static const char* const kAbilities[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
    // A strength of 16 with a modifier of 3 asks for one line with STR, then 16, then the modifier
    // as Signed writes it.
    for (int i = 0; i < 6; ++i)
      EXPECT_TRUE(LineHolds(L, {kAbilities[i], std::to_string(values.Scores[i]), Signed(values.Modifiers[i])}))
          << kAbilities[i];
    // The bracket ties the last label to the row of the save, as the bare word could also match
    // other lines, such as a spell's saving throw.
    static const char* const kSaves[] = {"Fortitude", "Reflex", "Will ("};
    for (int i = 0; i < 3; ++i) {
      const auto& s = values.Saves[i];
      EXPECT_TRUE(LineHolds(L, {kSaves[i], Signed(s.Total), std::to_string(s.Base),
                                std::to_string(s.Ability), std::to_string(s.Misc)}))
          << kSaves[i];
    }
    EXPECT_TRUE(LineHolds(L, {"Melee", Signed(values.Melee), std::to_string(values.BaseAttack)}));
    EXPECT_TRUE(LineHolds(L, {"Ranged", Signed(values.Ranged), std::to_string(values.BaseAttack)}));
    EXPECT_TRUE(LineHolds(L, {"Grapple", Signed(values.Grapple)}));
    // The three boxes stand side by side, so their headings share one line of the layout, and so
    // do their totals in the next check.
    EXPECT_TRUE(LineHolds(L, {"HIT POINTS", "ARMOR CLASS", "INITIATIVE"}));
    EXPECT_TRUE(LineHolds(L, {std::to_string(values.HitPoints.Total), std::to_string(values.ArmorClass.Total),
                              Signed(values.Initiative.Total)}));
    for (const TSheetWeapon& w : values.Weapons)
      EXPECT_TRUE(LineHolds(L, {U(w.Name), U(w.Attack), U(w.Damage), U(w.Critical), U(w.Range),
                                U(w.Weight), U(w.Size)}))
          << w.Name;
    // Totals and ranks go through RealText because std::to_string would write a real number such
    // as 2.5 as 2.500000.
    for (const TSheetSkillGroup& group : values.Skills)
      for (const TSheetSkill& s : group.Rows)
        EXPECT_TRUE(LineHolds(L, {U(s.Name), s.Key, RealText(s.Total), std::to_string(s.KeyModifier),
                                  RealText(s.Ranks), std::to_string(s.Misc)}))
            << s.Name;
    for (const std::string& feat : values.Feats) EXPECT_TRUE(LineHolds(L, {U(feat)})) << feat;
    for (const TSheetSpellClass& cls : values.Spellcasting)
      for (const TSheetSpellGroup& group : cls.Groups)
        for (const TSheetSpell& s : group.Spells)
          EXPECT_TRUE(LineHolds(L, {U(s.Name), U(s.School), U(s.Save), U(s.Components)})) << s.Name;
    EXPECT_TRUE(LineHolds(L, {"Money:", std::to_string(values.Platinum) + " pp",
                              std::to_string(values.Gold) + " gp", std::to_string(values.Silver) + " sp",
                              std::to_string(values.Copper) + " cp"}));
    // The next case loads its own world into World(), so this one is emptied first. It has to wait
    // until the checks above are done.
    World().Clear();
  }
}

// The spells per day of each spellcasting class, with known spells and save
// DCs, as a row per level under the class's name.
TEST_F(TypesetSheet, ShowsSpellsPerDayOfEachCastingClass) {
  Load("clericwizard.json", false);
  // Preparation has to come before the values are gathered from the character.
  ASSERT_TRUE(PrepareCharacterSheet(hero));
  const TSheetValues values = GatherSheetValues(hero);
  const TPdf pdf = Pdf(values, TSheetPaper::A4);
  EXPECT_EQ(pdf.Pages, 2);
  // Counts the classes really checked. Without it the test would pass even if every table were
  // empty and the loop skipped them all.
  int casting = 0;
  for (const TSheetSpellClass& cls : values.Spellcasting) {
    if (cls.Table.empty()) continue;
    ++casting;
    // This character casts only as cleric and wizard, so a class that is not the cleric must be
    // the wizard.
    EXPECT_NE(pdf.Layout.find(Lower(cls.Name) == "cleric" ? "CLERIC SPELLS" : "WIZARD SPELLS"),
              std::string::npos);
    std::vector<std::string> perDay{"Per day"}, dc{"Save DC"};
    for (const TSheetSpellSlots& level : cls.Table) {
      // The sheet prints a dash for a level without spells. The dash has to be asked for here,
      // because LineHolds skips empty cells and would not notice a missing one.
      perDay.push_back(level.PerDay.empty() ? "-" : level.PerDay);
      dc.push_back(std::to_string(level.DC));
    }
    EXPECT_TRUE(LineHolds(pdf.Layout, perDay)) << cls.Name;
    EXPECT_TRUE(LineHolds(pdf.Layout, dc)) << cls.Name;
  }
  EXPECT_EQ(casting, 2);
  // The cleric's domain slot: "+1" after the spells of each level from the first.
  const TSheetSpellClass& cleric = values.Spellcasting[0];
  // Entry 0 is spell level 0 and entry 1 the first level, so two entries must exist before the
  // next line reads the second. The cleric is expected as the first spellcasting class.
  ASSERT_GE(cleric.Table.size(), 2u);
  EXPECT_NE(cleric.Table[1].PerDay.find("+1"), std::string::npos) << cleric.Table[1].PerDay;
}

TEST_F(TypesetSheet, LetterPaperAndNothingOutsideThePrintableArea) {
  // The wizard with every spell has the longest sheet of the cases, which makes it the hardest to
  // keep inside the margins.
  Load("archmage.json", true);
  ASSERT_TRUE(PrepareCharacterSheet(hero));
  const TSheetValues values = GatherSheetValues(hero);
  for (TSheetPaper paper : {TSheetPaper::A4, TSheetPaper::Letter}) {
    const TPdf pdf = Pdf(values, paper);
    // The size is taken in points, the unit in which pdftotext gives its boxes, so the two can be
    // compared directly.
    const QSizeF size = SheetPageSize(paper).size(QPageSize::Point);
    EXPECT_EQ(pdf.PageSize, paper == TSheetPaper::A4 ? "595 x 842" : "612 x 792");
    // Every word lies inside the half-inch margins and is large enough to read.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)")re");
    int words = 0;
    for (auto it = std::sregex_iterator(pdf.Bbox.begin(), pdf.Bbox.end(), word); it != std::sregex_iterator(); ++it) {
      ++words;
      // The boxes are measured from the top left corner, so x0 and y0 test the left and upper
      // margins, x1 and y1 the right and lower ones.
      const double x0 = std::stod((*it)[1]), y0 = std::stod((*it)[2]);
      const double x1 = std::stod((*it)[3]), y1 = std::stod((*it)[4]);
      // Half an inch is 36 points, and the limit of 35 leaves one point of tolerance. On Letter
      // paper the right limit is 612 - 35 = 577.
      ASSERT_GE(x0, 35.0);
      ASSERT_GE(y0, 35.0);
      ASSERT_LE(x1, size.width() - 35.0);
      ASSERT_LE(y1, size.height() - 35.0);
      // Readable: no word set smaller than the 6.5 pt of the captions (a word's
      // box is about 1.16 times its type size high).
      ASSERT_GE(y1 - y0, 7.5) << "too small: " << it->str();
    }
    // Shows that the pattern matched at all; with no words found, none of the checks in the loop
    // would have run.
    EXPECT_GT(words, 2000);
    // The footer counts the pages.
    EXPECT_NE(pdf.Layout.find("Page " + std::to_string(pdf.Pages) + " of " + std::to_string(pdf.Pages)),
              std::string::npos);
  }
}

// A long history goes on over further pages, line by line, its heading
// repeated; no line is lost.
TEST_F(TypesetSheet, LongTextsFlowOntoFurtherPages) {
  Load("fighter.json", false);
  std::string history;
  // The numbers make each line unique: "Year 1 of" does not occur in "Year 11 of", so a lost line
  // cannot hide behind another one.
  for (int i = 1; i <= 150; ++i) history += "Year " + std::to_string(i) + " of the long march north.\r\n";
  hero.History = history;
  ASSERT_TRUE(PrepareCharacterSheet(hero));
  const TPdf pdf = Pdf(GatherSheetValues(hero), TSheetPaper::A4);
  // The same fighter needs exactly two pages without the history, so at least two more must come
  // from the text.
  EXPECT_GE(pdf.Pages, 4);
  for (int i = 1; i <= 150; ++i)
    EXPECT_TRUE(LineHolds(pdf.Layout, {"Year " + std::to_string(i) + " of the long march north."})) << i;
  EXPECT_NE(pdf.Layout.find("HISTORY (continued)"), std::string::npos);
}

// A list entry wider than its column goes on under itself, indented, at the
// list's own type size, instead of being squeezed or running out of the column.
TEST_F(TypesetSheet, LongListEntriesWrapInTheirColumn) {
  Load("fighter.json", false);
  ASSERT_TRUE(PrepareCharacterSheet(hero));
  TSheetValues values = GatherSheetValues(hero);
  const std::string feat = "Quelling Zweihander Mastery (Glimmering Northern Marches, Reforged, Twiceblessed)";
  const std::string race = "Stonecunning: +2 on Search checks to notice unusual stonework, noticed "
                           "whenever passing within tenfold";
  // The long texts go into the gathered values, not the character, so no such feat has to exist in
  // the world.
  values.Feats.insert(values.Feats.begin(), feat);
  values.RaceAbilities = {"Dwarf abilities", {race}};
  const TPdf pdf = Pdf(values, TSheetPaper::A4);

  // A word of the PDF with its box in points, Y growing downwards, so a larger Y0 means a lower
  // row.
  struct TWord {
    std::string Text;
    double X0, Y0, X1, Y1;
  };
  std::vector<TWord> words;
  const std::regex pattern(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(pdf.Bbox.begin(), pdf.Bbox.end(), pattern); it != std::sregex_iterator(); ++it)
    words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                     std::stod((*it)[4])});
  // The first word `text` from position `from` on; `from` moves past it.
  auto find = [&](const std::string& text, std::size_t& from) {
    // On success `from` ends just past the word returned. On failure it ends at the end of the
    // list, so later searches from it fail too, and the word returned is empty with a box of
    // zeros.
    for (; from < words.size(); ++from)
      if (words[from].Text == text) return words[from++];
    ADD_FAILURE() << "no word " << text;
    return TWord{};
  };
  std::size_t at = 0;
  // Its height is the measure for the long entries: had they been set smaller to fit, their boxes
  // would be lower than this one.
  const TWord power = find("Power", at);  // a feat row of the usual size
  for (const std::string& entry : {feat, race}) {
    SCOPED_TRACE(entry);
    std::vector<TWord> mine;
    std::istringstream in(entry);
    std::size_t from = 0;
    // Each word is sought after the one before it, so a common word such as "on" is matched behind
    // "Stonecunning:" and not somewhere earlier in the PDF.
    for (std::string w; in >> w;) mine.push_back(find(w, from));
    const TWord first = mine.front();
    // Starts far above any real distance, so the first word on a lower row replaces it.
    double indent = 1e9;
    int below = 0;
    for (const TWord& w : mine) {
      // Inside the page's right margin, at the list's size.
      EXPECT_LE(w.X1, 595 - 35.0) << w.Text;
      EXPECT_NEAR(w.Y1 - w.Y0, power.Y1 - power.Y0, 0.2) << w.Text;
      // Words of one row share nearly the same top edge; five points more means that the word
      // stands on a later row.
      if (w.Y0 > first.Y0 + 5) {
        ++below;
        // The smallest distance belongs to the words that begin the lower rows, since the others
        // stand further right.
        indent = std::min(indent, w.X0 - first.X0);
      }
    }
    EXPECT_GT(below, 0) << "the entry goes on on a row below";
    // The rows after the first start indented under it.
    EXPECT_GT(indent, 6);
    // Also fails when nothing wrapped, as the indent then still has its huge starting value.
    EXPECT_LT(indent, 10);
  }
}

// Identical items are one entry with their number and the weight of them
// all; a bow's row notes that it takes both hands.
TEST_F(TypesetSheet, StacksIdenticalItemsAndNotesBothHands) {
  Load("fighter.json", false);
  // Taken before buying, so that the name and weight of the single item are settled first.
  const TDNDItem* bedroll = hero.Inventory.Items(1);
  ASSERT_EQ(bedroll->GetName(), "Bedroll");
  ASSERT_GT(bedroll->Weight, 0);
  // Two more on top of the one already carried make the three expected below.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(hero.Buy(bedroll, true));
  ASSERT_TRUE(PrepareCharacterSheet(hero));
  const TSheetValues values = GatherSheetValues(hero);
  // Still two entries after buying: the new bedrolls must join the existing one and not add rows
  // of their own.
  ASSERT_EQ(values.Inventory.size(), 2u);
  EXPECT_EQ(values.Inventory[1].Count, 3);
  EXPECT_EQ(values.Inventory[1].Weight, 3 * hero.Inventory.Items(1)->Weight);
  std::vector<std::string> notes;
  for (const TSheetWeapon& w : values.Weapons) notes.push_back(w.Name + ": " + w.Notes);
  // Compares the whole list, so the order of the weapons counts, and a note on any row but the
  // crossbow's fails.
  EXPECT_EQ(notes, (std::vector<std::string>{"Strike, unarmed: ", "Longsword: ", "Crossbow, light: both hands"}));

  const TPdf pdf = Pdf(values, TSheetPaper::A4);
  EXPECT_TRUE(LineHolds(pdf.Layout, {"Bedroll x3", std::to_string(values.Inventory[1].Weight)})) << pdf.Layout;
  EXPECT_TRUE(LineHolds(pdf.Layout, {"Crossbow, light", "both hands"}));
}

TEST_F(TypesetSheet, PaperNames) {
  TSheetPaper paper = TSheetPaper::A4;
  // The variable holds the other paper before each successful call, so the comparison proves that
  // the call has set it. Between them the two spellings also show that names are taken in upper or
  // lower case.
  EXPECT_TRUE(ParseSheetPaper(QStringLiteral("Letter"), paper));
  EXPECT_EQ(paper, TSheetPaper::Letter);
  EXPECT_TRUE(ParseSheetPaper(QStringLiteral("a4"), paper));
  EXPECT_EQ(paper, TSheetPaper::A4);
  EXPECT_FALSE(ParseSheetPaper(QStringLiteral("legal"), paper));
  // A refused name must leave the variable as it was.
  EXPECT_EQ(paper, TSheetPaper::A4);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(DefaultSheetPaper(), TSheetPaper::Letter);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(DefaultSheetPaper(), TSheetPaper::A4);
  // The default locale belongs to the whole process, so later tests must not inherit the German
  // one.
  QLocale::setDefault(QLocale::c());
}

// A failed write leaves the older file as it was.
TEST_F(TypesetSheet, AnUnwritableFolderKeepsNothingHalfWritten) {
  Load("fighter.json", false);
  ASSERT_TRUE(PrepareCharacterSheet(hero));
  QString error;
  EXPECT_FALSE(WriteCharacterSheetPdf(GatherSheetValues(hero),
                                      QString::fromStdString((folder / "no/such/folder/x.pdf").string()),
                                      TSheetPaper::A4, error));
  EXPECT_FALSE(error.isEmpty());
  const fs::path old = folder / "old.pdf";
  std::ofstream(old) << "older sheet";
  // Takes away the right to create files in the folder, while old.pdf itself remains writable. A
  // writer that simply opened the old file would succeed here, so the expected failure shows that
  // it goes through a new file in the same folder.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(folder.c_str(), W_OK) != 0) {  // root writes anywhere
    EXPECT_FALSE(WriteCharacterSheetPdf(GatherSheetValues(hero), QString::fromStdString(old.string()),
                                        TSheetPaper::A4, error));
    EXPECT_EQ(printtest::ReadText(old.string()), "older sheet");
  }
  // TearDown uses the form of remove_all that throws, so the folder must be writable again by
  // then.
  fs::permissions(folder, fs::perms::owner_all);
}

// ---- the command-line tool ------------------------------------------------------------------

TEST_F(TypesetSheet, CommandLineToolWritesThePdfWithoutADisplay) {
  const fs::path cli = fs::path(TEST_BIN_DIR) / "tamsholt3e-cli";
  // Removes the display variables and also the offscreen setting that main puts into the
  // environment, since the tool would inherit it. The tool has to manage without either.
  const std::string tool = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Quoted(cli) + " sheet ";
  const std::string input = Quoted(printtest::DataFile("fighter.json")) + " --campaigns " +
                            Quoted(fs::path(TEST_BIN_DIR) / "campaigns");
  std::string out;
  ASSERT_EQ(Shell(tool + input + " --pdf " + Quoted(folder / "f.pdf") + " --paper letter", out, folder), 0) << out;
  // Shell also collects standard error, so this means that a successful run prints no warnings
  // either.
  EXPECT_EQ(out, "");
  TPdf pdf = Read(folder / "f.pdf");
  EXPECT_EQ(pdf.Pages, 2);
  EXPECT_EQ(pdf.PageSize, "612 x 792");
  EXPECT_NE(pdf.Layout.find("Brunhild Ironfist"), std::string::npos);

  // With -o as well, the text sheet comes too, unchanged.
  ASSERT_EQ(Shell(tool + input + " --pdf " + Quoted(folder / "g.pdf") + " --paper A4 -o " +
                      Quoted(folder / "g.txt"), out, folder), 0) << out;
  EXPECT_EQ(Read(folder / "g.pdf").PageSize, "595 x 842");
  // Without --pdf and -o the text sheet goes to standard output, which gives the reference for the
  // file written above.
  ASSERT_EQ(Shell(tool + input, out, folder), 0);
  EXPECT_EQ(printtest::ReadText((folder / "g.txt").string()), out);

  // Exit code 2 marks a wrong command line, here and in the two cases below, and the reason is
  // found in `out`.
  EXPECT_EQ(Shell(tool + input + " --pdf " + Quoted(folder / "h.pdf") + " --paper legal", out, folder), 2);
  EXPECT_NE(out.find("unknown paper \"legal\" (a4 or letter)"), std::string::npos) << out;
  // The option stands last, so nothing follows that could be its value.
  EXPECT_EQ(Shell(tool + input + " --pdf", out, folder), 2);
  EXPECT_NE(out.find("--pdf needs a value"), std::string::npos) << out;
  EXPECT_EQ(Shell(tool + input + " --paper a4", out, folder), 2);
  EXPECT_NE(out.find("--paper needs --pdf"), std::string::npos) << out;
  // The unknown paper must be refused before any file is created.
  EXPECT_FALSE(fs::exists(folder / "h.pdf"));
}

int main(int argc, char** argv) {
  // Has to come before the application object, which chooses its platform when it is constructed.
  // With "offscreen" the tests need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Must exist before any sheet is typeset, because Qt's font handling needs it, and it lives
  // until all tests have run.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
