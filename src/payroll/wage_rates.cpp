/*
 * Builds, checks, compares and applies the table of wage rates kept in a project. A table comes
 * from a parsed wage determination or from a worksheet grid, and both builders give the same keys,
 * so the later steps need not know which it was. Worker entries meet the table through their
 * classification, compared in a normalised form. That lookup feeds the computation of required
 * rates, which serves both the filling of empty boxes in an entry and the review findings about a
 * week, so the two agree on what is required.
 */
#include "payroll/wage_rates.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/utf8.h"
#include "payroll/entry.h"

namespace ww {

namespace {

std::string text(const Record& r, std::string_view key) { return trim(get(r, key)); }

std::string rowLabel(const Record& row) {
  std::string id = text(row, "rate_id");
  return id.empty() ? text(row, "classification") : text(row, "classification") + " (" + id + ")";
}

std::string figures(const Record& row) {
  std::string out = "basic " + text(row, "basic") + "  fringe " + text(row, "fringe");
  std::string src = rateSource(row);
  return out + "  (" + src + ")";
}

// Row text of the review ("Row 3 (Ana Ruiz): ").
std::string rowPrefix(std::size_t row, const Value& e) { return rowLead(row, e) + ": "; }

// Whether the stored text reads as an amount of 0 (an empty box included).
bool emptyOrZero(const Record& entry, std::string_view key) {
  // Text that does not parse gives false, so fillRequiredRates leaves such a box as typed instead
  // of overwriting it.
  auto n = decText(trim(get(entry, key)));
  return n && *n == 0;
}

}  // namespace

Result<double> rateAmount(std::string_view column, std::string_view value) {
  auto n = decText(trim(value));
  if (!n) return err(std::string(column) + ": " + n.error().message);
  // Both ends are allowed: 0 passes, and so does 10000000000 itself.
  if (*n < 0 || *n > 10000000000.0) return err(std::string(column) + ": amount out of range " + quote(value));
  return *n;
}

// The form in which classifications are compared: lower case, with each run of white space made
// one space and none at the ends. "  Pipe   FITTER " gives "pipe fitter". It is for matching only;
// messages show the stored spelling.
std::string classificationKey(std::string_view classification) {
  std::string low = lower(classification);
  std::string out;
  bool blank = false;
  for (std::size_t i = 0; i < low.size();) {
    utf8::Decoded d = utf8::decode(low, i);
    if (d.valid && utf8::isSpace(d.cp)) {
      blank = true;
    } else {
      // A blank is only remembered when met and written once another character follows, which is
      // what drops leading and trailing space.
      if (blank && !out.empty()) out += ' ';
      blank = false;
      // Bytes that do not decode as UTF-8 also come here and are copied unchanged, so they still
      // count in a comparison.
      out.append(low, i, d.len);
    }
    i += d.len;
  }
  return out;
}

const Record* rateTable(const Value& project) {
  if (!project.is_object()) return nullptr;
  const Value* t = project.get_object().if_contains(kRatesKey);
  return t && t->is_object() ? &t->get_object() : nullptr;
}

const List& rateRows(const Value& project) {
  const Record* t = rateTable(project);
  return t ? listOf(*t, "rows") : arr(Value());
}

// The pointers lead into the project's own rows, so they must not be used after its table is
// changed or replaced. Rows come in table order, and callers treat more than one as ambiguous.
std::vector<const Record*> matchingRates(const Value& project, std::string_view classification) {
  std::vector<const Record*> out;
  const std::string key = classificationKey(classification);
  // A blank classification matches nothing, not even a row whose own classification is blank.
  if (key.empty()) return out;
  for (const Value& r : rateRows(project))
    if (r.is_object() && classificationKey(get(r, "classification")) == key) out.push_back(&r.get_object());
  return out;
}

// Stops at the first problem and names its row, counting from 1. A null table passes, and so does
// one whose rows are absent or null, which counts as an empty list.
Status checkRateTable(const Value& table) {
  if (table.is_null()) return {};
  if (!table.is_object()) return err("wage rates: expected object");
  const Value* rows = table.get_object().if_contains("rows");
  if (rows && !rows->is_null() && !rows->is_array()) return err("wage rates: rows must be a list");
  const List& list = rows ? arr(*rows) : arr(Value());
  if (list.size() > kMaxRateRows) return err("wage rates: at most " + std::to_string(kMaxRateRows) + " rows");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "wage rates row " + std::to_string(i + 1) + ": ";
    if (!list[i].is_object()) return err(where + "expected object");
    const Record& r = list[i].get_object();
    if (text(r, "classification").empty()) return err(where + "classification required");
    for (std::string_view column : {"basic", "fringe"})
      if (auto n = rateAmount(column, get(r, column)); !n) return err(where + n.error().message);
  }
  return {};
}

