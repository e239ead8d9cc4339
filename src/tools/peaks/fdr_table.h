#pragma once
// The FDR table of a two-sample exploration (OUT.fdr), which the
// two-sample peak detection reads. Every window is tested given its n
// reads in both samples: the sample's reads ~ Bin(n, p0) under the null.
// Per threshold on the test's score (-log10 p) the table holds the windows
// called, the windows called with the samples swapped (control against
// sample, p0 -> 1 - p0) and their ratio, the FDR of the one-sided test;
// and for the two-sided test, which swapping cannot judge, the windows
// called and those the binomial null expects, and their ratio.
//
// The file: "# key: value" lines (window, p0, sample_reads, control_reads),
// a "#" line naming the columns, then one row per threshold, ascending.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvan::formats {
class FileWriter;
}

namespace korvan::tools {

// Windows per pair of whole read counts (sample, control).
using JointHistogram = std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t>;

struct FdrRow {
  double threshold = 0;  // -log10 p
  std::uint64_t called = 0, swapped = 0, calledTwoSided = 0;
  double expectedTwoSided = 0;
  // NA (nullopt) where nothing is called.
  std::optional<double> fdr() const;
  std::optional<double> fdrTwoSided() const;
};

struct FdrTableHeader {
  std::int64_t window = 0;
  double p0 = 0;
  double sampleReads = 0, controlReads = 0;
};

std::vector<FdrRow> ComputeFdrRows(const JointHistogram& windows, double p0);
void WriteFdrTable(formats::FileWriter& out, const FdrTableHeader& header, const std::vector<FdrRow>& rows);

// The table as the peak detection reads it back.
struct FdrLevel {
  double threshold = 0;
  std::optional<double> fdr, fdrTwoSided;
};

struct FdrTable {
  FdrTableHeader header;
  std::vector<FdrLevel> levels;
};

// Throws FormatError for a file that is no such table or has no row.
FdrTable ReadFdrTable(const std::string& path);

// The loosest threshold (the smallest score) whose FDR is at most CUTOFF;
// none when no row reaches it.
std::optional<double> LoosestThreshold(const FdrTable& table, double cutoff, bool twoSided);

// The FDR of the strictest row SCORE reaches, for a peak judged by the
// window-level table; 1 below the first row.
double FdrAtScore(const FdrTable& table, double score, bool twoSided);

}  // namespace korvan::tools
