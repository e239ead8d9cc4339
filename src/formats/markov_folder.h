#pragma once
// The Markov background folder S<step>_W<window>_ORDER<k>: the counts of
// every (k+1)-mer in windows of W bases, one window every S bases, per
// chromosome, and over the whole genome. Counts are taken on both strands
// (each word and its reverse complement), upper and lower case alike;
// words holding a letter other than A, C, G or T are not counted.
//
//   model.txt        "order\tK", "step\tS", "window\tW", one a line
//   genome.txt       one line per (k+1)-mer in word order: the word, a tab,
//                    its genome-wide count
//   NAME.mc          per chromosome: ceil(length / S) windows, each 4^(k+1)
//                    counts as little-endian uint32 in word order
//
// Word order: A < C < G < T, the first letter most significant. Window i
// serves the bases i*S .. i*S+S-1 (0-based) and counts the words that
// start in the W bases centred on them, cut at the chromosome's ends.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::formats {

inline constexpr const char* kMarkovModelFile = "model.txt";
inline constexpr const char* kMarkovGenomeFile = "genome.txt";
inline constexpr const char* kMarkovCountExtension = ".mc";
inline constexpr int kMaxMarkovOrder = 8;

struct MarkovLayout {
  int order = 0;
  std::int64_t step = 0, window = 0;
  std::size_t words() const { return std::size_t{1} << (2 * (order + 1)); }
};

// "S<step>_W<window>_ORDER<k>"
std::string MarkovFolderName(const MarkovLayout& layout);

// The code of a base: 0-3 for A, C, G, T in either case, 4 otherwise.
inline int BaseCode(char base) {
  switch (base) {
    case 'A': case 'a': return 0;
    case 'C': case 'c': return 1;
    case 'G': case 'g': return 2;
    case 'T': case 't': return 3;
    default: return 4;
  }
}

// BaseCode of every byte, for loops over many bases.
const std::array<std::uint8_t, 256>& BaseCodes();

// Adds the (k+1)-mers of BASES on both strands into COUNTS (words() long).
void CountWords(std::string_view bases, int order, std::vector<double>& counts);

// The windows of one chromosome's bases, one after the other, each
// layout.words() counts long.
std::vector<std::uint32_t> CountWindows(std::string_view bases, const MarkovLayout& layout);

// Reads model.txt of FOLDER; FormatError when it is missing or malformed.
MarkovLayout ReadMarkovLayout(const std::string& folder);
// Genome-wide counts from genome.txt.
std::vector<double> ReadGenomeCounts(const std::string& folder, const MarkovLayout& layout);
// One chromosome's windows from NAME.mc; empty when the folder has none
// for it; FormatError when its size is not a whole number of windows.
std::vector<std::uint32_t> ReadWindowCounts(const std::string& folder, const std::string& chr,
                                            const MarkovLayout& layout);

class FileWriter;
void WriteMarkovLayout(FileWriter& out, const MarkovLayout& layout);
void WriteGenomeCounts(FileWriter& out, const MarkovLayout& layout, const std::vector<double>& counts);
void WriteWindowCounts(FileWriter& out, const std::vector<std::uint32_t>& counts);

}  // namespace korvan::formats
