// libFuzzer: the CSV reader and the rows it feeds to the tabular import.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "payroll/tabular.h"

// Runs one input through parseCSV and then readCSV, aborting when a result breaks its limits,
// because libFuzzer reports an abort as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  ww::Grid grid;
  auto count = ww::parseCSV(in, grid);
  // The grid may hold fewer rows than the returned count, but not more.
  if (count && (grid.size() > ww::kKeptGridRows || grid.size() > *count)) std::abort();
  auto entries = ww::readCSV(in);
  if (entries) {
    if (entries->empty() || entries->size() > ww::kMaxImportRows) std::abort();
    for (const auto& e : *entries)
      if (!e.is_object() || e.get_object().size() != 39) std::abort();
  } else if (entries.error().message.empty()) {
    std::abort();
  }
  return 0;
}
