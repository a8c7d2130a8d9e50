// Work over independent records spread across the machine's cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ww {

// Calls body(begin, end) for consecutive ranges that together cover
// [0, count), on this thread and up to one more thread per further core.
// Ranges are handed out in small batches as threads become free, so a core
// that another program is using does not hold the rest back. The calls must
// touch nothing the others touch; results are the same in any order. The
// first exception thrown is rethrown here once every thread has stopped.
template <class Body>
void forRanges(std::size_t count, std::size_t batch, Body&& body) {
  batch = std::max<std::size_t>(batch, 1);
  const std::size_t batches = (count + batch - 1) / batch;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(cores, batches) > 1 ? std::min(cores, batches) - 1 : 0;
  if (helpers == 0) {
    if (count) body(std::size_t{0}, count);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto run = [&] {
    try {
      for (;;) {
        if (stop.load(std::memory_order_relaxed)) return;
        const std::size_t b = next.fetch_add(1, std::memory_order_relaxed);
        if (b >= batches) return;
        body(b * batch, std::min(count, (b + 1) * batch));
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
      stop = true;
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  try {
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(run);
  } catch (...) {
    // No thread to be had: the threads that did start and this one share
    // the work.
  }
  run();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ww
