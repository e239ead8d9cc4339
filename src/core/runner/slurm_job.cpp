#include "runner/slurm_job.h"

#include <unistd.h>

#include <atomic>
#include <climits>

#include "paths/paths.h"
#include "runner/command_line_split.h"
#include "runner/program_answer.h"
#include "text/text.h"

namespace korvan {
namespace {

// squeue is asked at most this often while the job has no id yet.
constexpr auto kAskInterval = std::chrono::milliseconds(500);
constexpr auto kQueuePatience = std::chrono::seconds(5);

// Lines of srun and of its step daemon ("slurmstepd-NODE: error: ...").
bool FromSrun(std::string_view line) { return StartsWith(line, "srun: error:"); }
bool FromStepDaemon(std::string_view line) { return StartsWith(line, "slurmstepd"); }

}  // namespace

std::string NewSlurmJobName() {
  static std::atomic<int> counter{0};
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return "korvan-" + std::string(host) + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter);
}

SlurmLaunch SlurmLaunchOf(const std::string& options, const std::string& jobName,
                          const std::string& folder, const std::string& toolLine) {
  SlurmLaunch launch;
  launch.arguments.push_back(kSrunProgram);
  for (std::string& option : SplitCommandLine(options)) launch.arguments.push_back(std::move(option));
  // After the options: the job must be ours to find, in the tool's folder.
  const std::string name = "--job-name=" + jobName;
  const std::string chdir = "--chdir=" + folder;
  launch.arguments.push_back(name);
  launch.arguments.push_back(chdir);
  for (std::string& argument : SplitCommandLine(toolLine)) {
    launch.arguments.push_back(std::move(argument));
  }
  launch.commandLine = std::string(kSrunProgram) + (options.empty() ? "" : " " + options) + " " +
                       QuotePath(name) + " " + QuotePath(chdir) + " " + toolLine;
  return launch;
}

std::optional<std::string> SlurmFailureIn(const std::vector<std::string>& output) {
  for (const std::string& line : output) {
    // srun exits 0 when every task it knows of did; any error of its own
    // then means a task never ran or was lost.
    if (FromSrun(line)) return line;
    if (FromStepDaemon(line) && line.find("couldn't chdir") != std::string::npos) return line;
  }
  return std::nullopt;
}

std::optional<std::string> SlurmJob::NewPlace() {
  if (!id_.empty() || std::chrono::steady_clock::now() < nextAsk_) return std::nullopt;
  nextAsk_ = std::chrono::steady_clock::now() + kAskInterval;
  const auto answer = AskProgram({"squeue", "--noheader", "--name=" + name_, "--format=%i"},
                                 kQueuePatience);
  if (!answer || answer->status != 0) return std::nullopt;
  const std::string id(Trim(answer->output, " \t\r\n"));
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  id_ = id;
  return Sprintf(kOnSlurmJob, id_.c_str());
}

void SlurmJob::Cancel() {
  // By name when the id is not known yet: the job may still be pending.
  AskProgram({"scancel", id_.empty() ? "--name=" + name_ : id_}, kQueuePatience);
}

}  // namespace korvan
