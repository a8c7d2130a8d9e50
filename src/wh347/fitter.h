// Placing values into the cells of the official WH-347 pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "pdf/page.h"

namespace ww {

// Positions are half-points from the top-left corner of the page: x2 the
// cell's left edge, y2 the baseline, w2 the width. A value is drawn at the
// largest size from `font` down to `minFont` at which it fits; a value that
// cannot be placed is left out and one message naming `context` is kept.
struct officialFitter {
  pdfPage& p;
  std::vector<std::string> errors;

  explicit officialFitter(pdfPage& page) : p(page) {}

  // Left-aligned text: valid UTF-8 of characters the font shows
  // (winAnsiCode) only.
  void cell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font, double minFont);
  // Right-aligned number: characters the font shows only.
  void numberCell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font,
                  double minFont);
  // Centred on the cell, any character (others count one em).
  void centerCell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font,
                  double minFont);
  // centerCell of fmtHours(value), "daily hours", 5.7 down to 4.5.
  void hoursCell(int x2, int y2, int w2, const Value& value);
};

// Hours for a day cell: blank for zero or unreadable, whole numbers without
// decimals, fractions with two.
std::string fmtHours(const Value& v);
// An amount with two decimals; empty or unreadable gives "0.00".
std::string money2(const Value& v);

}  // namespace ww
