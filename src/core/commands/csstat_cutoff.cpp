/*
 * Turns a top-percent threshold into a score cut-off by adding up the per-score position counts of
 * csstat.txt from score 0 upward. ToolCutoff then adjusts a zero cut-off before it reaches a tool.
 */
#include "commands/csstat_cutoff.h"

#include <string_view>
#include <vector>

#include "fileio/atomic_file.h"
#include "platform.h"
#include "source_file_error.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kCsstatFileName = "csstat.txt";

// The counted lines: neither empty nor a "#" comment.
std::vector<double> CountedValues(const std::string& text) {
  std::vector<double> values;
  for (const std::string_view line : TrimmedNonEmptyLines(text)) {
    if (line.front() != '#') values.push_back(ToDouble(line));
  }
  return values;
}

}  // namespace

int CsstatCutoff(const std::string& conservationFolder, double topPercent, Platform& platform) {
  std::string text;
  if (!ReadWholeFile(conservationFolder + kCsstatFileName, text)) {
    ReportCannotOpenSource(platform, conservationFolder + kCsstatFileName);
    return 0;
  }
  const std::vector<double> values = CountedValues(text);
  double total = 0;
  for (double value : values) total += value;
  // With p = 10 and counts 50, 30, 15, 5, the total is 100 and the target is 90. The running sums
  // 50, 80 and 95 give a count of 3, and the loop stops once the sum reaches the target or the
  // values run out.
  const double target = (1.0 - topPercent / 100.0) * total;
  double sum = 0;
  int count = 0;
  for (double value : values) {
    if (sum >= target) break;
    sum += value;
    ++count;
  }
  return count;
}

double ToolCutoff(double cutoff) { return cutoff == 0 ? -0.01 : cutoff; }

}  // namespace korvan
