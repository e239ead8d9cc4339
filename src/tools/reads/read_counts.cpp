/*
 * Collects reads into per-chromosome flat lists and writes them as BAR files. Add appends unsorted
 * (position, count) pairs, using last_ to skip the map lookup while reads stay on one chromosome.
 * Compact must run before either writer, so each strand is ascending with one entry per position.
 * WriteReadBar and WriteStrandBar then turn each list into a BarSequence.
 */
#include "reads/read_counts.h"

#include <algorithm>

#include "reads/strand_merge.h"

namespace korvan::tools {

namespace {

using Counts = PositionCounts;

void SortAndSum(Counts& counts) {
  // The is_sorted pass skips the sort when reads already came in order.
  if (!std::is_sorted(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first < b.first; })) {
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  std::size_t kept = 0;
  // Compaction in place: kept is the length of the summed prefix. For example, (5,1),(5,2),(7,1)
  // becomes (5,3),(7,1) with kept 2.
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (kept > 0 && counts[kept - 1].first == counts[i].first) {
      counts[kept - 1].second += counts[i].second;
    } else {
      counts[kept++] = counts[i];
    }
  }
  counts.resize(kept);
  // Releases the spare capacity left by appending read by read.
  counts.shrink_to_fit();
}

// One strand's counts (sorted and summed) as a sequence of CHROMOSOME.
formats::BarSequence StrandSequence(const ChromosomeCounts& chromosome, const Counts& counts, formats::BarTags tags) {
  formats::BarSequence sequence{chromosome.name, chromosome.group, chromosome.version, std::move(tags), {}, {}};
  sequence.positions.reserve(counts.size());
  sequence.values.reserve(counts.size());
  for (const auto& [pos, count] : counts) {
    sequence.positions.push_back(pos);
    sequence.values.push_back(count);
  }
  return sequence;
}

}  // namespace

ChromosomeCounts& ReadCounts::Chromosome(std::string_view name) {
  auto it = index_.find(name);
  if (it == index_.end()) {
    // The index maps a name to its slot in chromosomes_. std::less<> lets find take the
    // string_view without building a string.
    it = index_.emplace(std::string(name), chromosomes_.size()).first;
    chromosomes_.push_back({std::string(name), {}, {}, {}, {}});
  }
  // Recording the slot lets Add's fast path match the next read of the same chromosome.
  last_ = it->second;
  return chromosomes_[it->second];
}

void ReadCounts::Add(std::string_view chromosome, std::int32_t pos, char strand, double count) {
  // The emptiness check is needed because last_ starts at 0 before any chromosome exists.
  ChromosomeCounts& counts =
      !chromosomes_.empty() && chromosomes_[last_].name == chromosome ? chromosomes_[last_] : Chromosome(chromosome);
  (strand == '-' ? counts.reverse : counts.forward).emplace_back(pos, static_cast<float>(count));
}

void ReadCounts::Compact() {
  for (auto& chromosome : chromosomes_) {
    SortAndSum(chromosome.forward);
    SortAndSum(chromosome.reverse);
  }
}

void ReadCounts::WriteReadBar(formats::FileWriter& out) const {
  // Three sequences per chromosome (merged, "+", "-") are written even when a strand has no reads.
  formats::WriteBarHeader(out, static_cast<std::int32_t>(3 * chromosomes_.size()), {});
  for (const auto& chromosome : chromosomes_) {
    const formats::BarSequence forward = StrandSequence(chromosome, chromosome.forward, {{"strand", "+"}});
    const formats::BarSequence reverse = StrandSequence(chromosome, chromosome.reverse, {{"strand", "-"}});
    // The merged sequence has no tags, so ReadBar passes over it when reading the file back.
    formats::WriteBarSequence(out, MergeReads(forward, reverse, {}));
    formats::WriteBarSequence(out, forward);
    formats::WriteBarSequence(out, reverse);
  }
}

void ReadCounts::WriteStrandBar(formats::FileWriter& out, char strand) const {
  const auto counts = [strand](const ChromosomeCounts& chromosome) -> const Counts& {
    return strand == '-' ? chromosome.reverse : chromosome.forward;
  };
  // The header needs the sequence count up front, so chromosomes with reads on this strand are
  // counted first.
  const auto withReads = std::count_if(chromosomes_.begin(), chromosomes_.end(),
                                       [&](const ChromosomeCounts& chromosome) { return !counts(chromosome).empty(); });
  formats::WriteBarHeader(out, static_cast<std::int32_t>(withReads), {});
  for (const auto& chromosome : chromosomes_) {
    if (!counts(chromosome).empty()) formats::WriteBarSequence(out, StrandSequence(chromosome, counts(chromosome), {}));
  }
}

}  // namespace korvan::tools
