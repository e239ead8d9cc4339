#pragma once
// A result table in a window of its own: sorted by header clicks, copied
// from its context menu or Ctrl+C, linked to the genome browser by
// "Display" and double clicks, and saved as shown by "Save As".

#include <QWidget>
#include <memory>
#include <optional>

#include "command_target.h"
#include "platform.h"
#include "table/copy_texts.h"

class QTableView;

namespace korvan {
class TableDocument;
}

namespace korvan::gui {

class ProjectDocument;
class TableModel;
class Workbench;

class TableWindow : public QWidget, public CommandTarget {
  Q_OBJECT

 public:
  // Command ids of the window's own context menu.
  static constexpr int kDisplay = 40001;
  static constexpr int kCopy = 40002;
  static constexpr int kMinCopy = 40003;
  static constexpr int kCopyColumn7 = 40004;

  TableWindow(Workbench& workbench, const std::string& path, TableKind kind,
              ProjectDocument* owner);
  ~TableWindow() override;

  void load();
  void forgetProject();
  // Moves the table to the project that opened it again.
  void setOwner(ProjectDocument* owner);
  const std::string& path() const;
  TableDocument& document() { return *document_; }
  const TableDocument& document() const { return *document_; }
  QTableView* view() const { return view_; }

  // The data row of a list position, as the window shows it now.
  std::size_t rowAt(int position) const;
  void rightClickRow(int position);
  void displayRow(int position);

  // Writes the table as shown to a file the person picks.
  void saveAs();

  bool handlesCommand(int id) const override;
  bool commandEnabled(int id) const override;
  void runCommand(int id) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void showContextMenu(const QPoint& position);
  std::optional<std::size_t> selectedRow() const;
  void copy(CopyCommand command);
  // The header's arrow on the column that decides the order now.
  void showSortIndicator();

  Workbench& workbench_;
  ProjectDocument* owner_;
  std::unique_ptr<TableDocument> document_;
  TableModel* model_;
  QTableView* view_;
  std::optional<std::size_t> rightClickedRow_;
};

}  // namespace korvan::gui
