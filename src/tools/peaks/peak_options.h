#pragma once
// The options both peak detections take: the sliding windows, the shape of
// a peak, the outputs' folder and title, and which reads to count.

#include <cstdint>
#include <string>
#include <vector>

#include "options.h"
#include "peaks/peak_regions.h"

namespace korvan::tools {

struct PeakRun {
  std::string input, folder, title;
  std::int64_t width = 100, step = 25;
  bool shifted = false;
  PeakShape shape;
};

PeakRun ReadPeakRun(const ParsedOptions& options);
std::vector<OptionSpec> PeakRunOptions();

}  // namespace korvan::tools
