// The labour summary as a plain report (app/report_pdf.h).
#include "app/labour.h"
#include "app/report_pdf.h"
#include "pdf/text.h"

namespace ww {

namespace {

using report::Table;

// A row's cells are matched to these columns by position, so a new column needs a cell at the same
// place in both branches of workerRow below: five leading cells, then the six amounts.
const Table kWorkers{{{"Worker", 35, 145, false},
                      {"Worker ID", 183, 42, false},
                      {"Classification", 228, 122, false},
                      {"Type", 353, 25, false},
                      {"Weeks", 410, 30, true},
                      {"ST hours", 458, 46, true},
                      {"OT hours", 506, 46, true},
                      {"Total hours", 560, 52, true},
                      {"Project gross", 630, 68, true},
                      {"Fringe credits", 697, 65, true},
                      {"Cash fringes", 757, 58, true}}};
const Table kClasses{{{"Classification", 35, 220, false},
                      {"Journeyworker hours", 345, 85, true},
                      {"Apprentice hours", 430, 80, true},
                      {"Total hours", 505, 70, true},
                      {"Apprentice % of classification", 635, 125, true},
                      {"Apprentice % of all hours", 757, 100, true}}};
const Table kWeeks{{{"Week ending", 35, 70, false},
                    {"Payroll #", 150, 45, true},
                    {"Workers", 205, 50, true},
                    {"Hours", 265, 55, true},
                    {"Status", 285, 472, false}}};

// Lays out the report's body as three tables in turn, workers, classifications and weeks, each a
// title, a header and its rows. labourPDF supplies the page frame around these lines.
std::vector<report::Line> reportLines(const LabourSummary& s) {
  report::Lines out;
  auto title = [&](std::string text) { out.title(std::move(text)); };
  auto header = [&](const Table& t) { out.header(t); };
  auto row = [&](const Table& t, std::vector<std::string> cells, bool total) { out.row(t, std::move(cells), total); };
  auto blank = [&] { out.blank(); };

  title("Hours and pay by worker and classification");
  header(kWorkers);
  // The total row leaves ID, classification, type and weeks blank but takes its six amounts
  // through the same loop as a worker's row, so the columns cannot drift apart.
  auto workerRow = [&](const LabourWorker& w, bool total) {
    std::vector<std::string> cells;
    if (total)
      cells = {"All workers", "", "", "", ""};
    else
      cells = {w.lastName + ", " + w.firstName, w.workerId, w.classification, w.status, std::to_string(w.weeks)};
    for (Hundredths v : {w.stHours, w.otHours, w.hours, w.projectGross, w.fringeCredit, w.cashFringe})
      cells.push_back(hundredthsText(v));
    row(kWorkers, std::move(cells), total);
  };
  for (const LabourWorker& w : s.workers) workerRow(w, false);
  workerRow(s.total, true);
  blank();

  // The denominator of the last column only; the share beside it divides by the classification's
  // own hours. With 10 apprentice hours out of 40 in a classification and 200 on the project, the
  // row shows 25.0 and 5.0.
  const Hundredths all = s.allClassifications.hours();
  title("Apprentice utilization by classification (RA = registered apprentice; all other hours journeyworker)");
  header(kClasses);
  auto classRow = [&](const LabourClassification& c, bool total) {
    row(kClasses,
        {total ? "All classifications" : c.classification, hundredthsText(c.journeyworkerHours),
         hundredthsText(c.apprenticeHours), hundredthsText(c.hours()), shareText(c.apprenticeHours, c.hours()),
         shareText(c.apprenticeHours, all)},
        total);
  };
  for (const LabourClassification& c : s.classifications) classRow(c, false);
  classRow(s.allClassifications, true);
  blank();

  title("Weeks");
  header(kWeeks);
  // Weeks left out of the totals are listed too, with the reason in the status cell.
  for (const LabourWeek& w : s.weeks)
    row(kWeeks, {w.ending, w.payrollNo, std::to_string(w.workers), hundredthsText(w.hours), weekStatusText(w)},
        false);
  // The move is needed because out.lines is a member of a local, which a plain return would copy.
  return std::move(out.lines);
}

}  // namespace

Result<std::string> labourPDF(const LabourSummary& s) {
  std::size_t included = 0, noWork = 0, leftOut = 0;
  // The nested conditional yields one of the three counters itself, not its value, so the
  // increment lands on exactly one counter per week.
  for (const LabourWeek& w : s.weeks)
    (w.kind == LabourWeek::Kind::Included ? included : w.kind == LabourWeek::Kind::NoWork ? noWork : leftOut)++;
  // An open end of the range shows the ending of the first or last week listed. This relies on the
  // weeks being sorted by ending and on there being at least one, which labourSummary ensures by
  // refusing a range without weeks.
  const std::string first = s.from.empty() ? s.weeks.front().ending : s.from;
  const std::string last = s.to.empty() ? s.weeks.back().ending : s.to;
  report::Frame f;
  f.band = "WAGEWRIGHT - LABOR SUMMARY";
  f.caption = "Project labor summary";
  f.captionTail = " | Not part of WH-347 or a federal certification";
  f.projectLine = "Project: " + truncate(s.projectName, 105);
  f.detailLine = "Project no.: " + truncate(s.projectNumber, 30) + "   Contractor: " + truncate(s.contractor, 60);
  f.rangeLine = "Week endings " + first + " to " + last + "   Weeks included: " + std::to_string(included) +
                "   No-work weeks: " + std::to_string(noWork) +
                "   Left out (failing validation): " + std::to_string(leftOut);
  f.footer =
      "Figures are computed from the stored weekly payrolls (hours; WH-347 columns 6B fringe credits, 6C cash "
      "fringes, 7A project gross). Internal report; nothing here is certified.";
  return report::pdf(f, reportLines(s));
}

}  // namespace ww
