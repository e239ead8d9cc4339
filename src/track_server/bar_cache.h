#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "bar_file.h"
#include "budget_cache.h"
#include "file_reader.h"

namespace track_server {

struct BarCacheLimits {
  std::size_t max_file_bytes = std::size_t{1} << 30;  // a larger file is refused, not read
  std::size_t budget_bytes = std::size_t{512} << 20;  // total of the files kept
};

// A signal file read, with the stamp of the version it was read from.
struct BarEntry {
  FileStamp stamp;
  std::shared_ptr<const BarRead> read;
};

// Signal files read once and kept by path and file identity, as sessions
// are: a file rewritten since (another stamp) is read again. The oldest
// files go first when the budget is spent.
class BarCache {
 public:
  explicit BarCache(BarCacheLimits limits = {})
      : limits_(limits), entries_(limits.budget_bytes, limits.budget_bytes) {}

  // The file as read, or why it cannot be drawn.
  BarEntry get(const std::string& path);

 private:
  const BarCacheLimits limits_;
  BudgetCache<BarEntry> entries_;
};

}  // namespace track_server
