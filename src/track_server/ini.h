#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace track_server {

struct IniEntry {
  std::string key;  // lower case
  std::string value;
};

struct IniSection {
  std::string name;  // lower case, without brackets; "" for keys before any header
  std::vector<IniEntry> entries;
};

struct IniLimits {
  std::size_t max_line_bytes = 2048;  // longer lines are cut to this length
  std::size_t max_lines = 20000;      // lines beyond are not read
};

struct IniDocument {
  std::vector<IniSection> sections;  // in file order, repeated headers merged
  bool binary = false;               // the text holds a NUL byte; nothing was parsed
  bool lines_cut = false;            // more than max_lines lines
  std::size_t long_lines = 0;        // lines cut to max_line_bytes

  const IniSection* find(std::string_view section) const;
  // The first value of the key, as the usual ini readers answer.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
};

// Tolerant reading of ini-style text: LF or CR LF line ends, a UTF-8 byte
// order mark, blanks around names, ";" and "#" comments. Section and key
// names compare without regard to letter case.
IniDocument parse_ini(std::string_view text, const IniLimits& limits = {});

}  // namespace track_server
