/*
 * Reads every FASTA record into base codes and counts its words into one table pooled over all
 * records. It then fits a single background to that table and fills each sequence's running
 * background sums. The background needs the counts of every record, so no sums can be computed
 * until the whole file has been read. SiteRatios then uses those sums to turn a motif's log
 * probabilities into a log ratio against the background at each start.
 */
#include "discovery/module_sequences.h"

#include <algorithm>
#include <limits>

#include "formats/fasta.h"
#include "formats/format_error.h"
#include "formats/markov_folder.h"
#include "motif/markov_background.h"

namespace korvan::tools {

std::vector<ModuleSequence> ReadModuleSequences(const std::string& path, int order) {
  formats::FastaReader fasta(path);
  formats::FastaRecord record;
  std::vector<ModuleSequence> sequences;
  // One cell per word of order + 1 bases, so order 2 gives 4^3 = 64 cells.
  std::vector<double> counts(std::size_t{1} << (2 * (order + 1)));
  const auto& codes = formats::BaseCodes();
  while (fasta.Next(record)) {
    ModuleSequence sequence;
    // The name stops at the first space or tab, or is the whole line if there is neither.
    sequence.name = record.name.substr(0, record.name.find_first_of(" \t"));
    sequence.codes.reserve(record.sequence.size());
    for (const char base : record.sequence) sequence.codes.push_back(codes[static_cast<unsigned char>(base)]);
    formats::CountWords(record.sequence, order, counts);
    sequences.push_back(std::move(sequence));
  }
  if (sequences.empty()) throw formats::FormatError(path, 0, "the file holds no sequence");
  const auto background = EstimatedBackground(order, counts);
  const auto cursor = background->Cursor();
  std::vector<double> reverse;
  // The reverse vector is declared once and handed to every call.
  for (ModuleSequence& sequence : sequences) BackgroundSums(sequence.codes, 0, *cursor, sequence.background, reverse);
  return sequences;
}

std::vector<double> SiteRatios(const ModuleSequence& sequence, const std::vector<std::array<double, 4>>& logProb) {
  const std::size_t n = sequence.size(), w = logProb.size();
  // Starts that are never filled in, past the end or over a non-ACGT base, keep negative infinity.
  std::vector<double> ratios(n, -std::numeric_limits<double>::infinity());
  // The last start tried is n - w. For example, n = 100 and w = 8 try starts 0 to 92.
  for (std::size_t i = 0; i + w <= n; ++i) {
    double sum = 0;
    std::size_t r = 0;
    for (; r < w; ++r) {
      const std::uint8_t code = sequence.codes[i + r];
      // An N or other base ends the sum early, so r stays below w and the start keeps negative
      // infinity.
      if (code > 3) break;
      sum += logProb[r][code];
    }
    // The background sum over the site's own bases [i, i + w) is subtracted. For w = 8 at i = 10
    // this is background[18] - background[10].
    if (r == w) ratios[i] = sum - (sequence.background[i + w] - sequence.background[i]);
  }
  return ratios;
}

}  // namespace korvan::tools
