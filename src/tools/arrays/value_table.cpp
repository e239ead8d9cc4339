/*
 * Reads a tab-delimited table into text fields and numeric columns, one column per value field.
 * The first non-empty line counts as a header when it starts with '#', has no value fields, or has
 * a value field that is neither a number nor missing. Later '#' lines are skipped. The first data
 * row fixes the width, and every other row must match it. At the end, the header's column names
 * are checked against the number of columns.
 */
#include "arrays/value_table.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "formats/fields.h"
#include "formats/format_error.h"
#include "formats/line_reader.h"

namespace korvan::tools {

namespace {

// Missing spellings become NaN and count as parsed, so an empty cell never fails a row.
bool ParseValue(std::string_view text, double& value) {
  if (IsMissingValue(text)) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return formats::ParseDouble(text, value);
}

// Used only to decide whether the first line is a header.
bool AllValues(const std::vector<std::string_view>& fields, std::size_t leading) {
  double value = 0;
  for (std::size_t i = leading; i < fields.size(); ++i) {
    if (!ParseValue(fields[i], value)) return false;
  }
  return true;
}

std::string Join(const std::vector<std::string_view>& fields, std::size_t count) {
  std::string joined;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) joined += '\t';
    joined += fields[i];
  }
  return joined;
}

}  // namespace

bool IsMissingValue(std::string_view text) {
  // The matches are exact and case-sensitive: "NA", "NaN" and "nan" are missing, but "NAN" is not.
  return text.empty() || text == "NA" || text == "NaN" || text == "nan";
}

ValueTable ReadValueTable(const std::string& path, std::size_t leading) {
  formats::LineReader lines(path);
  ValueTable table;
  std::vector<std::string_view> fields;
  std::size_t width = 0;
  std::string_view line;
  bool first = true;
  while (lines.Next(line)) {
    // Strips the carriage return of CRLF line ends before the line is split.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    formats::SplitTabs(line, fields);
    if (first) {
      first = false;
      // With leading = 2, the line "chr\tpos\tA\tB" is a header because "A" is not a number, and
      // its column names are A and B. A fully numeric first line falls through and is read as
      // data.
      if (line.front() == '#' || fields.size() <= leading || !AllValues(fields, leading)) {
        table.header = std::string(line);
        for (std::size_t i = leading; i < fields.size(); ++i) table.columnNames.emplace_back(fields[i]);
        continue;
      }
    }
    if (line.front() == '#') continue;
    if (width == 0) {
      if (fields.size() <= leading) {
        // Fail reports the current line; the header documents FormatError for this case.
        lines.Fail("expected " + std::to_string(leading) + " leading fields and at least one value");
      }
      width = fields.size();
      table.columns.resize(width - leading);
    }
    if (fields.size() != width) {
      lines.Fail(std::to_string(fields.size()) + " fields where the first row has " + std::to_string(width));
    }
    for (std::size_t i = leading; i < width; ++i) {
      double value = 0;
      if (!ParseValue(fields[i], value)) {
        lines.Fail("field " + std::to_string(i + 1) + " \"" + std::string(fields[i]) + "\" is not a number");
      }
      table.columns[i - leading].push_back(value);
    }
    // The kept fields are rejoined with tabs, one string per row, in step with the columns.
    table.leading.push_back(Join(fields, leading));
    table.lineNumbers.push_back(lines.lineNumber());
  }
  // The check runs only when both a header and data rows exist.
  if (!table.columnNames.empty() && !table.columns.empty() && table.columnNames.size() != table.columns.size()) {
    throw formats::FormatError(path, 1, "the header names " + std::to_string(table.columnNames.size()) +
                                            " value columns, the rows hold " + std::to_string(table.columns.size()));
  }
  return table;
}

}  // namespace korvan::tools
