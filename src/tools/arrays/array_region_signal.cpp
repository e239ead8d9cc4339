// array_region_signal: for every region of a COD file, the highest value of
// each chosen BAR signal within it (both ends included); NA where a signal
// has no point in the region. The argument file -d lists the signals as
// blocks of ">NAME", "[Filters]=0" and "[Data Path]=PATH" lines.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "arrays/array_tools.h"
#include "formats/bar_reader.h"
#include "formats/cod.h"
#include "formats/fields.h"
#include "formats/format_error.h"
#include "output_file.h"

namespace korvan::tools {

namespace {

struct Signal {
  std::string name, path;
};

struct Region {
  std::string id, chr;
  std::int64_t start, end;
  char strand;
};

// Lines end in LF, CR LF or LF CR as different writers leave them: every
// CR and LF ends a line and empty lines are passed over.
std::vector<Signal> ReadSignalList(const std::string& path) {
  formats::LineReader lines(path);
  std::vector<Signal> signals;
  std::string_view line;
  const auto fail = [&](const std::string& why) { lines.Fail(why); };
  while (lines.Next(line)) {
    while (!line.empty() && (line.front() == '\r' || line.back() == '\r')) {
      if (line.front() == '\r') line.remove_prefix(1); else line.remove_suffix(1);
    }
    if (line.empty()) continue;
    if (line.front() == '>') {
      signals.push_back({std::string(line.substr(1)), ""});
    } else if (formats::StartsWith(line, "[Filters]=")) {
      if (signals.empty()) fail("[Filters] before the first \">NAME\" line");
      if (line.substr(10) != "0") fail("only [Filters]=0 (no filter) is known");
    } else if (formats::StartsWith(line, "[Data Path]=")) {
      if (signals.empty()) fail("[Data Path] before the first \">NAME\" line");
      signals.back().path = std::string(line.substr(12));
    } else {
      fail("expected \">NAME\", \"[Filters]=\" or \"[Data Path]=\"");
    }
  }
  if (signals.empty()) throw formats::FormatError(path, 0, "no signal listed");
  for (const auto& signal : signals) {
    if (signal.path.empty()) throw formats::FormatError(path, 0, "signal \"" + signal.name + "\" has no [Data Path]");
  }
  return signals;
}

std::vector<Region> ReadRegions(const std::string& path) {
  formats::CodReader reader(path);
  std::vector<Region> regions;
  formats::CodRow row;
  while (reader.Next(row)) {
    regions.push_back({std::string(row.id), std::string(row.chr), row.start, row.end, row.strand});
  }
  return regions;
}

// Per region, the highest value of the BAR at PATH within it (NaN: none).
std::vector<float> HighestValues(const std::string& path, const std::vector<Region>& regions) {
  std::map<std::string, std::vector<std::size_t>, std::less<>> byChromosome;
  for (std::size_t r = 0; r < regions.size(); ++r) byChromosome[regions[r].chr].push_back(r);
  std::vector<float> highest(regions.size(), std::numeric_limits<float>::quiet_NaN());
  formats::BarReader reader(path);
  formats::BarSequence sequence;
  while (reader.NextHeader(sequence)) {
    const auto found = byChromosome.find(sequence.name);
    // A read BAR repeats each chromosome per strand; the merged one is enough.
    if (found == byChromosome.end() || !sequence.tag("strand").empty()) {
      reader.SkipPoints();
      continue;
    }
    reader.ReadPoints(sequence);
    const auto& positions = sequence.positions;
    for (const std::size_t r : found->second) {
      auto at = std::lower_bound(positions.begin(), positions.end(), regions[r].start);
      for (; at != positions.end() && *at <= regions[r].end; ++at) {
        const float value = sequence.values[static_cast<std::size_t>(at - positions.begin())];
        if (std::isnan(value)) continue;
        if (std::isnan(highest[r]) || value > highest[r]) highest[r] = value;
      }
    }
  }
  return highest;
}

// The shortest text that reads back as VALUE.
std::string FloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void Run(const ParsedOptions& options) {
  const auto signals = ReadSignalList(options.value("d"));
  const auto regions = ReadRegions(options.value("i"));
  std::vector<std::vector<float>> highest;
  for (const auto& signal : signals) highest.push_back(HighestValues(signal.path, regions));

  OutputFile output(options.value("o"));
  auto& out = output.writer();
  std::vector<std::string> names;
  for (const auto& signal : signals) names.push_back(signal.name);
  out.Write(formats::CodHeader(names));
  std::vector<std::string> texts(highest.size());
  formats::CodRow row;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const Region& region = regions[r];
    row = {region.id, region.chr, region.start, region.end, region.strand, {}};
    for (std::size_t s = 0; s < highest.size(); ++s) {
      texts[s] = std::isnan(highest[s][r]) ? "NA" : FloatText(highest[s][r]);
      row.values.push_back(texts[s]);
    }
    formats::WriteCodRow(out, row);
  }
  output.Commit();
  Say(std::to_string(regions.size()) + " regions, " + std::to_string(signals.size()) + " signals");
}

}  // namespace

Tool RegionSignalTool() {
  return {"array_region_signal",
          "COD regions -> the highest value of each listed BAR signal in each region",
          {{{"i", "FILE", "regions (COD)", true},
            {"o", "FILE", "the table of highest values", true},
            {"d", "FILE", "the list of signals: >NAME, [Filters]=0, [Data Path]=PATH per signal", true}}},
          Run};
}

}  // namespace korvan::tools
