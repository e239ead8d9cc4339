#pragma once
// The commands of the Genome menu that run a tool.

#include <vector>

#include "commands/command_registry.h"

namespace korvan {

std::unique_ptr<Command> MakeGetMatchedControlCommand();

// Closest Gene, Neighboring Genes, Extend Regions, Get Location Summary.
std::vector<CommandFactory> AnnotationCommandFactories();
// Get Conservation Summary, Get Sequence, Get Region Overlap Summary.
std::vector<CommandFactory> SummaryCommandFactories();

std::vector<CommandFactory> GenomeCommandFactories();

}  // namespace korvan
