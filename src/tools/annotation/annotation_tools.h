#pragma once
// The gene annotation tools, one file each.

#include "tool.h"

namespace korvan::tools {

Tool AnnotationImportTool();       // annot_import
Tool NearestGeneTool();            // annot_nearest
Tool NeighborGenesTool();          // annot_neighbors
Tool LocationSummaryTool();        // annot_location_summary
Tool MatchedControlTool();         // annot_matched_control

}  // namespace korvan::tools
