#pragma once
// The tools that turn aligned reads into signal and move them along it.

#include "tool.h"

namespace korvan::tools {

Tool ReadsToSignalTool();     // reads_to_signal
Tool ReadsShiftSignalTool();  // reads_shift_signal

}  // namespace korvan::tools
