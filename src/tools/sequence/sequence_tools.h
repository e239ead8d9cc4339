#pragma once
// The sequence database tools, one file each.

#include "tool.h"

namespace korvan::tools {

Tool SequenceDatabaseBuildTool();  // seqdb_build
Tool SequenceFetchTool();          // seqdb_fetch
Tool SequenceFetchScoresTool();    // seqdb_fetch_cons

}  // namespace korvan::tools
