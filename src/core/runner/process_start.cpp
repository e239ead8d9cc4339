#include "runner/process_start.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runner/current_folder.h"

extern char** environ;

namespace korvan {
namespace {

// glibc 2.29 added the chdir action; without it a child cannot be given its
// own folder without disturbing the parent, so such a request is refused.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
constexpr bool kCanChangeFolder = true;
int AddChdir(posix_spawn_file_actions_t* actions, const char* folder) {
  return posix_spawn_file_actions_addchdir_np(actions, folder);
}
#else
constexpr bool kCanChangeFolder = false;
int AddChdir(posix_spawn_file_actions_t*, const char*) { return ENOSYS; }
#endif

std::string CannotStart(const std::string& program, const std::string& reason) {
  return "Cannot start " + program + ": " + reason;
}

// The child changes folder before it looks for the program, so a relative
// program path must be made absolute while the parent's folder still counts.
std::string ExecutablePath(const std::string& program, const std::string& folder) {
  if (folder.empty() || program.find('/') == std::string::npos) return program;
  return AbsoluteFromCurrentFolder(program);
}

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The signals this process ignores (the window's toolkit and the display
// server's client ignore SIGPIPE, a program started in the background
// SIGINT): an ignored signal stays ignored across exec, so a tool would
// not die of a closed pipe and srun would not hear an interrupt.
sigset_t IgnoredSignals() {
  sigset_t ignored;
  sigemptyset(&ignored);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
      sigaddset(&ignored, signal);
    }
  }
  return ignored;
}

}  // namespace

StartedProcess StartProcess(const ProcessRequest& request) {
  StartedProcess started;
  if (request.arguments.empty() || request.arguments.front().empty()) {
    started.error = "Cannot start a command: the command line is empty";
    return started;
  }
  const std::string& program = request.arguments.front();

  FileActions actions;
  int stdoutFd = -1;
  if (!request.stdoutPath.empty()) {
    stdoutFd = open(request.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (stdoutFd < 0) {
      started.error = CannotStart(program, request.stdoutPath + ": " + std::strerror(errno));
      return started;
    }
    posix_spawn_file_actions_adddup2(actions.get(), stdoutFd, STDOUT_FILENO);
    // One open file for both streams: one offset, so their lines keep order.
    posix_spawn_file_actions_adddup2(actions.get(), stdoutFd, STDERR_FILENO);
  } else if (request.stdoutToStderr) {
    posix_spawn_file_actions_adddup2(actions.get(), STDERR_FILENO, STDOUT_FILENO);
  }
  if (!request.folder.empty()) {
    const int failure = kCanChangeFolder ? AddChdir(actions.get(), request.folder.c_str()) : ENOSYS;
    if (failure != 0) {
      if (stdoutFd >= 0) close(stdoutFd);
      started.error = CannotStart(program, request.folder + ": " + std::strerror(failure));
      return started;
    }
  }

  std::vector<char*> argv;
  argv.reserve(request.arguments.size() + 1);
  for (const std::string& argument : request.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with default dispositions and no blocked signal, as a
  // program started from a shell does.
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  const sigset_t ignored = IgnoredSignals();
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&attributes, &ignored);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  if (request.ownProcessGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);
  const std::string path = ExecutablePath(program, request.folder);
  const bool searchPath = path.find('/') == std::string::npos;
  const int failure = searchPath
      ? posix_spawnp(&started.pid, path.c_str(), actions.get(), &attributes, argv.data(), environ)
      : posix_spawn(&started.pid, path.c_str(), actions.get(), &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (stdoutFd >= 0) close(stdoutFd);
  if (failure != 0) {
    started.pid = -1;
    started.error = CannotStart(program, std::strerror(failure));
  }
  return started;
}

namespace {
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return kCannotStartStatus;
}
}  // namespace

int WaitForExit(pid_t pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0) {
    if (errno != EINTR) return kCannotStartStatus;
  }
  return StatusOf(raw);
}

std::optional<int> ExitStatusIfEnded(pid_t pid) {
  int raw = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &raw, WNOHANG)) < 0) {
    if (errno != EINTR) return kCannotStartStatus;
  }
  if (ended == 0) return std::nullopt;
  return StatusOf(raw);
}

ProcessOutcome RunProcess(const ProcessRequest& request) {
  ProcessOutcome outcome;
  const StartedProcess started = StartProcess(request);
  if (!started.error.empty()) {
    outcome.startError = started.error;
    return outcome;
  }
  outcome.status = WaitForExit(started.pid);
  return outcome;
}

}  // namespace korvan
