/*
 * Writes the table as shown to a tab-delimited file: a title line when the file had a header, then
 * every data row in display order, each with its own cells joined by tabs.
 */
#include "table/table_save.h"

#include "fileio/atomic_file.h"
#include "platform.h"
#include "table/table_document.h"
#include "text/text.h"

namespace korvan {

namespace {

template <typename Cells>
void AppendLine(std::string& text, const Cells& cells) {
  bool first = true;
  for (const auto& cell : cells) {
    if (!first) text += '\t';
    text += cell;
    first = false;
  }
  text += '\n';
}

}  // namespace

std::string ShownTableText(const TableDocument& document) {
  std::string text;
  // The titles include generated names for columns the header lacked, so this line can have more
  // cells than the file's header.
  if (document.hasHeader()) AppendLine(text, document.columnTitles());
  for (std::size_t item = 0; item < document.itemCount(); ++item) {
    AppendLine(text, document.rows().rowCells(document.rowOfItem(item)));
  }
  return text;
}

bool SaveShownTable(const TableDocument& document, const std::string& path, Platform& platform) {
  if (WriteFileAtomically(path, ShownTableText(document))) return true;
  // On failure the person sees the message naming the path and the caller gets false.
  platform.message(Sprintf(kCannotWriteTable, path.c_str()));
  return false;
}

}  // namespace korvan
