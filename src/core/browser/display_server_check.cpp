#include "browser/display_server_check.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "browser/session_url.h"
#include "text/text.h"

namespace korvan {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxHeadBytes = 16 * 1024;
constexpr auto kRetryInterval = std::chrono::milliseconds(100);
constexpr auto kAskTimeout = std::chrono::milliseconds(500);

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for the socket to become ready for the events; false on timeout.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  pollfd entry{fd, events, 0};
  int ready = 0;
  while ((ready = poll(&entry, 1, MillisecondsLeft(deadline))) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

class Socket {
 public:
  Socket() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool Connect(const Socket& socket, int port, Clock::time_point deadline) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, std::string(kDisplayServerHost).c_str(), &address.sin_addr);
  if (connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINPROGRESS || !WaitFor(socket.fd(), POLLOUT, deadline)) return false;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool SendAll(const Socket& socket, const std::string& bytes, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t wrote = send(socket.fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote > 0) {
      sent += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && errno == EAGAIN && WaitFor(socket.fd(), POLLOUT, deadline)) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// The status line and headers, up to the empty line that ends them.
std::string ReadHead(const Socket& socket, Clock::time_point deadline) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes) {
    if (!WaitFor(socket.fd(), POLLIN, deadline)) break;
    const ssize_t got = recv(socket.fd(), buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  return head;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The server sends the folder with %XX escapes, so any path fits a header.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

DisplayServerAnswer ParseHead(std::string_view head) {
  DisplayServerAnswer answer;
  if (!StartsWith(head, "HTTP/")) return answer;
  answer.answered = true;
  std::size_t start = head.find("\r\n");
  while (start != std::string_view::npos && start + 2 < head.size()) {
    start += 2;
    const std::size_t end = head.find("\r\n", start);
    const std::string_view line = head.substr(start, end - start);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view name = line.substr(0, colon);
      const std::string_view value = Trim(line.substr(colon + 1));
      if (EqualsNoCase(name, "Server")) answer.trackServer = value == kServerName;
      if (EqualsNoCase(name, kSessionsFolderHeader)) answer.sessionsFolder = PercentDecoded(value);
    }
    start = end;
  }
  return answer;
}

// As the server names its folder: absolute, links resolved, no final '/'.
std::string AbsoluteFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = fs::absolute(folder, error);
  if (auto resolved = fs::weakly_canonical(path, error); !error) path = resolved;
  path = path.lexically_normal();
  if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
  return path.string();
}

}  // namespace

DisplayServerAnswer AskDisplayServer(int port, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  Socket socket;
  if (socket.fd() < 0 || !Connect(socket, port, deadline)) return {};
  const std::string request = "GET / HTTP/1.0\r\nHost: " + std::string(kDisplayServerHost) + ":" +
                              std::to_string(port) + "\r\nConnection: close\r\n\r\n";
  if (!SendAll(socket, request, deadline)) return {};
  return ParseHead(ReadHead(socket, deadline));
}

DisplayServerAnswer WaitForDisplayServer(int port, std::chrono::milliseconds patience) {
  const auto deadline = Clock::now() + patience;
  for (;;) {
    const DisplayServerAnswer answer = AskDisplayServer(port, kAskTimeout);
    if (answer.answered || Clock::now() + kRetryInterval >= deadline) return answer;
    std::this_thread::sleep_for(kRetryInterval);
  }
}

std::optional<std::string> ForeignServerMessage(const Installation& installation,
                                                const DisplayServerAnswer& answer) {
  if (!answer.trackServer || !answer.sessionsFolder) return std::nullopt;
  if (*answer.sessionsFolder == AbsoluteFolder(installation.sessionsFolder)) return std::nullopt;
  return Sprintf(kServerPortTakenMessage, installation.serverPort, answer.sessionsFolder->c_str());
}

}  // namespace korvan
