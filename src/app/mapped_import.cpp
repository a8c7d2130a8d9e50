/*
 * Turns the grid of a time or payroll export into worker rows for one payroll week. Each column is
 * first given a target, and the targets decide whether the file is read as daily hours, weekly
 * hours or pay-period money. The file's rows are then gathered into one group per worker row, and
 * the groups are merged into two alternative entry lists, one replacing the matching rows and one
 * keeping them. mapExport only reads the store, so applying a result is left to its caller. A
 * mapping stored by rememberMapping is found again by a later mapExport of a file with the same
 * headers.
 */
#include "app/mapped_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "app/rates.h"
#include "app/weeks.h"
#include "core/date.h"
#include "core/utf8.h"
#include "payroll/entry.h"
#include "payroll/sheet.h"
#include "payroll/week.h"

namespace ww {

namespace {

// Well-known header names of time and payroll exports.
constexpr std::pair<std::string_view, std::string_view> kHeaderNames[] = {
    {"First Name", "first_name"},
    {"Employee First Name", "first_name"},
    {"First", "first_name"},
    {"Last Name", "last_name"},
    {"Employee Last Name", "last_name"},
    {"Last", "last_name"},
    {"Middle Initial", "middle_initial"},
    {"Employee", "name"},
    {"Employee Name", "name"},
    {"Name", "name"},
    {"Worker", "name"},
    {"Worker Name", "name"},
    {"Payee Name", "name"},
    {"Full Name", "name"},
    {"Employee ID", "worker_id"},
    {"Emp #", "worker_id"},
    {"Emp ID", "worker_id"},
    {"File #", "worker_id"},
    {"Employee Number", "worker_id"},
    {"Employee No", "worker_id"},
    {"Worker ID", "worker_id"},
    {"Craft", "classification"},
    {"Trade", "classification"},
    {"Classification", "classification"},
    {"Job Class", "classification"},
    {"Labor Class", "classification"},
    {"Date", "date"},
    {"Work Date", "date"},
    {"Day", "date"},
    {"Regular", "st_hours"},
    {"Reg Hours", "st_hours"},
    {"REG", "st_hours"},
    {"Regular Hours", "st_hours"},
    {"Straight Time", "st_hours"},
    {"ST Hours", "st_hours"},
    {"Overtime", "ot_hours"},
    {"OT", "ot_hours"},
    {"O/T Hours", "ot_hours"},
    {"OT Hours", "ot_hours"},
    {"Overtime Hours", "ot_hours"},
    {"Double Time Hours", "ot_hours"},
    {"Hours", "hours"},
    {"Duration", "hours"},
    {"Total Hours", "hours"},
    {"Total Duration", "hours"},
    {"Pay Type", "hour_type"},
    {"Wage Type", "hour_type"},
    {"Hour Type", "hour_type"},
    {"Earning Code", "hour_type"},
    {"Earnings Code", "hour_type"},
    {"Job", "project"},
    {"Project", "project"},
    {"Job Name", "project"},
    {"Project Name", "project"},
    {"Customer:Job", "project"},
    {"Job Number", "project"},
    {"Project Number", "project"},
    {"Gross", "gross_all"},
    {"Gross Pay", "gross_all"},
    {"Gross Earnings", "gross_all"},
    {"Gross Wages", "gross_all"},
    {"Federal Withholding", "tax_withheld"},
    {"Federal Income Tax", "tax_withheld"},
    {"Fed'l Taxes", "tax_withheld"},
    {"FIT", "tax_withheld"},
    {"State Withholding", "tax_withheld"},
    {"State Income Tax", "tax_withheld"},
    {"State Taxes", "tax_withheld"},
    {"SIT", "tax_withheld"},
    {"Local Tax", "tax_withheld"},
    {"Social Security", "fica"},
    {"OASDI", "fica"},
    {"SS", "fica"},
    {"Medicare", "fica"},
    {"MED", "fica"},
    {"MED EE", "fica"},
    {"FICA", "fica"},
    {"Net Pay", "net_pay"},
    {"Net", "net_pay"},
};

constexpr std::string_view kMoneyKeys[] = {"gross_all", "tax_withheld", "fica", "other_deductions"};

// hour_type values.
constexpr std::string_view kStraightTypes[] = {"regular", "reg", "straight", "st", "straight time"};
// Compared as text with a lowered, trimmed cell, so entries must be lower case and each spelling
// of a number needs its own entry. Double time is added to the overtime hours hour for hour.
constexpr std::string_view kOvertimeTypes[] = {"overtime", "ot", "o/t", "double time", "dt", "1.5", "2.0", "2"};

// net_pay marks a column as money but stays out of kMoneyKeys, because mapExport compares it with
// the calculated net pay and never writes it to a row.
bool isMoneyKey(std::string_view t) {
  return std::find(std::begin(kMoneyKeys), std::end(kMoneyKeys), t) != std::end(kMoneyKeys) || t == "net_pay";
}

// 1..7 and overtime flag of a day key, or 0.
int dayOfKey(std::string_view key, bool& overtime) {
  // Tries all fourteen day keys; overtime is written only when one matches, so callers must test
  // the returned day before using it.
  for (int d = 1; d <= 7; ++d)
    for (bool ot : {false, true})
      if (key == dayKey(d, ot)) {
        overtime = ot;
        return d;
      }
  return 0;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// fileRow counts from 1 with the header as row 1, so the first data row is reported as row 2.
Error rowError(std::size_t fileRow, std::string_view text) {
  return Error{"row " + std::to_string(fileRow) + ": " + std::string(text)};
}

// Empty text is not digits; parseDuration, which allows a missing part, tests for that separately.
bool digitsOnly(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reports no failure: empty text gives 0. Callers check for digits and limit the length to six
// first, which also rules out overflow.
long number(std::string_view s) {
  long v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// "Last, First M" or "First M Last": (first, last); a middle initial left out.
std::pair<std::string, std::string> splitName(std::string_view name) {
  auto words = [](std::string_view s) {
    std::vector<std::string> w;
    std::string cur;
    for (char c : s) {
      if (c == ' ' || c == '\t') {
        // The clear is needed after the move, which leaves the string in an unspecified state.
        if (!cur.empty()) w.push_back(std::move(cur)), cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) w.push_back(std::move(cur));
    return w;
  };
  // An initial is one character, or one character and a period.
  auto initial = [](const std::string& w) { return w.size() == 1 || (w.size() == 2 && w[1] == '.'); };
  // "Smith, Ann B." gives ("Ann", "Smith"). An initial is dropped only when another first name
  // remains, so "Smith, A" keeps "A".
  if (std::size_t comma = name.find(','); comma != std::string_view::npos) {
    std::vector<std::string> first = words(name.substr(comma + 1));
    if (first.size() > 1 && initial(first.back())) first.pop_back();
    std::string f;
    for (const auto& w : first) f += (f.empty() ? "" : " ") + w;
    return {f, trim(name.substr(0, comma))};
  }
  std::vector<std::string> w = words(name);
  if (w.empty()) return {"", ""};
  // A single word is taken as the last name. Without a worker ID, mapExport then refuses the row,
  // as it needs both names.
  if (w.size() == 1) return {"", w[0]};
  // Only the final word becomes the last name: "Mary Ann van Dyke" gives ("Mary Ann van", "Dyke").
  // Names with a last name of several words are split as intended only in the comma form.
  std::string last = w.back();
  w.pop_back();
  if (w.size() > 1 && initial(w.back())) w.pop_back();
  std::string f;
  for (const auto& x : w) f += (f.empty() ? "" : " ") + x;
  return {f, last};
}

std::string workerName(const Value& row) { return trim(get(row, "first_name") + " " + get(row, "last_name")); }

}  // namespace

// Reduces a header to its lower-case words in sorted order, so that case, punctuation and word
// order do not matter: "Hours, Regular" and "Regular Hours" both give "hours regular", and "Emp #"
// gives "emp".
std::string headerWords(std::string_view header) {
  const std::string low = lower(trim(header));
  std::vector<std::string> words;
  std::string cur;
  for (std::size_t i = 0; i < low.size();) {
    utf8::Decoded d = utf8::decode(low, i);
    // Code points from 0x80 up count as word characters, so accented letters do not split a word;
    // an invalid byte separates words as punctuation does.
    const bool word = d.valid && (d.cp >= 0x80 || (d.cp >= 'a' && d.cp <= 'z') || (d.cp >= '0' && d.cp <= '9'));
    if (word) {
      cur.append(low, i, d.len);
    } else if (!cur.empty()) {
      words.push_back(std::move(cur));
      cur.clear();
    }
    i += d.len;
  }
  if (!cur.empty()) words.push_back(std::move(cur));
  std::sort(words.begin(), words.end());
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The table is built on the first call and keyed by headerWords, so the header must go through the
// same reduction. The views returned point at string literals and stay valid.
std::string_view suggestedTarget(std::string_view header) {
  static const std::unordered_map<std::string, std::string_view> table = [] {
    std::unordered_map<std::string, std::string_view> t;
    // emplace keeps the first entry when two names reduce to the same words, so the order of
    // kHeaderNames would decide between differing targets.
    for (const auto& [name, target] : kHeaderNames) t.emplace(headerWords(name), target);
    return t;
  }();
  auto at = table.find(headerWords(header));
  return at == table.end() ? std::string_view() : at->second;
}

// Finds the day of the payroll week that a heading names, by weekday or by date, always as
// straight time. Weekdays are placed relative to the ending: "Mon" is day 2 of a week ending on
// Saturday but day 1 of one ending on Sunday.
std::string dayColumnTarget(std::string_view header, long ending) {
  static constexpr std::string_view kDays[7][2] = {{"sun", "sunday"},    {"mon", "monday"},   {"tue", "tuesday"},
                                                   {"wed", "wednesday"}, {"thu", "thursday"}, {"fri", "friday"},
                                                   {"sat", "saturday"}};
  const std::string h = lower(trim(header));
  for (int d = 1; d <= 7; ++d) {
    // Day 7 is the ending itself and day 1 is six days before it.
    const long day = ending - (7 - d);
    const auto& names = kDays[weekday(day)];
    if (h == names[0] || h == names[1]) return std::string(dayKey(d, false));
    // Passing false keeps a bare number in a heading from being read as a workbook date serial. A
    // date outside this week matches none of the seven days and gives no target.
    if (auto date = parseExportDate(h, false); date && *date == day) return std::string(dayKey(d, false));
  }
  return "";
}

// Guards both the caller's choices and remembered targets, so that a column never carries a target
// outside the fixed lists.
bool knownTarget(std::string_view target) {
  return target == kIgnoreColumn || isNumeric(target) ||
         std::find(allfields.begin(), allfields.end(), target) != allfields.end() ||
         std::find(std::begin(kMappedFields), std::end(kMappedFields), target) != std::end(kMappedFields);
}

// One matching header is enough. The comparison ignores surrounding blanks but not case.
bool entryKeyHeader(const std::vector<std::string>& header) {
  for (const auto& h : header)
    if (std::find(allfields.begin(), allfields.end(), trim(h)) != allfields.end()) return true;
  return false;
}

// Reads hours as H:MM or as a decimal into whole units, so that sums stay exact: "7:30" and "7.5"
// give the same value. Empty text is zero hours, and signs are refused because only digits pass.
std::optional<HourUnits> parseDuration(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty()) return 0;
  if (std::size_t colon = t.find(':'); colon != std::string::npos) {
    const std::string_view h = std::string_view(t).substr(0, colon), m = std::string_view(t).substr(colon + 1);
    // The hours may be missing, as in ":45", but minutes need two digits, so "1:5" is refused
    // rather than taken as 1:05 or 1:50.
    if (!(digitsOnly(h) || h.empty()) || !digitsOnly(m) || m.size() != 2 || h.size() > 6) return std::nullopt;
    const long minutes = number(m);
    if (minutes > 59) return std::nullopt;
    // Exact only while kUnitsPerHour is a multiple of 60.
    return static_cast<HourUnits>(number(h)) * kUnitsPerHour + minutes * (kUnitsPerHour / 60);
  }
  const std::size_t point = t.find('.');
  const std::string_view whole = std::string_view(t).substr(0, point);
  const std::string_view frac = point == std::string::npos ? std::string_view() : std::string_view(t).substr(point + 1);
  // "8." and ".5" are accepted, a lone "." is not. The limit of five decimals matters because each
  // one divides the scale below by ten in integer arithmetic.
  if ((whole.empty() && frac.empty()) || (!whole.empty() && !digitsOnly(whole)) ||
      (!frac.empty() && !digitsOnly(frac)) || whole.size() > 6 || frac.size() > 5)
    return std::nullopt;
  HourUnits units = static_cast<HourUnits>(number(whole)) * kUnitsPerHour;
  HourUnits scale = kUnitsPerHour;
  // For "7.25" the scale falls to a tenth and then a hundredth of an hour, adding two tenths and
  // five hundredths to the seven hours.
  for (char c : frac) {
    scale /= 10;
    units += (c - '0') * scale;
  }
  return units;
}

// For time cells of a workbook, whose value is a fraction of a day: 0.3125 is 7.5 hours.
std::optional<HourUnits> parseDayFraction(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty()) return 0;  // as an empty duration
  double days = 0;
  // Requiring end to reach the end of the text refuses trailing characters, and !(days >= 0)
  // refuses NaN as well as negatives, which days < 0 would let through.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), days);
  // At most the hours a duration's text may hold (six digits).
  if (ec != std::errc() || end != t.data() + t.size() || !(days >= 0) || days * 24 >= 1'000'000)
    return std::nullopt;
  return std::llround(days * 24 * kUnitsPerHour);
}

// Rounds to the nearest hundredth of an hour, a half going up, for units of zero or more.
// mapExport calls it once a day's units are summed, so three entries of 20 minutes make 1.00 and
// not three times 0.33.
Hundredths unitsToHundredths(HourUnits units) {
  constexpr HourUnits per = kUnitsPerHour / 100;
  return (units + per / 2) / per;
}

std::optional<long> parseExportDate(std::string_view text, bool workbook) {
  const std::string t = trim(text);
  // Typed dates are tried first, for both kinds of file; only what is left over can be a serial
  // number.
  if (auto typed = parseTypedDate(t)) return typed;
  if (workbook && digitsOnly(t) && t.size() <= 6) {
    // Day 25569 of the 1900 date system is 1970-01-01.
    const long days = number(t) - 25569;
    // Serial 45000 becomes day 19431, which is 2023-03-15. A number outside the supported days is
    // no date.
    if (days >= firstDay() && days <= lastDay()) return days;
    return std::nullopt;
  }
  if (workbook) {  // a serial with a time part: the day only
    // "45000.75" is read as "45000". The recursion ends there, since the part before the point
    // holds no further point.
    const std::size_t point = t.find('.');
    if (point != std::string::npos && digitsOnly(t.substr(0, point)) && digitsOnly(t.substr(point + 1)))
      return parseExportDate(t.substr(0, point), true);
  }
  return std::nullopt;
}

std::string_view shapeName(ExportShape shape) {
  switch (shape) {
    case ExportShape::Daily:
      return "a row a day";
    case ExportShape::Weekly:
      return "a row a week";
    case ExportShape::Register:
      return "a row a pay period with money";
  }
  return "";
}

namespace {

std::vector<std::string> trimmedHeader(const std::vector<std::string>& header) {
  std::vector<std::string> out;
  out.reserve(header.size());
  for (const auto& h : header) out.push_back(trim(h));
  return out;
}

Value headerList(const std::vector<std::string>& header) {
  List l;
  for (const auto& h : header) l.emplace_back(h);
  return l;
}

}  // namespace

// Returns the kept header and target pairs only when the whole header row is equal, in the same
// order and letter case apart from surrounding blanks. One added or renamed column means nothing
// is remembered. Malformed items are skipped.
ColumnChoices rememberedMapping(const Store& store, const std::vector<std::string>& header) {
  const Value* kept = store.Data.if_contains(kImportMappingsKey);
  if (!kept) return {};
  const Value want = headerList(trimmedHeader(header));
  for (const Value& m : arr(*kept)) {
    if (!m.is_object()) continue;
    const Value* h = m.get_object().if_contains("headers");
    const Value* t = m.get_object().if_contains("targets");
    // The equal lengths are what let the loop below index both lists together.
    if (!h || !t || *h != want || arr(*t).size() != arr(*h).size()) continue;
    ColumnChoices out;
    for (std::size_t i = 0; i < arr(*h).size(); ++i) out.emplace_back(S(arr(*h)[i]), S(arr(*t)[i]));
    return out;
  }
  return {};
}

// Keeps one mapping per header list: the same headers overwrite their earlier targets, others are
// appended. The columns should be those mapExport returned, whose headers are trimmed, since
// rememberedMapping looks up trimmed ones.
void rememberMapping(Store& store, const std::vector<MappedColumn>& columns) {
  List headers, targets;
  for (const auto& c : columns) {
    headers.emplace_back(c.header);
    targets.emplace_back(c.target);
  }
  Record mapping{{"headers", Value(headers)}, {"targets", Value(targets)}};
  Value& kept = store.Data[kImportMappingsKey];
  // A key just created, or holding anything but a list, starts as an empty list.
  if (!kept.is_array()) kept = List();
  for (Value& m : kept.get_array()) {
    if (m.is_object() && m.get_object().if_contains("headers") && m.get_object().at("headers") == Value(headers)) {
      m = std::move(mapping);
      return;
    }
  }
  kept.get_array().emplace_back(std::move(mapping));
}

namespace {

// One worker row of the result: a row of the week, or a new one.
struct Group {
  std::ptrdiff_t weekRow = -1;  // index into the week's entries, or -1
  Record fresh;                 // the new row (weekRow -1)
  // Indexed by day minus one, then 0 for straight time and 1 for overtime. Kept as units until the
  // merge, so rounding happens once per day and kind.
  std::array<std::array<HourUnits, 2>, 7> units{};
  std::array<std::size_t, 7> lastRow{};  // file row that last added to the day
  std::map<std::string, Hundredths> money;
  std::vector<std::string> otherNames;  // headers of other deductions with an amount
  // Unset when no net pay was read, which differs from a net pay of zero: only a set value is
  // compared.
  std::optional<Hundredths> netPay;
  std::size_t firstRow = 0;
  bool byName = false;  // a row of the week matched without a worker ID
};

}  // namespace

// Assigns targets to the columns, picks the shape, gathers the file's rows into groups and merges
// these into both results. The first error refuses the whole import. weekIndex must be a valid
// index into the stored weeks. columns, when given, is filled once the targets are settled, so a
// caller has them even if a later step fails.
Result<MappedImport> mapExport(const Store& store, std::size_t weekIndex, const Grid& grid, bool workbook,
                               const ColumnChoices& choices, std::vector<MappedColumn>* columns,
                               const std::vector<std::vector<bool>>& timeCells) {
  if (grid.size() < 2) return err("import has no rows");
  if (grid.size() > kMaxMappedRows + 1) return err("max 100000 rows per import");
  const Value& week = listOf(store.Data, "weeks")[weekIndex];
  const std::optional<long> ending = parseDate(get(week, "ending"));
  if (!ending) return err("the week has no valid week ending");
  const List& entries = listOf(week, "entries");
  const List& employees = listOf(store.Data, "employees");

  MappedImport out;
  const std::vector<std::string> header = trimmedHeader(grid[0]);
  const ColumnChoices remembered = rememberedMapping(store, header);
  for (const auto& [h, t] : choices)
    if (!knownTarget(t)) return err("unknown target " + inQuotes(t) + " for column " + inQuotes(h));
  // Matches by name without regard to case, so columns sharing a header all receive the same
  // target, that of the first choice in the list.
  auto choiceFor = [](const ColumnChoices& list, std::string_view h) -> const std::string* {
    for (const auto& [name, target] : list)
      if (lower(trim(name)) == lower(h)) return &target;
    return nullptr;
  };
  for (std::size_t c = 0; c < header.size(); ++c) {
    MappedColumn col;
    col.header = header[c];
    col.firstValue = c < grid[1].size() ? trim(grid[1][c]) : "";
    // The order is the precedence: the caller's choice, the remembered target, a well-known name,
    // a day or date of this week, and finally ignored. A remembered target that is no longer known
    // falls through to the later steps.
    if (const std::string* t = choiceFor(choices, header[c])) {
      col.target = *t, col.given = true;
    } else if (const std::string* r = choiceFor(remembered, header[c]); r && knownTarget(*r)) {
      col.target = *r, col.remembered = true;
    } else if (std::string_view s = suggestedTarget(header[c]); !s.empty()) {
      col.target = s;
    } else if (std::string d = dayColumnTarget(header[c], *ending); !d.empty()) {
      col.target = d;
    } else {
      col.target = kIgnoreColumn;
    }
    // A column without a header is ignored even if a target was remembered for it; only an
    // explicit choice uses it.
    if (header[c].empty() && !col.given) col.target = kIgnoreColumn;
    out.columns.push_back(std::move(col));
  }
  // A choice naming a column the file lacks is an error, so a misspelled header does not go
  // unnoticed.
  for (const auto& [h, t] : choices)
    if (std::none_of(header.begin(), header.end(), [&](const std::string& x) { return lower(x) == lower(trim(h)); }))
      return err("no column " + inQuotes(h) + " in the file");
  if (columns) *columns = out.columns;

  auto columnsOf = [&](std::string_view target) {
    std::vector<std::size_t> cols;
    for (std::size_t c = 0; c < out.columns.size(); ++c)
      if (out.columns[c].target == target) cols.push_back(c);
    return cols;
  };
  // When several columns share a target, the last one is used. Hours and money do not go through
  // here; all their columns are added up.
  auto one = [&](std::string_view target) -> std::ptrdiff_t {
    auto cols = columnsOf(target);
    return cols.empty() ? -1 : static_cast<std::ptrdiff_t>(cols.back());
  };
  const std::ptrdiff_t dateCol = one("date"), idCol = one("worker_id"), nameCol = one("name"),
                       firstCol = one("first_name"), lastCol = one("last_name"), classCol = one("classification"),
                       typeCol = one("hour_type"), projectCol = one("project");
  const auto stCols = columnsOf("st_hours"), otCols = columnsOf("ot_hours"), hourCols = columnsOf("hours");
  std::vector<std::pair<std::size_t, std::pair<int, bool>>> dayCols;  // column, (day, overtime)
  bool anyMoney = false;
  for (std::size_t c = 0; c < out.columns.size(); ++c) {
    bool ot = false;
    if (int d = dayOfKey(out.columns[c].target, ot)) dayCols.push_back({c, {d, ot}});
    anyMoney = anyMoney || isMoneyKey(out.columns[c].target);
  }
  // A date column decides first, then day columns, then money. A file with both dates and gross
  // pay is therefore read as daily, and its money columns are not used.
  if (dateCol >= 0)
    out.shape = ExportShape::Daily;
  else if (!dayCols.empty())
    out.shape = ExportShape::Weekly;
  else if (anyMoney)
    out.shape = ExportShape::Register;
  else
    return err("no column is a date, a day of the week or an amount; choose the columns' targets");
  if (idCol < 0 && nameCol < 0 && (firstCol < 0 || lastCol < 0))
    return err("no column names the worker (an employee ID, a name, or first and last names)");
  if (out.shape == ExportShape::Daily && stCols.empty() && otCols.empty() && hourCols.empty())
    return err("no column holds hours (regular, overtime or hours)");

  // The week's rows and the saved employees, by ID and by name.
  using Index = std::unordered_map<std::string, std::vector<std::size_t>>;
  // Each key holds all its positions in list order, because a worker has one row per
  // classification. IDs are trimmed and lowered here and must be looked up in the same form.
  auto indexOf = [](const List& list, Index& byID, Index& byName) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_object()) continue;
      if (std::string id = lower(trim(get(list[i], "worker_id"))); !id.empty()) byID[id].push_back(i);
      byName[nameKey(get(list[i], "first_name"), get(list[i], "last_name"))].push_back(i);
    }
  };
  Index rowByID, rowByName, empByID, empByName;
  indexOf(entries, rowByID, rowByName);
  indexOf(employees, empByID, empByName);

