/*
 * Identifies what listens on a display-server port by sending one HTTP/1.0 GET for "/" over
 * loopback and reading only the head of the reply. The Server header tells whether it is the
 * display server, and the percent-encoded sessions-folder header tells which folder it serves.
 * HolderOf compares that folder with ServedFolder of our own sessions folder, so both must be
 * normalized the same way. WaitForDisplayServer repeats the ask while a server is still starting.
 */
#include "browser/display_server_check.h"

#include <filesystem>
#include <thread>

#include "browser/loopback_http.h"
#include "browser/session_url.h"
#include "text/text.h"

namespace korvan {
namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(100);
constexpr auto kAskTimeout = std::chrono::milliseconds(500);

// Returns -1 for a character that is not a hex digit.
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
    // An escape needs two more characters after the '%', so a '%' near the end, or one followed by
    // a non-hex character, is copied literally.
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

// A reply that is not HTTP leaves answered false. Header lines are read from after the status line
// up to the first empty line. A line without a colon is skipped, and a repeated header keeps its
// last value.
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
      // The trimmed value must equal kServerName exactly; a value with anything appended does not
      // count.
      if (EqualsNoCase(name, "Server")) answer.trackServer = value == kServerName;
      if (EqualsNoCase(name, kSessionsFolderHeader)) answer.sessionsFolder = PercentDecoded(value);
    }
    start = end;
  }
  return answer;
}

}  // namespace

DisplayServerAnswer AskDisplayServer(int port, std::chrono::milliseconds timeout) {
  const std::string request = "GET / HTTP/1.0\r\nHost: " + std::string(kDisplayServerHost) + ":" +
                              std::to_string(port) + "\r\nConnection: close\r\n\r\n";
  const LoopbackReply reply = LoopbackExchange(port, request, timeout);
  // A reply that did not answer gives all-false fields, but connected is copied either way. This
  // lets HolderOf tell a silent listener, which counts as OtherProgram, from a free port.
  DisplayServerAnswer answer = reply.answered ? ParseHead(reply.head) : DisplayServerAnswer{};
  answer.connected = reply.connected;
  return answer;
}

DisplayServerAnswer WaitForDisplayServer(int port, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + patience;
  for (;;) {
    const DisplayServerAnswer answer = AskDisplayServer(port, kAskTimeout);
    // Returns when less than a whole retry interval remains, so the wait can pass the patience by
    // less than one ask's 500 ms timeout.
    if (answer.answered || Clock::now() + kRetryInterval >= deadline) return answer;
    std::this_thread::sleep_for(kRetryInterval);
  }
}

std::string ServedFolder(const std::string& sessionsFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  // weakly_canonical resolves links in the part of the path that exists; on an error the absolute
  // path is kept.
  fs::path path = fs::absolute(sessionsFolder, error);
  if (auto resolved = fs::weakly_canonical(path, error); !error) path = resolved;
  path = path.lexically_normal();
  // A trailing separator leaves an empty filename, so "/data/sessions/" becomes "/data/sessions",
  // while the root "/" stays as it is.
  if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
  return path.string();
}

PortHolder HolderOf(const DisplayServerAnswer& answer, const std::string& sessionsFolder) {
  // A folder the server did not report is nullopt, which never equals a string, so it counts as
  // another installation.
  if (!answer.connected) return PortHolder::Nobody;
  if (!answer.trackServer) return PortHolder::OtherProgram;
  if (answer.sessionsFolder == ServedFolder(sessionsFolder)) return PortHolder::Ours;
  return PortHolder::OtherInstallation;
}

}  // namespace korvan
