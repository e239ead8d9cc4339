#pragma once
// The de novo motif discovery tools.

#include "tool.h"

namespace korvan::tools {

Tool GibbsDiscoverTool();  // gibbs_discover

}  // namespace korvan::tools
