#pragma once
// The Gibbs Motif Sampler of the Motif menu's New Motif Discovery.

#include <vector>

#include "commands/command_registry.h"

namespace korvan {

std::vector<CommandFactory> GibbsCommandFactories();

}  // namespace korvan
