// array_qnorm: a tab-delimited table of arrays quantile normalised. The
// first -c columns are kept as they are; every other column is an array:
// its values are truncated to [-l, -u], taken to log2 when -t is 1, and
// then normalised across the arrays.

#include <cmath>
#include <limits>

#include "arrays/array_tools.h"
#include "arrays/quantile_normalise.h"
#include "arrays/value_table.h"
#include "formats/format_error.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

// Truncation bounds applied to every value, and whether log2 follows.
struct Bounds {
  double lower, upper;
  bool log2;
};

// NaN values are missing and pass through untouched; every other value is clamped to [lower,
// upper] and then, when asked, taken to log2.
void Transform(ValueTable& table, const Bounds& bounds, const std::string& path) {
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    for (std::size_t row = 0; row < table.rows(); ++row) {
      double& value = table.columns[c][row];
      if (std::isnan(value)) continue;
      value = std::min(std::max(value, bounds.lower), bounds.upper);
      if (!bounds.log2) continue;
      // Tested after clamping, so a lower bound above 0 guarantees every value reaches log2; the
      // error names the input line and the 1-based value column.
      if (value <= 0) {
        throw formats::FormatError(path, table.lineNumbers[row],
                                   "log2 of a value <= 0 in value column " + std::to_string(c + 1) +
                                       "; set a truncation lower bound above 0");
      }
      value = std::log2(value);
    }
  }
}

// Rows are written back in input order: the kept leading text as read, then the values
// tab-separated.
void Write(const ValueTable& table, const std::string& path) {
  OutputFile output(path);
  auto& out = output.writer();
  // The header line is written only when the input had one.
  if (!table.header.empty()) {
    out.Write(table.header);
    out.Put('\n');
  }
  for (std::size_t row = 0; row < table.rows(); ++row) {
    out.Write(table.leading[row]);
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      // A tab before the first value is written only when there is leading text to separate it
      // from.
      if (c > 0 || !table.leading[row].empty()) out.Put('\t');
      const double value = table.columns[c][row];
      if (std::isnan(value)) {
        out.Write("NA");
      } else {
        out.WriteDouble(value);
      }
    }
    out.Put('\n');
  }
  output.Commit();
}

// Transform must run before QuantileNormalise so that the normalisation sees truncated and log2
// values.
void Run(const ParsedOptions& options) {
  // -c defaults to 2 kept columns when not given.
  const auto skipped = IntegerOption(options, "c", 2);
  if (skipped < 0) throw UsageError("-c takes a count of columns >= 0");
  const Bounds bounds{RealOption(options, "l", 0), RealOption(options, "u", 0), IntegerOption(options, "t", 0) == 1};
  if (bounds.lower > bounds.upper) throw UsageError("the lower bound -l is above the upper bound -u");

  const std::string& input = options.value("i");
  ValueTable table = ReadValueTable(input, static_cast<std::size_t>(skipped));
  Transform(table, bounds, input);
  // Normalises the value columns against each other; the leading columns are not part of the
  // table's columns.
  QuantileNormalise(table.columns);
  Write(table, options.value("o"));
  Say(std::to_string(table.columns.size()) + " arrays of " + std::to_string(table.rows()) +
      " rows quantile normalised");
}

}  // namespace

Tool TextQuantileTool() {
  return {"array_qnorm",
          "tab-delimited arrays -> truncated, log2 when asked, quantile normalised",
          {{{"i", "FILE", "tab-delimited table: kept columns, then one column per array", true},
            {"o", "FILE", "the normalised table", true},
            {"c", "N", "leading columns kept as they are", true},
            {"l", "REAL", "truncation lower bound", true},
            {"u", "REAL", "truncation upper bound", true},
            {"t", "0|1", "1: log2 before normalisation", true}}},
          Run};
}

}  // namespace korvan::tools
