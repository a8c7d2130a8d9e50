#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/content_hash.h"

namespace ww {
namespace {

std::uint64_t digestOf(std::string_view bytes) {
  ContentHash h;
  h.update(bytes);
  return h.digest();
}

// A save hashes the pieces it hands over; the check hashes the file in
// blocks of another size: both must give one digest for one stream.
TEST(ContentHash, OneDigestHoweverTheStreamIsCut) {
  std::mt19937 rng(11);
  std::string bytes(300, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  for (std::size_t size : {0u, 1u, 7u, 8u, 63u, 64u, 65u, 130u, 300u}) {
    const std::string_view all(bytes.data(), size);
    const std::uint64_t whole = digestOf(all);
    for (std::size_t cut = 0; cut <= size; ++cut) {
      for (std::size_t cut2 = cut; cut2 <= size; cut2 += 13) {
        ContentHash h;
        h.update(all.substr(0, cut));
        h.update(all.substr(cut, cut2 - cut));
        h.update(all.substr(cut2));
        ASSERT_EQ(h.digest(), whole) << size << " cut at " << cut << " and " << cut2;
      }
    }
  }
}

// Any one byte changed, and any length changed (trailing zeros included),
// gives another digest.
TEST(ContentHash, EveryByteAndTheLengthCount) {
  std::string bytes(200, 'a');
  const std::uint64_t base = digestOf(bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (char c : {'b', '\0'}) {
      std::string changed = bytes;
      changed[i] = c;
      ASSERT_NE(digestOf(changed), base) << i;
    }
  }
  std::string zeros;
  std::uint64_t previous = digestOf(zeros);
  for (int n = 1; n <= 130; ++n) {
    zeros.push_back('\0');
    const std::uint64_t d = digestOf(zeros);
    ASSERT_NE(d, previous) << n;
    previous = d;
  }
}

}  // namespace
}  // namespace ww
