/*
 * Reports the tool folder check and the runner check, either as one JSON document or as
 * tab-separated lines, and turns both into an exit code. Both checks run before anything is
 * printed, so the two output forms report the same results.
 */
#include "tools_verb.h"

#include <algorithm>
#include <ostream>

#include "commands/tool_check.h"
#include "json_output.h"
#include "runner/runner_check.h"

namespace korvan::cli {

int ToolsVerb(const std::string& toolFolder, const RunnerSettings& runner, std::ostream& out,
              bool json) {
  const std::vector<ToolStatus> tools = CheckToolFolder(toolFolder);
  const RunnerCheck check = CheckRunner(runner);
  if (json) {
    auto document = ToolListJson(toolFolder, tools);
    // The runner facts go into the tool list document under the key "runner".
    document["runner"] = {{"runner", RunnerName(runner.kind)},
                          {"slurmOptions", runner.slurmOptions},
                          {"srun", check.srunFound ? "found" : "not found"},
                          {"sinfo", check.sinfoAnswers ? "answers" : "does not answer"},
                          {"usable", check.usable()},
                          {"text", RunnerCheckText(check)}};
    out << JsonText(document);
  } else {
    for (const ToolStatus& tool : tools) {
      out << tool.tool << '\t' << ToolStateText(tool.state) << '\t';
      for (std::size_t i = 0; i < tool.commands.size(); ++i) {
        // Commands are joined by commas with no trailing comma; a tool with none leaves its third
        // column empty.
        out << (i > 0 ? "," : "") << tool.commands[i];
      }
      out << '\n';
    }
    out << "runner\t" << RunnerName(runner.kind) << '\t' << RunnerCheckText(check) << '\n';
  }
  const bool allFound = std::all_of(tools.begin(), tools.end(), [](const ToolStatus& tool) {
    return tool.state == ToolState::Found;
  });
  // With an empty tool list all_of is true, so only the runner check decides.
  return allFound && check.usable() ? 0 : 1;
}

}  // namespace korvan::cli
