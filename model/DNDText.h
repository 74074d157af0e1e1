#pragma once
// The core keeps all text as 8-bit Windows-1252, as the files hold it.
// These convert at the edges (JSON, the UTF-8 sheet, the windows).
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view text);
// Characters without a Windows-1252 form become '?'; `lossy` tells whether any did.
std::string Utf8ToCp1252(std::string_view text, bool* lossy = nullptr);
// Number of characters (code points) in UTF-8 text.
std::size_t Utf8Length(std::string_view text);
