/*
 * Collects texts and ruled lines as entries on a 1-based character grid and turns them into a
 * paged text file. The Add methods only record an entry for the current page, so bad coordinates
 * go unnoticed until Render draws the entries onto blank pages, in the order they were added, and
 * throws for what lies outside. WriteToFile renders before it touches the file, and the export
 * class wraps that in choosing, writing and opening. Positions count single bytes, and the
 * conversion to UTF-8 comes only after a page is complete.
 */
#include "sheet/DNDOutput.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "model/DNDFile.h"
#include "model/DNDText.h"
#include "model/DNDUserInterface.h"

// Accepts any range: one that ends before it starts draws nothing, and one that leaves the page
// makes Render throw.
void TDNDOutput::AddHorizontalLine(int firstColumn, int lastColumn, int row) {
  TEntry e;
  e.Text = std::string(1, HorizontalLineChar);
  e.Column = firstColumn;
  e.LineEnd = lastColumn;
  e.Row = row;
  e.Page = CurrentPage;
  e.Kind = KindHorizontalLine;
  Entries.push_back(std::move(e));
}

// LineEnd holds a row here, not a column as for horizontal lines.
void TDNDOutput::AddVerticalLine(int column, int firstRow, int lastRow) {
  TEntry e;
  e.Text = std::string(1, VerticalLineChar);
  e.Column = column;
  e.Row = firstRow;
  e.LineEnd = lastRow;
  e.Page = CurrentPage;
  e.Kind = KindVerticalLine;
  Entries.push_back(std::move(e));
}

// The kind is stored unchecked; Draw skips an entry whose kind it does not know.
void TDNDOutput::AddText(int column, int row, std::uint8_t kind, const std::string& text) {
  TEntry e;
  e.Text = text;
  e.Column = column;
  e.Row = row;
  e.Page = CurrentPage;
  e.Kind = kind;
  Entries.push_back(std::move(e));
}

