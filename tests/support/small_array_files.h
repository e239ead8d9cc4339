#pragma once
// Hand-sized array files for the CEL and BPMAP tests and the comparison with
// another reader: a CEL of 5 columns by 3 rows (a reader swapping them goes
// wrong) with masked and outlier cells, and a BPMAP of a PM/MM sequence and
// a PM-only one (PM-only only where the version can say so).

#include <cstdint>

#include "formats/bpmap.h"
#include "formats/cel.h"

namespace korvan::test {

inline formats::CelFile SmallCel() {
  formats::CelFile cel;
  cel.cols = 5;
  cel.rows = 3;
  cel.algorithm = "Percentile";
  cel.parameters = "Percentile:75;CellMargin:2";
  for (std::size_t i = 0; i < cel.cellCount(); ++i) {
    cel.intensities.push_back(100.25f + 17.5f * static_cast<float>(i));
    cel.stdevs.push_back(1.5f + static_cast<float>(i));
    cel.pixels.push_back(static_cast<std::int16_t>(9 + i));
  }
  cel.masks = {{1, 0}, {4, 2}};
  cel.outliers = {{0, 2}, {3, 1}, {2, 2}};
  return cel;
}

inline formats::BpmapFile SmallBpmap(int version) {
  formats::BpmapFile bpmap;
  bpmap.version = version;
  formats::BpmapSequence pmMm{"chr1", "Demo", "v1", {{"Tag", "first"}}, false, {}};
  pmMm.probes = {{3, 1, 3, 2, "ACGTACGTACGTACGTACGTACGTA", 1.0f, 99, 1},
                 {0, 0, 0, 1, "TTTTGGGGCCCCAAAATTTTGGGGC", 0.5f, 10, 0}};
  formats::BpmapSequence pmOnly{"chr2", "Demo", "v1", {}, true, {}};
  pmOnly.probes = {{4, 2, 0, 0, "GATTACAGATTACAGATTACAGATT", 1.0f, 1234, 1}};
  bpmap.sequences = {pmMm, pmOnly};
  return bpmap;
}

}  // namespace korvan::test
