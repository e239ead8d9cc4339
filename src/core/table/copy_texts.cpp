/*
 * Turns one row of a COD table into the text of a copy command and places it on the clipboard.
 * CopyTextOf takes the chosen row's cells and the cells of the file's row 0, which name the
 * columns past the sixth, then picks the full, minimal or column-7 text. CopyRowToClipboard hands
 * that text to the platform.
 */
#include "table/copy_texts.h"

#include <vector>

#include "table/table_document.h"

namespace korvan {

namespace {

// Cells 0 to 4 as "#id chr:start-end,  strand ", then cell 5 when present.
std::string CopyHeadOf(RowView row) {
  std::string text = "#";
  text.append(CellOf(row, 0)).append(" ").append(CellOf(row, 1)).append(":");
  text.append(CellOf(row, 2)).append("-").append(CellOf(row, 3)).append(",  ");
  text.append(CellOf(row, 4)).append(" ");
  // The sixth cell is appended only when present, so a five-cell row ends in the blank after the
  // strand.
  if (row.size() > 5) text.append(row[5]);
  return text;
}

// Precondition: index < row.size(); the name comes from firstRow and reads empty when that row is
// shorter.
void AppendNamedCell(std::string& text, RowView row, RowView firstRow, std::size_t index) {
  text.append(", ").append(CellOf(firstRow, index)).append(" = ").append(row[index]);
}

}  // namespace

std::string FullCopyText(RowView row, RowView firstRow) {
  std::string text = CopyHeadOf(row);
  // E.g. cells 7, chr1, 100, 200, +, gene, x with "score" in row 0's seventh cell give "#7
  // chr1:100-200,  + gene, score = x".
  for (std::size_t i = 6; i < row.size(); ++i) {
    if (i < firstRow.size()) {
      AppendNamedCell(text, row, firstRow, i);
    } else {
      // Columns beyond row 0's length have no name, so their cells are appended bare.
      text.append(", ").append(row[i]);
    }
  }
  return text;
}

std::string MinCopyText(RowView row, RowView firstRow) {
  std::string text = CopyHeadOf(row);
  if (row.size() > 8) AppendNamedCell(text, row, firstRow, 8);
  return text;
}

std::string Column7Text(RowView row) { return std::string(CellOf(row, 6)); }

std::optional<std::string> CopyTextOf(const TableDocument& table, CopyCommand command,
                                      std::optional<std::size_t> row) {
  // Row 0 names the columns whether or not it is a header; a row index past the end gives nothing.
  if (table.kind() != TableKind::COD || !row || *row >= table.rows().rowCount()) return std::nullopt;
  const std::vector<std::string_view> cells = table.rows().rowCells(*row);
  const std::vector<std::string_view> first = table.rows().rowCells(0);
  switch (command) {
    case CopyCommand::Copy:
      return FullCopyText(cells, first);
    case CopyCommand::MinCopy:
      return MinCopyText(cells, first);
    case CopyCommand::CopyColumn7:
      return Column7Text(cells);
  }
  return std::nullopt;
}

std::optional<std::size_t> CopyTargetRow(std::optional<std::size_t> rightClickedRow,
                                         std::optional<std::size_t> selectedRow) {
  return rightClickedRow ? rightClickedRow : selectedRow;
}

bool CopyRowToClipboard(Platform& platform, const TableDocument& table, CopyCommand command,
                        std::optional<std::size_t> row) {
  const std::optional<std::string> text = CopyTextOf(table, command, row);
  // The clipboard is not touched when there is no text.
  return text && CopyTextToClipboard(platform, *text);
}

}  // namespace korvan
