/*
 * Draws the values of official page 1 for one group of worker rows: the header, the dates over the
 * day columns, then a block of three baselines for each worker. The values go through one
 * officialFitter, which writes into the page and keeps a message for each value it cannot place,
 * so the drawing runs to its end and vectP1 returns page and messages together. The fitter's rows,
 * set anew for each worker, tie a message to its row.
 */
#include <array>
#include <charconv>
#include <optional>
#include <unordered_map>

#include "core/date.h"
#include "payroll/entry.h"
#include "wh347/fitter.h"
#include "wh347/pages.h"

namespace ww {

namespace {

// The seven day columns lie between these boundaries.
constexpr std::array<int, 8> kDayBounds = {682, 711, 735, 760, 785, 809, 834, 860};
// d must be from 1 to 7, or kDayBounds is read outside its ends. One half-point stays clear at
// each side: day 1 starts at 683 and is 711 - 682 - 2 = 27 wide.
int dayX(int d) { return kDayBounds[d - 1] + 1; }
int dayW(int d) { return kDayBounds[d] - kDayBounds[d - 1] - 2; }

// A row that is not an object is drawn as an empty record, so it keeps its place and number on the
// form and get_object can be called on the result.
const Value& rowAt(const List& rows, std::size_t i) {
  static const Value empty = Record();
  return rows[i].is_object() ? rows[i] : empty;
}

// The figures calculateEntry adds after the entry's allfields, in its order.
constexpr std::array<std::string_view, 9> kCalculated = {
    "st_hours", "ot_hours", "hours", "fringe_cash", "fringe_credit",
    "gross_project", "gross_all_calc", "total_deductions", "net_pay"};

// The values of a row by key. A calculated row holds allfields and then the
// calculated figures, so each key is looked for first at that place.
class RowValues {
 public:
  explicit RowValues(const Record& row) : row_(row) {}
  // The key found at the usual place is compared before its value is used, so a row in another
  // order still gives the right value, only by the slower lookup. An absent key gives the static
  // `missing`, which outlives the call.
  const Value& operator()(std::string_view key) const {
    static const Value missing;
    const std::size_t usual = place(key);
    if (usual < row_.size() && row_.begin()[usual].key() == key) return row_.begin()[usual].value();
    const Value* p = row_.if_contains(key);
    return p ? *p : missing;
  }
  std::string text(std::string_view key) const { return S((*this)(key)); }

