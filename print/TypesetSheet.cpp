/*
 * Lays out a character sheet as pages of drawing operations, then paints those pages to a printer
 * or PDF. TLayout goes through the sheet values section by section, moving a cursor and measuring
 * text to break lines and pages. The result is kept in points from the top left of the printable
 * area, so PaintPage can draw a page at whatever resolution the device has. Measuring and painting
 * build their fonts the same way, which keeps the breaks true on paper. A Qt GUI application must
 * exist before a sheet is made, which TGuiForPrinting sees to.
 */
#include "print/TypesetSheet.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "character/DNDShop.h"
#include "model/DNDText.h"
#include "sheet/DNDSheetFormat.h"

// ---- paper ------------------------------------------------------------------------------------

TSheetPaper DefaultSheetPaper() {
  // The territory list is needed because a locale may measure in metric units and still print on
  // Letter, as Canada does; A4 is the answer for the rest.
  const QLocale locale;
  if (locale.measurementSystem() == QLocale::ImperialUSSystem) return TSheetPaper::Letter;
  switch (locale.territory()) {
    case QLocale::UnitedStates: case QLocale::Canada: case QLocale::Mexico:
    case QLocale::Chile: case QLocale::Colombia: case QLocale::Philippines:
    case QLocale::Venezuela: case QLocale::PuertoRico:
      return TSheetPaper::Letter;
    default:
      return TSheetPaper::A4;
  }
}

QPageSize SheetPageSize(TSheetPaper paper) {
  return QPageSize(paper == TSheetPaper::Letter ? QPageSize::Letter : QPageSize::A4);
}

bool ParseSheetPaper(const QString& text, TSheetPaper& paper) {
  const QString lower = text.toLower();
  if (lower == QLatin1String("a4")) paper = TSheetPaper::A4;
  else if (lower == QLatin1String("letter")) paper = TSheetPaper::Letter;
  else return false;
  return true;
}

// Half an inch all round: inside what home inkjet and laser printers reach.
QMarginsF SheetMargins() { return QMarginsF(36, 36, 36, 36); }

// ---- the page description -------------------------------------------------------------------

namespace {

// Type styles; every size is in points.
enum TStyle { sTitle, sHeading, sCaption, sValue, sBig, sTable, sTableBold, sBody, sStyleCount };

// kFaces and kSizes are both indexed by TStyle. A new style needs its entry at the same place in
// both tables, before sStyleCount; an entry left out at the end would be zero without a compile
// error, giving a plain face and a size of 0.
struct TStyleFace {
  bool Bold;
  bool Condensed;
};
constexpr std::array<TStyleFace, sStyleCount> kFaces{{
    {true, false},   // title
    {true, false},   // heading
    {false, true},   // caption
    {false, false},  // value
    {true, false},   // big number
    {false, true},   // table
    {true, true},    // table, bold
    {false, false},  // body text
}};
constexpr std::array<qreal, sStyleCount> kSizes{17, 9.5, 6.5, 9.5, 14, 8, 8, 9};

// Device pixels are tenths of a point while painting and measuring: the
// font then has a whole pixel size for every size used here.
constexpr qreal kUnit = 10;

// Text from the sheet values is Windows-1252 and has to pass through here; reading its bytes
// directly as UTF-8 would spoil characters such as the bullet or an accented letter.
QString Qt8(const std::string& text) { return QString::fromUtf8(Cp1252ToUtf8(text)); }

// The static makes this run once per process. A missing file is skipped, and Qt then matches the
// family name against the fonts it has. It must run before the first text is measured.
void LoadDejaVu() {
  static const bool loaded = [] {
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf",
                             "DejaVuSansCondensed-Bold.ttf"}) {
      const QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(file);
      if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
    }
    return true;
  }();
  (void)loaded;
}

QFont MakeFont(int style, qreal size) {
  QFont font(QStringLiteral("DejaVu Sans"));
  // A size is rounded to a whole number of units, 9.5 points becoming 95, and kept at 1 or more
  // because Qt refuses a pixel size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * kUnit))));
  font.setBold(kFaces[style].Bold);
  if (kFaces[style].Condensed) font.setStretch(QFont::Condensed);
  font.setHintingPreference(QFont::PreferNoHinting);
  // No shaping for Latin text: no ligatures, so a PDF viewer finds
  // "Reflex" and "Proficiency" as they are spelt, not with an "fl" glyph.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// Fonts and their measures, made once per style and size.
class TFontCache {
public:
  const QFont& Font(int style, qreal size) { return Entry(style, size).first; }
  qreal Width(int style, qreal size, const QString& text) {
    return Entry(style, size).second.horizontalAdvance(text) / kUnit;
  }

private:
  std::pair<QFont, QFontMetricsF>& Entry(int style, qreal size) {
    // Style and size in tenths share one integer: table text (style 5) at 8 points has key 500080.
    // Keys stay distinct as long as a size is under 10000 points.
    const int key = style * 100000 + static_cast<int>(std::lround(size * kUnit));
    auto it = Cache.find(key);
    if (it == Cache.end()) {
      QFont font = MakeFont(style, size);
      it = Cache.emplace(key, std::make_pair(font, QFontMetricsF(font))).first;
    }
    // The reference stays good while further fonts are added, since a std::map does not move its
    // entries.
    return it->second;
  }
  std::map<int, std::pair<QFont, QFontMetricsF>> Cache;
};


}  // namespace

// One thing to draw, measured in points. Style, Size, Align and Text count only for KText, Pen
// only for lines and boxes.
struct TTypesetSheet::TOp {
  enum TKind : std::uint8_t { KText, KLine, KBox };
  TKind Kind = KText;
  QRectF Rect;        // text box, box, or the line from top left to bottom right
  qreal Pen = 0.5;    // line width of lines and boxes
  int Style = sValue;
  qreal Size = 9;
  int Align = Qt::AlignLeft | Qt::AlignVCenter;
  QString Text;
};

struct TTypesetSheet::TPage {
  std::vector<TOp> Ops;
};

// ---- the layout -----------------------------------------------------------------------------

