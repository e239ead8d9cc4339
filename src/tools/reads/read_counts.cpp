#include "reads/read_counts.h"

namespace korvan::tools {

namespace {

using Counts = std::map<std::int32_t, double>;

formats::BarSequence Sequence(const ChromosomeCounts& chromosome, const std::vector<const Counts*>& strands,
                              formats::BarTags tags) {
  Counts sum;
  for (const Counts* strand : strands) {
    for (const auto& [pos, count] : *strand) sum[pos] += count;
  }
  formats::BarSequence sequence{chromosome.name, chromosome.group, chromosome.version, std::move(tags), {}, {}};
  for (const auto& [pos, count] : sum) {
    sequence.positions.push_back(pos);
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
  (strand == '-' ? counts.reverse : counts.forward)[pos] += count;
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
