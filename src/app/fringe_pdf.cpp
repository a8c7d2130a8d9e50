// The fringe annualization worksheet as a plain report (app/report_pdf.h).
#include <set>

#include "app/fringe.h"
#include "app/report_pdf.h"

namespace ww {

namespace {

// Each column is a title, a position, a width and a flag that is true for the figures. Positions
// of the flagged columns fit only as right edges: Program hours at 560 with width 68 starts at
// 492, clear of Contribution ending at 485, while read as a left edge it would run to 628, over
// Other hours. Keep this when a width changes.
const report::Table kRows{{{"Employee", 35, 140, false},
                           {"Worker ID", 180, 45, false},
                           {"Plan", 230, 150, false},
                           {"Year", 385, 30, false},
                           {"Contribution", 485, 62, true},
                           {"Program hours", 560, 68, true},
                           {"Other hours", 625, 58, true},
                           {"All hours", 685, 52, true},
                           {"Creditable/hr", 757, 64, true}}};

}  // namespace

// The rows are drawn in the order given, and the frame around them is filled last because its
// detail line needs the years gathered on the way.
Result<std::string> fringePDF(const std::vector<FringeYear>& rows) {
  report::Lines out;
  // A set, so each year is named once and in ascending order however the rows are sorted by name.
  std::set<std::string> years;
  if (rows.empty()) {
    out.title("No fringe contributions entered.");
  } else {
    out.title("Creditable hourly rate per employee, plan and plan year");
    out.header(kRows);
    for (const FringeYear& y : rows) {
      years.insert(y.year);
      // This is -1 both for an exempt plan and for a year without hours, so the cell below asks
      // for exempt first and only then reads a negative rate as "no hours".
      const Hundredths c = y.creditable();
      out.row(kRows,
              {y.lastName + ", " + y.firstName, y.workerId, y.plan, y.year, hundredthsText(y.contribution),
               hundredthsText(y.programHours), hundredthsText(y.otherHours), hundredthsText(y.allHours()),
               y.exempt ? "exempt" : c < 0 ? "no hours" : hundredthsText(c)},
              false);
      if (y.weeksLeftOut)
        out.text("      " + std::to_string(y.weeksLeftOut) +
                 " week(s) of the year fail validation; their hours are not counted.");
    }
    out.blank();
    out.text("Exempt: a defined-contribution plan with immediate participation and essentially immediate vesting, "
             "credited as contributed.");
  }
  // Stays empty when there are no rows, and the detail line then says "none".
  std::string yearText;
  for (const std::string& y : years) yearText += (yearText.empty() ? "" : ", ") + y;
  report::Frame f;
  f.band = "WAGEWRIGHT - FRINGE ANNUALIZATION";
  f.caption = "Fringe annualization worksheet";
  f.captionTail = " | Not part of WH-347 or a federal certification";
  f.projectLine = "Fringe annualization worksheet";
  f.detailLine = "Plan years: " + (yearText.empty() ? std::string("none") : yearText);
  f.rangeLine = "Creditable rate = the year's contribution / the hours of all work in the year (covered and "
                "private), to the cent, rounded down.";
  f.footer = "Program hours: the worker's hours in every project's weeks ending in the year; other hours as typed. "
             "Internal worksheet; nothing here is certified.";
  return report::pdf(f, out.lines);
}

}  // namespace ww
