// Text for PDF content: literal-string escaping, Helvetica measuring and
// shortening. Text is read as UTF-8, each invalid byte as one U+FFFD.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ww {

// The overlay fonts use WinAnsiEncoding (Windows code page 1252): the code
// 32..255 that shows the character, or -1 for a control, DEL, a code the
// code page leaves empty or any character outside it.
int winAnsiCode(char32_t cp);

// Text safe inside a PDF literal string: ( ) \ escaped; every character the
// encoding shows as its code, codes from 128 up as octal escapes so that
// content stays ASCII; LF and CR as a space; anything else "?".
std::string escapePDF(std::string_view s);
// escapePDF(s) appended to out.
void appendEscapedPDF(std::string& out, std::string_view s);

// Helvetica advance widths in em by WinAnsi code, index code - 32; the
// empty codes hold 1.0.
extern const std::array<double, 224> helveticaWidths;
// Width in points at `size`; characters outside the encoding count one em.
double helveticaWidth(std::string_view s, double size);
// The width in em (helveticaWidth(s, size) is helveticaEm(s) * size), for
// trying one text at several sizes.
double helveticaEm(std::string_view s);

// What fitting a text into a cell asks of it, found in one pass: whether it
// is valid UTF-8, whether the encoding shows every character of it
// (winAnsiCode; an invalid byte it does not), and helveticaEm(s).
struct TextMeasure {
  bool valid = true;
  bool shown = true;
  double em = 0;
};
TextMeasure measureText(std::string_view s);

// s, or its first n - 2 code points followed by ".." when s has more than n.
std::string truncate(std::string_view s, int n);

}  // namespace ww
