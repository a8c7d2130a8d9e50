/*
 * Draws the dashboard banner as filled vector shapes on one canvas. drawBanner() calls the drawing
 * functions from back to front, and since each fill goes over what is already there, their order
 * decides what covers what. The functions share no state except the canvas and the constants here.
 * Coordinates are pixels with y growing downwards, and the building, the crane and the hat take
 * their height from kGround, so changing it moves them together.
 */
#include "artwork.h"

#include <string>
#include <vector>

namespace art {

namespace {

constexpr int kW = 1000, kH = 190;
constexpr double kGround = 168;

const Rgba kSkyLeft = rgb(214, 231, 253);
const Rgba kSkyRight = rgb(247, 251, 255);
const Rgba kCrane = rgb(244, 173, 22);
const Rgba kCraneDark = rgb(214, 140, 10);
const Rgba kSteel = rgb(70, 98, 136);
const Rgba kHat = rgb(255, 199, 36);
const Rgba kHatShade = rgb(233, 163, 8);

// Eases from 0 to 1 with no slope at either end, clamping t first: 0.25 gives 0.0625 * 2.5 =
// 0.156, and 0.5 stays 0.5.
double smooth(double t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return t * t * (3 - 2 * t);
}

// A lattice girder between two parallel chords, as drawn on tower cranes.
void lattice(Path& p, double x0, double y0, double x1, double y1, double step, double chord, double web,
             bool horizontal) {
  if (horizontal) {
    p.line(x0, y0, x1, y0, chord, false);
    p.line(x0, y1, x1, y1, chord, false);
    bool up = true;
    // Braces alternate direction to form a zigzag, and a last partial step is left without one.
    // The 0.01 keeps rounding from losing a brace that ends exactly on x1. For the long jib, 178
    // pixels at 11.8 a step give 15 braces.
    for (double x = x0; x + step <= x1 + 0.01; x += step, up = !up)
      p.line(x, up ? y1 : y0, x + step, up ? y0 : y1, web, false);
  } else {
    p.line(x0, y0, x0, y1, chord, false);
    p.line(x1, y0, x1, y1, chord, false);
    bool left = true;
    for (double y = y0; y + step <= y1 + 0.01; y += step, left = !left)
      p.line(left ? x0 : x1, y, left ? x1 : x0, y + step, web, false);
  }
}

void drawText(Canvas& c, const Font& f, const std::string& s, double px, double x, double y, Rgba colour,
              double tracking = 0) {
  Path p;
  f.layout(p, s, px, x, y, tracking);
  c.fill(p, colour);
}

void drawBackground(Canvas& c) {
  // The square fill gives the corners outside the rounded shape the paper colour. The outline is a
  // full rounded shape, then covered by one that is a pixel smaller on each side, which leaves a
  // one-pixel border.
  c.fill(Path().rect(0, 0, kW, kH), kPaper);
  c.fill(Path().roundRect(0, 0, kW, kH, 14), kOutline);
  c.fill(Path().roundRect(1, 1, kW - 1, kH - 1, 13),
         [](double x, double) { return mix(kSkyLeft, kSkyRight, smooth(x / kW)); });
  // Soft light discs behind the illustration.
  c.fill(Path().circle(812, 112, 118), rgb(255, 255, 255, 0.40));
}

void drawWords(Canvas& c, const Font& regular, const Font& bold) {
  drawText(c, bold, "Wagewright", 46, 40, 68, kNavy);
  const Rgba body = rgb(52, 74, 104);
  drawText(c, regular, "Weekly certified payroll reports for prevailing-wage projects,", 17, 41, 100, body);
  drawText(c, regular, "checked line by line and written as WH-347 PDFs ready for signature.", 17, 41, 123, body);

  double x = 40;
  const double top = 140, h = 28, pillPx = 13;
  for (const std::string label : {"Saved projects", "Excel import", "WH-347 reporting"}) {
    // Left margin 14, dot 8, gap 8, the text, right margin 14. The dot's centre at x + 18 and the
    // text at x + 30 below follow from the same numbers, so change them together.
    const double w = 14 + 8 + 8 + bold.width(label, pillPx) + 14;
    c.fill(Path().roundRect(x, top, x + w, top + h, h / 2), kOutline);
    c.fill(Path().roundRect(x + 1, top + 1, x + w - 1, top + h - 1, h / 2 - 1), rgb(255, 255, 255, 0.86));
    c.fill(Path().circle(x + 18, top + h / 2, 4), kBlue);
    // Text is placed by its baseline, so half the capital height below the middle of the pill
    // centres the letters.
    drawText(c, bold, label, pillPx, x + 30, top + h / 2 + bold.capHeight(pillPx) / 2, kNavy);
    x += w + 10;
  }
}

void drawBuilding(Canvas& c) {
  // Three storeys of 24 put the roof of the finished part at 168 - 72 = 96.
  const double x0 = 652, x1 = 800, floorH = 24, finishedTop = kGround - 3 * floorH;

  // Finished storeys: blue walls with pale windows and a door.
  c.fill(Path().rect(x0, finishedTop, x1, kGround), rgb(49, 118, 218));
  c.fill(Path().rect(x0, finishedTop, x1, finishedTop + 3), rgb(33, 92, 180));
  Path windows;
  for (int f = 0; f < 3; ++f) {
    const double y = finishedTop + f * floorH + 7;
    for (int i = 0; i < 5; ++i) {
      const double wx = x0 + 10 + i * 28;
      // Storeys are counted from the top, so f == 2 is the ground floor.
      if (f == 2 && i == 2) continue;  // the door goes here
      windows.roundRect(wx, y, wx + 18, y + 11, 1.5);
    }
  }
  c.fill(windows, rgb(212, 232, 254));
  // The same formula as wx with i = 2; the door has to move with the window that was left out.
  const double doorX = x0 + 10 + 2 * 28;
  c.fill(Path().rect(doorX - 1, kGround - 18, doorX + 19, kGround), rgb(24, 48, 84));
  c.fill(Path().rect(doorX + 8.5, kGround - 18, doorX + 9.5, kGround), rgb(212, 232, 254));

  // Open steel frame of the storey being built, and the first columns above it.
  const double frameTop = finishedTop - floorH;
  Path frame;
  for (int i = 0; i <= 4; ++i) {
    // Columns are 4 wide, so insetting their centres by 2 keeps the outer faces flush with the
    // walls: centres run from 654 to 798 in steps of 36.
    const double cx = x0 + 2 + i * (x1 - x0 - 4) / 4;
    frame.line(cx, frameTop, cx, finishedTop, 4, false);
  }
  frame.line(x0, frameTop + 2, x1, frameTop + 2, 4, false);
  frame.line(x0, frameTop + floorH / 2 + 1, x0 + (x1 - x0) / 2, frameTop + floorH / 2 + 1, 2.5, false);
  const double bay = (x1 - x0 - 4) / 4;
  frame.line(x0 + 2 + 3 * bay, frameTop, x1 - 2, finishedTop, 2, false);
  frame.line(x0 + 2 + 3 * bay, finishedTop, x1 - 2, frameTop, 2, false);
  frame.line(x0 + 2, frameTop - 18, x0 + 2, frameTop, 4, false);
  frame.line(x0 + 2 + bay, frameTop - 18, x0 + 2 + bay, frameTop, 4, false);
  frame.line(x0, frameTop - 16, x0 + bay + 4, frameTop - 16, 3, false);
  c.fill(frame, kSteel);
}

void drawCrane(Canvas& c) {
  const double mastL = 868, mastR = 882, jibTop = 26, jibBottom = 35, apexY = 8;
  Path yellow;
  // The mast ends a pixel below the top of the footing, which is filled later and hides the cut
  // end.
  lattice(yellow, mastL, jibBottom, mastR, kGround - 8, 11, 3, 1.6, false);
  lattice(yellow, 690, jibTop, mastL, jibBottom, 11.8, 2.6, 1.5, true);
  lattice(yellow, mastR, jibTop, 958, jibBottom, 12.7, 2.6, 1.5, true);
  yellow.polygon({{mastL - 1, jibTop + 1}, {mastR + 1, jibTop + 1}, {(mastL + mastR) / 2 + 1.5, apexY},
                  {(mastL + mastR) / 2 - 1.5, apexY}});
  // A solid block over the joint hides where the mast and both arms of the jib meet.
  yellow.rect(mastL - 2, jibTop - 1, mastR + 2, jibBottom + 2);
  c.fill(yellow, kCrane);

  // Pendant ties from the top of the tower to both ends.
  const double apexX = (mastL + mastR) / 2;
  Path ties;
  ties.line(apexX, apexY + 1, 740, jibTop, 1.3);
  ties.line(apexX, apexY + 1, 950, jibTop, 1.3);
  c.fill(ties, kCraneDark);

  // Counterweight, cab and the footing.
  c.fill(Path().roundRect(926, jibBottom, 956, jibBottom + 15, 2), rgb(93, 112, 137));
  c.fill(Path().roundRect(mastR, jibBottom + 1, mastR + 15, jibBottom + 14, 2), kCraneDark);
  c.fill(Path().roundRect(mastR + 6, jibBottom + 3, mastR + 13, jibBottom + 9, 1), rgb(212, 232, 254));
  c.fill(Path().roundRect(mastL - 12, kGround - 9, mastR + 12, kGround, 2), rgb(120, 138, 160));

  // Trolley, hoist rope, hook and a steel beam on its way up.
  const double hx = 770;
  c.fill(Path().roundRect(hx - 7, jibBottom + 1, hx + 7, jibBottom + 6, 1.5), rgb(24, 48, 84));
  Path rope;
  // The load is drawn from hx, hook and sling. The beam's underside is at 56 + 9 = 65, above the
  // steel frame, whose top is at 72.
  const double hook = 49, sling = 56;
  rope.line(hx, jibBottom + 6, hx, hook, 1.4, false);
  rope.line(hx, hook, hx - 22, sling, 1.2);
  rope.line(hx, hook, hx + 22, sling, 1.2);
  c.fill(rope, rgb(24, 48, 84));
  c.fill(Path().circle(hx, hook, 2.6), rgb(24, 48, 84));
  Path beam;  // an I-beam seen from the side: two flanges and the web
  beam.rect(hx - 30, sling - 1, hx + 30, sling + 9);
  c.fill(beam, kSteel);
  // The lighter strip is the web; 3 pixels of steel colour remain above it and 3.5 below as the
  // flanges.
  c.fill(Path().rect(hx - 30, sling + 2, hx + 30, sling + 5.5), rgb(98, 126, 164));
}

void drawHardHat(Canvas& c) {
  const double cx = 944, base = kGround - 4, r = 32;
  // Shadow on the ground.
  c.fill(Path().ellipse(cx, kGround, 46, 3.5), rgb(24, 48, 84, 0.16));
  // Shell: a half dome.
  const double k = 0.5522847498307936;
  Path dome;
  // Two cubic curves, each a quarter circle: k is the usual control point factor for that, here 32
  // * 0.5523 = 17.7 pixels from each end point. The dome runs from (912, 164) over (944, 132) to
  // (976, 164).
  dome.moveTo(cx - r, base)
      .cubicTo(cx - r, base - r * k, cx - r * k, base - r, cx, base - r)
      .cubicTo(cx + r * k, base - r, cx + r, base - r * k, cx + r, base)
      .close();
  c.fill(dome, kHat);
  // Ridge over the crown and a soft highlight.
  c.fill(Path().roundRect(cx - 5, base - r - 1.5, cx + 5, base, 4), kHatShade);
  c.fill(Path().line(cx - 20, base - 14, cx - 13, base - 22, 3.2), rgb(255, 255, 255, 0.55));
  // Brim, longer at the front.
  c.fill(Path().roundRect(cx - r - 12, base - 4, cx + r + 5, base + 3, 3.5), kHatShade);
  // Covers the upper 2.5 of the brim's 7 pixels, so the darker colour shows as its underside.
  c.fill(Path().roundRect(cx - r - 12, base - 4, cx + r + 5, base - 1.5, 2), kHat);
}

}  // namespace

// The background covers the whole canvas, so it must come first. The crane follows the building
// because its jib and load hang in front of it.
Canvas drawBanner(const Font& regular, const Font& bold) {
  Canvas c(kW, kH);
  drawBackground(c);
  drawWords(c, regular, bold);
  // Ground line under the illustration.
  c.fill(Path().roundRect(620, kGround - 1, 990, kGround + 3, 2), rgb(176, 199, 228));
  drawBuilding(c);
  drawCrane(c);
  drawHardHat(c);
  return c;
}

}  // namespace art
