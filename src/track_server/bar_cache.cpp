#include "bar_cache.h"

namespace track_server {

namespace {

std::shared_ptr<const BarRead> refused(std::string why) {
  return std::make_shared<const BarRead>(BarRead{std::nullopt, std::move(why)});
}

}  // namespace

BarEntry BarCache::get(const std::string& path) {
  auto stamp = stamp_of(path);
  if (!stamp) return {{}, refused("the file is missing or not a regular file")};
  if (auto kept = entries_.find(path); kept && kept->stamp == *stamp) return *kept;

  if (static_cast<std::size_t>(stamp->size) > limits_.max_file_bytes)
    return {*stamp, refused("the file is larger than " + std::to_string(limits_.max_file_bytes >> 20) + " MiB")};
  auto file = read_whole_file(path, limits_.max_file_bytes);
  if (!file) return {{}, refused("the file cannot be read")};
  BarEntry entry{file->stamp, std::make_shared<const BarRead>(parse_bar(std::move(file->bytes), file->size))};
  // Refusals are kept too (as small), so a bad file is not read on every view.
  std::size_t bytes = entry.read->signal ? file->size : 64;
  entries_.put(path, entry, bytes);
  return entry;
}

}  // namespace track_server
