#pragma once
// Closest Gene, Neighboring Genes, Extend Regions and Get Location Summary:
// the genome commands that annotate or reshape one set of regions.

#include <memory>
#include <string>

#include "commands/command.h"
#include "platform.h"
#include "project/item_types.h"

namespace korvan {

std::unique_ptr<Command> MakeClosestGeneCommand();
std::unique_ptr<Command> MakeNeighboringGenesCommand();
std::unique_ptr<Command> MakeExtendRegionsCommand();
std::unique_ptr<Command> MakeLocationSummaryCommand();


}  // namespace korvan
