#pragma once
// The record format shared by the fake tool and the tests that read its log.
// One line per call, fields separated by tabs:
//   NAME <TAB> ARGV0 <TAB> WORKING-FOLDER [<TAB> ARGUMENT]... <LF>
// Inside a field a backslash is written "\\", a tab "\t", a line feed "\n"
// and a carriage return "\r", so every field, empty ones included, reads
// back byte for byte. The same escapes are understood in the values of
// fake_tool.conf.

#include <string>
#include <string_view>
#include <vector>

namespace korvan::fake_tool {

inline std::string Escape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

inline std::string Unescape(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    switch (text[++i]) {
      case 't': plain += '\t'; break;
      case 'n': plain += '\n'; break;
      case 'r': plain += '\r'; break;
      default: plain += text[i];
    }
  }
  return plain;
}

inline std::string FormatRecord(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += Escape(fields[i]);
  }
  return line + '\n';
}

// The fields of one record line (without its line feed).
inline std::vector<std::string> ParseRecord(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(Unescape(line.substr(start, tab - start)));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

}  // namespace korvan::fake_tool
