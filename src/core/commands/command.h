#pragma once
// An analysis command: its form, the checks of its dialog in their fixed
// order, and what it runs and adds. One object serves one run: Validate
// keeps what Execute needs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/form.h"

namespace korvan {

class CKorvanProject;
class Platform;
struct Installation;

struct CommandContext {
  CKorvanProject& project;
  const Installation& installation;
  Platform& platform;
};

class Command {
 public:
  virtual ~Command() = default;

  virtual int id() const = 0;
  virtual std::string menuText() const = 0;
  virtual std::string caption() const = 0;
  // Section of the project settings file; empty when nothing is kept.
  virtual std::string settingsSection() const { return {}; }
  // Refuses to open its dialog while the project has no genome database.
  virtual bool checksGenomesFirst() const { return false; }
  // Another reason not to open the dialog at all: its message.
  virtual std::optional<std::string> OpeningRefusal(const CKorvanProject&) const {
    return std::nullopt;
  }

  // The programs of the tool folder this command runs, by file name. The
  // command line names its program from this list, and the tool-folder
  // check reads it, so the two cannot differ.
  virtual std::vector<std::string> tools() const { return {}; }

  // The fields with their built-in defaults.
  virtual Form DeclareForm() const = 0;
  // Defaults that follow from what the dialog preselected (an output path
  // derived from the preselected item) or from the project (boxes filled
  // from the default genome); runs before the saved settings load.
  virtual void DeriveDefaults(Form&, const CommandContext&) const {}
  // A property sheet's page-leave step: the page's checks and the values it
  // derives, run when the page is left by a tab switch or by OK while it is
  // shown. A message keeps the page shown.
  virtual std::optional<std::string> LeavePage(int /*page*/, Form&, const CommandContext&) {
    return std::nullopt;
  }
  // A value was chosen (a radio, a combo box entry): the values that follow
  // from it change with it. The dialog calls this as it is clicked,
  // korvan-cli after each KEY=VALUE in the order given.
  virtual void FieldChanged(const std::string& /*key*/, Form&) const {}
  // Whether the field's control takes input now.
  virtual bool FieldEnabled(const Form& form, const Field& field) const {
    return form.IsEnabled(field);
  }
  // The first failing check's message, or nothing when the command can run.
  virtual std::optional<std::string> Validate(Form& form, const CommandContext& context) = 0;
  // Builds the command line, runs the tool and adds what it made.
  virtual void Execute(const CommandContext& context) = 0;
};

}  // namespace korvan
