// The program's operator new and delete: blocks of up to 4,064 bytes come
// from runs of blocks of one size, without the general heap's header and
// rounding. The record tree of a large store is millions of such blocks
// (every key of every entry is one, 8 to 21 bytes, which the C library's
// heap keeps in 32 or 48, and here in 8 to 32; every entry's table of keys
// another, near 2 KB), so this alone keeps a store about half its file's
// size smaller in memory, and allocates faster while it is read. Larger
// blocks, and every block once the reserved address range is used up or
// could not be had, go to malloc. Freed blocks are kept for reuse by blocks
// of their size, never given back to the system. Not built with
// AddressSanitizer, which checks the heap through its own operator new.
#include <cstdint>

#include "store/heap_checked.h"

#if !defined(WW_HEAP_CHECKED) && UINTPTR_MAX > 0xFFFFFFFFu

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <numeric>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace {

// A block of up to 8 bytes takes 8 (nothing that small needs more alignment,
// nor do compilers assume more of it), a larger one a multiple of 16 up to
// 4,064 (the alignment operator new promises). A size takes runs of whole
// 4 KB pages in turn from one reserved address range, and a table of the
// pages says which size each page's run holds. A size's runs double from
// one page up to the least that its blocks fill to the byte, so that a size
// seldom used holds a page or two, and one used a million times wastes
// nothing at a run's end.
constexpr std::size_t kClasses = 255;
constexpr std::size_t classOf(std::size_t n) { return n <= 8 ? 0 : (n - 1) / 16 + 1; }
constexpr std::size_t sizeOf(std::size_t c) { return c == 0 ? 8 : 16 * c; }
constexpr std::size_t kLargest = sizeOf(kClasses - 1);
static_assert(classOf(9) == 1 && classOf(16) == 1 && classOf(17) == 2 && classOf(kLargest) == kClasses - 1);
constexpr std::size_t kPage = 4096;
constexpr std::size_t kRange = std::size_t{16} << 30;  // address space only
// The range is made usable 2 MB at a time, and past its first few MB it is
// left to the system to back with 2 MB pages: reading a large store touches
// a few hundred MB for the first time, and a fault for each 4 KB page was
// about half the time of opening it. A small program stays on small pages.
constexpr std::size_t kCommit = std::size_t{2} << 20;
constexpr std::size_t kSmallPages = std::size_t{4} << 20;

class SpinLock {
 public:
  void lock() noexcept {
    for (int spins = 0; flag_.test_and_set(std::memory_order_acquire); ++spins)
      if (spins > 64) std::this_thread::yield();
  }
  void unlock() noexcept { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

struct alignas(64) SizeClass {
  SpinLock lock;
  void* free = nullptr;  // freed blocks, each holding the next
  char* next = nullptr;  // the rest of the current run
  char* end = nullptr;
  std::size_t run = 0;   // bytes of its last run
};

// All constant-initialised: operator new runs before any constructor.
SizeClass classes[kClasses];
std::atomic<char*> base{nullptr};
std::atomic<int> state{0};  // 0 not yet tried, 1 reserving, 2 ready, 3 none to be had
SpinLock runs;                    // guards the two below
std::size_t taken = 0;            // bytes of the range handed out as runs
std::size_t usable = 0;           // bytes of the range made usable
unsigned char pageClass[kRange / kPage];  // 1 + the size class of a page's run

char* reserved() noexcept {
  int s = state.load(std::memory_order_acquire);
  if (s == 2) return base.load(std::memory_order_relaxed);
  if (s == 3) return nullptr;
  int expected = 0;
  if (state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
    // One commit step more, so that the range can start on a 2 MB boundary.
#ifdef _WIN32
    void* p = VirtualAlloc(nullptr, kRange + kCommit, MEM_RESERVE, PAGE_NOACCESS);
#else
    void* p = ::mmap(nullptr, kRange + kCommit, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) p = nullptr;
#endif
    if (p) {
      p = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(p) + kCommit - 1) & ~(kCommit - 1));
#if defined(MADV_HUGEPAGE)
      ::madvise(static_cast<char*>(p) + kSmallPages, kRange - kSmallPages, MADV_HUGEPAGE);
#endif
    }
    base.store(static_cast<char*>(p), std::memory_order_relaxed);
    state.store(p ? 2 : 3, std::memory_order_release);
    return static_cast<char*>(p);
  }
  while ((s = state.load(std::memory_order_acquire)) == 1) std::this_thread::yield();
  return s == 2 ? base.load(std::memory_order_relaxed) : nullptr;
}

// A new run of `bytes` (whole pages) for a size class, or null.
char* takeRun(std::size_t sizeClass, std::size_t bytes) noexcept {
  char* b = reserved();
  if (!b) return nullptr;
  runs.lock();
  char* run = nullptr;
  while (usable < taken + bytes && usable < kRange) {
#ifdef _WIN32
    if (!VirtualAlloc(b + usable, kCommit, MEM_COMMIT, PAGE_READWRITE)) break;
#else
    if (::mprotect(b + usable, kCommit, PROT_READ | PROT_WRITE) != 0) break;
#endif
    usable += kCommit;
  }
  if (usable >= taken + bytes) {
    run = b + taken;
    for (std::size_t i = taken / kPage; i < (taken + bytes) / kPage; ++i)
      pageClass[i] = static_cast<unsigned char>(sizeClass + 1);
    taken += bytes;
  }
  runs.unlock();
  return run;
}

void* smallBlock(std::size_t n) noexcept {
  const std::size_t c = classOf(n);
  const std::size_t size = sizeOf(c);
  SizeClass& k = classes[c];
  k.lock.lock();
  void* p = k.free;
  if (p) {
    k.free = *static_cast<void**>(p);
  } else {
    if (static_cast<std::size_t>(k.end - k.next) < size) {
      const std::size_t filled = size * kPage / std::gcd(size, kPage);
      const std::size_t bytes = std::min(filled, k.run ? 2 * k.run : kPage);
      char* run = takeRun(c, bytes);
      if (!run) {
        k.lock.unlock();
        return nullptr;
      }
      k.run = bytes;
      k.next = run;
      k.end = run + bytes / size * size;
    }
    p = k.next;
    k.next += size;
  }
  k.lock.unlock();
  return p;
}

// True (and the block kept for reuse) when p is a run's block.
bool freeSmall(void* p) noexcept {
  char* b = base.load(std::memory_order_relaxed);
  const auto at = reinterpret_cast<std::uintptr_t>(p), from = reinterpret_cast<std::uintptr_t>(b);
  if (!b || at < from || at - from >= kRange) return false;
  SizeClass& k = classes[pageClass[(at - from) / kPage] - 1];
  k.lock.lock();
  *static_cast<void**>(p) = k.free;
  k.free = p;
  k.lock.unlock();
  return true;
}

void* largeBlock(std::size_t n) {
  for (;;) {
    if (void* p = std::malloc(n ? n : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

// The other forms (arrays, nothrow) reach these; the aligned forms keep the
// library's own, which never pass through here.
void* operator new(std::size_t n) {
  if (n - 1 < kLargest)
    if (void* p = smallBlock(n)) return p;
  return largeBlock(n);
}

void operator delete(void* p) noexcept {
  if (p && !freeSmall(p)) std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

#endif
