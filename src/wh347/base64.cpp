/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time. Both
 * directions share one alphabet string; the decoder looks characters up in a reverse table built
 * from it at compile time, and refuses any text the encoder could not have produced, giving the
 * position in the error.
 */
#include "wh347/base64.h"

#include <array>

namespace ww {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> kValue = [] {
  std::array<int, 256> t{};
  // "=" is outside the alphabet and stays -1 too, so the decoder must handle padding before it
  // looks a character up.
  t.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return t;
}();

std::unexpected<Error> badAt(std::size_t i) {
  return err("invalid Base64 data at byte " + std::to_string(i));
}

}  // namespace

Result<std::string> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return badAt(text.size());
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const auto ch = static_cast<unsigned char>(text[i + k]);
      if (ch == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      // A character after "=" or outside the alphabet.
      if (pad || kValue[ch] < 0) return badAt(i + k);
      v[k] = kValue[ch];
    }
    // "TQ==" gives 19, 16, 0, 0, so n is 0x4D0000 and the one byte "M" comes out. "TR==" leaves
    // 0x1000 in the low 16 bits and is refused at byte 1, the "R".
    const unsigned n = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
    out += static_cast<char>(n >> 16);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
    // Bits that no output byte carries must be zero, so that one text has
    // one meaning.
    if ((pad == 1 && (n & 0xFF)) || (pad == 2 && (n & 0xFFFF))) return badAt(i + 3 - pad);
  }
  return out;
}

std::string encodeBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Without the unsigned char casts a byte from 0x80 up could be sign-extended and spoil the
    // bits above its own.
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (left > 1) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (left > 2) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += left > 1 ? kAlphabet[(n >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[n & 63] : '=';
  }
  return out;
}

}  // namespace ww
