#pragma once
// Whether the runner the settings name can run tools: for Tools > Check
// Tool Folder and `korvan-cli tools`.

#include <string>

#include "runner/runner_settings.h"

namespace korvan {

inline constexpr const char* kRunnerLocalText = "Tools run on this computer.";
inline constexpr const char* kRunnerSlurmText = "Tools run as Slurm jobs (srun %s): srun %s, sinfo %s.";

struct RunnerCheck {
  RunnerSettings settings;
  bool srunFound = false;
  bool sinfoAnswers = false;
  // Whether runs can start at all.
  bool usable() const;
};

// Looks srun up on PATH and asks sinfo, a few seconds at most.
RunnerCheck CheckRunner(const RunnerSettings& settings);

// One sentence: where tools run and, for Slurm, what was found.
std::string RunnerCheckText(const RunnerCheck& check);

}  // namespace korvan
