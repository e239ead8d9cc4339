/*
 * Copies a COD file row by row, appending the columns a callback fills.
 */
#include "regions/annotated_regions.h"

#include "output_file.h"
#include "regions/region_tools.h"

namespace korvan::tools {

std::uint64_t AnnotateRegions(
    const std::string& input, OutputFile& output, const std::vector<std::string>& added,
    const std::function<void(const formats::CodRow& row, std::vector<std::string>& values)>& annotate) {
  formats::CodReader regions(input);
  formats::CodRow row;
  // The first row read has passed the header line, if the file has one.
  bool more = regions.Next(row);
  // The header is known only after the first Next, which is why reading precedes it.
  std::vector<std::string> columns = ValueColumns(regions.header());
  columns.insert(columns.end(), added.begin(), added.end());
  output.writer().Write(formats::CodHeader(columns));
  std::vector<std::string> values(added.size());
  std::uint64_t count = 0;
  for (; more; more = regions.Next(row)) {
    // Resetting every row keeps a value the callback left unset from carrying over from the
    // previous row.
    for (auto& value : values) value = "NA";
    annotate(row, values);
    // An empty string from the callback is also written as NA.
    for (const auto& value : values) row.values.emplace_back(value.empty() ? std::string_view("NA") : value);
    formats::WriteCodRow(output.writer(), row);
    ++count;
  }
  return count;
}

}  // namespace korvan::tools
