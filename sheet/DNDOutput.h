#pragma once
// Fixed text pages of 60 rows by 79 columns, filled with placed texts and
// ruled lines and rendered page by page into a text file.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// One placed item. Coordinates are 1-based.
struct TEntry {
  std::string Text;          // the text, or the line character (first one drawn)
  std::int32_t Column = 0;   // first column (text, horizontal line) or the column (vertical line)
  std::int32_t Row = 0;      // row (text, horizontal line) or first row (vertical line)
  std::int32_t LineEnd = 0;  // last column (horizontal) or last row (vertical); 0 for text
  std::int32_t Page = 0;
  std::uint8_t Kind = 0;     // 0 text, 2 horizontal line, 3 vertical line; others never drawn
};

// Rendering failed: something lies outside the page.
class TOutputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TDNDOutput {
public:
  static constexpr int PageRows = 60;
  static constexpr int PageColumns = 79;
  static constexpr char HorizontalLineChar = '=';
  static constexpr char VerticalLineChar = '|';

  enum : std::uint8_t { KindText = 0, KindHorizontalLine = 2, KindVerticalLine = 3 };

  TDNDOutput() = default;
  virtual ~TDNDOutput() = default;

  void AddHorizontalLine(int firstColumn, int lastColumn, int row);
  void AddVerticalLine(int column, int firstRow, int lastRow);
  void AddText(int column, int row, std::uint8_t kind, const std::string& text);
  void NewPage() { ++CurrentPage; }

  // All pages as UTF-8 text: 60 lines of 79 characters each, CR LF after
  // every line, a form feed starting each later page. A character outside the
  // page shows "Out of range row "/"Out of range col " (for rows above 60 and
  // columns above 79) and throws TOutputError.
  std::string Render() const;

  // Renders and writes to `path` through a temporary file beside it, so a
  // failed export never leaves a half-written sheet nor destroys an older
  // file. Throws TOutputError when rendering or writing fails.
  void WriteToFile(const std::string& path) const;

  // Hands the finished pages to the user; nothing here.
  virtual void Output() {}

  std::vector<TEntry> Entries;
  std::int32_t CurrentPage = 0;
};

// The export: asks for a file, writes it, opens it. The windows install the
// two hooks (save dialog, desktop open); without a chooser nothing is written.
class TDNDTextOutput : public TDNDOutput {
public:
  // Returns the chosen path, or empty when the player cancels.
  using TChooseFile =
      std::function<std::string(const std::string& folder, const std::string& suggestedName)>;
  using TOpenFile = std::function<void(const std::string& path)>;

  // Writes to the chosen file; on failure shows "Unable to save " + the file.
  // The written file is opened only when it was written.
  void Output() override;

  std::string Folder;         // initial folder of the dialog
  std::string SuggestedName;  // character name + ".txt", or empty
  TChooseFile ChooseFile;
  TOpenFile OpenFile;
  std::string WrittenPath;    // set after a successful Output
};

// Default file name for a character's sheet: the name followed by ".txt",
// empty for a nameless character.
std::string SheetFileName(const std::string& characterName);
