/*
 * Gathers the exploration and peak-detection factories, the one-sample pair before the two-sample
 * pair, each exploration before its detection.
 */
#include "commands/sequencing/reads_shared.h"
#include "commands/sequencing/sequencing_commands.h"

namespace korvan {

std::vector<CommandFactory> PeakCommandFactories() {
  return {MakeOneSampleExplorationCommand, MakeOneSamplePeakDetectionCommand,
          MakeTwoSampleExplorationCommand, MakeTwoSamplePeakDetectionCommand};
}

}  // namespace korvan
