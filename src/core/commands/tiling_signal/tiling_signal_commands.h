#pragma once
// The smaller tiling-array commands: Retrieve Signal for Specific Regions,
// Import from TXT and Quantile (TXT).

#include <memory>
#include <string>
#include <vector>

#include "commands/command_registry.h"
#include "commands/form.h"

namespace korvan {

std::unique_ptr<Command> MakeRegionSignalCommand();
std::unique_ptr<Command> MakeTxtImportCommand();
std::unique_ptr<Command> MakeQuantileTxtCommand();

std::vector<CommandFactory> TilingSignalCommandFactories();

// The source pair over the project's text tables, with an open picker.
Field TxtSourcePair(std::string key, std::string group, std::string filter);

// A save picker for a tab-delimited text output.
Picker TxtSavePicker();

}  // namespace korvan