namespace {

using TOp = TTypesetSheet::TOp;
using TPage = TTypesetSheet::TPage;

// Where the next row goes: a page and a height on it.
struct TCursor {
  int Page = 0;
  qreal Y = 0;
  // A higher page comes later whatever the height; SkillsBand needs this order to pick the column
  // that ends last.
  bool operator<(const TCursor& o) const { return Page != o.Page ? Page < o.Page : Y < o.Y; }
};

// A column of a table: its heading, its share of the width and how its cells sit.
struct TColumn {
  QString Heading;
  qreal Width;  // points; 0: takes what the fixed columns leave
  int Align = Qt::AlignLeft;
};

constexpr qreal kRow = 10;        // a table row
constexpr qreal kGap = 9;         // between sections
constexpr qreal kFooter = 16;     // reserved at the foot of each page
constexpr qreal kCellPad = 2;
constexpr qreal kListIndent = 8;  // the further rows of a list entry

// Serves for one layout: it refers to the values and the page list, which must outlive it. Cur is
// where the next full-width section starts; a section reads it and moves it below what it drew,
// while columns side by side work on copies. Drawing goes by page number, so a column can still
// draw on an earlier page after its neighbour has moved on.
class TLayout {
public:
  TLayout(const TSheetValues& values, const QSizeF& area, std::vector<TPage>& pages)
      : V(values), W(area.width()), H(area.height()), Pages(pages) {}

  // Header comes first because it sets the cursor, and Footers last because "Page 1 of 3" needs
  // the final number of pages.
  void Build() {
    Header();
    CombatBand();
    Weapons();
    Armor();
    SkillsBand();
    Gear();
    Spells();
    Texts();
    Footers();
  }

private:
  const TSheetValues& V;
  const qreal W, H;
  std::vector<TPage>& Pages;
  TCursor Cur;
  TFontCache Cache;

  TFontCache& Fonts() { return Cache; }

  // On Letter with the half-inch margins H is 792 - 72 = 720, so rows end at 704 and the footer
  // rule at 708 stays clear of them.
  qreal Bottom() const { return H - kFooter; }

  // Pages come into being when something is first drawn on them. The reference is good only until
  // the list grows, so callers use it at once.
  TPage& Page(int page) {
    while (static_cast<int>(Pages.size()) <= page) Pages.emplace_back();
    return Pages[page];
  }

  // ---- drawing primitives ----------------------------------------------------
  // A text in the box, made smaller (down to 70 %) until it fits its width.
  void Text(int page, const QRectF& box, int style, const QString& text,
            int align = Qt::AlignLeft, qreal size = 0) {
    if (text.isEmpty()) return;
    if (size <= 0) size = kSizes[style];
    // The loop steps down by half a point and stops once at or under 70 %, so table text of 8
    // points can go through 7.5, 7, 6.5 and 6 and end at 5.5. Text still too wide then is not
    // shortened.
    qreal s = size;
    while (s > size * 0.7 && Fonts().Width(style, s, text) > box.width()) s -= 0.5;
    TOp op;
    op.Kind = TOp::KText;
    op.Rect = box;
    op.Style = style;
    op.Size = s;
    op.Align = align | Qt::AlignVCenter;
    op.Text = text;
    Page(page).Ops.push_back(std::move(op));
  }
  void Line(int page, qreal x1, qreal y1, qreal x2, qreal y2, qreal pen = 0.4) {
    TOp op;
    op.Kind = TOp::KLine;
    op.Rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    op.Pen = pen;
    Page(page).Ops.push_back(std::move(op));
  }
  void Box(int page, const QRectF& box, qreal pen = 0.8) {
    TOp op;
    op.Kind = TOp::KBox;
    op.Rect = box;
    op.Pen = pen;
    Page(page).Ops.push_back(std::move(op));
  }

  // Breaks text into lines that fit `width` at the style's size; keeps the
  // writer's line breaks, cuts words longer than a line.
  std::vector<QString> Wrap(const QString& text, int style, qreal width, qreal size = 0) {
    if (size <= 0) size = kSizes[style];
    std::vector<QString> lines;
    QString normal = text;
    // The CR LF pairs have to go first; otherwise each would turn into two breaks and add a blank
    // line.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normal.split(QLatin1Char('\n'))) {
      QString line;
      for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (Fonts().Width(style, size, candidate) <= width) {
          line = candidate;
          continue;
        }
        if (!line.isEmpty()) lines.push_back(line);
        line.clear();
        while (Fonts().Width(style, size, word) > width && word.size() > 1) {
          // A word wider than the line is cut at the longest piece that fits. At least one
          // character is taken each time, so the loop ends even when a single character is too
          // wide.
          int n = word.size() - 1;
          while (n > 1 && Fonts().Width(style, size, word.left(n)) > width) --n;
          lines.push_back(word.left(n));
          word = word.mid(n);
        }
        line = word;
      }
      // An empty paragraph adds an empty line, which keeps blank lines between paragraphs. Those
      // at the end are dropped afterwards, so a text of blanks alone gives an empty list, for
      // which TextBox draws lines to write on.
      lines.push_back(line);
    }
    while (!lines.empty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
  }

  // ---- flow --------------------------------------------------------------------
  // Makes room for `height` at the cursor: on to the next page when it does not fit.
  bool Room(TCursor& c, qreal height) {
    // At the top of a page the answer is no even for a block that is too tall; moving on would not
    // help and would leave an empty page. On Letter, a 10-point row at height 700 would end at
    // 710, past 704, so it goes to the next page. The result tells the caller to repeat its
    // headings.
    if (c.Y + height <= Bottom() || c.Y == 0) return false;
    ++c.Page;
    c.Y = 0;
    return true;
  }

  // A section heading over a column: bold capitals on a rule. Moves on to
  // the next page unless the heading and `keep` more points fit.
  void Heading(TCursor& c, qreal x, qreal width, const QString& title, const QString& note = {},
               qreal keep = 2 * kRow) {
    Room(c, 14 + keep);
    Text(c.Page, QRectF(x, c.Y, width, 12), sHeading, title);
    if (!note.isEmpty()) {
      const qreal titleWidth = Fonts().Width(sHeading, kSizes[sHeading], title);
      Text(c.Page, QRectF(x + titleWidth + 6, c.Y, width - titleWidth - 6, 12), sCaption, note);
    }
    Line(c.Page, x, c.Y + 12.5, x + width, c.Y + 12.5, 1.2);
    c.Y += 14;
  }

  // Resolves the widths of the flexible columns.
  static std::vector<qreal> Widths(const std::vector<TColumn>& columns, qreal width) {
    // Columns of width 0 share what the others leave, each getting at least 20 points. In the save
    // table on Letter the width is 193 and the fixed columns take 112, so SAVE gets 81. With too
    // little left, the 20-point minimum can make a table wider than asked.
    qreal fixed = 0;
    int flexible = 0;
    for (const TColumn& column : columns) {
      fixed += column.Width;
      if (column.Width == 0) ++flexible;
    }
    std::vector<qreal> widths;
    for (const TColumn& column : columns)
      widths.push_back(column.Width > 0 ? column.Width
                                        : std::max<qreal>(20, (width - fixed) / std::max(1, flexible)));
    return widths;
  }

