#include "motif/site_scan.h"

#include <cctype>
#include <cmath>

namespace korvan::tools {

namespace {

// Sites at exactly the threshold count despite rounding in the sums.
constexpr double kThresholdSlack = 1e-9;

double MatrixLog(const WeightMatrix& matrix, const std::uint8_t* codes) {
  double sum = 0;
  const std::size_t width = matrix.width();
  for (std::size_t i = 0; i < width; ++i) sum += matrix.logProb[i][codes[i]];
  return sum;
}

// The mismatches of the bases at CODES, or -1 as soon as a limit is passed.
int WordMismatches(const Consensus& word, const Mismatches& limits, const std::uint8_t* codes) {
  int plain = 0, degenerate = 0;
  const std::size_t width = word.width();
  for (std::size_t i = 0; i < width; ++i) {
    if ((word.allowed[i] >> codes[i]) & 1) continue;
    if (word.degenerate[i] ? ++degenerate > limits.degenerate : ++plain > limits.plain) return -1;
  }
  return plain + degenerate;
}

template <typename Score>
void Scan(const PreparedSequence& sequence, std::size_t width, bool repeats, Score score, std::vector<Site>& sites) {
  if (sequence.size() < width) return;
  const std::uint8_t* codes = sequence.codes().data();
  for (std::size_t offset = 0; offset + width <= sequence.size(); ++offset) {
    if (sequence.HasUnknown(offset, width) || (!repeats && sequence.HasRepeat(offset, width))) continue;
    for (const char strand : {'+', '-'}) {
      double value = 0;
      if (score(codes + offset, offset, strand, value)) sites.push_back({static_cast<std::int64_t>(offset), strand, value});
    }
  }
}

}  // namespace

void PreparedSequence::Prepare(std::string_view bases, std::int64_t start, BackgroundCursor* cursor) {
  const std::size_t n = bases.size();
  codes_.resize(n);
  unknown_.resize(n + 1);
  repeat_.resize(n + 1);
  unknown_[0] = repeat_[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int code = formats::BaseCode(bases[i]);
    // Unknown bases get code 0 so a matrix may index with them; the
    // windows holding them are passed over.
    codes_[i] = static_cast<std::uint8_t>(code > 3 ? 0 : code);
    unknown_[i + 1] = unknown_[i] + (code > 3 ? 1 : 0);
    repeat_[i + 1] = repeat_[i] + (std::islower(static_cast<unsigned char>(bases[i])) ? 1 : 0);
  }
  if (cursor == nullptr) return;
  std::vector<std::uint8_t> withUnknown(codes_);
  for (std::size_t i = 0; i < n; ++i) {
    if (unknown_[i + 1] != unknown_[i]) withUnknown[i] = 4;
  }
  BackgroundLogs(withUnknown, start, *cursor, forwardLogs_, reverseLogs_);
  forward_.resize(n + 1);
  reverse_.resize(n + 1);
  forward_[0] = reverse_[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    forward_[i + 1] = forward_[i] + forwardLogs_[i];
    reverse_[i + 1] = reverse_[i] + reverseLogs_[i];
  }
}

MatrixScan::MatrixScan(const WeightMatrix& matrix, double ratio, bool withRepeats)
    : plus(matrix), minus(ReverseComplement(matrix)), logThreshold(std::log(ratio)), repeats(withRepeats) {}

WordScan::WordScan(const Consensus& consensus, Mismatches allowed, bool withRepeats)
    : plus(consensus), minus(ReverseComplement(consensus)), limits(allowed), repeats(withRepeats) {}

void ScanSites(const PreparedSequence& sequence, const MatrixScan& scan, std::vector<Site>& sites) {
  const std::size_t width = scan.plus.width();
  Scan(sequence, width, scan.repeats,
       [&](const std::uint8_t* codes, std::size_t offset, char strand, double& value) {
         value = MatrixLog(strand == '+' ? scan.plus : scan.minus, codes) -
                 sequence.BackgroundLog(offset, width, strand);
         return value >= scan.logThreshold - kThresholdSlack;
       },
       sites);
}

void ScanSites(const PreparedSequence& sequence, const WordScan& scan, std::vector<Site>& sites) {
  Scan(sequence, scan.plus.width(), scan.repeats,
       [&](const std::uint8_t* codes, std::size_t, char strand, double& value) {
         const int mismatches = WordMismatches(strand == '+' ? scan.plus : scan.minus, scan.limits, codes);
         value = mismatches;
         return mismatches >= 0;
       },
       sites);
}

}  // namespace korvan::tools
