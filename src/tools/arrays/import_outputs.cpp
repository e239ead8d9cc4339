/*
 * Writes the import results in the three output modes. WriteArrayBar hands one array's column of
 * one library to the formats BAR writers. For the single outputs, CombineLibraries first merges
 * every library's signal into one sequence per chromosome name. WriteCombinedBar or
 * WriteCombinedText then writes that merged signal; the BAR is laid out field by field as
 * big-endian words using the bar_layout constants.
 */
#include "arrays/import_outputs.h"

#include <algorithm>
#include <bit>
#include <map>

#include "formats/bar.h"
#include "formats/bar_layout.h"

namespace korvan::tools {

namespace {

// A length word followed by the bytes, with no terminator.
void BarString(formats::FileWriter& out, const std::string& text) {
  out.WriteBigEndian32(static_cast<std::uint32_t>(text.size()));
  out.Write(text);
}

}  // namespace

void WriteArrayBar(formats::FileWriter& out, const LibrarySignal& signal, std::size_t array) {
  formats::WriteBarHeader(out, static_cast<std::int32_t>(signal.chromosomes.size()), {});
  for (const auto& chromosome : signal.chromosomes) {
    formats::BarSequence sequence;
    sequence.name = chromosome.names.name;
    sequence.group = chromosome.names.group;
    sequence.version = chromosome.names.version;
    sequence.positions = chromosome.positions;
    sequence.values = chromosome.values[array];
    formats::WriteBarSequence(out, sequence);
  }
}

CombinedSignal CombineLibraries(const std::vector<LibrarySignal>& libraries) {
  // Points refer back into LIBRARIES by pointer and index instead of copying each array's value.
  struct Point {
    std::int32_t position;
    const SignalChromosome* from;
    std::size_t index;
  };
  std::vector<LibraryChromosome> names;
  std::map<std::string, std::vector<Point>> points;
  std::size_t arrays = 0;
  for (const auto& library : libraries) {
    for (const auto& chromosome : library.chromosomes) {
      // Taken from each chromosome in turn and used for all of them, so every chromosome of every
      // library must carry the same number of value columns.
      arrays = chromosome.values.size();
      // operator[] creates an empty list the first time a name is seen, and that is when its names
      // are recorded: names keeps first-appearance order across libraries, with the first
      // library's group and version.
      auto& list = points[chromosome.names.name];
      if (list.empty()) names.push_back(chromosome.names);
      for (std::size_t i = 0; i < chromosome.positions.size(); ++i) list.push_back({chromosome.positions[i], &chromosome, i});
    }
  }
  CombinedSignal combined;
  for (const auto& name : names) {
    auto& list = points[name.name];
    std::stable_sort(list.begin(), list.end(), [](const Point& a, const Point& b) { return a.position < b.position; });
    SignalChromosome out{name, {}, std::vector<std::vector<float>>(arrays)};
    // Each run of equal positions becomes one point: library A's 2.0 and library B's 4.0 at 500
    // give 3.0, a mean of the libraries' values, which are themselves means over their own probes.
    for (std::size_t i = 0; i < list.size();) {
      std::size_t end = i;
      while (end < list.size() && list[end].position == list[i].position) ++end;
      out.positions.push_back(list[i].position);
      for (std::size_t a = 0; a < arrays; ++a) {
        double sum = 0;
        for (std::size_t k = i; k < end; ++k) sum += list[k].from->values[a][list[k].index];
        out.values[a].push_back(static_cast<float>(sum / static_cast<double>(end - i)));
      }
      i = end;
    }
    combined.chromosomes.push_back(std::move(out));
  }
  return combined;
}

void WriteCombinedBar(formats::FileWriter& out, const CombinedSignal& signal) {
  using namespace formats::bar_layout;
  // With no chromosomes the header declares only the position column.
  const std::size_t arrays = signal.chromosomes.empty() ? 0 : signal.chromosomes.front().values.size();
  out.Write(kMagic);
  // The version field holds the bit pattern of the float 2.0, written as a big-endian word.
  out.WriteBigEndian32(std::bit_cast<std::uint32_t>(2.0f));
  out.WriteBigEndian32(static_cast<std::uint32_t>(signal.chromosomes.size()));
  out.WriteBigEndian32(static_cast<std::uint32_t>(1 + arrays));
  out.WriteBigEndian32(kInt32Column);
  for (std::size_t a = 0; a < arrays; ++a) out.WriteBigEndian32(kFloatColumn);
  out.WriteBigEndian32(0);  // no file tags
  for (const auto& chromosome : signal.chromosomes) {
    BarString(out, chromosome.names.name);
    BarString(out, chromosome.names.group);
    BarString(out, chromosome.names.version);
    out.WriteBigEndian32(0);  // no sequence tags
    out.WriteBigEndian32(static_cast<std::uint32_t>(chromosome.positions.size()));
    for (std::size_t i = 0; i < chromosome.positions.size(); ++i) {
      // Each row is a position word followed by one float word per array, in array order.
      out.WriteBigEndian32(static_cast<std::uint32_t>(chromosome.positions[i]));
      for (std::size_t a = 0; a < arrays; ++a) out.WriteBigEndian32(std::bit_cast<std::uint32_t>(chromosome.values[a][i]));
    }
  }
}

void WriteCombinedText(formats::FileWriter& out, const CombinedSignal& signal,
                       const std::vector<std::string>& aliases) {
  // Header columns come from ALIASES, one per entry, while the value columns below come from the
  // signal, so they line up only when ALIASES has one alias per array column.
  out.Write("#chr\tpos");
  for (const auto& alias : aliases) {
    out.Put('\t');
    out.Write(alias);
  }
  out.Put('\n');
  for (const auto& chromosome : signal.chromosomes) {
    for (std::size_t i = 0; i < chromosome.positions.size(); ++i) {
      out.Write(chromosome.names.name);
      out.Put('\t');
      out.WriteInt(chromosome.positions[i]);
      for (const auto& column : chromosome.values) {
        out.Put('\t');
        out.WriteFloat(column[i]);
      }
      out.Put('\n');
    }
  }
}

}  // namespace korvan::tools
