#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "file_reader.h"

namespace track_server {

struct StoreLimits {
  std::size_t max_file_bytes = 1 << 20;  // read at most this much of a session file
  std::size_t max_cached_page = 4 << 20;
  std::size_t cache_budget = 32 << 20;   // total bytes of cached pages
};

struct Page {
  int status = 200;
  std::shared_ptr<const std::string> html;
};

// Answers session requests from the sessions folder. Rendered pages are
// cached by session name together with the stamp of the file they came
// from: an unchanged file is served from the cache, a changed one (or any
// request with reload) is read again.
class SessionStore {
 public:
  explicit SessionStore(std::string sessions_dir, StoreLimits limits = {});

  Page show(std::string_view name, bool reload);

 private:
  struct Entry {
    FileStamp stamp;
    Page page;
    std::list<std::string>::iterator age;
  };

  Page render(std::string_view name, const std::string& path, FileStamp& stamp) const;
  void remember(const std::string& name, const FileStamp& stamp, const Page& page);
  void forget_locked(const std::string& name);

  const std::string sessions_dir_;
  const StoreLimits limits_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> cache_;
  std::list<std::string> oldest_first_;
  std::size_t cached_bytes_ = 0;
};

}  // namespace track_server
