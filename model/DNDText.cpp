/*
 * Converts text between single-byte Windows-1252 and UTF-8, and counts UTF-8 characters. Both
 * directions share one table for bytes 0x80 to 0x9F: going out, a byte indexes it; coming back, it
 * is searched for the code point. Outside that range a byte and its code point have the same
 * number.
 */
#include "model/DNDText.h"

namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are the longest form needed, because no code point from a byte or the table passes
// 0xFFFF; the euro sign 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    char32_t cp = c;
    // Undefined bytes map to the C1 control of the same number, so they survive a round trip.
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) cp = kHigh[c - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text, bool* lossy) {
  std::string out;
  out.reserve(text.size());
  bool lost = false;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp;
    std::size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { out += '?'; lost = true; ++i; continue; }
    if (i + len > text.size()) { out += '?'; lost = true; break; }
    bool bad = false;
    for (std::size_t k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) { bad = true; break; }
      cp = (cp << 6) | (d & 0x3F);
    }
    // Only the lead byte is given up, so the byte that broke the sequence is read again as a
    // start: C3 41 becomes "?A".
    if (bad) { out += '?'; lost = true; ++i; continue; }
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { out += static_cast<char>(cp); continue; }
    bool found = false;
    for (int k = 0; k < 32; ++k) {
      // A zero entry stands for its own C1 number; it cannot match a code point of 0, since those
      // below 0x80 were handled above.
      if (kHigh[k] == cp || (kHigh[k] == 0 && cp == static_cast<char32_t>(0x80 + k))) {
        out += static_cast<char>(0x80 + k);
        found = true;
        break;
      }
    }
    if (!found) { out += '?'; lost = true; }
  }
  if (lossy) *lossy = lost;
  return out;
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
