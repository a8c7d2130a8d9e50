#include "xlsx/xlsx.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "core/utf8.h"
#include "xlsx/xml.h"
#include "xlsx/zip.h"

namespace ww {

namespace {

constexpr std::string_view kSharedStringsPart = "xl/sharedStrings.xml";
constexpr std::string_view kSheetPart = "xl/worksheets/sheet1.xml";
constexpr std::string_view kStylesPart = "xl/styles.xml";

// Built-in number formats that are times: h:mm AM/PM, h:mm:ss AM/PM, h:mm,
// h:mm:ss (18-21), mm:ss, [h]:mm:ss, mmss.0 (45-47).
bool builtInTimeFormat(long long id) { return (id >= 18 && id <= 21) || (id >= 45 && id <= 47); }

// The shared-string table as one text buffer and the end of each item in it.
struct SharedStrings {
  std::string pool;
  std::vector<std::size_t> ends;

  std::size_t size() const { return ends.size(); }
  std::string_view at(std::size_t i) const {
    std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(pool).substr(begin, ends[i] - begin);
  }
};

// The UTF-16 unit of an escape _xHHHH_ (either letter case of digit) at
// s[i], or -1.
long escapedUnit(std::string_view s, std::size_t i) {
  if (s.size() - i < 7 || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return -1;
  long unit = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const char c = s[k];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// Decodes the escapes of s[from..] in place. Excel writes a character that
// XML cannot carry as its UTF-16 units, each _xHHHH_, and the underscore
// of a text that looks like one as _x005F_. A surrogate pair gives its
// character; a lone surrogate, U+FFFD. A character is never longer than
// its escape, so the text is rewritten over itself, in one pass.
void unescapeFrom(std::string& s, std::size_t from) {
  std::size_t i = s.find("_x", from);
  if (i == std::string::npos) return;
  std::size_t o = i;
  std::string ch;
  while (i < s.size()) {
    const long unit = escapedUnit(s, i);
    if (unit < 0) {
      s[o++] = s[i++];
      continue;
    }
    i += 7;
    char32_t cp = static_cast<char32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      const long low = unit < 0xDC00 ? escapedUnit(s, i) : -1;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        i += 7;
      } else {
        cp = 0xFFFD;
      }
    }
    ch.clear();
    utf8::append(ch, cp);
    for (char c : ch) s[o++] = c;
  }
  s.resize(o);
}

// Items are the si children of the root; an item's text is its own t
// followed by the t of each of its r runs. Phonetic runs (rPh) and any
// deeper t are not part of it. When an element occurs twice, the later
// one counts, as for any single-valued field. The runs of an item share one
// buffer (a repeated t cuts it back to where its run began), so an item of
// many empty runs costs no more than its text.
Result<SharedStrings> decodeSharedStrings(std::string_view doc) {
  SharedStrings out;
  xml::Reader x(doc);
  bool inItem = false;
  bool inRun = false;
  std::string itemText;
  std::string runsText;
  std::size_t runStart = 0;
  std::string* capture = nullptr;
  std::size_t captureDepth = 0;
  for (;;) {
    auto tok = x.next();
    if (!tok) return std::unexpected(tok.error());
    switch (*tok) {
      case xml::Token::EndOfDocument:
        return out;
      case xml::Token::Start: {
        const std::size_t d = x.depth();
        if (d == 2 && x.name() == "si") {
          inItem = true;
          itemText.clear();
          runsText.clear();
        } else if (inItem && d == 3 && x.name() == "t") {
          capture = &itemText;
          captureDepth = 3;
          itemText.clear();
        } else if (inItem && d == 3 && x.name() == "r") {
          inRun = true;
          runStart = runsText.size();
        } else if (inRun && d == 4 && x.name() == "t") {
          capture = &runsText;
          captureDepth = 4;
          runsText.resize(runStart);
        }
        break;
      }
      case xml::Token::Text:
        if (capture && x.depth() == captureDepth) *capture += x.text();
        break;
      case xml::Token::End: {
        const std::size_t d = x.depth();
        if (capture && d + 1 == captureDepth) {
          unescapeFrom(*capture, capture == &runsText ? runStart : 0);
          capture = nullptr;
        }
        if (inRun && d == 2) inRun = false;
        if (inItem && d == 1) {
          inItem = false;
          out.pool += itemText;
          out.pool += runsText;
          out.ends.push_back(out.pool.size());
        }
        break;
      }
    }
  }
}

// Optional sign and decimal digits, as a whole number.
bool parseIndex(std::string_view s, long long& out) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  long long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    if (n > (9'000'000'000'000'000'000LL - (c - '0')) / 10) return false;  // out of range
    n = n * 10 + (c - '0');
  }
  out = negative ? -n : n;
  return true;
}

