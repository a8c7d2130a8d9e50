/*
 * Sums a project's hours and pay over a range of weeks, by worker and by classification, and
 * writes the result as text, sheets or a file. The weeks are picked and put in order first, then
 * each is validated; one that fails is listed with its reason but adds no hours. The totals are
 * built from the finished rows, so the tables agree with their last lines. Text, XLSX and CSV all
 * come from the same sheets, while the PDF is made from the summary itself.
 */
#include "app/labour.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "app/weeks.h"
#include "core/date.h"
#include "payroll/entry.h"
#include "payroll/week.h"
#include "payroll/week_marks.h"
#include "xlsx/writer.h"

namespace ww {

namespace {

// Only a to z are changed; other bytes, such as those of accented UTF-8 letters, stay as they are.
std::string capitals(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Payroll numbers compare as numbers when they are ("9" before "10").
bool payrollBefore(const std::string& a, const std::string& b) {
  // Numbers of equal value, such as "9" and "09", fall through to the text comparison, so they
  // still have a fixed order.
  auto da = decText(a), db = decText(b);
  if (da && db && *da != *db) return *da < *db;
  return a < b;
}

}  // namespace

// A whole of zero or less gives "0.0" and avoids the division. Adding whole before dividing by
// twice the whole does the rounding in integers: 200 of 300 is 400300 / 600 = 667 tenths, "66.7".
std::string shareText(Hundredths part, Hundredths whole) {
  if (whole <= 0) return "0.0";
  // Tenths of a percent, rounded half up: part * 1000 / whole.
  const Hundredths tenths = (part * 2000 + whole) / (2 * whole);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string weekStatusText(const LabourWeek& week) {
  switch (week.kind) {
    case LabourWeek::Kind::NoWork: return "No work performed";
    case LabourWeek::Kind::LeftOut: return "Left out: " + week.reason;
    case LabourWeek::Kind::Included: break;
  }
  return "Included";
}

// Gives pointers into the store, not copies, so the result must be used before the store's data
// changes. An empty bound leaves that side of the range open.
Result<ReportWeeks> projectWeeksInRange(const Store& store, std::string_view projectId, std::string_view from,
                                         std::string_view to) {
  ReportWeeks out;
  // An empty id matches nothing, even a project stored without one. The first project with the id
  // is taken.
  for (const Value& p : listOf(store.Data, "projects"))
    if (p.is_object() && !projectId.empty() && get(p, "id") == projectId) {
      out.project = &p.get_object();
      break;
    }
  if (!out.project) return err("Project not found.");
  // The bounds must already be YYYY-MM-DD, since they are compared as text below; labourSummary
  // converts typed dates before calling.
  if ((!from.empty() && !parseDate(from)) || (!to.empty() && !parseDate(to)))
    return err("Enter dates as YYYY-MM-DD.");
  if (!from.empty() && !to.empty() && from > to) return err("The first week ending is after the last.");

  // Endings written YYYY-MM-DD order as text.
  for (const Value& w : listOf(store.Data, "weeks")) {
    if (!w.is_object() || get(w, "project_id") != projectId) continue;
    const std::string ending = get(w, "ending");
    // Both bounds are inclusive: a week ending on the first or last date is kept.
    if ((!from.empty() && ending < from) || (!to.empty() && ending > to)) continue;
    out.weeks.push_back(&w);
  }
  if (out.weeks.empty()) return err("No payroll weeks of this project end in this range.");
  // Several weeks may share an ending; payroll numbers then decide, and full ties keep their
  // stored order. rangeText relies on this order when it takes the first and last week.
  std::stable_sort(out.weeks.begin(), out.weeks.end(), [](const Value* a, const Value* b) {
    const std::string ea = get(*a, "ending"), eb = get(*b, "ending");
    if (ea != eb) return ea < eb;
    return payrollBefore(get(*a, "payroll_no"), get(*b, "payroll_no"));
  });
  return out;
}

// Gives the week as validation returns it, and labourSummary adds up those entries instead of the
// stored ones. The value must be an object, which projectWeeksInRange has made sure of for its
// weeks.
Result<Record> reportedWeek(const Value& week) {
  auto checked = validateWeek(week.get_object());
  if (!checked) return checked;
  // A no-work week listing workers validates, but the review calls it an
  // error: its hours are not counted either.
  if (std::string reason = noWorkListingWorkersError(week); !reason.empty()) return err(std::move(reason));
  return checked;
}

Result<LabourSummary> labourSummary(const Store& store, std::string_view projectId, std::string_view typedFrom,
                                    std::string_view typedTo) {
  // Dates as typed (3/5/2027 too) are read as the YYYY-MM-DD they stand for.
  const std::string from = storedDate(typedFrom), to = storedDate(typedTo);
  auto range = projectWeeksInRange(store, projectId, from, to);
  if (!range) return std::unexpected(range.error());
  const Record* project = range->project;
  const std::vector<const Value*>& weeks = range->weeks;

  LabourSummary out;
  out.projectName = get(*project, "name");
  out.projectNumber = get(*project, "number");
  out.contractor = get(*project, "contractor");
  out.from = std::string(from);
  out.to = std::string(to);

  std::map<std::string, LabourWorker> workers;                 // identity|status
  // Remembers the last week a worker was counted in, so two rows in one week make one week worked.
  std::map<std::string, int> lastCounted;                       // identity|status -> week counted
  std::map<std::string, LabourClassification> classifications;  // lower-cased name
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    const Value& w = *weeks[i];
    LabourWeek week;
    week.ending = get(w, "ending");
    week.payrollNo = get(w, "payroll_no");
    auto checked = reportedWeek(w);
    if (!checked) {
      week.kind = LabourWeek::Kind::LeftOut;
      week.reason = checked.error().message;
      // Counted from the stored entries, because a failed validation gives no checked ones.
      week.workers = listOf(w, "entries").size();
      out.weeks.push_back(std::move(week));
      continue;
    }
    if (noWorkShowsYes(w)) week.kind = LabourWeek::Kind::NoWork;
    const List& entries = listOf(*checked, "entries");
    week.workers = entries.size();
    for (const Value& e : entries) {
      const std::string status = get(e, "status");
      // The status is part of the key, so someone who was an apprentice and later a journeyworker
      // gets a row for each.
      const std::string key = entryIdentity(e) + "|" + status;
      LabourWorker& row = workers[key];
      // An empty classification marks a row just made by the lookup above. The name, ID and
      // classification come from the earliest week, and later spellings do not replace them.
      if (row.classification.empty()) {
        row.lastName = get(e, "last_name");
        row.firstName = get(e, "first_name");
        row.workerId = get(e, "worker_id");
        row.classification = get(e, "classification");
        row.status = status;
      }
      const Hundredths hours = hundredthsOf(e, "hours");
      row.stHours += hundredthsOf(e, "st_hours");
      row.otHours += hundredthsOf(e, "ot_hours");
      row.hours += hours;
      row.projectGross += hundredthsOf(e, "gross_project");
      row.fringeCredit += hundredthsOf(e, "fringe_credit");
      row.cashFringe += hundredthsOf(e, "fringe_cash");
      // A row without hours adds its pay but no week worked.
      if (hours > 0) {
        // Rows of 8.00 and 4.00 hours in the same week: the first inserts the key and counts, the
        // second finds the same week index and does not. A row in a later week finds a different
        // index and counts again.
        auto [it, first] = lastCounted.try_emplace(key, static_cast<int>(i));
        if (first || it->second != static_cast<int>(i)) {
          it->second = static_cast<int>(i);
          ++row.weeks;
        }
      }
      week.hours += hours;
      // Uses the worker row's classification, not this entry's, so the hours land under the name
      // the workers table shows. "Carpenter " and "carpenter" share one line, headed by the
      // spelling met first. Status "RA" counts as apprentice hours and every other status as
      // journeyworker hours.
      LabourClassification& c = classifications[lower(trim(row.classification))];
      if (c.classification.empty()) c.classification = row.classification;
      (status == "RA" ? c.apprenticeHours : c.journeyworkerHours) += hours;
    }
    out.weeks.push_back(std::move(week));
  }

  // Each row is added to the total before it is moved away. Weeks are not added up, and the total
  // line leaves that column blank.
  for (auto& [key, row] : workers) {
    out.total.stHours += row.stHours;
    out.total.otHours += row.otHours;
    out.total.hours += row.hours;
    out.total.projectGross += row.projectGross;
    out.total.fringeCredit += row.fringeCredit;
    out.total.cashFringe += row.cashFringe;
    out.workers.push_back(std::move(row));
  }
  // The map's order is by identity key, so the rows are sorted by name here, without regard to
  // capitals; the ID, classification and status settle equal names.
  std::stable_sort(out.workers.begin(), out.workers.end(), [](const LabourWorker& a, const LabourWorker& b) {
    return std::tuple(lower(a.lastName), lower(a.firstName), lower(a.workerId), lower(a.classification), a.status) <
           std::tuple(lower(b.lastName), lower(b.firstName), lower(b.workerId), lower(b.classification), b.status);
  });
  // No sort is needed: the map already runs in order of the lower-cased names.
  for (auto& [key, c] : classifications) {
    out.allClassifications.journeyworkerHours += c.journeyworkerHours;
    out.allClassifications.apprenticeHours += c.apprenticeHours;
    out.classifications.push_back(std::move(c));
  }
  return out;
}

namespace {

SheetCell figureCell(Hundredths v) { return SheetCell::figure(hundredthsText(v)); }
SheetCell countCell(long long n) { return SheetCell::numberCell(std::to_string(n), -1); }
SheetCell shareCell(Hundredths part, Hundredths whole) { return SheetCell::numberCell(shareText(part, whole), 1); }

SheetRow headings(std::initializer_list<std::string_view> titles) {
  SheetRow row;
  for (std::string_view t : titles) row.push_back(SheetCell::headingCell(t));
  return row;
}

// An open side of the range shows the ending of the first or last week found, including weeks that
// were left out.
std::string rangeText(const LabourSummary& s) {
  const std::string first = s.from.empty() ? (s.weeks.empty() ? "" : s.weeks.front().ending) : s.from;
  const std::string last = s.to.empty() ? (s.weeks.empty() ? "" : s.weeks.back().ending) : s.to;
  return first + " to " + last;
}

std::size_t countWeeks(const LabourSummary& s, LabourWeek::Kind kind) {
  return static_cast<std::size_t>(
      std::count_if(s.weeks.begin(), s.weeks.end(), [&](const LabourWeek& w) { return w.kind == kind; }));
}

SheetRow workerCells(const LabourWorker& w, bool total) {
  SheetRow row;
  // The heading and five empty cells fill the same six columns as a worker's line, so the figures
  // stay under their headings.
  if (total) {
    row = {SheetCell::headingCell("All workers"), {}, {}, {}, {}, {}};
  } else {
    row = {SheetCell::textCell(w.lastName), SheetCell::textCell(w.firstName), SheetCell::textCell(w.workerId),
           SheetCell::textCell(w.classification), SheetCell::textCell(w.status), countCell(w.weeks)};
  }
  for (Hundredths v : {w.stHours, w.otHours, w.hours, w.projectGross, w.fringeCredit, w.cashFringe})
    row.push_back(figureCell(v));
  return row;
}

// The two shares differ in their whole: 20 apprentice hours of 80 in the classification and 200 in
// all give 25.0 and 10.0. On the total line both are the same.
SheetRow classificationCells(const LabourClassification& c, Hundredths allHours, bool total) {
  return {total ? SheetCell::headingCell("All classifications") : SheetCell::textCell(c.classification),
          figureCell(c.journeyworkerHours),
          figureCell(c.apprenticeHours),
          figureCell(c.hours()),
          shareCell(c.apprenticeHours, c.hours()),
          shareCell(c.apprenticeHours, allHours)};
}

}  // namespace

// Each heading list must keep the order of the cells built for its rows, as nothing ties the two
// together but their position.
std::vector<Sheet> labourSheets(const LabourSummary& s) {
  const Hundredths allHours = s.allClassifications.hours();
  Sheet summary{"Summary", {}, false};
  auto pair = [&](std::string_view name, SheetCell value) {
    summary.rows.push_back({SheetCell::headingCell(name), std::move(value)});
  };
  pair("Labor summary", SheetCell::textCell(s.projectName));
  pair("Project number", SheetCell::textCell(s.projectNumber));
  pair("Contractor", SheetCell::textCell(s.contractor));
  pair("Week endings", SheetCell::textCell(rangeText(s)));
  pair("Weeks included", countCell(static_cast<long long>(countWeeks(s, LabourWeek::Kind::Included))));
  pair("No-work weeks", countCell(static_cast<long long>(countWeeks(s, LabourWeek::Kind::NoWork))));
  // These weeks are counted on the first sheet so a reader sees that the totals do not cover them;
  // the Weeks sheet gives each reason.
  pair("Weeks left out (failing validation)",
       countCell(static_cast<long long>(countWeeks(s, LabourWeek::Kind::LeftOut))));
  pair("Total hours", figureCell(allHours));
  pair("Apprentice hours", figureCell(s.allClassifications.apprenticeHours));
  pair("Apprentice share of all hours (%)", shareCell(s.allClassifications.apprenticeHours, allHours));

  Sheet workers{"Workers", {}, true};
  workers.rows.push_back(headings({"Last name", "First name", "Worker ID", "Classification", "Type (J/RA)",
                                   "Weeks worked", "ST hours", "OT hours", "Total hours", "Project gross",
                                   "Fringe credits", "Cash fringes"}));
  for (const LabourWorker& w : s.workers) workers.rows.push_back(workerCells(w, false));
  workers.rows.push_back(workerCells(s.total, true));

  Sheet classes{"Classifications", {}, true};
  classes.rows.push_back(headings({"Classification", "Journeyworker hours", "Apprentice hours", "Total hours",
                                   "Apprentice share of classification (%)", "Apprentice share of all hours (%)"}));
  for (const LabourClassification& c : s.classifications) classes.rows.push_back(classificationCells(c, allHours, false));
  classes.rows.push_back(classificationCells(s.allClassifications, allHours, true));

  Sheet weeks{"Weeks", {}, true};
  weeks.rows.push_back(headings({"Week ending", "Payroll #", "Workers", "Hours", "Status"}));
  for (const LabourWeek& w : s.weeks) {
    SheetCell payroll = SheetCell::textCell(w.payrollNo);
    payroll.number = plainNumber(w.payrollNo);
    weeks.rows.push_back({SheetCell::textCell(w.ending), std::move(payroll),
                          countCell(static_cast<long long>(w.workers)), figureCell(w.hours),
                          SheetCell::textCell(weekStatusText(w))});
  }
  return {std::move(summary), std::move(workers), std::move(classes), std::move(weeks)};
}

std::string labourText(const LabourSummary& s) {
  std::string out;
  for (const Sheet& sheet : labourSheets(s)) {
    // Puts a blank line between sheets, and none before the first.
    if (!out.empty()) out += '\n';
    out += capitals(sheet.name) + "\n";
    for (const SheetRow& row : sheet.rows) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        if (c) out += '\t';
        out += row[c].text;
      }
      out += '\n';
    }
  }
  return out;
}

