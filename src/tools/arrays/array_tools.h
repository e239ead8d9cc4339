#pragma once
// The tiling-array tools for tables and region signals: quantile
// normalisation of a text table, text to a BAR tiling dataset, and the
// strongest signal in regions.

#include "tool.h"

namespace korvan::tools {

Tool TextQuantileTool();      // array_qnorm
Tool TextToSignalTool();      // array_txt2signal
Tool RegionSignalTool();      // array_region_signal

}  // namespace korvan::tools
