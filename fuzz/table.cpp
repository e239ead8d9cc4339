// The table loader: a result file loaded as each kind of table, sorted by a
// click on each column (and a second click that flips it), with the copy
// texts of the rows shown first and last.

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "table/copy_texts.h"
#include "table/table_document.h"

namespace {

constexpr std::size_t kMaxColumnsClicked = 16;  // each click sorts every row

// The shown rows must always be the data rows, each once.
void CheckOrder(const korvan::TableDocument& table) {
  const std::size_t first = table.hasHeader() ? 1 : 0;
  FUZZ_CHECK(table.itemCount() + first == table.rows().rowCount());
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < table.itemCount(); ++i) shown.push_back(table.rowOfItem(i));
  std::sort(shown.begin(), shown.end());
  std::vector<std::size_t> expected(table.itemCount());
  std::iota(expected.begin(), expected.end(), first);
  FUZZ_CHECK(shown == expected);
}

void CopyRow(const korvan::TableDocument& table, std::size_t item) {
  using korvan::CopyCommand;
  for (const auto command : {CopyCommand::Copy, CopyCommand::MinCopy, CopyCommand::CopyColumn7}) {
    const auto text = korvan::CopyTextOf(table, command, table.rowOfItem(item));
    FUZZ_CHECK(text.has_value() == (table.kind() == korvan::TableKind::COD));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<korvan::TableKind>(data[0] % 3);
  korvan::TableDocument table("fuzz.cod", kind, nullptr);
  table.loadText(std::string(korvan_fuzz::AsText(data + 1, size - 1)));
  CheckOrder(table);
  const std::size_t columns = std::min(table.columnCount(), kMaxColumnsClicked);
  for (std::size_t column = 0; column < columns; ++column) {
    table.sortByColumn(column);
    if (column % 2 == 1) table.sortByColumn(column);
    FUZZ_CHECK(table.sortCriteria().front().column == column);
    CheckOrder(table);
  }
  for (std::size_t column = 0; column < table.columnCount(); ++column) {
    for (std::size_t item = 0; item < table.itemCount(); ++item) table.itemCell(item, column);
  }
  if (table.itemCount() > 0) {
    CopyRow(table, 0);
    CopyRow(table, table.itemCount() - 1);
  }
  return 0;
}
