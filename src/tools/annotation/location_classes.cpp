/*
 * Gives every base of a chromosome one location class by sweeping paint events. Each coding
 * transcript paints its flanks, body and exon parts through Painter as open and close events.
 * ClassMap sorts these events and walks the chromosome, counting open paints per class. It records
 * a run whenever the highest-precedence open class changes and totals the bases of each class. At
 * looks up a position in those runs.
 */
#include "annotation/location_classes.h"

#include <algorithm>

namespace korvan::tools {

namespace {

constexpr std::int64_t kNear = 1000, kMiddle = 5000, kFar = kFarthestFlank;

struct Event {
  std::int64_t at;
  int cls;
  int delta;
};

class Painter {
 public:
  explicit Painter(std::int64_t length) : length_(length) {}
  // [start, end) clipped to the chromosome.
  void Paint(LocationClass c, std::int64_t start, std::int64_t end) {
    // Paints are clipped to [0, length). One that falls wholly outside, such as an upstream flank
    // before base 0, adds no events.
    start = std::max<std::int64_t>(start, 0);
    end = std::min(end, length_);
    if (start >= end) return;
    events_.push_back({start, c, +1});
    events_.push_back({end, c, -1});
  }
  std::vector<Event>& events() { return events_; }

 private:
  std::int64_t length_;
  std::vector<Event> events_;
};

// Paints a coding transcript's exons, introns, UTRs and its flanks.
void PaintTranscript(Painter& paint, const Transcript& t) {
  const bool forward = t.strand == '+';
  const std::int64_t tss = forward ? t.txStart : t.txEnd;  // a boundary, not a base
  const std::int64_t tes = forward ? t.txEnd : t.txStart;
  const auto flank = [&](LocationClass c, std::int64_t edge, std::int64_t from, std::int64_t to, bool before) {
    // FROM to TO bases away from EDGE, before or after it in the gene's direction.
    if (before == forward) {
      paint.Paint(c, edge - to, edge - from);
    } else {
      paint.Paint(c, edge + from, edge + to);
    }
  };
  flank(kUpstream1k, tss, 0, kNear, true);
  flank(kUpstream5k, tss, kNear, kMiddle, true);
  flank(kUpstream10k, tss, kMiddle, kFar, true);
  flank(kDownstream10k, tes, 0, kFar, false);
  // The whole span is painted intron, and exon paints override it by precedence. Paint drops empty
  // parts, such as a UTR when an exon lies wholly inside the coding part.
  paint.Paint(kIntron, t.txStart, t.txEnd);
  for (const auto& [start, end] : t.exons) {
    paint.Paint(kCodingExon, std::max(start, t.cdsStart), std::min(end, t.cdsEnd));
    paint.Paint(forward ? kFivePrimeUtr : kThreePrimeUtr, start, std::min(end, t.cdsStart));
    paint.Paint(forward ? kThreePrimeUtr : kFivePrimeUtr, std::max(start, t.cdsEnd), end);
  }
}

}  // namespace

const char* LocationClassName(LocationClass c) {
  static constexpr const char* kNames[kLocationClasses] = {
      "coding exon", "5' UTR", "3' UTR", "intron", "upstream 0-1 kb", "upstream 1-5 kb", "upstream 5-10 kb",
      "downstream 0-10 kb", "intergenic"};
  return kNames[c];
}

ClassMap::ClassMap(const std::vector<const Transcript*>& transcripts, std::int64_t length) {
  Painter paint(length);
  for (const Transcript* t : transcripts) {
    if (t->coding()) PaintTranscript(paint, *t);
  }
  auto& events = paint.events();
  // The order of events at one position does not matter, since all of them are applied before the
  // class there is read.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
  std::array<int, kLocationClasses> open{};
  const auto top = [&] {
    // The lowest-numbered open class wins, which follows the precedence order of LocationClass.
    for (int c = 0; c < kIntergenic; ++c) {
      if (open[c] > 0) return static_cast<LocationClass>(c);
    }
    return kIntergenic;
  };
  std::int64_t at = 0;
  std::size_t e = 0;
  while (at < length) {
    while (e < events.size() && events[e].at == at) {
      open[events[e].cls] += events[e].delta;
      ++e;
    }
    const std::int64_t next = e < events.size() ? events[e].at : length;
    const LocationClass c = top();
    if (classes_.empty() || classes_.back() != c) {
      starts_.push_back(at);
      classes_.push_back(c);
    }
    // Each step covers the bases up to the next event or the chromosome's end, so the runs and
    // totals cover all LENGTH bases.
    bases_[c] += next - at;
    at = next;
  }
}

LocationClass ClassMap::At(std::int64_t position) const {
  // The run holding POSITION is the last one starting at or before it. A position before 0 has no
  // such run and counts as intergenic.
  const auto run = std::upper_bound(starts_.begin(), starts_.end(), position);
  return run == starts_.begin() ? kIntergenic : classes_[static_cast<std::size_t>(run - starts_.begin()) - 1];
}

}  // namespace korvan::tools