Record rateTableFromWd(const WdText& wd, std::string_view source) {
  Record t;
  t["decision"] = wd.decision;
  t["modification"] = wd.modification;
  // The date of the modification wins; the determination's own date is used only when there is
  // none.
  t["published"] = wd.modificationDate.empty() ? wd.date : wd.modificationDate;
  t["state"] = wd.state;
  t["construction_type"] = wd.constructionType;
  t["counties"] = wd.counties;
  t["source"] = std::string(source);
  List notes;
  for (const std::string& n : wd.notes) notes.emplace_back(n);
  t["notes"] = std::move(notes);
  List rows;
  for (const WdRow& w : wd.rows) {
    Record r;
    r["classification"] = w.classification;
    r["basic"] = w.basic;
    r["fringe"] = w.fringe;
    r["fringe_text"] = w.fringeText;
    r["rate_id"] = w.rateId;
    r["rate_date"] = w.rateDate;
    r["mark"] = w.mark;
    // Kept as text: rateTableFindings and rateTableChanges only ask whether it is empty.
    r["below_minimum"] = w.belowMinimum ? "**" : "";
    r["footnote"] = std::string_view(w.footnote);
    rows.emplace_back(std::move(r));
  }
  t["rows"] = std::move(rows);
  return t;
}

// Has the same keys as a row from rateTableFromWd. The empty rate_id is what makes rateSource
// answer "entered by hand".
Record manualRateRow(std::string_view classification, std::string_view basic, std::string_view fringe) {
  Record r;
  r["classification"] = trim(classification);
  r["basic"] = trim(basic);
  r["fringe"] = trim(fringe);
  r["fringe_text"] = trim(fringe);
  for (std::string_view k : {"rate_id", "rate_date", "mark", "below_minimum", "footnote"}) r[k] = "";
  return r;
}

// Columns are found by their heading, in any order and letter case, and other columns are ignored.
// The first bad row fails the whole worksheet, so no partial table is returned.
Result<Record> rateTableFromGrid(const Grid& grid, std::size_t rowCount, std::string_view source) {
  // A heading that occurs twice keeps its first column, since try_emplace does not replace an
  // entry.
  std::map<std::string, std::size_t, std::less<>> column;
  if (!grid.empty())
    for (std::size_t c = 0; c < grid[0].size(); ++c) column.try_emplace(lower(trim(grid[0][c])), c);
  // Must come before the use of cell below, which dereferences its column lookup without checking
  // it.
  for (std::string_view k : {"classification", "basic", "fringe"})
    if (!column.contains(k)) return err("rates worksheet needs the columns classification, basic, fringe");
  // The one extra row is the header. The count is passed apart from the grid, which may hold only
  // the first rows of a long worksheet.
  if (rowCount > kMaxRateRows + 1) return err("rates worksheet: at most " + std::to_string(kMaxRateRows) + " rows");
  auto cell = [&](const std::vector<std::string>& row, std::string_view key) {
    std::size_t c = column.find(key)->second;
    // A row shorter than the header reads as empty in the cells it lacks.
    return c < row.size() ? trim(row[c]) : std::string();
  };
  List rows;
  for (std::size_t i = 1; i < grid.size(); ++i) {
    const auto& row = grid[i];
    // Blank rows are skipped but still counted, so the row number in an error keeps following the
    // worksheet: the row right below the header is row 1.
    if (std::ranges::all_of(row, [](const std::string& s) { return trim(s).empty(); })) continue;
    Record r = manualRateRow(cell(row, "classification"), cell(row, "basic"), cell(row, "fringe"));
    const std::string where = "rates row " + std::to_string(i) + ": ";
    if (text(r, "classification").empty()) return err(where + "classification required");
    for (std::string_view k : {"basic", "fringe"})
      if (auto n = rateAmount(k, get(r, k)); !n) return err(where + n.error().message);
    rows.emplace_back(std::move(r));
  }
  if (rows.empty()) return err("rates worksheet has no rows");
  Record t;
  for (std::string_view k : {"decision", "modification", "published", "state", "construction_type", "counties"})
    t[k] = "";
  t["source"] = std::string(source);
  t["notes"] = List();
  t["rows"] = std::move(rows);
  return t;
}

