#include "commands/tool_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <utility>

#include "commands/command_registry.h"
#include "project/genome_completion.h"
#include "runner/run_command.h"
#include "text/text.h"

namespace korvan {

namespace {

constexpr const char* kNotExecutableNote = "The analysis tool %s in the tool folder %s cannot be run.";

// Tools run by something other than a menu command, with what runs them.
constexpr std::pair<const char*, const char*> kToolsOutsideCommands[] = {
    {"seqdb_markov_bg", "genome add-background"},
};

}  // namespace

std::string ToolStateText(ToolState state) {
  switch (state) {
    case ToolState::Found: return "found";
    case ToolState::Missing: return "missing";
    case ToolState::NotExecutable: return "not executable";
  }
  return "missing";
}

ToolState CheckTool(const std::string& toolFolder, const std::string& tool) {
  const std::string path = toolFolder + tool;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return ToolState::Missing;
  // access() asks as the user who will start the tool; a folder named like
  // the tool cannot be started either.
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) return ToolState::NotExecutable;
  return ToolState::Found;
}

std::vector<ToolStatus> CheckToolFolder(const std::string& toolFolder) {
  std::map<std::string, std::vector<std::string>> commandsOfTool;
  for (const auto& factory : CommandFactories()) {
    const auto command = factory();
    for (const std::string& tool : command->tools()) {
      commandsOfTool[tool].push_back(CliNameOf(command->menuText()));
    }
  }
  // The steps that complete a genome database run tools of their own.
  for (const auto& [tool, words] : GenomeCompletionTools()) commandsOfTool[tool].push_back(words);
  for (const auto& [tool, user] : kToolsOutsideCommands) commandsOfTool[tool].push_back(user);
  std::vector<ToolStatus> statuses;
  for (auto& [tool, commands] : commandsOfTool) {
    statuses.push_back({tool, CheckTool(toolFolder, tool), std::move(commands)});
  }
  return statuses;
}

std::optional<std::string> MissingToolNote(const Command& command, const std::string& toolFolder) {
  for (const std::string& tool : command.tools()) {
    switch (CheckTool(toolFolder, tool)) {
      case ToolState::Found: break;
      case ToolState::Missing: return ToolNotInstalledText(tool, toolFolder);
      case ToolState::NotExecutable:
        return Sprintf(kNotExecutableNote, tool.c_str(), ToolFolderInSentence(toolFolder).c_str());
    }
  }
  return std::nullopt;
}

}  // namespace korvan
