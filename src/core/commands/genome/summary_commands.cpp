/*
 * Lists the summary commands' factories: conservation summary, then sequence, then region overlap.
 */
#include "commands/genome/summary_commands.h"

#include "commands/genome/genome_commands.h"

namespace korvan {

std::vector<CommandFactory> SummaryCommandFactories() {
  return {MakeConservationSummaryCommand, MakeGetSequenceCommand, MakeRegionOverlapCommand};
}

}  // namespace korvan
