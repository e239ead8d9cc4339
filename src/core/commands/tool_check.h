#pragma once
// Which analysis tools the tool folder holds, from the tools each command
// declares: for "Tools > Check Tool Folder...", `korvan-cli tools` and the
// note a command's dialog shows when its tool is missing.

#include <optional>
#include <string>
#include <vector>

namespace korvan {

class Command;

enum class ToolState { Found, Missing, NotExecutable };

struct ToolStatus {
  std::string tool;                   // file name in the tool folder
  ToolState state = ToolState::Missing;
  std::vector<std::string> commands;  // korvan-cli names of the commands that run it
};

// "found", "missing", "not executable".
std::string ToolStateText(ToolState state);

ToolState CheckTool(const std::string& toolFolder, const std::string& tool);

// Every tool of every command, by tool name.
std::vector<ToolStatus> CheckToolFolder(const std::string& toolFolder);

// The one line a command's dialog shows while a tool it runs is missing or
// cannot be run; nothing when all are there.
std::optional<std::string> MissingToolNote(const Command& command, const std::string& toolFolder);

}  // namespace korvan
