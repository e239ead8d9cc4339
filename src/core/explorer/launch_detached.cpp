#include "explorer/launch_detached.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvan {

namespace {

// Between fork and exec only async-signal-safe calls; the argument vector
// is built before the fork. An exec failure goes back through the pipe.
[[noreturn]] void ExecProgram(char* const* argv, int reportFd) {
  const int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    if (devNull > STDERR_FILENO) close(devNull);
  }
  execvp(argv[0], argv);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(reportFd, &error, sizeof error);
  _exit(127);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  // The middle child leaves at once so that init adopts the program.
  const pid_t middle = fork();
  if (middle == 0) {
    close(report[0]);
    setsid();
    const pid_t programPid = fork();
    if (programPid == 0) ExecProgram(argv.data(), report[1]);
    _exit(programPid < 0 ? 1 : 0);
  }
  close(report[1]);
  if (middle < 0) {
    close(report[0]);
    return false;
  }
  const int middleStatus = WaitFor(middle);
  // Nothing arrives before the pipe closes once the exec has succeeded.
  int childError = 0;
  ssize_t got = 0;
  while ((got = read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return got == 0 && WIFEXITED(middleStatus) && WEXITSTATUS(middleStatus) == 0;
}

}  // namespace korvan