// Gives one line for each row added or changed, in the order of the new table, then one for each
// row removed, in the order of the old. A table that is not an object counts as having no rows, so
// a first table is reported as all added.
std::vector<std::string> rateTableChanges(const Value& before, const Value& after) {
  auto rowsOf = [](const Value& table) {
    std::vector<const Record*> out;
    if (table.is_object())
      for (const Value& v : listOf(table.get_object(), "rows"))
        if (v.is_object()) out.push_back(&v.get_object());
    return out;
  };
  const std::vector<const Record*> old = rowsOf(before), now = rowsOf(after);
  // Rows pair up by rate_id and classification; rows left over then pair up
  // by classification alone when it is on one of them on each side (a row
  // that moved to another block, or a worksheet replacing a WD).
  std::vector<int> pairOf(now.size(), -1);
  std::vector<bool> oldTaken(old.size(), false);
  auto key = [](const Record& r, bool withId) {
    return (withId ? text(r, "rate_id") + "|" : std::string()) + classificationKey(get(r, "classification"));
  };
  // With "Laborer" under id A before and id B now, the first pass finds no partner and the second
  // pairs them, giving one changed line instead of an added and a removed one. The exact pass must
  // run first, or a row could lose its true partner to a looser match.
  for (bool withId : {true, false}) {
    std::map<std::string, std::vector<std::size_t>> oldByKey, nowByKey;
    for (std::size_t i = 0; i < old.size(); ++i)
      if (!oldTaken[i]) oldByKey[key(*old[i], withId)].push_back(i);
    for (std::size_t i = 0; i < now.size(); ++i)
      if (pairOf[i] < 0) nowByKey[key(*now[i], withId)].push_back(i);
    for (auto& [k, idx] : nowByKey) {
      auto o = oldByKey.find(k);
      if (o == oldByKey.end()) continue;
      // By name alone, several candidates on either side leave no way to tell which belongs to
      // which, so they stay unpaired and are listed as added and removed.
      if (!withId && (idx.size() != 1 || o->second.size() != 1)) continue;
      // Rows sharing a key pair up in table order. With two old and three new ones, the third new
      // row stays unpaired.
      for (std::size_t j = 0; j < idx.size() && j < o->second.size(); ++j) {
        pairOf[idx[j]] = static_cast<int>(o->second[j]);
        oldTaken[o->second[j]] = true;
      }
    }
  }
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const Record& n = *now[i];
    if (pairOf[i] < 0) {
      lines.push_back("added: " + text(n, "classification") + "  " + figures(n));
      continue;
    }
    const Record& o = *old[static_cast<std::size_t>(pairOf[i])];
    std::vector<std::string> diffs;
    auto from = [](const std::string& a, const std::string& b) {
      return (a.empty() ? "(none)" : a) + " -> " + (b.empty() ? "(none)" : b);
    };
    // Pairing ignores case and spacing, so paired rows can still differ here, as "LABORER" and
    // "Laborer" do.
    if (text(o, "classification") != text(n, "classification"))
      diffs.push_back("name " + from(text(o, "classification"), text(n, "classification")));
    for (std::string_view k : {"basic", "fringe"}) {
      std::string a = text(o, k), b = text(n, k);
      auto x = decText(a), y = decText(b);
      // Amounts are compared as numbers when both parse, so "32.5" against "32.50" is no change.
      // If either does not parse, differing text is reported.
      if (a != b && !(x && y && *x == *y)) diffs.push_back(std::string(k) + " " + from(a, b));
    }
    // The date alone is compared only under an unchanged id, because rateSource already includes
    // the date when the id differs.
    if (text(o, "rate_id") != text(n, "rate_id"))
      diffs.push_back("source " + from(rateSource(o), rateSource(n)));
    else if (text(o, "rate_date") != text(n, "rate_date"))
      diffs.push_back("date " + from(text(o, "rate_date"), text(n, "rate_date")));
    if (text(o, "below_minimum") != text(n, "below_minimum"))
      diffs.push_back(text(n, "below_minimum").empty() ? "** removed" : "** added");
    std::string a = text(o, "footnote"), b = text(n, "footnote");
    if (a != b) diffs.push_back(b.empty() ? "footnote removed" : a.empty() ? "footnote added" : "footnote changed");
    if (!diffs.empty()) {
      std::string line = "changed: " + rowLabel(n) + ": ";
      for (std::size_t d = 0; d < diffs.size(); ++d) line += (d ? "; " : "") + diffs[d];
      lines.push_back(std::move(line));
    }
  }
  for (std::size_t i = 0; i < old.size(); ++i)
    if (!oldTaken[i]) lines.push_back("removed: " + text(*old[i], "classification") + "  " + figures(*old[i]));
  return lines;
}

