#include "core/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <system_error>

namespace ww {

namespace {

// The helper threads. Made on first use and never ended: a helper waits
// for work at no cost, and a process ends with its threads.
class Helpers {
 public:
  // The pool, made once with up to `count` threads (as many as can be had).
  static Helpers& get(std::size_t count) {
    static Helpers* helpers = new Helpers(count);  // never destroyed: threads may still wait on it
    return *helpers;
  }

  void run(std::size_t helpers, const std::function<void()>& work) {
    // Work that calls in from within work, on this thread or a helper, runs
    // where it is; so does the work of a second caller while one is served.
    if (inside_ || made_ == 0) {
      work();
      return;
    }
    std::unique_lock<std::mutex> one(busy_, std::try_to_lock);
    if (!one) {
      work();
      return;
    }
    inside_ = true;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      takers_ = std::min(helpers, made_);
    }
    wake_.notify_all();
    work();
    // The work is all taken: helpers that have not started need not.
    std::unique_lock<std::mutex> lock(mutex_);
    takers_ = 0;
    done_.wait(lock, [&] { return running_ == 0; });
    work_ = nullptr;
    inside_ = false;
  }

 private:
  explicit Helpers(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      try {
        std::thread([this] { serve(); }).detach();
        ++made_;
      } catch (const std::system_error&) {
        break;
      }
    }
  }

  void serve() {
    inside_ = true;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return takers_ > 0; });
      --takers_;
      ++running_;
      const std::function<void()>* work = work_;
      lock.unlock();
      (*work)();
      lock.lock();
      if (--running_ == 0) done_.notify_all();
    }
  }

  static thread_local bool inside_;
  std::mutex busy_;  // one caller's work at a time
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void()>* work_ = nullptr;
  std::size_t takers_ = 0;   // helpers still to start on work_
  std::size_t running_ = 0;  // helpers in work_
  std::size_t made_ = 0;
};

thread_local bool Helpers::inside_ = false;

}  // namespace

void runOnHelpers(std::size_t helpers, const std::function<void()>& run) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  Helpers::get(cores - 1).run(helpers, run);
}

}  // namespace ww
