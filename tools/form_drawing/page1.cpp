// Page 1, the payroll: title band, check boxes, header grid, worker table.
#include <algorithm>
#include <string>
#include <vector>

#include "cells.h"
#include "layout.h"

namespace form {
namespace {

// Draws the payroll page around positions that the overlay already fixes, so the lines are derived
// from the cells and not the other way round. workerColumns turns the cells of one worker row into
// a left-to-right list of columns, and drawPage1 walks that list repeatedly: for group extents,
// headings and column lines, then for each worker block. The edges used for drawing are also
// recorded as placements, which main checks before it writes the PDF. Values named x2, y2 and w2
// are in half points, so 861 means 430.5 points.
struct Column {
  const char* number;   // "(1A)"; empty when the number band spans a group
  const char* heading;  // stacked heading lines
  int group = 0;        // 1: the day columns (4), 2: the deductions (8)
  bool split = false;   // straight-time and overtime sub-rows
  bool hasCells = true;
  double s = 0, e = 0;  // horizontal span of the overlay cells
  bool fixedLeft = false, fixedRight = false;
  double left = 0, right = 0;  // drawn boundaries
  std::vector<RowCell> cells;
};

// Sets the two texts and leaves the other members at their defaults, so a new column starts
// ungrouped, unsplit and without fixed edges.
Column column(const char* number, const char* heading) {
  Column c;
  c.number = number;
  c.heading = heading;
  return c;
}

// The x2 is a lookup key in half points and must equal the overlay cell's x2 exactly; a cell moved
// in the overlay's table needs the same change here.
struct Heading {
  int x2;
  const char* number;
  const char* text;
};

// Headings of the columns that hold worker values, by the cell's x2.
constexpr Heading kHeadings[] = {
    {80, "(1A)", "WORKER\nENTRY\nNO."},
    {128, "(1B)", "WORKER\nLAST NAME"},
    {231, "(1C)", "WORKER\nFIRST NAME"},
    {328, "(1D)", "WORKER\nMIDDLE\nINITIAL"},
    {389, "(1E)", "WORKER\nIDENTI-\nFYING\nNO."},
    {446, "(2)", "(J)\nJOURNEY-\nWORKER\n\n(RA)\nREGIS-\nTERD\nAPPREN-\nTICE"},
    {510, "(3)", "LABOR\nCLASSIFICATION"},
    {861, "(5)", "TOTAL\nHOURS\nWORKED\nFOR\nWEEK"},
    {942, "(6A)", "HOURLY\nWAGE\nRATE\nPAID\nFOR ST\nAND OT"},
    {997, "(6B)", "TOTAL\nFRINGE\nBENEFIT\nCREDIT"},
    {1050, "(6C)", "PAYMENT\nIN LIEU\nOF\nFRINGE\nBENEFITS"},
    {1107, "(7A)", "GROSS\nAMT\nEARNED"},
    {1160, "(7B)", "GROSS\nAMT\nEARNED\nFOR ALL\nWORK"},
    {1215, "", "TAX\nWITH-\nHOLD-\nINGS"},
    {1262, "", "FICA"},
    {1309, "", "OTHER\n(MUST\nSPECIFY,\nSEE\nINSTRUC-\nTIONS)"},
    {1387, "", "TOTAL\nDEDUC-\nTIONS"},
    {1432, "(9)", "NET PAY\nTO\nWORKER\nFOR ALL\nWORK"},
};
// Deduction columns run from this x2 up to, but not including, 1432. That takes in 1215, 1262,
// 1309 and 1387 and leaves net pay outside the group.
constexpr int kDeductionFirstX2 = 1215;

// Vertical plan, in points from the top. The overlay baselines fix the
// rows; the bands between them only need to stay clear of the text.
constexpr double kCheckLine = 104;         // baseline of the check-box labels
constexpr double kHeaderAbove = 21;        // header row top above its value baseline
constexpr double kHeaderBelow = 7;         // last header row bottom below its baseline
constexpr double kTableTop = 188;
constexpr double kNumberBand = 8;          // the (1A)...(9) band
constexpr double kBlockAbove = 9;          // block top above the straight-time baseline
// Half the baseline step, because the step is in half points. Block tops and text baselines
// therefore advance by the same distance and keep their offset in every block.
constexpr double kBlockHeight = kP1BlockStep2 / 2.0;
// The weekday row uses only the upper distance, since its box ends where the date row begins; the
// date row uses both.
constexpr double kDayBoxAbove = 8, kDayBoxBelow = 5.5;
constexpr double kStOtWidth = 29;          // the unnumbered ST/OT column

// Gives nullptr for an x2 that has no entry. workerColumns reads the result directly, so each x2
// that starts a column in kP1Row must be listed in kHeadings.
const Heading* headingFor(int x2) {
  for (const auto& h : kHeadings)
    if (h.x2 == x2) return &h;
  return nullptr;
}

// Builds the columns in three steps whose order matters: group the overlay cells, insert the ST/OT
// and day columns, then settle the shared edges. The lookups read cells[0], which the inserted
// columns do not have, so they must all come before the insertion.
std::vector<Column> workerColumns() {
  std::vector<Column> cols;
  for (const auto& rc : kP1Row) {
    // Cells with the same x2 stack in one column, such as a straight-time and an overtime value. A
    // column is stored with its first cell already in it, so cells[0] exists here.
    auto it = std::find_if(cols.begin(), cols.end(), [&](const Column& c) { return c.cells[0].x2 == rc.x2; });
    if (it == cols.end()) {
      const Heading* h = headingFor(rc.x2);
      Column c = column(h->number, h->text);
      c.group = rc.x2 >= kDeductionFirstX2 && rc.x2 < 1432 ? 2 : 0;
      c.s = rc.x2 / 2.0;
      c.e = (rc.x2 + rc.w2) / 2.0;
      c.cells.push_back(rc);
      cols.push_back(c);
      it = cols.end() - 1;
    } else {
      it->cells.push_back(rc);
      it->s = std::min(it->s, rc.x2 / 2.0);
      // Stacked cells can differ in width; the widest one decides where the column's text ends and
      // so where the next boundary may fall.
      it->e = std::max(it->e, (rc.x2 + rc.w2) / 2.0);
    }
    // One cell on the top or bottom line is enough to split the column. A cell on another line
    // leaves the flag as it is.
    if (rc.line == Line::top || rc.line == Line::bottom) it->split = true;
  }
  // The ST/OT label column and the seven day columns come after the
  // classification; the day boundaries are given.
  auto at = std::find_if(cols.begin(), cols.end(), [](const Column& c) { return c.cells[0].x2 == 510; }) + 1;
  // Collected apart and inserted in one go, so that the iterator found above is still valid when
  // it is used.
  std::vector<Column> inserted;
  Column stot = column("", "ST =\nSTRAIGHT\nTIME\n\nOT =\nOVER-\nTIME");
  stot.split = true;
  stot.hasCells = false;
  stot.fixedLeft = stot.fixedRight = true;
  // Anchored to the left edge of the first day and measured back 29 points, so it moves along when
  // the day bounds move.
  stot.right = kP1DayBounds[0] / 2.0;
  stot.left = stot.right - kStOtWidth;
  inserted.push_back(stot);
  for (int d = 0; d < 7; ++d) {
    Column day = column("", "");
    day.group = 1;
    day.split = true;
    day.fixedLeft = day.fixedRight = true;
    day.left = kP1DayBounds[d] / 2.0;
    day.right = kP1DayBounds[d + 1] / 2.0;
    // The cell is drawn in by one half point on each side. That is exactly the 0.5-point clearance
    // main demands, and its comparison accepts equality, so a smaller inset would fail the check.
    day.s = (kP1DayBounds[d] + 1) / 2.0;
    day.e = (kP1DayBounds[d + 1] - 1) / 2.0;
    inserted.push_back(day);
  }
  cols.insert(at, inserted.begin(), inserted.end());
  // Boundaries: given ones stay; the others fall midway between the cells.
  cols.front().left = kLeft;
  cols.back().right = kRight;
  // Neighbours must agree on one edge, so both sides are set together. A fixed edge wins: the
  // classification column ends at the ST/OT column, and the first deduction-side column after the
  // days starts at the last day's right edge. Otherwise the gap is halved: cells ending at 60 and
  // starting at 64 meet at 62.
  for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
    Column& a = cols[i];
    Column& b = cols[i + 1];
    if (b.fixedLeft) a.right = b.left;
    else if (a.fixedRight) b.left = a.right;
    else a.right = b.left = (a.e + b.s) / 2;
  }
  return cols;
}

// Draws a 7-point square standing on the baseline. The label starts 3 points after the square and
// sits half a point higher.
void checkBox(Canvas& c, double x, double baseline, const char* label, double size) {
  c.box(x, baseline - 7, x + 7, baseline, kInnerLine);
  c.text(x + 10, baseline - 0.5, size, true, label);
}

// Lays out eight cells as two rows of four, indices 0 to 3 above 4 to 7. The first cell of each
// row supplies the baseline from which that row's box edges are measured, so the cells of a row
// are expected to share it.
void headerGrid(Canvas& c, Drawing& d) {
  const double row1 = kP1Header[0].y2 / 2.0, row2 = kP1Header[4].y2 / 2.0;
  const double top = row1 - kHeaderAbove, mid = row2 - kHeaderAbove, bottom = row2 + kHeaderBelow;
  // Columns: the four cells of each row line up; boundaries midway.
  double bounds[5] = {kLeft, 0, 0, 0, kRight};
  // One vertical line serves both rows, so it must clear the later end on its left and the earlier
  // start on its right. With ends at 200 and 210 and starts at 220 and 216, it falls at 213.
  for (int k = 1; k < 4; ++k) {
    double endPrev = std::max((kP1Header[k - 1].x2 + kP1Header[k - 1].w2) / 2.0,
                              (kP1Header[k + 3].x2 + kP1Header[k + 3].w2) / 2.0);
    double startNext = std::min(kP1Header[k].x2 / 2.0, kP1Header[k + 4].x2 / 2.0);
    bounds[k] = (endPrev + startNext) / 2;
  }
  static const char* labels[8] = {"PROJECT NAME",
                                  "PROJECT NO. or CONTRACT NO.",
                                  "CERTIFIED PAYROLL NO.",
                                  "PRIME CONTRACTOR'S/SUBCONTRACTOR'S BUSINESS NAME",
                                  "PROJECT LOCATION",
                                  "WAGE DETERMINATION NO.",
                                  "WEEK ENDING DATE",
                                  "PRIME CONTRACTOR'S/SUBCONTRACTOR'S BUSINESS ADDRESS"};
  for (int k = 0; k < 8; ++k) {
    const double y0 = k < 4 ? top : mid, y1 = k < 4 ? mid : bottom;
    const double x0 = bounds[k % 4], x1 = bounds[k % 4 + 1];
    c.text(x0 + 3, y0 + 6.5, 5, true, labels[k]);
    const Cell& cell = kP1Header[k];
    // The text band comes from the cell's own position, while the box comes from the drawn grid;
    // main compares the two.
    d.placements.push_back({1, cell.context, cellRect(cell.x2, cell.y2, cell.w2, cell.font), {x0, y0, x1, y1}});
  }
  for (int k = 1; k < 4; ++k) c.line(bounds[k], top, bounds[k], bottom, kInnerLine);
  c.line(kLeft, mid, kRight, mid, kInnerLine);
  c.box(kLeft, top, kRight, bottom, kFrameLine);
}

}  // namespace

