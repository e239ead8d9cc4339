#pragma once
// The Tiling Array menu's commands that work on a dataset of the project.

#include <vector>

#include "commands/command_registry.h"

namespace korvan {

// Quantile (CEL+BPMAP) and Peak Detection (Tarnel).
std::vector<CommandFactory> TilingCommandFactories();

}  // namespace korvan
