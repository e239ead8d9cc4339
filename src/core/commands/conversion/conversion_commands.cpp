/*
 * Joins the region converters, then the read converters, then Import Fasta. The registry uses this
 * order.
 */
#include "commands/conversion/conversion_commands.h"

namespace korvan {

std::vector<CommandFactory> ConversionCommandFactories() {
  std::vector<CommandFactory> all = RegionConverterFactories();
  for (auto& factory : ReadConverterFactories()) all.push_back(std::move(factory));
  all.push_back(MakeImportFastaCommand);
  return all;
}

}  // namespace korvan