// The vertical positions follow from the overlay baselines and the fixed table top, and the
// columns from workerColumns. Fills and most lines go to rules and most text to labels, so either
// can be added in any convenient order without the gray covering a heading.
void drawPage1(Drawing& d) {
  Canvas rules, labels;
  drawTopBand(labels, false);
  rules.line(kLeft, 84, kRight, 84, kInnerLine);

  checkBox(labels, kLeft, kCheckLine, "SUBMISSION OF FINAL DBRA CERTIFIED PAYROLL FORM", 6);
  checkBox(labels, 300, kCheckLine, "PRIME CONTRACTOR", 6);
  checkBox(labels, 420, kCheckLine, "SUBCONTRACTOR", 6);

  headerGrid(rules, d);

  // Worker table.
  const std::vector<Column> cols = workerColumns();
  const double bandBottom = kTableTop + kNumberBand;
  // Everything in the worker blocks is measured from here, 9 points above the first straight-time
  // baseline.
  const double firstBlock = kP1TopY2 / 2.0 - kBlockAbove;
  const double tableBottom = firstBlock + kP1Blocks * kBlockHeight;
  const double weekdayTop = kP1WeekdayY2 / 2.0 - kDayBoxAbove;
  const double dateTop = kP1DayNumberY2 / 2.0 - kDayBoxAbove;
  const double dateBottom = kP1DayNumberY2 / 2.0 + kDayBoxBelow;
  const double deductionBand = bandBottom + 10;
  // The split between straight time and overtime lies midway between the
  // text bands of the two lines.
  const Rect st = cellRect(0, kP1TopY2, 0, 6), ot = cellRect(0, kP1BottomY2, 0, 6);
  // Kept as an offset from the block top so that it fits every block. At size 6 the upper text
  // reaches 1.32 below its baseline and the lower one 5.58 above its own, so the split lies 2.13
  // points above the midpoint of the two baselines. The zeros are unused horizontal values.
  const double splitOffset = (st.y1 + ot.y0) / 2 - firstBlock;

  // The band's edges lie on line centres, so it is filled before those lines; painted later it
  // would cover half their width.
  rules.fillGray(kLeft, kTableTop, kRight, bandBottom, kLabelGray);
  // Zero means not yet set, which works because no column starts left of kLeft. The first member
  // of a group gives its left edge and the last one its right, relying on the list being ordered
  // and each group unbroken.
  double dayLeft = 0, dayRight = 0, dedLeft = 0, dedRight = 0;
  for (const Column& c : cols) {
    if (c.group == 1) {
      if (dayLeft == 0) dayLeft = c.left;
      dayRight = c.right;
    }
    if (c.group == 2) {
      if (dedLeft == 0) dedLeft = c.left;
      dedRight = c.right;
    }
  }
  for (std::size_t i = 0; i < cols.size(); ++i) {
    const Column& c = cols[i];
    // Day columns get no heading of their own here; they share the group headings drawn after the
    // loop. Deduction headings start 10 points lower to leave room for theirs.
    if (c.group == 0) {
      labels.centred((c.left + c.right) / 2, bandBottom - 2, 5, true, c.number);
      labels.heading(c.left, bandBottom, c.right, firstBlock, 4.6, false, c.heading);
    } else if (c.group == 2) {
      labels.heading(c.left, deductionBand, c.right, firstBlock, 4.6, false, c.heading);
    }
    // Column lines: the day columns and deductions open below their
    // group headings; every column line runs through the number band
    // except inside a group.
    if (i + 1 < cols.size()) {
      const Column& n = cols[i + 1];
      if (c.group == 1 && n.group == 1) {
        // Inside the days: the two rows of boxes, then the hours.
        rules.line(c.right, weekdayTop, c.right, dateBottom, kInnerLine);
        // The line pauses between dateBottom and firstBlock, where the shared heading for the
        // hours spans all seven days.
        rules.line(c.right, firstBlock, c.right, tableBottom, kInnerLine);
      } else {
        const double from = c.group == 2 && n.group == 2 ? deductionBand : kTableTop;
        rules.line(c.right, from, c.right, tableBottom, kInnerLine);
      }
    }
  }
  // Group headings.
  labels.centred((dayLeft + dayRight) / 2, bandBottom - 2, 5, true, "(4)");
  labels.heading(dayLeft, bandBottom, dayRight, weekdayTop, 4.8, false,
                 "(TOP) DAYS OF WORK WEEK\n(BOTTOM) DATES");
  // Filled before the line at dateBottom and the top line of the first block, which both run along
  // its edges.
  rules.fillGray(dayLeft, dateBottom, dayRight, firstBlock, kLabelGray);
  labels.heading(dayLeft, dateBottom, dayRight, firstBlock, 5, true, "HOURS WORKED\nEACH DAY");
  rules.line(dayLeft, weekdayTop, dayRight, weekdayTop, kInnerLine);
  rules.line(dayLeft, dateTop, dayRight, dateTop, kInnerLine);
  rules.line(dayLeft, dateBottom, dayRight, dateBottom, kInnerLine);
  labels.centred((dedLeft + dedRight) / 2, bandBottom - 2, 5, true, "(8)");
  labels.heading(dedLeft, bandBottom, dedRight, deductionBand, 4.8, false, "DEDUCTIONS FOR ALL WORK");
  rules.line(dedLeft, deductionBand, dedRight, deductionBand, kInnerLine);
  rules.line(kLeft, bandBottom, kRight, bandBottom, kInnerLine);

  // Worker blocks.
  for (int i = 0; i < kP1Blocks; ++i) {
    const double top = firstBlock + i * kBlockHeight, bottom = top + kBlockHeight, split = top + splitOffset;
    rules.line(kLeft, top, kRight, top, i == 0 ? kFrameLine : kFrameLine * 0.8);
    for (const Column& c : cols) {
      // A column without a split holds one value across the full block height, so the dividing
      // line must not cross it.
      if (!c.split) continue;
      rules.line(c.left, split, c.right, split, kSplitLine, 0.25);
      if (!c.hasCells) {
        // Uses the overlay's own baselines, so the printed ST and OT stand level with the values
        // beside them.
        labels.centred((c.left + c.right) / 2, (kP1TopY2 + kP1BlockStep2 * i) / 2.0, 5, true, "ST");
        labels.centred((c.left + c.right) / 2, (kP1BottomY2 + kP1BlockStep2 * i) / 2.0, 5, true, "OT");
      }
    }
    // Boxes of the values written in this block.
    const int v = kP1BlockStep2 * i;
    for (const Column& c : cols) {
      for (const RowCell& rc : c.cells) {
        // Starts as the whole block and is cut at the split for a top or bottom value. Values on
        // other lines keep the full height.
        Rect box{c.left, top, c.right, bottom};
        if (rc.line == Line::top) box.y1 = split;
        if (rc.line == Line::bottom) box.y0 = split;
        d.placements.push_back({1, rc.context, cellRect(rc.x2, lineY2(rc.line) + v, rc.w2, rc.font), box});
      }
      if (c.group == 1) {
        // Day columns carry no cells, so their hours are placed from the span, turned back into
        // half points. Doubling is exact: bounds of 600 and 633 gave 300.5 and 316, which return
        // x2 601 and w2 31.
        const int x2 = static_cast<int>(c.s * 2), w2 = static_cast<int>((c.e - c.s) * 2);
        d.placements.push_back({1, "daily hours", cellRect(x2, kP1TopY2 + v, w2, kP1HoursFont),
                                {c.left, top, c.right, split}});
        d.placements.push_back({1, "daily hours", cellRect(x2, kP1BottomY2 + v, w2, kP1HoursFont),
                                {c.left, split, c.right, bottom}});
      }
    }
  }
  // Weekdays and dates appear once above the blocks, so they are recorded outside the block loop.
  for (const Column& c : cols) {
    if (c.group != 1) continue;
    const int x2 = static_cast<int>(c.s * 2), w2 = static_cast<int>((c.e - c.s) * 2);
    d.placements.push_back({1, "weekday", cellRect(x2, kP1WeekdayY2, w2, kP1DayHeaderFont),
                            {c.left, weekdayTop, c.right, dateTop}});
    d.placements.push_back({1, "day number", cellRect(x2, kP1DayNumberY2, w2, kP1DayHeaderFont),
                            {c.left, dateTop, c.right, dateBottom}});
  }
  // Also closes the last block, since the loop draws only the top line of each.
  rules.box(kLeft, kTableTop, kRight, tableBottom, kFrameLine);

  labels.paragraph(
      kLeft, kRight, tableBottom + 10, 5.8, 7.2, false,
      "Using this form is optional. Contractors and subcontractors working on a contract covered by the "
      "Davis-Bacon and Related Acts must nevertheless submit a payroll for every week in which they perform "
      "work, as the Copeland Act (40 U.S.C. 3145) and the regulation at 29 CFR 5.5(a)(3)(ii) require, and each "
      "payroll must carry a Statement of Compliance signed by an authorized official of the contractor or "
      "subcontractor. The Department of Labor and the contracting agencies review these payrolls to make sure "
      "that every laborer and mechanic was paid the prevailing wages and fringe benefits owed for the work. "
      "Page 2 of this form holds the Statement of Compliance and the fringe benefit details.");

  drawReconstructionNote(labels, 1);
  // The order is the paint order: rules first, so its gray bands lie beneath the text in labels.
  d.page1.streams = {rules, labels};
}

}  // namespace form
