#pragma once
// The background a site's likelihood is measured against: an order-k
// Markov chain, either one for all input regions (estimated from their
// bases) or the genome's local one read from a background folder
// (formats/markov_folder.h), a model per window.
//
// A base's probability is taken given the k bases before it on its own
// strand, or fewer where the sequence starts or an N intervenes. Counts
// become probabilities with four pseudo-counts shared as the prior says:
// p(b | ctx) = (n(ctx b) + 4 q(b | ctx)) / (n(ctx) + 4), where q is uniform
// for a model of the input and the genome-wide chain for a local window,
// so a window without bases falls back to the genome.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/markov_folder.h"

namespace korvan::tools {

// ln p(b | ctx) for every context length from 0 to the order.
class MarkovTables {
 public:
  // COUNTS of every (order+1)-mer; PRIOR the tables that share out the
  // pseudo-counts, or null for uniform.
  MarkovTables(int order, const std::vector<double>& counts, const MarkovTables* prior);
  int order() const { return order_; }
  // ln p(BASE | the CONTEXTLENGTH bases coded in CONTEXT, first most significant).
  double Log(int contextLength, std::uint32_t context, int base) const {
    return logs_[static_cast<std::size_t>(contextLength)][(context << 2) | static_cast<std::uint32_t>(base)];
  }

 private:
  int order_;
  std::vector<std::vector<double>> logs_;  // per context length
};

// The tables in force at each position of one chromosome; one per thread.
class BackgroundCursor {
 public:
  virtual ~BackgroundCursor() = default;
  virtual void Chromosome(const std::string& chr) = 0;
  // The tables at 0-based POSITION of the current chromosome, and the
  // positions [FROM, UNTIL) they hold for.
  virtual const MarkovTables& At(std::int64_t position, std::int64_t& from, std::int64_t& until) = 0;
};

class Background {
 public:
  virtual ~Background() = default;
  virtual int order() const = 0;
  virtual std::unique_ptr<BackgroundCursor> Cursor() const = 0;
};

// One chain from the COUNTS of (order+1)-mers (formats::CountWords).
std::unique_ptr<Background> EstimatedBackground(int order, const std::vector<double>& counts);
// The local chains of FOLDER; its order and step must be ORDER and STEP
// (FormatError otherwise, and when the folder is no background folder).
std::unique_ptr<Background> GenomeBackground(const std::string& folder, int order, std::int64_t step);

// Per base of CODES (0-3, 4 for anything else) starting at 0-based START of
// the cursor's chromosome, ln p of the base given the bases before it on
// the forward strand, and of its complement given the bases after it (the
// minus strand read 5' to 3'); 0 at other letters. Kept as running sums
// (N + 1 each) so a window's background is one subtraction: FORWARD[j] holds
// the sum over the bases before j, REVERSE[j] the sum over j and after.
void BackgroundSums(const std::vector<std::uint8_t>& codes, std::int64_t start, BackgroundCursor& cursor,
                    std::vector<double>& forward, std::vector<double>& reverse);

}  // namespace korvan::tools
