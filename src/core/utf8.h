// Small UTF-8 helpers shared by the text functions.
#pragma once

#include <string>
#include <string_view>

namespace ww::utf8 {

struct Decoded {
  char32_t cp = 0;
  std::size_t len = 1;
  bool valid = false;
};

// Decodes the character starting at byte i (i < s.size()). Overlong forms,
// surrogates and values above U+10FFFF are invalid (len 1).
Decoded decode(std::string_view s, std::size_t i);
// Start of the character that ends just before byte e (e > 0).
std::size_t lastStart(std::string_view s, std::size_t e);
void append(std::string& out, char32_t cp);
bool valid(std::string_view s);
// The text with each byte that begins no UTF-8 character (decode's invalid,
// len 1) replaced by U+FFFD, as records.json writes such bytes.
std::string repaired(std::string_view s);
// What the bytes of a text file were read as.
enum class Encoding { UTF8, Windows1252, UTF16LE, UTF16BE };

struct DecodedText {
  std::string text;  // UTF-8, without a byte-order mark
  Encoding encoding = Encoding::UTF8;
};

// The bytes of a text file as UTF-8. Bytes that begin with a UTF-16
// byte-order mark (FF FE little-endian, FE FF big-endian: Notepad's
// "Unicode") are UTF-16; a lone surrogate or an odd last byte reads as
// U+FFFD. Otherwise UTF-8 as it is, its byte-order mark dropped. Bytes that
// are not all UTF-8 are Windows-1252 (copies saved by other programs,
// Excel's "CSV (Comma delimited)"): each byte that begins no UTF-8
// character is read as its Windows-1252 character, the five bytes it
// leaves undefined as U+FFFD.
DecodedText decodeText(std::string_view bytes);
// White space as text trimming understands it (ASCII and Unicode spaces).
bool isSpace(char32_t c);
// Printable in the sense of %q quoting: not a control, format, separator
// (other than the plain space) or private-use character.
bool isPrintable(char32_t c);
// Unicode simple lower-case mapping (U+0130 to a plain "i", no final-sigma
// rule); code points without one map to themselves.
char32_t toLower(char32_t c);

}  // namespace ww::utf8
