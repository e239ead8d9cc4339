#pragma once
// The ChIP-seq window tools: explorations that help choose a cut-off, and
// the peak detections, for one sample or a sample and its control.

#include "tool.h"

namespace korvan::tools {

Tool ReadsWindowStatsTool();    // reads_window_stats
Tool ReadsWindowStats2sTool();  // reads_window_stats_2s
Tool ReadsPeaksTool();          // reads_peaks
Tool ReadsPeaks2sTool();        // reads_peaks_2s

}  // namespace korvan::tools
