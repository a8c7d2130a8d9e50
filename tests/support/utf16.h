// A UTF-8 text saved as Notepad's "Unicode" does: UTF-16 after its
// byte-order mark, little-endian unless asked otherwise.
#pragma once

#include <string>
#include <string_view>

#include "core/utf8.h"

namespace ww::test {

inline std::string utf16(std::string_view text, bool bigEndian = false) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  auto unit = [&](char32_t u) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  };
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Decoded d = utf8::decode(text, i);
    if (d.cp < 0x10000) {
      unit(d.cp);
    } else {
      unit(0xD800 + ((d.cp - 0x10000) >> 10));
      unit(0xDC00 + ((d.cp - 0x10000) & 0x3FF));
    }
    i += d.len;
  }
  return out;
}

}  // namespace ww::test
