/*
 * Checks whether tools can run. A local runner needs no probe. A Slurm runner is probed by looking
 * srun up on PATH and asking sinfo, for at most five seconds, to list partitions. usable and
 * RunnerCheckText then read the two results.
 */
#include "runner/runner_check.h"

#include "runner/program_answer.h"
#include "runner/slurm_job.h"
#include "text/text.h"

namespace korvan {
namespace {
constexpr auto kSinfoPatience = std::chrono::seconds(5);
}  // namespace

bool RunnerCheck::usable() const {
  if (!settings.problem.empty()) return false;
  return settings.kind == RunnerKind::Local || (srunFound && sinfoAnswers);
}

RunnerCheck CheckRunner(const RunnerSettings& settings) {
  RunnerCheck check;
  check.settings = settings;
  // Settings with a problem, or a local runner, skip both probes and leave both flags false.
  if (settings.kind != RunnerKind::Slurm || !settings.problem.empty()) return check;
  check.srunFound = FoundOnPath(kSrunProgram);
  const auto answer = AskProgram({"sinfo", "--noheader", "--format=%P"}, kSinfoPatience);
  check.sinfoAnswers = answer && answer->status == 0;
  return check;
}

std::string RunnerCheckText(const RunnerCheck& check) {
  if (!check.settings.problem.empty()) return check.settings.problem;
  if (check.settings.kind == RunnerKind::Local) return kRunnerLocalText;
  return Sprintf(kRunnerSlurmText, check.settings.slurmOptions.c_str(),
                 check.srunFound ? "found" : "not found",
                 check.sinfoAnswers ? "answers" : "does not answer");
}

}  // namespace korvan
