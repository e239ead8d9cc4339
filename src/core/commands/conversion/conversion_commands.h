#pragma once
// The Format Conversion menu's commands and Database > Import Fasta.

#include <vector>

#include "commands/command_registry.h"

namespace korvan {

std::vector<CommandFactory> ConversionCommandFactories();

}  // namespace korvan
