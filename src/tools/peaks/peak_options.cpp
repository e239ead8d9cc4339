/*
 * Turns parsed command-line options into a PeakRun, applying defaults and rejecting bad values
 * with UsageError, and lists the options with their help text for the usage message.
 */
#include "peaks/peak_options.h"

#include "peaks/window_options.h"

namespace korvan::tools {

namespace {

// Unset options default to 0 unless a fallback is given.
std::int64_t NotNegative(const ParsedOptions& options, const std::string& name, std::int64_t fallback = 0) {
  const std::int64_t value = IntegerOption(options, name, fallback);
  if (value < 0) throw UsageError("option -" + name + " must not be negative");
  return value;
}

}  // namespace

PeakRun ReadPeakRun(const ParsedOptions& options) {
  PeakRun run;
  run.input = options.value("i");
  run.folder = options.value("d");
  run.title = options.value("o");
  // The title becomes a file-name stem inside the folder (TITLE.cod, TITLE.bar), so it may not be
  // empty or contain a slash.
  if (run.title.empty() || run.title.find('/') != std::string::npos) {
    throw UsageError("the title (-o) must be a file name without '/'");
  }
  // Width and step default to 100 and 25, so windows overlap and each base lies in four of them.
  run.width = PositiveOption(options, "w", 100);
  run.step = PositiveOption(options, "s", 25);
  run.shifted = FlagOption(options, "z");
  run.shape.gap = NotNegative(options, "g");
  run.shape.minLength = NotNegative(options, "l");
  // A value of 1 refines only, and larger values also widen both edges by that many bases.
  run.shape.refinement = NotNegative(options, "br");
  run.shape.strandFilter = FlagOption(options, "ssf");
  // The strand minimums are read as integers but stored as doubles, because peaks' strand counts
  // may be fractional.
  run.shape.minForward = static_cast<double>(NotNegative(options, "cf", 10));
  run.shape.minReverse = static_cast<double>(NotNegative(options, "cr", 10));
  return run;
}

std::vector<OptionSpec> PeakRunOptions() {
  return {{"d", "FOLDER", "the folder to write the outputs in", true},
          {"o", "TITLE", "the outputs' name: TITLE.cod, TITLE.bar, ...", true},
          {"w", "N", "the window size in bases (100)"},
          {"s", "N", "the step between windows in bases (25)"},
          {"g", "N", "merge peaks at most N bases apart (0)"},
          {"l", "N", "drop peaks shorter than N bases (0)"},
          {"br", "N", "0: no boundary refinement; 1: refine; N > 1: refine and widen by N bases (0)"},
          {"ssf", "0|1", "1: keep only peaks with at least -cf forward and -cr reverse reads (0)"},
          {"cf", "N", "the forward reads the single-strand filter asks for (10)"},
          {"cr", "N", "the reverse reads the single-strand filter asks for (10)"},
          {"z", "0|1", "1: count the shifted reads, INPUT_C.bar (0)"}};
}

}  // namespace korvan::tools
