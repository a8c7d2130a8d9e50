// Page 2, the Statement of Compliance: header, numbered items, the
// apprenticeship and fringe benefit tables, remarks, signature line.
#include <algorithm>
#include <string>

#include "cells.h"
#include "layout.h"

namespace form {
namespace {

// Draws the Statement of Compliance by combining flowing text with tables whose places the overlay
// fixes. Numbered items run down the page, each starting from the baseline the previous one
// returned, and the flow restarts below each table. Because text cannot push a table down, clearOf
// compares the two and reports a collision in Drawing::problems, which makes main stop before
// writing. Table edges are derived from the overlay cells, and the boxes are recorded as
// placements for main's check. One canvas takes everything, so a fill has to come before the text
// and lines that lie on it.
constexpr double kHeaderAbove = 16, kHeaderBelow = 6;
// The two add up to 11.5, so rows whose baselines are 11.5 points apart share an edge: the bottom
// of one is the top of the next.
constexpr double kRowAbove = 8.25, kRowBelow = 3.25;  // 11.5-point table rows around a baseline
constexpr double kNoColumn = 23;                       // the narrow numbering column
constexpr double kSignatureAbove = 20, kSignatureBelow = 6;
constexpr double kItemSize = 6.5, kItemLeading = 8;
// Larger than the leading of 8, so the step to a new item stands out from a wrapped line.
constexpr double kItemGap = 13;  // from the last line of one item to the next

// Takes the baseline separately because one table cell is repeated over several rows. Callers that
// need only the horizontal span may pass any y2, even 0.
Rect cellOf(const Cell& c, int y2) { return cellRect(c.x2, y2, c.w2, c.font); }

// Header grid: row 1 has four cells, row 2 three (the location spans the
// first two columns). Boundaries fall midway between the cells on either
// side, over both rows.
double headerGrid(Canvas& c, Drawing& d) {
  // Both ends are inclusive column indices; {0, 1} covers two columns.
  struct Slot {
    int first, last;
  };
  // Runs parallel to labels and kP2Header, so the three must keep the same order. Entries 0 to 3
  // form the first row and 4 to 6 the second.
  constexpr Slot slots[7] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 1}, {2, 2}, {3, 3}};
  static const char* labels[7] = {"PROJECT NAME",
                                  "PROJECT NO. or CONTRACT NO.",
                                  "CERTIFIED PAYROLL NO.",
                                  "PRIME CONTRACTOR'S/SUBCONTRACTOR'S BUSINESS NAME",
                                  "PROJECT LOCATION",
                                  "WEEK ENDING DATE",
                                  "NAME AND TITLE OF CERTIFYING OFFICIAL"};
  double bounds[5] = {kLeft, 0, 0, 0, kRight};
  for (int b = 1; b < 4; ++b) {
    // These starting values give way to any real cell in max and min. Boundary 1 is decided by the
    // first row alone, because the location cell ends at column 1 and not 0; boundaries 2 and 3
    // take cells from both rows.
    double endPrev = 0, startNext = kRight;
    for (int k = 0; k < 7; ++k) {
      const Cell& cell = kP2Header[k];
      if (slots[k].last == b - 1) endPrev = std::max(endPrev, (cell.x2 + cell.w2) / 2.0);
      if (slots[k].first == b) startNext = std::min(startNext, cell.x2 / 2.0);
    }
    bounds[b] = (endPrev + startNext) / 2;
  }
  const double row1 = kP2Header[0].y2 / 2.0, row2 = kP2Header[4].y2 / 2.0;
  const double top = row1 - kHeaderAbove, mid = row2 - kHeaderAbove, bottom = row2 + kHeaderBelow;
  for (int k = 0; k < 7; ++k) {
    const double y0 = k < 4 ? top : mid, y1 = k < 4 ? mid : bottom;
    const double x0 = bounds[slots[k].first], x1 = bounds[slots[k].last + 1];
    c.text(x0 + 3, y0 + 6, 4.8, true, labels[k]);
    // Each cell draws its own right edge over its own row, so no line cuts through the wide
    // location cell. The rightmost edge is left to the frame.
    if (x1 < kRight) c.line(x1, y0, x1, y1, kInnerLine);
    const Cell& cell = kP2Header[k];
    d.placements.push_back({2, cell.context, cellOf(cell, cell.y2), {x0, y0, x1, y1}});
  }
  c.line(kLeft, mid, kRight, mid, kInnerLine);
  c.box(kLeft, top, kRight, bottom, kFrameLine);
  // The rest of the page's opening text is measured from this edge.
  return bottom;
}

