// interval_overlap: how N sets of COD regions overlap one another.
//
// A region r of one set overlaps a region q of another when they share at
// least max(1, ceil(p * length(r))) bases, p being -p (0 to 1, six
// decimals): p = 0 asks for one shared base (touching regions share none),
// p = 1 for r to lie wholly inside q. The fraction is always of r, the
// region being counted, so the table need not be symmetric.
//
// TITLE.counts: one row per set: its number, file, regions, then per set u
// the number of its regions that overlap at least one region of u.
// TITLE.overlapT: the regions of set T in their order, each with the number
// of regions of every set that it overlaps (its own set counts itself).

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/cod.h"
#include "formats/fields.h"
#include "output_file.h"
#include "regions/region_tools.h"

namespace korvan::tools {

namespace {

constexpr std::int64_t kFractionScale = 1'000'000;

struct Region {
  std::uint32_t chr;
  std::int64_t start, end;
  char strand;
  std::string id;
};

// The regions of one set on one chromosome, for counting overlaps.
struct ChromosomeIndex {
  std::vector<std::int64_t> starts, ends;              // each sorted
  std::vector<std::pair<std::int64_t, std::int64_t>> byStart;  // (start, end)
  std::int64_t longest = 0;
};

struct RegionSet {
  std::string file;
  std::vector<Region> regions;
  std::vector<ChromosomeIndex> index;  // by chromosome number
};

class ChromosomeNumbers {
 public:
  std::uint32_t Of(std::string_view name) {
    if (!names_.empty() && name == *names_[last_]) return last_;
    const auto [found, added] = numbers_.try_emplace(std::string(name), static_cast<std::uint32_t>(names_.size()));
    if (added) names_.push_back(&found->first);
    last_ = found->second;
    return last_;
  }
  const std::string& Name(std::uint32_t number) const { return *names_[number]; }
  std::size_t size() const { return names_.size(); }

