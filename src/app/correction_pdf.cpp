// The correction payroll as a plain report (app/report_pdf.h): the payrolls
// it corrects, the back wages by worker and week, each worker's total with
// room for the clerk's deductions, net and date paid, and the statement the
// certifying official signs.
#include "app/back_wages.h"
#include "app/report_pdf.h"
#include "pdf/text.h"

namespace ww {

namespace {

using report::Table;

// Columns marked true hold figures, and their first number is the right edge: "Payroll #" spans 93
// to 128, starting where "Week ending" (35 plus 58) stops. The last column of each table ends at
// 757. A row's cells are matched to columns by position, so a column added or moved here needs the
// same change in reportLines.
const Table kLines{{{"Week ending", 35, 58, false},
                    {"Payroll #", 128, 35, true},
                    {"Worker", 136, 120, false},
                    {"Classification", 260, 95, false},
                    {"ST hours", 395, 38, true},
                    {"OT hours", 435, 38, true},
                    {"Basic paid", 482, 44, true},
                    {"Fringe paid", 530, 46, true},
                    {"Req. basic", 576, 44, true},
                    {"Req. fringe", 624, 46, true},
                    {"ST adj.", 664, 38, true},
                    {"OT adj.", 704, 38, true},
                    {"Back wages", 757, 50, true}}};
// The last three columns are printed with empty cells, as room for the employer's entries.
const Table kWorkers{{{"Worker", 35, 150, false},
                      {"Worker ID", 190, 45, false},
                      {"Classification", 240, 120, false},
                      {"ST hours", 415, 45, true},
                      {"OT hours", 465, 45, true},
                      {"Gross back wages", 555, 80, true},
                      {"Deductions", 620, 55, true},
                      {"Net paid", 680, 50, true},
                      {"Date paid", 700, 57, false}}};
const Table kWeeks{{{"Week ending", 35, 70, false},
                    {"Payroll #", 150, 45, true},
                    {"Back wages", 230, 70, true},
                    {"Status", 245, 512, false}}};

// A negative adjustment prints as the text of 0, so the columns show only what is owed and not an
// overpayment.
std::string owedRate(RateUnits r) { return rateText(r > 0 ? r : 0); }

// The payrolls computed, first through last ("Payrolls #1 through #6"); the
// weeks table names each.
std::string payrollsText(const BackWages& b) {
  // Weeks left out of the computation are skipped, so the first and last numbers are those of
  // computed payrolls. With weeks 1, 2 and 3 where 2 is left out, the text is still "Payrolls #1
  // through #3"; the Status column of the weeks table shows the gap.
  std::vector<std::string> numbers;
  for (const BackWageWeek& w : b.weeks)
    if (!w.leftOut) numbers.push_back(w.payrollNo);
  if (numbers.empty()) return "No payrolls";
  if (numbers.size() == 1) return "Payroll #" + numbers[0];
  return "Payrolls #" + numbers.front() + " through #" + numbers.back();
}

std::vector<report::Line> reportLines(const BackWages& b) {
  report::Lines out;
  // Without back wages both wage tables are dropped, while the payrolls corrected and the
  // statement below are still printed.
  if (b.lines.empty()) {
    out.title("No back wages are owed for these payrolls.");
    out.blank();
  } else {
    out.title("Back wages by worker and week (adjustment rates per hour; rows with nothing owed are not listed)");
    out.header(kLines);
    for (const BackWageLine& l : b.lines) {
      out.row(kLines,
              {l.ending, l.payrollNo, l.lastName + ", " + l.firstName, l.classification, hundredthsText(l.stHours),
               hundredthsText(l.otHours), rateText(l.rates.basicPaid), rateText(l.rates.fringePaid),
               rateText(l.rates.requiredBasic), rateText(l.rates.requiredFringe), owedRate(l.stAdjustment),
               owedRate(l.otAdjustment), hundredthsText(l.owed)},
              false);
      // The reason has no column of its own, so it follows as an indented text line under the row
      // it explains.
      if (!l.reason.empty()) out.text("      Row " + std::to_string(l.row) + ": " + l.reason);
    }
    out.blank();
    out.title("Back wages by worker (* owed more than $10.00)");
    out.header(kWorkers);
    for (const BackWageWorker& w : b.workers)
      out.row(kWorkers,
              {(owedMoreThanTenDollars(w) ? "* " : "") + w.lastName + ", " + w.firstName, w.workerId,
               w.classification, hundredthsText(w.stHours), hundredthsText(w.otHours), hundredthsText(w.owed), "",
               "", ""},
              false);
    // The total is the one computed with the back wages, not a sum made here. The hours cells stay
    // empty because only money is totalled.
    out.row(kWorkers, {"All workers", "", "", "", "", hundredthsText(b.total), "", "", ""}, true);
    out.text("* Workers owed more than $10.00.");
    out.blank();
  }
  out.title("Payrolls corrected");
  out.header(kWeeks);
  // Every week is listed, also one left out. Being left out is tested first and shows its reason;
  // otherwise a count of rows without required rates, say 2, gives "Included; rows without
  // required rates not compared: 2", and a count of 0 gives plain "Included".
  for (const BackWageWeek& w : b.weeks)
    out.row(kWeeks,
            {w.ending, w.payrollNo, hundredthsText(w.owed),
             w.leftOut ? "Left out (figures cannot be computed): " + w.reason
                       : w.withoutRates ? "Included; rows without required rates not compared: " +
                                              std::to_string(w.withoutRates)
                                        : "Included"},
            false);
  out.blank();
  out.title("Statement");
  out.text("The undersigned certifies that each worker listed has been paid the gross back wages shown, less the "
           "deductions shown, on the date shown.");
  out.text("Deductions, net pay and the date paid are for the employer to enter; this program computes no taxes and "
           "signs nothing.");
  out.blank();
  out.text("Signature: ______________________________   Name and title: ______________________________   "
           "Date: ______________");
  // A plain return would copy the lines, since a member of a local object is not moved on its own.
  return std::move(out.lines);
}

}  // namespace

Result<std::string> correctionPayrollPDF(const BackWages& b) {
  report::Frame f;
  f.band = "WAGEWRIGHT - CORRECTION PAYROLL";
  f.caption = "Correction Payroll (Back Wages)";
  f.captionTail = " | To be signed by the certifying official";
  f.projectLine = "Correction Payroll (Back Wages)   Project: " + truncate(b.projectName, 80);
  f.detailLine = "Project no.: " + truncate(b.projectNumber, 30) + "   Contractor: " + truncate(b.contractor, 60);
  // An end of the range that was not given is taken from the first or last week listed. Those may
  // be left-out weeks, so the dates can reach further than the payroll numbers beside them.
  std::string first = b.from, last = b.to;
  if (first.empty() && !b.weeks.empty()) first = b.weeks.front().ending;
  if (last.empty() && !b.weeks.empty()) last = b.weeks.back().ending;
  f.rangeLine = "Corrects: " + payrollsText(b) + " (week endings " + first + " to " + last +
                ")   Total back wages: " + hundredthsText(b.total);
  f.footer =
      "Back wages per hour: required basic + fringe - (basic paid + fringe credit + cash fringe); overtime adds half "
      "of the larger of the required and the paid basic rate. Figures from the stored weekly payrolls.";
  return report::pdf(f, reportLines(b));
}

}  // namespace ww
