// Writing a workbook (.xlsx) that Excel and LibreOffice open as it is: the
// sheets' cells (text as shared strings, numbers as numbers), a bold and
// frozen first row, columns sized to their text. The bytes depend only on
// the sheets (fixed part order and ZIP times).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/record.h"
#include "payroll/sheet.h"

namespace ww {

// Column letters of a 0-based index: 0 "A", 25 "Z", 26 "AA".
std::string sheetColumnName(int index);

// The workbook file. A sheet name is cut to 31 characters and the
// characters a tab name may not hold ([]:*?/\) become spaces; names must
// differ. Errors: a cell text over Excel's 32,767 characters, no sheets.
Result<std::string> writeXLSX(const std::vector<Sheet>& sheets);

namespace zip {

// Raw deflate (no zlib header), as ZIP method 8 stores it; level as zlib's
// (-1 its default).
std::string deflateRaw(std::string_view in, int level = -1);

// A ZIP archive of the named parts, each deflated, in the order given.
std::string writeArchive(const std::vector<std::pair<std::string, std::string>>& parts);

}  // namespace zip

}  // namespace ww