  const Value* project = weekProjectValue(store, week);
  const std::string projectTitle = project ? matchText(get(*project, "name")) : "";
  const std::string projectNumber = project ? matchText(get(*project, "number")) : "";

  std::vector<Group> groups;
  std::unordered_map<std::string, std::size_t> groupAt;
  // A time export repeats the same jobs, dates and workers row after row:
  // each text is read once.
  std::unordered_map<std::string, bool> jobIsOurs;
  std::unordered_map<std::string, std::optional<long>> dates;
  // A shortcut from the raw cells that identify a worker to the group. Differing spellings of one
  // worker have separate entries here but still meet in the same group through groupAt.
  std::unordered_map<std::string, std::size_t> groupOfWorker;
  std::string workerCells;
  for (std::size_t r = 1; r < grid.size(); ++r) {
    const auto& row = grid[r];
    const std::size_t fileRow = r + 1;
    // Returns a reference, so a missing column (-1) or a row shorter than the header needs the
    // static empty string to refer to.
    auto raw = [&](std::ptrdiff_t c) -> const std::string& {
      static const std::string none;
      return c < 0 || static_cast<std::size_t>(c) >= row.size() ? none : row[static_cast<std::size_t>(c)];
    };
    auto cell = [&](std::ptrdiff_t c) -> std::string {
      if (c < 0 || static_cast<std::size_t>(c) >= row.size()) return "";
      std::string text = trim(row[static_cast<std::size_t>(c)]);
      return workbook ? text : unprotectedCell(text);
    };
    // Blank rows are not counted as read, yet fileRow still matches the file because it comes from
    // r.
    if (std::all_of(row.begin(), row.end(), [](const std::string& s) { return trim(s).empty(); })) continue;
    ++out.rowsRead;

    if (projectCol >= 0) {
      auto [known, added] = jobIsOurs.try_emplace(raw(projectCol), true);
      if (added) {
        const std::string job = cell(projectCol);
        const std::string m = matchText(job);
        // The part after the last colon is tried too, so "County:Bridge" matches a project named
        // "Bridge". A blank job counts as this project's. If the week has no project, both titles
        // are empty and only rows with a blank job pass.
        const std::string tail = matchText(job.substr(job.rfind(':') == std::string::npos ? 0 : job.rfind(':') + 1));
        auto ours = [&](const std::string& x) { return !x.empty() && (x == projectTitle || x == projectNumber); };
        known->second = job.empty() || ours(m) || ours(tail);
      }
      if (!known->second) {
        ++out.otherJob;
        continue;
      }
    }
    int day = 0;
    if (dateCol >= 0) {
      auto [cached, added] = dates.try_emplace(raw(dateCol));
      if (added) cached->second = parseExportDate(cell(dateCol), workbook);
      const std::optional<long>& date = cached->second;
      const std::string text = date ? std::string() : cell(dateCol);
      // An unreadable date stops the import instead of skipping the row, whose hours would
      // otherwise be lost unseen. Rows of another job have already been passed over and are not
      // checked.
      if (!date)
        return std::unexpected(rowError(
            fileRow, out.columns[static_cast<std::size_t>(dateCol)].header + " " + inQuotes(text) + " is not a date"));
      if (*date > *ending || *date < *ending - 6) {
        ++out.otherWeek;
        continue;
      }
      // The ending gives 7 and six days before it gives 1, matching the numbering of dayKey.
      day = static_cast<int>(7 - (*ending - *date));
    }

    workerCells.clear();
    // The separator after each cell keeps "ab", "c" apart from "a", "bc". All five cells that can
    // affect who the worker is, or which classification, must be part of this key.
    for (std::ptrdiff_t c : {idCol, firstCol, lastCol, nameCol, classCol}) (workerCells += raw(c)) += '\x1f';
    std::size_t groupIndex = 0;
    if (auto known = groupOfWorker.find(workerCells); known != groupOfWorker.end()) {
      groupIndex = known->second;
    } else {
      // Who: by ID, else by name.
      const std::string id = lower(cell(idCol));
      std::string first = cell(firstCol), last = cell(lastCol);
      // The combined name is read only when a first or last name is missing, and then replaces
      // both.
      if (nameCol >= 0 && (first.empty() || last.empty())) std::tie(first, last) = splitName(cell(nameCol));
      const std::string key = nameKey(first, last);
      const std::string shown = id.empty() ? trim(first + " " + last) : cell(idCol);
      // A row with an ID is looked up by ID alone; an unknown ID does not fall back to the name.
      auto lookup = [&](const Index& byID, const Index& byName) -> const std::vector<std::size_t>* {
        const Index& idx = id.empty() ? byName : byID;
        auto at = idx.find(id.empty() ? key : id);
        return at == idx.end() ? nullptr : &at->second;
      };
      if (id.empty() && (first.empty() || last.empty()))
        return std::unexpected(rowError(fileRow, "no worker ID or name"));
      const std::vector<std::size_t>* rows = lookup(rowByID, rowByName);
      const std::vector<std::size_t>* emps = lookup(empByID, empByName);
      std::string cls = cell(classCol);
      std::ptrdiff_t weekRow = -1;
      if (rows) {
        // Takes the worker's first row with the same classification. Without a classification in
        // the file, the worker's first row is taken.
        for (std::size_t i : *rows)
          if (cls.empty() || matchText(get(entries[i], "classification")) == matchText(cls)) {
            weekRow = static_cast<std::ptrdiff_t>(i);
            break;
          }
      }
      if (out.shape == ExportShape::Register && weekRow < 0)
        return std::unexpected(
            rowError(fileRow, "no worker row of the week for " + inQuotes(shown) + "; a register adds no workers"));
      std::string groupKey;
      const Value* source = nullptr;  // what a new row is made from
      if (weekRow >= 0) {
        // The key is built from the row found, so a worker given once by ID and once by name
        // shares one group. The prefixes keep week rows, new workers by ID and new workers by name
        // from colliding.
        groupKey = "w" + std::to_string(weekRow);
      } else {
        // The saved employee is preferred as the source. Otherwise the worker's existing row in
        // another classification serves as the pattern for the new one.
        if (emps)
          source = &employees[emps->front()];
        else if (rows)
          source = &entries[rows->front()];
        if (!source)
          return std::unexpected(rowError(fileRow, "no employee or worker " +
                                                       std::string(id.empty() ? "named " : "with ID ") +
                                                       inQuotes(shown) + "; add the employee first"));
        if (cls.empty()) cls = get(*source, "classification");
        groupKey = "n|" + (id.empty() ? key : "#" + id) + "|" + matchText(cls);
      }
      auto [at, fresh] = groupAt.try_emplace(groupKey, groups.size());
      groupIndex = at->second;
      groupOfWorker.emplace(workerCells, groupIndex);
      if (fresh) {
        Group g;
        g.weekRow = weekRow;
        g.firstRow = fileRow;
        g.byName = weekRow >= 0 && id.empty();
        if (weekRow < 0) {
          g.fresh = emps ? employeeRow(store, week, *source) : source->get_object();
          g.fresh["classification"] = cls;
          // A row copied from another classification brings its hours with it, so all days are
          // cleared first.
          for (int d = 1; d <= 7; ++d) g.fresh[dayKey(d, false)] = "0", g.fresh[dayKey(d, true)] = "0";
          fillFromWeekProject(store, week, g.fresh);
        }
        groups.push_back(std::move(g));
      }
    }
    // Taken only after any push_back above, since growing the vector would invalidate the
    // reference.
    Group& g = groups[groupIndex];
    const std::ptrdiff_t weekRow = g.weekRow;

    // Adds one cell to a day of the group. Cells flagged in timeCells are day fractions, the rest
    // durations; timeCells may be empty or shorter than the grid.
    auto addHours = [&](std::size_t c, int d, bool ot) -> Status {
      const std::string text = cell(static_cast<std::ptrdiff_t>(c));
      const bool timeCell = r < timeCells.size() && c < timeCells[r].size() && timeCells[r][c];
      auto units = timeCell ? parseDayFraction(text) : parseDuration(text);
      if (!units)
        return std::unexpected(rowError(fileRow, out.columns[c].header + " " + inQuotes(text) + " is not a duration"));
      if (*units == 0) return {};
      auto& slot = g.units[static_cast<std::size_t>(d - 1)];
      slot[ot ? 1 : 0] += *units;
      g.lastRow[static_cast<std::size_t>(d - 1)] = fileRow;
      // Checked after each addition over straight time and overtime together, so the error names
      // the row that passes 24 hours. The limit is per group: a worker's hours in another
      // classification are counted separately.
      if (slot[0] + slot[1] > 24 * kUnitsPerHour)
        return std::unexpected(rowError(
            fileRow, out.columns[c].header + " " + inQuotes(text) + ": more than 24 hours on day " + std::to_string(d) +
                         " for " +
                         workerName(weekRow >= 0 ? entries[static_cast<std::size_t>(weekRow)] : Value(g.fresh))));
      return {};
    };
    if (out.shape == ExportShape::Daily) {
      for (std::size_t c : stCols)
        if (auto ok = addHours(c, day, false); !ok) return std::unexpected(ok.error());
      for (std::size_t c : otCols)
        if (auto ok = addHours(c, day, true); !ok) return std::unexpected(ok.error());
      // Plain hours columns are straight time unless the type cell says overtime; a blank type is
      // straight time. An unknown type is refused even when the row's hours are zero, as it is
      // checked before they are read.
      if (!hourCols.empty()) {
        bool ot = false;
        if (typeCol >= 0) {
          const std::string type = lower(cell(typeCol));
          const bool st = type.empty() || std::find(std::begin(kStraightTypes), std::end(kStraightTypes), type) !=
                                              std::end(kStraightTypes);
          ot = std::find(std::begin(kOvertimeTypes), std::end(kOvertimeTypes), type) != std::end(kOvertimeTypes);
          if (!st && !ot)
            return std::unexpected(rowError(fileRow, out.columns[static_cast<std::size_t>(typeCol)].header + " " +
                                                         inQuotes(cell(typeCol)) +
                                                         " is neither straight time nor overtime"));
        }
        for (std::size_t c : hourCols)
          if (auto ok = addHours(c, day, ot); !ok) return std::unexpected(ok.error());
      }
    } else if (out.shape == ExportShape::Weekly) {
      for (const auto& [c, d] : dayCols)
        if (auto ok = addHours(c, d.first, d.second); !ok) return std::unexpected(ok.error());
    } else {
      for (std::size_t c = 0; c < out.columns.size(); ++c) {
        const std::string& t = out.columns[c].target;
        if (!isMoneyKey(t)) continue;
        const std::string text = cell(static_cast<std::ptrdiff_t>(c));
        auto v = decText(text);
        if (!v)
          return std::unexpected(rowError(fileRow, out.columns[c].header + " " + inQuotes(text) + " is not an amount"));
        const Hundredths h = hundredthsOf(Value(Record{{"v", text}}), "v");
        // The net pay is summed over a worker's rows, like the other money, but kept apart from
        // what is written to the row.
        if (t == "net_pay") {
          g.netPay = g.netPay.value_or(0) + h;
        } else {
          // Columns with the same target add up: federal tax of 100.00 and state tax of 30.00 give
          // a tax_withheld of 130.00.
          g.money[t] += h;
          if (t == "other_deductions" && h != 0 &&
              std::find(g.otherNames.begin(), g.otherNames.end(), out.columns[c].header) == g.otherNames.end())
            g.otherNames.push_back(out.columns[c].header);
        }
      }
    }
  }

