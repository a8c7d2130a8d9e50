// Reading a ZIP archive held in memory: the central directory, and stored
// or deflated entries (inflated with zlib). Every offset and size is checked
// against the bytes before use, so a damaged archive gives an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"

namespace ww::zip {

struct Entry {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc32 = 0;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;  // as declared by the directory
  std::uint64_t localHeaderOffset = 0;
};

struct Archive {
  std::string_view bytes;      // not owned
  std::vector<Entry> entries;  // directory order
};

// Reads the end record (ZIP64 too) and the central directory.
Result<Archive> open(std::string_view bytes);

// The entry's bytes, decompressed, at most `limit` of them. An entry cut off
// at the limit is given as far as it goes; one read to its end is checked
// against its declared size and CRC-32.
Result<std::string> read(const Archive& archive, const Entry& entry, std::size_t limit);

}  // namespace ww::zip
