/*
 * Builds an ImportLibrary from a BPMAP, then fetches its cells' values from each CEL.
 * ReadImportLibrary merges sequences by name into chromosomes and places each probe at a middle
 * base. It passes each probe's PM and MM cells through CellIndex, which numbers each distinct cell
 * once in library.cells and records the largest coordinates. LibraryCellValues returns values in
 * that same cell order, so a probe's pm and mm indices address its result directly; the recorded
 * maxima let it reject a CEL smaller than the library needs.
 */
#include "arrays/import_library.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "formats/format_error.h"

namespace korvan::tools {

namespace {

constexpr std::uint32_t kMaxCoordinate = 0x7fff;  // CEL files keep cell coordinates in 16 bits

// Puts y in the high 32 bits and x in the low, so distinct pairs never collide: (3, 2) gives
// 0x0000000200000003.
std::uint64_t CellKey(std::uint32_t x, std::uint32_t y) { return (std::uint64_t{y} << 32) | x; }

class CellIndex {
 public:
  explicit CellIndex(ImportLibrary& library) : library_(library) {}

  std::size_t Of(std::uint32_t x, std::uint32_t y) {
    if (x > kMaxCoordinate || y > kMaxCoordinate) {
      throw formats::FormatError(library_.path, 0,
                                 "a probe at cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                     "), beyond any array's cells");
    }
    // The index offered is the size of cells before the push, so a new cell's index is where it
    // lands; a repeated cell gets its first index back and adds nothing.
    auto [at, added] = index_.emplace(CellKey(x, y), library_.cells.size());
    if (added) {
      library_.cells.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
      library_.maxX = std::max(library_.maxX, static_cast<std::int32_t>(x));
      library_.maxY = std::max(library_.maxY, static_cast<std::int32_t>(y));
    }
    return at->second;
  }

 private:
  ImportLibrary& library_;
  std::unordered_map<std::uint64_t, std::size_t> index_;
};

}  // namespace

ImportLibrary ReadImportLibrary(const std::string& path) {
  const formats::BpmapFile bpmap = formats::ReadBpmap(path);
  ImportLibrary library;
  library.path = path;
  CellIndex cells(library);
  // Sequences sharing a name share one chromosome entry, which keeps the group and version of the
  // first.
  std::unordered_map<std::string, std::size_t> chromosomes;
  for (const auto& sequence : bpmap.sequences) {
    auto [at, added] = chromosomes.emplace(sequence.name, library.chromosomes.size());
    if (added) library.chromosomes.push_back({sequence.name, sequence.group, sequence.version});
    if (sequence.pmOnly) ++library.pmOnlySequences;
    for (const auto& probe : sequence.probes) {
      // Computed in 64 bits so the check sees the true sum; a probe at 100 with 25 bases gives 100
      // + 12 + 1 = 113.
      const std::uint64_t middle = std::uint64_t{probe.position} + probe.bases.size() / 2 + 1;
      if (middle > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw formats::FormatError(path, 0, "a probe of \"" + sequence.name + "\" at position " +
                                                std::to_string(probe.position) + ", beyond what a BAR holds");
      }
      LibraryProbe p{at->second, static_cast<std::int32_t>(middle), cells.Of(probe.x, probe.y), std::nullopt};
      if (!sequence.pmOnly) p.mm = cells.Of(probe.mmX, probe.mmY);
      library.probes.push_back(p);
    }
  }
  return library;
}

std::vector<double> LibraryCellValues(const ImportLibrary& library, const std::string& path,
                                      bool removeMasked, bool removeOutliers) {
  const formats::CelFile cel = formats::ReadCel(path);
  // maxX and maxY start at -1, so a library with no cells passes any CEL.
  if (library.maxX >= cel.cols || library.maxY >= cel.rows) {
    throw formats::FormatError(
        path, 0,
        "the array has " + std::to_string(cel.cols) + " x " + std::to_string(cel.rows) + " cells, but the library " +
            std::filesystem::path(library.path).filename().string() + " places probes up to cell (" +
            std::to_string(library.maxX) + ", " + std::to_string(library.maxY) +
            "): the CEL file does not belong to that library");
  }
  // Copied as doubles so that masked and outlier cells can be set to NaN.
  std::vector<double> cellValues(cel.intensities.begin(), cel.intensities.end());
  const double missing = std::numeric_limits<double>::quiet_NaN();
  if (removeMasked) {
    for (const auto& cell : cel.masks) cellValues[cel.index(cell)] = missing;
  }
  if (removeOutliers) {
    for (const auto& cell : cel.outliers) cellValues[cel.index(cell)] = missing;
  }
  std::vector<double> values;
  values.reserve(library.cells.size());
  for (const auto& cell : library.cells) values.push_back(cellValues[cel.index(cell)]);
  return values;
}

}  // namespace korvan::tools
