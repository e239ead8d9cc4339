#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "budget_cache.h"
#include "file_reader.h"

namespace track_server {

struct FileCacheLimits {
  std::size_t max_file_bytes = std::size_t{1} << 30;  // a larger file is refused, not read
  std::size_t budget_bytes = std::size_t{512} << 20;  // total of the files kept
};

// A file read once and kept by path and file identity, as sessions are: a
// file rewritten since (another stamp) is read again, and the oldest files
// go first when the budget is spent. Read is what a parse makes of the
// bytes; one with a non-empty "error" is a refusal, kept too (as small), so
// a bad file is not read on every view.
template <typename Read>
class FileCache {
 public:
  struct Entry {
    FileStamp stamp;
    std::shared_ptr<const Read> read;
  };
  using Parse = Read (*)(FileBytes&& file);

  FileCache(FileCacheLimits limits, Parse parse)
      : limits_(limits), parse_(parse), entries_(limits.budget_bytes, limits.budget_bytes) {}

  // The file as read, or why it cannot be.
  Entry get(const std::string& path) {
    auto stamp = stamp_of(path);
    if (!stamp) return {{}, refused("the file is missing or not a regular file")};
    if (auto kept = entries_.find(path); kept && kept->stamp == *stamp) return *kept;

    if (static_cast<std::size_t>(stamp->size) > limits_.max_file_bytes)
      return {*stamp, refused("the file is larger than " + std::to_string(limits_.max_file_bytes >> 20) + " MiB")};
    auto file = read_whole_file(path, limits_.max_file_bytes);
    if (!file) return {{}, refused("the file cannot be read")};
    const FileStamp read_stamp = file->stamp;
    const std::size_t size = file->size;
    Entry entry{read_stamp, std::make_shared<const Read>(parse_(std::move(*file)))};
    entries_.put(path, entry, entry.read->error.empty() ? size : 64);
    return entry;
  }

 private:
  static std::shared_ptr<const Read> refused(std::string why) {
    auto read = std::make_shared<Read>();
    read->error = std::move(why);
    return read;
  }

  const FileCacheLimits limits_;
  const Parse parse_;
  BudgetCache<Entry> entries_;
};

}  // namespace track_server