// Reads the number just before the first percent sign, allowing spaces between them: "Period 3, 60
// %" gives 60. The result is above 0 and at most 100, or -1 when no such number is there, so
// callers test for a negative value.
double apprenticePercent(std::string_view level) {
  std::size_t pct = level.find('%');
  if (pct == std::string_view::npos) return -1;
  std::size_t e = pct;
  while (e > 0 && level[e - 1] == ' ') --e;
  // Walks back over digits and points, leaving the number in the characters from b up to e.
  std::size_t b = e;
  while (b > 0 && ((level[b - 1] >= '0' && level[b - 1] <= '9') || level[b - 1] == '.')) --b;
  if (b == e) return -1;
  auto n = decText(level.substr(b, e - b));
  if (!n || *n <= 0 || *n > 100) return -1;
  return *n;
}

// Needs exactly one matching row; with none or several the result stays empty. The row pointer is
// set before found, so a result can carry a row while found is false, as when an apprentice level
// gives no percentage. Callers must therefore test found before using the amounts.
RequiredRates requiredRatesFor(const Value& project, const Record& entry) {
  RequiredRates out;
  auto rows = matchingRates(project, get(entry, "classification"));
  if (rows.size() != 1) return out;
  const Record& row = *rows.front();
  out.row = &row;
  out.basic = text(row, "basic");
  out.fringe = text(row, "fringe");
  // Only the basic rate is scaled by the percentage; the fringe stays as the row has it.
  if (trim(get(entry, "status")) == "RA") {
    double pct = apprenticePercent(get(entry, "apprentice_level"));
    if (pct < 0) return out;
    // Half-up to the cent: 60% of 36.56 is 21.936, required 21.94.
    out.basic = fixed(money(amount(Value(out.basic)) * pct / 100.0), 2);
  }
  out.found = true;
  return out;
}

