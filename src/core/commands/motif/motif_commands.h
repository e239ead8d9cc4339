#pragma once
// The commands of the Motif menu that run a tool: known motif mapping and
// enrichment, module detection and the motif site statistics.

#include <vector>

#include "commands/command_registry.h"

namespace korvan {

std::unique_ptr<Command> MakeMatrixToCodCommand();
std::unique_ptr<Command> MakeConsensusToCodCommand();
std::unique_ptr<Command> MakeConsensusToFastaCommand();
std::unique_ptr<Command> MakeMatrixToFastaCommand();
std::unique_ptr<Command> MakeConsensusCurveCommand();
std::unique_ptr<Command> MakeMatrixCurveCommand();
std::unique_ptr<Command> MakeConsensusLevelsCommand();
std::unique_ptr<Command> MakeMatrixLevelsCommand();

std::unique_ptr<Command> MakeMistalCommand();
std::unique_ptr<Command> MakeMistalScanCommand();
std::unique_ptr<Command> MakeSiteClustersCommand();
std::unique_ptr<Command> MakeSiteConservationCommand();
std::unique_ptr<Command> MakeRegionStatsCommand();

std::vector<CommandFactory> MotifCommandFactories();

}  // namespace korvan
