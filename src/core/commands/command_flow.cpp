/*
 * Runs a command from refusal to refresh. RunCommandFlow first refuses when a needed genome
 * database or an opening condition is missing. PrepareForm then fills candidates, applies the
 * derived defaults and loads the saved settings, in that order, so saved values override derived
 * ones. The dialog runner decides whether to run. ConfirmForm checks the form and stores the
 * settings only after every check has passed. ExchangeSettings moves values either way, as
 * CDialogSupport::storing says.
 */
#include "commands/command_flow.h"

#include <algorithm>

#include "commands/output_check.h"
#include "commands/workspace_guard.h"
#include "platform.h"
#include "project/dialog_support.h"
#include "project/item_lists.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

namespace {

// The item choice as a combo box of the candidates' names.
void ExchangeItemName(const CDialogSupport& support, const std::string& key, Field& field) {
  ComboBoxState combo;
  for (const CItem* candidate : field.candidates) {
    // The index is taken before the push, so it is the position the candidate's name gets in
    // entries.
    if (candidate == field.item) combo.current = static_cast<int>(combo.entries.size());
    combo.entries.push_back(candidate->name);
  }
  support.ExchangeComboText(key, combo);
  if (!support.storing && combo.current >= 0) {
    // entries were built in candidate order, so the loaded index selects the matching candidate.
    // An index below zero leaves the item unchanged.
    field.item = field.candidates[static_cast<std::size_t>(combo.current)];
  }
}

// Only the first file of the box's list is kept; loading shows it alone.
void ExchangeFirstFile(const CDialogSupport& support, const std::string& key, Field& field) {
  // Storing writes a list holding only the first file, or an empty one.
  std::vector<std::string> first;
  if (support.storing) {
    const auto files = FileListOf(field);
    if (!files.empty()) first.push_back(files.front());
  }
  support.ExchangeStringList(key, first);
  // Loading replaces the field's whole text with the first stored entry.
  if (!support.storing) field.text = first.front();
}

// The radio group's choice as a combo box of its options.
void ExchangeOptionText(const CDialogSupport& support, const std::string& key, Field& field) {
  ComboBoxState combo;
  combo.entries = field.options;
  // The radio's number is used directly as the combo index, so the options must be listed in radio
  // order.
  combo.current = field.number;
  support.ExchangeComboText(key, combo);
  if (!support.storing) field.number = combo.current;
}

}  // namespace

Form PrepareForm(Command& command, const CommandContext& context) {
  Form form = command.DeclareForm();
  bool hasGenomeChoice = false;
  for (Field& field : form.fields) {
    switch (field.kind) {
      case FieldKind::Genome:
        hasGenomeChoice = true;
        field.candidates = context.project.GenomeDatabases();
        SortAsListed(field.candidates);
        // The genome preselection uses defaultFlag; items use currentFlag instead.
        field.item = ItemAt(field.candidates, LastFlaggedIndex(field.candidates, &CItem::defaultFlag));
        break;
      case FieldKind::SourcePair:
      case FieldKind::Item:
        field.candidates = (context.project.*field.query)();
        SortAsListed(field.candidates);
        field.item = ItemAt(field.candidates, LastFlaggedIndex(field.candidates, &CItem::currentFlag));
        break;
      case FieldKind::ItemList:
        field.candidates = (context.project.*field.query)();
        SortAsListed(field.candidates);
        break;
      default:
        break;
    }
  }
  // One message however many genome fields there are; the form is still returned.
  if (hasGenomeChoice && context.project.GenomeDatabases().empty()) {
    context.platform.message(kNoGenomes);
  }
  // Runs before the settings load, so saved values win over derived defaults.
  command.DeriveDefaults(form, context);
  ExchangeSettings(command, form, context.project, false);
  return form;
}

void ExchangeSettings(const Command& command, Form& form, CKorvanProject& project, bool storing) {
  ProjectSettingsFile::Batch batch(project.settings());
  for (const Setting& setting : form.settings) {
    // A setting's own section takes precedence over the command's; with neither, the setting is
    // skipped.
    const std::string section = setting.section.empty() ? command.settingsSection() : setting.section;
    if (section.empty()) continue;
    CDialogSupport support(section, &project);
    support.storing = storing;
    if (setting.kind == Setting::StoreOnly) {
      if (!storing) continue;
      // StoreOnly values come from form.derived and are only written, never loaded back into a
      // field; every pair whose key matches is written.
      for (const auto& [key, value] : form.derived) {
        if (key == setting.key) {
          std::string text = value;
          support.ExchangeText(setting.key, text);
        }
      }
      continue;
    }
    Field& field = form[setting.fieldKey];
    switch (setting.kind) {
      case Setting::Int:
        support.ExchangeInt(setting.key, field.number);
        break;
      case Setting::Double:
        support.ExchangeDouble(setting.key, field.real);
        break;
      case Setting::Lines:
        support.ExchangeText(setting.key, field.text);
        break;
      case Setting::StoreOnly:
        break;
      case Setting::ItemName:
        ExchangeItemName(support, setting.key, field);
        break;
      case Setting::FirstFile:
        ExchangeFirstFile(support, setting.key, field);
        break;
      case Setting::OptionText:
        ExchangeOptionText(support, setting.key, field);
        break;
    }
  }
}

std::optional<std::string> ConfirmForm(Command& command, Form& form, const CommandContext& context,
                                       std::optional<int> shownPage) {
  // The workspace check runs before any page or command check.
  if (auto message = WritesOverWorkspace(form, context.project)) return message;
  if (shownPage) {
    if (auto message = command.LeavePage(*shownPage, form, context)) return message;
  } else {
    // With no page shown, every page's leave step runs in page order, and the first message stops
    // the loop.
    for (int page = 0; page < static_cast<int>(form.pages.size()); ++page) {
      if (auto message = command.LeavePage(page, form, context)) return message;
    }
  }
  if (auto message = command.Validate(form, context)) return message;
  // Settings are saved only once every check has passed, so a refused form stores nothing.
  ExchangeSettings(command, form, context.project, true);
  return std::nullopt;
}

CommandOutcome RunCommandFlow(Command& command, const CommandContext& context,
                              const DialogRunner& dialog) {
  if (command.checksGenomesFirst() && context.project.GenomeDatabases().empty()) {
    context.platform.message(kNoGenomes);
    // A refused command returns before the views are refreshed.
    return CommandOutcome::Refused;
  }
  if (auto refusal = command.OpeningRefusal(context.project)) {
    context.platform.message(*refusal);
    return CommandOutcome::Refused;
  }
  Form form = PrepareForm(command, context);
  CommandOutcome outcome = CommandOutcome::Cancelled;
  if (dialog(command, form)) {
    // Cleared first, so runFailed reports only this run.
    context.project.clearRunFailed();
    ExecuteCheckingOutputs(command, context);
    outcome = context.project.runFailed() ? CommandOutcome::ToolFailed : CommandOutcome::Done;
  }
  // The views are refreshed after a cancelled run too.
  context.platform.refreshViews(context.project);
  return outcome;
}

}  // namespace korvan