  // The merges: replacing sets the days (or the money) of matching rows,
  // keeping leaves them; new rows are added either way.
  out.replacing.entries = entries;
  out.keeping.entries = entries;
  for (const Group& g : groups) {
    LandingRow land;
    Record row = g.weekRow >= 0 ? entries[static_cast<std::size_t>(g.weekRow)].get_object() : g.fresh;
    if (out.shape == ExportShape::Register) {
      std::string money;
      // Only the amounts the file has columns for are overwritten; the row's other fields keep
      // their values.
      for (const auto& [k, v] : g.money) {
        row[k] = hundredthsText(v);
        money += (money.empty() ? "" : ", ") + k + " " + hundredthsText(v);
      }
      if (!g.otherNames.empty()) {
        std::string d;
        for (const auto& n : g.otherNames) d += (d.empty() ? "" : ", ") + n;
        row["other_description"] = d;
      }
      land.money = money;
      // Runs after the file's amounts are set on the row, so the calculation uses the same gross
      // and deductions as the file.
      if (g.netPay) {
        auto calc = calculateEntry(row);
        if (!calc) return std::unexpected(rowError(g.firstRow, calc.error().message));
        const Hundredths ours = hundredthsOf(Value(*calc), "net_pay");
        // One hundredth is allowed for rounding: 512.34 against 512.35 passes, against 512.36 is
        // listed. A difference is only reported and does not refuse the import.
        if (std::llabs(ours - *g.netPay) > 1)
          out.netDifferences.push_back(workerName(Value(row)) + ": net pay " + hundredthsText(*g.netPay) +
                                       " in the file, " + hundredthsText(ours) + " here");
      }
    } else {
      // All seven days are written, so a day without hours in the file becomes zero on a replaced
      // row, even if hours had been entered for it.
      for (int d = 1; d <= 7; ++d) {
        const auto& u = g.units[static_cast<std::size_t>(d - 1)];
        const Hundredths st = unitsToHundredths(u[0]), ot = unitsToHundredths(u[1]);
        row[dayKey(d, false)] = hundredthsText(st);
        row[dayKey(d, true)] = hundredthsText(ot);
        land.days[d - 1] = hundredthsText(st + ot);
      }
    }
    land.worker = workerName(Value(row));
    land.classification = get(row, "classification");
    land.added = g.weekRow < 0;
    auto normal = normalize(row);
    if (!normal) return std::unexpected(rowError(g.firstRow, normal.error().message));
    // A matching row is replaced only in replacing; keeping retains the stored one. Both count the
    // match by name. The index holds in the new list because it began as a copy of entries and
    // only grows at its end.
    if (g.weekRow >= 0) {
      out.replacing.entries[static_cast<std::size_t>(g.weekRow)] = std::move(*normal);
      ++out.replacing.replaced;
      out.replacing.byName += g.byName ? 1 : 0;
      out.keeping.byName += g.byName ? 1 : 0;
    } else {
      // The copy must come before the move on the next line, which empties normal.
      out.replacing.entries.emplace_back(*normal);
      out.keeping.entries.emplace_back(std::move(*normal));
      ++out.replacing.added;
      ++out.keeping.added;
    }
    out.landing.push_back(std::move(land));
  }
  // Checking one list is enough: both start from the same entries and gain the same new rows, so
  // their sizes are equal.
  if (out.replacing.entries.size() > kMaxImportRows) return err("maximum 300 payroll rows");
  return out;
}

// Describes the result as lines of text for reading. maxRows limits only the worker rows; columns
// and net pay differences are listed in full.
std::vector<std::string> mappedSummary(const MappedImport& m, std::size_t maxRows) {
  std::vector<std::string> out;
  out.push_back("Shape: " + std::string(shapeName(m.shape)));
  out.push_back("Columns:");
  for (const MappedColumn& c : m.columns) {
    std::string line = "  " + inQuotes(c.header) + " -> " + c.target;
    // A target without a remark was suggested by the header itself, either as a known name or as a
    // day of the week.
    if (c.target == kIgnoreColumn)
      line += " (left out)";
    else if (c.given)
      line += " (chosen)";
    else if (c.remembered)
      line += " (remembered)";
    out.push_back(std::move(line));
  }
  if (m.otherWeek || m.otherJob)
    out.push_back("Rows left out: " + std::to_string(m.otherWeek) + " of another week, " + std::to_string(m.otherJob) +
                  " of another job");
  out.push_back("Rows to land:");
  for (std::size_t i = 0; i < m.landing.size() && i < maxRows; ++i) {
    const LandingRow& r = m.landing[i];
    std::string line = "  " + r.worker + ", " + r.classification + (r.added ? " (new)" : "") + ": ";
    if (m.shape == ExportShape::Register) {
      line += r.money;
    } else {
      for (int d = 0; d < 7; ++d) line += (d ? " " : "") + r.days[d];
    }
    out.push_back(std::move(line));
  }
  // With 25 rows and a maxRows of 20, the list ends with "and 5 more".
  if (m.landing.size() > maxRows) out.push_back("  and " + std::to_string(m.landing.size() - maxRows) + " more");
  if (!m.netDifferences.empty()) {
    out.push_back("Net pay differences (not stored):");
    for (const auto& d : m.netDifferences) out.push_back("  " + d);
  }
  return out;
}

}  // namespace ww
