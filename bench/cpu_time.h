// The clock the document and review benchmarks read.
#pragma once

#include <time.h>

namespace ww::bench {

// CPU time of this thread in seconds: the machine may be shared, so wall
// time would count other programs.
inline double cpuNow() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace ww::bench
