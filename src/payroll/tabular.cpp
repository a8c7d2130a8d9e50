#include "payroll/tabular.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "payroll/entry.h"
#include "payroll/sheet.h"

namespace ww {

namespace {

constexpr std::string_view kBareQuote = "bare \" in non-quoted-field";
constexpr std::string_view kBadQuote = "extraneous or missing \" in quoted-field";

// Splits the bytes into lines the way the record reader wants them: each
// line keeps its LF, a CR LF end becomes LF (crlf() tells, for a quoted
// field that holds it), and a CR just before the end of the data is
// dropped. Every call counts a line, even the empty one at the end, so line
// numbers follow the file.
class LineSource {
 public:
  explicit LineSource(std::string_view data) : data_(data) {}

  // False (and an empty line) when nothing is left.
  bool next(std::string& line) {
    ++number_;
    line.clear();
    crlf_ = false;
    if (pos_ >= data_.size()) return false;
    std::size_t nl = data_.find('\n', pos_);
    if (nl == std::string_view::npos) {
      line.assign(data_.substr(pos_));
      pos_ = data_.size();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.assign(data_.substr(pos_, nl + 1 - pos_));
    pos_ = nl + 1;
    std::size_t n = line.size();
    if (n >= 2 && line[n - 2] == '\r') {
      line[n - 2] = '\n';
      line.pop_back();
      crlf_ = true;
    }
    return true;
  }

  int number() const { return number_; }
  // The line just given ended in CR LF.
  bool crlf() const { return crlf_; }

 private:
  std::string_view data_;
  bool crlf_ = false;
  std::size_t pos_ = 0;
  int number_ = 0;
};

std::size_t newlineLength(std::string_view s) { return !s.empty() && s.back() == '\n' ? 1 : 0; }

Error parseError(int recordLine, int line, std::size_t column, std::string_view cause) {
  std::string where = "parse error on line " + std::to_string(line) + ", column " +
                      std::to_string(column) + ": " + std::string(cause);
  if (recordLine != line) where = "record on line " + std::to_string(recordLine) + "; " + where;
  return Error{std::move(where)};
}

// One record into `fields`; false at the end of the data.
Result<bool> readRecord(LineSource& src, std::string& line, std::vector<std::string>& fields) {
  bool more;
  for (;;) {
    more = src.next(line);
    if (more && line.size() == newlineLength(line)) continue;  // empty line
    break;
  }
  if (!more) return false;

  fields.clear();
  const int recordLine = src.number();
  int posLine = recordLine;
  std::size_t col = 1;
  std::size_t off = 0;
  std::string buf;
  for (;;) {  // one field each time round
    if (fields.size() == kMaxCSVFields) return err("CSV row has too many columns");
    if (off == line.size() || line[off] != '"') {
      std::size_t comma = line.find(',', off);
      std::size_t end = comma != std::string::npos ? comma : line.size() - newlineLength(std::string_view(line).substr(off));
      std::string_view field(line.data() + off, end - off);
      if (std::size_t q = field.find('"'); q != std::string_view::npos)
        return std::unexpected(parseError(recordLine, src.number(), col + q, kBareQuote));
      fields.emplace_back(field);
      if (comma == std::string::npos) return true;
      col += comma + 1 - off;
      off = comma + 1;
      continue;
    }
    // Quoted field, possibly over several lines.
    ++off;
    ++col;
    buf.clear();
    for (;;) {
      std::size_t q = line.find('"', off);
      if (q != std::string::npos) {
        buf.append(line, off, q - off);
        col += q + 1 - off;
        off = q + 1;
        std::string_view rest = std::string_view(line).substr(off);
        if (!rest.empty() && rest[0] == '"') {
          buf += '"';
          ++off;
          ++col;
        } else if (!rest.empty() && rest[0] == ',') {
          ++off;
          ++col;
          fields.push_back(buf);
          break;
        } else if (rest.size() == newlineLength(rest)) {
          fields.push_back(buf);
          return true;
        } else {
          return std::unexpected(parseError(recordLine, src.number(), col - 1, kBadQuote));
        }
      } else if (off < line.size()) {
        buf.append(line, off);
        if (src.crlf()) buf.insert(buf.size() - 1, 1, '\r');  // a line break in quotes stays as written
        col += line.size() - off;
        src.next(line);
        off = 0;
        if (!line.empty()) {
          ++posLine;
          col = 1;
        }
      } else {
        return std::unexpected(parseError(recordLine, posLine, col, kBadQuote));
      }
    }
  }
}

bool allEmpty(const Record& r) {
  for (const auto& kv : r)
    if (!kv.value().as_string().empty()) return false;
  return true;
}

}  // namespace

Result<std::size_t> parseCSV(std::string_view bytes, Grid& grid, utf8::Encoding* encoding, std::size_t keep) {
  if (bytes.size() > kMaxCSVBytes) return err("CSV file exceeds safe size");
  const utf8::DecodedText text = utf8::decodeText(bytes);
  if (encoding) *encoding = text.encoding;
  LineSource src(text.text);
  std::string line;
  std::vector<std::string> fields;
  std::size_t count = 0;
  for (;;) {
    auto got = readRecord(src, line, fields);
    if (!got) return std::unexpected(got.error());
    if (!*got) break;
    if (grid.size() < keep) grid.push_back(fields);
    ++count;
  }
  return count;
}

Result<List> readCSV(std::string_view bytes, utf8::Encoding* encoding) {
  Grid grid;
  auto count = parseCSV(bytes, grid, encoding);
  if (!count) return std::unexpected(count.error());
  // A cell kept from running as a formula when the file is opened in a
  // spreadsheet ("'=..."; payroll/sheet.h) is read as the text protected.
  for (std::size_t r = 1; r < grid.size(); ++r)
    for (std::string& cell : grid[r]) cell = unprotectedCell(trim(cell));
  return tabular(grid, *count);
}

Result<List> tabular(const Grid& grid) { return tabular(grid, grid.size()); }

Result<List> tabular(const Grid& grid, std::size_t rowCount) {
  if (rowCount < grid.size()) rowCount = grid.size();
  if (rowCount < 2 || grid.empty()) return err("import has no rows");
  std::vector<std::string> header;
  header.reserve(grid[0].size());
  for (const auto& h : grid[0]) header.push_back(trim(h));
  for (std::string_view need : {"last_name", "first_name", "classification"}) {
    bool found = false;
    for (const auto& h : header) found = found || h == need;
    if (!found) return err("missing required column " + std::string(need));
  }
  if (rowCount > kMaxImportRows + 1) return err("max 300 payroll rows per import");

  List entries;
  for (std::size_t r = 1; r < grid.size(); ++r) {
    const auto& row = grid[r];
    Record rec;
    std::size_t width = std::min(row.size(), header.size());
    rec.reserve(width);
    for (std::size_t c = 0; c < width; ++c) rec[header[c]] = trim(row[c]);
    if (allEmpty(rec)) continue;
    auto entry = normalize(rec);
    if (!entry) return std::unexpected(entry.error());
    entries.emplace_back(std::move(*entry));
  }
  if (entries.empty()) return err("import contains no worker records");
  return entries;
}

Result<MergedRows> mergeImportedRows(const List& existing, const List& incoming, bool replace) {
  // A name held by two rows of one classification matches neither.
  constexpr std::size_t kAmbiguous = static_cast<std::size_t>(-1);
  MergedRows out;
  out.entries = existing;
  std::unordered_map<std::string, std::size_t> position;
  std::unordered_map<std::string, std::size_t> byName;
  auto indexName = [&](const Value& e, std::size_t i) {
    auto [at, added] = byName.try_emplace(nameIdentity(e), i);
    if (!added && at->second != i) at->second = kAmbiguous;
  };
  for (std::size_t i = 0; i < out.entries.size(); ++i) {
    if (!out.entries[i].is_object()) return err("expected object");
    position[entryIdentity(out.entries[i])] = i;
    indexName(out.entries[i], i);
  }
  std::unordered_set<std::string> seen;
  std::unordered_set<std::size_t> taken;  // rows an earlier incoming row matched or added
  for (std::size_t i = 0; i < incoming.size(); ++i) {
    const int row = static_cast<int>(i + 1);
    if (!incoming[i].is_object()) return err("expected object");
    auto entry = normalize(incoming[i].get_object());
    if (!entry) return err("import row " + std::to_string(row) + ": " + entry.error().message);
    Value v(std::move(*entry));
    std::string id = entryIdentity(v);
    const auto duplicate = [&] {
      return err("import has duplicate worker/classification on row " + std::to_string(row));
    };
    if (!seen.insert(id).second) return duplicate();
    std::size_t match = kAmbiguous;
    bool named = false;
    if (auto at = position.find(id); at != position.end()) {
      match = at->second;
    } else if (trim(get(v, "worker_id")).empty()) {
      // A row without an ID is the week's worker of that name and
      // classification, whatever ID the week's row carries.
      if (auto at = byName.find(nameIdentity(v)); at != byName.end()) {
        if (at->second == kAmbiguous)
          return err("import row " + std::to_string(row) + ": more than one worker named " +
                     get(v, "first_name") + " " + get(v, "last_name") + " as " + get(v, "classification") +
                     " in the week; give the worker ID");
        match = at->second;
        named = true;
      }
    }
    if (match != kAmbiguous && !taken.insert(match).second) return duplicate();
    if (match == kAmbiguous) {
      taken.insert(out.entries.size());
      position.emplace(id, out.entries.size());
      indexName(v, out.entries.size());
      out.entries.push_back(std::move(v));
      ++out.added;
      continue;
    }
    if (named) ++out.byName;
    if (replace) {
      // Replaced by name, the row keeps the worker ID it was stored with.
      if (named) v.as_object()["worker_id"] = get(out.entries[match], "worker_id");
      out.entries[match] = std::move(v);
      ++out.replaced;
    }
  }
  if (out.entries.size() > kMaxImportRows) return err("maximum 300 payroll rows");
  return out;
}

}  // namespace ww
