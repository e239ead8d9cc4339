#include "commands/motif/motif_commands.h"

namespace korvan {

std::vector<CommandFactory> MotifCommandFactories() {
  return {MakeConsensusToCodCommand,  MakeMatrixToCodCommand,    MakeConsensusToFastaCommand,
          MakeMatrixToFastaCommand,   MakeConsensusCurveCommand, MakeMatrixCurveCommand,
          MakeConsensusLevelsCommand, MakeMatrixLevelsCommand};
}

}  // namespace korvan
