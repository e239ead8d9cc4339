#pragma once

#include "bar_file.h"
#include "file_cache.h"

namespace track_server {

using BarCacheLimits = FileCacheLimits;

// Signal files kept by path and stamp within a budget of their bytes.
class BarCache : public FileCache<BarRead> {
 public:
  explicit BarCache(BarCacheLimits limits = {});
};

using BarEntry = BarCache::Entry;

}  // namespace track_server
