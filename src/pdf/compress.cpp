#include "pdf/compress.h"

#include <zlib.h>

#include <new>
#include <string>

namespace ww {

namespace {

// One deflate state per thread, reset between streams: a document has up to
// a few hundred pages, and setting up zlib's 256 KB state for each of them
// cost more than compressing the page. A reset stream gives the same bytes
// as a fresh one.
struct Deflater {
  z_stream z{};
  bool ready = false;
  Deflater() { ready = deflateInit(&z, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~Deflater() {
    if (ready) deflateEnd(&z);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
};

}  // namespace

std::string compressedContent(std::string_view content) {
  thread_local Deflater d;
  // Only zlib's own allocation can fail here; it is treated like any other
  // allocation failure.
  if (!d.ready) throw std::bad_alloc();
  std::string data(deflateBound(&d.z, static_cast<uLong>(content.size())), '\0');
  d.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  d.z.avail_in = static_cast<uInt>(content.size());
  d.z.next_out = reinterpret_cast<Bytef*>(data.data());
  d.z.avail_out = static_cast<uInt>(data.size());
  const int rc = deflate(&d.z, Z_FINISH);
  const uLong size = d.z.total_out;
  deflateReset(&d.z);
  if (rc != Z_STREAM_END) throw std::bad_alloc();
  data.resize(size);
  std::string out = "<< /Length " + std::to_string(size) + " /Filter /FlateDecode >>\nstream\n";
  out += data;
  out += "\nendstream";
  return out;
}

}  // namespace ww
