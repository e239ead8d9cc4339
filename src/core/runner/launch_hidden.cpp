#include "runner/launch_hidden.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runner/current_folder.h"

namespace korvan {
namespace {

// Runs in the grandchild after fork: only async-signal-safe calls. Reports
// a failure as an errno value through the pipe.
[[noreturn]] void ExecDetached(char* const argv[], const char* folder, int reportFd) {
  const int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    if (devNull > STDERR_FILENO) close(devNull);
  }
  // A name without '/' is looked up in PATH; a path is taken as it is.
  if (folder[0] == '\0' || chdir(folder) == 0) execvp(argv[0], argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(reportFd, &error, sizeof error);
  _exit(127);
}

}  // namespace

bool LaunchHidden(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder) {
  if (program.empty()) return false;
  // The child changes folder before the exec, so a relative path is
  // resolved now, against the folder that was current when it was named.
  return LaunchDetached(AbsoluteFromCurrentFolder(program), arguments, folder);
}

bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) {
  if (program.empty()) return false;
  // Built before the fork: the child may only make async-signal-safe calls.
  std::vector<std::string> owned;
  owned.reserve(arguments.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;

  // Double fork: the middle child leaves at once, so the program is adopted
  // by init and never becomes a zombie of ours.
  const pid_t middle = fork();
  if (middle < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (middle == 0) {
    close(report[0]);
    setsid();
    const pid_t programPid = fork();
    if (programPid == 0) ExecDetached(argv.data(), folder.c_str(), report[1]);
    _exit(programPid < 0 ? 1 : 0);
  }
  close(report[1]);

  int middleStatus = 0;
  while (waitpid(middle, &middleStatus, 0) < 0 && errno == EINTR) {
  }
  // The pipe closes without data once the exec has succeeded.
  int childError = 0;
  ssize_t got = 0;
  while ((got = read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return got == 0 && WIFEXITED(middleStatus) && WEXITSTATUS(middleStatus) == 0;
}

}  // namespace korvan
