/*
 * Reads motifs from files: weight matrices as per-position log probabilities, and IUPAC consensus
 * words as per-position bit sets of allowed bases. It also reads lists naming either kind, with a
 * per-entry ratio or per-entry mismatch limits. ReadList, shared by both list kinds, resolves each
 * listed path against the list's folder, checks that the file exists, and hands the split line to
 * a reader for that kind. ReverseComplement builds the minus-strand form of either kind.
 */
#include "motif/motifs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "formats/fields.h"
#include "formats/format_error.h"
#include "formats/line_reader.h"

namespace korvan::tools {

namespace {

// A row summing to less than 2 is read as frequencies and scaled as if from 100 sequences. The
// single pseudo-count is spread as a quarter per base.
constexpr double kFrequencySum = 2;        // rows adding up to less are frequencies
constexpr double kFrequencySequences = 100;
constexpr double kPseudoCount = 1;         // per row, spread over the four bases

// The bases each IUPAC letter stands for, as bits A=1 C=2 G=4 T=8.
std::uint8_t IupacBits(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'A': return 1;
    case 'C': return 2;
    case 'G': return 4;
    case 'T': case 'U': return 8;
    case 'R': return 1 | 4;
    case 'Y': return 2 | 8;
    case 'S': return 2 | 4;
    case 'W': return 1 | 8;
    case 'K': return 4 | 8;
    case 'M': return 1 | 2;
    case 'B': return 2 | 4 | 8;
    case 'D': return 1 | 4 | 8;
    case 'H': return 1 | 2 | 8;
    case 'V': return 1 | 2 | 4;
    case 'N': return 15;
    default: return 0;
  }
}

char IupacLetter(std::uint8_t bits) {
  // Indexed by the bit set, so each letter sits at its IupacBits value: 5 (A|G) is R and 15 is N.
  // Index 0 gives '-'.
  static constexpr char kLetters[] = "-ACMGRSVTWYHKDBN";
  return kLetters[bits & 15];
}

// The file name without its folder and its last extension.
std::string BaseName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// The words of LINE between runs of blanks and tabs.
void SplitWords(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
    // At the last word, find_first_of gives npos, and min turns it into the end of the line.
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
}

bool Skipped(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  // Blank lines and lines whose first non-blank character is '#' are skipped.
  return first == std::string_view::npos || line[first] == '#';
}

// A listed path as given, or from the list's folder when relative.
std::string ListedPath(const std::string& list, std::string_view listed) {
  const std::filesystem::path path{std::string(listed)};
  if (path.is_absolute()) return path.string();
  return (std::filesystem::path(list).parent_path() / path).string();
}

template <typename Entry, typename Read>
std::vector<Entry> ReadList(const std::string& path, Read read) {
  formats::LineReader lines(path);
  std::vector<Entry> entries;
  std::vector<std::string_view> fields;
  std::string_view line;
  while (lines.Next(line)) {
    if (Skipped(line)) continue;
    SplitWords(line, fields);
    // fields[0] exists because a line that is not skipped holds a non-blank character.
    const std::string file = ListedPath(path, fields[0]);
    if (!std::filesystem::is_regular_file(file)) lines.Fail("the motif file " + file + " does not exist");
    entries.push_back(read(lines, file, fields));
  }
  if (entries.empty()) throw formats::FormatError(path, 0, "the list names no motif");
  return entries;
}

}  // namespace

std::optional<std::string> MatrixRow(std::string_view line, std::array<double, 4>& logProb) {
  std::vector<std::string_view> fields;
  SplitWords(line, fields);
  if (fields.size() != 4) {
    return "a matrix row needs four numbers (A C G T), this one has " + std::to_string(fields.size());
  }
  std::array<double, 4> weights{};
  double sum = 0;
  for (std::size_t b = 0; b < 4; ++b) {
    // isfinite also rejects NaN and infinities.
    if (!formats::ParseDouble(fields[b], weights[b]) || !std::isfinite(weights[b]) || weights[b] < 0) {
      return "a matrix weight must be a number of at least 0: " + std::string(fields[b]);
    }
    sum += weights[b];
  }
  if (sum <= 0) return std::string("the weights of a matrix row add up to 0");
  // Frequencies 0.7 0.1 0.1 0.1 sum to 1 and get scale 100, so A is ln(70.25 / 101). Counts 10 0 0
  // 0 keep scale 1, so C is ln(0.25 / 11).
  const double scale = sum < kFrequencySum ? kFrequencySequences / sum : 1;
  for (std::size_t b = 0; b < 4; ++b) {
    logProb[b] = std::log((weights[b] * scale + kPseudoCount / 4) / (sum * scale + kPseudoCount));
  }
  return std::nullopt;
}

