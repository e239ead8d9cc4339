#pragma once
// The sequences the module tools read, with what both need of them: base
// codes, the background fitted to all of them, and the likelihood ratio of
// a motif site at every position.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvan::tools {

struct ModuleSequence {
  std::string name;                 // the first word of its FASTA line
  std::vector<std::uint8_t> codes;  // 0-3 for A C G T, 4 for anything else
  // Running sums of ln p(base | the bases before it) under the background,
  // n + 1 long: bases [a, b) sum to background[b] - background[a].
  std::vector<double> background;
  std::size_t size() const { return codes.size(); }
};

// Every record of the FASTA file at PATH, with an order-ORDER Markov
// background estimated from the bases of all of them (both strands).
// FormatError names the file; so does a file without any sequence.
std::vector<ModuleSequence> ReadModuleSequences(const std::string& path, int order);

// Per start position, ln p(site | LOGPROB) - ln p(site | background) of the
// bases read forward; -inf where the site runs past the end or over a base
// that is not A, C, G or T.
std::vector<double> SiteRatios(const ModuleSequence& sequence, const std::vector<std::array<double, 4>>& logProb);


}  // namespace korvan::tools
