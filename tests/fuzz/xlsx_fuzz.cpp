// libFuzzer: the workbook reader on raw bytes (ZIP layer first).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xlsx/xlsx.h"

// Feeds the bytes to readSheetGrid and readXLSX separately and aborts on a broken limit; a refusal
// is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  auto grid = ww::readSheetGrid(in);
  if (grid) {
    if (grid->rows.size() > ww::kKeptGridRows || grid->rows.size() > grid->rowCount) std::abort();
    // The largest column is an index from zero, so a row may hold one cell more than it.
    for (const auto& row : grid->rows)
      if (row.size() > static_cast<std::size_t>(ww::kMaxSheetColumn) + 1) std::abort();
  }
  auto entries = ww::readXLSX(in);
  if (entries ? entries->size() > ww::kMaxImportRows : entries.error().message.empty()) std::abort();
  return 0;
}