// For each cell style (cellXfs, in order), whether its number format is a
// time. A styles part that cannot be read marks no cell: the values are
// read as they always were.
std::vector<bool> decodeTimeStyles(std::string_view doc) {
  std::unordered_map<long long, bool> custom;  // numFmtId -> a time
  std::vector<bool> styles;
  xml::Reader x(doc);
  bool inFormats = false, inXfs = false;
  for (;;) {
    auto tok = x.next();
    if (!tok) return {};
    if (*tok == xml::Token::EndOfDocument) return styles;
    const std::size_t d = x.depth();
    if (*tok == xml::Token::End) {
      if (d == 1) inFormats = inXfs = false;
      continue;
    }
    if (*tok != xml::Token::Start) continue;
    const std::string_view n = x.name();
    if (d == 2) {
      inFormats = n == "numFmts";
      inXfs = n == "cellXfs";
    } else if (d == 3 && (inFormats ? n == "numFmt" : inXfs && n == "xf")) {
      long long id = -1;
      std::string code;
      for (const auto& a : x.attributes()) {
        if (a.name == "numFmtId" && !parseIndex(a.value, id)) id = -1;
        else if (a.name == "formatCode") code = a.value;
      }
      if (inFormats) {
        custom[id] = timeFormatCode(code);
      } else {
        auto it = custom.find(id);
        styles.push_back(it != custom.end() ? it->second : builtInTimeFormat(id));
      }
    }
  }
}

struct Cell {
  std::string r, t, v, s, inlineText;
};

// Rows are the row children of each sheetData child of the root; cells are
// the c children of a row. The XML is read to its end even after a cell has
// failed, so a damaged part reports its XML error first.
Result<SheetGrid> decodeSheet(std::string_view doc, const SharedStrings& shared, const std::vector<bool>& timeStyles,
                              std::size_t keep) {
  SheetGrid out;
  xml::Reader x(doc);
  bool inSheetData = false, inRow = false, inCell = false, inInline = false;
  std::vector<std::string> row;
  Cell cell;
  std::string* capture = nullptr;
  std::size_t captureDepth = 0;
  std::optional<Error> cellError;
  std::size_t keptText = 0;  // bytes of text in the kept rows

  auto finishCell = [&] {
    if (cellError) return;
    int col = sheetColumn(cell.r);
    if (col < 0 || col > kMaxSheetColumn) {
      cellError = Error{"invalid Excel column reference"};
      return;
    }
    // The cell's text as stored: a shared string is only looked up here and
    // copied once it is known to be kept.
    std::string_view text;
    if (cell.t == "s") {
      long long i = 0;
      if (!parseIndex(cell.v, i) || i < 0 || static_cast<unsigned long long>(i) >= shared.size()) {
        cellError = Error{"invalid Excel shared string"};
        return;
      }
      text = shared.at(static_cast<std::size_t>(i));
    } else if (cell.t == "inlineStr") {
      text = cell.inlineText;
    } else {
      text = cell.v;
    }
    if (out.rowCount >= keep) return;  // counted, not kept
    const auto at = static_cast<std::size_t>(col);
    if (row.size() <= at) row.resize(at + 1);
    const std::size_t others = keptText - row[at].size();  // a later cell replaces an earlier one
    if (text.size() > kMaxSheetTextBytes - others) {
      cellError = Error{"Excel sheet exceeds safe size"};
      return;
    }
    keptText = others + text.size();
    if (long long style = 0; (cell.t.empty() || cell.t == "n") && !timeStyles.empty() && parseIndex(cell.s, style) &&
                             style >= 0 && static_cast<unsigned long long>(style) < timeStyles.size() &&
                             timeStyles[static_cast<std::size_t>(style)]) {
      if (out.timeCells.size() <= out.rowCount) out.timeCells.resize(out.rowCount + 1);
      auto& marks = out.timeCells[out.rowCount];
      if (marks.size() <= at) marks.resize(at + 1);
      marks[at] = true;
    }
    if (cell.t == "s")
      row[at].assign(text);
    else
      row[at] = std::move(cell.t == "inlineStr" ? cell.inlineText : cell.v);
  };

  for (;;) {
    auto tok = x.next();
    if (!tok) return std::unexpected(tok.error());
    switch (*tok) {
      case xml::Token::EndOfDocument:
        if (cellError) return std::unexpected(*cellError);
        return out;
      case xml::Token::Start: {
        const std::size_t d = x.depth();
        const std::string_view n = x.name();
        if (d == 2 && n == "sheetData") {
          inSheetData = true;
        } else if (inSheetData && d == 3 && n == "row") {
          inRow = true;
          row.clear();
        } else if (inRow && d == 4 && n == "c") {
          inCell = true;
          cell = Cell{};
          for (const auto& a : x.attributes()) {
            if (a.name == "r") cell.r = a.value;
            else if (a.name == "t") cell.t = a.value;
            else if (a.name == "s") cell.s = a.value;
          }
        } else if (inCell && d == 5 && n == "v") {
          capture = &cell.v;
          captureDepth = 5;
          cell.v.clear();
        } else if (inCell && d == 5 && n == "is") {
          inInline = true;
        } else if (inInline && d == 6 && n == "t") {
          capture = &cell.inlineText;
          captureDepth = 6;
          cell.inlineText.clear();
        }
        break;
      }
      case xml::Token::Text:
        if (capture && x.depth() == captureDepth) *capture += x.text();
        break;
      case xml::Token::End: {
        const std::size_t d = x.depth();
        if (capture && d + 1 == captureDepth) {
          if (capture == &cell.inlineText) unescapeFrom(cell.inlineText, 0);  // a value's text is as stored
          capture = nullptr;
        }
        if (inInline && d == 4) inInline = false;
        if (inCell && d == 3) {
          inCell = false;
          finishCell();
        }
        if (inRow && d == 2) {
          inRow = false;
          if (out.rowCount < keep) out.rows.push_back(std::move(row));
          row.clear();
          ++out.rowCount;
        }
        if (inSheetData && d == 1) inSheetData = false;
        break;
      }
    }
  }
}

}  // namespace

