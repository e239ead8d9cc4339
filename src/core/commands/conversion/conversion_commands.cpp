#include "commands/conversion/conversion_commands.h"

namespace korvan {

std::vector<CommandFactory> ConversionCommandFactories() { return {}; }

}  // namespace korvan
