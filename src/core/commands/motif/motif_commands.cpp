/*
 * Collects the factory of each Motif command that runs a tool into one vector. A new command
 * reaches this registration only when its factory is added to the list below.
 */
#include "commands/motif/motif_commands.h"

namespace korvan {

std::vector<CommandFactory> MotifCommandFactories() {
  return {MakeConsensusToCodCommand,  MakeMatrixToCodCommand,    MakeConsensusToFastaCommand,
          MakeMatrixToFastaCommand,   MakeConsensusCurveCommand, MakeMatrixCurveCommand,
          MakeConsensusLevelsCommand, MakeMatrixLevelsCommand,   MakeMistalCommand,
          MakeSiteClustersCommand,    MakeMistalScanCommand,     MakeSiteConservationCommand,
          MakeRegionStatsCommand};
}

}  // namespace korvan
