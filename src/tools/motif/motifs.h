#pragma once
// The motifs the scanners look for, as read from their files.
//
// MAT: one line per position, the weights of A, C, G and T (counts or
// frequencies) separated by blanks or tabs; blank lines and lines starting
// with '#' or '>' are passed over. A row whose weights add up to less than
// 2 is read as frequencies of 100 sequences. Each row then gets one
// pseudo-count spread evenly: p(b) = (w(b) + 0.25) / (sum + 1), so no base
// is impossible.
// CONS: the first word of the first line that is not blank or '#', in IUPAC
// letters (A C G T, R Y S W K M, B D H V, N).
// MATL / CONSL: one motif a line, its file (relative paths from the list's
// folder), then for MATL the likelihood-ratio threshold, for CONSL the
// mismatch limits at plain and at degenerate positions; blank and '#'
// lines are passed over.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::tools {

struct WeightMatrix {
  std::string name;                            // the file name without folder and extension
  std::vector<std::array<double, 4>> logProb;  // per position, ln p(A C G T)
  std::size_t width() const { return logProb.size(); }
};

struct Consensus {
  std::string name;
  std::string word;                  // upper case IUPAC letters
  std::vector<std::uint8_t> allowed; // per position, bit b set when base b matches
  std::vector<bool> degenerate;      // per position, the letter stands for more than one base
  std::size_t width() const { return word.size(); }
};

struct Mismatches {
  int plain = 0, degenerate = 0;
};

// One matrix row, its four weights separated by blanks or tabs, as ln p
// per base (the rule above); what is wrong with it, when it is.
std::optional<std::string> MatrixRow(std::string_view line, std::array<double, 4>& logProb);

// Throw FormatError naming the file and line.
WeightMatrix ReadWeightMatrix(const std::string& path);
Consensus ReadConsensus(const std::string& path);
// A consensus from its letters; NAME names the source in the message.
Consensus MakeConsensus(const std::string& name, const std::string& word);

struct ListedMatrix {
  WeightMatrix matrix;
  double ratio = 0;
};
struct ListedConsensus {
  Consensus consensus;
  Mismatches limits;
};

// A line without its threshold takes DEFAULTRATIO; without limits, 0 and 0.
std::vector<ListedMatrix> ReadMatrixList(const std::string& path, double defaultRatio);
std::vector<ListedConsensus> ReadConsensusList(const std::string& path);

// The matrix of the other strand: positions reversed, bases complemented.
WeightMatrix ReverseComplement(const WeightMatrix& matrix);
Consensus ReverseComplement(const Consensus& consensus);

}  // namespace korvan::tools
