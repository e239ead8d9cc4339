// The whole run: inputs, both directions, tables and summary.
#pragma once

#include <vector>

#include "genes.hpp"
#include "options.hpp"

namespace breakfit {

// Genes with forward breaks, most breaks first; ties put later genes first.
std::vector<Gene*> buildGeneList(GeneIndex& genes);

struct RunStats {
    long long evaluations = 0;  // objective evaluations of all fits
};

// Runs breakfit with parsed settings; returns the exit code.
int run(const Settings& settings, RunStats* stats = nullptr);

// Parses argv and runs; returns the exit code.
int runMain(int argc, const char* const* argv);

}  // namespace breakfit
