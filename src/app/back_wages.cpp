/*
 * Recalculates a project's weeks within a range of endings, splits each row's hours by the
 * required rates they are owed, and keeps the parts that come out underpaid. backWages does the
 * computing and fills one BackWages; the text, list, heading, JSON and sheet builders only read
 * it, so they can run in any order. Money and hours are whole hundredths and rates are finer whole
 * units, 1000 to a cent. Within a row order matters: the caller's findings claim hours first, then
 * the apprentice findings made here, and the rest is compared at the row's own rates.
 */
#include "app/back_wages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "app/fringe.h"
#include "app/labour.h"
#include "core/date.h"
#include "payroll/apprentice_ratios.h"
#include "payroll/apprentice_wages.h"
#include "payroll/entry.h"
#include "payroll/wage_rates.h"
#include "xlsx/writer.h"

namespace ww {

namespace {

// A rate that is missing or cannot be read counts as 0. For the required basic rate, backWages
// takes that 0 to mean that the row has nothing to be compared with.
RateUnits rateOf(const Value& entry, std::string_view key) { return rateUnits(get(entry, key)).value_or(0); }

// What is owed for some of a row's hours at the given required rates; the
// line names the row, the rates and the hours.
BackWageLine lineFor(const Value& e, const PaidRates& rates, Hundredths st, Hundredths ot) {
  // The week, payroll number, row number and reason stay unset here; backWages fills them in once
  // it knows that the line owes something. The adjustments are stored as they come, possibly below
  // zero, and are raised to zero only where they are shown.
  BackWageLine l;
  l.lastName = get(e, "last_name");
  l.firstName = get(e, "first_name");
  l.workerId = get(e, "worker_id");
  l.classification = get(e, "classification");
  l.status = get(e, "status");
  l.stHours = st;
  l.otHours = ot;
  l.rates = rates;
  l.stAdjustment = straightTimeAdjustment(rates);
  l.otAdjustment = overtimeAdjustment(rates);
  l.owed = owedFor(l.stAdjustment, st, l.otAdjustment, ot);
  return l;
}

// The adjustment rate as the amount counts it: nothing below zero.
std::string owedRateText(RateUnits r) { return rateText(std::max<RateUnits>(r, 0)); }

std::string workerName(std::string_view last, std::string_view first) {
  return std::string(last) + ", " + std::string(first);
}

// An open end is filled from the weeks found, which are sorted by ending and include those left
// out. With no start asked, an end of 2026-01-31 and a first week ending 2026-01-03, this gives
// "2026-01-03 to 2026-01-31". An open end with no weeks stays blank.
std::string rangeText(const BackWages& b) {
  const std::string first = b.from.empty() ? (b.weeks.empty() ? "" : b.weeks.front().ending) : b.from;
  const std::string last = b.to.empty() ? (b.weeks.empty() ? "" : b.weeks.back().ending) : b.to;
  return first + " to " + last;
}

// Rounded, not cut off, because a decimal fraction is often stored slightly low: 0.29 * 100 comes
// out just under 29 and a plain cast would give 28.
Hundredths hoursOf(double h) { return std::llround(h * 100); }

// What the review of apprentices finds in a week's calculated rows: the
// hours beyond the ratio are owed the journeyworker's rates, then the hours
// of an apprentice below its percentage that percentage (or the row's own
// required rates where they are higher). Nothing without ratios or rates.
std::vector<RequiredRatesFinding> apprenticeFindings(const Value& project, const std::string& weekId,
                                                     const std::string& ending, const List& entries) {
  std::vector<RequiredRatesFinding> out;
  // One of the two tables is enough to go on; the rows are skipped only when both are empty.
  if (ratioRows(project).empty() && rateRows(project).empty()) return out;
  ReviewRows rows;
  rows.reserve(entries.size());
  // The rows are numbered from 1 and hold pointers into entries, so that list must not change
  // while the checks run. The findings go back to counting from 0 with number - 1.
  for (std::size_t i = 0; i < entries.size(); ++i) rows.push_back({i + 1, &entries[i], entries[i]});
  // These findings must come before the percentage ones, since backWages gives the hours to
  // whichever finding stands first. An hour beyond the ratio is thus owed the journeyworker's
  // rate, not the lower percentage.
  for (const BeyondRatio& b : apprenticesBeyondRatio(project, rows)) {
    if (!b.rate) continue;  // no one journeyworker rate to owe
    std::string reason = "beyond the apprentice ratio " + b.ratio + " of " + b.craft + " on ";
    for (std::size_t i = 0; i < b.days.size(); ++i) reason += (i ? ", " : "") + weekDayHeading(ending, b.days[i]);
    out.push_back({weekId, b.number - 1, hoursOf(b.stHours), hoursOf(b.otHours),
                   rateUnits(get(*b.rate, "basic")).value_or(0), rateUnits(get(*b.rate, "fringe")).value_or(0),
                   std::move(reason)});
  }
  // A finding here names all the row's hours, even those already named above; backWages cuts it
  // down to what is left. With 40 hours of which 8 are beyond the ratio, this one ends up with 32.
  for (const BelowPercentage& b : apprenticesBelowPercentage(project, rows)) {
    const Value& e = *b.row->entry;
    const RateUnits ownBasic = rateOf(e, "required_basic_rate"), ownFringe = rateOf(e, "required_fringe_rate");
    // Going through a text with two decimals turns the computed percentage into a whole number of
    // cents before it becomes rate units.
    const RateUnits minimum = rateUnits(fixed(b.minimumBasic, 2)).value_or(0);
    const RateUnits fringe = rateUnits(fixed(b.fringe, 2)).value_or(0);
    // The higher of the two basic rates is owed: a minimum of 21.00 against a row's own 22.50
    // gives 22.50. For the fringe, ownFringe on the finding means that the row's own rate stands
    // alone; otherwise the higher one is taken here too.
    out.push_back({weekId, b.row->number - 1, hundredthsOf(e, "st_hours"), hundredthsOf(e, "ot_hours"),
                   std::max(minimum, ownBasic), b.ownFringe ? ownFringe : std::max(fringe, ownFringe),
                   "below " + shortestPlain(b.percent) + "% of the journeyworker rate of " +
                       trim(get(*b.rate, "classification"))});
  }
  return out;
}

// The stored project of the range (the review's checks read it as a value).
const Value& projectValue(const Store& store, const Record* project) {
  // Matches by address, not by id: the record must be the very one held in store.Data. The
  // reference returned points into that list and is good only while the list is unchanged.
  for (const Value& p : listOf(store.Data, "projects"))
    if (p.is_object() && &p.get_object() == project) return p;
  // Static, because the function returns a reference and a local value would be gone by the time
  // the caller reads it.
  static const Value none;
  return none;
}

}  // namespace

// The amount is in cents, so 1000 is exactly $10.00 and is not marked, while 1001 is.
bool owedMoreThanTenDollars(const BackWageWorker& w) { return w.owed > 1000; }

// A week's owed is the sum of its lines and the total is the sum of the weeks. Only a refused
// range fails the whole call; a week that cannot be calculated is reported as left out instead.
Result<BackWages> backWages(const Store& store, std::string_view projectId, std::string_view from,
                            std::string_view to, std::span<const RequiredRatesFinding> findings) {
  auto range = projectWeeksInRange(store, projectId, from, to);
  if (!range) return std::unexpected(range.error());
  BackWages out;
  out.projectName = get(*range->project, "name");
  out.projectNumber = get(*range->project, "number");
  out.contractor = get(*range->project, "contractor");
  out.from = std::string(from);
  out.to = std::string(to);

  // Gathers a worker's lines across all the weeks. The map's key order is only a starting point,
  // as the list is sorted by name at the end.
  std::map<std::string, BackWageWorker> workers;  // entryIdentity
  const FringeRates annualized = fringeRates(store);
  const Value& project = projectValue(store, range->project);
  for (const Value* w : range->weeks) {
    BackWageWeek week;
    week.ending = get(*w, "ending");
    week.payrollNo = get(*w, "payroll_no");
    // The entries used below live inside this result, so it has to outlast the loop over the rows.
    auto checked = reportedWeek(*w);
    if (!checked) {
      // The week still goes into the list with its reason, so the reader sees that the total lacks
      // it. It adds nothing to the total.
      week.leftOut = true;
      week.reason = checked.error().message;
      out.weeks.push_back(std::move(week));
      continue;
    }
    const std::string weekId = get(*w, "id");
    const List& entries = listOf(*checked, "entries");
    const std::vector<RequiredRatesFinding> found = apprenticeFindings(project, weekId, week.ending, entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Value& e = entries[i];
      // A plan's credit counts no more than its annualized rate.
      RateUnits credit = rateOf(e, "fringe_credit_rate");
      std::string creditNote;
      // A negative creditable rate means that no limit applies and the credit stands. Zero is a
      // real limit: it reduces the credit to nothing.
      if (const Hundredths creditable = annualized.creditableFor(e, week.ending);
          creditable >= 0 && credit > creditable * 1000) {
        // Creditable rates are in cents and rate units are 1000 to the cent. A limit of 4.25 is
        // 425, or 425000 units, so a credit of 5.00 (500000) is lowered to 425000.
        credit = creditable * 1000;
        creditNote = "fringe credit counted at the annualized " + hundredthsText(creditable) + " an hour";
      }
      // The fringe paid is the credit, after any limit, plus the cash fringe, which is not
      // limited. Lowering the credit can therefore make a row owe something that its stored rates
      // alone would not show.
      PaidRates own{rateOf(e, "required_basic_rate"), rateOf(e, "required_fringe_rate"), rateOf(e, "st_rate"),
                    rateOf(e, "ot_rate"), credit + rateOf(e, "cash_fringe_rate")};
      // These are the hours not yet claimed. Each finding applied takes its share away, and what
      // remains is compared at the row's own rates.
      Hundredths st = hundredthsOf(e, "st_hours"), ot = hundredthsOf(e, "ot_hours");
      std::vector<BackWageLine> lines;
      // The hours a finding names are owed its rates, the first finding
      // first; the rest the row's own.
      auto apply = [&](const RequiredRatesFinding& f) {
        if (f.weekId != weekId || f.row != i) return;
        // Capping at the hours left keeps an hour from being counted twice. From 40.00 hours, a
        // finding of 8.00 takes 800 and leaves 3200; a second one naming 40.00 then gets 3200 and
        // leaves none.
        const Hundredths fst = std::min(f.stHours, st), fot = std::min(f.otHours, ot);
        // Earlier findings may have used up the hours, and then this one gives no line.
        if (fst <= 0 && fot <= 0) return;
        st -= fst, ot -= fot;
        // Only the required rates change; the rates paid stay the row's own, including the limited
        // fringe credit.
        PaidRates rates = own;
        rates.requiredBasic = f.requiredBasic;
        rates.requiredFringe = f.requiredFringe;
        lines.push_back(lineFor(e, rates, fst, fot));
        lines.back().reason = f.reason;
      };
      // The caller's findings go first and so win over those worked out here when both name the
      // same hours.
      for (const RequiredRatesFinding& f : findings) apply(f);
      for (const RequiredRatesFinding& f : found) apply(f);
      // Without a required basic rate the remaining hours are counted as not compared, but lines
      // already made from findings stay and can still owe.
      if (own.requiredBasic <= 0) {
        ++week.withoutRates;
      } else if (st > 0 || ot > 0) {
        // Worked out last, since it needs the hours left over, but put first so that the row's own
        // rates are listed ahead of its findings.
        lines.insert(lines.begin(), lineFor(e, own, st, ot));
      }
      for (BackWageLine& l : lines) {
        // Lines that owe nothing are dropped before any total is touched, so the hours shown for a
        // worker are those of underpaid lines, not all the hours worked.
        if (l.owed <= 0) continue;
        // The note follows a finding's reason after "; " or stands alone. It is added to every
        // line kept from the row, because the limited credit entered into each of them.
        if (!creditNote.empty()) l.reason += (l.reason.empty() ? "" : "; ") + creditNote;
        l.weekId = weekId;
        l.ending = week.ending;
        l.payrollNo = week.payrollNo;
        l.row = i + 1;
        week.owed += l.owed;
        BackWageWorker& worker = workers[entryIdentity(e)];
        if (worker.classification.empty())
          worker = {l.lastName, l.firstName, l.workerId, l.classification, 0, 0, 0};
        worker.stHours += l.stHours;
        worker.otHours += l.otHours;
        worker.owed += l.owed;
        // Moving the line must come last, as the worker's name and totals are read from it above.
        out.lines.push_back(std::move(l));
      }
    }
    out.total += week.owed;
    out.weeks.push_back(std::move(week));
  }
  for (auto& [key, w] : workers) out.workers.push_back(std::move(w));
  // Letter case is ignored, so "smith" and "Smith" compare equal. The stable sort then leaves such
  // ties in the map's key order, which gives the same list on every run.
  std::stable_sort(out.workers.begin(), out.workers.end(), [](const BackWageWorker& a, const BackWageWorker& b) {
    return std::tuple(lower(a.lastName), lower(a.firstName), lower(a.workerId), lower(a.classification)) <
           std::tuple(lower(b.lastName), lower(b.firstName), lower(b.workerId), lower(b.classification));
  });
  return out;
}

namespace {

// A line's fields as the text and the page show them.
std::vector<std::string> lineFields(const BackWageLine& l) {
  // backWageRows picks these fields by position, with the amount owed at index 9, so adding or
  // moving one here means changing the indexes there too.
  return {l.ending,
          "payroll " + l.payrollNo,
          "row " + std::to_string(l.row),
          workerName(l.lastName, l.firstName) + (l.workerId.empty() ? "" : " (" + l.workerId + ")"),
          l.classification,
          "ST " + hundredthsText(l.stHours) + " h x " + owedRateText(l.stAdjustment),
          "OT " + hundredthsText(l.otHours) + " h x " + owedRateText(l.otAdjustment),
          "paid " + rateText(l.rates.basicPaid) + " / " + rateText(l.rates.overtimePaid) + " + fringe " +
              rateText(l.rates.fringePaid),
          "required " + rateText(l.rates.requiredBasic) + " + " + rateText(l.rates.requiredFringe),
          "owed " + hundredthsText(l.owed)};
}

std::string joined(const std::vector<std::string>& fields, std::string_view between) {
  std::string out;
  // The separator depends on whether anything has been written yet, so empty leading fields leave
  // no trace while later ones do: "", "a", "", "b" joined with "|" gives "a||b".
  for (const std::string& f : fields) out += (out.empty() ? "" : std::string(between)) + f;
  return out;
}

std::string leftOutText(const BackWageWeek& w, std::string_view between) {
  return w.ending + std::string(between) + "payroll " + w.payrollNo + std::string(between) + "left out: " + w.reason;
}

constexpr std::string_view kNothingOwed = "No back wages are owed for these weeks.";

}  // namespace

// A line has ten fields apart by tabs, and an eleventh only when there is a reason, so a reader of
// this text cannot count on a fixed number of columns.
std::string backWagesText(const BackWages& b) {
  std::string out;
  for (const BackWageLine& l : b.lines)
    out += joined(lineFields(l), "\t") + (l.reason.empty() ? "" : "\t" + l.reason) + "\n";
  for (const BackWageWeek& w : b.weeks)
    if (w.leftOut) out += leftOutText(w, "\t") + "\n";
  if (b.lines.empty()) out += std::string(kNothingOwed) + "\n";
  return out + "Total back wages: " + hundredthsText(b.total) + "\n";
}

std::vector<std::string> backWageRows(const BackWages& b) {
  std::vector<std::string> out;
  constexpr std::string_view between = "  |  ";
  constexpr std::string_view indent = "      ";
  for (const BackWageLine& l : b.lines) {
    // Two rows a line, so that it fits the page's width: who and how much,
    // then the hours and rates; the reason under them.
    std::vector<std::string> f = lineFields(l);
    out.push_back(joined({f[0], f[1], f[2], f[3], f[4], f[9]}, between));
    out.push_back(std::string(indent) + joined({f[5], f[6], f[7], f[8]}, between));
    if (!l.reason.empty()) out.push_back(std::string(indent) + l.reason);
  }
  for (const BackWageWeek& w : b.weeks)
    if (w.leftOut) out.push_back(leftOutText(w, between));
  // Depends on the lines alone, so it also appears beneath weeks left out when none of the others
  // owes anything.
  if (b.lines.empty()) out.emplace_back(kNothingOwed);
  return out;
}

std::string backWagesHeading(const BackWages& b) {
  std::size_t marked = 0;
  // The bool adds 0 or 1, which counts the marked workers.
  for (const BackWageWorker& w : b.workers) marked += owedMoreThanTenDollars(w);
  return b.projectName + "  |  " + rangeText(b) + "  |  Total back wages: " + hundredthsText(b.total) + "  |  " +
         std::to_string(marked) + (marked == 1 ? " worker" : " workers") + " over $10.00";
}

// Hours, rates and amounts are written as decimal text, so they keep the digits shown elsewhere.
// Adjustments below zero appear as zero, as in the text.
Value backWagesDocument(const BackWages& b) {
  Record doc;
  doc["project_name"] = b.projectName;
  // The bounds as asked, so an open end stays open here, whereas the heading fills it from the
  // weeks.
  doc["from"] = b.from;
  doc["to"] = b.to;
  List lines;
  for (const BackWageLine& l : b.lines) {
    Record r;
    r["week"] = l.weekId;
    r["ending"] = l.ending;
    r["payroll_no"] = l.payrollNo;
    r["row"] = l.row;
    r["last_name"] = l.lastName;
    r["first_name"] = l.firstName;
    r["worker_id"] = l.workerId;
    r["classification"] = l.classification;
    r["status"] = l.status;
    r["st_hours"] = hundredthsText(l.stHours);
    r["ot_hours"] = hundredthsText(l.otHours);
    r["st_rate"] = rateText(l.rates.basicPaid);
    r["ot_rate"] = rateText(l.rates.overtimePaid);
    r["fringe_paid"] = rateText(l.rates.fringePaid);
    r["required_basic_rate"] = rateText(l.rates.requiredBasic);
    r["required_fringe_rate"] = rateText(l.rates.requiredFringe);
    r["st_adjustment"] = owedRateText(l.stAdjustment);
    r["ot_adjustment"] = owedRateText(l.otAdjustment);
    r["owed"] = hundredthsText(l.owed);
    r["reason"] = l.reason;
    lines.emplace_back(std::move(r));
  }
  doc["lines"] = std::move(lines);
  List workers;
  for (const BackWageWorker& w : b.workers) {
    Record r;
    r["last_name"] = w.lastName;
    r["first_name"] = w.firstName;
    r["worker_id"] = w.workerId;
    r["classification"] = w.classification;
    r["st_hours"] = hundredthsText(w.stHours);
    r["ot_hours"] = hundredthsText(w.otHours);
    r["owed"] = hundredthsText(w.owed);
    r["over_ten_dollars"] = owedMoreThanTenDollars(w);
    workers.emplace_back(std::move(r));
  }
  doc["workers"] = std::move(workers);
  List weeks;
  for (const BackWageWeek& w : b.weeks) {
    Record r;
    r["ending"] = w.ending;
    r["payroll_no"] = w.payrollNo;
    r["owed"] = hundredthsText(w.owed);
    r["rows_without_rates"] = w.withoutRates;
    // One field serves as both the flag and the explanation: for a week left out it carries the
    // reason.
    r["left_out"] = w.leftOut ? w.reason : "";
    weeks.emplace_back(std::move(r));
  }
  doc["weeks"] = std::move(weeks);
  doc["total"] = hundredthsText(b.total);
  return doc;
}

namespace {

SheetRow headings(std::initializer_list<std::string_view> titles) {
  SheetRow row;
  for (std::string_view t : titles) row.push_back(SheetCell::headingCell(t));
  return row;
}

// Keeps the payroll number's text as stored and sets beside it the number that plainNumber reads
// from it.
SheetCell payrollCell(const std::string& payrollNo) {
  SheetCell c = SheetCell::textCell(payrollNo);
  c.number = plainNumber(payrollNo);
  return c;
}

SheetCell rateCell(RateUnits r) {
  const std::string t = rateText(r);
  // Counts the digits after the point. "21.50" has two and is given 2 decimals; "21.505" has three
  // and is given -1, so that a fixed two places do not hide the third.
  return SheetCell::numberCell(t, t.size() - t.find('.') - 1 > 2 ? -1 : 2);
}

}  // namespace

std::vector<Sheet> backWageSheets(const BackWages& b) {
  // This sheet is a list of labels with their values and has no row of column titles, unlike the
  // three tables below, which pass true here.
  Sheet summary{"Summary", {}, false};
  auto pair = [&](std::string_view name, SheetCell value) {
    summary.rows.push_back({SheetCell::headingCell(name), std::move(value)});
  };
  std::size_t marked = 0;
  for (const BackWageWorker& w : b.workers) marked += owedMoreThanTenDollars(w);
  pair("Correction payroll (back wages)", SheetCell::textCell(b.projectName));
  pair("Project number", SheetCell::textCell(b.projectNumber));
  pair("Contractor", SheetCell::textCell(b.contractor));
  pair("Week endings", SheetCell::textCell(rangeText(b)));
  pair("Total back wages", SheetCell::figure(hundredthsText(b.total)));
  pair("Workers owed more than $10.00", SheetCell::numberCell(std::to_string(marked), -1));

  Sheet lines{"Back wages", {}, true};
  // The cells of each row below follow these titles by position, nineteen in all, so a column has
  // to be added or moved in both places.
  lines.rows.push_back(headings({"Week ending", "Payroll #", "Row", "Last name", "First name", "Worker ID",
                                 "Classification", "Type (J/RA)", "ST hours", "OT hours", "Basic rate paid",
                                 "OT rate paid", "Fringe paid", "Required basic", "Required fringe",
                                 "ST adjustment", "OT adjustment", "Back wages", "Note"}));
  for (const BackWageLine& l : b.lines)
    lines.rows.push_back({SheetCell::textCell(l.ending), payrollCell(l.payrollNo),
                          SheetCell::numberCell(std::to_string(l.row), -1), SheetCell::textCell(l.lastName),
                          SheetCell::textCell(l.firstName), SheetCell::textCell(l.workerId),
                          SheetCell::textCell(l.classification), SheetCell::textCell(l.status),
                          SheetCell::figure(hundredthsText(l.stHours)), SheetCell::figure(hundredthsText(l.otHours)),
                          rateCell(l.rates.basicPaid), rateCell(l.rates.overtimePaid), rateCell(l.rates.fringePaid),
                          rateCell(l.rates.requiredBasic), rateCell(l.rates.requiredFringe),
                          rateCell(std::max<RateUnits>(l.stAdjustment, 0)),
                          rateCell(std::max<RateUnits>(l.otAdjustment, 0)), SheetCell::figure(hundredthsText(l.owed)),
                          SheetCell::textCell(l.reason)});

  Sheet workers{"Workers", {}, true};
  workers.rows.push_back(headings({"Last name", "First name", "Worker ID", "Classification", "ST hours", "OT hours",
                                   "Gross back wages", "Owed more than $10.00", "Deductions", "Net paid",
                                   "Date paid"}));
  // The last three cells stay empty: deductions, net pay and the date paid are not worked out
  // here, only the gross amount is.
  for (const BackWageWorker& w : b.workers)
    workers.rows.push_back({SheetCell::textCell(w.lastName), SheetCell::textCell(w.firstName),
                            SheetCell::textCell(w.workerId), SheetCell::textCell(w.classification),
                            SheetCell::figure(hundredthsText(w.stHours)), SheetCell::figure(hundredthsText(w.otHours)),
                            SheetCell::figure(hundredthsText(w.owed)),
                            SheetCell::textCell(owedMoreThanTenDollars(w) ? "Yes" : ""), {}, {}, {}});
  // The blank cells bring the total to the seventh column, under "Gross back wages".
  workers.rows.push_back({SheetCell::headingCell("All workers"), {}, {}, {}, {}, {},
                          SheetCell::figure(hundredthsText(b.total))});

  Sheet weeks{"Weeks", {}, true};
  weeks.rows.push_back(headings({"Week ending", "Payroll #", "Back wages", "Rows without required rates", "Status"}));
  for (const BackWageWeek& w : b.weeks)
    weeks.rows.push_back({SheetCell::textCell(w.ending), payrollCell(w.payrollNo),
                          SheetCell::figure(hundredthsText(w.owed)),
                          SheetCell::numberCell(std::to_string(w.withoutRates), -1),
                          SheetCell::textCell(w.leftOut ? "Left out: " + w.reason : "Included")});
  return {std::move(summary), std::move(lines), std::move(workers), std::move(weeks)};
}

Result<std::string> correctionPayrollFileBytes(const BackWages& b, const std::filesystem::path& path) {
  // Both builders are passed as functions, so neither the PDF nor the sheets are built before the
  // path's kind is known. They refer to b and must be called before this returns.
  return reportFileBytes(path, [&] { return correctionPayrollPDF(b); }, [&] { return backWageSheets(b); });
}

std::string correctionPayrollSavedMessage(const std::filesystem::path& path) {
  return "Correction payroll saved:\r\n" + pathText(path);
}

}  // namespace ww
