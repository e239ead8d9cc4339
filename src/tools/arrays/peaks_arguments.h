#pragma once
// The argument file of array_peaks, as the workbench's peak detection
// writes it: one "[Label] ... = value" line per setting in a fixed order,
// with the [Data], [Patterns of Interest] and group sections in between.
// Every line is read and checked; a missing line or a value that is not a
// number throws FormatError naming the file and line.

#include <cstdint>
#include <string>
#include <vector>

namespace korvan::tools {

enum class Transformation { kIdentity = 0, kLog2 = 1, kLogit = 2, kInverseLogit = 3 };
enum class CombineMethod { kHmm = 0, kMovingAverage = 1 };
enum class FdrMethod { kLeftTail = 0, kPermutation = 1, kUms = 2, kNone = 3 };

// One side of a comparison: the arrays of one group, or a constant.
struct PatternTerm {
  int group = 0;  // from 1; 0 for a constant
  double constant = 0.0;
  bool isConstant() const { return group == 0; }
};

// "high > low": the high side's mean above the low side's.
struct Contrast {
  PatternTerm high, low;
};

struct PeaksSample {
  int group = 0;
  std::string alias;
  std::vector<std::string> bars;  // one per library, as paths to open
};

struct PeaksArguments {
  int comparisonType = 2;  // 1 one sample, 2 two samples, 3 multiple samples
  std::string workingDirectory, projectTitle;
  int libraries = 0, groups = 0;
  std::vector<PeaksSample> samples;
  std::string pattern;
  std::vector<Contrast> contrasts;  // every one must hold
  bool masking = false;
  double truncationLower = -1e6, truncationUpper = 1e6;
  Transformation transformation = Transformation::kIdentity;
  std::vector<std::vector<int>> varianceGroups;
  CombineMethod method = CombineMethod::kMovingAverage;
  FdrMethod fdr = FdrMethod::kLeftTail;
  int halfWindowProbes = 5, halfWindowBp = 300;
  bool standardize = true;
  double maCutoff = 3.0;
  int expectedLength = 28;
  double posteriorCutoff = 0.5;
  double g0Selection = 0.01, g1Selection = 0.05;
  int selectionOffset = 6, gridSize = 1000, permutations = 10;
  std::vector<std::vector<int>> exchangeableGroups;
  int maxGap = 300, maxInsignificantRun = 5, minLength = 100, minSignificantProbes = 5;
  std::uint64_t seed = 0;  // from an optional last line "[Random Seed] = N"
};

inline constexpr std::uint64_t kDefaultPeaksSeed = 20050915;

PeaksArguments ReadPeaksArguments(const std::string& path);

// The pattern grammar: comparisons separated by blanks, all of which must
// hold. A comparison is a chain of terms joined by '>' or '<' ("1>2>3"
// means 1>2 and 2>3). A term is a group number, groups joined by ','
// (each of them: "1>2,3" means 1>2 and 1>3), or a constant written with a
// decimal point ("0.0"). Returns false with WHY set when TEXT does not fit.
bool ParsePattern(const std::string& text, int groups, std::vector<Contrast>& contrasts, std::string& why);

}  // namespace korvan::tools
