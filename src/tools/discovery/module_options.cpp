/*
 * Reads the options that the module tools share from the parsed command line. Each function fills
 * in its default when the option is absent and throws UsageError when the value is out of range.
 * The functions are independent of each other and may be called in any order.
 */
#include "discovery/module_options.h"

namespace korvan::tools {

namespace {

// The default module length. ModuleScan also uses it to derive its default site rate of 2 K / L.
constexpr std::int64_t kDefaultLength = 200;
constexpr std::int64_t kDefaultOrder = 2;
// The largest -b accepted. ReadModuleSequences sizes its word-count table as 4^(order + 1) cells,
// so order 5 already means 4096 cells.
constexpr std::int64_t kLargestOrder = 5;

}  // namespace

std::vector<OptionSpec> SharedModuleOptions() {
  return {{"i", "FASTA", "the sequences", true},
          {"r", "1|0", "1: both strands (default); 0: the forward strand only"},
          {"L", "BASES", "the expected module length (default 200)"},
          {"b", "ORDER", "the order of the background Markov chain fitted to the input (default 2)"},
          {"t", "N", "threads (default: one per core)"}};
}

bool BothStrands(const ParsedOptions& options) {
  const std::int64_t strands = IntegerOption(options, "r", 1);
  // Only 0 and 1 are accepted. A value such as 2 throws here instead of being read as "true".
  if (strands != 0 && strands != 1) throw UsageError("option -r takes 1 (both strands) or 0 (forward only)");
  return strands == 1;
}

std::int64_t ModuleLength(const ParsedOptions& options) {
  const std::int64_t length = IntegerOption(options, "L", kDefaultLength);
  if (length < 1) throw UsageError("option -L takes a module length of at least 1");
  return length;
}

int BackgroundOrder(const ParsedOptions& options) {
  const std::int64_t order = IntegerOption(options, "b", kDefaultOrder);
  if (order < 0 || order > kLargestOrder) throw UsageError("option -b takes a background order from 0 to 5");
  return static_cast<int>(order);
}

unsigned Threads(const ParsedOptions& options) {
  const std::int64_t threads = IntegerOption(options, "t", 0);
  // Zero is passed through unchanged and left for the thread runner to interpret.
  if (threads < 0) throw UsageError("option -t takes a number of threads of at least 0");
  return static_cast<unsigned>(threads);
}

}  // namespace korvan::tools