// The extension is added, not exchanged: "June.v2" becomes "June.v2.pdf". Known extensions are
// accepted in any capitals.
std::filesystem::path withLabourExtension(const std::filesystem::path& path) {
  const std::string name = lower(pathText(path.filename()));
  if (name.ends_with(".pdf") || name.ends_with(".xlsx") || name.ends_with(".csv")) return path;
  return pathFromText(pathText(path) + ".pdf");
}

// Takes functions instead of finished content, so only the form the extension asks for is built
// and an unknown extension builds nothing.
Result<std::string> reportFileBytes(const std::filesystem::path& path,
                                    const std::function<Result<std::string>()>& pdf,
                                    const std::function<std::vector<Sheet>()>& sheets) {
  const std::string name = lower(pathText(path.filename()));
  if (name.ends_with(".pdf")) return pdf();
  if (name.ends_with(".xlsx")) return writeXLSX(sheets());
  if (name.ends_with(".csv")) return sheetCSV(sheets());
  return err("Choose a PDF, XLSX or CSV file.");
}

Result<std::string> labourFileBytes(const LabourSummary& summary, const std::filesystem::path& path) {
  // Both lambdas refer to the caller's summary, which holds because reportFileBytes calls them
  // before it returns.
  return reportFileBytes(path, [&] { return labourPDF(summary); }, [&] { return labourSheets(summary); });
}

std::string labourSavedMessage(const std::filesystem::path& path) {
  return "Labor summary saved:\r\n" + pathText(path);
}

}  // namespace ww
