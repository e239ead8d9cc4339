/*
 * Splits and parses text fields without copying: every field is a view into the caller's line,
 * valid only while that line lives.
 */
#include "formats/fields.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace korvan::formats {

// n tabs always give n+1 fields, so "a\t\tb" yields "a", "" and "b", and an empty line yields one
// empty field.
void SplitTabs(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  const char* start = line.data();
  const char* end = start + line.size();
  for (;;) {
    const auto* tab = static_cast<const char*>(std::memchr(start, '\t', static_cast<std::size_t>(end - start)));
    if (tab == nullptr) {
      fields.emplace_back(start, static_cast<std::size_t>(end - start));
      return;
    }
    fields.emplace_back(start, static_cast<std::size_t>(tab - start));
    start = tab + 1;
  }
}

void SplitTabsOrBlanks(std::string_view line, std::vector<std::string_view>& fields) {
  // Any tab makes the line tab-separated, with empty fields kept. Otherwise, runs of spaces
  // separate fields and leading or trailing spaces give none.
  if (line.find('\t') != std::string_view::npos) return SplitTabs(line, fields);
  fields.clear();
  std::size_t at = 0;
  while (at < line.size()) {
    const auto start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const auto end = std::min(line.find(' ', start), line.size());
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
  // An all-blank line still yields one empty field, matching what SplitTabs does for an empty
  // line.
  if (fields.empty()) fields.emplace_back();
}

bool ParseInt(std::string_view text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12x", "" and "+5" (from_chars takes no '+') fail, and an
  // overflow reports result_out_of_range and fails too.
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseDouble(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Spaces, tabs and carriage returns are cut from both ends. An all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace korvan::formats
