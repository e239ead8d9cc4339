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
std::string RecordCapturedOutput(const std::string& capturePath, const std::string& logPath) {
  const auto lines = ReadTextLinesExcerpt(capturePath);
  if (!lines || !AppendLogOutputBlock(logPath, *lines)) return {};
  return JoinLines(*lines);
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
  if (copyCommandToClipboard) CopyTextToClipboard(platform, command);

  // The tool itself runs in the process's current folder, as it did under
  // the interpreter; the working folder only holds the capture file and log.
  const std::string workingFolder = FolderPathOrDot(folder);
  const std::string capturePath = workingFolder + kCaptureFileName;
  const std::string logPath = workingFolder + kCommandLogName;

  std::remove(capturePath.c_str());
  AppendLogHeader(logPath, std::time(nullptr), command);

  const auto folderBefore = IdentityOf(workingFolder);
  // Named now: a removed current folder has no name afterwards.
  const std::string shownFolder = folder.empty() ? CurrentFolder() : folder;
  ProcessRequest request;
  request.arguments = SplitCommandLine(command);
  if (capture) {
    request.stdoutPath = capturePath;
  } else {
    request.stdoutToStderr = platform.toolOutputToStandardError();
  }
  ProcessOutcome outcome;
  bool cancelled = false;
  if (auto monitor = platform.WatchRun(command)) {
    const WatchedOutcome watched = RunWatched(request, *monitor);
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
    RecordCapturedOutput(capturePath, logPath);
    AppendLogOutputBlock(logPath, {kCommandCancelledMessage});
    platform.message(kRunCancelledMessage);
    return outcome.status;
  }
  if (!outcome.startError.empty()) {
    // Reported as if the tool had printed it, so the log explains the failure.
    AppendLogOutputBlock(logPath, {outcome.startError});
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
  const std::string captured = capture ? RecordCapturedOutput(capturePath, logPath) : std::string();
  if (outcome.status != 0) {
    platform.error(CommandFailedText(outcome.status, FileNameOf(request.arguments.front())) +
                   (captured.empty() ? "" : "\n" + captured));
  }
  return outcome.status;
}

}  // namespace korvan
