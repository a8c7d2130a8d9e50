/*
 * Builds a workbook in memory as a set of XML parts and packs them into a ZIP archive. The cells
 * are checked first; then one pass over the sheets writes each worksheet and, beside it, its
 * entries in the content types, the workbook and the relationships. Cell texts are collected in
 * one string table shared by the sheets, which is written out after the last sheet because its
 * numbers are handed out as cells are met. The archive writer compresses each part, places it
 * behind its local header and closes the file with the central directory.
 */
#include "xlsx/writer.h"

#include <zlib.h>

#include <algorithm>
#include <map>

#include "core/utf8.h"

namespace ww {

namespace zip {

namespace {

// Low byte first, as ZIP stores its numbers; shifting keeps the result independent of the
// machine's byte order.
void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so the signature 0x04034b50 becomes the bytes 50 4B 03 04, "PK" and two
// numbers.
void put32(std::string& out, unsigned long v) {
  put16(out, static_cast<unsigned>(v & 0xFFFF));
  put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

}  // namespace

std::string deflateRaw(std::string_view in, int level) {
  // The zeroed fields include the allocator pointers, which makes zlib use its own default
  // allocation.
  z_stream z{};
  // The negative window size is zlib's way to ask for a raw stream; the ZIP header carries the
  // checksum and sizes instead.
  deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // The bound depends on the settings made by deflateInit2, so it is asked for afterwards. A
  // buffer of this size lets one deflate call with Z_FINISH complete the stream, with no loop for
  // more output.
  std::string out(deflateBound(&z, static_cast<uLong>(in.size())), '\0');
  // The cast is for zlib's pointer type; deflate does not write to its input.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // Cuts the buffer from the upper bound to the bytes actually produced.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

namespace {

// 1980-01-01 00:00, the earliest time a ZIP entry can carry: the same
// workbook gives the same bytes.
constexpr unsigned kDosTime = 0;
// Years since 1980 start at bit 9, the month at bit 5, the day at bit 0. Month and day count from
// 1, so the value is 0x21 and not zero.
constexpr unsigned kDosDate = (0u << 9) | (1u << 5) | 1u;

}  // namespace

// Local headers and data go straight to out while the matching central records gather in dir,
// which is appended once the offsets are known.
std::string writeArchive(const std::vector<std::pair<std::string, std::string>>& parts) {
  std::string out;
  std::string dir;
  for (const auto& [name, data] : parts) {
    // The checksum covers the data before compression, as ZIP requires; the inner call with Z_NULL
    // supplies the starting value.
    const unsigned long crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()),
                                    static_cast<uInt>(data.size()));
    const std::string packed = deflateRaw(data, Z_DEFAULT_COMPRESSION);
    // Taken before the local header is written, because the central record must point at that
    // header and not at the data.
    const unsigned long offset = static_cast<unsigned long>(out.size());
    // Bit 11: names are UTF-8.
    auto header = [&](std::string& s, bool central) {
      // Both kinds of header share the fields from the needed version to the extra length. Writing
      // them with one lambda keeps the two copies equal; the central one adds its own fields
      // around them.
      put32(s, central ? 0x02014b50 : 0x04034b50);
      if (central) put16(s, 20);  // made by: version 2.0
      put16(s, 20);               // needed: version 2.0
      put16(s, 0x0800);
      put16(s, 8);
      put16(s, kDosTime);
      put16(s, kDosDate);
      put32(s, crc);
      // Both sizes are known before the header is written, so no data descriptor has to follow the
      // data.
      put32(s, static_cast<unsigned long>(packed.size()));
      put32(s, static_cast<unsigned long>(data.size()));
      put16(s, static_cast<unsigned>(name.size()));
      put16(s, 0);  // extra
      if (central) {
        put16(s, 0);  // comment
        put16(s, 0);  // disk
        put16(s, 0);  // internal attributes
        put32(s, 0);  // external attributes
        put32(s, offset);
      }
      s += name;
    };
    header(out, false);
    out += packed;
    header(dir, true);
  }
  // Must be read before dir is appended, as it is where the directory starts.
  const unsigned long dirOffset = static_cast<unsigned long>(out.size());
  out += dir;
  // The end record: two disk numbers of 0, the entry count for this disk and in total, the
  // directory's size and offset, and an empty comment.
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<unsigned>(parts.size()));
  put16(out, static_cast<unsigned>(parts.size()));
  put32(out, static_cast<unsigned long>(dir.size()));
  put32(out, dirOffset);
  put16(out, 0);
  return out;
}

}  // namespace zip

