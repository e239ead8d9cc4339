/*
 * Reads the runner settings from the installation's and the user's Korvan.ini lines, taking each
 * key from the user's lines when it is present there.
 */
#include "runner/runner_settings.h"

#include "install/install_settings_file.h"
#include "text/text.h"

namespace korvan {

RunnerSettings ReadRunnerSettings(const std::vector<std::string>& installationLines,
                                  const std::vector<std::string>& userLines) {
  const auto valueOf = [&](const char* key) {
    if (auto own = FindInstallSetting(userLines, key)) return own;
    return FindInstallSetting(installationLines, key);
  };
  RunnerSettings settings;
  settings.slurmOptions = std::string(Trim(valueOf(kSlurmOptionsKey).value_or("")));
  const std::string runner = ToLower(std::string(Trim(valueOf(kRunnerKey).value_or(""))));
  if (runner == "slurm") {
    settings.kind = RunnerKind::Slurm;
  } else if (!runner.empty() && runner != "local") {
    settings.problem = Sprintf(kUnknownRunnerMessage, runner.c_str());
  }
  return settings;
}

const char* RunnerName(RunnerKind kind) { return kind == RunnerKind::Slurm ? "slurm" : "local"; }

}  // namespace korvan
