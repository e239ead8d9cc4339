#include "server_process.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn so the child gets the test's environment.
extern char** environ;

namespace track_server_test {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0, so poll gets a timeout that returns at once when the deadline has passed.
int ms_left(Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Appends what is ready on fd; false at end of file or error.
bool read_some(int fd, std::string& into, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  // A poll timeout or poll error counts as "nothing yet" and keeps reading alive; only a read of 0
  // bytes or a read error returns false.
  if (::poll(&p, 1, timeout_ms) <= 0) return true;
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof(buf));
  if (n <= 0) return false;
  into.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
  int out[2];
  int err[2];
  // Thanks to O_CLOEXEC the original pipe ends close on exec, and only the dup2 copies stay open
  // in the child as its stdout and stderr.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  // argv holds pointers into argv_text's strings, so argv_text must live until posix_spawn
  // returns.
  std::vector<std::string> argv_text{TRACK_SERVER_EXE};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  // The parent closed its write ends above, so reads hit end of file once the child side closes.
  out_fd_ = out[0];
  err_fd_ = err[0];
  if (rc != 0) throw std::runtime_error("cannot start " TRACK_SERVER_EXE);
}

ServerProcess::~ServerProcess() {
  // Only a child not yet reaped is stopped; if SIGTERM does not end it within 10 s, it gets
  // SIGKILL and is reaped.
  if (status_ < 0 && pid_ > 0 && stop(10s) < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(out_fd_);
  ::close(err_fd_);
}

// out_ keeps all text and out_used_ marks what was handed out: with out_ "a\nb" and out_used_ 0
// the call returns "a" and sets out_used_ to 2, and "b" waits for its newline.
std::string ServerProcess::read_line(std::chrono::milliseconds timeout) {
  auto until = Clock::now() + timeout;
  while (true) {
    auto nl = out_.find('\n', out_used_);
    if (nl != std::string::npos) {
      std::string line = out_.substr(out_used_, nl - out_used_);
      out_used_ = nl + 1;
      return line;
    }
    // A partial line at timeout or end of file stays in out_ and the call returns empty.
    if (Clock::now() >= until || !read_some(out_fd_, out_, ms_left(until))) return {};
  }
}

int ServerProcess::wait(std::chrono::milliseconds timeout) {
  if (status_ >= 0) return status_;
  auto until = Clock::now() + timeout;
  while (true) {
    int raw = 0;
    pid_t r = ::waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      // A signal gives 128 plus its number, so SIGTERM (15) gives 143.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      // Keep what the program wrote last.
      std::size_t before;
      // Keeps reading until a 50 ms poll brings nothing new or the pipe ends.
      do {
        before = out_.size();
      } while (read_some(out_fd_, out_, 50) && out_.size() > before);
      return status_;
    }
    // On timeout status_ stays -1, so a later wait or stop can still reap the child.
    if (Clock::now() >= until) return -1;
    std::this_thread::sleep_for(10ms);
  }
}

int ServerProcess::stop(std::chrono::milliseconds timeout) {
  // SIGTERM goes only to a child not yet reaped, so a reaped pid is not signalled.
  if (status_ < 0) ::kill(pid_, SIGTERM);
  return wait(timeout);
}

// Nothing is kept between calls, so each call returns only what arrived since the last one, read
// until 50 ms pass quietly or the pipe ends.
std::string ServerProcess::drain_stderr() {
  std::string text;
  std::size_t before;
  do {
    before = text.size();
  } while (read_some(err_fd_, text, 50) && text.size() > before);
  return text;
}

// A failed connect gives an empty answer; reading stops at the first "\r\n\r\n", so any body may
// be cut short.
std::string raw_exchange(int port, const std::string& bytes, std::chrono::milliseconds timeout) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
    // The server may refuse early and close; a failed send is part of the test.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      // A send error or 0 ends sending; MSG_NOSIGNAL keeps a peer that closed from raising SIGPIPE
      // here.
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    auto until = Clock::now() + timeout;
    while (answer.find("\r\n\r\n") == std::string::npos && Clock::now() < until &&
           read_some(fd, answer, ms_left(until))) {
    }
  }
  ::close(fd);
  return answer;
}

// If connect or send fails, the constructor just returns, and wait_for then ends with false.
EventStream::EventStream(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return;
  const std::string request = "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n";
  if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return;
}

EventStream::~EventStream() { ::close(fd_); }

// received_ keeps everything read so far, so text that arrived during an earlier call matches at
// once.
bool EventStream::wait_for(const std::string& text, std::chrono::milliseconds timeout) {
  auto until = Clock::now() + timeout;
  while (received_.find(text) == std::string::npos) {
    if (Clock::now() >= until || !read_some(fd_, received_, ms_left(until))) return false;
  }
  return true;
}

}  // namespace track_server_test
