#pragma once
// The Tarnel Peak Detection sheet: the generic sheet, with the samples of
// the chosen dataset listed under "2. Check Array Information".

#include "dialogs/form_dialog.h"

class QTableWidget;

namespace korvan::gui {

class TarnelSheet : public FormDialog {
  Q_OBJECT

 public:
  TarnelSheet(Command& command, Form& form, const CommandContext& context, Workbench& workbench,
              QWidget* parent = nullptr);

  // One row a sample: "Group" and "Sample".
  QTableWidget* samples() const { return samples_; }

 private:
  void showSamples();

  Form& form_;
  QTableWidget* samples_ = nullptr;
};

}  // namespace korvan::gui
