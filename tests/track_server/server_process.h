#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace track_server_test {

using namespace std::chrono_literals;

// The built track_server program run as a child process, its standard
// output and error read through pipes.
class ServerProcess {
 public:
  // Starts the program; cwd empty keeps the test's working folder.
  ServerProcess(const std::vector<std::string>& args, const std::filesystem::path& cwd = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Reads standard output until a whole line arrives; empty on timeout or end.
  std::string read_line(std::chrono::milliseconds timeout = 20s);

  // Waits for the program to end by itself; -1 on timeout, else the exit
  // status, or 128 + the signal that ended it.
  int wait(std::chrono::milliseconds timeout = 20s);

  // SIGTERM, then waits; returns as wait() does.
  int stop(std::chrono::milliseconds timeout = 20s);

  std::string all_stdout() const { return out_; }
  std::string drain_stderr();

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
  std::size_t out_used_ = 0;
  int status_ = -1;
};

// Sends bytes on a fresh loopback connection and returns the answer read
// until its head is complete, the server closes, or the timeout passes.
std::string raw_exchange(int port, const std::string& bytes, std::chrono::milliseconds timeout = 10s);

// A client of the server's event channel, as an open page keeps one: it
// asks for /events and collects what arrives.
class EventStream {
 public:
  explicit EventStream(int port);
  ~EventStream();
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  // Reads until the text has arrived (true) or the timeout passes.
  bool wait_for(const std::string& text, std::chrono::milliseconds timeout = 10s);
  const std::string& received() const { return received_; }

 private:
  int fd_ = -1;
  std::string received_;
};

}  // namespace track_server_test
