#pragma once
// Shows an analysis command's dialog: the hand-made one where a command has
// one (a wizard, a sheet with controls of its own), else the generic form
// dialog. True when the user confirmed it.

#include "commands/command.h"

class QWidget;

namespace korvan::gui {

class Workbench;

bool ExecCommandDialog(Command& command, Form& form, const CommandContext& context,
                       Workbench& workbench, QWidget* parent);

}  // namespace korvan::gui
