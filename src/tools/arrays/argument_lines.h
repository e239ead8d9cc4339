#pragma once
// The argument files the workbench writes for the tiling-array tools: one
// "[Label] = value" or a bare line each, in a fixed order, with blank lines
// between groups. Read one line after the other, each checked to be what
// belongs in its place; any fault throws FormatError naming the file and
// the line.

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/line_reader.h"

namespace korvan::tools {

class ArgumentLines {
 public:
  explicit ArgumentLines(const std::string& path) : lines_(path) {}

  // The next line that is not blank, trimmed; WHAT names it when the file
  // ends instead.
  std::string_view Next(const std::string& what);
  // True when no line but blank ones is left; else LINE is the next one.
  bool AtEnd(std::string_view& line);

  // The value after '=' of the next line, which must start with LABEL.
  std::string_view Value(const std::string& label);
  std::int64_t Integer(const std::string& label, std::int64_t low, std::int64_t high);
  double Real(const std::string& label);
  double Probability(const std::string& label);
  // The next line must be LABEL exactly.
  void Section(const std::string& label);

  [[noreturn]] void Fail(const std::string& message) const { lines_.Fail(message); }

 private:
  formats::LineReader lines_;
};

}  // namespace korvan::tools
