/*
 * Returns the factories of the two tiling commands, import first, then peak detection.
 */
#include "commands/tiling/tiling_commands.h"

#include "commands/tiling/tiling_shared.h"

namespace korvan {

std::vector<CommandFactory> TilingCommandFactories() {
  return {MakeImportAffyCommand, MakeTarnelPeakDetectionCommand};
}

}  // namespace korvan
