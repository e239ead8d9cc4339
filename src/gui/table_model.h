#pragma once
// A Qt model over a table document: cells are read from the document when
// the view paints them, so a table of a million rows holds no widget or
// string per cell.

#include <QAbstractTableModel>

namespace korvan {
class TableDocument;
}

namespace korvan::gui {

class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TableModel(TableDocument& document, QObject* parent = nullptr)
      : QAbstractTableModel(parent), document_(document) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The document was read again.
  void reset();
  // A header click: sorts the document and shows the new order.
  void sortByColumn(int column);

 private:
  TableDocument& document_;
};

}  // namespace korvan::gui
