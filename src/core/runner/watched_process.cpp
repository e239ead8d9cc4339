#include "runner/watched_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace korvan {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(40);
constexpr auto kGraceAfterTerminate = std::chrono::seconds(2);
// srun waits up to half a minute for a cancelled step before it gives up.
constexpr auto kGraceAfterRemoteCancel = std::chrono::seconds(35);

// The bytes the capture file gained since the last read, at most the last
// kLiveOutputBytes of them.
class CaptureTail {
 public:
  explicit CaptureTail(const std::string& path) : path_(path) {}
  ~CaptureTail() {
    if (fd_ >= 0) close(fd_);
  }
  std::string Read() {
    if (path_.empty()) return {};
    if (fd_ < 0) fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return {};
    struct stat info {};
    const off_t position = lseek(fd_, 0, SEEK_CUR);
    if (fstat(fd_, &info) == 0 && position >= 0 &&
        info.st_size - position > static_cast<off_t>(kLiveOutputBytes)) {
      lseek(fd_, info.st_size - static_cast<off_t>(kLiveOutputBytes), SEEK_SET);
    }
    std::string text(kLiveOutputBytes, '\0');
    std::size_t filled = 0;
    ssize_t got = 0;
    while (filled < text.size() && (got = read(fd_, text.data() + filled, text.size() - filled)) > 0) {
      filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    return text;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

std::optional<int> WaitAtMost(pid_t pid, std::chrono::steady_clock::duration patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::optional<int> status;
  while (!(status = ExitStatusIfEnded(pid)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
  }
  return status;
}

// Asks the whole group to end, kills what is left after a grace period,
// and returns the leader's exit status.
int EndGroup(pid_t leader) {
  kill(-leader, SIGTERM);
  const std::optional<int> status = WaitAtMost(leader, kGraceAfterTerminate);
  // Children that outlived the leader, or a leader that would not stop.
  kill(-leader, SIGKILL);
  return status ? *status : WaitForExit(leader);
}

}  // namespace

WatchedOutcome RunWatched(ProcessRequest request, RunMonitor& monitor, RemoteRun* remote) {
  request.ownProcessGroup = true;
  WatchedOutcome outcome;
  const StartedProcess started = StartProcess(request);
  if (!started.error.empty()) {
    outcome.process.startError = started.error;
    return outcome;
  }
  CaptureTail tail(request.stdoutPath);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (const auto status = ExitStatusIfEnded(started.pid)) {
      outcome.process.status = *status;
      monitor.Progress(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                       tail.Read());
      return outcome;
    }
    if (remote != nullptr) {
      if (const auto place = remote->NewPlace()) monitor.ShowPlace(*place);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!monitor.Progress(seconds, tail.Read())) {
      // The tool may have ended while the person was deciding: its result
      // stands, as if the request had come a moment later.
      if (const auto status = ExitStatusIfEnded(started.pid)) {
        outcome.process.status = *status;
        return outcome;
      }
      outcome.cancelled = true;
      std::optional<int> status;
      if (remote != nullptr) {
        remote->Cancel();
        status = WaitAtMost(started.pid, kGraceAfterRemoteCancel);
      }
      outcome.process.status = status ? *status : EndGroup(started.pid);
      // A tool that ignored the request and still exited 0 counts as failed.
      if (outcome.process.status == 0) outcome.process.status = 128 + SIGTERM;
      return outcome;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace korvan
