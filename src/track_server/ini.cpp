/*
 * Parses ini-style text in one pass into sections of key/value entries, and answers lookups by
 * lower-cased names. A map from section name to vector index makes a repeated header append to its
 * earlier section, and keys that come before any header go to a section named "". find and value
 * search in file order and return the first match.
 */
#include "ini.h"

#include <algorithm>
#include <unordered_map>

namespace track_server {

namespace {

std::string_view trim(std::string_view s) {
  const char* blanks = " \t\r";
  auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

std::string lower(std::string_view s) {
  std::string out(s);
  // Only ASCII letters are lowered; every other byte, including UTF-8, is kept.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return out;
}

}  // namespace

const IniSection* IniDocument::find(std::string_view section) const {
  std::string wanted = lower(section);
  for (const auto& s : sections)
    if (s.name == wanted) return &s;
  return nullptr;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
  const IniSection* s = find(section);
  if (!s) return std::nullopt;
  std::string wanted = lower(key);
  for (const auto& e : s->entries)
    if (e.key == wanted) return e.value;
  return std::nullopt;
}

IniDocument parse_ini(std::string_view text, const IniLimits& limits) {
  IniDocument doc;
  // A NUL anywhere yields an empty document with only binary set.
  if (text.find('\0') != std::string_view::npos) {
    doc.binary = true;
    return doc;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  // Indexes, not pointers: the vector grows while we read.
  std::unordered_map<std::string, std::size_t> index_of;
  std::size_t current = 0;
  bool in_section = false;
  auto open_section = [&](std::string name) {
    auto [it, added] = index_of.try_emplace(name, doc.sections.size());
    if (added) doc.sections.push_back({std::move(name), {}});
    current = it->second;
    in_section = true;
  };
  std::size_t lines = 0;
  while (!text.empty()) {
    // The limit is tested before counting, so exactly max_lines lines are read, and lines_cut is
    // set only if text remains after them.
    if (lines == limits.max_lines) {
      doc.lines_cut = true;
      break;
    }
    ++lines;
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' takes the rest of the text.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Cutting happens before trimming, so the byte limit also counts leading blanks and a trailing
    // '\r'.
    if (line.size() > limits.max_line_bytes) {
      line = line.substr(0, limits.max_line_bytes);
      ++doc.long_lines;
    }
    line = trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;

    if (line.front() == '[') {
      auto close = line.find(']');
      // A header without ']' takes the rest of the line as its name, and text after ']' is
      // ignored; "[ Genes ]" opens "genes".
      open_section(lower(trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1))));
      continue;
    }

    auto eq = line.find('=');
    // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c"; values keep their
    // letter case.
    if (eq == std::string_view::npos) continue;
    if (!in_section) open_section("");
    doc.sections[current].entries.push_back({lower(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1)))});
  }
  return doc;
}

}  // namespace track_server
