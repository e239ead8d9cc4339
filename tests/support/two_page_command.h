#pragma once
// A two-page property sheet for testing sheets: an input on the first page,
// K on the second, each page with its own settings section; it records the
// leave steps and checks as they run.

#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/form_blocks.h"

namespace korvan::testing {

class TwoPageCommand : public Command {
 public:
  std::vector<std::string> steps;  // what ran, in order

  int id() const override { return 1; }
  std::string menuText() const override { return "Two Pages"; }
  std::string caption() const override { return "Two Pages"; }
  std::string settingsSection() const override { return "Unused"; }

  Form DeclareForm() const override {
    Form form;
    form.pages = {"Basics", "Advanced (Optional)"};
    Field input;
    input.kind = FieldKind::Text;
    input.key = "Input";
    form.Add(input);
    Field width = IntegerBox("K", "K =", 2, "");
    width.page = 1;
    form.Add(width);
    form.settings = {{"Input", Setting::Lines, "Input", "BasicPage"},
                     {"K", Setting::Int, "K", "AdvPage"}};
    return form;
  }

  std::optional<std::string> LeavePage(int page, Form& form, const CommandContext&) override {
    steps.push_back("leave " + std::to_string(page));
    if (page == 0 && form["Input"].text.empty()) return "Please specify an input!";
    if (page == 1 && form["K"].number < 1) return "K must be positive!";
    return std::nullopt;
  }
  std::optional<std::string> Validate(Form&, const CommandContext&) override {
    steps.push_back("validate");
    return std::nullopt;
  }
  void Execute(const CommandContext&) override {}
};

}  // namespace korvan::testing
