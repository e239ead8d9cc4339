#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bar_cache.h"
#include "budget_cache.h"
#include "file_reader.h"
#include "gene_file.h"
#include "track_drawing.h"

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
// cached by session name and region asked for, together with the stamps of
// the session file and of the files drawn: a page whose files are
// unchanged is served from the cache, a changed one (or any request with
// reload) is read again.
class SessionStore {
 public:
  explicit SessionStore(std::string sessions_dir, StoreLimits limits = {}, BarCacheLimits bar_limits = {});

  // region: the "region=" of the request, which a genome session shows
  // instead of its own.
  Page show(std::string_view name, bool reload, const std::optional<std::string>& region = std::nullopt);

 private:
  struct Entry {
    FileStamps stamps;  // the session file first
    Page page;
  };

  Page render(std::string_view name, const std::string& path, const std::optional<std::string>& region,
              FileStamps& stamps);

  const std::string sessions_dir_;
  const StoreLimits limits_;
  BarCache bars_;
  GeneCache genes_;
  BudgetCache<Entry> pages_;
};

}  // namespace track_server
