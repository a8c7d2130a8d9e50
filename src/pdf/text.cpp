#include "pdf/text.h"

#include "core/utf8.h"

namespace ww {

std::string escapePDF(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const utf8::Decoded c = utf8::decode(s, i);
    i += c.len;
    const char32_t cp = c.cp;
    if (cp == '(' || cp == ')' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp >= 32 && cp <= 127) {
      out += static_cast<char>(cp);
    } else if (cp >= 128 && cp <= 255) {
      // Two-byte UTF-8 form, as the character was given.
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp == '\n' || cp == '\r') {
      out += ' ';
    } else {
      out += '?';
    }
  }
  return out;
}

const std::array<double, 95> helveticaWidths = {
    0.278, 0.278, 0.355, 0.556, 0.556, 0.889, 0.667, 0.191,  //  !"#$%&'
    0.333, 0.333, 0.389, 0.584, 0.278, 0.333, 0.278, 0.278,  // ()*+,-./
    0.556, 0.556, 0.556, 0.556, 0.556, 0.556, 0.556, 0.556,  // 01234567
    0.556, 0.556, 0.278, 0.278, 0.584, 0.584, 0.584, 0.556,  // 89:;<=>?
    1.015, 0.667, 0.667, 0.722, 0.722, 0.667, 0.611, 0.778,  // @ABCDEFG
    0.722, 0.278, 0.500, 0.667, 0.556, 0.833, 0.722, 0.778,  // HIJKLMNO
    0.667, 0.778, 0.722, 0.667, 0.611, 0.722, 0.667, 0.944,  // PQRSTUVW
    0.667, 0.667, 0.611, 0.278, 0.278, 0.278, 0.469, 0.556,  // XYZ[\]^_
    0.333, 0.556, 0.556, 0.500, 0.556, 0.556, 0.278, 0.556,  // `abcdefg
    0.556, 0.222, 0.222, 0.500, 0.222, 0.833, 0.556, 0.556,  // hijklmno
    0.556, 0.556, 0.333, 0.500, 0.278, 0.556, 0.500, 0.722,  // pqrstuvw
    0.500, 0.500, 0.500, 0.334, 0.260, 0.334, 0.584,         // xyz{|}~
};

double helveticaWidth(std::string_view s, double size) {
  double em = 0;
  for (std::size_t i = 0; i < s.size();) {
    const utf8::Decoded c = utf8::decode(s, i);
    i += c.len;
    em += (c.cp >= 32 && c.cp <= 126) ? helveticaWidths[c.cp - 32] : 1.0;
  }
  return em * size;
}

std::string truncate(std::string_view s, int n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8::decode(s, i).len) ++count;
  if (n < 0 || count <= static_cast<std::size_t>(n)) return std::string(s);
  std::size_t end = 0;
  for (int k = 0; k < n - 2; ++k) end += utf8::decode(s, end).len;
  return std::string(s.substr(0, end)) + "..";
}

}  // namespace ww
