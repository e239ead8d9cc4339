#pragma once
// The summary commands of the Genome menu: conservation scores, sequences
// and region overlaps.

#include <memory>

#include "commands/command.h"

namespace korvan {

std::unique_ptr<Command> MakeConservationSummaryCommand();
std::unique_ptr<Command> MakeGetSequenceCommand();
std::unique_ptr<Command> MakeRegionOverlapCommand();

}  // namespace korvan