  void TableHead(TCursor& c, qreal x, const std::vector<TColumn>& columns,
                 const std::vector<qreal>& widths) {
    qreal cx = x;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      Text(c.Page, QRectF(cx + kCellPad, c.Y, widths[i] - 2 * kCellPad, 9), sCaption,
           columns[i].Heading, columns[i].Align);
      cx += widths[i];
    }
    Line(c.Page, x, c.Y + 9.5, cx, c.Y + 9.5, 0.6);
    c.Y += 10;
  }

  // A table that flows on to further pages, its column heads repeated there;
  // no row is ever cut. `bold` sets a row's cell of `boldColumn` in bold.
  void Table(TCursor& c, qreal x, qreal width, const std::vector<TColumn>& columns,
             const std::vector<std::vector<QString>>& rows, const QString& title,
             const QString& note = {}, const std::vector<bool>& bold = {}, std::size_t boldColumn = 0) {
    const std::vector<qreal> widths = Widths(columns, width);
    // Room is kept for the column heads and up to two rows, so that a heading does not stand alone
    // at the foot of a page: with five rows that is 10 + 20 points, besides the heading's own 14.
    Heading(c, x, width, title, note, 10 + kRow * std::min<std::size_t>(rows.size(), 2));
    TableHead(c, x, columns, widths);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (Room(c, kRow)) {
        Text(c.Page, QRectF(x, c.Y, width, 12), sHeading, title + QStringLiteral(" (continued)"));
        Line(c.Page, x, c.Y + 12.5, x + width, c.Y + 12.5, 1.2);
        c.Y += 14;
        TableHead(c, x, columns, widths);
      }
      qreal cx = x;
      // A row may have fewer cells than there are columns, as "none worn" in the armor table does,
      // and `bold` may be shorter than the rows; what is missing stays blank or plain.
      for (std::size_t i = 0; i < columns.size() && i < rows[r].size(); ++i) {
        const int style = i == boldColumn && r < bold.size() && bold[r] ? sTableBold : sTable;
        Text(c.Page, QRectF(cx + kCellPad, c.Y, widths[i] - 2 * kCellPad, kRow), style, rows[r][i],
             columns[i].Align);
        cx += widths[i];
      }
      Line(c.Page, x, c.Y + kRow, x + width, c.Y + kRow, 0.25);
      c.Y += kRow;
    }
  }

  // An entry of a list on the rows it needs: wider than its column, it goes
  // on under itself (the rows after the first indented) instead of being
  // squeezed or cut.
  std::vector<QString> ListRows(const QString& entry, qreal width) {
    if (Fonts().Width(sTable, kSizes[sTable], entry) <= width) return {entry};
    std::vector<QString> rows = Wrap(entry, sTable, width);
    if (rows.size() < 2) return rows;
    const qsizetype first = rows.front().size();
    // The rest is wrapped anew from the entry, not taken from the first wrapping, because the
    // indented rows are 8 points narrower.
    std::vector<QString> rest = Wrap(entry.mid(first).trimmed(), sTable, width - kListIndent);
    rows.resize(1);
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
  }

  // A plain list, one entry a row, flowing on like a table.
  void List(TCursor& c, qreal x, qreal width, const std::vector<QString>& entries,
            const QString& title, const QString& note = {}) {
    const qreal inner = width - 2 * kCellPad;
    std::vector<std::vector<QString>> rows;
    for (const QString& entry : entries) rows.push_back(ListRows(entry, inner));
    Heading(c, x, width, title, note, kRow * std::min<std::size_t>(std::max<std::size_t>(rows.size(), 1), 2));
    if (rows.empty()) {
      Line(c.Page, x, c.Y + kRow, x + width, c.Y + kRow, 0.25);
      c.Y += kRow;
    }
    for (const auto& row : rows) {
      // Room is asked for all rows of the entry at once, so an entry that wraps is not split
      // between pages.
      if (Room(c, kRow * static_cast<qreal>(row.size()))) {
        Text(c.Page, QRectF(x, c.Y, width, 12), sHeading, title + QStringLiteral(" (continued)"));
        Line(c.Page, x, c.Y + 12.5, x + width, c.Y + 12.5, 1.2);
        c.Y += 14;
      }
      for (std::size_t i = 0; i < row.size(); ++i) {
        const qreal shift = i > 0 ? kListIndent : 0;
        Text(c.Page, QRectF(x + kCellPad + shift, c.Y, inner - shift, kRow), sTable, row[i]);
        c.Y += kRow;
      }
      Line(c.Page, x, c.Y, x + width, c.Y, 0.25);
    }
  }

  // A labelled field: small caption, the value on a rule.
  void Field(int page, qreal x, qreal y, qreal width, const QString& caption, const QString& value) {
    Text(page, QRectF(x, y, width, 8), sCaption, caption);
    Text(page, QRectF(x, y + 7, width - 4, 13), sValue, value);
    Line(page, x, y + 20, x + width - 6, y + 20, 0.5);
  }

  // ---- the sections ------------------------------------------------------------
  void Header() {
    int level = 0;
    QStringList classes;
    for (const TSheetClassLevel& cls : V.Classes) {
      // The total counts a negative class level as 0; 3 Fighter and 2 Wizard give character level
      // 5.
      level += std::max(cls.Level, 0);
      classes << QString::number(cls.Level) + QLatin1Char(' ') + Qt8(cls.Name);
    }
    Text(0, QRectF(0, 0, W - 110, 22), sTitle, Qt8(V.Name));
    Text(0, QRectF(W - 110, 0, 110, 22), sValue,
         QStringLiteral("Character level %1").arg(level), Qt::AlignRight);
    Line(0, 0, 23, W, 23, 1.5);
    qreal y = 27;
    // The classes may need more than one line.
    const qreal classWidth = W * 0.62;
    const std::vector<QString> lines = Wrap(classes.join(QStringLiteral(", ")), sValue, classWidth - 4);
    Text(0, QRectF(0, y, classWidth, 8), sCaption, QStringLiteral("CLASS AND LEVEL"));
    qreal ly = y + 7;
    for (const QString& line : lines) {
      Text(0, QRectF(0, ly, classWidth - 4, 13), sValue, line);
      ly += 12;
    }
    // With one line of classes both terms are equal, 27 + 20 = 47, and the rule matches the
    // campaign field beside it; a second line moves it to 59, and the next row of fields goes down
    // with it.
    const qreal fieldBottom = std::max(y + 20, ly + 1);
    Line(0, 0, fieldBottom, classWidth - 6, fieldBottom, 0.5);
    Field(0, classWidth, y, W - classWidth, QStringLiteral("CAMPAIGN"), Qt8(V.Campaign));
    y = fieldBottom + 4;
    const std::array<std::pair<const char*, QString>, 5> fields{{
        {"RACE", Qt8(V.Race)},
        {"ALIGNMENT", Qt8(V.Alignment)},
        {"GENDER", Qt8(V.Gender)},
        {"SIZE", Qt8(V.Size)},
        {"SPEED", QString::number(V.Speed) + QStringLiteral(" feet")},
    }};
    const qreal shares[] = {0.24, 0.22, 0.16, 0.2, 0.18};
    qreal x = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      Field(0, x, y, W * shares[i], QString::fromLatin1(fields[i].first), fields[i].second);
      x += W * shares[i];
    }
    Cur = {0, y + 20 + kGap};
  }

  // A boxed total with the sum of its parts under it.
  void TotalBox(int page, const QRectF& box, const QString& caption, const QString& total,
                const QString& parts) {
    Box(page, box);
    Text(page, QRectF(box.x() + 4, box.y() + 2, box.width() - 8, 8), sCaption, caption);
    Text(page, QRectF(box.x() + 4, box.y() + 9, box.width() - 8, 17), sBig, total);
    qreal y = box.y() + 26;
    // The parts start 26 points down in steps of 7.5, so two lines end within the 42 points
    // CombatBand gives a box, and a third would cross its lower edge.
    for (const QString& line : Wrap(parts, sCaption, box.width() - 8)) {
      Text(page, QRectF(box.x() + 4, y, box.width() - 8, 8), sCaption, line);
      y += 7.5;
    }
  }

  static QString N(std::int64_t n) { return QString::number(n); }
  static QString S(std::int64_t n) { return Qt8(Signed(n)); }

  void CombatBand() {
    // The band is drawn on this one page without asking for room for its rows. That holds because
    // it directly follows the header: the ability column, its taller side, takes 14 + 8 + 6 * 19 =
    // 136 points.
    const int page = Cur.Page;
    const qreal top = Cur.Y;
    // Abilities on the left.
    const qreal aw = 132;
    TCursor left = Cur;
    Heading(left, 0, aw, QStringLiteral("ABILITIES"));
    // Scores and Modifiers are read by these positions, and the attack rows below take
    // Modifiers[0] for STR and [1] for DEX, so the order is fixed.
    static const char* const kShort[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
    static const char* const kLong[] = {"Strength", "Dexterity", "Constitution",
                                        "Intelligence", "Wisdom", "Charisma"};
    Text(page, QRectF(58, left.Y, 34, 8), sCaption, QStringLiteral("SCORE"), Qt::AlignHCenter);
    Text(page, QRectF(96, left.Y, 34, 8), sCaption, QStringLiteral("MODIFIER"), Qt::AlignHCenter);
    left.Y += 8;
    for (int i = 0; i < 6; ++i) {
      const qreal y = left.Y + i * 19;
      Text(page, QRectF(0, y + 1, 56, 11), sTableBold, QString::fromLatin1(kShort[i]), Qt::AlignLeft,
           10);
      Text(page, QRectF(0, y + 10, 56, 7), sCaption, QString::fromLatin1(kLong[i]));
      Box(page, QRectF(60, y + 1, 30, 16));
      Text(page, QRectF(60, y + 1, 30, 16), sBig, N(V.Scores[i]), Qt::AlignHCenter, 11);
      Box(page, QRectF(98, y + 1, 30, 16), 0.5);
      Text(page, QRectF(98, y + 1, 30, 16), sBig, S(V.Modifiers[i]), Qt::AlignHCenter, 11);
    }
    const qreal leftBottom = left.Y + 6 * 19;

    // Defence and attacks on the right.
    const qreal x = aw + 12;
    const qreal rw = W - x;
    TCursor right = Cur;
    Heading(right, x, rw, QStringLiteral("COMBAT"));
    const auto& ac = V.ArmorClass;
    const auto& hp = V.HitPoints;
    const qreal bw = (rw - 12) / 3;
    const qreal bh = 42;
    TotalBox(page, QRectF(x, right.Y, bw, bh), QStringLiteral("HIT POINTS"), N(hp.Total),
             QStringLiteral("= %1 base + %2 Con + %3 misc").arg(hp.Base).arg(hp.Con).arg(hp.Misc));
    TotalBox(page, QRectF(x + bw + 6, right.Y, bw, bh), QStringLiteral("ARMOR CLASS"), N(ac.Total),
             QStringLiteral("= %1 base + %2 Dex + %3 misc + %4 size + %5 armor + %6 shield")
                 .arg(ac.Base).arg(ac.Dex).arg(ac.Misc).arg(ac.Size).arg(ac.Armor).arg(ac.Shield));
    TotalBox(page, QRectF(x + 2 * bw + 12, right.Y, bw, bh), QStringLiteral("INITIATIVE"),
             S(V.Initiative.Total),
             QStringLiteral("= %1 Dex + %2 misc").arg(V.Initiative.Dex).arg(V.Initiative.Misc));
    right.Y += bh + 5;

    // Saves and attacks side by side.
    const qreal tw = (rw - 10) / 2;
    // Both tables start at the same height from copies of one cursor and have three rows each. The
    // base attack line under them spans both but takes its height from the saves alone, so a
    // fourth attack row would run into it.
    TCursor saves = right;
    const std::vector<TColumn> saveColumns{{QStringLiteral("SAVE"), 0},
                                           {QStringLiteral("TOTAL"), 30, Qt::AlignRight},
                                           {QStringLiteral("BASE"), 26, Qt::AlignRight},
                                           {QStringLiteral("ABILITY"), 30, Qt::AlignRight},
                                           {QStringLiteral("MISC"), 26, Qt::AlignRight}};
    static const char* const kSaves[] = {"Fortitude (Con)", "Reflex (Dex)", "Will (Wis)"};
    std::vector<qreal> widths = Widths(saveColumns, tw);
    TableHead(saves, x, saveColumns, widths);
    for (int i = 0; i < 3; ++i) {
      const auto& s = V.Saves[i];
      Row(saves, x, widths, saveColumns,
          {QString::fromLatin1(kSaves[i]), S(s.Total), N(s.Base), N(s.Ability), N(s.Misc)}, true);
    }
    TCursor attacks = right;
    const qreal ax = x + tw + 10;
    const std::vector<TColumn> attackColumns{{QStringLiteral("ATTACK"), 0},
                                             {QStringLiteral("TOTAL"), 30, Qt::AlignRight},
                                             {QStringLiteral("BAB"), 24, Qt::AlignRight},
                                             {QStringLiteral("ABILITY"), 30, Qt::AlignRight},
                                             {QStringLiteral("SIZE"), 24, Qt::AlignRight}};
    widths = Widths(attackColumns, tw);
    TableHead(attacks, ax, attackColumns, widths);
    Row(attacks, ax, widths, attackColumns,
        {QStringLiteral("Melee"), S(V.Melee), N(V.BaseAttack), N(V.Modifiers[0]), N(V.SizeModifier)},
        true);
    Row(attacks, ax, widths, attackColumns,
        {QStringLiteral("Ranged"), S(V.Ranged), N(V.BaseAttack), N(V.Modifiers[1]),
         N(V.SizeModifier)},
        true);
    // Grapple uses its own size modifier in place of the one for attacks. The totals come ready
    // from the sheet values; the columns beside them only show the parts and are not added up
    // here.
    Row(attacks, ax, widths, attackColumns,
        {QStringLiteral("Grapple"), S(V.Grapple), N(V.BaseAttack), N(V.Modifiers[0]),
         N(V.GrappleSize)},
        true);
    saves.Y += 2;
    Text(page, QRectF(x, saves.Y, 70, 10), sCaption, QStringLiteral("BASE ATTACK BONUS"));
    Text(page, QRectF(x + 70, saves.Y - 1, rw - 70, 12), sTableBold,
         V.BaseAttackText.empty() ? QStringLiteral("none") : Qt8(V.BaseAttackText));
    saves.Y += 11;
    Cur = {page, std::max({leftBottom, saves.Y, attacks.Y, top}) + kGap};
  }

  // Draws one row without asking for room, as Table would, so the caller has to know that it fits.
  // The rule ends with the last cell drawn.
  void Row(TCursor& c, qreal x, const std::vector<qreal>& widths, const std::vector<TColumn>& columns,
           const std::vector<QString>& cells, bool boldFirst = false) {
    qreal cx = x;
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
      Text(c.Page, QRectF(cx + kCellPad, c.Y, widths[i] - 2 * kCellPad, kRow),
           i == 0 && boldFirst ? sTableBold : sTable, cells[i], columns[i].Align);
      cx += widths[i];
    }
    Line(c.Page, x, c.Y + kRow, cx, c.Y + kRow, 0.25);
    c.Y += kRow;
  }

  // The weapon and notes columns share the free width: on Letter 540 - 262 leaves 139 points each.
  // Names are bold because a flag is passed for every row and the bold column is the first by
  // default.
  void Weapons() {
    const std::vector<TColumn> columns{{QStringLiteral("WEAPON"), 0},
                                       {QStringLiteral("ATTACK"), 62},
                                       {QStringLiteral("DAMAGE"), 46},
                                       {QStringLiteral("CRITICAL"), 42},
                                       {QStringLiteral("RANGE"), 30, Qt::AlignRight},
                                       {QStringLiteral("WEIGHT"), 34, Qt::AlignRight},
                                       {QStringLiteral("SIZE"), 48},
                                       {QStringLiteral("NOTES"), 0}};
    std::vector<std::vector<QString>> rows;
    for (const TSheetWeapon& w : V.Weapons)
      rows.push_back({Qt8(w.Name), Qt8(w.Attack), Qt8(w.Damage), Qt8(w.Critical), Qt8(w.Range),
                      Qt8(w.Weight), Qt8(w.Size), Qt8(w.Notes)});
    Table(Cur, 0, W, columns, rows, QStringLiteral("WEAPONS"), {},
          std::vector<bool>(rows.size(), true));
    Cur.Y += kGap;
  }

  void Armor() {
    const std::vector<TColumn> columns{{QStringLiteral("ARMOR OR SHIELD"), 0},
                                       {QStringLiteral("AC BONUS"), 50, Qt::AlignRight},
                                       {QStringLiteral("MAX DEX"), 50, Qt::AlignRight},
                                       {QStringLiteral("CHECK PENALTY"), 64, Qt::AlignRight},
                                       {QStringLiteral("SPELL FAILURE"), 64, Qt::AlignRight}};
    std::vector<std::vector<QString>> rows;
    // An empty name means nothing is worn in that place. A negative MaxDex is shown as a dash,
    // while 0 is a real limit and is printed as such.
    for (const TSheetArmor* a : {&V.Armor, &V.Shield}) {
      if (a->Name.empty()) continue;
      rows.push_back({Qt8(a->Name), N(a->Bonus), a->MaxDex < 0 ? QStringLiteral("-") : N(a->MaxDex),
                      N(a->CheckPenalty), N(a->SpellFailure) + QLatin1Char('%')});
    }
    if (rows.empty()) rows.push_back({QStringLiteral("none worn")});
    Table(Cur, 0, W, columns, rows, QStringLiteral("ARMOR"));
    Cur.Y += kGap;
  }

  void SkillsBand() {
    const qreal sw = std::floor(W * 0.56);
    const qreal fx = sw + 14;
    const qreal fw = W - fx;
    // Both cursors start level and then flow on separately, each over as many pages as its column
    // needs.
    TCursor left = Cur, right = Cur;
    const std::vector<TColumn> columns{{QString(), 10, Qt::AlignHCenter},
                                       {QStringLiteral("SKILL"), 0},
                                       {QStringLiteral("KEY"), 22},
                                       {QStringLiteral("TOTAL"), 28, Qt::AlignRight},
                                       {QStringLiteral("ABIL"), 24, Qt::AlignRight},
                                       {QStringLiteral("RANKS"), 26, Qt::AlignRight},
                                       {QStringLiteral("MISC"), 24, Qt::AlignRight}};
    std::vector<std::vector<QString>> rows;
    std::vector<bool> trained;
    for (const TSheetSkillGroup& group : V.Skills)
      for (const TSheetSkill& s : group.Rows) {
        // The bullet marks a class skill and is a cell of its own, which is why the name to set in
        // bold is column 1, as passed to Table below.
        rows.push_back({s.CrossClass ? QString() : QStringLiteral("\u2022"), Qt8(s.Name),
                        Qt8(s.Key), Qt8(RealText(s.Total)), N(s.KeyModifier), Qt8(RealText(s.Ranks)),
                        N(s.Misc)});
        trained.push_back(s.Trained);
      }
    const QString left_ = V.SkillPointsLeft > 0
                              ? QStringLiteral("%1 points left   \u2022 class skill").arg(V.SkillPointsLeft)
                              : QStringLiteral("\u2022 class skill");
    // Skills with ranks have their names in bold.
    Table(left, 0, sw, columns, rows, QStringLiteral("SKILLS"), left_, trained, 1);

    QString feats;
    if (V.BonusFeatsLeft > 0)
      feats = QStringLiteral("%1 + %2 left").arg(V.FeatsLeft).arg(V.BonusFeatsLeft);
    else if (V.FeatsLeft > 0)
      feats = QStringLiteral("%1 left").arg(V.FeatsLeft);
    std::vector<QString> list;
    for (const std::string& f : V.Feats) list.push_back(Qt8(f));
    List(right, fx, fw, list, QStringLiteral("FEATS"), feats);
    right.Y += kGap;
    list.clear();
    for (const std::string& l : V.Languages) list.push_back(Qt8(l));
    List(right, fx, fw, list, QStringLiteral("LANGUAGES"));
    right.Y += kGap;
    // Ability lists without entries are left out with their headings, while feats and languages
    // keep theirs over a blank row.
    if (!V.RaceAbilities.Abilities.empty()) {
      list.clear();
      for (const std::string& a : V.RaceAbilities.Abilities) list.push_back(Qt8(a));
      List(right, fx, fw, list, Qt8(V.RaceAbilities.Title).toUpper());
      right.Y += kGap;
    }
    for (const TSheetAbilityList& cls : V.ClassAbilities) {
      list.clear();
      for (const std::string& a : cls.Abilities) list.push_back(Qt8(a));
      if (list.empty()) continue;
      List(right, fx, fw, list, Qt8(cls.Title).toUpper());
      right.Y += kGap;
    }
    Cur = std::max(left, right);
    Cur.Y += kGap;
  }

  // ---- two balanced columns --------------------------------------------------
  // An entry of a two-column list: a heading (with the text repeated, marked
  // continued, at the top of a column that goes on with its entries) or a row.
  struct TEntry {
    bool Heading = false;
    int Group = 0;
    std::vector<QString> Cells;
  };

  // Slots an entry run takes in one column from `first`: returns the index
  // after the last entry that fits in `room` rows.
  std::size_t Fill(const std::vector<TEntry>& entries, std::size_t first, int room) const {
    // Counts rows as PaintColumn will draw them, so both must change together. With room for 4
    // rows, a heading and two entries use 3; a second heading would need a blank row, itself and
    // one entry, 6 in all, so it goes to the next column.
    std::size_t i = first;
    int used = 0;
    bool top = true;
    while (i < entries.size()) {
      const TEntry& e = entries[i];
      int need = 1;
      if (e.Heading) {
        need = top ? 1 : 2;               // a blank row before it
        if (used + need + 1 > room) break;  // never the last row of a column
      } else if (top && i > 0) {
        need = 2;  // the heading again, continued
      }
      if (used + need > room) break;
      used += need;
      top = false;
      ++i;
    }
    return i;
  }

  void PaintColumn(TCursor c, qreal x, qreal width, const std::vector<TEntry>& entries,
                   std::size_t first, std::size_t last, const std::vector<QString>& headings,
                   const std::vector<TColumn>& columns) {
    // The cursor comes by value, so the caller's height stays put and both columns start level.
    const std::vector<qreal> widths = Widths(columns, width);
    bool top = true;
    auto heading = [&](int group, bool continued) {
      QString text = headings[group];
      if (continued) text += QStringLiteral(" (continued)");
      Text(c.Page, QRectF(x, c.Y, width, kRow), sTableBold, text);
      Line(c.Page, x, c.Y + kRow, x + width, c.Y + kRow, 0.6);
      c.Y += kRow;
    };
    for (std::size_t i = first; i < last; ++i) {
      const TEntry& e = entries[i];
      if (e.Heading) {
        // This blank row, like the repeated heading further down, is one that Fill has already
        // counted.
        if (!top) c.Y += kRow;
        heading(e.Group, false);
      } else {
        if (top && i > 0) heading(e.Group, true);
        qreal cx = x;
        for (std::size_t k = 0; k < e.Cells.size() && k < widths.size(); ++k) {
          // The cell text [] is a sign for an empty tick box, drawn as a 5.5-point square; it
          // works in the first column only.
          if (k == 0 && e.Cells[0] == QLatin1String("[]")) {
            Box(c.Page, QRectF(cx + 2, c.Y + 2.5, 5.5, 5.5), 0.5);
          } else {
            Text(c.Page, QRectF(cx + kCellPad, c.Y, widths[k] - 2 * kCellPad, kRow), sTable,
                 e.Cells[k], columns[k].Align);
          }
          cx += widths[k];
        }
        Line(c.Page, x, c.Y + kRow, x + width, c.Y + kRow, 0.25);
        c.Y += kRow;
      }
      top = false;
    }
  }

  // Lays `entries` out in two columns, page after page, the columns of the
  // last page balanced. The cursor ends below the taller column.
  void TwoColumns(TCursor& c, const std::vector<TEntry>& entries, const std::vector<QString>& headings,
                  const std::vector<TColumn>& columns) {
    const qreal gap = 14;
    const qreal cw = (W - gap) / 2;
    std::size_t i = 0;
    while (i < entries.size()) {
      // Whole rows left on the page, 70 on an empty Letter page. Under three rows a column could
      // hold no more than a heading and one entry, so a new page is started; this relies on an
      // empty page having room for at least three.
      int room = static_cast<int>(std::floor((Bottom() - c.Y) / kRow));
      if (room < 3) {
        ++c.Page;
        c.Y = 0;
        continue;
      }
      // The fewest rows a column needs for both columns to take the rest.
      std::size_t end = Fill(entries, Fill(entries, i, room), room);
      // The inner Fill above took the left column and the outer one went on from there in the
      // right, so `end` is what this page can hold.
      int rows = room;
      if (end == entries.size()) {
        // Everything left fits on this page, so the search halves the range until it has the
        // smallest row count that still holds it. A heading with five entries ends at 4: the left
        // column takes the heading and three, the right the repeated heading and two. With 3 rows
        // one entry would be left over.
        int lo = 1, hi = room;
        while (lo < hi) {
          const int mid = (lo + hi) / 2;
          if (Fill(entries, Fill(entries, i, mid), mid) == entries.size()) hi = mid;
          else lo = mid + 1;
        }
        rows = lo;
      }
      const std::size_t split = Fill(entries, i, rows);
      end = Fill(entries, split, rows);
      if (split == i) {  // nothing fits: a fresh page
        ++c.Page;
        c.Y = 0;
        continue;
      }
      PaintColumn(c, 0, cw, entries, i, split, headings, columns);
      PaintColumn(c, cw + gap, cw, entries, split, end, headings, columns);
      Line(c.Page, cw + gap / 2, c.Y, cw + gap / 2, c.Y + rows * kRow, 0.3);
      i = end;
      if (i < entries.size()) {
        ++c.Page;
        c.Y = 0;
      } else {
        c.Y += rows * kRow;
      }
    }
  }

  void Gear() {
    std::vector<TEntry> entries;
    std::vector<QString> headings{QStringLiteral("Carried"), QStringLiteral("Worn and wielded")};
    const std::vector<TColumn> columns{{QStringLiteral("ITEM"), 0}, {QStringLiteral("LB"), 34, Qt::AlignRight}};
    auto items = [&](const std::vector<TSheetItem>& list, int group) {
      if (list.empty()) return;
      entries.push_back({true, group, {}});
      for (const TSheetItem& item : list)
        entries.push_back({false, group,
                           {Qt8(StackName(item.Name, item.Count)), item.Weight > 0 ? N(item.Weight) : QString()}});
    };
    items(V.Inventory, 0);
    items(V.Equipped, 1);
    // A short list stays together with its loads and money, on the next page if need be.
    const qreal whole = ((entries.size() + 1) / 2 + 1) * kRow + 3 * kRow + 8;
    // Ten items in one group make 11 entries: 7 rows, 30 points for the lines under them and 8 to
    // spare, 108 in all, which is kept together. Once the whole would take half a page or more,
    // only 40 points are kept and the list may break.
    Heading(Cur, 0, W, QStringLiteral("EQUIPMENT"), {}, whole < Bottom() / 2 ? whole : 4 * kRow);
    TwoColumns(Cur, entries, headings, columns);
    if (Room(Cur, 3 * kRow + 4)) Heading(Cur, 0, W, QStringLiteral("EQUIPMENT (continued)"), {}, 3 * kRow);
    Cur.Y += 3;
    // Each range starts one pound above the one before: a light load of 38 prints "up to 38 lb"
    // and the medium one begins at 39.
    const QString loads =
        QStringLiteral("Light load: up to %1 lb     Medium load: %2-%3 lb     Heavy load: %4-%5 lb")
            .arg(V.LightLoad).arg(V.LightLoad + 1).arg(V.MediumLoad).arg(V.MediumLoad + 1).arg(V.HeavyLoad);
    Text(Cur.Page, QRectF(0, Cur.Y, W, kRow), sTable, loads);
    Cur.Y += kRow;
    Room(Cur, 2 * kRow + 2);
    Text(Cur.Page, QRectF(0, Cur.Y, W, kRow), sTable, QStringLiteral("Carried: ") + Qt8(V.Carried));
    Cur.Y += kRow + 2;
    const QString money = QStringLiteral("Money:   %1 pp     %2 gp     %3 sp     %4 cp")
                              .arg(V.Platinum).arg(V.Gold).arg(V.Silver).arg(V.Copper);
    Text(Cur.Page, QRectF(0, Cur.Y, W, kRow + 2), sTableBold, money, Qt::AlignLeft, 9);
    Cur.Y += kRow + 2 + kGap;
  }

  static QString SlotsText(const TSheetSpellSlots& level) {
    // Makes a spell group's heading, for example "Level 1 – DC 13, 3 per day, 4 known"; an empty
    // PerDay or a negative KnownLimit leaves its part out.
    QString text = QStringLiteral("Level %1 \u2013 DC %2").arg(level.Level).arg(level.DC);
    if (!level.PerDay.empty()) text += QStringLiteral(", %1 per day").arg(Qt8(level.PerDay));
    if (level.KnownLimit >= 0) text += QStringLiteral(", %1 known").arg(level.KnownLimit);
    return text;
  }

  void Spells() {
    for (const TSheetSpellClass& cls : V.Spellcasting) {
      if (cls.Table.empty() && cls.Groups.empty()) continue;
      const QString title = Qt8(cls.Name).toUpper() + QStringLiteral(" SPELLS");
      // Spells per day, known and save DC by level, as a small table.
      std::vector<TColumn> columns{{QStringLiteral("SPELL LEVEL"), 0}};
      // The table is turned on its side: each spell level adds a column and one cell to all three
      // rows, so the pushes in the loop have to stay together.
      std::vector<QString> perDay{QStringLiteral("Per day")}, known{QStringLiteral("Known")},
          dc{QStringLiteral("Save DC")};
      bool anyKnown = false;
      for (const TSheetSpellSlots& level : cls.Table) {
        columns.push_back({N(level.Level), 38, Qt::AlignHCenter});
        perDay.push_back(level.PerDay.empty() ? QStringLiteral("-") : Qt8(level.PerDay));
        known.push_back(level.KnownLimit >= 0 ? N(level.KnownLimit) : QStringLiteral("-"));
        anyKnown = anyKnown || level.KnownLimit >= 0;
        dc.push_back(N(level.DC));
      }
      std::vector<std::vector<QString>> rows{perDay};
      if (anyKnown) rows.push_back(known);
      rows.push_back(dc);
      if (cls.Table.empty()) {
        Heading(Cur, 0, W, title, {}, 4 * kRow);
      } else {
        // The label column takes 80 points and each level 38, so five levels make a table 270
        // wide; the page width is the upper limit.
        Table(Cur, 0, std::min<qreal>(W, 80 + 38 * cls.Table.size()), columns, rows, title, {},
              std::vector<bool>(rows.size(), true));
      }
      if (!cls.Groups.empty()) {
        Cur.Y += 4;
        std::vector<TEntry> entries;
        std::vector<QString> headings;
        for (const TSheetSpellGroup& group : cls.Groups) {
          const int g = static_cast<int>(headings.size());
          headings.push_back(SlotsText(group.Slots));
          entries.push_back({true, g, {}});
          for (const TSheetSpell& s : group.Spells)
            entries.push_back({false, g,
                               {QStringLiteral("[]"), s.Known ? Qt8(s.Name) : QStringLiteral("(unknown spell)"),
                                Qt8(s.School), Qt8(s.Save), Qt8(s.Components)}});
        }
        // Five columns for the five cells above: tick box, name, school, save and components. On
        // Letter each half of the page is 263 wide and the name gets 113 of it.
        const std::vector<TColumn> spellColumns{{QString(), 10},
                                                {QString(), 0},
                                                {QString(), 52},
                                                {QString(), 48},
                                                {QString(), 40}};
        TwoColumns(Cur, entries, headings, spellColumns);
      }
      Cur.Y += kGap;
    }
  }

  void TextBox(const QString& title, const std::string& text) {
    const std::vector<QString> lines = Wrap(Qt8(text), sBody, W);
    const qreal line = 12;
    Heading(Cur, 0, W, title, {}, 2 * line);
    // Empty: ruled lines to write on by hand.
    if (lines.empty()) {
      for (int i = 0; i < 3; ++i) {
        if (Room(Cur, line)) Heading(Cur, 0, W, title + QStringLiteral(" (continued)"));
        Line(Cur.Page, 0, Cur.Y + line, W, Cur.Y + line, 0.3);
        Cur.Y += line;
      }
    }
    for (const QString& l : lines) {
      // Checked line by line, so a long text runs over as many pages as it needs, with its heading
      // repeated on each.
      if (Room(Cur, line)) Heading(Cur, 0, W, title + QStringLiteral(" (continued)"));
      Text(Cur.Page, QRectF(0, Cur.Y, W, line), sBody, l);
      Cur.Y += line;
    }
    Cur.Y += kGap;
  }

  void Texts() {
    TextBox(QStringLiteral("APPEARANCE AND PERSONALITY"), V.Personality);
    TextBox(QStringLiteral("HISTORY"), V.History);
    TextBox(QStringLiteral("GOALS"), V.Goals);
  }

  void Footers() {
    const int count = static_cast<int>(Pages.size());
    for (int p = 0; p < count; ++p) {
      const qreal y = H - 10;
      Line(p, 0, y - 2, W, y - 2, 0.3);
      Text(p, QRectF(0, y, W * 0.6, 9), sCaption, Qt8(V.Name) + QStringLiteral(" \u2013 Tamsholt 3e"));
      Text(p, QRectF(W * 0.6, y, W * 0.4, 9), sCaption,
           QStringLiteral("Page %1 of %2").arg(p + 1).arg(count), Qt::AlignRight);
    }
  }
};

}  // namespace

