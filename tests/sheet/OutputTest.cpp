/*
 * Checks how text and lines placed by column and row become pages of 60 rows by 79 columns, and
 * how the finished pages reach a file. A typical test adds entries to an output, renders it and
 * compares the split lines, so page p, row r is found at index (p - 1) * 60 + r - 1. Positions are
 * checked when rendering, not when adding, which is why the bad ones throw from Render or
 * WriteToFile. RecordingUserInterface is never handed to the output, yet it collects the messages,
 * so it has to be constructed before the call that may report something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "sheet/DNDOutput.h"
#include "support/RecordingUserInterface.h"

namespace {
// The rendered text split into lines (CR LF removed; a form feed stays at the
// start of the line it begins).
std::vector<std::string> Lines(const std::string& text) {
  // Text that ends in CR LF gives no empty last line: "a\r\nb\r\n" yields two lines, because start
  // then equals the size. A tail without CR LF is still returned as a line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as it is on disk, so the result can be compared byte for byte with
  // Render().
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id and the test name keep parallel runs and tests apart. It needs a running test,
// and two of them in one test would share a folder, the second wiping the first.
class TempDir {
public:
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("sheet-output-" + std::to_string(::getpid()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};
}  // namespace

TEST(Output, EmptyOutputIsOneBlankPage) {
  TDNDOutput out;
  const std::string text = out.Render();
  // Each row is 79 blanks plus CR LF, 81 bytes, so a page takes 4860.
  EXPECT_EQ(text.size(), 60u * 81u);
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 60u);
  for (const auto& line : lines) EXPECT_EQ(line, std::string(79, ' '));
  EXPECT_EQ(text.find('\f'), std::string::npos);
}

TEST(Output, LaterPagesStartWithAFormFeed) {
  TDNDOutput out;
  out.AddText(1, 1, 0, "one");
  out.NewPage();
  out.AddText(1, 1, 0, "two");
  out.NewPage();
  out.AddText(3, 60, 0, "three");
  const std::string text = out.Render();
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 180u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
  EXPECT_EQ(lines[0].substr(0, 3), "one");
  EXPECT_EQ(lines[60].substr(0, 4), "\ftwo");
  EXPECT_EQ(lines[120][0], '\f');
  EXPECT_EQ(lines[120].size(), 80u);
  // Column 3 leaves two blanks in front: 2 + 5 + 72 = 79.
  EXPECT_EQ(lines[179], "  three" + std::string(72, ' '));
  // Every line is 79 characters, apart from the form feed that leads a page.
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].size(), (i == 60 || i == 120) ? 80u : 79u) << "line " << i + 1;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(Output, LaterEntriesOverwriteEarlierOnes) {
  TDNDOutput out;
  out.AddText(5, 2, 0, "abcdef");
  // "abcdef" covers columns 5 to 10, so XY from column 7 replaces c and d.
  out.AddText(7, 2, 0, "XY");
  // Crossing lines: the one drawn last wins at the crossing.
  out.AddVerticalLine(10, 4, 8);
  out.AddHorizontalLine(8, 12, 6);
  out.AddHorizontalLine(20, 24, 6);
  out.AddVerticalLine(22, 4, 8);
  const auto lines = Lines(out.Render());
  EXPECT_EQ(lines[1].substr(0, 12), "    abXYef  ");
  EXPECT_EQ(lines[5].substr(7, 5), "=====");
  EXPECT_EQ(lines[3][9], '|');
  EXPECT_EQ(lines[7][9], '|');
  // Both ends of a line are inclusive: the vertical one still shows in row 8 and is gone in row 9.
  EXPECT_EQ(lines[8][9], ' ');
  EXPECT_EQ(lines[5].substr(19, 5), "==|==");
  EXPECT_EQ(lines[2][21], ' ');
  EXPECT_EQ(lines[3][21], '|');
}

// An entry belongs to the page that is current when it is added; NewPage does not touch earlier
// ones.
TEST(Output, EntriesStayOnTheirPage) {
  TDNDOutput out;
  out.AddHorizontalLine(1, 79, 1);
  out.NewPage();
  out.AddText(1, 1, 0, "x");
  const auto lines = Lines(out.Render());
  EXPECT_EQ(lines[0], std::string(79, '='));
  EXPECT_EQ(lines[60], "\fx" + std::string(78, ' '));
}

TEST(Output, UnknownKindsAreStoredButNotDrawn) {
  TDNDOutput out;
  out.AddText(1, 1, 1, "hidden");
  // Row 99 would throw for kind 0, but an entry that is not drawn is not checked either.
  out.AddText(1, 99, 7, "far away");
  ASSERT_EQ(out.Entries.size(), 2u);
  EXPECT_EQ(out.Entries[0].Kind, 1);
  EXPECT_EQ(Lines(out.Render())[0], std::string(79, ' '));
}

TEST(Output, EntriesRecordTheirFields) {
  TDNDOutput out;
  out.NewPage();
  out.AddHorizontalLine(3, 9, 12);
  out.AddVerticalLine(17, 5, 11);
  ASSERT_EQ(out.Entries.size(), 2u);
  const TEntry& h = out.Entries[0];
  EXPECT_EQ(h.Text, "=");
  EXPECT_EQ(h.Column, 3);
  // LineEnd is the last column of a horizontal line but the last row of a vertical one.
  EXPECT_EQ(h.LineEnd, 9);
  EXPECT_EQ(h.Row, 12);
  // Pages count from 0 here, while rows and columns count from 1.
  EXPECT_EQ(h.Page, 1);
  EXPECT_EQ(h.Kind, 2);
  const TEntry& v = out.Entries[1];
  EXPECT_EQ(v.Text, "|");
  EXPECT_EQ(v.Column, 17);
  EXPECT_EQ(v.Row, 5);
  EXPECT_EQ(v.LineEnd, 11);
  EXPECT_EQ(v.Kind, 3);
}

TEST(Output, TextMayReachTheLastColumnButNotBeyond) {
  {
    RecordingUserInterface ui;
    TDNDOutput out;
    out.AddText(75, 60, 0, "abcde");
    EXPECT_EQ(Lines(out.Render())[59].substr(74), "abcde");
    EXPECT_TRUE(ui.messages.empty());
  }
  {
    RecordingUserInterface ui;
    TDNDOutput out;
    // Columns 75 to 79 take "abcde"; F would land in column 80 and is the character the message
    // names.
    out.AddText(75, 3, 0, "abcdeF");
    EXPECT_THROW(out.Render(), TOutputError);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Out of range col F"});
  }
}

TEST(Output, RowBelowThePageFails) {
  RecordingUserInterface ui;
  TDNDOutput out;
  out.AddText(12, 61, 0, "Qx");
  EXPECT_THROW(out.Render(), TOutputError);
  // The message holds the character, the row and then the column. Rendering stops at the first bad
  // character, so x adds no second message.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Out of range row Q61 12"});
}

TEST(Output, OtherPositionsOutsideThePageFailWithoutAMessage) {
  struct Case {
    const char* what;
    std::function<void(TDNDOutput&)> add;
  };
  const Case cases[] = {
      {"row 0", [](TDNDOutput& o) { o.AddText(1, 0, 0, "a"); }},
      {"column 0", [](TDNDOutput& o) { o.AddText(0, 1, 0, "a"); }},
      {"horizontal past 79", [](TDNDOutput& o) { o.AddHorizontalLine(70, 80, 2); }},
      {"horizontal on row 61", [](TDNDOutput& o) { o.AddHorizontalLine(1, 79, 61); }},
      {"vertical past 60", [](TDNDOutput& o) { o.AddVerticalLine(5, 50, 61); }},
      {"vertical in column 80", [](TDNDOutput& o) { o.AddVerticalLine(80, 1, 2); }},
      {"line without a character",
       [](TDNDOutput& o) {
         o.AddHorizontalLine(1, 5, 1);
         // The line itself lies within the page, so the missing character alone causes the
         // failure.
         o.Entries.back().Text.clear();
       }},
  };
  for (const Case& c : cases) {
    // A new recorder for each case keeps one case's messages out of the next.
    RecordingUserInterface ui;
    TDNDOutput out;
    c.add(out);
    EXPECT_THROW(out.Render(), TOutputError) << c.what;
    EXPECT_TRUE(ui.messages.empty()) << c.what;
  }
}

TEST(Output, TextIsWrittenAsUtf8AndCountsCharacters) {
  TDNDOutput out;
  out.AddText(1, 1, 0, "Ren\xE9\x80");  // e acute and the euro sign in 8-bit text
  out.AddText(79, 1, 0, "\xFC");        // one character in the last column
  const auto lines = Lines(out.Render());
  // Width is counted in characters, not bytes: 5 + 73 + 1 = 79 columns, though the UTF-8 line
  // takes 83 bytes.
  EXPECT_EQ(lines[0], "Ren\xC3\xA9\xE2\x82\xAC" + std::string(73, ' ') + "\xC3\xBC");
}

// Each control character turns into exactly one blank, so what follows keeps its column and the
// page keeps its 60 rows.
TEST(Output, ControlCharactersInTextPrintAsBlanks) {
  TDNDOutput out;
  out.AddText(1, 1, 0, "a\r\nb\fc");
  const std::string text = out.Render();
  EXPECT_EQ(Lines(text).size(), 60u);
  EXPECT_EQ(Lines(text)[0].substr(0, 6), "a  b c");
  EXPECT_EQ(text.find('\f'), std::string::npos);
}

TEST(Output, WriteToFileReplacesTheFileWithTheRenderedPages) {
  TempDir dir;
  const auto path = dir.path / "sheet.txt";
  {
    std::ofstream(path) << "old";
  }
  TDNDOutput out;
  out.AddText(1, 1, 0, "new");
  out.NewPage();
  out.WriteToFile(path.string());
  EXPECT_EQ(ReadFile(path), out.Render());
  EXPECT_FALSE(std::filesystem::exists(dir.path / "sheet.txt.part"));
}

TEST(Output, FailedWriteKeepsThePreviousFile) {
  RecordingUserInterface ui;
  TempDir dir;
  const auto path = dir.path / "sheet.txt";
  {
    std::ofstream(path) << "old";
  }
  TDNDOutput out;
  out.AddText(1, 1, 0, "page one");
  out.NewPage();
  // The first page is valid and the second fails at column 80, so an output written page by page
  // would already have destroyed the old file.
  out.AddText(78, 1, 0, "too long");
  EXPECT_THROW(out.WriteToFile(path.string()), TOutputError);
  EXPECT_EQ(ReadFile(path), "old");
  // Counts the folder's entries, so a leftover partial file under whatever name would show.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                          std::filesystem::directory_iterator()),
            1);
  // A folder that does not exist cannot take the file.
  EXPECT_THROW(TDNDOutput().WriteToFile((dir.path / "missing" / "x.txt").string()), TOutputError);
}

TEST(TextOutput, WritesTheChosenFileAndOpensIt) {
  RecordingUserInterface ui;
  TempDir dir;
  TDNDTextOutput out;
  // The folder is only passed on to ChooseFile; the path it returns decides where the file goes.
  out.Folder = "/sheets";
  out.SuggestedName = "Bob.txt";
  out.AddText(1, 1, 0, "hello");
  std::string askedFolder, askedName, opened;
  const std::string target = (dir.path / "Bob.txt").string();
  out.ChooseFile = [&](const std::string& folder, const std::string& name) {
    askedFolder = folder;
    askedName = name;
    return target;
  };
  out.OpenFile = [&](const std::string& path) { opened = path; };
  out.Output();
  EXPECT_EQ(askedFolder, "/sheets");
  EXPECT_EQ(askedName, "Bob.txt");
  EXPECT_EQ(opened, target);
  EXPECT_EQ(out.WrittenPath, target);
  EXPECT_EQ(ReadFile(target), out.Render());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(TextOutput, CancelWritesAndOpensNothing) {
  RecordingUserInterface ui;
  TDNDTextOutput out;
  bool opened = false;
  // An empty path stands for cancelling, which is no error and so gives no message.
  out.ChooseFile = [](const std::string&, const std::string&) { return std::string(); };
  out.OpenFile = [&](const std::string&) { opened = true; };
  out.Output();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(out.WrittenPath.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST(TextOutput, FailureSaysUnableToSave) {
  RecordingUserInterface ui;
  TempDir dir;
  TDNDTextOutput out;
  out.AddText(1, 70, 0, "x");
  const std::string target = (dir.path / "x.txt").string();
  bool opened = false;
  out.ChooseFile = [&](const std::string&, const std::string&) { return target; };
  out.OpenFile = [&](const std::string&) { opened = true; };
  // Unlike WriteToFile, Output lets no exception out: the rendering error is reported first, then
  // the path that could not be saved.
  out.Output();
  EXPECT_EQ(ui.messages,
            (std::vector<std::string>{"Out of range row x70 1", "Unable to save " + target}));
  EXPECT_FALSE(opened);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(TextOutput, SuggestedFileName) {
  // An empty name stays empty instead of becoming ".txt".
  EXPECT_EQ(SheetFileName(""), "");
  EXPECT_EQ(SheetFileName("Bob"), "Bob.txt");
  // The slash, the colon and both quotes become one underscore each, while blanks stay.
  EXPECT_EQ(SheetFileName("Ann/Bea: \"x\""), "Ann_Bea_ _x_.txt");
}
