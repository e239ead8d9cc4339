/*
 * Builds a one-letter-per-line consensus of a motif matrix and puts it on the clipboard. Each
 * line's four base weights become frequencies, and the most frequent base is chosen only when it
 * clearly leads. A line without usable weights gives "X". The letters are joined in line order
 * with nothing between them.
 */
#include "matrix/copy_as_consensus.h"

#include <algorithm>
#include <array>

#include "matrix/matrix_lines.h"
#include "matrix/matrix_weights.h"

namespace korvan {

namespace {

char ConsensusLetter(const std::string& line) {
  const auto weights = ReadBaseWeights(line);
  if (!weights) return 'X';
  struct Base {
    float frequency;
    char letter;
  };
  std::array<Base, 4> bases{{{weights->weight[0] / weights->sum, 'A'},
                             {weights->weight[1] / weights->sum, 'C'},
                             {weights->weight[2] / weights->sum, 'G'},
                             {weights->weight[3] / weights->sum, 'T'}}};
  // The stable ascending sort keeps A C G T order among equal frequencies, so on a tie the later
  // letter lands last. With 0 0 5 5, T ends up largest and G second, and 0.5 > 0.6 fails, giving
  // "X".
  std::stable_sort(bases.begin(), bases.end(),
                   [](const Base& a, const Base& b) { return a.frequency < b.frequency; });
  // The thresholds are doubles; comparing the single-precision frequencies
  // against them in double precision decides the borderline cases.
  const double largest = bases[3].frequency;
  const double second = bases[2].frequency;
  // For example, weights 6 2 1 1 give 0.6 and 0.2: 0.6 > 0.45 and 0.6 > 0.3, so "A".
  return largest > 0.45 && largest > second + 0.1 ? bases[3].letter : 'X';
}

}  // namespace

std::string MatrixConsensusText(const std::vector<std::string>& lines) {
  std::string text;
  text.reserve(lines.size());
  for (const std::string& line : lines) text.push_back(ConsensusLetter(line));
  return text;
}

bool CopyMatrixAsConsensus(const std::string& path, Platform& platform) {
  const auto lines = ReadMatrixLines(path, platform);
  return lines && CopyTextToClipboard(platform, MatrixConsensusText(*lines));
}

}  // namespace korvan
