#pragma once
// The conservation tools, one file each.

#include "tool.h"

namespace korvan::tools {

Tool ConservationImportTool();   // cons_import
Tool ConservationSummaryTool();  // cons_region_summary

}  // namespace korvan::tools
