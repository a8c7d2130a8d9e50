#include "artwork.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Shapes are laid out on a 256-unit square. Small sizes use a bolder layout
// with fewer, thicker text lines so they stay legible at 16 and 24 pixels.
struct Layout {
  double square0, square1, squareRadius;
  double board[4], boardRadius;
  double clip[4], clipRadius, ringRadius, holeRadius, ringY;
  int lines;
  double lineX0, lineY0, lineStep, lineWidth, lineLen[3];
  Pt check[3];
  double checkWidth;
};

const Layout kLarge = {
    8, 248, 54,
    {60, 44, 196, 230}, 16,
    {96, 32, 160, 64}, 11, 17, 7, 31,
    3, 88, 94, 26, 12, {80, 66, 48},
    {{96, 180}, {118, 202}, {162, 154}}, 20,
};

const Layout kSmall = {
    0, 256, 56,
    {43, 32, 213, 240}, 20,
    {85, 16, 171, 56}, 14, 0, 0, 0,
    2, 80, 96, 40, 20, {96, 56},
    {{88, 184}, {120, 214}, {176, 156}}, 34,
};

}  // namespace

Canvas drawIcon(int size) {
  const Layout& L = size <= 24 ? kSmall : kLarge;
  const double u = size / 256.0;
  // Edges of the board, the clip and the text lines fall on whole pixels so
  // that small sizes stay crisp.
  auto snap = [u](double v) { return std::round(v * u); };
  Canvas c(size, size);

  // Blue square, a touch lighter at the top.
  const Rgba top = mix(kBlue, kWhite, 0.10);
  c.fill(Path().roundRect(L.square0 * u, L.square0 * u, L.square1 * u, L.square1 * u, L.squareRadius * u),
         [&](double, double y) { return mix(top, kBlue, y / size); });

  // Soft shadow under the board, then the board.
  const double b0 = snap(L.board[0]), b1 = snap(L.board[1]), b2 = snap(L.board[2]), b3 = snap(L.board[3]);
  const double drop = std::max(1.0, snap(6));
  c.fill(Path().roundRect(b0, b1 + drop, b2, b3 + drop, L.boardRadius * u), rgb(8, 40, 100, 0.30));
  c.fill(Path().roundRect(b0, b1, b2, b3, L.boardRadius * u), kWhite);

  // Clip at the top edge of the board.
  Path clip;
  clip.roundRect(snap(L.clip[0]), snap(L.clip[1]), snap(L.clip[2]), snap(L.clip[3]), L.clipRadius * u);
  if (L.ringRadius > 0) clip.circle(128 * u, L.ringY * u, L.ringRadius * u);
  c.fill(clip, kNavy);
  if (L.holeRadius > 0) c.fill(Path().circle(128 * u, L.ringY * u, L.holeRadius * u), kBlue);

  // Text lines.
  Path lines;
  const double h = std::max(1.0, snap(L.lineWidth));
  for (int i = 0; i < L.lines; ++i) {
    const double y = std::round((L.lineY0 + i * L.lineStep - L.lineWidth / 2) * u);
    lines.roundRect(snap(L.lineX0), y, snap(L.lineX0 + L.lineLen[i]), y + h, h / 2);
  }
  // Thin lines at small sizes need more contrast to be seen at all.
  c.fill(lines, size <= 24 ? rgb(140, 166, 204) : rgb(176, 196, 224));

  // Check mark.
  std::vector<Pt> tick;
  for (const Pt& p : L.check) tick.push_back({p.x * u, p.y * u});
  c.fill(Path().polyline(tick, L.checkWidth * u), rgb(30, 160, 84));
  return c;
}

}  // namespace art