// A numbered item with its check box; gives the baseline of its last line.
double item(Canvas& c, double baseline, const char* number, const char* text) {
  // A 6-point square reaching half a point below the baseline. The text starts 22 points from the
  // frame, and its wrapped lines keep that indent, clear of the box and number.
  c.box(kLeft + 2, baseline - 5.5, kLeft + 8, baseline + 0.5, kInnerLine);
  c.text(kLeft + 12, baseline, kItemSize, true, number);
  return c.paragraph(kLeft + 22, kRight, baseline, kItemSize, kItemLeading, false, text);
}

}  // namespace

// Works from top to bottom, and the order matters for y: each clearOf call must come after the
// text it tests and before y is taken over by the next item.
void drawPage2(Drawing& d) {
  Canvas c;
  drawTopBand(c, true);
  const double headerBottom = headerGrid(c, d);

  // Statement of Compliance.
  const double titleTop = headerBottom + 5;
  c.fillGray(kLeft, titleTop, kRight, titleTop + 10, kLabelGray);
  c.box(kLeft, titleTop, kRight, titleTop + 10, kInnerLine);
  c.centred(396, titleTop + 7.5, 7.5, true, "STATEMENT OF COMPLIANCE");
  double y = c.paragraph(
      kLeft + 2, kRight, titleTop + 19, kItemSize, kItemLeading, false,
      "The certifying official named above, who pays the workers listed on this payroll or supervises their "
      "payment, makes the following statements about the week ending shown. Check the box of every "
      "statement made.");
  // Each call begins 13 points below the last line of the text before it. If an item ends at 150,
  // the next starts at 163; should that one wrap once, it returns 171 and its successor starts at
  // 184. Longer wording therefore moves everything after it, up to the next table.
  y = item(c, y + kItemGap, "1.",
           "This payroll gives, for every laborer and mechanic employed on the project during the week, all the "
           "information that the regulations require; the payroll records behind it are being kept, and both "
           "the payroll and the records are correct and complete.");
  y = item(c, y + kItemGap, "2.",
           "Every laborer and mechanic, apprentices included, has received the full weekly wages earned. None of "
           "those wages has been or will be handed back, directly or indirectly, to the contractor or to anyone "
           "acting for it, and nothing has been deducted beyond the deductions that the law and the regulations "
           "permit.");
  y = item(c, y + kItemGap, "3.",
           "Every laborer and mechanic has been paid at least the basic hourly rate and the fringe benefits, or "
           "their cash equivalent, that the applicable wage determination sets for each classification of work "
           "performed.");
  y = item(c, y + kItemGap, "4.",
           "Every apprentice on this payroll is individually registered in a registered apprenticeship program. "
           "The programs are listed below with the office that registered them (OA: the Office of "
           "Apprenticeship; SAA: a State Apprenticeship Agency) and the labor classification of the "
           "apprentices.");

  // Allows 2 points below the last baseline for descenders, which take about 1.43 at size 6.5. A
  // baseline of 250 passes a limit of 252, since touching is accepted. It only records the
  // problem, so drawing continues and one run can report several.
  auto clearOf = [&](double lastBaseline, double limit, const char* what) {
    if (lastBaseline + 2 > limit) d.problems.push_back(std::string("page 2 text runs into ") + what);
  };
  // Apprenticeship table: three lines around the overlay baselines.
  const int lastLine = kP2ApprenticeLines - 1;
  // The rows follow the overlay baselines, and the heading band is then added 10 points above
  // them.
  const double appTop = kP2ApprenticeY2 / 2.0 - kRowAbove;
  const double appBottom = (kP2ApprenticeY2 + kP2ApprenticeStep2 * lastLine) / 2.0 + kRowBelow;
  const double appHead = appTop - 10;
  const Rect program = cellOf(kP2ApprenticeProgram, kP2ApprenticeY2);
  const Rect klass = cellOf(kP2ApprenticeClass, kP2ApprenticeY2);
  const double noRight = program.x0 - 3;
  const double programRight = program.x1 + 4, classLeft = klass.x0 - 4;
  // The OA and SAA columns have no overlay cell to follow, so they share the space between the
  // program and classification cells equally.
  const double oaRight = (programRight + classLeft) / 2;
  // The limit is 3 points above the heading band, which keeps some air on top of the descender
  // allowance.
  clearOf(y, appHead - 3, "the apprenticeship table");
  c.fillGray(kLeft, appHead, kRight, appTop, kLabelGray);
  c.centred((kLeft + noRight) / 2, appTop - 2.8, 4.8, true, "NO.");
  c.centred((noRight + programRight) / 2, appTop - 2.8, 4.8, true, "APPRENTICESHIP PROGRAM NAME");
  c.centred((programRight + oaRight) / 2, appTop - 2.8, 4.8, true, "OA");
  c.centred((oaRight + classLeft) / 2, appTop - 2.8, 4.8, true, "SAA");
  c.centred((classLeft + kRight) / 2, appTop - 2.8, 4.8, true, "NAME OF LABOR CLASSIFICATION");
  for (int k = 0; k < kP2ApprenticeLines; ++k) {
    const int y2 = kP2ApprenticeY2 + kP2ApprenticeStep2 * k;
    const double top = y2 / 2.0 - kRowAbove, bottom = y2 / 2.0 + kRowBelow;
    // The top of the first row is left out because the line at appTop is drawn after the loop.
    if (k > 0) c.line(kLeft, top, kRight, top, kInnerLine);
    c.centred((kLeft + noRight) / 2, y2 / 2.0, 5.5, false, std::to_string(k + 1));
    for (double cx : {(programRight + oaRight) / 2, (oaRight + classLeft) / 2})
      c.box(cx - 2.75, y2 / 2.0 - 5, cx + 2.75, y2 / 2.0 + 0.5, kInnerLine);
    // Placements cover the two columns that the overlay fills. The row number and the two check
    // boxes are drawn here and have nothing to compare.
    d.placements.push_back({2, kP2ApprenticeProgram.context, cellOf(kP2ApprenticeProgram, y2),
                            {noRight, top, programRight, bottom}});
    d.placements.push_back({2, kP2ApprenticeClass.context, cellOf(kP2ApprenticeClass, y2),
                            {classLeft, top, kRight, bottom}});
  }
  c.line(kLeft, appTop, kRight, appTop, kInnerLine);
  for (double x : {noRight, programRight, oaRight, classLeft}) c.line(x, appHead, x, appBottom, kInnerLine);
  c.box(kLeft, appHead, kRight, appBottom, kFrameLine);

  // Restarts from the table's bottom edge instead of y, so the length of items 1 to 4 has no
  // effect below this point.
  y = item(c, appBottom + 11, "5.",
           "Where fringe benefits are credited through payments to plans, funds or programs, the table below "
           "gives each plan and the hourly credit taken for each worker under it. The total for a worker is the "
           "hourly fringe credit behind column (6B) of page 1.");

  // Fringe benefit table. Columns: numbering, worker, six plans, total;
  // boundaries midway between the overlay cells of neighbouring columns.
  const double nameLeft = cellOf(kP2WorkerName, 0).x0 - 3;
  // Entry k is the left edge of plan k and also the right edge of the column before it. The extra
  // last entry is the left edge of the total column, so planLeft[k + 1] is valid for the last plan
  // too.
  double planLeft[kP2Plans + 1];
  double prevEnd = cellOf(kP2WorkerName, 0).x1;
  // Carries the end of the previous column along, starting with the worker name. If the name ends
  // at 180 and the first plan starts at 186, the boundary is 183. The last pass takes the start of
  // the total column instead of a plan.
  for (int k = 0; k <= kP2Plans; ++k) {
    double start = k < kP2Plans ? (kP2PlanX2 + kP2PlanStep2 * k) / 2.0 : kP2WorkerTotal.x2 / 2.0;
    planLeft[k] = (prevEnd + start) / 2;
    if (k < kP2Plans)
      prevEnd = std::max((kP2PlanX2 + kP2PlanStep2 * k + kP2PlanW2) / 2.0,
                         (kP2PlanCreditX2 + kP2PlanStep2 * k + kP2PlanCreditW2) / 2.0);
  }
  const double totalLeft = planLeft[kP2Plans];
  const double nameRowTop = kP2PlanHeader[0].y2 / 2.0 - kRowAbove;
  const double numberRowBottom = kP2PlanHeader[2].y2 / 2.0 + kRowBelow;
  const double workersTop = kP2WorkerY2 / 2.0 - kRowAbove;
  const double workersBottom = (kP2WorkerY2 + kP2WorkerStep2 * (kP2Workers - 1)) / 2.0 + kRowBelow;
  // The heading strips are stacked upwards from the plan name row: 9.75 points for the column
  // headings, then 9 for the title. The table therefore starts 18.75 points above that row.
  const double colHeadTop = nameRowTop - 9.75, titleTop2 = colHeadTop - 9;
  clearOf(y, titleTop2 - 3, "the fringe benefit table");
  // The title and column headings are tinted across the full width, but beside the plan rows only
  // the label and total columns are, so the cells that receive plan values stay white.
  c.fillGray(kLeft, titleTop2, kRight, nameRowTop, kLabelGray);
  c.fillGray(kLeft, nameRowTop, planLeft[0], workersTop, kLabelGray);
  c.fillGray(totalLeft, nameRowTop, kRight, workersTop, kLabelGray);
  c.centred(396, titleTop2 + 6.8, 6, true, "HOURLY CREDIT FOR FRINGE BENEFITS");
  c.line(kLeft, colHeadTop, kRight, colHeadTop, kInnerLine);
  c.centred((kLeft + nameLeft) / 2, nameRowTop - 3, 4.6, true, "NO.");
  c.text(nameLeft + 3, nameRowTop - 3, 4.6, true, "WORKER NAME");
  for (int k = 0; k < kP2Plans; ++k)
    c.centred((planLeft[k] + planLeft[k + 1]) / 2, nameRowTop - 3, 5, true, "PLAN " + std::to_string(k + 1));
  // This heading fills the full height from the column headings to the first worker, which is why
  // the row lines below stop at totalLeft.
  c.heading(totalLeft, colHeadTop, kRight, workersTop, 4.6, true, "TOTAL\nHOURLY\nCREDIT FOR\nFRINGE\nBENEFITS");
  static const char* rowLabels[4] = {"PLAN NAME", "PLAN TYPE", "PLAN NUMBER", "FUNDED OR UNFUNDED"};
  for (int r = 0; r < 4; ++r) {
    // The first three rows lie around overlay baselines. The fourth has none and takes whatever
    // height remains between the plan number row and the first worker.
    const double top = r < 3 ? kP2PlanHeader[r].y2 / 2.0 - kRowAbove : numberRowBottom;
    const double bottom = r < 3 ? kP2PlanHeader[r].y2 / 2.0 + kRowBelow : workersTop;
    c.line(kLeft, top, totalLeft, top, kInnerLine);
    c.text(kLeft + 3, bottom - 3, 4.6, true, rowLabels[r]);
    for (int k = 0; k < kP2Plans; ++k) {
      // The overlay has no cell for this row, so each plan gets two small boxes with labels and
      // the loop moves on without recording a placement.
      if (r == 3) {
        const double x = planLeft[k] + 4, mid = bottom - 3;
        c.box(x, mid - 4, x + 4, mid, 0.4);
        c.text(x + 6, mid, 4, false, "FUNDED");
        const double x2 = x + 26;
        c.box(x2, mid - 4, x2 + 4, mid, 0.4);
        c.text(x2 + 6, mid, 4, false, "UNFUNDED");
        continue;
      }
      const Cell& h = kP2PlanHeader[r];
      // The column comes from the plan step and the baseline from the header cell, so one cell
      // entry per row serves all plans.
      const int x2 = kP2PlanX2 + kP2PlanStep2 * k;
      d.placements.push_back({2, h.context, cellRect(x2, h.y2, kP2PlanW2, h.font),
                              {planLeft[k], top, planLeft[k + 1], bottom}});
    }
  }
  for (int w = 0; w < kP2Workers; ++w) {
    const int y2 = kP2WorkerY2 + kP2WorkerStep2 * w;
    const double top = y2 / 2.0 - kRowAbove, bottom = y2 / 2.0 + kRowBelow;
    // The first line is heavier because it separates the plan details from the workers.
    c.line(kLeft, top, kRight, top, w == 0 ? kFrameLine * 0.8 : kInnerLine);
    d.placements.push_back({2, kP2WorkerName.context, cellOf(kP2WorkerName, y2), {nameLeft, top, planLeft[0], bottom}});
    d.placements.push_back({2, kP2WorkerTotal.context, cellOf(kP2WorkerTotal, y2), {totalLeft, top, kRight, bottom}});
    for (int k = 0; k < kP2Plans; ++k)
      d.placements.push_back({2, "fringe plan credit",
                              cellRect(kP2PlanCreditX2 + kP2PlanStep2 * k, y2, kP2PlanCreditW2, kP2PlanCreditFont),
                              {planLeft[k], top, planLeft[k + 1], bottom}});
  }
  // Drawn in two parts, skipping the plan rows: their labels start at the left frame and would be
  // crossed by a continuous line.
  c.line(nameLeft, colHeadTop, nameLeft, nameRowTop, kInnerLine);
  c.line(nameLeft, workersTop, nameLeft, workersBottom, kInnerLine);
  // Runs one past the last plan so that the left edge of the total column is drawn as well.
  for (int k = 0; k <= kP2Plans; ++k) c.line(planLeft[k], colHeadTop, planLeft[k], workersBottom, kInnerLine);
  c.box(kLeft, titleTop2, kRight, workersBottom, kFrameLine);

  // Continues from the table's bottom edge; the remarks box is the next fixed part it has to
  // clear.
  y = item(c, workersBottom + 10, "6.",
           "Where fringe benefits are paid in cash instead (column (6C) of page 1), each worker concerned has "
           "received, on top of the basic hourly wage, at least the fringe benefit amount that the wage "
           "determination requires for the classification.");

  // Remarks.
  const Cell& remarks = kP2Footer[3];
  // The box reaches 19 points above the baseline so that the small REMARKS label fits over the
  // value.
  const double remarksTop = remarks.y2 / 2.0 - 19, remarksBottom = remarks.y2 / 2.0 + 6;
  clearOf(y, remarksTop - 2, "the remarks");
  c.text(kLeft + 3, remarksTop + 6, 4.8, true, "REMARKS");
  c.box(kLeft, remarksTop, kRight, remarksBottom, kFrameLine);
  d.placements.push_back({2, remarks.context, cellOf(remarks, remarks.y2), {kLeft, remarksTop, kRight, remarksBottom}});

  // Signature line: signature, date, telephone, email.
  const Cell& date = kP2Footer[0];
  const Cell& phone = kP2Footer[1];
  const Cell& email = kP2Footer[2];
  // The date's baseline sets the height of the whole line, so the telephone and email cells need
  // to agree with it.
  const double sigTop = date.y2 / 2.0 - kSignatureAbove, sigBottom = date.y2 / 2.0 + kSignatureBelow;
  // No overlay cell is placed in the signature space, so there is no neighbour to halve a gap with
  // and a fixed 5-point margin is used.
  const double dateLeft = date.x2 / 2.0 - 5;
  const double phoneLeft = ((date.x2 + date.w2) / 2.0 + phone.x2 / 2.0) / 2;
  const double emailLeft = ((phone.x2 + phone.w2) / 2.0 + email.x2 / 2.0) / 2;
  // The argument also draws the sentence. On one line it ends 5 points above the box and passes;
  // wrapped to a second line it would end 3 points below sigTop and be reported.
  clearOf(c.paragraph(kLeft + 2, kRight, sigTop - 5, kItemSize, kItemLeading, false,
                      "The certifying official signs below after reviewing the payroll and the statements above."),
          sigTop, "the signature line");
  // The field's position is measured from the bottom of the page, while the canvas counts from the
  // top. On a 612-point page, a field at 40 with height 12 has its top at 560.
  const double fieldTop = kPageH - kP2PhoneFieldY - kP2PhoneFieldH;
  // Filled before the sample number, which would otherwise be hidden beneath the tint.
  c.fill(kP2PhoneFieldX, fieldTop, kP2PhoneFieldX + kP2PhoneFieldW, fieldTop + kP2PhoneFieldH, kP2PhoneFieldRGB[0],
         kP2PhoneFieldRGB[1], kP2PhoneFieldRGB[2]);
  c.text(phone.x2 / 2.0 + 3, fieldTop + kP2PhoneFieldH - 3, 6, false, "(000) 000-0000", 0.55);
  c.text(kLeft + 3, sigTop + 5.5, 4.8, true, "SIGNATURE OF CERTIFYING OFFICIAL");
  c.text(dateLeft + 3, sigTop + 5.5, 4.8, true, "DATE");
  c.text(phoneLeft + 3, sigTop + 5.5, 4.8, true, "TELEPHONE NUMBER");
  c.text(emailLeft + 3, sigTop + 5.5, 4.8, true, "EMAIL ADDRESS");
  for (double x : {dateLeft, phoneLeft, emailLeft}) c.line(x, sigTop, x, sigBottom, kInnerLine);
  c.box(kLeft, sigTop, kRight, sigBottom, kFrameLine);
  // Each box ends where its right neighbour begins, so a value that grows too wide fails main's
  // check instead of crossing the line.
  d.placements.push_back({2, date.context, cellOf(date, date.y2), {dateLeft, sigTop, phoneLeft, sigBottom}});
  d.placements.push_back({2, phone.context, cellOf(phone, phone.y2), {phoneLeft, sigTop, emailLeft, sigBottom}});
  d.placements.push_back({2, email.context, cellOf(email, email.y2), {emailLeft, sigTop, kRight, sigBottom}});

  c.paragraph(kLeft, kRight, sigBottom + 11, 6.2, 7.6, true,
              "WARNING: KNOWINGLY FALSE STATEMENTS IN THIS CERTIFICATION, OR IN THE PAYROLL IT COVERS, CAN LEAD TO "
              "CIVIL OR CRIMINAL PROSECUTION OF THE CONTRACTOR OR SUBCONTRACTOR. SEE 18 U.S.C. 1001 AND "
              "31 U.S.C. 3729.");

  drawReconstructionNote(c, 2);
  // A single stream is enough here because the calls above already paint in the right order.
  d.page2.streams = {c};
}

}  // namespace form
