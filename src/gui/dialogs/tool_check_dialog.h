#pragma once
#include <QDialog>
#include <string>

#include "runner/runner_settings.h"

class QTableWidget;

namespace korvan::gui {

// "Check Tool Folder": every analysis tool the commands run, whether the
// tool folder holds it, and the commands that need it.
class ToolCheckDialog : public QDialog {
  Q_OBJECT

 public:
  // The runner line says where tools run and, for Slurm, whether srun is
  // found and sinfo answers.
  ToolCheckDialog(const std::string& toolFolder, const RunnerSettings& runner = {},
                  QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }

 private:
  QTableWidget* table_;
};

}  // namespace korvan::gui
