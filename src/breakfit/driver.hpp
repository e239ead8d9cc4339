// The whole run: inputs, both directions, tables and summary.
#pragma once

#include <vector>

#include "genes.hpp"
#include "options.hpp"

namespace breakfit {

// Genes with forward breaks, most breaks first; ties put later genes first.
std::vector<Gene*> buildGeneList(GeneIndex& genes);

// Runs breakfit with parsed settings; returns the exit code.
int run(const Settings& settings);

// Parses argv and runs; returns the exit code.
int runMain(int argc, const char* const* argv);

}  // namespace breakfit
