#pragma once
// Every tool of korvan-tools, in the order --list shows them. A new family
// adds its header and its tools to registry.cpp.

#include <string_view>
#include <vector>

#include "tool.h"

namespace korvan::tools {

const std::vector<Tool>& AllTools();
const Tool* FindTool(std::string_view name);  // nullptr when there is none

}  // namespace korvan::tools
