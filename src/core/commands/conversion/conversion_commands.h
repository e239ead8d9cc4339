#pragma once
// The Format Conversion menu's commands and Database > Import Fasta.

#include <memory>
#include <vector>

#include "commands/command_registry.h"

namespace korvan {

// BAR -> TXT, BED -> COD, COD -> BED, FASTA soft mask -> hard mask.
std::vector<CommandFactory> RegionConverterFactories();
// eland_result -> ALN, ILLUMINA -> ALN, SAM -> ALN.
std::vector<CommandFactory> ReadConverterFactories();
std::unique_ptr<Command> MakeImportFastaCommand();

std::vector<CommandFactory> ConversionCommandFactories();

}  // namespace korvan
