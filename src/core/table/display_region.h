#pragma once
// The region "Display" shows for a row of a region table: the row's region
// widened by four times its width on each side, so its surroundings show.

#include <optional>
#include <string>
#include <string_view>

#include "platform.h"
#include "table/row_view.h"

namespace korvan {

struct DisplayRegion {
  std::string chromosome;
  int start = 0;  // at least 1
  int end = 0;
  std::string startText;  // start and end written with "%i"
  std::string endText;
};

// Nothing for TXT tables. COD rows start with the chromosome when the first
// cell begins with "chr" in any case, else with an id column; BED rows start
// with the chromosome, whose "chr" is written in lower case.
std::optional<DisplayRegion> DisplayRegionOf(TableKind kind, RowView row);

}  // namespace korvan
