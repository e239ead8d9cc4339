/*
 * Presents a table document to Qt views as a flat model. It reads each cell and column title from
 * the document on demand and converts the local 8-bit text to QString.
 */
#include "table_model.h"

#include "table/table_document.h"

namespace korvan::gui {

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(document_.itemCount());
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(document_.columnCount());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const std::string_view cell = document_.itemCell(static_cast<std::size_t>(index.row()),
                                                   static_cast<std::size_t>(index.column()));
  return QString::fromLocal8Bit(cell.data(), static_cast<qsizetype>(cell.size()));
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers are one-based: section 0 shows 1.
  if (orientation == Qt::Vertical) return section + 1;
  const auto& titles = document_.columnTitles();
  if (section < 0 || static_cast<std::size_t>(section) >= titles.size()) return {};
  return QString::fromLocal8Bit(titles[static_cast<std::size_t>(section)]);
}

void TableModel::reset() {
  // Nothing happens between the calls because the document is already reloaded. The pair makes
  // views drop their indexes and ask for the counts again.
  beginResetModel();
  endResetModel();
}

void TableModel::sortByColumn(int column) {
  if (column < 0) return;
  // Emitted before the sort so views can record persistent indexes while they still match the old
  // order.
  emit layoutAboutToBeChanged();
  document_.sortByColumn(static_cast<std::size_t>(column));
  emit layoutChanged();
}

}  // namespace korvan::gui
