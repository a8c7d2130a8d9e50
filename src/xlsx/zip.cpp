/*
 * Reads a zip archive held in memory. open() finds the end record by searching backwards, follows
 * it to the central directory and turns that into a list of entries; read() takes one entry,
 * locates its data through the local header and returns the stored or inflated bytes. Offsets and
 * lengths come from the file, so they are checked against the buffer before the little-endian
 * readers, which check nothing, use them.
 */
#include "xlsx/zip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace ww::zip {

namespace {

constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSig = 0x07064b50;
constexpr std::uint32_t kEnd64Sig = 0x06064b50;
constexpr std::uint32_t kDirSig = 0x02014b50;
constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::size_t kEndLen = 22;
constexpr std::size_t kEnd64LocatorLen = 20;
constexpr std::size_t kEnd64Len = 56;
constexpr std::size_t kDirLen = 46;
constexpr std::size_t kLocalLen = 30;

const char* const kNotZip = "zip: not a valid zip file";
const char* const kDamaged = "zip: damaged archive";

// Little-endian reads; the caller has checked that the bytes are there.
std::uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t u32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}
std::uint64_t u64(std::string_view b, std::size_t at) {
  return static_cast<std::uint64_t>(u32(b, at)) | static_cast<std::uint64_t>(u32(b, at + 4)) << 32;
}

// True when [at, at + len) lies inside a buffer of `size` bytes.
bool within(std::uint64_t at, std::uint64_t len, std::size_t size) {
  // Written as a subtraction after the first test, because at + len could wrap for 64-bit values
  // taken from the file.
  return at <= size && len <= size - at;
}

// The end-of-central-directory record nearest the end whose comment fits.
std::size_t findEnd(std::string_view b) {
  if (b.size() < kEndLen) return std::string_view::npos;
  std::size_t last = b.size() - kEndLen;
  // The record ends with a comment whose length is a 16-bit field, so it starts at most 22 + 65535
  // bytes before the end of the file. The i-- in the loop condition lets the unsigned index reach
  // 0 and still stop.
  std::size_t first = last > 0xFFFF ? last - 0xFFFF : 0;
  for (std::size_t i = last + 1; i-- > first;) {
    if (u32(b, i) == kEndSig && i + kEndLen + u16(b, i + 20) <= b.size()) return i;
  }
  return std::string_view::npos;
}

// ZIP64 extended information of a directory record: replaces the fields
// that the record marks as too large for 32 bits.
bool applyZip64Extra(std::string_view extra, Entry& e, bool bigUncompressed, bool bigCompressed,
                     bool bigOffset) {
  std::size_t at = 0;
  while (extra.size() - at >= 4) {
    std::uint16_t id = u16(extra, at);
    std::uint16_t len = u16(extra, at + 2);
    at += 4;
    if (len > extra.size() - at) return false;
    if (id == 0x0001) {
      std::string_view f = extra.substr(at, len);
      std::size_t p = 0;
      auto take = [&](std::uint64_t& out) {
        if (f.size() - p < 8) return false;
        out = u64(f, p);
        p += 8;
        return true;
      };
      // The values are packed in this order, and one is present just when its 32-bit field is
      // marked. If the offset alone is marked, it is the first 8 bytes, so a fixed layout would
      // misread it.
      if (bigUncompressed && !take(e.uncompressedSize)) return false;
      if (bigCompressed && !take(e.compressedSize)) return false;
      if (bigOffset && !take(e.localHeaderOffset)) return false;
      return true;
    }
    at += len;
  }
  return !(bigUncompressed || bigCompressed || bigOffset);
}

}  // namespace

Result<Archive> open(std::string_view b) {
  std::size_t end = findEnd(b);
  if (end == std::string_view::npos) return err(kNotZip);
  std::uint64_t count = u16(b, end + 10);
  std::uint64_t dirSize = u32(b, end + 12);
  std::uint64_t dirOffset = u32(b, end + 16);
  // A field at its maximum hints at ZIP64. Without a locator right before the end record the plain
  // values stand, as an archive may really hold 65535 entries.
  if (count == 0xFFFF || dirSize == 0xFFFFFFFF || dirOffset == 0xFFFFFFFF) {
    if (end >= kEnd64LocatorLen && u32(b, end - kEnd64LocatorLen) == kEnd64LocatorSig) {
      std::uint64_t at = u64(b, end - kEnd64LocatorLen + 8);
      if (!within(at, kEnd64Len, b.size()) || u32(b, at) != kEnd64Sig) return err(kDamaged);
      count = u64(b, at + 32);
      dirSize = u64(b, at + 40);
      dirOffset = u64(b, at + 48);
    }
  }
  if (!within(dirOffset, dirSize, b.size())) return err(kDamaged);
  // A directory record takes at least 46 bytes, so 92 bytes allow at most 2 entries. This bounds
  // the reserve() below by the size of the input, not by a number claimed in it.
  if (count > dirSize / kDirLen) return err(kDamaged);

  Archive a;
  a.bytes = b;
  a.entries.reserve(static_cast<std::size_t>(count));
  std::string_view dir = b.substr(static_cast<std::size_t>(dirOffset), static_cast<std::size_t>(dirSize));
  std::size_t at = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (dir.size() - at < kDirLen || u32(dir, at) != kDirSig) return err(kDamaged);
    Entry e;
    e.flags = u16(dir, at + 8);
    e.method = u16(dir, at + 10);
    e.crc32 = u32(dir, at + 16);
    e.compressedSize = u32(dir, at + 20);
    e.uncompressedSize = u32(dir, at + 24);
    std::size_t nameLen = u16(dir, at + 28);
    std::size_t extraLen = u16(dir, at + 30);
    std::size_t commentLen = u16(dir, at + 32);
    e.localHeaderOffset = u32(dir, at + 42);
    std::size_t varLen = nameLen + extraLen + commentLen;
    if (dir.size() - at - kDirLen < varLen) return err(kDamaged);
    e.name.assign(dir.substr(at + kDirLen, nameLen));
    std::string_view extra = dir.substr(at + kDirLen + nameLen, extraLen);
    if (!applyZip64Extra(extra, e, e.uncompressedSize == 0xFFFFFFFF, e.compressedSize == 0xFFFFFFFF,
                         e.localHeaderOffset == 0xFFFFFFFF))
      return err(kDamaged);
    a.entries.push_back(std::move(e));
    at += kDirLen + varLen;
  }
  return a;
}