 private:
  static std::size_t place(std::string_view key) {
    static const std::unordered_map<std::string_view, std::size_t> places = [] {
      std::unordered_map<std::string_view, std::size_t> m;
      for (std::size_t i = 0; i < allfields.size(); ++i) m.emplace(allfields[i], i);
      for (std::size_t i = 0; i < kCalculated.size(); ++i) m.emplace(kCalculated[i], allfields.size() + i);
      return m;
    }();
    auto it = places.find(key);
    // Larger than any row's size, so operator() goes on to the lookup by key.
    return it == places.end() ? std::size_t(-1) : it->second;
  }
  const Record& row_;
};

}  // namespace

// With n of 0 only the header and the dates are drawn; noWorkP1 builds on that.
officialPage vectP1(const Value& project, const Value& week, const List& rows, std::size_t start, std::size_t n) {
  pdfPage page;
  page.commands.reserve(16384);  // the page's text, without regrowing
  officialFitter f(page, 1);
  page.raw("q 0 0 0 rg 0 0 0 RG\n");

  f.cell(89, 290, 292, get(project, "name"), "project name", 7, 4.7);
  f.cell(403, 290, 184, get(project, "number"), "project number", 7, 4.7);
  f.cell(687, 290, 120, get(week, "payroll_no"), "payroll number", 7, 4.7);
  f.cell(886, 290, 575, get(project, "contractor"), "contractor name", 7, 4.7);
  f.cell(89, 355, 289, get(project, "location"), "project location", 6.5, 4.5);
  f.cell(403, 355, 189, get(project, "wage_determination"), "wage determination", 6, 4);
  f.cell(687, 355, 120, get(week, "ending"), "week ending", 6.5, 4.5);
  f.cell(886, 355, 575, get(project, "business_address"), "contractor address", 6.5, 4.5);

  if (const auto ending = parseDate(get(week, "ending"))) {
    for (int d = 1; d <= 7; ++d) {
      // Day 7 is the ending date and day 1 six days before it: a week ending on 3 March of a
      // common year starts on 25 February.
      const long days = *ending - (7 - d);
      f.centerCell(dayX(d), 465, dayW(d), weekdayLetters(days), "weekday", 4.9, 4.4);
      f.centerCell(dayX(d), 492, dayW(d), std::to_string(civilFromDays(days).d), "day number", 4.9, 4.4);
    }
  }

  for (std::size_t i = 0; i < n && start + i < rows.size(); ++i) {
    const Value& e = rowAt(rows, start + i);
    // Rows are 56 half-points apart. The third row has i = 2 and v = 112, so its baselines are
    // 696, 708 and 722.
    const int v = 56 * static_cast<int>(i);
    const int top = 584 + v, middle = 596 + v, bottom = 610 + v;
    const RowValues val(e.get_object());
    f.rows = {rowLead(start + i + 1, e)};
    f.cell(80, middle, 28, std::to_string(start + i + 1), "worker row no.", 6.2, 5.1);
    f.cell(128, middle, 94, val.text("last_name"), "worker last name", 6.3, 4.4);
    f.cell(231, middle, 94, val.text("first_name"), "worker first name", 6.3, 4.4);
    f.cell(328, middle, 45, val.text("middle_initial"), "middle initial", 5.4, 4.5);
    f.cell(389, middle, 48, val.text("worker_id"), "worker ID", 6, 4.5);
    f.cell(446, middle, 50, val.text("status"), "worker type", 6, 4.5);
    const std::string cls = val.text("classification");
    const std::size_t space = cls.find(' ');
    // The length is in bytes and the cut is at the first space: "Power Equipment Operator" becomes
    // "Power" over "Equipment Operator", each fitted at its own size.
    if (cls.size() > 12 && space != std::string::npos) {
      f.cell(510, 590 + v, 88, cls.substr(0, space), "classification", 5.4, 4.4);
      f.cell(510, 602 + v, 88, cls.substr(space + 1), "classification continuation", 5, 4.3);
    } else {
      f.cell(510, middle, 88, cls, "classification", 5.5, 4.4);
    }
    for (int d = 1; d <= 7; ++d) {
      f.hoursCell(dayX(d), top, dayW(d), val(dayKey(d, false)));
      f.hoursCell(dayX(d), bottom, dayW(d), val(dayKey(d, true)));
    }
    f.numberCell(861, top, 52, val.text("st_hours"), "total straight hours", 6.0, 4.8);
    f.numberCell(861, bottom, 52, val.text("ot_hours"), "total overtime hours", 6.0, 4.8);
    // money2 prints 0.00 for a missing amount, while the hour totals above are stored text and
    // stay blank when that is empty.
    f.numberCell(942, top, 50, money2(val("st_rate")), "straight wage rate", 5.9, 4.8);
    f.numberCell(942, bottom, 50, money2(val("ot_rate")), "overtime wage rate", 5.9, 4.8);
    f.numberCell(997, middle, 51, money2(val("fringe_credit")), "weekly total plan fringe credits (column 6B)", 5.9, 4.8);
    f.numberCell(1050, middle, 50, money2(val("fringe_cash")), "weekly total cash in lieu of fringe (column 6C)", 5.9,
                 4.8);
    f.numberCell(1107, middle, 50, money2(val("gross_project")), "project gross", 5.9, 4.8);
    f.numberCell(1160, middle, 50, money2(val("gross_all_calc")), "gross all work", 5.9, 4.8);
    f.numberCell(1215, middle, 42, money2(val("tax_withheld")), "tax withheld", 5.8, 4.8);
    f.numberCell(1262, middle, 40, money2(val("fica")), "FICA", 5.8, 4.8);
    f.numberCell(1309, middle, 57, money2(val("other_deductions")), "other deductions", 5.8, 4.8);
    f.numberCell(1387, middle, 37, money2(val("total_deductions")), "total deductions", 5.8, 4.8);
    f.numberCell(1432, middle, 60, money2(val("net_pay")), "net pay", 5.9, 4.8);
  }

  page.text(605, 8, 8, "REVIEW COPY", true);
  // noWorkP1 inserts its mark two characters before the end of the commands, so this must stay the
  // last thing written.
  page.raw("Q\n");
  return {std::move(page).finish(1), std::move(f.errors)};
}

}  // namespace ww
