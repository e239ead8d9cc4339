#pragma once
// "Save As" of a table window: the table written as the window shows it.

#include <string>

namespace korvan {

class Platform;
class TableDocument;

inline constexpr const char* kCannotWriteTable = "Cannot write %s";

// Tab-delimited lines, LF ended: the column titles when the file had a
// header (made-up "colN" titles of a file without one would read back as a
// data row), then the data rows in the order shown, each with its own cells.
std::string ShownTableText(const TableDocument& document);

// Writes the shown table to the file, replacing it whole or not at all;
// false after a message naming the file when it could not be written.
bool SaveShownTable(const TableDocument& document, const std::string& path, Platform& platform);

}  // namespace korvan
