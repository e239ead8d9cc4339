/*
 * Binds the generic file cache to the BAR parser, so its entries hold parsed reads.
 */
#include "bar_cache.h"

namespace track_server {

namespace {

BarRead parse_bar_file(FileBytes&& file) { return parse_bar(std::move(file.bytes), file.size); }

}  // namespace

BarCache::BarCache(BarCacheLimits limits) : FileCache<BarRead>(limits, parse_bar_file) {}

}  // namespace track_server