namespace {

constexpr std::size_t kMaxCellText = 32767;  // characters Excel keeps in a cell

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Whether what is written for the character at `at` begins with an
// underscore: an underscore, or a character written as _xHHHH_. A text
// "_xHHHH" before it would otherwise read back as an escape.
bool writtenFromUnderscore(std::string_view s, std::size_t at) {
  // Plain char may be signed; without the cast a byte from 0x80 up could compare as below 0x20.
  const auto u = static_cast<unsigned char>(s[at]);
  if (s[at] == '_') return true;
  if (u < 0x20) return s[at] != '\t' && s[at] != '\n' && s[at] != '\r';
  // The two byte sequences are U+FFFE and U+FFFF in UTF-8.
  return s.substr(at).starts_with("\xEF\xBF\xBE") || s.substr(at).starts_with("\xEF\xBF\xBF");
}

// Text for element content or an attribute in double quotes. Bytes that
// are not UTF-8 go as U+FFFD, as records.json writes them. Characters XML
// 1.0 cannot carry (controls other than tab, LF and CR; U+FFFE, U+FFFF)
// are written the way Excel writes them, _xHHHH_, and so is the
// underscore of a text that would read as one. CR goes as a
// reference so that no reader turns a CR LF in a cell into LF.
void appendXML(std::string& out, std::string_view s) {
  std::string repaired;
  // s then views the local copy, which lives until the function returns.
  if (!utf8::valid(s)) s = repaired = utf8::repaired(s);
  auto escaped = [&](unsigned unit) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "_x";
    // Shifts of 12, 8, 4 and 0 give four digits, high one first: unit 1 becomes _x0001_.
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
    out += '_';
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\r': out += "&#13;"; continue;
      default: break;
    }
    // "_x0041_" is written "_x005F_x0041_" and reads back as the original. At least one character
    // must follow the four digits, so "_x0041" at the end of a text stays as it is.
    if (c == '_' && i + 6 < s.size() && s[i + 1] == 'x' && isHex(s[i + 2]) && isHex(s[i + 3]) &&
        isHex(s[i + 4]) && isHex(s[i + 5]) && writtenFromUnderscore(s, i + 6)) {
      escaped('_');
    } else if (u < 0x20 && c != '\t' && c != '\n') {
      escaped(u);
    } else if (u >= 0x80) {
      const utf8::Decoded d = utf8::decode(s, i);  // valid: repaired above
      if (d.cp == 0xFFFE || d.cp == 0xFFFF)
        escaped(d.cp);
      else
        out.append(s.substr(i, d.len));
      // The loop's own increment steps over the last byte of the character.
      i += d.len - 1;
    } else {
      out += c;
    }
  }
}

std::size_t characters(std::string_view s) {
  // Counts decoded characters, not bytes, so a two-byte letter counts once toward the cell limit.
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8::decode(s, i).len) ++n;
  return n;
}

std::string xmlText(std::string_view s) {
  std::string out;
  appendXML(out, s);
  return out;
}

// A tab name Excel accepts.
std::string tabName(std::string_view name) {
  // Works by whole characters, so the cut never splits a multi-byte one. A replaced character
  // still counts as one, and an empty name becomes "Sheet".
  std::string out;
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size() && count < 31; ++count) {
    const std::size_t len = utf8::decode(name, i).len;
    std::string_view ch = name.substr(i, len);
    out += ch.find_first_of("[]:*?/\\") == std::string_view::npos ? std::string(ch) : std::string(" ");
    i += len;
  }
  return out.empty() ? std::string("Sheet") : out;
}

// Column width in characters: the longest text of the column (a number's
// digits), plus a little, within readable bounds.
std::vector<double> columnWidths(const Sheet& sheet) {
  std::vector<std::size_t> longest;
  for (const SheetRow& row : sheet.rows) {
    // Rows may differ in length; the list grows to the widest row met so far.
    if (longest.size() < row.size()) longest.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) {
      // The longest line of the cell, in characters.
      std::size_t line = 0;
      const std::string_view t = row[c].text;
      for (std::size_t i = 0; i < t.size();) {
        const auto d = utf8::decode(t, i);
        // A line break restarts the count, so a cell of several lines is measured by its longest
        // line.
        line = t[i] == '\n' ? 0 : line + 1;
        longest[c] = std::max(longest[c], line + (row[c].heading ? 1 : 0));
        i += d.len;
      }
    }
  }
  std::vector<double> widths;
  // A heading of 8 characters counts as 9 and gives 11; an empty column is raised to 8 and a text
  // of 70 is held at 60.
  for (std::size_t n : longest) widths.push_back(std::clamp(static_cast<double>(n) + 2.0, 8.0, 60.0));
  return widths;
}

