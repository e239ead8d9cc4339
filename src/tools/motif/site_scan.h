#pragma once
// The inner loops: every window of a sequence scored on both strands
// against a weight matrix or a consensus. Buffers are kept between
// sequences, so a scan allocates nothing per position.

#include <cstdint>
#include <string_view>
#include <vector>

#include "motif/markov_background.h"
#include "motif/motifs.h"

namespace korvan::tools {

struct Site {
  std::int64_t offset = 0;  // of its first base in the sequence, 0-based
  char strand = '+';
  double score = 0;         // ln of the likelihood ratio, or the mismatches of a consensus
};

// A sequence ready to be scanned: base codes, where N (and any other
// letter) and repeats (lower case) lie, and the background of each base.
class PreparedSequence {
 public:
  // BASES from 0-based START of the cursor's chromosome; without a cursor
  // no background is taken (consensus scans need none).
  void Prepare(std::string_view bases, std::int64_t start, BackgroundCursor* cursor);
  std::size_t size() const { return codes_.size(); }
  const std::vector<std::uint8_t>& codes() const { return codes_; }
  // Whether the WIDTH bases from OFFSET hold an N, or a repeat.
  bool HasUnknown(std::size_t offset, std::size_t width) const { return unknown_[offset + width] != unknown_[offset]; }
  bool HasRepeat(std::size_t offset, std::size_t width) const { return repeat_[offset + width] != repeat_[offset]; }
  // ln of the background probability of those bases on STRAND.
  double BackgroundLog(std::size_t offset, std::size_t width, char strand) const {
    return strand == '+' ? forward_[offset + width] - forward_[offset] : reverse_[offset] - reverse_[offset + width];
  }

 private:
  std::vector<std::uint8_t> codes_;
  std::vector<std::uint32_t> unknown_, repeat_;  // running counts
  std::vector<double> forward_, reverse_;  // running sums (markov_background.h)
};

struct MatrixScan {
  WeightMatrix plus, minus;  // the matrix and its reverse complement
  // Both strands' ln p, position by position, 4 bases each: one pass over
  // a window scores both.
  std::vector<double> plusFlat, minusFlat;
  double logThreshold = 0;   // ln of the likelihood ratio a site must reach
  bool repeats = false;      // whether windows holding repeats count
  MatrixScan(const WeightMatrix& matrix, double ratio, bool withRepeats);
};

struct WordScan {
  Consensus plus, minus;
  Mismatches limits;
  bool repeats = false;
  WordScan(const Consensus& consensus, Mismatches allowed, bool withRepeats);
};

// The sites of SEQUENCE appended to SITES, by offset, '+' before '-'.
void ScanSites(const PreparedSequence& sequence, const MatrixScan& scan, std::vector<Site>& sites);
void ScanSites(const PreparedSequence& sequence, const WordScan& scan, std::vector<Site>& sites);

}  // namespace korvan::tools
