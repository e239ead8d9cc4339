#pragma once
// "Gibbs Motif Sampler": the form's two pages as a sheet, with the list of
// seed matrices and its buttons beside the "Initial Seeds" choice.

#include <vector>

#include "dialogs/form_dialog.h"

namespace korvan::gui {

class GibbsSamplerSheet : public FormDialog {
  Q_OBJECT

 public:
  GibbsSamplerSheet(Command& command, Form& form, const CommandContext& context,
                    Workbench& workbench, QWidget* parent = nullptr);

  QListWidget* seedList() const { return seedList_; }
  // "Remove Matrix" (0) and "Add Matrix" (1).
  QAbstractButton* seedButton(int index) const;

 private:
  QListWidget* seedList_ = nullptr;
  std::vector<QAbstractButton*> seedButtons_;
};

}  // namespace korvan::gui
