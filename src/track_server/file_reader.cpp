/*
 * Reads regular files through POSIX calls and takes each stamp with fstat on the open descriptor,
 * so the stamp and the bytes come from the same opened file. stamp_from gives a stamp only for a
 * regular file. Fd closes its descriptor in its destructor, so every early return releases it. All
 * three readers open, take the stamp, then read in a loop that retries on EINTR, stops at end of
 * file and fails on any other error.
 */
#include "file_reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace track_server {

namespace {

std::optional<FileStamp> stamp_from(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp s;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  // Example: 2 seconds and 5 nanoseconds give 2000000005.
  s.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return s;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is deleted so that one descriptor is never closed twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The stamp of the regular file fd has open; empty for anything else.
std::optional<FileStamp> open_stamp(const Fd& fd) {
  struct stat st {};
  // A failed open leaves -1, which is refused here, so callers need to check only the returned
  // stamp.
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) return std::nullopt;
  return stamp_from(st);
}

}  // namespace

std::optional<FileStamp> stamp_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return stamp_from(st);
}

std::optional<FileHead> read_file_head(const std::string& path, std::size_t max_bytes) {
  // O_NONBLOCK keeps the open itself from waiting on a FIFO; the fstat check
  // below then refuses it.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  // O_NOFOLLOW makes the open fail on a symbolic link, so this reader, unlike the other two, does
  // not follow links.
  auto stamp = open_stamp(fd);
  if (!stamp) return std::nullopt;

  FileHead head;
  head.stamp = *stamp;
  // One byte beyond the cap tells whether anything was left unread. The
  // buffer starts at the file's size and grows only if the file does.
  const std::size_t limit = max_bytes + 1;
  // Example: max_bytes 100 and a file of 40 bytes give a 41-byte buffer. If the file has grown, a
  // full buffer is doubled to min(101, 82) = 82 bytes.
  head.bytes.resize(std::min(limit, static_cast<std::size_t>(stamp->size) + 1));
  std::size_t got = 0;
  while (true) {
    if (got == head.bytes.size()) {
      // Once limit bytes are held, the loop stops without another read.
      if (got == limit) break;
      head.bytes.resize(std::min(limit, got * 2));
    }
    ssize_t n = ::read(fd.get(), head.bytes.data() + got, head.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Example: 101 bytes read with a cap of 100 sets cut and trims the bytes back to 100.
  head.cut = got > max_bytes;
  head.bytes.resize(head.cut ? max_bytes : got);
  return head;
}

std::optional<FileBytes> read_whole_file(const std::string& path, std::size_t max_bytes) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  auto stamp = open_stamp(fd);
  // The size check comes before the allocation, so a file that is too large is never buffered.
  if (!stamp || static_cast<std::size_t>(stamp->size) > max_bytes) return std::nullopt;

  FileBytes file;
  file.stamp = *stamp;
  const auto want = static_cast<std::size_t>(stamp->size);
  // The buffer is sized from the stamp, so growth after the open is not read.
  file.bytes.reset(new unsigned char[want]);
  while (file.size < want) {
    ssize_t n = ::read(fd.get(), file.bytes.get() + file.size, want - file.size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // cut short while being read; the stamp will differ next time
    file.size += static_cast<std::size_t>(n);
  }
  return file;
}

std::optional<FileRanges> read_file_ranges(const std::string& path,
                                           const std::vector<std::pair<std::int64_t, std::size_t>>& spans) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  auto stamp = open_stamp(fd);
  if (!stamp) return std::nullopt;

  FileRanges ranges;
  ranges.stamp = *stamp;
  for (auto [offset, length] : spans) {
    std::string& bytes = ranges.bytes.emplace_back();
    // A span that starts outside the file still gets its empty slot, so each result stays at the
    // index of its span.
    if (offset < 0 || offset >= stamp->size) continue;
    // Example: a 1000-byte file, offset 900 and length 500 give 100 bytes.
    bytes.resize(std::min<std::size_t>(length, static_cast<std::size_t>(stamp->size - offset)));
    std::size_t got = 0;
    while (got < bytes.size()) {
      ssize_t n = ::pread(fd.get(), bytes.data() + got, bytes.size() - got,
                          static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    // If the file ends early, the span is trimmed to what was read.
    bytes.resize(got);
  }
  return ranges;
}

}  // namespace track_server
