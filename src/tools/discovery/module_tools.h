#pragma once
// The module tools: known motifs found in clusters by a hidden Markov
// model, and motifs and their modules discovered together by sampling.

#include "tool.h"

namespace korvan::tools {

Tool ModuleScanTool();       // MistalScan
Tool ModuleDiscoveryTool();  // Mistal

}  // namespace korvan::tools