// Fills the two boxes independently and never overwrites a nonzero amount. With "25.00" already
// typed as the basic rate and an empty fringe, only the fringe is written. Returns whether a box
// was written.
bool fillRequiredRates(Record& entry, const Value& project) {
  if (!rateTable(project)) return false;
  RequiredRates req = requiredRatesFor(project, entry);
  if (!req.found) return false;
  bool changed = false;
  if (emptyOrZero(entry, "required_basic_rate")) entry["required_basic_rate"] = req.basic, changed = true;
  if (emptyOrZero(entry, "required_fringe_rate")) entry["required_fringe_rate"] = req.fringe, changed = true;
  return changed;
}

void fillRequiredRates(List& entries, const Value& project) {
  if (!rateTable(project)) return;
  for (Value& e : entries)
    if (e.is_object()) fillRequiredRates(e.get_object(), project);
}

// Findings follow the order of the entries. An entry whose classification matches no row, or more
// than one, gets that single finding, because the later checks need one definite row.
std::vector<std::string> rateTableFindings(const Value& project, const Value& week) {
  std::vector<std::string> out;
  if (!rateTable(project)) return out;
  const List& entries = listOf(week, "entries");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Value& e = entries[i];
    if (!e.is_object()) continue;
    const Record& entry = e.get_object();
    // Entries that are not objects are skipped but keep their place in the numbering.
    const std::string prefix = rowPrefix(i + 1, e);
    const std::string cls = trim(get(entry, "classification"));
    auto rows = matchingRates(project, cls);
    if (rows.empty()) {
      out.push_back(prefix + "classification " + quote(cls) +
                    " is not on the project's wage determination; work outside the wage determination's "
                    "classifications needs an approved conformance request before it is paid");
      continue;
    }
    if (rows.size() > 1) {
      std::string names;
      for (const Record* r : rows) names += (names.empty() ? "" : ", ") + rowLabel(*r);
      out.push_back(prefix + "classification " + quote(cls) + " matches " + std::to_string(rows.size()) +
                    " wage determination rows (" + names +
                    "); required rates not filled: choose the applicable rate and enter it");
      continue;
    }
    const Record& row = *rows.front();
    // When found is false here, as for an apprentice level without a percentage, the amounts are
    // not compared, but the footnote checks below still run.
    RequiredRates req = requiredRatesFor(project, entry);
    auto basic = decText(trim(get(entry, "required_basic_rate")));
    auto fringe = decText(trim(get(entry, "required_fringe_rate")));
    // Rows without a required basic rate are already reported as not entered.
    if (req.found && basic && fringe && *basic > 0) {
      const double wantBasic = amount(Value(req.basic)), wantFringe = amount(Value(req.fringe));
      // The small tolerance absorbs floating-point noise, while a difference of one cent, 21.93
      // against 21.94, is still reported.
      if (std::abs(*basic - wantBasic) > 0.000001 || std::abs(*fringe - wantFringe) > 0.000001)
        out.push_back(prefix + "entered required rates $" + fixed(*basic, 2) + " basic + $" + fixed(*fringe, 2) +
                      " fringe differ from the wage determination's $" + req.basic + " + $" + req.fringe +
                      " for " + rowLabel(row));
    }
    if (std::string note = text(row, "footnote"); !note.empty()) {
      // Line breaks in the footnote become spaces so that the finding stays on one line.
      std::ranges::replace(note, '\n', ' ');
      out.push_back(prefix + "see the wage determination's footnote for " + rowLabel(row) + ": " + note);
    }
    if (!text(row, "below_minimum").empty())
      out.push_back(prefix + "see the wage determination's footnote for " + rowLabel(row) +
                    ": ** the rate is below the Executive Order minimum wage, which may apply instead");
  }
  return out;
}

// The id, followed by the date when there is one. A row without an id counts as entered by hand,
// and its date is then not shown.
std::string rateSource(const Record& row) {
  std::string id = text(row, "rate_id");
  if (id.empty()) return "entered by hand";
  std::string date = text(row, "rate_date");
  return date.empty() ? id : id + " " + date;
}

}  // namespace ww
