/*
 * Shows a one-shot report on the tool folder. CheckToolFolder gives one status per tool, and these
 * fill a read-only three-column table. A summary line counts every status other than Found, and a
 * last label reports the runner check for the given runner settings. All of it is computed in the
 * constructor. The dialog offers only Close, which rejects.
 */
#include "dialogs/tool_check_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/tool_check.h"
#include "runner/runner_check.h"

namespace korvan::gui {

namespace {

// Paths, tool names and state texts are bytes in the local 8-bit encoding.
QString FromBytes(const std::string& text) { return QString::fromLocal8Bit(text); }

// Command names in list order, separated by ", "; an empty list gives an empty cell.
QString Joined(const std::vector<std::string>& commands) {
  QStringList names;
  for (const std::string& command : commands) names << FromBytes(command);
  return names.join(QStringLiteral(", "));
}

}  // namespace

ToolCheckDialog::ToolCheckDialog(const std::string& toolFolder, const RunnerSettings& runner,
                                 QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(this)) {
  setWindowTitle(QStringLiteral("Check Tool Folder"));
  const std::vector<ToolStatus> statuses = CheckToolFolder(toolFolder);
  // Counts any state other than Found. For example, three statuses with one Found give "2 of 3
  // analysis tools are missing".
  int missing = 0;
  table_->setColumnCount(3);
  // The table has one row per status, in the order CheckToolFolder returned them.
  table_->setRowCount(static_cast<int>(statuses.size()));
  table_->setHorizontalHeaderLabels({QStringLiteral("Tool"), QStringLiteral("Status"),
                                     QStringLiteral("Commands")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  for (int row = 0; row < table_->rowCount(); ++row) {
    const ToolStatus& status = statuses[static_cast<std::size_t>(row)];
    if (status.state != ToolState::Found) ++missing;
    table_->setItem(row, 0, new QTableWidgetItem(FromBytes(status.tool)));
    table_->setItem(row, 1, new QTableWidgetItem(FromBytes(ToolStateText(status.state))));
    table_->setItem(row, 2, new QTableWidgetItem(Joined(status.commands)));
  }
  // Columns are sized to their contents first, then the last column (Commands) is stretched to
  // take the remaining width.
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Tool folder: %1").arg(FromBytes(toolFolder)), this));
  layout->addWidget(new QLabel(
      missing == 0 ? QStringLiteral("Every analysis tool is there.")
                   : QStringLiteral("%1 of %2 analysis tools are missing or cannot be run; they are "
                                    "installed separately.")
                         .arg(missing)
                         .arg(statuses.size()),
      this));
  layout->addWidget(table_);
  // The runner line is worked out from the settings passed in, whether those are given or left at
  // their defaults.
  layout->addWidget(new QLabel(FromBytes(RunnerCheckText(CheckRunner(runner))), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(720, 480);
}

}  // namespace korvan::gui
