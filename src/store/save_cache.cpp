/*
 * Turns values of the data tree into compact byte images and the images into keyed digests, and
 * tells by these which records still stand as they did when they last passed cleaning. appendImage
 * writes the image form and matches reads it back against a live value, so the two must change
 * together. A cleaning round runs startCleaning, then knownClean for the elements, then
 * rememberClean. The round's findings gather in cleaning_, and rememberClean turns them into the
 * group's entry in groups_, which the next round compares with. For the weeks it also leaves the
 * digests that Store::save takes to find bytes it can copy.
 */
#include "store/save_cache.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "core/json.h"
#include "core/parallel.h"
#include "store/store.h"

namespace ww {

namespace {

// The first byte of every value's image. The two booleans have a tag each and so, like null, need
// no bytes after it.
enum Tag : unsigned char { kNull, kFalse, kTrue, kInt64, kUint64, kDouble, kString, kArray, kObject };

// Entry keys are stored as their place in allfields; other keys as text.
constexpr std::size_t kKnownKeys = allfields.size();

// allfields in sorted order, with each key's place in allfields.
struct SortedFields {
  // Parallel arrays: key[i] is the i-th name in sorted order and allfields[place[i]] is that same
  // name.
  std::array<std::string_view, kKnownKeys> key;
  std::array<int, kKnownKeys> place;
  SortedFields() {
    std::array<int, kKnownKeys> order;
    for (std::size_t i = 0; i < kKnownKeys; ++i) order[i] = static_cast<int>(i);
    // Sorts the places, not the names, so that each name's place in allfields is still known
    // afterwards.
    std::sort(order.begin(), order.end(), [](int a, int b) { return allfields[a] < allfields[b]; });
    for (std::size_t i = 0; i < kKnownKeys; ++i) key[i] = allfields[order[i]], place[i] = order[i];
  }
};

// Texts compared a machine word at a time: most texts of a store are short,
// where a call of memcmp costs more than the comparison itself.
[[gnu::always_inline]] inline bool sameBytes(const char* a, const char* b, std::size_t n) {
  if (n > 32) return std::memcmp(a, b, n) == 0;
  if (n >= 8) {
    std::uint64_t x, y;
    // Stops short of the last eight bytes, which the overlapping read below takes. For n = 20 the
    // loop compares bytes 0-7 and 8-15, and the last read covers 12-19; for n = 8 the loop does
    // not run.
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, a + n - 8, 8);  // the last eight, overlapping
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
  }
  if (n >= 4) {
    // Two four-byte reads cover 4 to 7 bytes, overlapping where they must: for n = 5 they are
    // bytes 0-3 and 1-4.
    std::uint32_t x, y, u, v;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    std::memcpy(&u, a + n - 4, 4);
    std::memcpy(&v, b + n - 4, 4);
    return x == y && u == v;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Seven bits to a byte, lowest first, with the high bit set on each byte but the last. 300 becomes
// AC 02: 300 & 7F is 2C, with 80 added, and 300 >> 7 is 2. Sizes below 128 take one byte, which
// getSize reads on its short path.
void putSize(std::string& out, std::size_t n) {
  while (n >= 0x80) {
    out += static_cast<char>((n & 0x7F) | 0x80);
    n >>= 7;
  }
  out += static_cast<char>(n);
}

[[gnu::always_inline]] inline bool getSize(const char*& p, const char* end, std::size_t& n) {
  if (p != end && !(static_cast<unsigned char>(*p) & 0x80)) {
    n = static_cast<unsigned char>(*p++);
    return true;
  }
  n = 0;
  // The bound keeps the shift below the width of 64 bits, so at most ten bytes are read. When the
  // image ends inside a number the result is false with p already moved on; callers then give up
  // the whole comparison.
  for (int shift = 0; p != end && shift < 64; shift += 7) {
    const auto b = static_cast<unsigned char>(*p++);
    n |= static_cast<std::size_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// The number's own bytes follow the tag, in the machine's byte order. Bits are kept, not numeric
// value, so 0.0 and -0.0 have different images.
template <class T>
void putBits(std::string& out, Tag tag, T v) {
  char b[sizeof v];
  std::memcpy(b, &v, sizeof v);
  out += static_cast<char>(tag);
  out.append(b, sizeof v);
}

template <class T>
bool sameBits(const char*& p, const char* end, T v) {
  // The room left is checked before the bytes are compared, so a cut-off image is a mismatch and
  // is never read past its end.
  if (static_cast<std::size_t>(end - p) < sizeof v || std::memcmp(p, &v, sizeof v) != 0) return false;
  p += sizeof v;
  return true;
}

[[gnu::always_inline]] inline bool sameText(const char*& p, const char* end, std::string_view s) {
  std::size_t n;
  if (!getSize(p, end, n) || n != s.size() || static_cast<std::size_t>(end - p) < n) return false;
  if (!sameBytes(p, s.data(), n)) return false;
  p += n;
  return true;
}

// Walks the value and the image in step. On true, p stands just after this value's image, where
// the next element or key begins; on false it may stand anywhere, so no caller goes on from it.
bool matches(const Value& v, const char*& p, const char* end) {
  if (p == end) return false;
  const auto tag = static_cast<unsigned char>(*p++);
  switch (v.kind()) {
    case json::kind::null: return tag == kNull;
    case json::kind::bool_: return tag == (v.get_bool() ? kTrue : kFalse);
    case json::kind::int64: return tag == kInt64 && sameBits(p, end, v.get_int64());
    case json::kind::uint64: return tag == kUint64 && sameBits(p, end, v.get_uint64());
    case json::kind::double_: return tag == kDouble && sameBits(p, end, v.get_double());
    case json::kind::string: return tag == kString && sameText(p, end, v.get_string());
    case json::kind::array: {
      const List& a = v.get_array();
      std::size_t n;
      if (tag != kArray || !getSize(p, end, n) || n != a.size()) return false;
      for (const Value& e : a)
        if (!matches(e, p, end)) return false;
      return true;
    }
    case json::kind::object: {
      const Record& o = v.get_object();
      std::size_t n;
      if (tag != kObject || !getSize(p, end, n) || n != o.size()) return false;
      for (const auto& kv : o) {
        std::size_t code;
        if (!getSize(p, end, code)) return false;
        const std::string_view key = kv.key();
        // A code below kKnownKeys is a place in allfields. A higher one is kKnownKeys plus the
        // length of a key whose text follows, so kKnownKeys + 5 announces five bytes of text.
        if (code < kKnownKeys) {
          const std::string_view known = allfields[code];
          if (known.size() != key.size() || !sameBytes(known.data(), key.data(), key.size())) return false;
        } else {
          const std::size_t len = code - kKnownKeys;
          if (len != key.size() || static_cast<std::size_t>(end - p) < len) return false;
          if (!sameBytes(p, key.data(), len)) return false;
          p += len;
        }
        // Text, the common case, without another call.
        const Value& value = kv.value();
        if (value.is_string()) {
          if (p == end || static_cast<unsigned char>(*p++) != kString || !sameText(p, end, value.get_string()))
            return false;
        } else if (!matches(value, p, end)) {
          return false;
        }
      }
      return true;
    }
  }
  return false;
}

// The "id" text of a record, for finding it again after the list moved.
std::string_view idOf(const Value& record) {
  // An empty result stands for no usable id: not an object, no "id", or one that is not a string.
  // The view points into the record and lasts only as long as that text is unchanged.
  if (!record.is_object()) return {};
  const Value* id = record.get_object().if_contains("id");
  return id && id->is_string() ? std::string_view(id->get_string()) : std::string_view();
}

// Records are handed to the threads in batches of this many.
constexpr std::size_t kBatch = 16;

}  // namespace

int entryKeyIndex(std::string_view key, std::size_t position) {
  // Built at the first call. Initialisation of a local static is thread-safe, which matters
  // because knownClean reaches this from several threads.
  static const SortedFields sorted;
  // Inline comparisons: this runs for every key of every week on each save.
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
  };
  if (position < kKnownKeys) {
    if (same(allfields[position], key)) return static_cast<int>(position);
    if (same(sorted.key[position], key)) return sorted.place[position];
  }
  // An extra or absent key shifts those after it away from both expected orders. The full search
  // still finds them, so `position` affects the speed and not whether a key is found.
  for (std::size_t i = 0; i < kKnownKeys; ++i)
    if (same(allfields[i], key)) return static_cast<int>(i);
  return -1;
}

// Appends without clearing `out`. Counts and lengths come before contents, so neighbours cannot
// run together: ["ab","c"] and ["a","bc"] give different images.
void appendImage(std::string& out, const Value& v) {
  switch (v.kind()) {
    case json::kind::null: out += static_cast<char>(kNull); return;
    case json::kind::bool_: out += static_cast<char>(v.get_bool() ? kTrue : kFalse); return;
    case json::kind::int64: putBits(out, kInt64, v.get_int64()); return;
    case json::kind::uint64: putBits(out, kUint64, v.get_uint64()); return;
    case json::kind::double_: putBits(out, kDouble, v.get_double()); return;
    case json::kind::string: {
      const json::string& s = v.get_string();
      out += static_cast<char>(kString);
      putSize(out, s.size());
      out.append(s.data(), s.size());
      return;
    }
    case json::kind::array: {
      const List& a = v.get_array();
      out += static_cast<char>(kArray);
      putSize(out, a.size());
      for (const Value& e : a) appendImage(out, e);
      return;
    }
    case json::kind::object: {
      const Record& o = v.get_object();
      out += static_cast<char>(kObject);
      putSize(out, o.size());
      std::size_t i = 0;
      for (const auto& kv : o) {
        const std::string_view key = kv.key();
        if (const int known = entryKeyIndex(key, i); known >= 0) {
          putSize(out, static_cast<std::size_t>(known));
        } else {
          putSize(out, kKnownKeys + key.size());
          out.append(key);
        }
        appendImage(out, kv.value());
        ++i;
      }
      return;
    }
  }
}

bool matchesImage(const Value& v, std::string_view image) {
  const char* p = image.data();
  const char* end = p + image.size();
  // Bytes left over after a match mean that the image is of something else.
  return matches(v, p, end) && p == end;
}

namespace {

// The digest's key: drawn once per process, never written anywhere.
struct DigestKey {
  std::uint64_t a, b;
  DigestKey() {
    // The clock fills the key first, so that there is one even when random_device throws; random
    // bits are then mixed in rather than replacing it.
    std::uint64_t v = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    a = v * 0x9E3779B97F4A7C15ull;
    b = ~v * 0xC2B2AE3D27D4EB4Full;
    try {
      std::random_device random;
      a ^= (static_cast<std::uint64_t>(random()) << 32) ^ random();
      b ^= (static_cast<std::uint64_t>(random()) << 32) ^ random();
    } catch (const std::exception&) {
      // The clock still differs from run to run.
    }
  }
};

// r must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
inline std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// Two independent keyed lanes of 64 bits over the image's 8-byte words,
// each word folded in with a full multiply-and-mix step.
SaveCache::Digest digestBytes(std::string_view bytes) {
  static const DigestKey key;
  // The length enters both lanes because the last word is padded with zeros: without it, a text
  // and the same text with a zero byte added could give the same words.
  std::uint64_t a = key.a ^ bytes.size(), b = key.b + bytes.size() * 0xFF51AFD7ED558CCDull;
  auto step = [&](std::uint64_t w) {
    a = rotl((a ^ w) * 0x87C37B91114253D5ull, 31) * 0x4CF5AD432745937Full;
    b = rotl((b + w) * 0x9E3779B97F4A7C15ull, 29) ^ (b >> 23);
    b *= 0xC4CEB9FE1A85EC53ull;
  };
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    step(w);
  }
  // Takes the 0 to 7 bytes left over. An image of 20 bytes is two full words and then a word of
  // four bytes and four zeros.
  std::uint64_t last = 0;
  std::memcpy(&last, p, n);
  step(last);
  // Spreads every input bit over the whole word. DigestHash uses `a` alone as the hash for Places,
  // so its bits need to be well mixed.
  auto fmix = [](std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
  };
  SaveCache::Digest d{fmix(a ^ key.b), fmix(b ^ key.a)};
  if (d == SaveCache::Digest{}) d.a = 1;  // {0, 0} marks "none"
  return d;
}

}  // namespace

SaveCache::Digest SaveCache::digestOf(const Value& record) {
  // One buffer for each thread, kept between calls, so that digesting many records does not
  // allocate for each and threads do not share it.
  thread_local std::string scratch;
  scratch.clear();
  appendImage(scratch, record);
  Digest d = digestBytes(scratch);
  // clear() would keep the capacity; swapping with an empty string releases it.
  if (scratch.capacity() > (std::size_t{1} << 20)) std::string().swap(scratch);  // a huge record's room goes
  return d;
}

SaveCache::Digest SaveCache::treeDigestOf(const Record& data, const std::vector<Digest>& weeks) {
  std::string image;
  image += static_cast<char>(kObject);
  putSize(image, data.size());
  for (const auto& kv : data) {
    putSize(image, kv.key().size());
    image.append(kv.key());
    // The weeks go in as their digests, so their contents are not walked again. The count written
    // is that of `weeks`, so the caller must pass one digest for each week, in list order.
    if (kv.key() == "weeks" && kv.value().is_array()) {
      image += static_cast<char>(kArray);
      putSize(image, weeks.size());
      for (const Digest& d : weeks) {
        putBits(image, kUint64, d.a);
        putBits(image, kUint64, d.b);
      }
    } else {
      appendImage(image, kv.value());
    }
  }
  return digestBytes(image);
}

void SaveCache::startCleaning(std::string_view group, const List& list) {
  cleaning_ = Cleaning();
  cleaning_.group = group;
  // Sized before any thread starts: knownClean then writes only its own index and never grows the
  // vector, so it needs no lock.
  cleaning_.found.assign(list.size(), Digest{});
}

bool SaveCache::knownClean(std::size_t index, const Value& record) {
  auto it = groups_.find(cleaning_.group);
  if (it == groups_.end() || index >= cleaning_.found.size()) return false;
  const Group& g = it->second;
  const Digest d = digestOf(record);
  // digestBytes never returns {0, 0}, so a position where nothing passed cannot match.
  bool known = index < g.byPosition.size() && g.byPosition[index] == d;
  if (!known) {
    // The record may have moved (a record inserted or removed before it).
    const std::string_view id = idOf(record);
    // If a week is inserted at the front, the one remembered at 5 is now at 6; its id leads back
    // to 5. The id only finds the candidate, and the digest must still be equal.
    if (!id.empty()) {
      auto at = g.byID.find(std::string(id));
      known = at != g.byID.end() && g.byPosition[at->second] == d;
    }
  }
  if (known) cleaning_.found[index] = d;
  return known;
}

void SaveCache::rememberClean(const List& list, const std::vector<std::size_t>& indexes) {
  Group next;
  next.byPosition.resize(list.size());
  // Found digests are carried over by index, so the list must still be in the order it had at
  // startCleaning. Elements that are in neither `found` nor `indexes` stay {0, 0} and are cleaned
  // next time.
  for (std::size_t i = 0; i < list.size() && i < cleaning_.found.size(); ++i) next.byPosition[i] = cleaning_.found[i];
  forRanges(indexes.size(), kBatch, [&](std::size_t b, std::size_t e) {
    // Each index must be below list.size() and occur once, as the batches write to next.byPosition
    // without a lock.
    for (std::size_t k = b; k < e; ++k) next.byPosition[indexes[k]] = digestOf(list[indexes[k]]);
  });
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string_view id = idOf(list[i]);
    // emplace keeps the first of several records with the same id; the later ones can be
    // recognised only by position.
    if (next.byPosition[i] != Digest{} && !id.empty()) next.byID.emplace(std::string(id), i);
  }
  // Copied before `next` is moved away below. Only the weeks' digests are of use to the save.
  if (cleaning_.group == "weeks") digests_ = next.byPosition;
  groups_[cleaning_.group] = std::move(next);
  cleaning_ = Cleaning();
}

SaveCacheHolder::SaveCacheHolder() noexcept = default;
// A copied holder starts without a cache, so two stores never share one; the copy builds its own
// from its next cleaning and save.
SaveCacheHolder::SaveCacheHolder(const SaveCacheHolder&) noexcept {}
SaveCacheHolder::SaveCacheHolder(SaveCacheHolder&&) noexcept = default;
SaveCacheHolder& SaveCacheHolder::operator=(const SaveCacheHolder& other) noexcept {
  // The cache held so far describes the tree being replaced, so it is dropped and not kept for the
  // new one. Assigning a holder to itself keeps it.
  if (this != &other) cache_.reset();
  return *this;
}
SaveCacheHolder& SaveCacheHolder::operator=(SaveCacheHolder&&) noexcept = default;
SaveCacheHolder::~SaveCacheHolder() = default;

SaveCache& SaveCacheHolder::get() {
  // Made on first use. The reference lasts until the holder is assigned to, moved from or
  // destroyed; Store::reload assigns a fresh holder, which drops the cache.
  if (!cache_) cache_ = std::make_unique<SaveCache>();
  return *cache_;
}

}  // namespace ww
