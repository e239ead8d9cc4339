#pragma once
// What the two genome mapping tools share: the regions read and extended,
// scanned, and their sites written as a site table.

#include "motif/motif_options.h"
#include "motif/site_table.h"

namespace korvan::tools {

// Scans the regions of -i (extended by -e) in the genome of -gd with SCAN,
// WITHBACKGROUND against the background the options choose, keeps the
// sites that pass the conservation filter (-c, -cd) and writes them to -o.
template <typename Scan>
void MapInGenome(const ParsedOptions& options, const Scan& scan, SiteTable table, bool withBackground);

}  // namespace korvan::tools