Result<std::string> read(const Archive& a, const Entry& e, std::size_t limit) {
  const std::string_view b = a.bytes;
  const std::string damaged = "zip: damaged entry " + e.name;
  if (!within(e.localHeaderOffset, kLocalLen, b.size())) return err(damaged);
  std::size_t at = static_cast<std::size_t>(e.localHeaderOffset);
  if (u32(b, at) != kLocalSig) return err(damaged);
  // A mark in either header is enough for the entry to be refused as encrypted.
  std::uint16_t flags = e.flags | u16(b, at + 6);
  // Name and extra lengths come from the local header, whose extra field may differ in size from
  // the directory's. Sizes and checksum come from the directory, because a local header may leave
  // them zero.
  std::uint64_t start = static_cast<std::uint64_t>(at) + kLocalLen + u16(b, at + 26) + u16(b, at + 28);
  if (!within(start, e.compressedSize, b.size())) return err(damaged);
  if (flags & 0x0041) return err("zip: encrypted entry " + e.name + " is not supported");
  std::string_view data = b.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(e.compressedSize));

  std::string out;
  bool complete = false;
  if (e.method == 0) {
    out.assign(data.substr(0, std::min(data.size(), limit)));
    complete = data.size() <= limit;
  } else if (e.method == 8) {
    z_stream z{};
    // Negative window bits select raw deflate, which is how zip stores it, without the zlib header
    // and trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return err("zip: cannot start decompression");
    // The declared size is a first guess, capped by limit; doubling takes over when it is too
    // small. A declared size of 0 under a large limit gives 4096, 8192, 16384.
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, std::max<std::uint64_t>(e.uncompressedSize, 4096))));
    std::size_t produced = 0;
    std::size_t consumed = 0;
    int rc = Z_OK;
    for (;;) {
      if (produced == out.size()) {
        if (produced >= limit) break;  // cut off at the limit
        out.resize(std::min(limit, out.size() * 2));
      }
      // zlib counts in uInt, so larger buffers go through in pieces. The pointers are set afresh
      // in each round because resize() may move the output.
      std::size_t inChunk = std::min<std::size_t>(data.size() - consumed, std::numeric_limits<uInt>::max());
      std::size_t outChunk = std::min<std::size_t>(out.size() - produced, std::numeric_limits<uInt>::max());
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
      z.avail_in = static_cast<uInt>(inChunk);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
      z.avail_out = static_cast<uInt>(outChunk);
      rc = inflate(&z, Z_NO_FLUSH);
      consumed += inChunk - z.avail_in;
      std::size_t made = outChunk - z.avail_out;
      produced += made;
      if (rc == Z_STREAM_END) {
        complete = true;
        break;
      }
      if (rc == Z_MEM_ERROR) {
        // This return skips the common inflateEnd() after the loop, so the zlib state is released
        // here.
        inflateEnd(&z);
        return err("zip: out of memory reading " + e.name);
      }
      if (rc != Z_OK && rc != Z_BUF_ERROR) break;  // data error
      // Z_BUF_ERROR alone is not fatal, so truncated data would keep the loop spinning without
      // this test.
      if (made == 0 && z.avail_in == inChunk) break;  // no progress: the stream ends early
    }
    inflateEnd(&z);
    out.resize(produced);
    if (!complete && produced < limit) return err(damaged);
  } else {
    return err("zip: unsupported compression method " + std::to_string(e.method) + " in " + e.name);
  }
  // Output cut off at the limit skips both checks, as a partial result could not match the size
  // and checksum of the whole entry.
  if (complete) {
    if (out.size() != e.uncompressedSize) return err(damaged);
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t done = 0;
    while (done < out.size()) {
      std::size_t n = std::min<std::size_t>(out.size() - done, std::numeric_limits<uInt>::max());
      crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data() + done), static_cast<uInt>(n));
      done += n;
    }
    if (static_cast<std::uint32_t>(crc) != e.crc32) return err("zip: checksum error in " + e.name);
  }
  return out;
}

}  // namespace ww::zip
