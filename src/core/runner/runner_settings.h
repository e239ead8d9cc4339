#pragma once
// Where the analysis tools run: on this computer, or as jobs of a Slurm
// cluster through srun. Set per installation in Korvan.ini and per user in
// the user's own Korvan.ini, whose lines win key by key.

#include <optional>
#include <string>
#include <vector>

namespace korvan {

inline constexpr const char* kRunnerKey = "Runner=";
inline constexpr const char* kSlurmOptionsKey = "SlurmOptions=";
inline constexpr const char* kUnknownRunnerMessage =
    "Runner=%s is neither local nor slurm; no tool is started until it is corrected.";

enum class RunnerKind { Local, Slurm };

struct RunnerSettings {
  RunnerKind kind = RunnerKind::Local;
  // The srun arguments placed before the tool, written as a tool line is.
  std::string slurmOptions;
  // Set when Runner= names no runner: runs are refused with it rather than
  // started somewhere the person did not choose.
  std::string problem;
};

// The settings from the installation's lines, overridden by the user's.
RunnerSettings ReadRunnerSettings(const std::vector<std::string>& installationLines,
                                  const std::vector<std::string>& userLines);

// "local" or "slurm", as the settings name the runner.
const char* RunnerName(RunnerKind kind);

}  // namespace korvan
