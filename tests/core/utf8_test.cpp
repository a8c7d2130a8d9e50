/*
 * Checks how bytes in one of several encodings become UTF-8 text. A UTF-16 byte-order mark settles
 * the encoding; without one, a byte that fits no UTF-8 character makes the answer Windows1252,
 * though valid characters around it are kept. Byte-order marks do not reach the text. By contrast,
 * repaired keeps to UTF-8 and replaces what does not fit.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

namespace ww {
namespace {

TEST(DecodeText, EncodingsRead) {
  using utf8::Encoding;
  struct Case {
    std::string_view bytes;
    std::string_view text;
    Encoding encoding;
  };
  // Inputs with zero bytes carry a length, since a plain literal would end at the first zero. 3D
  // D8 00 DE, low byte first, is the pair D83D DE00, which is U+1F600; the same halves parted by
  // "a" become one replacement each, and so does the odd last byte.
  const Case cases[] = {
      {"plain", "plain", Encoding::UTF8},
      {"", "", Encoding::UTF8},
      {"\xEF\xBB\xBF" "N\xC3\xBA\xC3\xB1" "ez", "N\xC3\xBA\xC3\xB1" "ez", Encoding::UTF8},
      // Excel's "CSV (Comma delimited)": Windows-1252.
      {"N\xFA\xF1" "ez \x80 \x93q\x94", "N\xC3\xBA\xC3\xB1" "ez \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D",
       Encoding::Windows1252},
      {"undefined \x81\x8D\x8F\x90\x9D",
       "undefined \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", Encoding::Windows1252},
      // UTF-8 characters among the bytes that are not stay as they are.
      {"\xEF\xBB\xBF\xC3\xA9 \xE9", "\xC3\xA9 \xC3\xA9", Encoding::Windows1252},
      // Notepad's "Unicode": UTF-16 by its byte-order mark, either byte order.
      {std::string_view("\xFF\xFE" "a\0,\0\xFA\0\xAC\x20\r\0\n\0", 14), "a,\xC3\xBA\xE2\x82\xAC\r\n", Encoding::UTF16LE},
      {std::string_view("\xFE\xFF\0a\0,\0\xFA\x20\xAC", 10), "a,\xC3\xBA\xE2\x82\xAC", Encoding::UTF16BE},
      {"\xFF\xFE", "", Encoding::UTF16LE},
      {std::string_view("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80", Encoding::UTF16LE},
      {std::string_view("\xFF\xFE\x3D\xD8" "a\0\x00\xDE" "b", 9), "\xEF\xBF\xBD" "a\xEF\xBF\xBD\xEF\xBF\xBD",
       Encoding::UTF16LE},
      {std::string_view("\xFE\xFF\xD8\x3D", 4), "\xEF\xBF\xBD", Encoding::UTF16BE},
  };
  for (const auto& c : cases) {
    const utf8::DecodedText got = utf8::decodeText(c.bytes);
    EXPECT_EQ(got.text, c.text) << c.bytes;
    EXPECT_EQ(got.encoding, c.encoding) << c.bytes;
  }
}

TEST(Repaired, EachByteThatBeginsNoCharacterIsOneReplacement) {
  // E2 82 is a three-byte character cut short and gives two replacements. ED A0 80 would encode a
  // surrogate, which UTF-8 forbids, so its three bytes are replaced one by one.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ok \xC3\xA9", "ok \xC3\xA9"},
      {"\xFF", "\xEF\xBF\xBD"},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(utf8::repaired(in), want) << in;
}

}  // namespace
}  // namespace ww
