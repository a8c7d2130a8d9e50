/*
 * Flattens shapes into closed polygons and paints them onto a pixel grid with anti-aliased edges.
 * Curves become short line segments as soon as they are added, so filling deals with straight
 * edges alone. The shape helpers also fix the winding of their contours, while contours drawn
 * directly with moveTo and the segment calls keep theirs, which lets glyph holes stay open.
 * Filling gathers coverage one pixel row at a time and blends into premultiplied pixels, so later
 * fills lie over earlier ones; export converts back to straight alpha.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr int kRows = 16;                          // sample rows per pixel
constexpr double kKappa = 0.5522847498307936;      // cubic quarter-circle handle
constexpr double kFlatness = 0.01;                 // allowed curve error, pixels

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Splitting a curve into n parts divides its error by n squared, so n is the root of deviation
// over tolerance: a deviation of 1 pixel gives sqrt(100) = 10 segments. A straight curve still
// gets 1, and 256 is the ceiling.
int segmentsFor(double deviation) {
  int n = static_cast<int>(std::ceil(std::sqrt(deviation / kFlatness)));
  return std::clamp(n, 1, 256);
}

// Signed shoelace area, with the last point joined to the first. With y pointing down, positive
// means clockwise on screen.
double area(const std::vector<Pt>& c) {
  double s = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Pt& a = c[i];
    const Pt& b = c[(i + 1) % c.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}

}  // namespace

Rgba rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

// t = 0 gives x and t = 1 gives y; t is not clamped.
Rgba mix(Rgba x, Rgba y, double t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Path& Path::moveTo(double x, double y) {
  contours_.push_back({{x, y}});
  cur_ = {x, y};
  return *this;
}

Path& Path::lineTo(double x, double y) {
  // Without a moveTo, the contour starts at the current point, initially 0,0.
  if (contours_.empty()) contours_.push_back({cur_});
  contours_.back().push_back({x, y});
  cur_ = {x, y};
  return *this;
}

Path& Path::quadTo(double cx, double cy, double x, double y) {
  // Copied because each lineTo below moves `cur_`.
  const Pt p0 = cur_;
  const double dx = p0.x - 2 * cx + x, dy = p0.y - 2 * cy + y;
  // A quadratic strays from its chord by at most a quarter of this second difference. From (0,0)
  // via (1,1) to (2,0) the difference is 2, the deviation 0.5, and n is 8.
  const int n = segmentsFor(std::sqrt(dx * dx + dy * dy) / 4);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    lineTo(u * u * p0.x + 2 * u * t * cx + t * t * x, u * u * p0.y + 2 * u * t * cy + t * t * y);
  }
  return *this;
}

Path& Path::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  const Pt p0 = cur_;
  const double ax = p0.x - 2 * c1x + c2x, ay = p0.y - 2 * c1y + c2y;
  const double bx = c1x - 2 * c2x + x, by = c1y - 2 * c2y + y;
  // Upper bound on the distance from the chord, taken from the larger of the two second
  // differences.
  const double dev = std::max(std::sqrt(ax * ax + ay * ay), std::sqrt(bx * bx + by * by)) * 3 / 4;
  const int n = segmentsFor(dev);
  for (int i = 1; i <= n; ++i) {
    // At i = n, u is exactly 0, so the curve ends on its given end point and the next segment
    // joins without a gap.
    const double t = static_cast<double>(i) / n, u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    lineTo(b0 * p0.x + b1 * c1x + b2 * c2x + b3 * x, b0 * p0.y + b1 * c1y + b2 * c2y + b3 * y);
  }
  return *this;
}

// Adds no point: area and fill join last to first themselves. Only the current point moves back to
// the start.
Path& Path::close() {
  if (!contours_.empty()) cur_ = contours_.back().front();
  return *this;
}

void Path::normalise(std::size_t from) {
  for (std::size_t i = from; i < contours_.size(); ++i)
    if (area(contours_[i]) < 0) std::reverse(contours_[i].begin(), contours_[i].end());
}

Path& Path::rect(double x0, double y0, double x1, double y1) {
  // Remembers where this shape begins, so that contours already in the path keep their direction.
  const std::size_t from = contours_.size();
  moveTo(x0, y0).lineTo(x1, y0).lineTo(x1, y1).lineTo(x0, y1).close();
  normalise(from);
  return *this;
}

Path& Path::roundRect(double x0, double y0, double x1, double y1, double r) {
  // The radius is limited to half the shorter side: a 10 by 4 box asked for 5 gets 2. Zero or less
  // gives a plain rectangle.
  r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
  if (r <= 0) return rect(x0, y0, x1, y1);
  const std::size_t from = contours_.size();
  // Distance from the box corner to a curve handle, about 4.48 for a radius of 10.
  const double k = r * (1 - kKappa);
  moveTo(x0 + r, y0).lineTo(x1 - r, y0);
  cubicTo(x1 - k, y0, x1, y0 + k, x1, y0 + r);
  lineTo(x1, y1 - r);
  cubicTo(x1, y1 - k, x1 - k, y1, x1 - r, y1);
  lineTo(x0 + r, y1);
  cubicTo(x0 + k, y1, x0, y1 - k, x0, y1 - r);
  lineTo(x0, y0 + r);
  cubicTo(x0, y0 + k, x0 + k, y0, x0 + r, y0);
  close();
  normalise(from);
  return *this;
}

Path& Path::ellipse(double cx, double cy, double rx, double ry) {
  const std::size_t from = contours_.size();
  const double kx = rx * kKappa, ky = ry * kKappa;
  moveTo(cx + rx, cy);
  cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  close();
  normalise(from);
  return *this;
}

Path& Path::polygon(const std::vector<Pt>& pts) {
  if (pts.size() < 3) return *this;
  const std::size_t from = contours_.size();
  moveTo(pts[0].x, pts[0].y);
  for (std::size_t i = 1; i < pts.size(); ++i) lineTo(pts[i].x, pts[i].y);
  close();
  normalise(from);
  return *this;
}

Path& Path::line(double x0, double y0, double x1, double y1, double w, bool roundCaps) {
  const double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  // A zero-length line has no direction and would divide by zero below; it becomes a dot, or
  // nothing without caps.
  if (len == 0) return roundCaps ? circle(x0, y0, w / 2) : *this;
  // Half the width, at right angles to the line: from (0,0) to (10,0) with w = 4 the corners lie
  // at y = 2 and y = -2.
  const double nx = -dy / len * w / 2, ny = dx / len * w / 2;
  polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
  if (roundCaps) {
    circle(x0, y0, w / 2);
    circle(x1, y1, w / 2);
  }
  return *this;
}

Path& Path::polyline(const std::vector<Pt>& pts, double w) {
  // The round caps of neighbouring segments coincide at the shared point and form the join. Fewer
  // than two points add nothing.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, w, true);
  return *this;
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0}) {}

void Canvas::fill(const Path& p, Rgba colour) {
  fill(p, [colour](double, double) { return colour; });
}

void Canvas::fill(const Path& p, const Paint& paint) {
  // Stored with y0 < y1; `dir` keeps the original direction for the winding count.
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double minY = 1e300, maxY = -1e300;
  for (const auto& c : p.contours()) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      const Pt& a = c[i];
      const Pt& b = c[(i + 1) % c.size()];
      // Horizontal edges enclose nothing between sample rows, and their zero height would divide
      // by zero in the crossing formula.
      if (a.y == b.y) continue;
      if (a.y < b.y)
        edges.push_back({a.x, a.y, b.x, b.y, 1});
      else
        edges.push_back({b.x, b.y, a.x, a.y, -1});
      minY = std::min({minY, a.y, b.y});
      maxY = std::max({maxY, a.y, b.y});
    }
  }
  if (edges.empty()) return;
  const int rowFrom = std::max(0, static_cast<int>(std::floor(minY)));
  const int rowTo = std::min(h_, static_cast<int>(std::ceil(maxY)));
  std::vector<double> cov(static_cast<std::size_t>(w_) + 1);
  std::vector<std::pair<double, int>> hits;
  for (int py = rowFrom; py < rowTo; ++py) {
    std::fill(cov.begin(), cov.end(), 0.0);
    // Range of pixels touched in this row; lo > hi means none, and the blend loop is skipped.
    int lo = w_, hi = -1;
    for (int k = 0; k < kRows; ++k) {
      // Samples sit at the middle of each sub-row: 1/32, 3/32 and so on.
      const double ys = py + (k + 0.5) / kRows;
      hits.clear();
      // The test includes the top end and excludes the bottom, so a vertex shared by two stacked
      // edges counts once.
      for (const Edge& e : edges)
        if (ys >= e.y0 && ys < e.y1) hits.push_back({e.x0 + (ys - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
      std::sort(hits.begin(), hits.end());
      int wind = 0;
      double start = 0;
      for (const auto& [x, dir] : hits) {
        const int before = wind;
        wind += dir;
        // A span opens when the winding leaves 0 and closes when it returns, so overlaps merge and
        // are not covered twice.
        if (before == 0 && wind != 0) start = x;
        if (before != 0 && wind == 0) {
          const double a = std::max(0.0, start), b = std::min(static_cast<double>(w_), x);
          if (b <= a) continue;
          const int ia = static_cast<int>(std::floor(a));
          // Last pixel touched: b = 5 gives 4, b = 5.3 gives 5.
          const int ib = std::min(w_ - 1, static_cast<int>(std::ceil(b)) - 1);
          // Adds the exact overlap with each pixel. A span from 2.25 to 4.5 gives 0.75, 1 and 0.5
          // to pixels 2, 3 and 4, each divided by 16.
          for (int ix = ia; ix <= ib; ++ix)
            cov[ix] += (std::min(b, ix + 1.0) - std::max(a, static_cast<double>(ix))) / kRows;
          lo = std::min(lo, ia);
          hi = std::max(hi, ib);
        }
      }
    }
    for (int px = lo; px <= hi; ++px) {
      const double c = clamp01(cov[px]);
      if (c <= 0) continue;
      // The paint is asked once per pixel, at its centre, and returns straight alpha.
      const Rgba s = paint(px + 0.5, py + 0.5);
      // Coverage scales the opacity. Multiplying the source by `a` premultiplies it, and the old
      // pixel keeps the remaining 1 - a.
      const double a = clamp01(s.a) * c;
      Rgba& d = px_[static_cast<std::size_t>(py) * w_ + px];
      d.r = s.r * a + d.r * (1 - a);
      d.g = s.g * a + d.g * (1 - a);
      d.b = s.b * a + d.b * (1 - a);
      d.a = a + d.a * (1 - a);
    }
  }
}

std::vector<std::uint8_t> Canvas::rgba8() const {
  std::vector<std::uint8_t> out;
  out.reserve(px_.size() * 4);
  auto q = [](double v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); };
  for (const Rgba& p : px_) {
    const double a = clamp01(p.a);
    // Fully transparent pixels have no colour to recover, and dividing by 0 is avoided.
    if (a <= 0) {
      out.insert(out.end(), {0, 0, 0, 0});
      continue;
    }
    // Undoes the premultiplication: red 0.25 at alpha 0.5 becomes 0.5, stored as 128.
    out.push_back(q(p.r / a));
    out.push_back(q(p.g / a));
    out.push_back(q(p.b / a));
    out.push_back(q(a));
  }
  return out;
}

}  // namespace art
