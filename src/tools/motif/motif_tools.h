#pragma once
// The motif tools: known-motif mapping and enrichment, site clusters,
// conservation around sites and region statistics.

#include "tool.h"

namespace korvan::tools {

Tool MatrixGenomeMappingTool();     // sitescan_pwm_db
Tool WordGenomeMappingTool();       // sitescan_word_db
Tool MatrixFastaMappingTool();      // sitescan_pwm_fa
Tool WordFastaMappingTool();        // sitescan_word_fa
Tool MatrixCurveTool();             // sitescan_pwm_curve
Tool WordCurveTool();               // sitescan_word_curve
Tool MatrixLevelsTool();            // sitescan_pwm_levels
Tool WordLevelsTool();              // sitescan_word_levels
Tool SiteClustersTool();            // sitescan_clusters
Tool FlankConservationTool();       // sitescan_flank_cons
Tool RegionStatsTool();             // bindingStats
Tool MarkovBackgroundTool();        // seqdb_markov_bg

}  // namespace korvan::tools
