#include "artwork.h"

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
    {48, 36, 208, 240}, 20,
    {88, 20, 168, 64}, 14, 0, 0, 0,
    2, 84, 98, 44, 26, {88, 56},
    {{92, 180}, {122, 208}, {170, 150}}, 34,
};

}  // namespace

Canvas drawIcon(int size) {
  const Layout& L = size <= 24 ? kSmall : kLarge;
  const double u = size / 256.0;
  Canvas c(size, size);

  // Blue square, a touch lighter at the top.
  const Rgba top = mix(kBlue, kWhite, 0.10);
  c.fill(Path().roundRect(L.square0 * u, L.square0 * u, L.square1 * u, L.square1 * u, L.squareRadius * u),
         [&](double, double y) { return mix(top, kBlue, y / size); });

  // Soft shadow under the board, then the board.
  const double* b = L.board;
  c.fill(Path().roundRect(b[0] * u, (b[1] + 6) * u, b[2] * u, (b[3] + 6) * u, L.boardRadius * u), rgb(8, 40, 100, 0.30));
  c.fill(Path().roundRect(b[0] * u, b[1] * u, b[2] * u, b[3] * u, L.boardRadius * u), kWhite);

  // Clip at the top edge of the board.
  const double* k = L.clip;
  Path clip;
  clip.roundRect(k[0] * u, k[1] * u, k[2] * u, k[3] * u, L.clipRadius * u);
  if (L.ringRadius > 0) clip.circle(128 * u, L.ringY * u, L.ringRadius * u);
  c.fill(clip, kNavy);
  if (L.holeRadius > 0) c.fill(Path().circle(128 * u, L.ringY * u, L.holeRadius * u), kBlue);

  // Text lines.
  Path lines;
  for (int i = 0; i < L.lines; ++i) {
    const double y = (L.lineY0 + i * L.lineStep) * u;
    lines.line(L.lineX0 * u, y, (L.lineX0 + L.lineLen[i]) * u, y, L.lineWidth * u);
  }
  c.fill(lines, rgb(176, 196, 224));

  // Check mark.
  std::vector<Pt> tick;
  for (const Pt& p : L.check) tick.push_back({p.x * u, p.y * u});
  c.fill(Path().polyline(tick, L.checkWidth * u), rgb(30, 160, 84));
  return c;
}

}  // namespace art
