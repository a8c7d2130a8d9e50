// The program's operator new and delete: blocks of up to 64 bytes come from
// slabs, without the general heap's header and rounding. The record tree of
// a large store is millions of such blocks (every key of every entry is one,
// 8 to 21 bytes, which the C library's heap keeps in 32 or 48), so this
// alone keeps a store about a third of its file's size smaller in memory,
// and allocates faster while it is read. Larger blocks, and every block
// once the slabs' reserved address range is used up or could not be had, go
// to malloc. Sizes are multiples of 16, so every block keeps the alignment
// operator new promises. Freed blocks are kept for reuse by blocks of their
// size, never given back to the system. Not built with AddressSanitizer,
// which checks the heap through its own operator new.
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define WW_HEAP_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WW_HEAP_CHECKED 1
#endif
#endif

#if !defined(WW_HEAP_CHECKED) && UINTPTR_MAX > 0xFFFFFFFFu

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kStep = 16, kClasses = 4;  // 16, 32, 48, 64 bytes
constexpr std::size_t kSlab = std::size_t{1} << 20;
constexpr std::size_t kRange = std::size_t{16} << 30;  // address space only
constexpr std::size_t kSlabs = kRange / kSlab;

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
  char* next = nullptr;  // the rest of the current slab
  char* end = nullptr;
};

// All constant-initialised: operator new runs before any constructor.
SizeClass classes[kClasses];
std::atomic<char*> base{nullptr};
std::atomic<int> state{0};  // 0 not yet tried, 1 reserving, 2 ready, 3 none to be had
std::atomic<std::size_t> slabsTaken{0};
unsigned char slabClass[kSlabs];  // 1 + the size class of a slab in use

char* reserved() noexcept {
  int s = state.load(std::memory_order_acquire);
  if (s == 2) return base.load(std::memory_order_relaxed);
  if (s == 3) return nullptr;
  int expected = 0;
  if (state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
#ifdef _WIN32
    void* p = VirtualAlloc(nullptr, kRange, MEM_RESERVE, PAGE_NOACCESS);
#else
    void* p = ::mmap(nullptr, kRange, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) p = nullptr;
#endif
    base.store(static_cast<char*>(p), std::memory_order_relaxed);
    state.store(p ? 2 : 3, std::memory_order_release);
    return static_cast<char*>(p);
  }
  while ((s = state.load(std::memory_order_acquire)) == 1) std::this_thread::yield();
  return s == 2 ? base.load(std::memory_order_relaxed) : nullptr;
}

// A new slab of the reserved range made usable, or null.
char* takeSlab(std::size_t sizeClass) noexcept {
  char* b = reserved();
  if (!b) return nullptr;
  const std::size_t i = slabsTaken.fetch_add(1, std::memory_order_relaxed);
  if (i >= kSlabs) return nullptr;
  char* slab = b + i * kSlab;
#ifdef _WIN32
  if (!VirtualAlloc(slab, kSlab, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
#else
  if (::mprotect(slab, kSlab, PROT_READ | PROT_WRITE) != 0) return nullptr;
#endif
  slabClass[i] = static_cast<unsigned char>(sizeClass + 1);
  return slab;
}

void* smallBlock(std::size_t n) noexcept {
  const std::size_t c = (n - 1) / kStep;
  const std::size_t size = (c + 1) * kStep;
  SizeClass& k = classes[c];
  k.lock.lock();
  void* p = k.free;
  if (p) {
    k.free = *static_cast<void**>(p);
  } else {
    if (static_cast<std::size_t>(k.end - k.next) < size) {
      char* slab = takeSlab(c);
      if (!slab) {
        k.lock.unlock();
        return nullptr;
      }
      k.next = slab;
      k.end = slab + kSlab;
    }
    p = k.next;
    k.next += size;
  }
  k.lock.unlock();
  return p;
}

// True (and the block kept for reuse) when p is a slab's block.
bool freeSmall(void* p) noexcept {
  char* b = base.load(std::memory_order_relaxed);
  const auto at = reinterpret_cast<std::uintptr_t>(p), from = reinterpret_cast<std::uintptr_t>(b);
  if (!b || at < from || at - from >= kRange) return false;
  SizeClass& k = classes[slabClass[(at - from) / kSlab] - 1];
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
  if (n - 1 < kStep * kClasses)
    if (void* p = smallBlock(n)) return p;
  return largeBlock(n);
}

void operator delete(void* p) noexcept {
  if (p && !freeSmall(p)) std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

#endif
