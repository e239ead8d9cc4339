#pragma once
// The Sequencing menu's commands.

#include <vector>

#include "commands/command_registry.h"

namespace korvan {

// Alignment -> BAR, Shift Alignment.
std::vector<CommandFactory> AlignmentCommandFactories();
// One- and two-sample exploration and peak detection.
std::vector<CommandFactory> PeakCommandFactories();

}  // namespace korvan
