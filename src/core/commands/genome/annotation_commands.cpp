/*
 * Collects the factories of the four annotation commands in the order listed.
 */
#include "commands/genome/annotation_commands.h"

#include "commands/genome/genome_commands.h"

namespace korvan {

std::vector<CommandFactory> AnnotationCommandFactories() {
  return {MakeClosestGeneCommand, MakeNeighboringGenesCommand, MakeExtendRegionsCommand,
          MakeLocationSummaryCommand};
}

}  // namespace korvan
