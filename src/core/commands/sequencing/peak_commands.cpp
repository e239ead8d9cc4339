#include "commands/sequencing/sequencing_commands.h"

namespace korvan {

std::vector<CommandFactory> PeakCommandFactories() { return {}; }

}  // namespace korvan
