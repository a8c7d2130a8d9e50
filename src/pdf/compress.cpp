#include "pdf/compress.h"

#include <zlib.h>

#include <new>
#include <string>

namespace ww {

std::string compressedContent(std::string_view content) {
  uLongf size = compressBound(static_cast<uLong>(content.size()));
  std::string data(size, '\0');
  // With compressBound bytes of room the only failure left is zlib's own
  // allocation, which is treated like any other allocation failure.
  const int rc = compress2(reinterpret_cast<Bytef*>(data.data()), &size,
            reinterpret_cast<const Bytef*>(content.data()), static_cast<uLong>(content.size()),
            Z_DEFAULT_COMPRESSION);
  if (rc != Z_OK) throw std::bad_alloc();
  data.resize(size);
  std::string out = "<< /Length " + std::to_string(size) + " /Filter /FlateDecode >>\nstream\n";
  out += data;
  out += "\nendstream";
  return out;
}

}  // namespace ww
