// libFuzzer: the wage determination text reader.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/record.h"
#include "payroll/wd_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  auto wd = ww::parseWdText(in);
  if (!wd) {
    if (wd.error().message.empty()) std::abort();
    return 0;
  }
  if (wd->rows.empty()) std::abort();
  for (const ww::WdRow& r : wd->rows) {
    // Every row has a name and two amounts an entry would read.
    if (r.classification.empty() || r.rateId.empty() || r.line < 1) std::abort();
    if (!ww::decText(r.basic) || !ww::decText(r.fringe)) std::abort();
    if (r.basic.empty() || r.fringe.empty()) std::abort();
  }
  return 0;
}