constexpr std::string_view kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The XML declaration and the opening tag of a part's root element in the
// spreadsheet namespace, with the relationships prefix.
std::string partStart(std::string_view root) {
  // The r prefix declared here is what the r:id attributes of the workbook's sheet elements refer
  // to.
  std::string s(kXmlDecl);
  s += "<";
  s += root;
  s += " xmlns=\"";
  s += kMainNs;
  s += "\" xmlns:r=\"";
  s += kRelNs;
  s += "\">";
  return s;
}

// Cell styles (cellXfs): 0 plain, 1 bold heading, 2 number with two
// decimals (built-in format 2, "0.00"), 3 with one (format 164, "0.0").
constexpr int kStylePlain = 0, kStyleHeading = 1, kStyleTwoDecimals = 2, kStyleOneDecimal = 3;

// Cells name a style by its position in cellXfs, so the order there must match the kStyle
// constants, and each count attribute must match its list. Format 164 is defined here because it
// is not built in, while format 2 needs no entry. The fills none and gray125 are the two that
// Excel expects first.
std::string stylesPart() {
  std::string s(kXmlDecl);
  s += "<styleSheet xmlns=\"";
  s += kMainNs;
  s += "\">"
       "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.0\"/></numFmts>"
       "<fonts count=\"2\">"
       "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
       "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
       "</fonts>"
       "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
       "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
       "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
       "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
       "<cellXfs count=\"4\">"
       "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
       "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
       "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
       "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
       "</cellXfs>"
       "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
       "</styleSheet>";
  return s;
}

// Numbers each distinct text in the order of first use. The pointers in order_ refer to keys of
// ids_, which stay in place because std::map does not move its nodes. A copy of the object would
// still point into the original's map, so it is passed by reference.
class SharedStrings {
 public:
  std::size_t index(const std::string& s) {
    // The table's size is the number a new text would get; for a known text it is ignored and the
    // old number returned. "Name", "Ann", "Name" give 0, 1, 0.
    auto [it, added] = ids_.try_emplace(s, order_.size());
    if (added) order_.push_back(&it->first);
    ++uses_;
    return it->second;
  }
  std::string part() const {
    // To be called after the last index call, or cells would refer to items that are not in the
    // part. In the example of three uses above, count is 3 and uniqueCount 2.
    std::string s(kXmlDecl);
    s += "<sst xmlns=\"";
    s += kMainNs;
    s += "\" count=\"" + std::to_string(uses_) + "\" uniqueCount=\"" + std::to_string(order_.size()) + "\">";
    for (const std::string* t : order_) {
      // Leading or trailing white space and line breaks are kept only when
      // the text says so.
      const bool keep = !t->empty() && (utf8::isSpace(static_cast<unsigned char>(t->front())) ||
                                        utf8::isSpace(static_cast<unsigned char>(t->back())) ||
                                        t->find_first_of("\r\n\t") != std::string::npos);
      s += keep ? "<si><t xml:space=\"preserve\">" : "<si><t>";
      appendXML(s, *t);
      s += "</t></si>";
    }
    s += "</sst>";
    return s;
  }

 private:
  std::map<std::string, std::size_t> ids_;
  std::vector<const std::string*> order_;
  std::size_t uses_ = 0;
};