// ---- the sheet --------------------------------------------------------------------------------

TTypesetSheet::TTypesetSheet(const TSheetValues& values, const QSizeF& area) : AreaSize(area) {
  // The fonts have to be there before the layout, which measures text with them.
  LoadDejaVu();
  TLayout(values, area, Pages).Build();
  if (Pages.empty()) Pages.emplace_back();
}

// Defined here because TPage is complete only in this place, and destroying a vector needs the
// full type of its elements.
TTypesetSheet::~TTypesetSheet() = default;

int TTypesetSheet::PageCount() const { return static_cast<int>(Pages.size()); }

void TTypesetSheet::PaintPage(QPainter& painter, int page, qreal dotsPerInch) const {
  // A page number outside 0 to PageCount() - 1 draws nothing and is not reported.
  if (page < 0 || page >= PageCount()) return;
  painter.save();
  // Turns units into device dots: at 720 dots per inch the factor is 720 / 72 / 10 = 1, at 300 it
  // is about 0.42. Restoring the painter at the end keeps the factor from building up over several
  // pages.
  const qreal scale = dotsPerInch / 72.0 / kUnit;
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Fonts live no longer than the painting: none outlives the application.
  TFontCache fonts;
  const auto scaled = [](const QRectF& r) {
    return QRectF(r.x() * kUnit, r.y() * kUnit, r.width() * kUnit, r.height() * kUnit);
  };
  for (const TOp& op : Pages[page].Ops) {
    switch (op.Kind) {
      case TOp::KText:
        painter.setPen(Qt::black);
        painter.setFont(fonts.Font(op.Style, op.Size));
        painter.drawText(scaled(op.Rect), op.Align | Qt::TextSingleLine, op.Text);
        break;
      case TOp::KLine:
        painter.setPen(QPen(Qt::black, op.Pen * kUnit, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(op.Rect.left(), op.Rect.top()) * kUnit,
                         QPointF(op.Rect.right(), op.Rect.bottom()) * kUnit);
        break;
      case TOp::KBox:
        painter.setPen(QPen(Qt::black, op.Pen * kUnit));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(scaled(op.Rect));
        break;
    }
  }
  painter.restore();
}

bool PrintCharacterSheet(const TSheetValues& values, QPagedPaintDevice& device) {
  // The margins come first because the printable area read next depends on them, and the layout is
  // made for just that area.
  device.setPageMargins(SheetMargins(), QPageLayout::Point);
  const QPageLayout layout = device.pageLayout();
  const TTypesetSheet sheet(values, layout.paintRectPoints().size());
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const qreal dpi = device.logicalDpiX();
  for (int page = 0; page < sheet.PageCount(); ++page) {
    // begin() starts the first page itself, which is why newPage() is called only from the second
    // on.
    if (page > 0 && !device.newPage()) return false;
    sheet.PaintPage(painter, page, dpi);
  }
  return painter.end();
}

bool WriteCharacterSheetPdf(const TSheetValues& values, const QString& path, TSheetPaper paper,
                            QString& error) {
  // The bytes go to a temporary file that takes the place of `path` only at commit(), so a failed
  // run leaves an older sheet as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  {
    // The inner block makes sure the writer is gone before the file it writes to is committed.
    QPdfWriter writer(&file);
    writer.setPageSize(SheetPageSize(paper));
    writer.setResolution(720);
    writer.setTitle(Qt8(values.Name));
    writer.setCreator(QStringLiteral("Tamsholt 3e"));
    if (!PrintCharacterSheet(values, writer)) {
      file.cancelWriting();
      error = QStringLiteral("the pages could not be drawn");
      return false;
    }
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

namespace {
QtMessageHandler PreviousHandler = nullptr;
// A tool run without a desktop session has no runtime folder; that is no news.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths:"))) return;
  if (PreviousHandler) PreviousHandler(type, context, message);
}
}  // namespace

TGuiForPrinting::TGuiForPrinting() {
  // An application that is already running is used as it is, since only one may exist in a
  // process; App then stays empty.
  if (QGuiApplication::instance()) return;
  // The platform is read when the application is made, so it has to be set before, and a choice
  // already in the environment wins. The offscreen one needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  PreviousHandler = qInstallMessageHandler(QuietHandler);
  // Qt keeps a reference to the argument count, so Argc and Argv must live as long as App.
  App = std::make_unique<QGuiApplication>(Argc, Argv);
}

TGuiForPrinting::~TGuiForPrinting() = default;
