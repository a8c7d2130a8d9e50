// File formats the artwork is written in: PNG (RGBA, 8 bits per channel),
// ICO holding PNG images, and uncompressed 24-bit BMP.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

using Bytes = std::vector<std::uint8_t>;

// rgba: width*height*4 bytes, straight alpha, rows top to bottom.
Bytes encodePng(int width, int height, const Bytes& rgba);

struct IconImage {
  int size;   // square, 1..256
  Bytes png;  // the image as a PNG file
};
Bytes encodeIco(const std::vector<IconImage>& images);

// rgba as above; alpha is ignored (the picture must be opaque).
Bytes encodeBmp24(int width, int height, const Bytes& rgba);

}  // namespace art
