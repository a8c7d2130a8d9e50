// Text for PDF content: literal-string escaping, Helvetica measuring and
// shortening. Text is read as UTF-8, each invalid byte as one U+FFFD.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ww {

// Text safe inside a PDF literal string: ( ) \ escaped, printable ASCII as
// is, 127..255 as their UTF-8 bytes, LF and CR as a space, anything else "?".
std::string escapePDF(std::string_view s);

// Helvetica advance widths of the characters 32..126 in em.
extern const std::array<double, 95> helveticaWidths;
// Width in points at `size`; characters outside 32..126 count one em.
double helveticaWidth(std::string_view s, double size);

// s, or its first n - 2 code points followed by ".." when s has more than n.
std::string truncate(std::string_view s, int n);

}  // namespace ww
