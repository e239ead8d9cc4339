#pragma once
// Independent items shared out to threads: each thread takes the next item
// not yet taken, so no item's result may depend on which thread ran it. The
// first exception thrown stops the others from taking more and is rethrown
// once all have stopped.
//
//   ForEachInParallel(n, 0, [&](std::size_t i) { results[i] = Work(i); });
//   // State kept per thread (a reader, a buffer): MAKE runs once on each.
//   ForEachInParallelWith(n, 0, [&] { Buffer b; return [&, b](std::size_t i) mutable { ... }; });

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvan::tools {

// THREADS 0 means one per core; never more threads than items.
template <typename MakeWork>
void ForEachInParallelWith(std::size_t count, unsigned threads, MakeWork make) {
  if (threads == 0) threads = std::max(1U, std::thread::hardware_concurrency());
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    try {
      auto work = make();
      for (std::size_t i = next++; i < count; i = next++) work(i);
    } catch (...) {
      const std::lock_guard lock(failureLock);
      if (!failure) failure = std::current_exception();
      next = count;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads && t < count; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
  if (failure) std::rethrow_exception(failure);
}

inline void ForEachInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
  ForEachInParallelWith(count, threads, [&] { return work; });
}

}  // namespace korvan::tools
