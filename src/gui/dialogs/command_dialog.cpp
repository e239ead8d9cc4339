#include "dialogs/command_dialog.h"

#include "dialogs/form_dialog.h"

namespace korvan::gui {

bool ExecCommandDialog(Command& command, Form& form, const CommandContext& context,
                       Workbench& workbench, QWidget* parent) {
  switch (command.id()) {
    default: {
      FormDialog dialog(command, form, context, workbench, parent);
      return dialog.exec() == QDialog::Accepted;
    }
  }
}

}  // namespace korvan::gui
