// libFuzzer: the form bundle reader, the bundle check and the assembly of a
// document over any bundle that passes it.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "wh347/bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  auto read = ww::readBundle(in);
  auto checked = ww::checkBundle(in);
  const std::vector<ww::vectorOutputPage> pages = {
      {1, "BT /F1 7.0 Tf 1 0 0 1 1.0 2.0 Tm (a /F2 1 Tf) Tj ET\n"}, {2, "q Q\n"}, {0, "BT /F2 9 Tf ET\n"}};
  auto pdf = ww::assembleOfficialPDF(pages, in);
  if (checked) {
    // A bundle that passes the check always assembles, with every object.
    if (!read || checked->Pages.size() != 2 || checked->Objects.size() != read->Objects.size()) std::abort();
    if (!pdf || !pdf->starts_with("%PDF-1.6\n") || !pdf->ends_with("\n%%EOF\n")) std::abort();
  } else {
    // Refused with a reason, and the assembly refuses it the same way.
    if (checked.error().message.empty()) std::abort();
    if (pdf || pdf.error().message != checked.error().message) std::abort();
    if (!read && read.error().message != checked.error().message) std::abort();
  }
  (void)ww::renameFontOperands(in);
  return 0;
}
