#include "matrix/copy_as_sequences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "matrix/matrix_lines.h"
#include "matrix/matrix_weights.h"

namespace korvan {

namespace {

// How many of the 400 sequences get the base: the single-precision share
// of 400, rounded to the nearest count in double precision. Absurd weights
// (a share beyond the int range) are held at its ends.
std::int32_t BaseCount(float weight, float sum) {
  const float share = weight * static_cast<float>(kMatrixSequenceCount) / sum;
  const double rounded = std::floor(static_cast<double>(share) + 0.5);
  return static_cast<std::int32_t>(std::clamp<double>(rounded, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max()));
}

// The letters of one position for all 400 sequences. The cumulative
// thresholds are compared as unsigned numbers, as the counts always were,
// so a negative weight behaves as it did before rather than as arithmetic
// would suggest.
std::array<char, kMatrixSequenceCount> PositionLetters(const std::string& line) {
  std::array<char, kMatrixSequenceCount> letters;
  const auto weights = ReadBaseWeights(line);
  if (!weights) {
    letters.fill('n');
    return letters;
  }
  std::uint32_t thresholds[3];
  std::uint32_t total = 0;
  for (int base = 0; base < 3; ++base) {
    total += static_cast<std::uint32_t>(BaseCount(weights->weight[base], weights->sum));
    thresholds[base] = total;
  }
  for (unsigned k = 0; k < kMatrixSequenceCount; ++k) {
    letters[k] = k < thresholds[0] ? 'a' : k < thresholds[1] ? 'c' : k < thresholds[2] ? 'g' : 't';
  }
  return letters;
}

}  // namespace

std::string MatrixSequencesText(const std::vector<std::string>& lines) {
  const std::size_t length = lines.size();
  std::string text(kMatrixSequenceCount * (length + 1), '\n');
  for (std::size_t p = 0; p < length; ++p) {
    const auto letters = PositionLetters(lines[p]);
    for (unsigned k = 0; k < kMatrixSequenceCount; ++k) text[k * (length + 1) + p] = letters[k];
  }
  return text;
}

bool CopyMatrixAsSequences(const std::string& path, Platform& platform) {
  const auto lines = ReadMatrixLines(path, platform);
  return lines && CopyTextToClipboard(platform, MatrixSequencesText(*lines));
}

}  // namespace korvan
