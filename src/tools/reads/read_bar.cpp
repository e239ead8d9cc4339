/*
 * Opens a read BAR for loading one chromosome at a time. The constructor scans the headers once,
 * keeping for each chromosome where its "+" and "-" points lie, plus its group and version. Load
 * later reads just those points through the same reader. Sequences without a strand tag, such as
 * the merged both-strands one, are passed over.
 */
#include "reads/read_bar.h"

#include <filesystem>
#include <numeric>

#include "formats/format_error.h"

namespace korvan::tools {

namespace {

constexpr const char* kNoStrands =
    "holds no sequences tagged with a strand; make it with reads_to_signal (Alignment -> BAR)";
constexpr const char* kShiftedSuffix = "_C.bar";

double Sum(const formats::BarSequence& sequence) {
  return std::accumulate(sequence.values.begin(), sequence.values.end(), 0.0);
}

}  // namespace

std::string CountedReadsPath(const std::string& input, bool shifted) {
  if (!shifted) return input;
  const std::string path = input + kShiftedSuffix;
  // The shifted file is checked before it is opened, so a missing one gets a message naming the
  // step that makes it.
  if (!std::filesystem::exists(path)) {
    throw formats::FormatError(path, 0, "the shifted reads are missing; run Shift Alignment on " + input + " first");
  }
  return path;
}

std::int32_t StrandReads::lastPosition() const {
  std::int32_t last = 0;
  // back() is the largest position only because positions ascend; with both strands empty the
  // result stays 0.
  if (!forward.positions.empty()) last = forward.positions.back();
  if (!reverse.positions.empty()) last = std::max(last, reverse.positions.back());
  return last;
}

ReadBar::ReadBar(const std::string& path) : path_(path), reader_(std::make_unique<formats::BarReader>(path)) {
  formats::BarSequence sequence;
  while (reader_->NextHeader(sequence)) {
    const std::string strand = sequence.tag("strand");
    if (strand != "+" && strand != "-") continue;
    // The map gives lookup while chromosomes_ keeps first-appearance order. A second sequence with
    // the same name and strand replaces the earlier points.
    auto [it, added] = strands_.try_emplace(sequence.name);
    if (added) chromosomes_.push_back(sequence.name);
    it->second.group = sequence.group;
    it->second.version = sequence.version;
    (strand == "+" ? it->second.forward : it->second.reverse) = reader_->points();
  }
  if (strands_.empty()) throw formats::FormatError(path, 0, kNoStrands);
}

StrandReads ReadBar::Load(const std::string& chromosome) {
  StrandReads reads;
  const auto it = strands_.find(chromosome);
  // Names are set even for a chromosome the file lacks, so empty reads still carry the name that
  // CheckPositions prints.
  for (auto* sequence : {&reads.forward, &reads.reverse}) sequence->name = chromosome;
  if (it == strands_.end()) return reads;
  reader_->ReadPointsAt(it->second.forward, reads.forward);
  reader_->ReadPointsAt(it->second.reverse, reads.reverse);
  for (auto* sequence : {&reads.forward, &reads.reverse}) {
    sequence->group = it->second.group;
    sequence->version = it->second.version;
  }
  return reads;
}

double ReadBar::TotalReads() {
  double total = 0;
  for (const auto& chromosome : chromosomes_) {
    const StrandReads reads = Load(chromosome);
    total += Sum(reads.forward) + Sum(reads.reverse);
  }
  return total;
}

void CheckPositions(const std::string& path, const StrandReads& reads) {
  for (const auto* sequence : {&reads.forward, &reads.reverse}) {
    // Only the front is checked, which is the smallest position because positions ascend.
    if (!sequence->positions.empty() && sequence->positions.front() < 1) {
      throw formats::FormatError(path, 0,
                                 "a read of " + sequence->name + " lies at position " +
                                     std::to_string(sequence->positions.front()) + ", before the chromosome's start");
    }
  }
}

}  // namespace korvan::tools
