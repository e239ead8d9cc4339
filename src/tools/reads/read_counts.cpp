#include "reads/read_counts.h"

#include <algorithm>
#include <climits>

namespace korvan::tools {

namespace {

using Counts = PositionCounts;

void SortAndSum(Counts& counts) {
  if (!std::is_sorted(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first < b.first; })) {
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (kept > 0 && counts[kept - 1].first == counts[i].first) {
      counts[kept - 1].second += counts[i].second;
    } else {
      counts[kept++] = counts[i];
    }
  }
  counts.resize(kept);
  counts.shrink_to_fit();
}

// The strands' counts (each sorted and summed) added position by position.
formats::BarSequence Sequence(const ChromosomeCounts& chromosome, const std::vector<const Counts*>& strands,
                              formats::BarTags tags) {
  formats::BarSequence sequence{chromosome.name, chromosome.group, chromosome.version, std::move(tags), {}, {}};
  std::vector<std::size_t> at(strands.size(), 0);
  while (true) {
    std::int32_t next = INT32_MAX;
    bool any = false;
    for (std::size_t s = 0; s < strands.size(); ++s) {
      if (at[s] < strands[s]->size()) next = std::min(next, (*strands[s])[at[s]].first), any = true;
    }
    if (!any) break;
    double count = 0;
    for (std::size_t s = 0; s < strands.size(); ++s) {
      if (at[s] < strands[s]->size() && (*strands[s])[at[s]].first == next) count += (*strands[s])[at[s]++].second;
    }
    sequence.positions.push_back(next);
    sequence.values.push_back(static_cast<float>(count));
  }
  return sequence;
}

}  // namespace

ChromosomeCounts& ReadCounts::Chromosome(const std::string& name) {
  const auto [it, added] = index_.emplace(name, chromosomes_.size());
  if (added) chromosomes_.push_back({name, {}, {}, {}, {}});
  return chromosomes_[it->second];
}

void ReadCounts::Add(const std::string& chromosome, std::int32_t pos, char strand, double count) {
  ChromosomeCounts& counts = Chromosome(chromosome);
  (strand == '-' ? counts.reverse : counts.forward).emplace_back(pos, count);
}

void ReadCounts::Compact() {
  for (auto& chromosome : chromosomes_) {
    SortAndSum(chromosome.forward);
    SortAndSum(chromosome.reverse);
  }
}

formats::BarFile ReadCounts::ReadBar() const {
  formats::BarFile bar;
  for (const auto& chromosome : chromosomes_) {
    bar.sequences.push_back(Sequence(chromosome, {&chromosome.forward, &chromosome.reverse}, {}));
    bar.sequences.push_back(Sequence(chromosome, {&chromosome.forward}, {{"strand", "+"}}));
    bar.sequences.push_back(Sequence(chromosome, {&chromosome.reverse}, {{"strand", "-"}}));
  }
  return bar;
}

formats::BarFile ReadCounts::StrandBar(char strand) const {
  formats::BarFile bar;
  for (const auto& chromosome : chromosomes_) {
    const Counts& counts = strand == '-' ? chromosome.reverse : chromosome.forward;
    if (!counts.empty()) bar.sequences.push_back(Sequence(chromosome, {&counts}, {}));
  }
  return bar;
}

}  // namespace korvan::tools
