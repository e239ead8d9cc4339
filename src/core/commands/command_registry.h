#pragma once
// Every command that has a form, by menu command id and by its korvan-cli
// name (the menu text in kebab case).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command.h"

namespace korvan {

using CommandFactory = std::function<std::unique_ptr<Command>()>;

const std::vector<CommandFactory>& CommandFactories();
// A new command object for one run; null when no command has the id.
std::unique_ptr<Command> CreateCommand(int id);
std::unique_ptr<Command> CreateCommand(std::string_view cliName);

// "Get Matched Control Region" -> "get-matched-control-region".
std::string CliNameOf(std::string_view menuText);

}  // namespace korvan
