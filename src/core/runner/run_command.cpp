#include "runner/run_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "paths/paths.h"
#include "runner/command_line_split.h"
#include "runner/command_log.h"
#include "runner/current_folder.h"
#include "runner/process_start.h"
#include "runner/slurm_job.h"
#include "runner/watched_process.h"
#include "text/text.h"

namespace korvan {
namespace {

constexpr const char* kToolNotInstalled =
    "The analysis tool %s is not installed in the tool folder %s.";
constexpr const char* kToolsInstalledSeparately =
    " The analysis tools are installed separately; Tools > Check Tool Folder lists what is "
    "missing.";

// A tool (named with its folder) that failed to start because it is not
// there, rather than for another reason (no right to run it, no folder for
// the capture file). A bare name is a program searched on PATH, not a tool.
bool ToolMissing(const std::string& program) {
  if (program.find('/') == std::string::npos) return false;
  struct stat info {};
  return ::stat(program.c_str(), &info) != 0 && errno == ENOENT;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The output block of a run that started, which is also what its failure
// box shows: both come from the capture file, and only when the log and the
// capture file open.
// The log as the platform keeps it: the folder's file, or a batch's record.
class RunLog {
 public:
  RunLog(RunRecords* records, std::string path) : records_(records), path_(std::move(path)) {}
  bool Append(const std::string& text) const {
    return records_ != nullptr ? records_->Append(path_, text) : AppendToLog(path_, text);
  }

 private:
  RunRecords* records_;
  std::string path_;
};

std::string RecordCapturedOutput(const std::string& capturePath, const RunLog& log,
                                 std::vector<std::string>* kept = nullptr) {
  auto lines = ReadTextLinesExcerpt(capturePath);
  if (!lines || !log.Append(LogOutputBlockText(*lines))) return {};
  const std::string text = JoinLines(*lines);
  if (kept != nullptr) *kept = std::move(*lines);
  return text;
}

// How the tool line runs: as it is, or as a Slurm job through srun.
struct Launch {
  std::vector<std::string> arguments;
  std::string commandLine;  // as the log records it
  std::optional<SlurmJob> job;
  std::string refusal;      // set when it must not start at all
};

Launch PlanLaunch(const RunnerSettings& runner, const std::string& command) {
  Launch launch;
  if (!runner.problem.empty()) {
    launch.refusal = runner.problem;
    return launch;
  }
  if (runner.kind == RunnerKind::Local) {
    launch.arguments = SplitCommandLine(command);
    launch.commandLine = command;
    return launch;
  }
  // The node runs the tool in the folder the tool would run in here; a
  // folder it does not have makes it run in /tmp, so check before starting.
  const std::string folder = CurrentFolder();
  struct stat info {};
  if (folder.empty()) {
    launch.refusal = kSlurmFolderUnnamed;
  } else if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    launch.refusal = Sprintf(kSlurmFolderMissing, folder.c_str());
  }
  if (!launch.refusal.empty()) return launch;
  const std::string jobName = NewSlurmJobName();
  SlurmLaunch slurm = SlurmLaunchOf(runner.slurmOptions, jobName, folder, command);
  launch.arguments = std::move(slurm.arguments);
  launch.commandLine = std::move(slurm.commandLine);
  launch.job.emplace(jobName);
  return launch;
}

// The folder a path names, as the system knows it. A folder removed while a
// tool ran has none: it no longer exists, or has no name left (a removed
// current folder), or the name now stands for another folder.
struct FolderIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

std::optional<FolderIdentity> IdentityOf(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_nlink == 0) {
    return std::nullopt;
  }
  return FolderIdentity{info.st_dev, info.st_ino};
}

}  // namespace

std::string ToolFolderInSentence(std::string toolFolder) {
  while (toolFolder.size() > 1 && toolFolder.back() == '/') toolFolder.pop_back();
  return toolFolder;
}

std::string ToolNotInstalledText(const std::string& tool, const std::string& toolFolder) {
  return Sprintf(kToolNotInstalled, tool.c_str(), ToolFolderInSentence(toolFolder).c_str());
}

std::string CommandFailedText(int status, const std::string& tool) {
  return Sprintf(kCommandFailed, status, tool.c_str());
}

std::string WorkingFolderRemovedMessage(const std::string& folder) {
  return "The working folder " + folder + " was removed while the command ran";
}

