// Small software rasteriser for the generated artwork: paths of straight and
// curved segments, filled with the nonzero rule and anti-aliased with exact
// horizontal coverage over 16 sample rows per pixel. Only additions,
// multiplications, divisions and square roots are used, so the output is the
// same bit for bit wherever IEEE doubles are.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied), 0..1
};

// An 8-bit sRGB colour with an optional opacity.
Rgba rgb(int r, int g, int b, double a = 1.0);
Rgba mix(Rgba x, Rgba y, double t);

struct Pt {
  double x = 0, y = 0;
};

class Path {
 public:
  Path& moveTo(double x, double y);
  Path& lineTo(double x, double y);
  Path& quadTo(double cx, double cy, double x, double y);
  Path& cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  Path& close();

  // Shapes added as separate contours, all wound the same way so that
  // overlapping shapes in one path form their union.
  Path& rect(double x0, double y0, double x1, double y1);
  Path& roundRect(double x0, double y0, double x1, double y1, double r);
  Path& ellipse(double cx, double cy, double rx, double ry);
  Path& circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
  Path& polygon(const std::vector<Pt>& pts);
  // A straight stroke of width w; round caps when asked.
  Path& line(double x0, double y0, double x1, double y1, double w, bool roundCaps = true);
  // Connected strokes with round joins and caps.
  Path& polyline(const std::vector<Pt>& pts, double w);

  const std::vector<std::vector<Pt>>& contours() const { return contours_; }

 private:
  void normalise(std::size_t from);  // make contours from `from` on wind positively
  std::vector<std::vector<Pt>> contours_;
  Pt cur_;
};

using Paint = std::function<Rgba(double x, double y)>;

class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  void fill(const Path& p, Rgba colour);
  void fill(const Path& p, const Paint& paint);
  // Premultiplied pixel, 0..1.
  const Rgba& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  // 8-bit straight RGBA, rows top to bottom.
  std::vector<std::uint8_t> rgba8() const;

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

}  // namespace art
