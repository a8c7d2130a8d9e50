// Official page 1 of a week in which no work was performed: receivers want
// a signed payroll for every week between the first and the final one, so
// an idle week is filed under its own payroll number with the header filled
// in and the worker area marked.
#include <array>

#include "wh347/fitter.h"
#include "wh347/pages.h"

namespace ww {

namespace {

// The worker area of page 1 (eight rows of the form), in points from the
// bottom-left corner.
constexpr double kLeft = 40, kRight = 746, kTop = 328, kBottom = 106;
// The box in its middle that holds the mark.
constexpr double kBoxW = 330, kBoxH = 64;
// "NO WORK PERFORMED" in Helvetica-Bold, in em (sum of its advance widths).
constexpr double kMarkEm = 11.611;
constexpr double kMarkSize = 22;

}  // namespace

officialPage noWorkP1(const Value& project, const Value& week) {
  static const List noRows;
  officialPage drawn = vectP1(project, week, noRows, 0, 0);

  pdfPage mark;
  officialFitter f(mark, 1);
  const double boxX = (kLeft + kRight - kBoxW) / 2, boxY = (kTop + kBottom - kBoxH) / 2;
  mark.raw("q 0.25 0.25 0.25 RG 1.2 w\n");
  // Two strokes corner to corner across the empty rows, then the box over
  // their crossing, white inside, so the mark reads on any form beneath.
  for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{kLeft, kTop, kRight, kBottom},
                                       std::array<double, 4>{kLeft, kBottom, kRight, kTop}}) {
    appendFixed(mark.commands, x1, 1);
    mark.commands += ' ';
    appendFixed(mark.commands, y1, 1);
    mark.commands += " m ";
    appendFixed(mark.commands, x2, 1);
    mark.commands += ' ';
    appendFixed(mark.commands, y2, 1);
    mark.commands += " l S\n";
  }
  mark.fillRect(boxX, boxY, kBoxW, kBoxH, 1, 1, 1);
  mark.raw("2 w\n");
  for (double v : {boxX, boxY, kBoxW, kBoxH}) {
    appendFixed(mark.commands, v, 2);
    mark.commands += ' ';
  }
  mark.raw("re S Q\n");
  mark.text(boxX + (kBoxW - kMarkEm * kMarkSize) / 2, boxY + kBoxH - 30, kMarkSize, "NO WORK PERFORMED", true);
  // The sentence goes through the cell fitter like every value of the form.
  const int x2 = static_cast<int>(boxX * 2) + 8, w2 = static_cast<int>(kBoxW * 2) - 16;
  const int y2 = static_cast<int>((612 - boxY) * 2) - 24;
  f.centerCell(x2, y2, w2,
               "No work was performed on this project during the week ending " + get(week, "ending") + ".",
               "no work performed statement", 8.5, 5);

  // Inside page 1's own graphics state, before its closing "Q".
  std::string& commands = drawn.page.commands;
  commands.insert(commands.size() - 2, mark.commands);
  drawn.errors.insert(drawn.errors.end(), f.errors.begin(), f.errors.end());
  return drawn;
}

}  // namespace ww
