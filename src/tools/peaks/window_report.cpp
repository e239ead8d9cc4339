/*
 * Builds the report for one sample's histogram of reads per window. Fit finds the bulk limit and
 * fits a Poisson and a negative binomial model below it. Rows turns the histogram and both fits
 * into one row per cut-off, holding the windows seen at or above it and the windows each model
 * expects there. SuggestedCutoff scans those rows for the first acceptable FDR, and
 * WriteWindowReport prints them. WriteWindowReport also calls SuggestedCutoff, so the fits run
 * twice per report.
 */
#include "peaks/window_report.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "formats/files.h"

namespace korvan::tools {

namespace {

struct CutoffRow {
  std::uint64_t reads = 0, windows = 0, atLeast = 0;
  double poissonAtLeast = 0, nbAtLeast = 0;
};

struct Fits {
  std::uint64_t limit = 0;
  PoissonFit poisson;
  NegativeBinomialFit nb;
};

Fits Fit(const CountHistogram& histogram) {
  Fits fits;
  fits.limit = BulkLimit(histogram);
  fits.poisson = FitPoisson(histogram, fits.limit);
  fits.nb = FitNegativeBinomial(histogram, fits.limit);
  return fits;
}

// The FDR estimate is expected over observed, capped at 1 when a model expects more windows than
// were seen; for example, 3 expected over 60 observed gives 0.05. Callers pass observed above 0.
double Ratio(double expected, std::uint64_t observed) {
  return std::min(1.0, expected / static_cast<double>(observed));
}

// One row per read count up to the largest seen; above the bulk only the
// counts some window holds.
std::vector<CutoffRow> Rows(const CountHistogram& histogram, const Fits& fits) {
  const double windows = static_cast<double>(std::accumulate(histogram.begin(), histogram.end(), std::uint64_t{0}));
  std::vector<CutoffRow> rows;
  // Every window holds at least 0 reads, so the count starts at all windows. Subtracting
  // histogram[k] after each row leaves, at row k, the windows holding k or more reads.
  std::uint64_t atLeast = static_cast<std::uint64_t>(windows);
  double poissonBelow = 0, nbBelow = 0;
  for (std::uint64_t k = 0; k < histogram.size(); ++k) {
    // Every count up to the bulk limit gets a row; above it, only counts some window holds.
    if (histogram[k] != 0 || k <= fits.limit) {
      // The expected windows at or above k are windows × (1 − P(X < k)), with max clipping
      // rounding below zero. For example, 1000 windows with P(X < k) = 0.99 give 10.
      rows.push_back({k, histogram[k], atLeast, windows * std::max(0.0, 1.0 - poissonBelow),
                      windows * std::max(0.0, 1.0 - nbBelow)});
    }
    atLeast -= histogram[k];
    // The probabilities are added after the row is pushed, so row k sees only the mass of counts 0
    // to k−1.
    poissonBelow += PoissonProbability(fits.poisson, k);
    nbBelow += NegativeBinomialProbability(fits.nb, k);
  }
  return rows;
}

void WriteNumber(formats::FileWriter& out, double value) {
  char text[32];
  // %.6g prints at most six significant digits.
  std::snprintf(text, sizeof text, "%.6g", value);
  out.Write(text);
}

}  // namespace

void CountWindow(CountHistogram& histogram, double reads) {
  // Negative sums count as 0. llround rounds halves away from zero, so 2.5 reads land in bin 3,
  // and the histogram grows to fit the count.
  const auto k = static_cast<std::uint64_t>(std::llround(std::max(0.0, reads)));
  if (k >= histogram.size()) histogram.resize(k + 1, 0);
  ++histogram[k];
}

std::optional<std::uint64_t> SuggestedCutoff(const SampleWindows& sample) {
  const Fits fits = Fit(sample.histogram);
  for (const CutoffRow& row : Rows(sample.histogram, fits)) {
    // Rows ascend by reads, so the first passing row is the fewest reads. Row 0 is skipped because
    // every window reaches it.
    if (row.reads > 0 && row.atLeast > 0 && Ratio(row.nbAtLeast, row.atLeast) <= kSuggestedFdr) return row.reads;
  }
  return std::nullopt;
}

void WriteWindowReport(formats::FileWriter& out, const SampleWindows& sample) {
  const Fits fits = Fit(sample.histogram);
  const std::uint64_t windows =
      std::accumulate(sample.histogram.begin(), sample.histogram.end(), std::uint64_t{0});
  const auto line = [&](const std::string& text) { out.Write("# " + text + "\n"); };
  line(sample.title + ": " + sample.path);
  out.Write("# windows: ");
  out.WriteInt(static_cast<std::int64_t>(windows));
  out.Write(", reads: ");
  WriteNumber(out, sample.reads);
  out.Write("\n# background fitted to the windows with at most ");
  out.WriteInt(static_cast<std::int64_t>(fits.limit));
  out.Write(" reads\n# Poisson: mean ");
  WriteNumber(out, fits.poisson.mean);
  out.Write("\n# negative binomial: mean ");
  WriteNumber(out, fits.nb.mean);
  out.Write(", size ");
  WriteNumber(out, fits.nb.size);
  out.Write("\n");
  const auto cutoff = SuggestedCutoff(sample);
  if (cutoff) {
    out.Write("# suggested cut-off: ");
    out.WriteInt(static_cast<std::int64_t>(*cutoff));
    out.Write(" (the fewest reads per window whose negative binomial FDR is at most 0.05)\n");
  } else {
    line("suggested cut-off: none (no cut-off keeps the negative binomial FDR at or below 0.05)");
  }
  out.Write("#reads\twindows\twindows_at_least\tpoisson_expected_at_least\tnb_expected_at_least\tfdr_poisson\tfdr_nb\n");
  for (const CutoffRow& row : Rows(sample.histogram, fits)) {
    for (const std::uint64_t value : {row.reads, row.windows, row.atLeast}) {
      out.WriteInt(static_cast<std::int64_t>(value));
      out.Put('\t');
    }
    WriteNumber(out, row.poissonAtLeast);
    out.Put('\t');
    WriteNumber(out, row.nbAtLeast);
    out.Put('\t');
    // With no window at this count, Ratio would divide by zero, so both FDRs print NA.
    if (row.atLeast == 0) {
      out.Write("NA\tNA\n");
      continue;
    }
    WriteNumber(out, Ratio(row.poissonAtLeast, row.atLeast));
    out.Put('\t');
    WriteNumber(out, Ratio(row.nbAtLeast, row.atLeast));
    out.Put('\n');
  }
}

}  // namespace korvan::tools
