// A fast 64-bit hash of a byte stream, for noticing that a file is no longer
// the one this process read or wrote. Eight lanes each take every eighth
// 8-byte word as an independent chain, so a core keeps several multiplies
// in flight. Not for anything an adversary chooses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ww {

class ContentHash {
 public:
  ContentHash();
  // The same digest however the stream is cut into pieces.
  void update(std::string_view bytes);
  std::uint64_t digest() const;

 private:
  static constexpr std::size_t kBlock = 64;
  void blocks(const unsigned char* p, std::size_t count);

  std::array<std::uint64_t, 8> lanes_;
  std::array<unsigned char, kBlock> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t total_ = 0;
};

}  // namespace ww
