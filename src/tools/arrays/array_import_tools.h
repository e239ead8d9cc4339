#pragma once
// The tiling-array import from CEL and BPMAP files.

#include "tool.h"

namespace korvan::tools {

Tool ArrayImportTool();  // array_import

}  // namespace korvan::tools
