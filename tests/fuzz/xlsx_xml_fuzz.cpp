// libFuzzer: the worksheet reader past the ZIP layer. The input is the
// shared-strings part, a line "@@SHEET@@", and the worksheet part; both are
// packed into a workbook so that mutations reach the XML reader and the
// cell rules. The input is also one cell's text of a workbook written by
// the writer, which must read back as that text (bytes that are not UTF-8
// as U+FFFD).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/utf8.h"
#include "support/zip_writer.h"
#include "xlsx/writer.h"
#include "xlsx/xlsx.h"
#include "xlsx/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSplit = "\n@@SHEET@@\n";
  std::size_t at = in.find(kSplit);
  std::string shared = std::string(at == std::string_view::npos ? std::string_view() : in.substr(0, at));
  std::string sheet = std::string(at == std::string_view::npos ? in : in.substr(at + kSplit.size()));
  (void)ww::xml::check(sheet);
  std::vector<ww::testing::ZipPart> parts;
  if (at != std::string_view::npos) parts.emplace_back("xl/sharedStrings.xml", shared, 0);
  parts.emplace_back("xl/worksheets/sheet1.xml", sheet, 0);
  std::string workbook = ww::testing::makeZip(parts);
  auto entries = ww::readXLSX(workbook);
  if (entries ? entries->size() > ww::kMaxImportRows : entries.error().message.empty()) std::abort();

  if (!in.empty() && in.size() <= 32767) {
    auto book = ww::writeXLSX({ww::Sheet{"Sheet", {{ww::SheetCell::textCell(in)}}, false}});
    if (!book) std::abort();
    auto back = ww::readSheetGrid(*book);
    if (!back || back->rows != ww::Grid{{ww::utf8::repaired(in)}}) std::abort();
  }
  return 0;
}