 private:
  std::unordered_map<std::string, std::uint32_t> numbers_;
  std::vector<const std::string*> names_;
  std::uint32_t last_ = 0;
};

RegionSet ReadSet(const std::string& file, ChromosomeNumbers& chromosomes) {
  RegionSet set;
  set.file = file;
  formats::CodReader reader(file);
  formats::CodRow row;
  while (reader.Next(row)) {
    set.regions.push_back({chromosomes.Of(row.chr), row.start, row.end, row.strand, std::string(row.id)});
  }
  return set;
}

void BuildIndex(RegionSet& set, std::size_t chromosomeCount) {
  set.index.assign(chromosomeCount, {});
  for (const auto& region : set.regions) {
    auto& index = set.index[region.chr];
    index.starts.push_back(region.start);
    index.ends.push_back(region.end);
    index.byStart.emplace_back(region.start, region.end);
    index.longest = std::max(index.longest, region.end - region.start + 1);
  }
  for (auto& index : set.index) {
    std::sort(index.starts.begin(), index.starts.end());
    std::sort(index.ends.begin(), index.ends.end());
    std::sort(index.byStart.begin(), index.byStart.end());
  }
}

std::int64_t SharedBasesNeeded(std::int64_t length, std::int64_t fraction) {
  return std::max<std::int64_t>(1, (fraction * length + kFractionScale - 1) / kFractionScale);
}

// The regions of INDEX that share at least NEED bases with [START, END].
std::int64_t CountOverlaps(const ChromosomeIndex& index, std::int64_t start, std::int64_t end,
                           std::int64_t need) {
  if (need == 1) {
    // Those starting by END, less those ending before START (which also
    // start before it).
    const auto startedBy = std::upper_bound(index.starts.begin(), index.starts.end(), end) - index.starts.begin();
    const auto endedBefore = std::lower_bound(index.ends.begin(), index.ends.end(), start) - index.ends.begin();
    return startedBy - endedBefore;
  }
  // q shares NEED bases exactly when q.start <= END - NEED + 1,
  // q.end >= START + NEED - 1 and q is NEED bases long or more.
  const std::int64_t lastStart = end - need + 1, firstEnd = start + need - 1;
  const std::pair<std::int64_t, std::int64_t> from{firstEnd - index.longest + 1, INT64_MIN};
  std::int64_t count = 0;
  for (auto q = std::lower_bound(index.byStart.begin(), index.byStart.end(), from);
       q != index.byStart.end() && q->first <= lastStart; ++q) {
    count += q->second >= firstEnd && q->second - q->first + 1 >= need;
  }
  return count;
}

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> files;
  std::size_t at = 0;
  while ((at = list.find_first_not_of(" \t", at)) != std::string_view::npos) {
    const auto end = std::min(list.find_first_of(" \t", at), list.size());
    files.emplace_back(list.substr(at, end - at));
    at = end;
  }
  return files;
}

std::int64_t FractionOption(const ParsedOptions& options) {
  double fraction = 0;
  if (!formats::ParseDouble(options.value("p"), fraction) || !(fraction >= 0 && fraction <= 1)) {
    throw UsageError("option -p needs a number from 0 to 1, not \"" + options.value("p") + "\"");
  }
  return std::llround(fraction * kFractionScale);
}

void Run(const ParsedOptions& options) {
  const auto files = SplitList(options.value("i"));
  const std::int64_t declared = IntegerOption(options, "n", 0);
  if (declared != static_cast<std::int64_t>(files.size())) {
    throw UsageError("-n " + std::to_string(declared) + " but -i names " + std::to_string(files.size()) +
                     " files");
  }
  if (files.size() < 2) throw UsageError("at least two region files are needed");
  const std::int64_t fraction = FractionOption(options);
  const std::string& title = options.value("o");

  ChromosomeNumbers chromosomes;
  std::vector<RegionSet> sets;
  for (const auto& file : files) sets.push_back(ReadSet(file, chromosomes));
  for (auto& set : sets) BuildIndex(set, chromosomes.size());

  const std::size_t n = sets.size();
  auto counts = std::make_unique<OutputFile>(title + ".counts");
  std::vector<std::unique_ptr<OutputFile>> overlaps;
  std::string header = "#set\tfile\tregions";
  std::string setColumns;
  for (std::size_t u = 1; u <= n; ++u) {
    header += "\toverlap_" + std::to_string(u);
    setColumns += "\tset" + std::to_string(u);
  }
  counts->writer().Write(header + "\n");
  for (std::size_t t = 0; t < n; ++t) {
    overlaps.push_back(std::make_unique<OutputFile>(title + ".overlap" + std::to_string(t + 1)));
    auto& out = overlaps.back()->writer();
    out.Write("#id\tchr\tstart\tend\tstrand" + setColumns + "\n");
    std::vector<std::int64_t> overlapping(n, 0);
    std::vector<std::string> countTexts(n);
    formats::CodRow row;
    for (const auto& region : sets[t].regions) {
      const std::int64_t need = SharedBasesNeeded(region.end - region.start + 1, fraction);
      row.values.clear();
      for (std::size_t u = 0; u < n; ++u) {
        const std::int64_t count = CountOverlaps(sets[u].index[region.chr], region.start, region.end, need);
        overlapping[u] += count > 0;
        countTexts[u] = std::to_string(count);
        row.values.push_back(countTexts[u]);
      }
      row.id = region.id;
      row.chr = chromosomes.Name(region.chr);
      row.start = region.start;
      row.end = region.end;
      row.strand = region.strand;
      formats::WriteCodRow(out, row);
    }
    auto& table = counts->writer();
    table.WriteInt(static_cast<std::int64_t>(t + 1));
    table.Put('\t');
    table.Write(sets[t].file);
    table.Put('\t');
    table.WriteInt(static_cast<std::int64_t>(sets[t].regions.size()));
    for (const auto value : overlapping) {
      table.Put('\t');
      table.WriteInt(value);
    }
    table.Put('\n');
  }
  // Every output complete before any is put in place.
  for (auto& overlap : overlaps) overlap->Commit();
  counts->Commit();
  Say(std::to_string(n) + " region sets compared");
}

}  // namespace

Tool RegionOverlapTool() {
  return {"interval_overlap", "how several sets of COD regions overlap (TITLE.counts, TITLE.overlapN)",
          {{{"n", "N", "the number of region files", true},
            {"i", "\"FILE FILE...\"", "the COD files, in one argument separated by blanks", true},
            {"o", "TITLE", "the outputs' path and title", true},
            {"p", "FRACTION", "the least part of a region (0 to 1) another must cover", true}}},
          Run};
}

}  // namespace korvan::tools