// Writes one worksheet and registers its texts in strings as it goes. The child elements follow
// the order the spreadsheet schema fixes: dimension, views, format, columns, data, margins. Excel
// may refuse a part that has them in another order.
std::string sheetPart(const Sheet& sheet, SharedStrings& strings) {
  std::size_t width = 0;
  for (const SheetRow& row : sheet.rows) width = std::max(width, row.size());
  std::string s = partStart("worksheet");
  // Three rows, the widest of four cells, give A1:D3. Without a cell there is no last column to
  // name, so the element is left out.
  if (width && !sheet.rows.empty())
    s += "<dimension ref=\"A1:" + sheetColumnName(static_cast<int>(width) - 1) + std::to_string(sheet.rows.size()) +
         "\"/>";
  s += "<sheetViews><sheetView workbookViewId=\"0\">";
  // A pane needs a row below the frozen one, since its top left cell is A2.
  if (sheet.frozenHeader && sheet.rows.size() > 1)
    s += "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
         "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>";
  s += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
  const std::vector<double> widths = columnWidths(sheet);
  // The schema does not allow an empty cols element, so a sheet without columns has none.
  if (!widths.empty()) {
    s += "<cols>";
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::string n = std::to_string(c + 1);
      s += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + fixed(widths[c], 0) + "\" customWidth=\"1\"/>";
    }
    s += "</cols>";
  }
  s += "<sheetData>";
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const std::string rowNo = std::to_string(r + 1);
    s += "<row r=\"" + rowNo + "\">";
    const SheetRow& row = sheet.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      const SheetCell& cell = row[c];
      if (cell.text.empty()) continue;  // an empty cell is no cell
      // A heading wins over decimals, and a count of decimals other than 1 or 2 falls back to
      // plain.
      const int style = cell.heading            ? kStyleHeading
                        : cell.decimals == 2    ? kStyleTwoDecimals
                        : cell.decimals == 1    ? kStyleOneDecimal
                                                : kStylePlain;
      // The reference comes from the position in the row, so skipped empty cells do not shift the
      // later ones.
      s += "<c r=\"" + sheetColumnName(static_cast<int>(c)) + rowNo + "\"";
      if (style != kStylePlain) s += " s=\"" + std::to_string(style) + "\"";
      // A cell marked as a number whose text fails plainNumber is stored as text, so its content
      // is still shown. A number goes into the element unescaped, which relies on that check.
      if (cell.number && plainNumber(cell.text)) {
        s += "><v>" + cell.text + "</v></c>";
      } else {
        s += " t=\"s\"><v>" + std::to_string(strings.index(cell.text)) + "</v></c>";
      }
    }
    s += "</row>";
  }
  s += "</sheetData>";
  s += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
  s += "</worksheet>";
  return s;
}

}  // namespace

std::string sheetColumnName(int index) {
  std::string out;
  // Letters are digits from 1 to 26 with no zero, hence the n - 1 at each step, and they come out
  // last one first. Index 27 starts with n = 28: 27 % 26 gives B, then n = 1 gives A, so "AB".
  for (int n = index + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
  return out;
}

Result<std::string> writeXLSX(const std::vector<Sheet>& sheets) {
  if (sheets.empty()) return err("a workbook needs a sheet");
  // All cells are checked before any part is built, so the later steps have no error to report.
  for (const Sheet& sheet : sheets)
    for (const SheetRow& row : sheet.rows)
      for (const SheetCell& cell : row)
        if (characters(cell.text) > kMaxCellText) return err("cell text longer than 32767 characters");

  // One table serves the whole workbook, so a text used on several sheets is stored once.
  SharedStrings strings;
  std::vector<std::pair<std::string, std::string>> parts;
  std::string types(kXmlDecl);
  types +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  std::string workbook = partStart("workbook");
  workbook += "<bookViews><workbookView/></bookViews><sheets>";
  std::string rels(kXmlDecl);
  rels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::vector<std::string> sheetParts;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // The same number names the sheet's file, its sheetId and its relationship, which ties the
    // workbook entry to the worksheet part added further down.
    const std::string n = std::to_string(i + 1);
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    // The name is cut before it is escaped; the other way round, the cut could fall inside an
    // entity such as &amp; and its letters would count toward the 31.
    workbook += "<sheet name=\"" + xmlText(tabName(sheets[i].name)) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" + n + ".xml\"/>";
    sheetParts.push_back(sheetPart(sheets[i], strings));
  }
  // Styles and shared strings take the ids after the sheets: with two sheets these are rId3 and
  // rId4.
  rels += "<Relationship Id=\"rId" + std::to_string(sheets.size() + 1) +
          "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"styles.xml\"/>"
          "<Relationship Id=\"rId" + std::to_string(sheets.size() + 2) +
          "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
          "Target=\"sharedStrings.xml\"/></Relationships>";
  workbook += "</sheets></workbook>";
  types +=
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/sharedStrings.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
      "</Types>";
  // A reader starts from this part to find the workbook. Its rId1 does not clash with the first
  // sheet's, as ids need to differ just within one relationships part.
  std::string rootRels(kXmlDecl);
  rootRels +=
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"xl/workbook.xml\"/></Relationships>";

  parts.emplace_back("[Content_Types].xml", std::move(types));
  parts.emplace_back("_rels/.rels", std::move(rootRels));
  parts.emplace_back("xl/workbook.xml", std::move(workbook));
  parts.emplace_back("xl/_rels/workbook.xml.rels", std::move(rels));
  parts.emplace_back("xl/styles.xml", stylesPart());
  for (std::size_t i = 0; i < sheetParts.size(); ++i)
    parts.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", std::move(sheetParts[i]));
  // Every sheet has been written by now, so the table holds each text the cells refer to.
  parts.emplace_back("xl/sharedStrings.xml", strings.part());
  return zip::writeArchive(parts);
}

}  // namespace ww
