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
// cannot be placed is left out and a message naming `context` is kept.
//
// A value too long at `minFont` is recorded as
//   <context> "<value>" is longer than its cell on page <formPage> holds
//   (about <n> characters at the smallest size)
// with n the leading characters of the value that one line holds at
// `minFont` ("holds in two lines (about <n> characters a line ..." for
// twoLineCell).
struct officialFitter {
  pdfPage& p;
  int formPage;  // 1 or 2 of the official form, for the messages
  std::vector<std::string> errors;
  // The rows of the week that the next placements show, as "Row 3 (Ana
  // Ruiz)" (rowLead): a value that cannot be placed is recorded once for
  // each, after the lead and ": ", or once as it is when there are none.
  std::vector<std::string> rows;

  officialFitter(pdfPage& page, int pageNumber) : p(page), formPage(pageNumber) {}

  // Records `message` as the rows above say.
  void refuse(const std::string& message);

  // Left-aligned text: valid UTF-8 of characters the font shows
  // (winAnsiCode) only.
  void cell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font, double minFont);
  // cell; a value that one line cannot hold goes in two lines, as a clerk
  // writes a long name into a small box: broken at a space, the first line
  // as full as it can be, both lines at one size stepped down as cell does
  // from `font` (at most kTwoLineSize) to `minFont`, 3.5 points above and
  // 1.5 below the one line's baseline. A value that fits on one line is
  // drawn exactly as cell draws it.
  void twoLineCell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font,
                   double minFont);
  // Right-aligned number: characters the font shows only.
  void numberCell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font,
                  double minFont);
  // Centred on the cell, any character (others count one em).
  void centerCell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font,
                  double minFont);
  // centerCell of fmtHours(value), "daily hours", 5.7 down to 4.5.
  void hoursCell(int x2, int y2, int w2, const Value& value);

  // Two lines 5 points apart: a larger size would run the lines together.
  static constexpr double kTwoLineSize = 5;

 private:
  void textCell(int x2, int y2, int w2, std::string_view value, std::string_view context, double font,
                double minFont, bool twoLines);
  bool placeTwoLines(int x2, int y2, std::string_view v, double usable, double font, double minFont);
};

// Hours for a day cell: blank for zero or unreadable, whole numbers without
// decimals, fractions with two.
std::string fmtHours(const Value& v);
// An amount with two decimals; empty or unreadable gives "0.00".
std::string money2(const Value& v);

}  // namespace ww
