/*
 * Lists, describes and runs the registered analysis commands. CommandsVerb and HelpVerb print as
 * text or JSON. RunVerb creates the command named by the first argument and parses the rest as
 * KEY=VALUE pairs. It then passes RunCommandFlow a callback that applies those pairs to the form,
 * confirms it and records its fields in the report. When the callback returns false the flow
 * stops, and status records why.
 */
#include "command_verbs.h"

#include <ostream>

#include "cli_platform.h"
#include "commands/command_flow.h"
#include "commands/command_registry.h"
#include "commands/form_values.h"
#include "json_output.h"
#include "project/project.h"

namespace korvan::cli {

namespace {
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
}  // namespace

int CommandsVerb(std::ostream& out, bool json) {
  if (json) {
    out << JsonText(CommandListJson());
    return kDone;
  }
  // A fresh command is made from each factory, and each becomes one tab-separated line: id, CLI
  // name, caption.
  for (const auto& factory : CommandFactories()) {
    const auto command = factory();
    out << command->id() << '\t' << CliNameOf(command->menuText()) << '\t' << command->caption()
        << '\n';
  }
  return kDone;
}

int HelpVerb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool json) {
  if (args.size() != 1) {
    err << "korvan-cli: help takes one command name\n";
    return kUsageError;
  }
  const auto command = CreateCommand(args[0]);
  if (!command) {
    err << "korvan-cli: no command " << args[0] << " (see korvan-cli commands)\n";
    return kUsageError;
  }
  if (json) {
    out << JsonText(CommandHelpJson(*command));
    return kDone;
  }
  for (const Field& field : command->DeclareForm().fields) out << DescribeField(field) << '\n';
  return kDone;
}

int RunVerb(const std::vector<std::string>& args, CKorvanProject& project,
            const Installation& installation, CliPlatform& platform, std::ostream& err,
            RunReport* report) {
  const auto command = args.empty() ? nullptr : CreateCommand(args[0]);
  if (!command) {
    err << "korvan-cli: no command " << (args.empty() ? std::string() : args[0])
        << " (see korvan-cli commands)\n";
    return kUsageError;
  }
  std::vector<std::pair<std::string, std::string>> values;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto equals = args[i].find('=');
    // An empty key is refused, but an empty value ("k=") is accepted. The split is at the first
    // '=', so "a=b=c" sets a to "b=c".
    if (equals == std::string::npos || equals == 0) {
      err << "korvan-cli: expected KEY=VALUE, got " << args[i] << '\n';
      return kUsageError;
    }
    values.emplace_back(args[i].substr(0, equals), args[i].substr(equals + 1));
  }

  const CommandContext context{project, installation, platform};
  int status = kDone;
  const CommandOutcome outcome = RunCommandFlow(*command, context, [&](Command& running, Form& form) {
    // Pairs are applied in command-line order, with FieldChanged after each one, so a later key
    // sees the form as the earlier ones left it.
    for (const auto& [key, value] : values) {
      Field* field = form.Find(key);
      if (field == nullptr) {
        err << "korvan-cli: " << args[0] << " has no field " << key << '\n';
        status = kUsageError;
        return false;
      }
      if (const auto problem = SetFieldFromText(*field, value)) {
        err << "korvan-cli: " << *problem << '\n';
        status = kUsageError;
        return false;
      }
      running.FieldChanged(key, form);
    }
    const auto message = ConfirmForm(running, form, context);
    // The fields are recorded after the check, even when the check refuses the form.
    if (report != nullptr) {
      for (const Field& field : form.fields) report->fields.push_back(FieldJson(field));
    }
    if (message) {
      platform.message(*message);
      status = kFailed;
      return false;
    }
    return true;
  });
  if (report != nullptr) {
    report->command = args[0];
    // A failed check or a refused flow is reported as "refused", a Done outcome as "done", and
    // anything else as "failed".
    report->status = status == kFailed || outcome == CommandOutcome::Refused ? "refused"
                     : outcome == CommandOutcome::Done                        ? "done"
                                                                              : "failed";
  }
  // A status set by the callback wins; otherwise only a Done outcome gives 0.
  if (status != kDone) return status;
  return outcome == CommandOutcome::Done ? kDone : kFailed;
}

}  // namespace korvan::cli
