// Worker rows from an Excel workbook (.xlsx): the shared strings and the
// part "xl/worksheets/sheet1.xml", every cell taken as stored (numbers and
// dates as their stored values; in text, Excel's _xHHHH_ escapes of what
// XML cannot carry decoded), then the tabular import.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/record.h"
#include "payroll/tabular.h"

namespace ww {

constexpr std::size_t kMaxWorkbookBytes = 7'000'000;
constexpr std::size_t kMaxDeclaredPartBytes = 20'000'000;
constexpr std::size_t kPartReadLimit = 20'000'001;
constexpr int kMaxSheetColumn = 400;  // column OK
// Cell text the kept rows may hold in all. A shared string is stored once
// but copied into every cell that names it, so without this bound a small
// workbook could ask for gigabytes.
constexpr std::size_t kMaxSheetTextBytes = 64'000'000;

// Column index of a cell reference: "A" 0, "Z" 25, "AA" 26, "OK" 400; -1 when
// it does not begin with a letter. Letter case and row digits do not matter.
int sheetColumn(std::string_view ref);

// The worksheet's grid (first `keep` rows kept) and its row count.
// Cells of the rows past those are checked but their text is not built.
struct SheetGrid {
  Grid rows;
  std::size_t rowCount = 0;
  // Per kept row, true at each numeric cell whose number format shows a time
  // of day or a duration: its value is a fraction of a day. A row is only
  // as long as its last such cell, so most rows are empty.
  std::vector<std::vector<bool>> timeCells;
};

// Whether a number format code shows a time or duration: hours or seconds
// (h:mm, [h]:mm, mm:ss) and no year or day parts. Quoted text, escaped
// characters and bracketed colours or locales are not parts.
bool timeFormatCode(std::string_view code);
Result<SheetGrid> readSheetGrid(std::string_view workbook, std::size_t keep = kKeptGridRows);

// readSheetGrid, then tabular: the normalised entries.
Result<List> readXLSX(std::string_view workbook);

}  // namespace ww
