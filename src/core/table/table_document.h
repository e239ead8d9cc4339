#pragma once
// A result table read from a tab-delimited file: its rows, column titles,
// the order its data rows are shown in and the sort state. The window binds
// a model to this; nothing here knows about widgets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"
#include "source_file_error.h"
#include "table/table_cells.h"
#include "table/table_sorting.h"

namespace korvan {

class CKorvanProject;

class TableDocument {
 public:
  TableDocument(std::string path, TableKind kind, CKorvanProject* project);

  // Reads the file; on failure shows "Couldn't open source file!" with the
  // path as an error and leaves an empty table. Any earlier content and sort state is dropped.
  bool load(Platform& platform);
  // The same from text already in memory.
  void loadText(std::string text);

  const std::string& path() const { return path_; }
  TableKind kind() const { return kind_; }

  // The project that opened the table; the window clears it when that
  // project closes, after which "Display" does nothing.
  CKorvanProject* project() const { return project_; }
  void forgetProject() { project_ = nullptr; }
  // A table opened again from a project belongs to that project from then on.
  void setProject(CKorvanProject* project) { project_ = project; }

  // The file's rows, the header row included, in file order.
  const TableCells& rows() const { return cells_; }
  bool hasHeader() const { return hasHeader_; }

  const std::vector<std::string>& columnTitles() const { return titles_; }
  std::size_t columnCount() const { return titles_.size(); }

  // The data rows as shown: item i shows row rowOfItem(i).
  std::size_t itemCount() const { return order_.size(); }
  std::size_t rowOfItem(std::size_t item) const { return order_[item]; }
  std::string_view itemCell(std::size_t item, std::size_t column) const {
    return cells_.cell(order_[item], column);
  }

  // A click on a column header.
  void sortByColumn(std::size_t column) { sorter_.sortByColumn(cells_, order_, column); }
  const std::vector<SortCriterion>& sortCriteria() const { return sorter_.criteria(); }

  // The path, followed by " (N items)" once the file has been read.
  std::string windowTitle() const;

 private:
  std::string path_;
  TableKind kind_;
  CKorvanProject* project_;
  TableCells cells_;
  bool loaded_ = false;
  bool hasHeader_ = false;
  std::vector<std::string> titles_;
  std::vector<std::uint32_t> order_;  // row indices of the data rows, as shown
  TableSorter sorter_;
};

}  // namespace korvan
