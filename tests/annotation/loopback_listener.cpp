#include "loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvan::testing {

namespace {
// Short polls let Serve see stopping_ soon after the destructor sets it, so the join does not wait
// long.
constexpr int kPollMilliseconds = 20;
}  // namespace

LoopbackListener::LoopbackListener() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays 0 from the zero-initialised address, so bind takes any free port and
  // getsockname reads it back.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(socket_, 8) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackListener::~LoopbackListener() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  // The socket is closed only after the join, so Serve never polls a closed descriptor.
  if (socket_ >= 0) ::close(socket_);
}

std::string LoopbackListener::address() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackListener::received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void LoopbackListener::Serve() {
  while (!stopping_) {
    pollfd waiting{socket_, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
    const int connection = ::accept(socket_, nullptr, nullptr);
    if (connection < 0) continue;
    // Reads what the client sends until it stops for a moment, then hangs
    // up without an answer.
    char buffer[4096];
    pollfd reading{connection, POLLIN, 0};
    while (!stopping_ && ::poll(&reading, 1, kPollMilliseconds * 5) > 0) {
      const ssize_t got = ::read(connection, buffer, sizeof buffer);
      if (got <= 0) break;
      // The lock is taken per chunk, so received() can read the buffer while a connection is still
      // sending.
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(connection);
  }
}

}  // namespace korvan::testing
