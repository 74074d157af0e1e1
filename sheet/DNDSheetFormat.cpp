#include "sheet/DNDSheetFormat.h"

#include <cmath>
#include <cstdio>
#include <string_view>

std::string Signed(std::int64_t n) {
  return n > 0 ? "+" + std::to_string(n) : std::to_string(n);
}

namespace {
std::string PadLeft(std::string text, std::size_t width, char fill) {
  if (text.size() < width) text.insert(0, width - text.size(), fill);
  return text;
}
}  // namespace

std::string Pad3(std::int64_t n) { return PadLeft(std::to_string(n), 3, ' '); }

std::string Pad7(std::int64_t n) { return PadLeft(std::to_string(n), 7, '_'); }

std::string RealText(double x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) return "0";  // no "-0"
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", x);
  return buffer;
}

std::string PadReal3(double x) { return PadLeft(RealText(x), 3, ' '); }

std::string SaveText(std::int32_t saveType, std::int32_t saveEffect,
                     std::int32_t spellResistance) {
  static const char* const kTypes[] = {"", "Fort ", "Ref ", "Will "};
  static const char* const kEffects[] = {"", "Part", "Half", "Nega", "Disb", "Txt"};
  std::string text;
  if (saveType >= 0 && saveType < 4) text += kTypes[saveType];
  if (saveEffect >= 0 && saveEffect < 6) text += kEffects[saveEffect];
  if (spellResistance != 0) {
    if (!text.empty()) text += ",";
    text += "MR";
  }
  return text;
}

std::string ComponentsText(std::int32_t components) {
  static const char* const kNames[] = {"v", "s", "m", "f", "df", "xp"};
  std::string text;
  for (int bit = 0; bit < 6; ++bit) {
    if (!(components & (1 << bit))) continue;
    if (!text.empty()) text += ",";
    text += kNames[bit];
  }
  return text;
}

namespace {
// The next line of at most `width` characters, taken off `rest`: cut at the
// last blank that lets it fit (inside a word longer than the line), the
// blanks after it skipped.
std::string_view TakeLine(std::string_view& rest, std::size_t width) {
  std::size_t cut = rest.rfind(' ', width);
  std::size_t next = cut + 1;
  if (cut == std::string_view::npos || rest.find_first_not_of(' ') >= cut) {
    cut = width;
    next = width;
  }
  std::string_view line = rest.substr(0, cut);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const std::size_t start = rest.find_first_not_of(' ', next);
  rest = start == std::string_view::npos ? std::string_view() : rest.substr(start);
  return line;
}
}  // namespace

std::vector<std::string> WrapText(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) width = 1;
  // Split into the writer's own lines (CR LF, LF or CR).
  std::vector<std::string> paragraphs;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      paragraphs.push_back(current);
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += (c == '\t') ? ' ' : c;
    }
  }
  if (!current.empty()) paragraphs.push_back(current);

  for (const std::string& paragraph : paragraphs) {
    // A view moves on through the paragraph: copying the rest for every line
    // would make a long text take time with the square of its length.
    std::string_view rest(paragraph);
    // Trailing blanks never decide where a line breaks.
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    while (rest.size() > width) lines.emplace_back(TakeLine(rest, width));
    lines.emplace_back(rest);
  }
  return lines;
}

std::vector<std::string> HangingWrap(const std::string& text, std::size_t width, std::size_t indent) {
  if (width == 0) width = 1;
  if (indent >= width) indent = width - 1;
  std::vector<std::string> lines;
  std::string_view rest(text);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  const std::string lead(indent, ' ');
  for (;;) {
    const std::size_t room = lines.empty() ? width : width - indent;
    const std::string& prefix = lines.empty() ? std::string() : lead;
    if (rest.size() <= room) {
      lines.push_back(prefix + std::string(rest));
      return lines;
    }
    lines.push_back(prefix + std::string(TakeLine(rest, room)));
    if (rest.empty()) return lines;
  }
}
