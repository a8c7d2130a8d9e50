// Tables that leave the program as worksheets: one cell model for the CSV
// and XLSX writers, and the CSV writer itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww {

// A cell: text, or a number kept as the decimal text it is written with
// (so that what is written is exactly what is stored or computed).
struct SheetCell {
  std::string text;
  bool number = false;
  // Decimals a workbook shows a number with: 2 (money and hours), 1 (a
  // percentage), or -1 as typed.
  int decimals = -1;
  // The header's look (bold in a workbook).
  bool heading = false;

  static SheetCell textCell(std::string_view s) { return {std::string(s), false, -1, false}; }
  static SheetCell headingCell(std::string_view s) { return {std::string(s), false, -1, true}; }
  // A figure computed with two decimals ("1502.00", "-20.00").
  static SheetCell figure(std::string_view s) { return {std::string(s), true, 2, false}; }
  // A number written with `decimals` decimals ("12.5" with 1).
  static SheetCell numberCell(std::string_view s, int decimals) { return {std::string(s), true, decimals, false}; }
};

using SheetRow = std::vector<SheetCell>;

struct Sheet {
  std::string name;         // tab name of a workbook (at most 31 characters)
  std::vector<SheetRow> rows;
  bool frozenHeader = true;  // the first row stays in view
};

// True for text written the way a spreadsheet stores a plain number: an
// optional minus, digits, and optionally a point and more digits ("32",
// "0.125", "-20.00"). "$1,250", "1e3", ".5" and "+5" are not.
bool plainNumber(std::string_view s);

// Text that a spreadsheet would run as a formula (it begins with =, +, -
// or @) gets an apostrophe in front, as does text that would otherwise be
// read back as protected (apostrophes then one of those four), so that
// unprotectedCell gives back exactly the text protected. Plain numbers
// ("-20.00") are left as they are.
std::string protectedCell(std::string_view s);
// The inverse, applied by the import to every cell: one apostrophe is
// dropped from text made of one or more apostrophes followed by =, +, -
// or @ ("'=SUM(A1)" -> "=SUM(A1)"); any other text is given back as it is.
std::string unprotectedCell(std::string_view s);

// The sheet as CSV for a spreadsheet: UTF-8 with a byte-order mark, CR LF
// after every row, a field quoted when it holds a comma, a quote, a CR or
// LF, or begins or ends with a space (quotes doubled), text protected
// with protectedCell. Rows of several sheets are joined with one empty
// row between them.
std::string sheetCSV(const std::vector<Sheet>& sheets);

}  // namespace ww
