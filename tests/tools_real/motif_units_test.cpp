// The maths under the motif scanners, on hand-worked cases: a matrix read
// with its pseudo-counts, Markov backgrounds of order 0 and 2 on both
// strands, the windows of a background folder, and consensus mismatches
// counted apart at plain and degenerate positions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/markov_folder.h"
#include "motif/markov_background.h"
#include "motif/motifs.h"
#include "motif/site_scan.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

std::vector<std::uint8_t> Codes(const std::string& bases) {
  std::vector<std::uint8_t> codes;
  for (const char base : bases) codes.push_back(static_cast<std::uint8_t>(formats::BaseCode(base)));
  return codes;
}

// ln p of each base of BASES on both strands, the chain estimated from
// ESTIMATEDFROM.
void Logs(const std::string& estimatedFrom, int order, const std::string& bases, std::vector<double>& forward,
          std::vector<double>& reverse) {
  std::vector<double> counts(std::size_t{1} << (2 * (order + 1)));
  formats::CountWords(estimatedFrom, order, counts);
  const auto background = EstimatedBackground(order, counts);
  const auto cursor = background->Cursor();
  std::vector<double> forwardSums, reverseSums;
  BackgroundSums(Codes(bases), 0, *cursor, forwardSums, reverseSums);
  forward.clear();
  reverse.clear();
  for (std::size_t j = 0; j < bases.size(); ++j) {
    forward.push_back(forwardSums[j + 1] - forwardSums[j]);
    reverse.push_back(reverseSums[j] - reverseSums[j + 1]);
  }
}

void ExpectProbabilities(const std::vector<double>& logs, const std::vector<double>& expected) {
  ASSERT_EQ(logs.size(), expected.size());
  for (std::size_t i = 0; i < logs.size(); ++i) EXPECT_NEAR(std::exp(logs[i]), expected[i], 1e-12) << "base " << i;
}

TEST(MarkovBackground, OrderZeroCountsBothStrandsWithFourPseudoCounts) {
  // AAAAAA: six A and, on the other strand, six T; p(A) = (6 + 1) / (12 + 4).
  std::vector<double> forward, reverse;
  Logs("AAAAAA", 0, "ACN", forward, reverse);
  ExpectProbabilities(forward, {7.0 / 16, 1.0 / 16, 1.0});
  // The minus strand reads T, G: the complements.
  ExpectProbabilities(reverse, {7.0 / 16, 1.0 / 16, 1.0});
}

TEST(MarkovBackground, OrderTwoTakesTheBasesBeforeOnEachStrandAndShorterContextsAtTheStart) {
  // AAAAAA: the 3-mers AAA and TTT four times each. Shorter contexts sum
  // the longer words: p(A) = 5/12, p(A | A) = 5/8, p(A | AA) = 5/8,
  // p(C | AA) = 1/8; a context never seen gives 1/4.
  std::vector<double> forward, reverse;
  Logs("AAAAAA", 2, "AAAC", forward, reverse);
  ExpectProbabilities(forward, {5.0 / 12, 5.0 / 8, 5.0 / 8, 1.0 / 8});
  // Minus strand, read from the right: G (no context) = 1/12, T after G,
  // T after GT (never seen), T after TT = 5/8.
  ExpectProbabilities(reverse, {5.0 / 8, 1.0 / 4, 1.0 / 4, 1.0 / 12});
}

TEST(MarkovFolder, EachWindowCountsTheWordsCentredOnItsStep) {
  // Step 2, window 2: window 0 serves bases 0-1 and counts A, A (and T, T
  // on the other strand), window 1 serves 2-3 and counts C, C; window 2
  // is cut at the end and holds the last base alone.
  const formats::MarkovLayout layout{0, 2, 2};
  EXPECT_EQ(formats::CountWindows("AACCA", layout),
            (std::vector<std::uint32_t>{2, 0, 0, 2, 0, 2, 2, 0, 1, 0, 0, 1}));
  EXPECT_EQ(formats::MarkovFolderName({3, 1000, 10000}), "S1000_W10000_ORDER3");
}

TEST(WeightMatrix, CountsAndFrequenciesGetOnePseudoCountPerRow) {
  ScratchFolder folder;
  // Counts (sum 4), then the same row as frequencies (read as 100 sequences).
  WriteFile(folder / "m.mat", "# two rows\n3 1 0 0\n\n0.75\t0.25 0 0\n");
  const WeightMatrix matrix = ReadWeightMatrix(folder / "m.mat");
  EXPECT_EQ(matrix.name, "m");
  ASSERT_EQ(matrix.width(), 2U);
  const double expected[2][4] = {{3.25 / 5, 1.25 / 5, 0.25 / 5, 0.25 / 5}, {75.25 / 101, 25.25 / 101, 0.25 / 101, 0.25 / 101}};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t b = 0; b < 4; ++b) EXPECT_NEAR(std::exp(matrix.logProb[i][b]), expected[i][b], 1e-12);
  }
  // The other strand: the rows reversed, the bases complemented.
  EXPECT_NEAR(std::exp(ReverseComplement(matrix).logProb[0][3]), 75.25 / 101, 1e-12);
}

struct WordCase {
  const char* consensus;
  const char* bases;
  Mismatches limits;
  int expected;  // mismatches of the '+' site at offset 0, -1 for none
};

TEST(ConsensusMatch, MismatchesAreLimitedApartAtPlainAndDegeneratePositions) {
  const WordCase cases[] = {
      {"ACGT", "ACGA", {0, 0}, -1},  // a plain mismatch, none allowed
      {"ACGT", "ACGA", {1, 0}, 1},
      {"ARGT", "ACGT", {1, 0}, -1},  // C at R is a degenerate mismatch
      {"ARGT", "ACGT", {0, 1}, 1},
      {"ARGT", "AGGT", {0, 0}, 0},   // G is one of R's
      {"ARGT", "TCGA", {1, 1}, -1},  // two plain and one degenerate
      {"ARGT", "TCGA", {2, 1}, 3},
      {"ANNT", "ATGT", {0, 0}, 0},   // N matches anything
      {"ACGT", "ACNT", {4, 4}, -1},  // an unknown base is never a site
  };
  for (const WordCase& c : cases) {
    PreparedSequence sequence;
    sequence.Prepare(c.bases, 0, nullptr);
    std::vector<Site> sites;
    ScanSites(sequence, WordScan(MakeConsensus("w", c.consensus), c.limits, false), sites);
    int found = -1;
    for (const Site& site : sites) {
      if (site.strand == '+') found = static_cast<int>(site.score);
    }
    EXPECT_EQ(found, c.expected) << c.consensus << " on " << c.bases;
  }
}

TEST(ConsensusMatch, TheOtherStrandIsTheReverseComplement) {
  EXPECT_EQ(ReverseComplement(MakeConsensus("w", "ARGN")).word, "NCYT");
}

}  // namespace
}  // namespace korvan::tools::test
