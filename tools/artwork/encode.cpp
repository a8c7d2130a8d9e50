/*
 * Builds complete PNG, ICO and BMP files in memory by appending to a byte vector, so a field's
 * position follows from the order of the calls. For a PNG, the pixel rows are filtered, compressed
 * as one zlib stream and wrapped in chunks. The ICO writer does no pixel work: it puts a directory
 * in front of images that are already encoded. PNG integers are big-endian and those of ICO and
 * BMP little-endian, hence the two sets of helpers.
 */
#include "encode.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace art {

namespace {

void put32be(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
void put16le(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32le(Bytes& b, std::uint32_t v) {
  put16le(b, v & 0xFFFF);
  put16le(b, v >> 16);
}

// The length counts the data alone, while the checksum covers type and data, so `start` is taken
// after the length is written. Empty data still gives a valid chunk: length 0 and a checksum over
// the four type bytes.
void chunk(Bytes& out, std::string_view type, const Bytes& data) {
  put32be(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  put32be(out, static_cast<std::uint32_t>(crc));
}

// Returns the neighbour closest to a + b - c. Ties go to a, then b, and decoders rely on that
// order. With a=10, b=20, c=12, p is 18, the distances are 8, 2 and 6, and b wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Each row gets the filter whose output has the smallest sum of magnitudes,
// the usual heuristic; it keeps the icon small.
Bytes filterRows(int width, int height, const Bytes& rgba) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  Bytes out;
  // `zero` stands in for the row above the first one.
  Bytes zero(stride, 0), cand(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + y * stride;
    const std::uint8_t* up = y > 0 ? row - stride : zero.data();
    Bytes best;
    // -1 means no score yet, so type 0 is taken first; a later type must be strictly better to
    // replace it.
    long bestScore = -1;
    int bestType = 0;
    for (int type = 0; type < 5; ++type) {
      long score = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        // Left, above and above-left bytes of the same channel, 0 outside the image. They come
        // from the unfiltered pixels, which is what a decoder has rebuilt by then.
        const int a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
        int pred = 0;
        switch (type) {
          case 1: pred = a; break;
          case 2: pred = b; break;
          case 3: pred = (a + b) / 2; break;
          case 4: pred = paeth(a, b, c); break;
          default: break;
        }
        // The difference wraps modulo 256: 5 - 10 is stored as 251, and the decoder's addition
        // wraps back to 5.
        const auto v = static_cast<std::uint8_t>(row[i] - pred);
        cand[i] = v;
        // Scores the byte as a signed difference, so 251 counts as 5.
        score += v < 128 ? v : 256 - v;
      }
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestType = type;
        best = cand;
      }
    }
    // The filter type precedes its row, making each stored row stride + 1 bytes.
    out.push_back(static_cast<std::uint8_t>(bestType));
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

Bytes encodePng(int width, int height, const Bytes& rgba) {
  const Bytes raw = filterRows(width, height, rgba);
  // compressBound gives the worst-case size; compress2 then overwrites `len` with the size used,
  // and the resize drops the rest.
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  Bytes z(len);
  if (compress2(z.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  z.resize(len);

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  put32be(ihdr, static_cast<std::uint32_t>(width));
  put32be(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

Bytes encodeIco(const std::vector<IconImage>& images) {
  Bytes out;
  put16le(out, 0);  // reserved
  put16le(out, 1);  // icon
  put16le(out, static_cast<std::uint32_t>(images.size()));
  // Image data starts after the 6-byte header and 16 bytes per entry, so with three images the
  // first lies at 54.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const IconImage& im : images) {
    const auto dim = static_cast<std::uint8_t>(im.size >= 256 ? 0 : im.size);  // 0 means 256
    out.insert(out.end(), {dim, dim, 0, 0});  // width, height, no palette, reserved
    put16le(out, 1);                          // colour planes
    put16le(out, 32);                         // bits per pixel
    put32le(out, static_cast<std::uint32_t>(im.png.size()));
    put32le(out, offset);
    offset += static_cast<std::uint32_t>(im.png.size());
  }
  // Must run in the same order as the directory loop, whose offsets were summed that way.
  for (const IconImage& im : images) out.insert(out.end(), im.png.begin(), im.png.end());
  return out;
}

Bytes encodeBmp24(int width, int height, const Bytes& rgba) {
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15, and (15 + 3) & ~3 gives 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  put32le(out, 14 + 40 + imageSize);  // file size
  put32le(out, 0);                    // reserved
  put32le(out, 14 + 40);              // pixel data offset
  put32le(out, 40);                   // BITMAPINFOHEADER
  put32le(out, static_cast<std::uint32_t>(width));
  put32le(out, static_cast<std::uint32_t>(height));  // positive: rows bottom to top
  put16le(out, 1);                                   // planes
  put16le(out, 24);                                  // bits per pixel
  put32le(out, 0);                                   // BI_RGB, uncompressed
  put32le(out, imageSize);
  put32le(out, 3780);  // 96 dpi in pixels per metre
  put32le(out, 3780);
  put32le(out, 0);  // colours used
  put32le(out, 0);  // important colours
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      // BMP stores blue, green, red.
      out.insert(out.end(), {p[2], p[1], p[0]});
    }
    // Pads the row with zeros up to the stride counted in `imageSize`.
    out.resize(start + stride, 0);
  }
  return out;
}

}  // namespace art
