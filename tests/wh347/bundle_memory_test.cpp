// A bundle of a few bytes may claim any max_id; it must be refused before
// anything is allocated by that claim. This file replaces the global
// operator new of the wh347 test program with one that can hold a stretch
// of code to a byte budget: past the budget it throws std::bad_alloc at
// once, so a regression fails quickly instead of taking gigabytes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "wh347/bundle.h"

namespace {

std::atomic<bool> metering{false};
std::atomic<std::size_t> metered{0};
std::atomic<std::size_t> budget{0};

void* allocate(std::size_t n) {
  if (metering.load(std::memory_order_relaxed) && metered.fetch_add(n) + n > budget.load())
    throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

// Bytes allocated while `f` runs, with at most `limit` allowed.
template <class F>
std::size_t allocatedBy(std::size_t limit, F&& f) {
  metered = 0;
  budget = limit;
  metering = true;
  struct Stop {
    ~Stop() { metering = false; }
  } stop;
  f();
  return metered.load();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace ww {
namespace {

// The refusals below take about 3 KB.
constexpr std::size_t kBudget = 64 << 10;

TEST(BundleMemory, ClaimsOfAHugeFormAreRefusedWithinABudget) {
  const struct {
    std::string bundle, error;
  } cases[] = {
      {R"({"max_id":100000000,"pages":[{},{}]})", "missing PDF object 1"},
      {R"({"max_id":999999999,"objects":{"1":"QQ=="},"pages":[{},{}]})", "missing PDF object 2"},
      {R"({"max_id":100000000,"objects":{"100000000":"QQ==","2":"QQ=="},"pages":[{},{}]})", "missing PDF object 1"},
      {R"({"max_id":1,"objects":{"-100000":"QUFBQQ==","1":"PDwgPj4="},"pages":[{},{}]})",
       "invalid PDF object number \"-100000\""},
  };
  for (const auto& c : cases) {
    Result<checkedBundle> checked = err("not run");
    Result<std::string> pdf = err("not run");
    std::size_t used = 0;
    EXPECT_NO_THROW(used = allocatedBy(kBudget, [&] {
                      checked = checkBundle(c.bundle);
                      pdf = assembleOfficialPDF({{1, "q Q\n"}}, c.bundle);
                    }))
        << c.bundle;
    EXPECT_LT(used, kBudget) << c.bundle;
    ASSERT_FALSE(checked) << c.bundle;
    EXPECT_EQ(checked.error().message, c.error);
    ASSERT_FALSE(pdf) << c.bundle;
    EXPECT_EQ(pdf.error().message, c.error);
  }
}

TEST(BundleMemory, TheMeterSeesTheWork) {
  // Checking the embedded bundle decodes all its objects: the meter counts
  // at least their size, and a budget below that stops the check.
  std::size_t used = allocatedBy(64 << 20, [] { ASSERT_TRUE(checkBundle(officialBundle())); });
  EXPECT_GT(used, officialBundle().size() / 2);
  EXPECT_THROW(allocatedBy(used / 2, [] { (void)checkBundle(officialBundle()); }), std::bad_alloc);
}

}  // namespace
}  // namespace ww
