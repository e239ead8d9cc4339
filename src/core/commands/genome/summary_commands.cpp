#include "commands/genome/genome_commands.h"

namespace korvan {

std::vector<CommandFactory> SummaryCommandFactories() { return {}; }

}  // namespace korvan
