#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace track_server {

// Values kept by key within a budget of bytes, the oldest dropped first; a
// value larger than max_item is not kept at all. Safe to use from several
// workers.
template <typename Value>
class BudgetCache {
 public:
  BudgetCache(std::size_t budget, std::size_t max_item) : budget_(budget), max_item_(max_item) {}

  std::optional<Value> find(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = slots_.find(key);
    if (it == slots_.end()) return std::nullopt;
    return it->second.value;
  }

  void put(const std::string& key, Value value, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    erase_locked(key);
    if (bytes > max_item_) return;
    while (used_ + bytes > budget_ && !oldest_first_.empty()) {
      std::string victim = oldest_first_.front();  // a copy: erasing frees the list's string
      erase_locked(victim);
    }
    oldest_first_.push_back(key);
    slots_.emplace(key, Slot{std::move(value), bytes, std::prev(oldest_first_.end())});
    used_ += bytes;
  }

  void erase(const std::string& key) {
    std::lock_guard lock(mutex_);
    erase_locked(key);
  }

 private:
  struct Slot {
    Value value;
    std::size_t bytes;
    std::list<std::string>::iterator age;
  };

  void erase_locked(const std::string& key) {
    auto it = slots_.find(key);
    if (it == slots_.end()) return;
    used_ -= it->second.bytes;
    oldest_first_.erase(it->second.age);
    slots_.erase(it);
  }

  const std::size_t budget_;
  const std::size_t max_item_;
  std::mutex mutex_;
  std::unordered_map<std::string, Slot> slots_;
  std::list<std::string> oldest_first_;
  std::size_t used_ = 0;
};

}  // namespace track_server
