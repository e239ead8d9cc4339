#include "commands/genome/genome_commands.h"

namespace korvan {

std::vector<CommandFactory> AnnotationCommandFactories() { return {}; }

}  // namespace korvan
