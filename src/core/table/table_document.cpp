#include "table/table_document.h"

#include <iterator>
#include <numeric>
#include <utility>

#include "fileio/atomic_file.h"
#include "text/text.h"

namespace korvan {

namespace {

// The fields of a BED line in their order: a BED file has no header of its
// own, so its columns are titled by what they hold.
constexpr const char* kBedColumns[] = {"chrom",      "start",      "end",       "name",
                                       "score",      "strand",     "thickStart", "thickEnd",
                                       "itemRgb",    "blockCount", "blockSizes", "blockStarts"};

std::string UntitledColumn(TableKind kind, std::size_t column) {
  if (kind == TableKind::BED && column < std::size(kBedColumns)) return kBedColumns[column];
  return Sprintf("col%d", static_cast<int>(column + 1));
}

}  // namespace

TableDocument::TableDocument(std::string path, TableKind kind, CKorvanProject* project)
    : path_(std::move(path)), kind_(kind), project_(project) {}

bool TableDocument::load(Platform& platform) {
  loadText({});
  loaded_ = false;
  std::string text;
  if (!ReadWholeFile(path_, text)) {
    ReportCannotOpenSource(platform, path_);
    return false;
  }
  loadText(std::move(text));
  return true;
}

void TableDocument::loadText(std::string text) {
  cells_ = TableCells::Parse(std::move(text));
  loaded_ = true;
  const std::size_t rows = cells_.rowCount();
  hasHeader_ = rows > 0 && StartsWith(cells_.cell(0, 0), "#");

  // Header cells title the first columns as they are; the rest are named by
  // the BED fields in a BED table, else numbered.
  titles_.clear();
  const std::size_t headerCells = hasHeader_ ? cells_.cellCount(0) : 0;
  for (std::size_t column = 0; column < cells_.maxCellCount(); ++column) {
    titles_.push_back(column < headerCells ? std::string(cells_.cell(0, column))
                                           : UntitledColumn(kind_, column));
  }

  const std::size_t firstData = hasHeader_ ? 1 : 0;
  order_.resize(rows - firstData);
  std::iota(order_.begin(), order_.end(), static_cast<std::uint32_t>(firstData));
  sorter_.reset(titles_.size());
}

std::string TableDocument::windowTitle() const {
  if (!loaded_) return path_;
  return Sprintf("%s (%i items)", path_.c_str(), static_cast<int>(order_.size()));
}

}  // namespace korvan
