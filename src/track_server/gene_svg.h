#pragma once

#include <string>
#include <string_view>

#include "gene_file.h"
#include "genome_region.h"
#include "svg.h"

namespace track_server {

struct GeneLayout {
  int rows_per_strand = 6;  // more are collapsed to density
  int max_genes = 300;      // more in view are collapsed to density
};

// The genes of the region: "+" strand above, "-" below, each stacked in
// rows without overlap (names included), introns thin, coding parts of
// exons thick, UTRs thinner. A view that holds too many genes for the rows
// shows how many genes cover each pixel column instead.
std::string render_gene_svg(std::string_view title, const GeneSet& genes, const GenomeRegion& region,
                            const PlotFrame& frame = {}, const GeneLayout& layout = {});

}  // namespace track_server