WeightMatrix ReadWeightMatrix(const std::string& path) {
  formats::LineReader lines(path);
  WeightMatrix matrix{BaseName(path), {}};
  std::string_view line;
  while (lines.Next(line)) {
    // Also skips a line whose first non-blank character is '>', such as a title line.
    if (Skipped(line) || line.find_first_not_of(" \t") == line.find('>')) continue;
    std::array<double, 4> row{};
    if (auto error = MatrixRow(line, row)) lines.Fail(*error);
    matrix.logProb.push_back(row);
  }
  if (matrix.logProb.empty()) throw formats::FormatError(path, 0, "the matrix has no rows");
  return matrix;
}

Consensus MakeConsensus(const std::string& name, const std::string& word) {
  Consensus consensus{name, {}, {}, {}};
  for (const char letter : word) {
    const std::uint8_t bits = IupacBits(letter);
    if (bits == 0) throw formats::FormatError(name, 0, std::string("not an IUPAC letter: ") + letter);
    consensus.word += IupacLetter(bits);
    consensus.allowed.push_back(bits);
    // A letter that stands for more than one base is degenerate.
    consensus.degenerate.push_back(bits != 1 && bits != 2 && bits != 4 && bits != 8);
  }
  if (consensus.word.empty()) throw formats::FormatError(name, 0, "the consensus is empty");
  return consensus;
}

Consensus ReadConsensus(const std::string& path) {
  formats::LineReader lines(path);
  std::vector<std::string_view> fields;
  std::string_view line;
  while (lines.Next(line)) {
    if (Skipped(line)) continue;
    SplitWords(line, fields);
    // Letters are checked here so the error can report the line in the file. Only the first word
    // of the first line that is not skipped is read.
    for (const char letter : fields[0]) {
      if (IupacBits(letter) == 0) lines.Fail(std::string("not an IUPAC letter: ") + letter);
    }
    return MakeConsensus(BaseName(path), std::string(fields[0]));
  }
  throw formats::FormatError(path, 0, "the file holds no consensus");
}

std::vector<ListedMatrix> ReadMatrixList(const std::string& path, double defaultRatio) {
  return ReadList<ListedMatrix>(path, [&](formats::LineReader& lines, const std::string& file,
                                          const std::vector<std::string_view>& fields) {
    ListedMatrix entry{ReadWeightMatrix(file), defaultRatio};
    // The second word, when there is one, overrides the default ratio.
    if (fields.size() > 1 && (!formats::ParseDouble(fields[1], entry.ratio) || !(entry.ratio > 0))) {
      lines.Fail("the likelihood ratio must be a number above 0: " + std::string(fields[1]));
    }
    return entry;
  });
}

std::vector<ListedConsensus> ReadConsensusList(const std::string& path) {
  return ReadList<ListedConsensus>(path, [&](formats::LineReader& lines, const std::string& file,
                                             const std::vector<std::string_view>& fields) {
    ListedConsensus entry{ReadConsensus(file), {}};
    int* limits[] = {&entry.limits.plain, &entry.limits.degenerate};
    // The second and third words set the plain and the degenerate limit in turn. Limits that are
    // not given keep their initial values, and any further words are ignored.
    for (std::size_t i = 1; i < fields.size() && i <= 2; ++i) {
      std::int64_t value = 0;
      if (!formats::ParseInt(fields[i], value) || value < 0) {
        lines.Fail("a mismatch limit must be a whole number of at least 0: " + std::string(fields[i]));
      }
      *limits[i - 1] = static_cast<int>(value);
    }
    return entry;
  });
}

WeightMatrix ReverseComplement(const WeightMatrix& matrix) {
  WeightMatrix other{matrix.name, {}};
  for (auto row = matrix.logProb.rbegin(); row != matrix.logProb.rend(); ++row) {
    // Rows go in reverse order, each with A and T swapped and C and G swapped.
    other.logProb.push_back({(*row)[3], (*row)[2], (*row)[1], (*row)[0]});
  }
  return other;
}

Consensus ReverseComplement(const Consensus& consensus) {
  std::string word;
  for (auto bits = consensus.allowed.rbegin(); bits != consensus.allowed.rend(); ++bits) {
    // Complement: A<->T (bit 0 <-> 3), C<->G (bit 1 <-> 2).
    const std::uint8_t b = *bits;
    // For example, R (A|G, bits 1|4) becomes 8|2, which is Y.
    word += IupacLetter(static_cast<std::uint8_t>(((b & 1) << 3) | ((b & 2) << 1) | ((b & 4) >> 1) | ((b & 8) >> 3)));
  }
  Consensus other = MakeConsensus(consensus.name, word);
  other.name = consensus.name;
  return other;
}

}  // namespace korvan::tools
