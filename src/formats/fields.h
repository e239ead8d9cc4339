#pragma once
// Cutting a text line into its fields and reading numbers from them,
// without copies or locale (std::from_chars).

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvan::formats {

// The line's tab-separated fields, empty ones kept.
void SplitTabs(std::string_view line, std::vector<std::string_view>& fields);

// The fields between tabs, or, in a line without a tab, between runs of
// blanks: what BED files from other programs hold.
void SplitTabsOrBlanks(std::string_view line, std::vector<std::string_view>& fields);

// The whole text as a decimal integer (an optional leading '-', digits).
bool ParseInt(std::string_view text, std::int64_t& value);
// The whole text as a decimal floating-point number.
bool ParseDouble(std::string_view text, double& value);

bool StartsWith(std::string_view text, std::string_view prefix);

// TEXT without the blanks, tabs and carriage returns at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace korvan::formats
