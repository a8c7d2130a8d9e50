// libFuzzer: reading records.json as newStore does (in pieces) and as a
// restore does (whole), then cleaning what was read as every save does.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/json.h"
#include "payroll/week.h"

namespace {

// The byte offset of a message, or -1 when it has none.
long offsetOf(const std::string& m) {
  constexpr std::string_view at = "invalid JSON at byte ";
  return m.starts_with(at) ? std::stol(m.substr(at.size())) : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  // Pieces of 1 to 61 bytes, varying with the input.
  const std::size_t piece = 1 + size % 61;

  auto whole = ww::parseRecords(in);
  ww::JSONObjectReader reader;
  for (std::size_t at = 0; at < in.size(); at += piece)
    if (!reader.write(in.substr(at, piece))) break;
  auto pieces = reader.finish();
  if (whole.has_value() != pieces.has_value()) std::abort();
  if (!whole) {
    if (whole.error().message.empty()) std::abort();
    // The same message, except where a piece's end cuts a broken literal
    // (tru) or escape (\u00x9, a lone surrogate \uDDDD): the parser then
    // names a place up to a surrogate pair's two escapes (12 bytes) away,
    // and the byte or the reason there.
    const std::string &a = whole.error().message, &b = pieces.error().message;
    const long wa = offsetOf(a), wb = offsetOf(b);
    if (a != b && !(wa >= 0 && wb >= 0 && wa != wb && std::labs(wb - wa) <= 12)) std::abort();
    return 0;
  }
  // What a save writes reads back, and from then on the same bytes are
  // written (the first write may turn bytes that are not UTF-8 into \ufffd,
  // which reads back as U+FFFD itself).
  const std::string written = ww::encodeJSON(*whole);
  if (ww::encodeJSON(*pieces) != written) std::abort();
  auto again = ww::parseRecords(written);
  if (!again) std::abort();
  const std::string rewritten = ww::encodeJSON(*again);
  auto third = ww::parseRecords(rewritten);
  if (!third || ww::encodeJSON(*third) != rewritten) std::abort();

  auto cleaned = ww::cleanData(*whole);
  if (!cleaned && cleaned.error().message.empty()) std::abort();
  if (cleaned) (void)ww::encodeJSON(*cleaned);
  return 0;
}
