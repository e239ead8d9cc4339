#include "text/text.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace korvan {

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerAscii(c);
  return result;
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperAscii(c);
  return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Bytes are compared as unsigned after folding, so a byte of 0x80 or above sorts after every ASCII
// letter, and a proper prefix sorts before the longer text.
bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  });
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trim(std::string_view text, std::string_view chars) {
  const auto first = text.find_first_not_of(chars);
  // A text that is empty or made only of the trimmed characters gives an empty view; any other
  // result is a view into the input.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(chars);
  return text.substr(first, last - first + 1);
}

std::int32_t ToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // limit is one past the int32 maximum. Capping there keeps the digit loop from overflowing and
  // lets "-2147483648" come out exact, while a positive value at the cap falls back to 2147483647:
  // "99999999999" gives 2147483647 and "-99999999999" gives -2147483648.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) value = limit;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(value == limit ? limit - 1 : value);
}

std::optional<std::int32_t> WholeInt(std::string_view text) {
  const std::string_view digits =
      !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
  // At most nine digits, so 999999999 is the largest accepted and "1234567890" is refused even
  // though it would fit; "-12" passes as the digits "12" and converts to -12.
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return ToInt(text);
}

double ToDouble(std::string_view text) {
  // from_chars ignores the locale, so "%f" text written anywhere reads back.
  text = Trim(text, " \t\r\n\v\f");
  // from_chars takes no leading plus sign, so it is dropped here; when there is no number,
  // from_chars leaves value at 0, as for "abc".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string Sprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // vsnprintf uses up a va_list, so the sizing pass and the writing pass each need their own.
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string result;
  if (size > 0) {
    // One byte more for the terminator vsnprintf writes, then cut back; a size of zero or below
    // leaves the string empty.
    result.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(result.data(), result.size(), format, again);
    result.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return result;
}

std::vector<std::string_view> TrimmedNonEmptyLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // The views point into text, which must outlive the result; trimming removes the CR of a CR LF
    // ending, so "a\r\n\n  b" gives "a" and "b".
    const std::string_view line = Trim(text.substr(start, end - start), " \t\r\n");
    start = end + 1;
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace korvan
