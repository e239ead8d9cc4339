/*
 * Reads a file of labelled arguments, one per non-blank line, with blanks trimmed. Next skips
 * blank lines, and Value checks a line's label and returns the text after '='. Integer, Real and
 * Probability parse and range-check that text, and Section checks a line that is a label alone.
 */
#include "arrays/argument_lines.h"

#include <cmath>

#include "formats/fields.h"

namespace korvan::tools {

std::string_view ArgumentLines::Next(const std::string& what) {
  std::string_view line;
  if (AtEnd(line)) Fail("the file ends where " + what + " should be");
  return line;
}

bool ArgumentLines::AtEnd(std::string_view& line) {
  while (lines_.Next(line)) {
    line = formats::TrimBlanks(line);
    if (!line.empty()) return false;
  }
  return true;
}

std::string_view ArgumentLines::Value(const std::string& label) {
  const std::string_view line = Next("the line " + label);
  if (!formats::StartsWith(line, label)) Fail("expected the line " + label + ", found: " + std::string(line));
  // The '=' is searched only past the label, so "alpha = 0.5" gives "0.5" after trimming.
  const auto equals = line.find('=', label.size());
  if (equals == std::string_view::npos) Fail("the line " + label + " has no '='");
  return formats::TrimBlanks(line.substr(equals + 1));
}

std::int64_t ArgumentLines::Integer(const std::string& label, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const std::string_view text = Value(label);
  if (!formats::ParseInt(text, value)) Fail(label + " is not a whole number: " + std::string(text));
  // Both bounds are inclusive.
  if (value < low || value > high) {
    Fail(label + " must lie between " + std::to_string(low) + " and " + std::to_string(high) + ": " +
         std::string(text));
  }
  return value;
}

double ArgumentLines::Real(const std::string& label) {
  double value = 0;
  const std::string_view text = Value(label);
  // Infinity and NaN are refused even when they parse.
  if (!formats::ParseDouble(text, value) || !std::isfinite(value)) {
    Fail(label + " is not a number: " + std::string(text));
  }
  return value;
}

double ArgumentLines::Probability(const std::string& label) {
  const double value = Real(label);
  if (value < 0.0 || value > 1.0) Fail(label + " must lie between 0 and 1");
  return value;
}

void ArgumentLines::Section(const std::string& label) {
  const std::string_view line = Next("the line " + label);
  // A section line must equal the label exactly once trimmed; any text after the label fails.
  if (line != label) Fail("expected the line " + label + ", found: " + std::string(line));
}

}  // namespace korvan::tools
