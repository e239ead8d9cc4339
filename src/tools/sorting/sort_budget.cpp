#include "sorting/line_sorter.h"
#include "sorting/sorting_tools.h"

namespace korvan::tools {

namespace {

// Below this the runs would hold a few lines each; tests use it to force
// the merge on small files.
constexpr std::int64_t kSmallestBudget = 1024;

}  // namespace

OptionSpec SortBudgetOption() {
  return {"m", "BYTES", "memory for the sort before it merges runs from disk (default 1 GiB)"};
}

std::uint64_t SortBudget(const ParsedOptions& options) {
  const std::int64_t budget = IntegerOption(options, "m", static_cast<std::int64_t>(kDefaultSortBudget));
  if (budget < kSmallestBudget) {
    throw UsageError("option -m needs at least " + std::to_string(kSmallestBudget) + " bytes");
  }
  return static_cast<std::uint64_t>(budget);
}

std::string FolderOfPath(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace korvan::tools
