/*
 * Gathers every Genome menu command factory into one list: the matched-control command first, then
 * the annotation factories, then the summary factories, each group in its own order.
 */
#include "commands/genome/genome_commands.h"

namespace korvan {

std::vector<CommandFactory> GenomeCommandFactories() {
  std::vector<CommandFactory> factories = {MakeGetMatchedControlCommand};
  for (auto& factory : AnnotationCommandFactories()) factories.push_back(std::move(factory));
  for (auto& factory : SummaryCommandFactories()) factories.push_back(std::move(factory));
  return factories;
}

}  // namespace korvan
