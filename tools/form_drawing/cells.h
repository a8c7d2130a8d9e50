// Where the program writes its values on the two WH-347 pages: the one
// table the drawing is derived from. Units are half-points measured from
// the top-left corner of the page (x2 left edge, y2 text baseline, w2
// width), exactly as the page builders place them; `font` is the largest
// size a value is written at.
#pragma once

#include <array>

namespace form {

struct Cell {
  const char* context;
  int x2;
  int y2;
  int w2;
  double font;
};

// ---- Page 1 ---------------------------------------------------------------

// Header grid: two rows of four cells.
inline constexpr std::array<Cell, 8> kP1Header{{
    {"project name", 89, 290, 292, 7},
    {"project number", 403, 290, 184, 7},
    {"payroll number", 687, 290, 120, 7},
    {"contractor name", 886, 290, 575, 7},
    {"project location", 89, 355, 289, 6.5},
    {"wage determination", 403, 355, 189, 6},
    {"week ending", 687, 355, 120, 6.5},
    {"contractor address", 886, 355, 575, 6.5},
}};

// The eight boundaries of the seven day columns; a day's cell runs from one
// half-point right of its boundary to one half-point left of the next.
inline constexpr std::array<int, 8> kP1DayBounds{682, 711, 735, 760, 785, 809, 834, 860};
inline constexpr int kP1WeekdayY2 = 465;
inline constexpr int kP1DayNumberY2 = 492;
inline constexpr double kP1DayHeaderFont = 4.9;
inline constexpr double kP1HoursFont = 5.7;

// Worker blocks: block i is offset by 56 * i; three text lines per block.
inline constexpr int kP1Blocks = 8;
inline constexpr int kP1BlockStep2 = 56;
inline constexpr int kP1TopY2 = 584;     // straight time
inline constexpr int kP1MiddleY2 = 596;  // whole-block values
inline constexpr int kP1BottomY2 = 610;  // overtime
inline constexpr int kP1ClassFirstY2 = 590;
inline constexpr int kP1ClassSecondY2 = 602;

enum class Line { top, middle, bottom, classFirst, classSecond };

struct RowCell {
  const char* context;
  int x2;
  int w2;
  Line line;
  double font;
};

// Worker-row cells other than the day columns, left to right.
inline constexpr std::array<RowCell, 22> kP1Row{{
    {"worker row no.", 80, 28, Line::middle, 6.2},
    {"worker last name", 128, 94, Line::middle, 6.3},
    {"worker first name", 231, 94, Line::middle, 6.3},
    {"middle initial", 328, 45, Line::middle, 5.4},
    {"worker ID", 389, 48, Line::middle, 6},
    {"worker type", 446, 50, Line::middle, 6},
    {"classification", 510, 88, Line::middle, 5.5},
    {"classification", 510, 88, Line::classFirst, 5.4},
    {"classification continuation", 510, 88, Line::classSecond, 5},
    {"total straight hours", 861, 52, Line::top, 6.0},
    {"total overtime hours", 861, 52, Line::bottom, 6.0},
    {"straight wage rate", 942, 50, Line::top, 5.9},
    {"overtime wage rate", 942, 50, Line::bottom, 5.9},
    {"weekly total plan fringe credits (column 6B)", 997, 51, Line::middle, 5.9},
    {"weekly total cash in lieu of fringe (column 6C)", 1050, 50, Line::middle, 5.9},
    {"project gross", 1107, 50, Line::middle, 5.9},
    {"gross all work", 1160, 50, Line::middle, 5.9},
    {"tax withheld", 1215, 42, Line::middle, 5.8},
    {"FICA", 1262, 40, Line::middle, 5.8},
    {"other deductions", 1309, 57, Line::middle, 5.8},
    {"total deductions", 1387, 37, Line::middle, 5.8},
    {"net pay", 1432, 60, Line::middle, 5.9},
}};

inline constexpr int lineY2(Line l) {
  switch (l) {
    case Line::top: return kP1TopY2;
    case Line::middle: return kP1MiddleY2;
    case Line::bottom: return kP1BottomY2;
    case Line::classFirst: return kP1ClassFirstY2;
    case Line::classSecond: return kP1ClassSecondY2;
  }
  return 0;
}

// ---- Page 2 ---------------------------------------------------------------

inline constexpr std::array<Cell, 7> kP2Header{{
    {"project name", 83, 116, 375, 7},
    {"project number", 488, 116, 255, 7},
    {"payroll number", 773, 116, 170, 7},
    {"contractor name", 960, 116, 522, 7},
    {"project location", 83, 177, 648, 6.8},
    {"week ending", 773, 177, 166, 6.5},
    {"certifying official", 961, 177, 525, 6.5},
}};

// Apprenticeship lines: line k at y2 = 491 + 23 k.
inline constexpr int kP2ApprenticeLines = 3;
inline constexpr int kP2ApprenticeY2 = 491;
inline constexpr int kP2ApprenticeStep2 = 23;
inline constexpr Cell kP2ApprenticeProgram{"apprenticeship program", 116, 0, 627, 6.4};
inline constexpr Cell kP2ApprenticeClass{"apprentice classification", 958, 0, 548, 6.2};

// Plan columns: column k at x2 = 371 + 189 k; credits at 393 + 189 k.
inline constexpr int kP2Plans = 6;
inline constexpr int kP2PlanX2 = 371;
inline constexpr int kP2PlanStep2 = 189;
inline constexpr int kP2PlanW2 = 95;
inline constexpr std::array<Cell, 3> kP2PlanHeader{{
    {"fringe plan name", 0, 670, 0, 5.7},
    {"fringe plan type", 0, 693, 0, 5.5},
    {"fringe plan number", 0, 716, 0, 5.5},
}};
inline constexpr int kP2PlanCreditX2 = 393;
inline constexpr int kP2PlanCreditW2 = 77;
inline constexpr double kP2PlanCreditFont = 5.7;

// Worker fringe lines: line k at y2 = 758 + 23 k.
inline constexpr int kP2Workers = 8;
inline constexpr int kP2WorkerY2 = 758;
inline constexpr int kP2WorkerStep2 = 23;
inline constexpr Cell kP2WorkerName{"fringe worker name", 116, 0, 155, 5.8};
inline constexpr Cell kP2WorkerTotal{"fringe worker credit", 1433, 0, 81, 5.8};

inline constexpr std::array<Cell, 4> kP2Footer{{
    {"certifying date", 762, 1104, 167, 6.3},
    {"certifying phone", 958, 1104, 260, 6.1},
    {"certifying email", 1245, 1104, 260, 6.1},
    {"additional remarks", 78, 1016, 1426, 6.7},
}};

// The pale field under the telephone placeholder, in points from the
// bottom-left corner, and its colour.
inline constexpr double kP2PhoneFieldX = 475.5, kP2PhoneFieldY = 58.5;
inline constexpr double kP2PhoneFieldW = 137, kP2PhoneFieldH = 13;
inline constexpr double kP2PhoneFieldRGB[3] = {250.0 / 255, 227.0 / 255, 212.0 / 255};

// Along the bottom edge the overlay writes "REVIEW COPY" from x 605, y 8.
inline constexpr double kReviewCopyX = 605;

}  // namespace form
