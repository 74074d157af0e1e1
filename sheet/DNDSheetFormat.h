#pragma once
// Small text helpers of the character sheet.
#include <cstdint>
#include <string>
#include <vector>

// n with "+" in front when n > 0: +2, 0, -1.
std::string Signed(std::int64_t n);
// n padded on the left with blanks to at least 3 characters.
std::string Pad3(std::int64_t n);
// n padded on the left with "_" to at least 7 characters.
std::string Pad7(std::int64_t n);
// x in its shortest general form (7, 4.5), padded with blanks to at least 3.
std::string PadReal3(double x);
// Shortest general form of a real number, without padding.
std::string RealText(double x);

// Save type and effect abbreviations, then "MR" when spell resistance applies:
// "Will Nega,MR", "Ref Half", "MR".
std::string SaveText(std::int32_t saveType, std::int32_t saveEffect, std::int32_t spellResistance);
// Component flags 1 v, 2 s, 4 m, 8 f, 16 df, 32 xp joined by ",".
std::string ComponentsText(std::int32_t components);

// Breaks a free text into lines of at most `width` characters at word
// boundaries, keeping the writer's own line breaks. Longer words are cut.
// An empty text gives no lines; a final line break adds no empty line.
std::vector<std::string> WrapText(const std::string& text, std::size_t width);

// One line of a narrow column broken at word boundaries: the first line holds
// at most `width` characters, each further one `indent` blanks and the rest,
// again at most `width` in all. A word longer than its line is cut.
std::vector<std::string> HangingWrap(const std::string& text, std::size_t width, std::size_t indent);
