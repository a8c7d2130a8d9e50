// SHA-256 (FIPS 180-4): the digest a user can check with any tool, for
// naming exactly which PDF file went out and what it was made from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ww {

class Sha256 {
 public:
  Sha256();
  // The same digest however the stream is cut into pieces.
  void update(std::string_view bytes);
  // The 32-byte digest; the object is spent afterwards.
  std::array<unsigned char, 32> finish();
  // finish() as 64 lowercase hexadecimal digits.
  std::string finishHex();

 private:
  void block(const unsigned char* p);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t total_ = 0;
};

// The digest of bytes as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace ww
