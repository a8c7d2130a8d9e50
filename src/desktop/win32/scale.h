// The design is laid out in pixels of a 96 DPI screen. The Win32 layer draws
// it at a scale factor chosen for the monitor and converts every rectangle,
// line and font height on the way to the system, and back for what the
// system reports. Pure arithmetic, so the rules are tested without Windows.
#pragma once

#include <algorithm>
#include <cmath>

#include "desktop/window_system.h"

namespace ww::desktop::dpi {

constexpr int kDesignDpi = 96;
// Below this the text is no longer readable; a work area that small gets a
// window that does not fit rather than one nobody can use.
constexpr double kSmallestScale = 0.5;

struct Size {
  int w = 0, h = 0;
};

// The factor for a monitor: its DPI over 96, or less when the window (the
// design client area at that factor plus the frame the system draws at that
// DPI) would not fit the monitor's work area.
inline double scaleFor(int dpi, Size workArea, Size designClient, Size frame) {
  double s = (dpi > 0 ? dpi : kDesignDpi) / static_cast<double>(kDesignDpi);
  if (designClient.w > 0) s = std::min(s, (workArea.w - frame.w) / static_cast<double>(designClient.w));
  if (designClient.h > 0) s = std::min(s, (workArea.h - frame.h) / static_cast<double>(designClient.h));
  return std::max(s, kSmallestScale);
}

class Scale {
 public:
  constexpr Scale() = default;
  explicit Scale(double factor) : s_(factor > 0 ? factor : 1.0) {}

  double factor() const { return s_; }
  bool identity() const { return s_ == 1.0; }

  // A coordinate or an edge.
  int toPixels(int v) const { return static_cast<int>(std::lround(v * s_)); }
  int toDesign(int v) const { return static_cast<int>(std::lround(v / s_)); }

  // A one-pixel line of the design: thicker only from twice the size on, so
  // borders and separators stay even at 125 and 150 %.
  int lineWidth() const { return std::max(1, static_cast<int>(std::floor(s_ + 1e-9))); }

  // A painted rectangle: its edges scaled, so neighbours stay neighbours. A
  // design line keeps the line width, and nothing drawn vanishes.
  Rect toPixels(Rect r) const {
    Rect p{toPixels(r.left), toPixels(r.top), toPixels(r.right), toPixels(r.bottom)};
    keepExtent(r.left, r.right, p.left, p.right);
    keepExtent(r.top, r.bottom, p.top, p.bottom);
    return p;
  }

  Rect toDesign(Rect r) const {
    return {toDesign(r.left), toDesign(r.top), toDesign(r.right), toDesign(r.bottom)};
  }

  // A control: its position and its size scaled each on its own, so what
  // the painters draw inside it at (0, 0, w, h) lands exactly on its edges.
  Rect placeControl(int x, int y, int w, int h) const {
    int px = toPixels(x), py = toPixels(y);
    return {px, py, px + extent(w), py + extent(h)};
  }

  // A font height as CreateFontW takes it: negative is the character height
  // in pixels, 0 the default; the sign is kept and a font never shrinks to 0.
  int fontHeight(int design) const {
    if (design == 0) return 0;
    int magnitude = std::max(1, static_cast<int>(std::lround(std::abs(design) * s_)));
    return design < 0 ? -magnitude : magnitude;
  }

 private:
  // The pixel length of a design length: a line keeps the line width and
  // nothing that has a size loses it. From an edge at 0 it is toPixels.
  int extent(int length) const {
    if (length == 1) return lineWidth();
    int p = toPixels(length);
    return length > 0 ? std::max(p, 1) : p;
  }

  void keepExtent(int from, int to, int pixelFrom, int& pixelTo) const {
    if (to - from == 1) pixelTo = pixelFrom + lineWidth();
    else if (to > from && pixelTo <= pixelFrom) pixelTo = pixelFrom + 1;
  }

  double s_ = 1.0;
};

// Whether the design's client area at this scale lies inside a client area
// of this size.
inline bool fits(const Scale& s, Size designClient, Size client) {
  return s.toPixels(designClient.w) <= client.w && s.toPixels(designClient.h) <= client.h;
}

// The largest scale up to `factor` at which the design fits a client area of
// this size, and never below the smallest readable one.
inline double fittingScale(double factor, Size designClient, Size client) {
  double s = factor;
  if (designClient.w > 0) s = std::min(s, client.w / static_cast<double>(designClient.w));
  if (designClient.h > 0) s = std::min(s, client.h / static_cast<double>(designClient.h));
  // Rounding can still take an edge a pixel over.
  while (s > kSmallestScale && !fits(Scale(s), designClient, client)) s -= 1e-4;
  return std::max(s, kSmallestScale);
}

}  // namespace ww::desktop::dpi
