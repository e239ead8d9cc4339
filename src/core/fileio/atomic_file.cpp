#include "fileio/atomic_file.h"

#include <fcntl.h>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "paths/paths.h"

namespace korvan {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file the path finally names. A symbolic link is followed, also one
// whose file does not exist yet, so that the rename replaces the linked file
// and the link goes on pointing at the new content. Nothing for a loop.
std::optional<std::string> FinalTarget(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) return std::nullopt;
    const std::string_view linked(target, static_cast<std::size_t>(length));
    path = linked.front() == '/' ? std::string(linked) : FolderOf(path) + std::string(linked);
  }
  return std::nullopt;
}

// A file that exists is replaced only when it may be written: a file without
// any write bit stays read-only, whoever runs the workbench (root included),
// and otherwise the system's access rules for this user decide. A missing
// file may be made.
bool MayReplace(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) != 0) return errno == ENOENT;
  if (S_ISDIR(existing.st_mode) || (existing.st_mode & 0222) == 0) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The mode a newly created file would get, or the old file's mode.
mode_t ModeFor(const std::string& path) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content) {
  const auto target = FinalTarget(path);
  if (!target || !MayReplace(*target)) return false;
  const std::string pattern = FolderOf(*target) + "." + FileNameOf(*target) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, content) && ::fchmod(fd, ModeFor(*target)) == 0 && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || ::rename(name.data(), target->c_str()) != 0) {
    ::unlink(name.data());
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  content.clear();
  if (info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ok;
}

}  // namespace korvan
