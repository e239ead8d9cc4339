/*
 * Builds order-k Markov backgrounds as tables of log conditional probabilities, and turns them
 * into per-base running sums for scoring sites. A Background hands out one cursor per thread. The
 * estimated cursor always returns its single table. The local cursor loads a chromosome's window
 * counts and builds window tables on demand, with the genome-wide table as prior. BackgroundSums
 * walks a sequence through TablesAlong, which fetches again only when a position leaves the
 * current range.
 */
#include "motif/markov_background.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "formats/format_error.h"
#include "tool.h"

namespace korvan::tools {

namespace {

constexpr double kPseudoCounts = 4;
// When the cache reaches this many window tables, it is emptied as a whole before the next one is
// built.
constexpr std::size_t kCachedWindows = 64;

class FixedCursor : public BackgroundCursor {
 public:
  explicit FixedCursor(const MarkovTables& tables) : tables_(tables) {}
  void Chromosome(const std::string&) override {}
  const MarkovTables& At(std::int64_t, std::int64_t& from, std::int64_t& until) override {
    from = std::numeric_limits<std::int64_t>::min();
    until = std::numeric_limits<std::int64_t>::max();
    return tables_;
  }

 private:
  // Refers into the Estimated that made the cursor, which must outlive it.
  const MarkovTables& tables_;
};

class Estimated : public Background {
 public:
  Estimated(int order, const std::vector<double>& counts) : tables_(order, counts, nullptr) {}
  int order() const override { return tables_.order(); }
  std::unique_ptr<BackgroundCursor> Cursor() const override { return std::make_unique<FixedCursor>(tables_); }

 private:
  MarkovTables tables_;
};

class LocalCursor : public BackgroundCursor {
 public:
  LocalCursor(const std::string& folder, const formats::MarkovLayout& layout, const MarkovTables& genome)
      : folder_(folder), layout_(layout), genome_(genome) {}

  // Must be called for a chromosome before At. The cache is cleared because its keys are window
  // numbers of the previous chromosome.
  void Chromosome(const std::string& chr) override {
    counts_ = formats::ReadWindowCounts(folder_, chr, layout_);
    if (counts_.empty()) Say("no background windows for " + chr + ": the genome-wide model is used");
    cache_.clear();
  }

  const MarkovTables& At(std::int64_t position, std::int64_t& from, std::int64_t& until) override {
    const std::size_t words = layout_.words();
    const auto windows = static_cast<std::int64_t>(counts_.size() / words);
    from = std::numeric_limits<std::int64_t>::min();
    until = std::numeric_limits<std::int64_t>::max();
    if (windows == 0) return genome_;
    // Positions past the last window use the last one, and the outer windows reach to the ends of
    // the range. With step 1000 and 3 windows, position 5400 gives window min(5, 2) = 2, from
    // 2000, until the maximum.
    const std::int64_t window = std::min(position / layout_.step, windows - 1);
    if (window > 0) from = window * layout_.step;
    if (window < windows - 1) until = (window + 1) * layout_.step;
    if (const auto found = cache_.find(window); found != cache_.end()) return *found->second;
    if (cache_.size() == kCachedWindows) cache_.clear();
    const auto first = counts_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(window) * words);
    const std::vector<double> counts(first, first + static_cast<std::ptrdiff_t>(words));
    // Each window's tables take the genome-wide tables as prior, so a window with few bases leans
    // toward the genome.
    return *cache_.emplace(window, std::make_unique<MarkovTables>(layout_.order, counts, &genome_)).first->second;
  }

 private:
  // These three refer into the Local that made the cursor, which must outlive it.
  const std::string& folder_;
  const formats::MarkovLayout& layout_;
  const MarkovTables& genome_;
  std::vector<std::uint32_t> counts_;
  std::unordered_map<std::int64_t, std::unique_ptr<MarkovTables>> cache_;
};

class Local : public Background {
 public:
  // genome_ is built from folder_ and layout_, which are declared before it and so are initialized
  // first.
  Local(std::string folder, formats::MarkovLayout layout)
      : folder_(std::move(folder)), layout_(layout),
        genome_(layout_.order, formats::ReadGenomeCounts(folder_, layout_), nullptr) {}
  int order() const override { return layout_.order; }
  std::unique_ptr<BackgroundCursor> Cursor() const override {
    return std::make_unique<LocalCursor>(folder_, layout_, genome_);
  }

 private:
  std::string folder_;
  formats::MarkovLayout layout_;
  MarkovTables genome_;
};

}  // namespace

