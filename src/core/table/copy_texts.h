#pragma once
// The clipboard texts of a region table's row: "Copy", "Min Copy" and
// "Copy col 7". A cell that the row or the first row lacks counts as empty.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform.h"
#include "table/row_view.h"

namespace korvan {

class TableDocument;

// "#id chr:start-end,  strand " with the sixth cell, then every further
// cell named after the first row's cell in the same column.
std::string FullCopyText(RowView row, RowView firstRow);
// The same beginning, then only the ninth cell, named.
std::string MinCopyText(RowView row, RowView firstRow);
// The seventh cell alone.
std::string Column7Text(RowView row);

enum class CopyCommand { Copy, MinCopy, CopyColumn7 };

// The text of a copy command on a document row; nothing for tables other
// than COD, and nothing without a row.
std::optional<std::string> CopyTextOf(const TableDocument& table, CopyCommand command,
                                      std::optional<std::size_t> row);

// The row a copy command works on: the one last right-clicked, else the
// selected one (Ctrl+C before any right click), else none.
std::optional<std::size_t> CopyTargetRow(std::optional<std::size_t> rightClickedRow,
                                         std::optional<std::size_t> selectedRow);

// Places the command's text on the clipboard; false when there was nothing
// to copy or the clipboard could not take it.
bool CopyRowToClipboard(Platform& platform, const TableDocument& table, CopyCommand command,
                        std::optional<std::size_t> row);

}  // namespace korvan
