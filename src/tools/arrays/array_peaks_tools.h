#pragma once
// Peak detection on tiling arrays: probe statistics of a group
// comparison combined along the genome by moving average or HMM.

#include "tool.h"

namespace korvan::tools {

Tool ArrayPeaksTool();  // array_peaks

}  // namespace korvan::tools