int sheetColumn(std::string_view ref) {
  constexpr long long kCap = 1'000'000;  // far past the last column; stops overflow
  long long n = 0;
  std::size_t i = 0;
  while (i < ref.size()) {
    unsigned char c = static_cast<unsigned char>(ref[i]);
    int letter;
    std::size_t len = 1;
    if (c >= 'A' && c <= 'Z') {
      letter = c - 'A';
    } else if (c >= 'a' && c <= 'z') {
      letter = c - 'a';
    } else if (c == 0xC4 && i + 1 < ref.size() && static_cast<unsigned char>(ref[i + 1]) == 0xB1) {
      letter = 'I' - 'A';  // dotless i upper-cases to I
      len = 2;
    } else if (c == 0xC5 && i + 1 < ref.size() && static_cast<unsigned char>(ref[i + 1]) == 0xBF) {
      letter = 'S' - 'A';  // long s upper-cases to S
      len = 2;
    } else {
      break;
    }
    n = std::min(kCap, n * 26 + letter + 1);
    i += len;
  }
  return static_cast<int>(n - 1);
}

bool timeFormatCode(std::string_view code) {
  bool time = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = static_cast<char>(code[i] | 0x20);  // letters in either case
    if (code[i] == '"') {
      i = code.find('"', i + 1);
      if (i == std::string_view::npos) break;
    } else if (code[i] == '\\' || code[i] == '_' || code[i] == '*') {
      ++i;  // the next character is shown, not a part
    } else if (code[i] == '[') {
      const std::size_t end = code.find(']', i);
      if (end == std::string_view::npos) break;
      const std::string_view inside = code.substr(i + 1, end - i - 1);
      if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) time = true;  // elapsed
      i = end;
    } else if (c == 'y' || c == 'd' || c == 'e') {
      return false;  // a date (e: a year of an era), or General, or a number in E notation
    } else if (c == 'h' || c == 's') {
      time = true;
    }
  }
  return time;
}

Result<SheetGrid> readSheetGrid(std::string_view workbook, std::size_t keep) {
  if (workbook.size() > kMaxWorkbookBytes) return err("Excel file exceeds 7 MB");
  auto archive = zip::open(workbook);
  if (!archive) return std::unexpected(archive.error());
  std::unordered_map<std::string_view, const zip::Entry*> byName;
  for (const auto& e : archive->entries) {
    if (e.uncompressedSize > kMaxDeclaredPartBytes) return err("Excel sheet exceeds safe size");
    byName[e.name] = &e;
  }
  auto readPart = [&](std::string_view name) -> Result<std::string> {
    auto it = byName.find(name);
    if (it == byName.end()) return err("missing " + std::string(name) + " in Excel workbook");
    return zip::read(*archive, *it->second, kPartReadLimit);
  };

  SharedStrings shared;
  if (byName.contains(kSharedStringsPart)) {
    auto part = readPart(kSharedStringsPart);
    if (!part) return std::unexpected(part.error());
    auto decoded = decodeSharedStrings(*part);
    if (!decoded) return std::unexpected(decoded.error());
    shared = std::move(*decoded);
  }
  std::vector<bool> timeStyles;
  if (byName.contains(kStylesPart))
    if (auto part = readPart(kStylesPart)) timeStyles = decodeTimeStyles(*part);
  auto sheet = readPart(kSheetPart);
  if (!sheet) return std::unexpected(sheet.error());
  return decodeSheet(*sheet, shared, timeStyles, keep);
}

Result<List> readXLSX(std::string_view workbook) {
  auto grid = readSheetGrid(workbook);
  if (!grid) return std::unexpected(grid.error());
  return tabular(grid->rows, grid->rowCount);
}

}  // namespace ww
