#include "core/content_hash.h"

#include <cstring>

namespace ww {

namespace {

constexpr std::uint64_t kStep = 0x864a640683571c83;
constexpr std::uint64_t kFinal1 = 0x545b7677a2d75355;
constexpr std::uint64_t kFinal2 = 0x448b88da7c314057;
constexpr std::uint64_t kSeed = 0x1ec9cc4c5b3c4925;

std::uint64_t load(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// For a fixed state, a bijection of the word; for a fixed word, a bijection
// of the state: a lane whose words differ in one place ends differently.
std::uint64_t step(std::uint64_t lane, std::uint64_t word) {
  lane = (lane ^ word) * kStep;
  return lane ^ (lane >> 32);
}

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= kFinal1;
  h ^= h >> 29;
  h *= kFinal2;
  return h ^ (h >> 32);
}

}  // namespace

ContentHash::ContentHash() {
  for (std::size_t i = 0; i < lanes_.size(); ++i) lanes_[i] = kSeed * (2 * i + 1);
}

void ContentHash::blocks(const unsigned char* p, std::size_t count) {
  // Local copies, so that the lanes stay in registers across the loop.
  std::uint64_t l0 = lanes_[0], l1 = lanes_[1], l2 = lanes_[2], l3 = lanes_[3];
  std::uint64_t l4 = lanes_[4], l5 = lanes_[5], l6 = lanes_[6], l7 = lanes_[7];
  for (; count > 0; --count, p += kBlock) {
    l0 = step(l0, load(p));
    l1 = step(l1, load(p + 8));
    l2 = step(l2, load(p + 16));
    l3 = step(l3, load(p + 24));
    l4 = step(l4, load(p + 32));
    l5 = step(l5, load(p + 40));
    l6 = step(l6, load(p + 48));
    l7 = step(l7, load(p + 56));
  }
  lanes_ = {l0, l1, l2, l3, l4, l5, l6, l7};
}

void ContentHash::update(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  total_ += n;
  if (pendingSize_ > 0) {
    const std::size_t take = std::min(n, kBlock - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, p, take);
    pendingSize_ += take;
    p += take;
    n -= take;
    if (pendingSize_ < kBlock) return;
    blocks(pending_.data(), 1);
    pendingSize_ = 0;
  }
  blocks(p, n / kBlock);
  p += n / kBlock * kBlock;
  n %= kBlock;
  std::memcpy(pending_.data(), p, n);
  pendingSize_ = n;
}

std::uint64_t ContentHash::digest() const {
  auto lanes = lanes_;
  // The last partial block, zero-padded; the length below tells a stream
  // that ends in zeros from a shorter one.
  std::array<unsigned char, kBlock> last{};
  std::memcpy(last.data(), pending_.data(), pendingSize_);
  for (std::size_t i = 0; i * 8 < pendingSize_; ++i) lanes[i] = step(lanes[i], load(last.data() + 8 * i));
  std::uint64_t h = mix(total_ ^ kSeed);
  for (std::uint64_t lane : lanes) h = mix(h ^ lane) + kStep;
  return h;
}

}  // namespace ww
