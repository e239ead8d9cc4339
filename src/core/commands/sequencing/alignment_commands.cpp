#include "commands/sequencing/sequencing_commands.h"

namespace korvan {

std::vector<CommandFactory> AlignmentCommandFactories() { return {}; }

}  // namespace korvan