// For each context length, the counts of the shorter words are summed from COUNTS and turned into
// logs of smoothed probabilities. A PRIOR's tables are read at every length up to ORDER.
MarkovTables::MarkovTables(int order, const std::vector<double>& counts, const MarkovTables* prior)
    : order_(order), logs_(static_cast<std::size_t>(order) + 1) {
  for (int length = 0; length <= order; ++length) {
    // Counts of the (length+1)-mers: the longer words summed over their
    // first letters.
    const std::size_t words = std::size_t{1} << (2 * (length + 1));
    std::vector<double> shorter(words);
    // Words are coded with the first letter most significant, so the mask keeps the last length+1
    // letters. At order 2 and length 0, all 64 trimers are summed by their last base.
    for (std::size_t word = 0; word < counts.size(); ++word) shorter[word & (words - 1)] += counts[word];
    auto& logs = logs_[static_cast<std::size_t>(length)];
    logs.resize(words);
    for (std::size_t context = 0; context < words / 4; ++context) {
      double total = 0;
      for (std::size_t b = 0; b < 4; ++b) total += shorter[context * 4 + b];
      for (int b = 0; b < 4; ++b) {
        const double share =
            prior != nullptr ? std::exp(prior->Log(length, static_cast<std::uint32_t>(context), b)) : 0.25;
        // With a count of 6 for the base, 20 for the context and a uniform prior, this gives ln((6
        // + 4 x 0.25) / (20 + 4)) = ln(7/24).
        logs[context * 4 + static_cast<std::size_t>(b)] =
            std::log((shorter[context * 4 + static_cast<std::size_t>(b)] + kPseudoCounts * share) /
                     (total + kPseudoCounts));
      }
    }
  }
}

std::unique_ptr<Background> EstimatedBackground(int order, const std::vector<double>& counts) {
  return std::make_unique<Estimated>(order, counts);
}

std::unique_ptr<Background> GenomeBackground(const std::string& folder, int order, std::int64_t step) {
  if (!std::filesystem::is_directory(folder)) {
    throw formats::FormatError(folder, 0, "the background folder does not exist");
  }
  const formats::MarkovLayout layout = formats::ReadMarkovLayout(folder);
  // The step sets the window boundaries that At uses and the order sets the table sizes, so both
  // must match the folder.
  if (layout.order != order || layout.step != step) {
    throw formats::FormatError(folder, 0, "the background folder holds order " + std::to_string(layout.order) +
                                              " with step " + std::to_string(layout.step) + ", not order " +
                                              std::to_string(order) + " with step " + std::to_string(step));
  }
  return std::make_unique<Local>(folder, layout);
}

namespace {

// The tables in force along a sequence, fetched again only when a window
// boundary is crossed.
class TablesAlong {
 public:
  TablesAlong(BackgroundCursor& cursor, std::int64_t start) : cursor_(cursor), start_(start) {}
  const MarkovTables& At(std::size_t offset) {
    const std::int64_t position = start_ + static_cast<std::int64_t>(offset);
    // Because it starts with no tables and an empty range, the first call always fetches.
    if (tables_ == nullptr || position < from_ || position >= until_) tables_ = &cursor_.At(position, from_, until_);
    return *tables_;
  }

 private:
  BackgroundCursor& cursor_;
  std::int64_t start_, from_ = 0, until_ = 0;
  const MarkovTables* tables_ = nullptr;
};

// The running sums of ln p of each base given up to ORDER bases before it
// on its strand: the plus strand read up (SUMS[j + 1] = SUMS[j] + ...), the
// minus strand, complemented, read down (SUMS[j] = SUMS[j + 1] + ...).
void Chain(const std::vector<std::uint8_t>& codes, bool minus, int order, TablesAlong& tables,
           std::vector<double>& sums) {
  std::uint32_t context = 0;
  int run = 0;
  const std::size_t n = codes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = minus ? n - 1 - i : i;
    const std::size_t from = minus ? j + 1 : j, to = minus ? j : j + 1;
    // A letter other than ACGT adds nothing and restarts the context, so the next base is taken
    // with no bases before it.
    if (codes[j] > 3) {
      run = 0;
      sums[to] = sums[from];
      continue;
    }
    // 3 - code gives the complementary base under the 0-3 coding.
    const int code = minus ? 3 - codes[j] : codes[j];
    const int length = std::min(run, order);
    // The mask keeps only the last LENGTH bases of the context. At order 2, after ACGT the fifth
    // base is taken given GT alone.
    sums[to] = sums[from] + tables.At(j).Log(length, context & ((std::uint32_t{1} << (2 * length)) - 1), code);
    context = (context << 2) | static_cast<std::uint32_t>(code);
    ++run;
  }
}

}  // namespace

void BackgroundSums(const std::vector<std::uint8_t>& codes, std::int64_t start, BackgroundCursor& cursor,
                    std::vector<double>& forward, std::vector<double>& reverse) {
  const std::size_t n = codes.size();
  forward.resize(n + 1);
  reverse.resize(n + 1);
  forward[0] = reverse[n] = 0;
  if (n == 0) return;
  TablesAlong tables(cursor, start);
  // The order is read from the tables at the first position and is used for the whole sequence.
  const int order = tables.At(0).order();
  Chain(codes, false, order, tables, forward);
  Chain(codes, true, order, tables, reverse);
}

}  // namespace korvan::tools
