#include "tools_verb.h"

#include <algorithm>
#include <ostream>

#include "commands/tool_check.h"
#include "json_output.h"

namespace korvan::cli {

int ToolsVerb(const std::string& toolFolder, std::ostream& out, bool json) {
  const std::vector<ToolStatus> tools = CheckToolFolder(toolFolder);
  if (json) {
    out << JsonText(ToolListJson(toolFolder, tools));
  } else {
    for (const ToolStatus& tool : tools) {
      out << tool.tool << '\t' << ToolStateText(tool.state) << '\t';
      for (std::size_t i = 0; i < tool.commands.size(); ++i) {
        out << (i > 0 ? "," : "") << tool.commands[i];
      }
      out << '\n';
    }
  }
  const bool allFound = std::all_of(tools.begin(), tools.end(), [](const ToolStatus& tool) {
    return tool.state == ToolState::Found;
  });
  return allFound ? 0 : 1;
}

}  // namespace korvan::cli
