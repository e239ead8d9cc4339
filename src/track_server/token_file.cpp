/*
 * Finds, creates and removes the file that holds the token a show request must carry.
 * token_file_path picks a folder from the environment and names the file by the port and a hash of
 * the served folder. make_token draws random hex digits. write_token_file prepares a private
 * folder and replaces the file by renaming a fresh one. remove_token_file deletes the file only
 * while it still holds this server's token, compared with same_token.
 */
#include "token_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "file_reader.h"

namespace track_server {

namespace {

constexpr std::size_t kTokenBytes = 32;

std::optional<std::string> env_folder(const char* name) {
  const char* v = std::getenv(name);
  // An unset, empty or relative value is ignored, so the next candidate is tried.
  if (!v || v[0] != '/') return std::nullopt;
  return std::string(v);
}

// The folder must exist as ours and let nobody else in.
std::string ensure_private_folder(const std::string& folder) {
  std::error_code ec;
  // Errors while creating the parents are ignored here; the mkdir below reports any failure.
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
  // An existing folder is accepted at this point and checked next.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder + ": " + std::strerror(errno);
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the folder's place is not a directory and
  // is refused.
  if (::lstat(folder.c_str(), &st) != 0) return folder + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return folder + " is not a folder of this account";
  // Group or other permission bits on a folder this account owns are cleared rather than refused.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return folder + ": " + std::strerror(errno);
  return {};
}

// Names the installation in a file name of fixed length.
std::string folder_id(std::string_view folder) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : folder) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  constexpr char kHex[] = "0123456789abcdef";
  std::string id(16, '0');
  // Digits are written from the right, so the hash's lowest nibble ends the id and its highest
  // nibble starts it.
  for (std::size_t i = id.size(); i-- > 0; hash >>= 4) id[i] = kHex[hash & 0xF];
  return id;
}

}  // namespace

std::optional<std::string> token_file_path(int port, const std::string& served_folder) {
  auto base = env_folder("XDG_RUNTIME_DIR");
  // The order of preference is the runtime folder, then the config folder, then HOME plus
  // "/.config". With none of them set there is no path.
  if (!base) base = env_folder("XDG_CONFIG_HOME");
  if (!base) {
    auto home = env_folder("HOME");
    if (!home) return std::nullopt;
    base = *home + "/.config";
  }
  return *base + "/korvan/track_server-" + std::to_string(port) + "-" + folder_id(served_folder) + ".token";
}

std::string make_token() {
  unsigned char bytes[kTokenBytes];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may return fewer bytes than asked for, so the loop fills the rest. EINTR retries,
    // and any other error or a zero result throws.
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("no random bytes for the token");
    got += static_cast<std::size_t>(n);
  }
  constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 0xF];
  }
  return token;
}

std::string write_token_file(const std::string& path, const std::string& token) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (std::string why = ensure_private_folder(folder); !why.empty()) return why;
  // A random suffix keeps two servers writing at once from sharing a temp file. O_EXCL with
  // O_NOFOLLOW refuses any file or link that already has that name.
  const std::string temp = path + "." + make_token().substr(0, 12) + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return temp + ": " + std::strerror(errno);
  const std::string text = token + "\n";
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // close always runs, and a failed close also counts as a failed write.
  ok = ::close(fd) == 0 && ok;
  // rename replaces the old file in one step, so a reader sees either the old token or the whole
  // new one.
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return why;
  }
  return {};
}

void remove_token_file(const std::string& path, const std::string& token) {
  // 256 bytes holds the 65 that were written. A missing or unreadable file is left alone.
  auto head = read_file_head(path, 256);
  if (head && same_token(head->bytes, token + "\n")) ::unlink(path.c_str());
}

bool same_token(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Every byte is visited whatever the differences, and the result is checked only at the end.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace track_server
