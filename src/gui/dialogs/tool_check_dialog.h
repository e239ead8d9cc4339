#pragma once
#include <QDialog>
#include <string>

class QTableWidget;

namespace korvan::gui {

// "Check Tool Folder": every analysis tool the commands run, whether the
// tool folder holds it, and the commands that need it.
class ToolCheckDialog : public QDialog {
  Q_OBJECT

 public:
  ToolCheckDialog(const std::string& toolFolder, QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }

 private:
  QTableWidget* table_;
};

}  // namespace korvan::gui
