/*
 * Prepares sequences for scanning and scores every window on both strands. Prepare turns bases
 * into codes 0 to 3 with running counts of unknown and lower-case bases, plus background running
 * sums when a cursor is given, so each window's checks and background cost constant time. Matrix
 * scans sum the flattened ln p of both strands in one pass and subtract the background; consensus
 * scans count mismatches against the word and its reverse complement, stopping at the first limit
 * passed. Sites are appended by offset, '+' before '-'.
 */
#include "motif/site_scan.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvan::tools {

namespace {

// Sites at exactly the threshold count despite rounding in the sums.
constexpr double kThresholdSlack = 1e-9;

// A matrix's rows one after the other.
std::vector<double> Flat(const WeightMatrix& matrix) {
  std::vector<double> flat;
  // Base b of position i lands at 4 * i + b, the index ScanSites reads.
  for (const auto& row : matrix.logProb) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}

// The mismatches of the bases at CODES, or -1 as soon as a limit is passed.
int WordMismatches(const Consensus& word, const Mismatches& limits, const std::uint8_t* codes) {
  int plain = 0, degenerate = 0;
  const std::size_t width = word.width();
  for (std::size_t i = 0; i < width; ++i) {
    if ((word.allowed[i] >> codes[i]) & 1) continue;
    // The counter is raised before the comparison: with limits 1 and 0, one plain mismatch passes
    // and a second returns -1, as does any degenerate one.
    if (word.degenerate[i] ? ++degenerate > limits.degenerate : ++plain > limits.plain) return -1;
  }
  return plain + degenerate;
}

template <typename Score>
void Scan(const PreparedSequence& sequence, std::size_t width, bool repeats, Score score, std::vector<Site>& sites) {
  if (sequence.size() < width) return;
  const std::uint8_t* codes = sequence.codes().data();
  for (std::size_t offset = 0; offset + width <= sequence.size(); ++offset) {
    // Windows holding an unknown base are always skipped; those with repeats only when repeats are
    // not wanted.
    if (sequence.HasUnknown(offset, width) || (!repeats && sequence.HasRepeat(offset, width))) continue;
    for (const char strand : {'+', '-'}) {
      double value = 0;
      if (score(codes + offset, offset, strand, value)) sites.push_back({static_cast<std::int64_t>(offset), strand, value});
    }
  }
}

}  // namespace

void PreparedSequence::Prepare(std::string_view bases, std::int64_t start, BackgroundCursor* cursor) {
  const auto& kCodes = formats::BaseCodes();
  const std::size_t n = bases.size();
  codes_.resize(n);
  unknown_.resize(n + 1);
  repeat_.resize(n + 1);
  // Entry i counts the flagged bases among the first i, so a window's count is the difference of
  // two entries.
  unknown_[0] = repeat_[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto byte = static_cast<unsigned char>(bases[i]);
    codes_[i] = kCodes[byte];
    unknown_[i + 1] = unknown_[i] + (codes_[i] > 3 ? 1 : 0);
    repeat_[i + 1] = repeat_[i] + (byte >= 'a' && byte <= 'z' ? 1 : 0);
  }
  // Runs before the remap below, so the background still sees codes above 3.
  if (cursor != nullptr) BackgroundSums(codes_, start, *cursor, forward_, reverse_);
  // Unknown bases get code 0 so a matrix may index with them; the windows
  // holding them are passed over.
  for (auto& code : codes_) code = code > 3 ? 0 : code;
}

// logThreshold is ln of the ratio: a ratio of 100 gives about 4.605.
MatrixScan::MatrixScan(const WeightMatrix& matrix, double ratio, bool withRepeats)
    : plus(matrix), minus(ReverseComplement(matrix)), plusFlat(Flat(plus)), minusFlat(Flat(minus)),
      logThreshold(std::log(ratio)), repeats(withRepeats) {}

WordScan::WordScan(const Consensus& consensus, Mismatches allowed, bool withRepeats)
    : plus(consensus), minus(ReverseComplement(consensus)), limits(allowed), repeats(withRepeats) {}

void ScanSites(const PreparedSequence& sequence, const MatrixScan& scan, std::vector<Site>& sites) {
  const std::size_t width = scan.plus.width();
  if (sequence.size() < width) return;
  const std::uint8_t* codes = sequence.codes().data();
  const double* plus = scan.plusFlat.data();
  const double* minus = scan.minusFlat.data();
  // Lowering the threshold lets a window whose sum lands just under it through rounding still
  // pass.
  const double threshold = scan.logThreshold - kThresholdSlack;
  for (std::size_t offset = 0; offset + width <= sequence.size(); ++offset) {
    if (sequence.HasUnknown(offset, width) || (!scan.repeats && sequence.HasRepeat(offset, width))) continue;
    const std::uint8_t* window = codes + offset;
    double plusSum = 0, minusSum = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // The same window codes index both matrices; the reverse-complement matrix scores the window
      // as read on the other strand at the same offset.
      plusSum += plus[4 * i + window[i]];
      minusSum += minus[4 * i + window[i]];
    }
    // Subtracting the background's ln turns each sum into the ln of the likelihood ratio.
    plusSum -= sequence.BackgroundLog(offset, width, '+');
    minusSum -= sequence.BackgroundLog(offset, width, '-');
    const auto at = static_cast<std::int64_t>(offset);
    if (plusSum >= threshold) sites.push_back({at, '+', plusSum});
    if (minusSum >= threshold) sites.push_back({at, '-', minusSum});
  }
}

void ScanSites(const PreparedSequence& sequence, const WordScan& scan, std::vector<Site>& sites) {
  Scan(sequence, scan.plus.width(), scan.repeats,
       [&](const std::uint8_t* codes, std::size_t, char strand, double& value) {
         const int mismatches = WordMismatches(strand == '+' ? scan.plus : scan.minus, scan.limits, codes);
         // The score is the mismatch count; -1 marks a window past a limit and rejects it.
         value = mismatches;
         return mismatches >= 0;
       },
       sites);
}

}  // namespace korvan::tools
