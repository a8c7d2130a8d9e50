// Work over independent records spread across the machine's cores.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace ww {

// Calls run() on this thread and on up to `helpers` threads kept for the
// process's life, and returns once every call has returned. Threads are
// made once, not per call: making one costs far more under Wine than the
// work of a small batch. run() must return only when no work is left, so
// that helpers that have not started yet need not. Should another call be
// running (from another thread), or no thread be had, run() is called here
// alone. run() must not throw.
void runOnHelpers(std::size_t helpers, const std::function<void()>& run);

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
  runOnHelpers(helpers, run);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ww
