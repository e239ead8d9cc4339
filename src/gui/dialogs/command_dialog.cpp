/*
 * Picks a command's dialog by its id: the Gibbs motif sampler and tiling peak detection each get a
 * sheet of their own, and any other command gets the generic form dialog. Each one runs modally on
 * the stack, and the result is true only when it closed as Accepted.
 */
#include "dialogs/command_dialog.h"

#include "commands/command_ids.h"
#include "dialogs/form_dialog.h"
#include "dialogs/gibbs_sampler_sheet.h"
#include "dialogs/tarnel_sheet.h"

namespace korvan::gui {

bool ExecCommandDialog(Command& command, Form& form, const CommandContext& context,
                       Workbench& workbench, QWidget* parent) {
  switch (command.id()) {
    case cmd::GibbsMotifSampler: {
      GibbsSamplerSheet sheet(command, form, context, workbench, parent);
      return sheet.exec() == QDialog::Accepted;
    }
    case cmd::TilingPeakDetection: {
      TarnelSheet sheet(command, form, context, workbench, parent);
      return sheet.exec() == QDialog::Accepted;
    }
    default: {
      FormDialog dialog(command, form, context, workbench, parent);
      return dialog.exec() == QDialog::Accepted;
    }
  }
}

}  // namespace korvan::gui
