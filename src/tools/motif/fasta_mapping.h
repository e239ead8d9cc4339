#pragma once
// What the two FASTA mapping tools share: the records of -d/-i scanned in
// turn (the threads share the records), each record a region of its own
// (its name up to the first blank is both its id and its chromosome,
// positions count from 1 in the record), the sites written as a site
// table to -o.

#include "motif/motif_options.h"
#include "motif/site_table.h"

namespace korvan::tools {

// The FASTA file -i in the folder -d.
std::string FastaInput(const ParsedOptions& options);

// With ORDER >= 0 the sites are measured against an order-ORDER chain
// estimated from all the records.
template <typename Scan>
void MapInFasta(const ParsedOptions& options, const Scan& scan, SiteTable table, int order);

}  // namespace korvan::tools
