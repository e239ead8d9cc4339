#pragma once
// The handler flow every analysis command shares, for the window and for
// korvan-cli alike: the genome guard, the form as the dialog opens, the
// checks at OK with the settings stored after them, the run, the refresh.

#include <functional>
#include <optional>
#include <string>

#include "commands/command.h"

namespace korvan {

inline constexpr const char* kNoGenomes =
    "Invalid operation: there are no available genome databases!";
// Genome databases exist, but none is the default one a command reads.
inline constexpr const char* kNoDefaultGenome =
    "Please specify a default genome database with <Default Genome> in the Genome menu!";

// Lists, preselection and saved settings, as the dialog shows them when it
// opens. A form with a genome choice in a project without genome databases
// shows the guard's message and opens with empty lists.
Form PrepareForm(Command& command, const CommandContext& context);

// OK: the checks in order; when they pass, the settings are stored. Before
// the command's own checks, no output may write over the workspace file. A
// property sheet first leaves the page it shows; without a shown page
// (korvan-cli shows none) every page is left in tab order.
std::optional<std::string> ConfirmForm(Command& command, Form& form, const CommandContext& context,
                                       std::optional<int> shownPage = std::nullopt);

// Shows the form and returns true when it was confirmed (after ConfirmForm
// passed); false when it was cancelled.
using DialogRunner = std::function<bool(Command& command, Form& form)>;

enum class CommandOutcome { Refused, Cancelled, ToolFailed, Done };

// The whole command. The views are refreshed at the end, unless the genome
// guard stopped it before any dialog.
CommandOutcome RunCommandFlow(Command& command, const CommandContext& context,
                              const DialogRunner& dialog);

// Loads (storing false) or stores the form's settings.
void ExchangeSettings(const Command& command, Form& form, CKorvanProject& project, bool storing);

}  // namespace korvan
