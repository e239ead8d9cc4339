/*
 * Sends a display-server page a new address over the loopback interface. DisplayServerPortOf
 * accepts only session addresses of the display server. ShowTokenPath and ReadToken locate and
 * check the per-account token file that the server wrote for this port and sessions folder.
 * ShowInOpenPage sends that token and the address in a single POST to "/show" and succeeds only on
 * status 200. Without a readable token, no connection is made at all.
 */
#include "browser/open_page.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "browser/loopback_http.h"
#include "browser/session_url.h"
#include "fileio/atomic_file.h"
#include "text/text.h"

namespace korvan {
namespace {

// The server waits up to a second for the page to take the address.
constexpr auto kShowTimeout = std::chrono::milliseconds(3000);
// A token counts only if, once trimmed, it is exactly this many hexadecimal digits.
constexpr std::size_t kTokenLength = 64;

// A relative value counts as unset, so ShowTokenPath moves on to the next variable instead of
// building a path against the current directory.
std::optional<std::string> AbsoluteFolderFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

// Names the installation in a file name of fixed length; the display
// server names its token file the same way.
std::string FolderId(std::string_view folder) {
  // Each byte is XORed in before the multiply. The 64-bit result is printed as 16 zero-padded
  // lowercase hex digits, so the file name always has the same length.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : folder) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return Sprintf("%016llx", static_cast<unsigned long long>(hash));
}

// Nothing when no base folder can be found, the file cannot be read, or its content is not a
// well-formed token.
std::optional<std::string> ReadToken(int port, const std::string& servedFolder) {
  const auto path = ShowTokenPath(port, servedFolder);
  std::string content;
  if (!path || !ReadWholeFile(*path, content)) return std::nullopt;
  // Trimming drops the line end the file may carry, so "abc…\n" is compared without its LF.
  const std::string_view token = Trim(content, " \t\r\n");
  if (token.size() != kTokenLength) return std::nullopt;
  for (const char c : token)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::string(token);
}

}  // namespace

std::optional<int> DisplayServerPortOf(std::string_view url) {
  const std::string origin = "http://" + std::string(kDisplayServerHost) + ":";
  if (!StartsWith(url, origin)) return std::nullopt;
  url.remove_prefix(origin.size());
  int port = 0;
  const auto [end, error] = std::from_chars(url.data(), url.data() + url.size(), port);
  // from_chars fails when no digit follows the colon or the number overflows int; 0 and anything
  // above 65535 are not ports.
  if (error != std::errc() || port <= 0 || port > 65535) return std::nullopt;
  // The digits must be followed directly by "/session?": with ":80x/session?" parsing stops at
  // 'x', and the address is refused.
  if (!StartsWith(std::string_view(end, url.data() + url.size() - end), "/session?")) return std::nullopt;
  return port;
}

// With none of the three variables set to an absolute path there is no location, and
// ShowInOpenPage then returns false.
std::optional<std::string> ShowTokenPath(int port, const std::string& servedFolder) {
  auto base = AbsoluteFolderFromEnvironment("XDG_RUNTIME_DIR");
  if (!base) base = AbsoluteFolderFromEnvironment("XDG_CONFIG_HOME");
  if (!base) {
    const auto home = AbsoluteFolderFromEnvironment("HOME");
    if (!home) return std::nullopt;
    base = *home + "/.config";
  }
  // For example, $XDG_RUNTIME_DIR/korvan/track_server-8080-ID.token, where ID is the 16 hex digits
  // of FolderId.
  return *base + "/korvan/track_server-" + std::to_string(port) + "-" + FolderId(servedFolder) + ".token";
}

bool ShowInOpenPage(int port, const std::string& servedFolder, const std::string& url) {
  const auto token = ReadToken(port, servedFolder);
  if (!token) return false;
  // The body is the bare address, and Content-Length is its byte count. With HTTP/1.0 and
  // "Connection: close", the server closes the connection after the single answer.
  const std::string request = "POST /show HTTP/1.0\r\nHost: " + std::string(kDisplayServerHost) + ":" +
                              std::to_string(port) + "\r\nAuthorization: Bearer " + *token +
                              "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(url.size()) +
                              "\r\nConnection: close\r\n\r\n" + url;
  // A refused connection or a missing answer leaves status at 0, so only a real 200 counts as
  // shown.
  return LoopbackExchange(port, request, kShowTimeout).status == 200;
}

}  // namespace korvan
