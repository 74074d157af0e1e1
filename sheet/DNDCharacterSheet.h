#pragma once
// The paper-style character sheet: every page of a character laid out on the
// text page grid.
#include <string>

class TCharacter;
class TDNDOutput;
class TDNDTextOutput;
struct TSheetValues;

// Width to which the three free texts are wrapped on the sheet.
inline constexpr std::size_t SheetTextWidth = 78;

// Lays the whole sheet of `character` out on `output` (recalculating it and
// filling its automatic spells first). Without a race or without a class it
// shows the refusal, adds nothing and returns false.
bool LayOutCharacterSheet(TCharacter& character, TDNDOutput& output);
// The pages of gathered values (see DNDSheetValues.h).
void LayOutCharacterSheet(const TSheetValues& values, TDNDOutput& output);

// The export: lays the sheet out and hands it to `output.Output()`, which asks
// for the file, writes and opens it. The output should be fresh.
bool BuildCharacterSheet(TCharacter& character, TDNDTextOutput& output);

// The sheet as the UTF-8 text of the file. Returns false after a refusal;
// throws TOutputError when something does not fit on the pages.
bool CharacterSheetText(TCharacter& character, std::string& text);
