// The two drawn pages and the boxes that hold the overlay's values.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace form {

// A rectangle in points from the top-left corner; edges lie on the centre
// of the drawn lines.
struct Rect {
  double x0, y0, x1, y1;
};

// One overlay cell and the drawn box it must stay inside.
struct Placement {
  int page;             // 1 or 2
  std::string context;  // the overlay's name for the cell
  Rect cell;            // horizontal span of the cell, baseline band of its text
  Rect box;             // the box the drawing gives it
};

struct DrawnPage {
  std::vector<Canvas> streams;  // painted in this order
};

struct Drawing {
  DrawnPage page1, page2;
  std::vector<Placement> placements;
  std::vector<std::string> problems;  // flowing text that ran into a fixed part
};

Drawing drawForm();

// Cell geometry shared by both pages: the horizontal span of a cell and
// the band its text may occupy around the baseline.
Rect cellRect(int x2, int y2, int w2, double font);

// Shared pieces of both pages.
void drawTopBand(Canvas& c, bool compact);
void drawReconstructionNote(Canvas& c, int page);

void drawPage1(Drawing& d);
void drawPage2(Drawing& d);

// Frame of the form body on both pages.
inline constexpr double kLeft = 32;
inline constexpr double kRight = 760;
inline constexpr double kFrameLine = 1;
inline constexpr double kInnerLine = 0.5;
inline constexpr double kSplitLine = 0.3;
inline constexpr double kLabelGray = 0.9;  // tint of label bands

}  // namespace form
