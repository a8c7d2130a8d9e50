// Running a piece of a test with its memory bounded, for hostile input that
// must be refused without first asking for gigabytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define WW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WW_ASAN 1
#endif
#endif

#if defined(__linux__) && !defined(WW_ASAN)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <new>
#endif

namespace ww::testing {

// Whether withMemoryBound really bounds: on Linux, and not under
// AddressSanitizer, whose shadow memory takes more address space than any
// bound a test would set.
#if defined(__linux__) && !defined(WW_ASAN)
inline constexpr bool kMemoryBounded = true;
#else
inline constexpr bool kMemoryBounded = false;
#endif

// What `body` gives, run in a child process whose address space may grow by
// at most `budget` bytes; "out of memory" when an allocation fails there and
// "child failed" when it dies another way. Without kMemoryBounded, body
// simply runs here.
inline std::string withMemoryBound(std::size_t budget, const std::function<std::string()>& body) {
#if defined(__linux__) && !defined(WW_ASAN)
  int fds[2];
  if (pipe(fds) != 0) return "child failed";
  pid_t pid = fork();
  if (pid < 0) return "child failed";
  if (pid == 0) {
    close(fds[0]);
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;  // the address space in use now
    const auto limit = static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + budget);
    const rlimit bound{limit, limit};
    std::string got;
    if (pages == 0 || setrlimit(RLIMIT_AS, &bound) != 0) _exit(1);
    try {
      got = body();
    } catch (const std::bad_alloc&) {
      got = "out of memory";
    }
    for (std::size_t at = 0; at < got.size();) {
      ssize_t n = write(fds[1], got.data() + at, got.size() - at);
      if (n <= 0) _exit(1);
      at += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string got;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? got : "child failed";
#else
  (void)budget;
  return body();
#endif
}

}  // namespace ww::testing
