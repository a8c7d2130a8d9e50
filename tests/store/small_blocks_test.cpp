// The program's operator new (store/small_blocks.cpp): every block is as
// aligned as an object of its size may need, keeps its bytes while others
// come and go, and is reused once freed, from any thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "store/heap_checked.h"

namespace {

struct Block {
  unsigned char* p;
  std::size_t n;
  unsigned char fill;
};

Block take(std::size_t n, unsigned char fill) {
  auto* p = static_cast<unsigned char*>(::operator new(n));
  std::memset(p, fill, n);
  return {p, n, fill};
}

bool intact(const Block& b) {
  for (std::size_t i = 0; i < b.n; ++i)
    if (b.p[i] != b.fill) return false;
  return true;
}

// Blocks of every size up to past the largest served from runs, taken,
// half freed and taken again: each aligned for its size (up to 8 bytes to 8,
// else to 16) and none overwritten by another.
void churn(unsigned seed, std::size_t rounds, bool& ok) {
  std::vector<Block> blocks;
  unsigned char fill = static_cast<unsigned char>(seed);
  for (std::size_t round = 0; round < rounds; ++round) {
    for (std::size_t n = 1; n <= 4200; n += n < 100 ? 1 : 37) {
      Block b = take(n, ++fill);
      const std::uintptr_t need = n <= 8 ? 8 : 16;
      if (reinterpret_cast<std::uintptr_t>(b.p) % need != 0) ok = false;
      blocks.push_back(b);
    }
    for (std::size_t i = round % 2; i < blocks.size(); i += 2) {
      if (!intact(blocks[i])) ok = false;
      ::operator delete(blocks[i].p);
      blocks[i].p = nullptr;
    }
    std::erase_if(blocks, [](const Block& b) { return b.p == nullptr; });
  }
  for (const Block& b : blocks) {
    if (!intact(b)) ok = false;
    ::operator delete(b.p);
  }
}

TEST(SmallBlocks, AlignedAndKeptWhileOthersComeAndGo) {
  bool ok = true;
  churn(1, 6, ok);
  EXPECT_TRUE(ok);
}

TEST(SmallBlocks, AlignedAndKeptFromManyThreads) {
  constexpr int kThreads = 4;
  bool ok[kThreads] = {true, true, true, true};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { churn(static_cast<unsigned>(t * 50), 6, ok[t]); });
  for (std::thread& t : threads) t.join();
  for (bool b : ok) EXPECT_TRUE(b);
}

// A freed block is taken again by the next block of its size: a tree read,
// dropped and read again does not grow.
TEST(SmallBlocks, AFreedBlockIsReused) {
#ifdef WW_HEAP_CHECKED
  GTEST_SKIP() << "the sanitizer's heap holds freed blocks back";
#endif
  for (std::size_t n : {8u, 24u, 40u, 1744u, 4000u}) {
    void* first = ::operator new(n);
    ::operator delete(first);
    void* again = ::operator new(n);
    EXPECT_EQ(first, again) << n;
    ::operator delete(again);
  }
}

}  // namespace