int RunCommand(Platform& platform, bool copyCommandToClipboard, const std::string& command,
               const std::string& folder, bool capture) {
  Launch launch = PlanLaunch(platform.runnerSettings(), command);
  const std::string& ranLine = launch.refusal.empty() ? launch.commandLine : command;
  if (copyCommandToClipboard) CopyTextToClipboard(platform, ranLine);

  // The tool itself runs in the process's current folder, as it did under
  // the interpreter; the working folder only holds the capture file and log.
  const std::string workingFolder = FolderPathOrDot(folder);
  RunRecords* records = platform.runRecords();
  const std::string capturePath =
      records != nullptr ? records->CapturePath(workingFolder) : workingFolder + kCaptureFileName;
  const RunLog log(records, workingFolder + kCommandLogName);

  std::remove(capturePath.c_str());
  log.Append(LogHeaderText(std::time(nullptr), ranLine));
  if (!launch.refusal.empty()) {
    log.Append(LogOutputBlockText({launch.refusal}));
    platform.error(launch.refusal);
    return kCannotStartStatus;
  }
  // The tool as the command line names it, whatever runs it.
  const std::vector<std::string> toolArguments = SplitCommandLine(command);
  const std::string tool = toolArguments.empty() ? std::string() : toolArguments.front();
  if (launch.job && ToolMissing(tool)) {
    // srun would only say that the node could not run it.
    const std::string text = ToolNotInstalledText(FileNameOf(tool), FolderOf(tool));
    log.Append(LogOutputBlockText({text}));
    platform.error(text + kToolsInstalledSeparately);
    return kCannotStartStatus;
  }

  const auto folderBefore = IdentityOf(workingFolder);
  // Named now: a removed current folder has no name afterwards.
  const std::string shownFolder = folder.empty() ? CurrentFolder() : folder;
  ProcessRequest request;
  request.arguments = launch.arguments;
  if (capture) {
    request.stdoutPath = capturePath;
  } else {
    request.stdoutToStderr = platform.toolOutputToStandardError();
  }
  ProcessOutcome outcome;
  bool cancelled = false;
  if (auto monitor = platform.WatchRun(ranLine)) {
    monitor->ShowPlace(launch.job ? kOnSlurm : kOnThisComputer);
    const WatchedOutcome watched =
        RunWatched(request, *monitor, launch.job ? &*launch.job : nullptr);
    outcome = watched.process;
    cancelled = watched.cancelled;
  } else {
    outcome = RunProcess(request);
  }

  if (folderBefore && IdentityOf(workingFolder) != folderBefore) {
    // Its log and captured output went with it, and so may the outputs.
    platform.error(WorkingFolderRemovedMessage(shownFolder));
    return outcome.status != 0 ? outcome.status : kWorkingFolderRemovedStatus;
  }
  if (cancelled) {
    // The person ended it: the log says so, and so does the window.
    RecordCapturedOutput(capturePath, log);
    log.Append(LogOutputBlockText({kCommandCancelledMessage}));
    platform.message(kRunCancelledMessage);
    return outcome.status;
  }
  if (!outcome.startError.empty()) {
    // Reported as if the tool had printed it, so the log explains the failure.
    log.Append(LogOutputBlockText({outcome.startError}));
    const std::string program = request.arguments.empty() ? std::string() : request.arguments.front();
    if (ToolMissing(program)) {
      // The person needs to know what to install, not what the system said.
      platform.error(ToolNotInstalledText(FileNameOf(program), FolderOf(program)) +
                     kToolsInstalledSeparately);
    } else {
      platform.error(outcome.startError);
    }
    return outcome.status;
  }
  std::vector<std::string> lines;
  const std::string captured = capture ? RecordCapturedOutput(capturePath, log, &lines) : std::string();
  if (outcome.status == 0 && launch.job) {
    if (const auto failure = SlurmFailureIn(lines)) {
      platform.error(Sprintf(kSlurmRunFailed, FileNameOf(tool).c_str()) + "\n" + captured);
      return kSlurmFailedStatus;
    }
  }
  if (outcome.status != 0) {
    platform.error(CommandFailedText(outcome.status, FileNameOf(tool)) +
                   (captured.empty() ? "" : "\n" + captured));
  }
  return outcome.status;
}

}  // namespace korvan
