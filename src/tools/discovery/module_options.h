#pragma once
// The options MistalScan and Mistal share, and their checks.

#include <cstdint>
#include <vector>

#include "options.h"

namespace korvan::tools {

// -i FASTA, -r 1|0, -L BASES, -b ORDER, -t N
std::vector<OptionSpec> SharedModuleOptions();

bool BothStrands(const ParsedOptions& options);      // -r, default 1
std::int64_t ModuleLength(const ParsedOptions& options);  // -L, default 200
int BackgroundOrder(const ParsedOptions& options);   // -b, default 2
unsigned Threads(const ParsedOptions& options);      // -t, 0 for one per core

}  // namespace korvan::tools
