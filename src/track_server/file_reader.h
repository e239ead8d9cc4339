#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/types.h>

namespace track_server {

// What identifies one version of a file on disk; a change in any field means
// a cached reading is stale.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

struct FileHead {
  std::string bytes;   // at most the cap
  bool cut = false;    // the file holds more than was read
  FileStamp stamp;
};

// Stamp of a regular file; empty for anything else or on error.
std::optional<FileStamp> stamp_of(const std::string& path);

// Reads at most max_bytes from the start of a regular file. Refuses FIFOs,
// devices and folders, which could block a worker or never end.
std::optional<FileHead> read_file_head(const std::string& path, std::size_t max_bytes);

struct FileBytes {
  std::shared_ptr<unsigned char[]> bytes;  // not cleared before the read: large files come quicker
  std::size_t size = 0;
  FileStamp stamp;
};

// Reads a whole regular file, following links (a signal file may well be
// one), as large as it was when opened; empty when it is not a regular file,
// cannot be read, or is larger than max_bytes.
std::optional<FileBytes> read_whole_file(const std::string& path, std::size_t max_bytes);

struct FileRanges {
  std::vector<std::string> bytes;  // one per span asked for, shorter when the file ends first
  FileStamp stamp;                 // its size is the file's
};

// Spans (offset, length) of a regular file, following links: what a view of
// a file read by offset needs and no more. Empty when it is not a regular
// file or cannot be read.
std::optional<FileRanges> read_file_ranges(const std::string& path,
                                           const std::vector<std::pair<std::int64_t, std::size_t>>& spans);

}  // namespace track_server
