/*
 * Shows one table document in a read-only view with single-row selection. It turns header clicks,
 * the context menu and workbench commands into sorting, copying, browser display and saving. The
 * window owns its TableDocument and the TableModel over it. View positions map to data rows
 * through rowAt, because sorting reorders only the list. An owning ProjectDocument, if any, is
 * registered with and unregistered from as the owner changes or the window closes.
 */
#include "table_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include "browser/region_display.h"
#include "commands/command_ids.h"
#include "paths/paths.h"
#include "project_document.h"
#include "table/display_region.h"
#include "table/table_document.h"
#include "table/table_save.h"
#include "table_model.h"
#include "workbench.h"

namespace korvan::gui {

// A table opened without an owning project gets a document with no project, and then displayRow
// shows nothing.
TableWindow::TableWindow(Workbench& workbench, const std::string& path, TableKind kind,
                         ProjectDocument* owner)
    : workbench_(workbench),
      owner_(owner),
      document_(std::make_unique<TableDocument>(path, kind,
                                                owner != nullptr ? &owner->project() : nullptr)),
      model_(new TableModel(*document_, this)),
      view_(new QTableView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  view_->horizontalHeader()->setSectionsClickable(true);
  view_->horizontalHeader()->setSortIndicatorShown(true);
  // A report list: one text line a row, no row numbers.
  view_->verticalHeader()->hide();
  // Rows are one font line plus 6 pixels high, whatever the style's default.
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  // The model sorts first. The header arrow is then set from the document's own sort criteria
  // rather than from the click.
  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    model_->sortByColumn(column);
    showSortIndicator();
  });
  connect(view_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { displayRow(index.row()); });
  connect(view_, &QTableView::customContextMenuRequested, this, &TableWindow::showContextMenu);
  setWindowTitle(QString::fromLocal8Bit(path));
}

TableWindow::~TableWindow() {
  if (owner_ != nullptr) owner_->unregisterTable(this);
}

void TableWindow::load() {
  document_->load(workbench_.platform());
  model_->reset();
  // The remembered row refers to the old contents, so it is dropped.
  rightClickedRow_.reset();
  view_->resizeColumnsToContents();
  showSortIndicator();
  setWindowTitle(QString::fromLocal8Bit(document_->windowTitle()));
}

void TableWindow::showSortIndicator() {
  const auto& criteria = document_->sortCriteria();
  QHeaderView* header = view_->horizontalHeader();
  if (criteria.empty()) {
    // Section -1 removes the arrow from every column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    return;
  }
  header->setSortIndicator(static_cast<int>(criteria.front().column),
                           criteria.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TableWindow::saveAs() {
  // Starts beside the table: the copy usually belongs with its source.
  const auto path = workbench_.platform().saveFile(
      "Tab-delimited text (*.txt)|*.txt|All Files (*.*)|*.*||", "txt", true,
      FolderOf(document_->path()));
  // An empty optional means the dialog was cancelled, and nothing is written.
  if (path) SaveShownTable(*document_, *path, workbench_.platform());
}

void TableWindow::forgetProject() {
  // Drops the owner without unregistering, unlike setOwner and closeEvent.
  owner_ = nullptr;
  document_->forgetProject();
}

void TableWindow::setOwner(ProjectDocument* owner) {
  // Unregistering from the old owner before registering with the new one keeps the table on at
  // most one owner's list through this path.
  if (owner == owner_) return;
  if (owner_ != nullptr) owner_->unregisterTable(this);
  owner_ = owner;
  document_->setProject(owner != nullptr ? &owner->project() : nullptr);
  if (owner_ != nullptr) owner_->registerTable(this);
}

const std::string& TableWindow::path() const { return document_->path(); }

std::size_t TableWindow::rowAt(int position) const {
  return document_->rowOfItem(static_cast<std::size_t>(position));
}

std::optional<std::size_t> TableWindow::selectedRow() const {
  const QModelIndex current = view_->currentIndex();
  // A current index is not enough on its own: its row must also be selected, so a cleared
  // selection yields no row.
  if (!current.isValid() || !view_->selectionModel()->isRowSelected(current.row(), {})) {
    return std::nullopt;
  }
  return rowAt(current.row());
}

void TableWindow::rightClickRow(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= document_->itemCount()) return;
  // The data row is kept rather than the position, so it names the same row after a re-sort.
  rightClickedRow_ = rowAt(position);
  view_->selectRow(position);
}

void TableWindow::displayRow(int position) {
  if (position < 0 || static_cast<std::size_t>(position) >= document_->itemCount()) return;
  const auto region =
      DisplayRegionOf(document_->kind(), document_->rows().rowCells(rowAt(position)));
  // Rows whose cells give no region, and tables with no project, show nothing.
  if (!region || document_->project() == nullptr) return;
  ShowRegionInBrowser(document_->project(), workbench_.installation(), region->chromosome,
                      region->startText, region->endText);
}

void TableWindow::copy(CopyCommand command) {
  CopyRowToClipboard(workbench_.platform(), *document_, command,
                     CopyTargetRow(rightClickedRow_, selectedRow()));
}

void TableWindow::showContextMenu(const QPoint& position) {
  const QModelIndex index = view_->indexAt(position);
  // A right click below the last row opens no menu.
  if (!index.isValid()) return;
  // The row is selected and remembered first, so the menu's commands act on it.
  rightClickRow(index.row());
  QMenu menu(this);
  menu.setTitle(QStringLiteral("Table"));
  const std::pair<int, const char*> entries[] = {
      {kDisplay, "Display"}, {kCopy, "Copy"}, {kMinCopy, "Min Copy"}, {kCopyColumn7, "Copy col 7"}};
  // Each action carries its command id, which runCommand reads back after exec returns.
  for (const auto& [id, text] : entries) menu.addAction(QString::fromLatin1(text))->setData(id);
  if (QAction* chosen = menu.exec(view_->viewport()->mapToGlobal(position))) {
    runCommand(chosen->data().toInt());
  }
}

bool TableWindow::handlesCommand(int id) const {
  return id == kDisplay || id == kCopy || id == kMinCopy || id == kCopyColumn7 ||
         id == cmd::EditCopy || id == cmd::FileClose || id == cmd::FileSave ||
         id == cmd::FileSaveAs;
}

// A table is never changed, so there is nothing to save in place.
bool TableWindow::commandEnabled(int id) const { return id != cmd::FileSave; }

void TableWindow::runCommand(int id) {
  switch (id) {
    case kDisplay:
      if (rightClickedRow_) {
        // The list position of the right-clicked row, wherever sorting put it.
        for (std::size_t i = 0; i < document_->itemCount(); ++i) {
          if (rowAt(static_cast<int>(i)) != *rightClickedRow_) continue;
          displayRow(static_cast<int>(i));
          break;
        }
      }
      break;
    case kCopy:
    case cmd::EditCopy:
      copy(CopyCommand::Copy);
      break;
    case kMinCopy:
      copy(CopyCommand::MinCopy);
      break;
    case kCopyColumn7:
      copy(CopyCommand::CopyColumn7);
      break;
    case cmd::FileClose:
      // Closes the parent widget that holds this window, if there is one.
      if (auto* window = parentWidget()) window->close();
      break;
    case cmd::FileSaveAs:
      saveAs();
      break;
    default:
      break;
  }
}

void TableWindow::closeEvent(QCloseEvent* event) {
  // Clearing owner_ here keeps the destructor from unregistering a second time.
  if (owner_ != nullptr) owner_->unregisterTable(this);
  owner_ = nullptr;
  event->accept();
}

}  // namespace korvan::gui
