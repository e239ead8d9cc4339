#pragma once
// Byte-string helpers with the workbench's rules: ASCII case folding only,
// blanks are spaces and tabs, integers convert as the C library's atoi does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// Whether a comes before b without regard to case, bytes compared unsigned.
bool LessNoCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);

// Without the given characters at both ends.
std::string_view Trim(std::string_view text, std::string_view chars = " \t");

// The lines of a text file (ended by LF, CR LF or the end), each trimmed of
// blanks, tabs and line ends, without those left empty.
std::vector<std::string_view> TrimmedNonEmptyLines(std::string_view text);

// Leading blanks, an optional sign, then digits; anything else ends the
// number. Out-of-range values saturate instead of overflowing.
std::int32_t ToInt(std::string_view text);

// The whole text as an integer: an optional sign and at most nine digits, so
// that every accepted text fits; nothing for any other text.
std::optional<std::int32_t> WholeInt(std::string_view text);

// Decimal number, independent of the locale; 0 when there is none.
double ToDouble(std::string_view text);

// printf-style formatting into a string.
std::string Sprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace korvan