namespace {
using TPage = std::vector<std::string>;

// Takes long long so that a column plus a text length, added up by the caller, cannot overflow
// before it is compared.
bool Inside(long long row, long long column) {
  return row >= 1 && row <= TDNDOutput::PageRows && column >= 1 &&
         column <= TDNDOutput::PageColumns;
}

// Control characters would break the page apart; they print as blanks.
char Printable(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
  // letters would turn into blanks.
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
}

// Does no range check; the position must have passed Inside first.
void Put(TPage& page, long long row, long long column, char c) {
  page[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = Printable(c);
}

[[noreturn]] void Fail(const TEntry& e) {
  throw TOutputError("Entry \"" + e.Text + "\" at row " + std::to_string(e.Row) + ", column " +
                     std::to_string(e.Column) + " lies outside the page");
}

void Draw(TPage& page, const TEntry& e) {
  switch (e.Kind) {
    case TDNDOutput::KindText: {
      // Last column used: 5 characters from column 75 end at 79 and still fit.
      const long long end = static_cast<long long>(e.Column) + static_cast<long long>(e.Text.size()) - 1;
      // Comes before the range checks, so an empty text is harmless wherever it is placed.
      if (e.Text.empty()) break;
      if (Inside(e.Row, e.Column) && end <= TDNDOutput::PageColumns) {
        std::string& line = page[static_cast<std::size_t>(e.Row - 1)];
        for (std::size_t k = 0; k < e.Text.size(); ++k)
          line[static_cast<std::size_t>(e.Column - 1) + k] = Printable(e.Text[k]);
        break;
      }
      // Character by character, so that the messages name the first one outside.
      for (std::size_t k = 0; k < e.Text.size(); ++k) {
        const char c = e.Text[k];
        const long long column = static_cast<long long>(e.Column) + static_cast<long long>(k);
        bool reported = false;
        // Only positions past the bottom or the right edge show a message. A row or column below 1
        // throws without one.
        if (e.Row > TDNDOutput::PageRows) {
          UserInterface().ShowError("Out of range row " + std::string(1, c) +
                                      std::to_string(e.Row) + " " + std::to_string(e.Column));
          reported = true;
        }
        if (column > TDNDOutput::PageColumns) {
          UserInterface().ShowError("Out of range col " + std::string(1, c));
          reported = true;
        }
        if (reported || !Inside(e.Row, column)) Fail(e);
        Put(page, e.Row, column, c);
      }
      break;
    }
    case TDNDOutput::KindHorizontalLine:
      if (e.LineEnd < e.Column) break;  // an empty range draws nothing
      // Checking both ends is enough, because all columns between them lie in the same row.
      if (e.Text.empty() || !Inside(e.Row, e.Column) || !Inside(e.Row, e.LineEnd)) Fail(e);
      for (long long c = e.Column; c <= e.LineEnd; ++c) Put(page, e.Row, c, e.Text[0]);
      break;
    case TDNDOutput::KindVerticalLine:
      if (e.LineEnd < e.Row) break;
      if (e.Text.empty() || !Inside(e.Row, e.Column) || !Inside(e.LineEnd, e.Column)) Fail(e);
      for (long long r = e.Row; r <= e.LineEnd; ++r) Put(page, r, e.Column, e.Text[0]);
      break;
    // Unknown kinds are ignored, not treated as errors.
    default:
      break;
  }
}
}  // namespace

std::string TDNDOutput::Render() const {
  std::string out;
  // A negative page number counts as 0, so at least one page comes out, blank if it has no
  // entries.
  const std::int32_t last = CurrentPage > 0 ? CurrentPage : 0;
  // Room for 60 lines of 79 characters plus CR LF and a form feed, 4861 bytes a page. It is only
  // an estimate: converted letters can take more, and the string then grows.
  out.reserve((static_cast<std::size_t>(last) + 1) * (PageRows * (PageColumns + 2) + 1));
  // The entries of each page in the order they were added.
  std::vector<std::vector<const TEntry*>> byPage(static_cast<std::size_t>(last) + 1);
  // Entries on a page below 0 or beyond the last one are skipped without an error.
  for (const TEntry& e : Entries)
    if (e.Page >= 0 && e.Page <= last) byPage[static_cast<std::size_t>(e.Page)].push_back(&e);
  TPage page;
  for (std::int32_t p = 0; p <= last; ++p) {
    page.assign(PageRows, std::string(PageColumns, ' '));
    for (const TEntry* e : byPage[static_cast<std::size_t>(p)]) Draw(page, *e);
    for (const std::string& line : page) {
      bool plain = true;
      // Pure ASCII lines are the same in both encodings and are copied as they are. Other lines
      // are converted only here, because a letter of several bytes would upset the one byte per
      // column that drawing relies on.
      for (char c : line) plain = plain && static_cast<unsigned char>(c) < 0x80;
      out += plain ? line : Cp1252ToUtf8(line);
      out += "\r\n";
    }
    // Stands between pages, so the file does not end in a form feed.
    if (p < last) out += '\f';
  }
  return out;
}

void TDNDOutput::WriteToFile(const std::string& path) const {
  // A sheet can be exported again at any time, so it is not flushed to disk.
  std::string error;
  // Render runs before the call, so a layout error throws while the file is still untouched.
  if (!WriteFileSafely(path, Render(), error, false))
    throw TOutputError("Cannot write " + path + ": " + error);
}

void TDNDTextOutput::Output() {
  // Cleared first, so a cancelled or failed export does not leave the path of an earlier one
  // behind.
  WrittenPath.clear();
  if (!ChooseFile) return;
  const std::string path = ChooseFile(Folder, SuggestedName);
  if (path.empty()) return;
  try {
    WriteToFile(path);
  } catch (const std::exception&) {  // whatever went wrong, the player hears the same
    UserInterface().ShowError("Unable to save " + path);
    return;
  }
  // Set before the file is opened, so the hook already finds the path in place.
  WrittenPath = path;
  if (OpenFile) OpenFile(path);
}

// Works byte by byte and turns each refused character into one underscore: "A/B: C" becomes "A_B_
// C.txt". Bytes from 0x80 up stay as they are.
std::string SheetFileName(const std::string& characterName) {
  if (characterName.empty()) return std::string();
  std::string name = characterName;
  // Characters that would make the name a path, or that Windows refuses.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20)
      c = '_';
  return name + ".txt";
}
