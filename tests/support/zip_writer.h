// A tiny ZIP writer for building workbooks in tests and benchmarks, with
// knobs for writing the damaged and hostile archives the reader must refuse.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xlsx/writer.h"

namespace ww::testing {

// One archive entry and what its headers claim about it. The last two constructor arguments alter
// the headers alone: makeZip still writes the real body, so a claimed size or checksum can
// disagree with it.
struct ZipPart {
  ZipPart(std::string n, std::string d, std::uint16_t m = 8, std::uint16_t f = 0,
          std::optional<std::uint32_t> size = std::nullopt, std::optional<std::uint32_t> sum = std::nullopt)
      : name(std::move(n)), data(std::move(d)), method(m), flags(f), declaredSize(size), crc(sum) {}
  std::string name;
  std::string data;
  std::uint16_t method = 8;  // 0 stored, 8 deflated; others are stored as is
  // Goes into both headers as given; no bit of it changes how the body is written.
  std::uint16_t flags = 0;
  std::optional<std::uint32_t> declaredSize;  // lie about the size
  std::optional<std::uint32_t> crc;           // lie about the checksum
};

inline void put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
// Low half first, and put16 writes its low byte first, so 0x04034b50 becomes the bytes 50 4B 03
// 04, the little-endian order ZIP requires.
inline void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// Reads back what put32 writes, from the highest byte down; at + 3 must lie inside s. The unsigned
// char cast keeps a byte such as 0xFF from being sign-extended over the bits already gathered.
inline std::uint32_t u32For(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

inline std::string rawDeflate(std::string_view in, int level = Z_DEFAULT_COMPRESSION) {
  return ww::zip::deflateRaw(in, level);
}

inline std::string makeZip(const std::vector<ZipPart>& parts) {
  std::string out, dir;
  for (const auto& p : parts) {
    // Method 8 alone is compressed; with another number the headers name that method over the
    // plain bytes.
    std::string body = p.method == 8 ? rawDeflate(p.data) : p.data;
    std::uint32_t crc = p.crc.value_or(static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(p.data.data()), static_cast<uInt>(p.data.size()))));
    std::uint32_t size = p.declaredSize.value_or(static_cast<std::uint32_t>(p.data.size()));
    // Taken before the local header is appended, because the directory entry has to point at that
    // header's first byte.
    std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    // The run of fields that the local header and the directory entry share, in the same order.
    // Both get the same values, so a false size or checksum never shows as the two disagreeing.
    auto common = [&](std::string& s) {
      put16(s, 20);
      put16(s, p.flags);
      put16(s, p.method);
      put16(s, 0);  // time
      put16(s, 0x21);  // date
      put32(s, crc);
      // The compressed size is the real one even when the declared size is not.
      put32(s, static_cast<std::uint32_t>(body.size()));
      put32(s, size);
      put16(s, static_cast<std::uint32_t>(p.name.size()));
      put16(s, 0);  // extra
    };
    put32(out, 0x04034b50);
    common(out);
    out += p.name;
    out += body;
    put32(dir, 0x02014b50);
    put16(dir, 20);
    common(dir);
    put16(dir, 0);  // comment
    put16(dir, 0);  // disk
    put16(dir, 0);  // internal attributes
    put32(dir, 0);  // external attributes
    put32(dir, offset);
    dir += p.name;
  }
  // The directory follows the last entry, so its offset is known only once every part has been
  // written.
  std::uint32_t dirOffset = static_cast<std::uint32_t>(out.size());
  out += dir;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(parts.size()));
  put16(out, static_cast<std::uint32_t>(parts.size()));
  put32(out, static_cast<std::uint32_t>(dir.size()));
  put32(out, dirOffset);
  put16(out, 0);
  return out;
}

// XML text with &, <, >, " escaped.
inline std::string xmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

inline std::string columnName(int col) {
  std::string s;
  // Bijective base 26, which has no zero digit, hence the n - 1. Column 26 starts at n = 27: 26 %
  // 26 gives 'A', n becomes 1, which gives another 'A', so the name is "AA".
  for (int n = col + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
  return s;
}

// A worksheet part of inline-string cells (numbers as values when the text
// is a plain number).
inline std::string sheetXML(const std::vector<std::vector<std::string>>& rows) {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string n = std::to_string(r + 1);
    x += "<row r=\"" + n + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& t = rows[r][c];
      // An empty cell is left out, but later ones keep their own column: {"a", "", "3"} in the
      // first row gives A1 and C1.
      if (t.empty()) continue;
      std::string ref = columnName(static_cast<int>(c)) + n;
      // A minus sign is not in the set, so "-5" is written as text.
      bool number = t.find_first_not_of("0123456789.") == std::string::npos;
      if (number)
        x += "<c r=\"" + ref + "\"><v>" + t + "</v></c>";
      else
        x += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + xmlEscape(t) + "</t></is></c>";
    }
    x += "</row>";
  }
  x += "</sheetData></worksheet>";
  return x;
}

// A workbook holding the worksheet part and, when given, shared strings and
// styles.
inline std::string makeWorkbook(const std::string& sheet, const std::optional<std::string>& shared = std::nullopt,
                                const std::optional<std::string>& styles = std::nullopt) {
  std::vector<ZipPart> parts;
  parts.push_back({"[Content_Types].xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
  parts.push_back({"xl/workbook.xml", "<workbook><sheets><sheet name=\"Payroll\" sheetId=\"1\"/></sheets></workbook>"});
  // An empty string still adds the part, with no content; only nullopt leaves it out.
  if (shared) parts.push_back({"xl/sharedStrings.xml", *shared});
  if (styles) parts.push_back({"xl/styles.xml", *styles});
  parts.push_back({"xl/worksheets/sheet1.xml", sheet});
  return makeZip(parts);
}

}  // namespace ww::testing
