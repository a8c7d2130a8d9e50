#include "layout.h"

namespace form {

Rect cellRect(int x2, int y2, int w2, double font) {
  // Helvetica rises at most about 0.93 em above the baseline (accented
  // capitals) and falls 0.22 em below it.
  const double base = y2 / 2.0;
  return {x2 / 2.0, base - 0.93 * font, (x2 + w2) / 2.0, base + 0.22 * font};
}

void drawTopBand(Canvas& c, bool compact) {
  // compact: page 2, whose header grid starts 42 pt from the top.
  const double s = compact ? 0.8 : 1.0;
  const double top = compact ? 8 : 36;
  c.text(kLeft, top + 10 * s, 8 * s, true, "U.S. Department of Labor");
  c.text(kLeft, top + 19 * s, 7 * s, false, "Wage and Hour Division");
  c.centred(396, top + 11 * s, 12 * s, true, "Davis-Bacon and Related Acts Weekly Certified Payroll Form");
  c.centred(396, top + 20 * s, 6.5 * s, false,
            "(For Contractor's Optional Use; See Instructions at www.dol.gov/whd/forms/wh347instr.htm)");
  c.centred(396, top + 28 * s, 6.5 * s, false,
            "Unless otherwise noted, the information requested is specific to the named project below.");
  c.right(kRight, top + 7 * s, 6 * s, false, "Rev. January 2025");
  c.right(kRight, top + 14.5 * s, 6 * s, false, "OMB No.: 1235-0008");
  c.right(kRight, top + 22 * s, 6 * s, false, "Expires: 01/31/2028");
  c.centred(396, top + (compact ? 30 : 40), compact ? 4.5 : 5, false,
            "Persons are not required to respond to the collection of information unless it displays a "
            "currently valid OMB control number.");
}

void drawReconstructionNote(Canvas& c, int page) {
  // Bottom edge, left of where the overlay writes "REVIEW COPY".
  c.text(kLeft, kPageH - 8, 4.5, false,
         "Layout reconstruction of form WH-347 (Rev. January 2025) for review; not the official form, which "
         "the U.S. Department of Labor publishes.",
         0.45);
  c.right(kRight, kPageH - 8, 5, false, page == 1 ? "Form WH-347 page 1 of 2" : "Form WH-347 page 2 of 2", 0.3);
}

Drawing drawForm() {
  Drawing d;
  drawPage1(d);
  drawPage2(d);
  return d;
}

}  // namespace form
