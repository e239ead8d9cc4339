#pragma once
// korvan-cli batch PLAN [--jobs N]: many runs at once. Each line of PLAN is
// a command and its KEY=VALUE values, as `run` takes them.

#include <iosfwd>
#include <string>
#include <vector>

#include "install/installation.h"

namespace korvan::cli {

struct CliArguments;

// A line of the plan that names a command.
struct PlanLine {
  int number = 0;                  // from 1, as an editor counts
  std::vector<std::string> words;  // the command, then KEY=VALUE
};

// The plan's lines split as tool lines are; blank lines and lines starting
// with '#' are skipped.
std::vector<PlanLine> ReadPlan(const std::string& text);

// Runs up to N lines at once (locally or as Slurm jobs), each as `run`
// would on the project as it was when the line started; what a line adds
// joins the project in plan order once it has ended. One line a status
// on standard output ("LINE<TAB>COMMAND<TAB>STATUS", or one JSON document a
// line with --json). 0 when every line is done; 1 when one is not; 2 for a
// usage error.
int BatchVerb(const CliArguments& args, const std::string& workspace,
              const Installation& installation, std::ostream& out, std::ostream& err);

}  // namespace korvan::cli
