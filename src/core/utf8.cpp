/*
 * Turns UTF-8 bytes into code points and back, and classifies single characters. decode is the
 * base: valid, repaired and decodeText walk a text with it, advancing by the length it reports,
 * which is 1 for a bad byte so that the walk still moves on. append is the reverse step, used for
 * text that arrives as UTF-16 or Windows-1252. toLower searches a table of runs through a block
 * index worked out at compile time.
 */
#include "core/utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/lower_table.h"

namespace ww::utf8 {

// The lead byte fixes the length, its payload bits and the smallest code point that length may
// carry. C0, C1, F5 to FF and continuation bytes can begin no character, so they take the invalid
// result.
Decoded decode(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return {c, 1, true};
  std::size_t n;
  char32_t cp, min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return {};
  }
  // A character cut off by the end of the text is invalid; this also keeps the loop below inside
  // s.
  if (i + n > s.size()) return {};
  for (std::size_t k = 1; k < n; ++k) {
    unsigned char t = b(i + k);
    if ((t & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (t & 0x3F);
  }
  // min catches overlong forms: E0 80 80 passes the byte checks but gives 0, below 0x800. F4 can
  // still lead above 10FFFF, hence the upper bound.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, n, true};
}

// Steps back over at most three continuation bytes, the most a character can have, without
// checking that the result decodes. With e = 0 the subtraction would wrap round.
std::size_t lastStart(std::string_view s, std::size_t e) {
  std::size_t i = e - 1;
  for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k) --i;
  return i;
}

// Writes the shortest form and checks nothing: the caller must keep out surrogates and values
// above U+10FFFF, as fromUTF16 does.
void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool valid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    // Most text is ASCII: eight bytes at a time while none has its high bit.
    std::uint64_t word;
    // memcpy reads the word at any alignment, and the mask is the same in every byte, so byte
    // order does not matter.
    if (s.size() - i >= 8 && (std::memcpy(&word, s.data() + i, 8), (word & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    Decoded d = decode(s, i);
    if (!d.valid) return false;
    i += d.len;
  }
  return true;
}

std::string repaired(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = decode(s, i);
    if (d.valid)
      out.append(s.substr(i, d.len));
    else
      out += "\xef\xbf\xbd";
    i += d.len;
  }
  return out;
}

namespace {

// Windows-1252 characters of bytes 0x80..0x9F (0: undefined, read as U+FFFD).
constexpr char16_t kCp1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// UTF-16 after its byte-order mark.
std::string fromUTF16(std::string_view in, bool bigEndian) {
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(in[i]), b = static_cast<unsigned char>(in[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::string out;
  out.reserve(in.size());
  std::size_t i = 2;
  for (; i + 1 < in.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A high surrogate needs a whole second unit after it; 0 stands for none. D83D DE00 gives
      // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      const char32_t low = cp < 0xDC00 && i + 3 < in.size() ? unit(i + 2) : 0;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        // Only this unit is used up, so a character after a lone surrogate is still read.
        cp = 0xFFFD;
      }
    }
    append(out, cp);
  }
  if (i < in.size()) append(out, 0xFFFD);
  return out;
}

}  // namespace

DecodedText decodeText(std::string_view in) {
  if (in.starts_with("\xFF\xFE")) return {fromUTF16(in, false), Encoding::UTF16LE};
  if (in.starts_with("\xFE\xFF")) return {fromUTF16(in, true), Encoding::UTF16BE};
  if (in.starts_with("\xEF\xBB\xBF")) in.remove_prefix(3);
  if (valid(in)) return {std::string(in), Encoding::UTF8};
  DecodedText out{{}, Encoding::Windows1252};
  out.text.reserve(in.size() + in.size() / 4);
  for (std::size_t i = 0; i < in.size();) {
    // The characters up to the next byte that begins none, copied at once.
    std::size_t j = i;
    for (Decoded d; j < in.size() && (d = decode(in, j)).valid;) j += d.len;
    out.text.append(in.substr(i, j - i));
    if ((i = j) == in.size()) break;
    const auto b = static_cast<unsigned char>(in[i]);
    char32_t cp = b;
    // Outside 80 to 9F the byte value is the code point, so a lone E9 becomes U+00E9; 80 goes
    // through the table to U+20AC.
    if (b >= 0x80 && b < 0xA0) cp = kCp1252[b - 0x80] ? kCp1252[b - 0x80] : 0xFFFD;
    append(out.text, cp);
    ++i;
  }
  return out;
}

bool isSpace(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

bool isPrintable(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;  // controls
  if (c == ' ') return true;
  if (isSpace(c)) return false;                              // other spaces
  if (c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
      (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB))
    return false;  // format characters
  if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return false;  // private use
  // Ignoring the lowest bit and the plane catches the last two code points of each plane, such as
  // FFFE and 1FFFF.
  if ((c & 0xFFFE) == 0xFFFE) return false;                          // non-characters
  return true;
}

namespace {

// Where to search kLowerRuns from, for each block of 256 code points: the
// last run that starts at or before the block. The run holding a code point
// lies between its block's entry and the next block's, a few runs at most.
constexpr std::size_t kLowerBlocks = [] {
  // The block of the last mapped code point, plus one to turn an index into a count and one more
  // so that toLower can read the entry after a block.
  const LowerRun& last = kLowerRuns[std::size(kLowerRuns) - 1];
  return static_cast<std::size_t>((last.first + (last.count - 1u) * last.step) >> 8) + 2;
}();
static_assert(std::size(kLowerRuns) <= 256, "block entries are bytes");
constexpr auto kLowerBlockStart = [] {
  std::array<std::uint8_t, kLowerBlocks> start{};
  std::size_t run = 0;
  for (std::size_t block = 0; block < kLowerBlocks; ++block) {
    while (run + 1 < std::size(kLowerRuns) && kLowerRuns[run + 1].first <= (block << 8)) ++run;
    start[block] = static_cast<std::uint8_t>(run);
  }
  return start;
}();

}  // namespace

char32_t toLower(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  const std::size_t block = c >> 8;
  if (block + 1 >= kLowerBlocks) return c;
  const LowerRun* from = kLowerRuns + kLowerBlockStart[block];
  // The next block's entry can be a run that starts inside this block, so the search ends one past
  // it.
  const LowerRun* to = kLowerRuns + kLowerBlockStart[block + 1] + 1;
  // The last run starting at or before c is the only one that can hold it.
  const LowerRun* it =
      std::upper_bound(from, to, c, [](char32_t v, const LowerRun& r) { return v < r.first; });
  if (it == from) return c;
  const LowerRun& r = *--it;
  char32_t off = c - r.first;
  // A run may map only every step-th code point: with step 2, offset 3 falls between two of them
  // and c stays as it is.
  if (off % r.step != 0 || off / r.step >= r.count) return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + r.delta);
}

}  // namespace ww::utf8
