/*
 * Builds, writes and reads back the FDR table of a two-sample window comparison. ComputeFdrRows
 * groups windows by their total n and scores each window three ways: one-sided, swapped and
 * two-sided. It adds the window to every row whose threshold its score reaches, then adds the
 * binomial null's expected two-sided calls. Rows and levels ascend by threshold, and
 * ForReachedRows, ReadFdrTable's check and both lookups rely on that order. Reading keeps only
 * each row's threshold and its two FDR columns.
 */
#include "peaks/fdr_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "formats/fields.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "formats/line_reader.h"
#include "peaks/binomial_test.h"

namespace korvan::tools {

namespace {

// Thresholds run 0.5, 1.0, …, 100, which gives 200 rows before the silent tail is cut.
constexpr double kThresholdStep = 0.5;
constexpr double kLastThreshold = 100.0;
constexpr const char* kColumns =
    "#threshold\tp_value\tcalled\tcalled_swapped\tfdr\tcalled_two_sided\texpected_two_sided\tfdr_two_sided\n";

// Adds WINDOWS to every row whose threshold SCORE reaches.
template <typename Add>
void ForReachedRows(std::vector<FdrRow>& rows, double score, Add add) {
  for (FdrRow& row : rows) {
    // Because rows ascend, the first row the score misses ends the walk; a score of 1.2 adds to
    // the 0.5 and 1.0 rows only.
    if (score < row.threshold) break;
    add(row);
  }
}

// The windows the binomial null expects to reach each row with the
// two-sided test: for every n seen, the null probability of each sample
// count whose score reaches the row.
void AddExpectedTwoSided(std::vector<FdrRow>& rows, const std::map<std::uint64_t, std::uint64_t>& windowsPerTotal,
                         double p0) {
  for (const auto& [n, windows] : windowsPerTotal) {
    const double nn = static_cast<double>(n);
    // Every possible sample count is weighted by its null probability and by the windows sharing
    // this total, so the cost grows with the sum of the totals seen.
    for (std::uint64_t x = 0; x <= n; ++x) {
      const double xx = static_cast<double>(x);
      // The binomial pmf is computed in logs through lgamma so that large n does not overflow the
      // binomial coefficient.
      const double logPmf = std::lgamma(nn + 1) - std::lgamma(xx + 1) - std::lgamma(nn - xx + 1) +
                            xx * std::log(p0) + (nn - xx) * std::log1p(-p0);
      const double expected = static_cast<double>(windows) * std::exp(logPmf);
      ForReachedRows(rows, TwoSidedScore(xx, nn, p0), [&](FdrRow& row) { row.expectedTwoSided += expected; });
    }
  }
}

void WriteValue(formats::FileWriter& out, const std::optional<double>& value) {
  if (!value) {
    out.Write("NA");
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", *value);
  out.Write(text);
}

}  // namespace

std::optional<double> FdrRow::fdr() const {
  if (called == 0) return std::nullopt;
  // The ratio is capped at 1 because the swapped calls can outnumber the calls.
  return std::min(1.0, static_cast<double>(swapped) / static_cast<double>(called));
}

std::optional<double> FdrRow::fdrTwoSided() const {
  if (calledTwoSided == 0) return std::nullopt;
  return std::min(1.0, expectedTwoSided / static_cast<double>(calledTwoSided));
}

std::vector<FdrRow> ComputeFdrRows(const JointHistogram& windows, double p0) {
  std::vector<FdrRow> rows;
  for (double t = kThresholdStep; t <= kLastThreshold; t += kThresholdStep) rows.push_back({t});
  std::map<std::uint64_t, std::uint64_t> windowsPerTotal;
  for (const auto& [counts, number] : windows) {
    const auto [x, y] = counts;
    const double n = static_cast<double>(x + y);
    // A window with no reads in either sample gives no test and is left out of the null's
    // expectation as well.
    if (x + y == 0) continue;
    windowsPerTotal[x + y] += number;
    // The swapped count applies the same one-sided test to the control, with p0 replaced by 1 -
    // p0.
    ForReachedRows(rows, UpperTailScore(static_cast<double>(x), n, p0), [&](FdrRow& row) { row.called += number; });
    ForReachedRows(rows, UpperTailScore(static_cast<double>(y), n, 1.0 - p0),
                   [&](FdrRow& row) { row.swapped += number; });
    ForReachedRows(rows, TwoSidedScore(static_cast<double>(x), n, p0),
                   [&](FdrRow& row) { row.calledTwoSided += number; });
  }
  AddExpectedTwoSided(rows, windowsPerTotal, p0);
  // Rows past the first that calls nothing say nothing more.
  const auto silent = [](const FdrRow& row) { return row.called == 0 && row.calledTwoSided == 0; };
  const auto first = std::find_if(rows.begin(), rows.end(), silent);
  // A window adds to all rows below its score, so counts never grow with the threshold; this keeps
  // the first silent row and drops every row after it.
  if (first != rows.end()) rows.erase(first + 1, rows.end());
  return rows;
}

void WriteFdrTable(formats::FileWriter& out, const FdrTableHeader& header, const std::vector<FdrRow>& rows) {
  // snprintf truncates anything longer than 160 characters.
  char text[160];
  std::snprintf(text, sizeof text, "# window: %lld\n# p0: %.6f\n# sample_reads: %.0f\n# control_reads: %.0f\n",
                static_cast<long long>(header.window), header.p0, header.sampleReads, header.controlReads);
  out.Write(text);
  out.Write(kColumns);
  for (const FdrRow& row : rows) {
    // The p_value column is 10^-threshold.
    std::snprintf(text, sizeof text, "%g\t%.3g\t%llu\t%llu\t", row.threshold, std::pow(10.0, -row.threshold),
                  static_cast<unsigned long long>(row.called), static_cast<unsigned long long>(row.swapped));
    out.Write(text);
    WriteValue(out, row.fdr());
    std::snprintf(text, sizeof text, "\t%llu\t%.4g\t", static_cast<unsigned long long>(row.calledTwoSided),
                  row.expectedTwoSided);
    out.Write(text);
    WriteValue(out, row.fdrTwoSided());
    out.Put('\n');
  }
}

namespace {

std::optional<double> NumberOrNa(formats::LineReader& lines, std::string_view text) {
  if (text == "NA") return std::nullopt;
  double value = 0;
  // Any field other than NA must parse as a number.
  if (!formats::ParseDouble(text, value)) lines.Fail("\"" + std::string(text) + "\" is no number");
  return value;
}

}  // namespace

FdrTable ReadFdrTable(const std::string& path) {
  formats::LineReader lines(path);
  FdrTable table;
  std::string_view line;
  std::vector<std::string_view> fields;
  while (lines.Next(line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      double value = 0;
      // Ten is the length of "# window: "; the value is parsed as a double and then truncated to
      // an integer.
      if (formats::StartsWith(line, "# window: ") && formats::ParseDouble(line.substr(10), value)) {
        table.header.window = static_cast<std::int64_t>(value);
      } else if (formats::StartsWith(line, "# p0: ")) {
        // Other comment lines, including the column names and the read totals, are skipped.
        formats::ParseDouble(line.substr(6), table.header.p0);
      }
      continue;
    }
    formats::SplitTabs(line, fields);
    // Only fields 0, 4 and 7 are kept, which are threshold, fdr and fdr_two_sided in the written
    // column order.
    if (fields.size() < 8) lines.Fail("a row of an FDR table has 8 columns; make the table with reads_window_stats_2s");
    const auto threshold = NumberOrNa(lines, fields[0]);
    if (!threshold) lines.Fail("the threshold is missing");
    // The order must strictly ascend, so a repeated threshold fails as well.
    if (!table.levels.empty() && *threshold <= table.levels.back().threshold) {
      lines.Fail("the thresholds must ascend");
    }
    // An NA threshold has already failed above, but either FDR may stay NA.
    table.levels.push_back({*threshold, NumberOrNa(lines, fields[4]), NumberOrNa(lines, fields[7])});
  }
  if (table.levels.empty()) throw formats::FormatError(path, 0, "holds no threshold; make it with reads_window_stats_2s");
  return table;
}

std::optional<double> LoosestThreshold(const FdrTable& table, double cutoff, bool twoSided) {
  for (const FdrLevel& level : table.levels) {
    const auto fdr = twoSided ? level.fdrTwoSided : level.fdr;
    // Levels ascend, so the first match is the smallest threshold that qualifies.
    if (fdr && *fdr <= cutoff) return level.threshold;
  }
  return std::nullopt;
}

double FdrAtScore(const FdrTable& table, double score, bool twoSided) {
  double fdr = 1.0;
  for (const FdrLevel& level : table.levels) {
    if (score < level.threshold) break;
    // An NA row keeps the FDR from before it; with levels 0.5 (0.3) and 1.0 (NA), a score of 1.2
    // gets 0.3.
    fdr = (twoSided ? level.fdrTwoSided : level.fdr).value_or(fdr);
  }
  return fdr;
}

}  // namespace korvan::tools
