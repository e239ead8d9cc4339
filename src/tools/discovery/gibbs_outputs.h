#pragma once
// What gibbs_discover leaves beside its output path O: O_k.mat per motif
// found (base counts of its sites, one row per column: A C G T), the list
// O.matl of them with a likelihood-ratio threshold each, the site table
// O_sites.txt, and the workspace O.kvs naming all three kinds, which the
// workbench merges into the project.

#include <string>
#include <vector>

#include "discovery/gibbs_sampler.h"

namespace korvan::tools {

struct NamedSequence {
  std::string name;   // the first word of its FASTA header
  std::string bases;  // as read, case kept
};

// MOTIFS are written in their order, numbered from 1. Nothing is in place
// unless every file is complete.
void WriteGibbsOutputs(const std::string& output, const std::vector<FoundMotif>& motifs,
                       const std::vector<NamedSequence>& sequences, const std::vector<GibbsSequence>& coded);

}  // namespace korvan::tools
